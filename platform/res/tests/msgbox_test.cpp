// Message boxes: the default answers, the replaceable handler, and the
// scripted answers tests rely on.
#include "restestutil.h"

#include <afx/afxres.h>
#include <afx/msgbox.h>
#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// One row of the table: the type flags of a box and the button id expected as its default answer.
struct DefaultCase {
    UINT type;
    int expected;
};

// Found by GoogleTest through argument-dependent lookup; prints the flags in hex, the way they
// combine.
void PrintTo(const DefaultCase& c, std::ostream* os)
{
    *os << "type 0x" << std::hex << c.type;
}

class DefaultAnswer : public testing::TestWithParam<DefaultCase> {};

// A default button the box does not have falls back to the first one: MB_YESNO with MB_DEFBUTTON3
// has only two buttons and answers IDYES.
TEST_P(DefaultAnswer, IsTheDefaultButton)
{
    EXPECT_EQ(AfxGetDefaultMessageBoxAnswer(GetParam().type), GetParam().expected) << std::hex << GetParam().type;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DefaultAnswer,
    testing::Values(DefaultCase{MB_OK, IDOK}, DefaultCase{MB_OK | MB_DEFBUTTON2, IDOK}, // no second button: the first
                    DefaultCase{MB_OKCANCEL, IDOK}, DefaultCase{MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
                    DefaultCase{MB_ABORTRETRYIGNORE, IDABORT},
                    DefaultCase{MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
                    DefaultCase{MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
                    DefaultCase{MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
                    DefaultCase{MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL}, DefaultCase{MB_YESNO, IDYES},
                    DefaultCase{MB_YESNO | MB_DEFBUTTON2, IDNO}, DefaultCase{MB_YESNO | MB_DEFBUTTON3, IDYES},
                    DefaultCase{MB_RETRYCANCEL, IDRETRY}, DefaultCase{MB_RETRYCANCEL | MB_DEFBUTTON2, IDCANCEL},
                    // Icon, modality and placement flags do not change the answer.
                    DefaultCase{MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_SYSTEMMODAL | MB_TOPMOST, IDNO},
                    DefaultCase{MB_OKCANCEL | MB_ICONSTOP | MB_TASKMODAL | MB_SETFOREGROUND, IDOK}));

TEST(MessageBox, DefaultHandlerWritesCaptionAndTextToStderr)
{
    testing::internal::CaptureStderr();
    // The default handler shows no window: it writes "caption: text" and returns the default
    // button, here the second, IDCANCEL. A null caption is printed as "Error".
    const int answer = MessageBoxA(nullptr, "Disk is full", "Saver", MB_RETRYCANCEL | MB_DEFBUTTON2);
    const int untitled = MessageBox(nullptr, "No caption", nullptr, MB_OK);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(untitled, IDOK);
    EXPECT_EQ(err, "Saver: Disk is full\nError: No caption\n");
}

TEST(MessageBox, ScriptRecordsBoxesAndAnswersInOrderThenDefaults)
{
    // Takes over as the handler for as long as it lives. Both queued answers differ from the
    // default of their box, IDYES and IDRETRY, so a match proves that the queue was used.
    CMessageBoxScript script;
    script.Answer(IDNO);
    script.Answer(IDCANCEL);
    // A made-up handle, there only to be compared with the recorded owner.
    const HWND owner = reinterpret_cast<HWND>(0x1234);
    EXPECT_EQ(MessageBoxA(owner, "Save changes?", "Editor", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(script.GetPendingAnswers(), 1);
    EXPECT_EQ(MessageBoxA(nullptr, "Retry?", "Editor", MB_RETRYCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBoxA(nullptr, "Sure?", "Editor", MB_YESNO | MB_DEFBUTTON2), IDNO) << "queue empty: default button";

    const std::vector<MessageBoxRequest> boxes = script.GetBoxes();
    ASSERT_EQ(script.GetCount(), 3);
    // Stops the test here if the size is wrong, since boxes[2] is read below.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].owner, owner);
    EXPECT_EQ(boxes[0].text, "Save changes?");
    EXPECT_EQ(boxes[0].caption, "Editor");
    EXPECT_EQ(boxes[0].type, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(boxes[0].helpId, 0u);
    EXPECT_EQ(boxes[2].text, "Sure?");
}

TEST(MessageBox, ScriptsNestAndRestoreThePreviousHandler)
{
    // Capture spans both scripts, so the final comparison also shows that scripted boxes print
    // nothing.
    testing::internal::CaptureStderr();
    {
        CMessageBoxScript outer;
        {
            CMessageBoxScript inner;
            inner.Answer(IDABORT);
            // The default would be the third button, IDIGNORE; IDABORT can only come from the
            // inner queue.
            EXPECT_EQ(MessageBoxA(nullptr, "inner", "t", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3), IDABORT);
            EXPECT_EQ(inner.GetCount(), 1);
        }
        EXPECT_EQ(MessageBoxA(nullptr, "outer", "t", MB_OK), IDOK);
        // A count of 1 means the inner box was not passed on to the outer script.
        ASSERT_EQ(outer.GetCount(), 1);
        EXPECT_EQ(outer.GetBoxes()[0].text, "outer");
    }
    // Both scripts are gone, so this box reaches the default handler and is the only one on
    // stderr.
    MessageBoxA(nullptr, "after", "t", MB_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "t: after\n");
}

TEST(MessageBox, SetHandlerReturnsACallablePreviousHandlerAndEmptyRestoresDefault)
{
    int calls = 0;
    // Holds calls by reference, so the handler must not be used after this test returns.
    MessageBoxHandler previous = AfxSetMessageBoxHandler([&calls](const MessageBoxRequest&) {
        ++calls;
        return IDRETRY;
    });
    // The default handler comes back as a real function, not an empty one, so a wrapper can call
    // it unchecked.
    ASSERT_TRUE(previous);
    // MB_OK has no Retry button: the handler's result is returned as it is, without a check
    // against the type.
    EXPECT_EQ(MessageBoxA(nullptr, "x", "y", MB_OK), IDRETRY);
    EXPECT_EQ(calls, 1);

    // A handler can wrap the one before it.
    MessageBoxHandler mine = AfxSetMessageBoxHandler(nullptr);
    // The null handler set above has put the default back, so the next box prints and answers
    // IDYES.
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "x", "y", MB_YESNO), IDYES);
    EXPECT_EQ(previous(MessageBoxRequest{nullptr, "p", "q", MB_OKCANCEL | MB_DEFBUTTON2, 0}), IDCANCEL);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "y: x\nq: p\n");
    // Still 1, because neither the restored default nor previous leads to the lambda.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(mine(MessageBoxRequest{}), IDRETRY);
}

// Gives each test a script of its own, so no box falls through to stderr. The application name
// outlives a fixture and is therefore reset after each test.
class AfxMessageBoxTest : public testing::Test {
protected:
    void TearDown() override { AfxSetAppName(nullptr); }
    CMessageBoxScript m_script;
};

TEST_F(AfxMessageBoxTest, CaptionIsTheAppNameAndAnIconIsAddedWhenNoneIsGiven)
{
    // Must come before AfxSetAppName, and holds only while the test program has this file name.
    EXPECT_STREQ(AfxGetAppName(), "PlatformResTests") << "the program's file name by default";
    AfxMessageBox("plain");
    AfxSetAppName("Mapper");
    AfxMessageBox("question", MB_YESNO, 55);
    AfxMessageBox("stop", MB_OK | MB_ICONSTOP);
    AfxMessageBox("retry", MB_RETRYCANCEL);

    const auto boxes = m_script.GetBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].caption, "PlatformResTests");
    // The icon follows the buttons: MB_OK gets the exclamation mark and MB_YESNO the question
    // mark, a given icon is kept, and MB_RETRYCANCEL gets none.
    EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_EQ(boxes[1].caption, "Mapper");
    EXPECT_EQ(boxes[1].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(boxes[1].helpId, 55u);
    EXPECT_EQ(boxes[2].type, MB_OK | MB_ICONSTOP);
    EXPECT_EQ(boxes[3].type, MB_RETRYCANCEL);
}

TEST_F(AfxMessageBoxTest, PromptIdLoadsTheTextThroughTheChain)
{
    restest::TempDir dir;
    restest::WriteStringLibrary(dir / "Prompts.res", {{300, "Delete the map?"}});
    HINSTANCE h = AfxLoadResourceLibrary((dir / "Prompts.res").c_str());
    ASSERT_NE(h, nullptr);
    // Only the first box has a queued answer; the two after it get their default button.
    m_script.Answer(IDNO);
    EXPECT_EQ(AfxMessageBox(300, MB_YESNO), IDNO);
    AfxMessageBox(300u, MB_OK, 12);
    // The library holds only id 300, so this lookup fails, yet the box is still shown and
    // recorded.
    AfxMessageBox(301u);
    // The boxes are compared after the library is freed, so the recorded text must not depend on
    // it.
    EXPECT_TRUE(AfxFreeResourceLibrary(h));

    const auto boxes = m_script.GetBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "Delete the map?");
    EXPECT_EQ(boxes[0].helpId, 300u) << "the prompt id is the help id by default";
    EXPECT_EQ(boxes[1].helpId, 12u);
    EXPECT_EQ(boxes[2].text, "") << "a missing prompt shows an empty box";
}

TEST(MessageBox, ScriptRecordsBoxesFromManyThreads)
{
    // With no answers queued each MB_YESNO box answers IDYES, so both totals must be exactly 4 *
    // 50 = 200; a lost record or a wrong answer would lower one of them.
    CMessageBoxScript script;
    constexpr int kThreads = 4;
    constexpr int kBoxes = 50;
    std::atomic<int> yes{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&yes] {
            for (int i = 0; i < kBoxes; ++i)
                yes += MessageBoxA(nullptr, "x", "y", MB_YESNO) == IDYES;
        });
    }
    // The totals are read only after the join, when no thread can still add to them.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(script.GetCount(), kThreads * kBoxes);
    EXPECT_EQ(yes.load(), kThreads * kBoxes);
}

} // namespace
