// The suite's message box: which buttons each options word gives, what Enter
// and Escape answer, the check box, wrapping; and the self-closing box.
#include <qvcommon2/defmessagebox.h>

#include <afx/afxwin.h>
#include <afx/cmodalscript.h>
#include <afx/msgboxscript.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The ids of the box's buttons from left to right.
std::vector<int> ButtonIdsLeftToRight(CWnd& box)
{
    std::vector<std::pair<int, int>> found;
    for (int id = CDefMessageBox::kFirstButtonId + 1; id <= CDefMessageBox::kFirstButtonId + 18; ++id) {
        if (CWnd* button = box.GetDlgItem(id)) {
            CRect rect;
            button->GetWindowRect(&rect);
            found.emplace_back(rect.left, id);
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<int> ids;
    for (const auto& f : found)
        ids.push_back(f.second);
    return ids;
}

void PressEscape(CWnd& box)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(box.GetWidget(), &press);
}

void PressEnter(CWnd& box)
{
    box.SendMessage(WM_COMMAND, IDOK, 0);
}

struct OptionsCase {
    unsigned options;
    std::vector<int> buttons; // control ids, left to right
    int enter;                // the answer of Enter (the default button), 0 without one
    int escape;               // the answer of Escape, 0 when it does nothing
    bool icon;                // an icon control is shown
};

class DefMessageBoxOptions : public testing::TestWithParam<OptionsCase> {};

TEST_P(DefMessageBoxOptions, GiveTheSetsButtonsDefaultAndEscape)
{
    const OptionsCase& c = GetParam();
    std::vector<int> ids;
    bool icon = false;
    bool closable = true;
    CModalScript script;
    script.NextDialog().Do([&](CWnd& box) {
        ids = ButtonIdsLeftToRight(box);
        CWnd* pIcon = box.GetDlgItem(CDefMessageBox::kIconId);
        icon = pIcon != nullptr;
        closable = box.GetWidget()->windowFlags().testFlag(Qt::WindowCloseButtonHint);
    });
    script.NextDialog().Do(PressEnter);
    script.NextDialog().Do(PressEscape);
    DMessageBox("Go on?", nullptr, "Question", nullptr, c.options);
    EXPECT_EQ(ids, c.buttons);
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(DMessageBox("Go on?", nullptr, "Question", nullptr, c.options), c.enter);
    EXPECT_EQ(DMessageBox("Go on?", nullptr, "Question", nullptr, c.options), c.escape);
    // The close box is there exactly when Escape answers.
    EXPECT_EQ(closable, c.escape != 0);
}

INSTANTIATE_TEST_SUITE_P(Table, DefMessageBoxOptions,
                         testing::Values(
                             // Yes and No with the question icon, Yes the default; no Cancel, so Escape does nothing.
                             OptionsCase{4 + 0x20, {1030, 1031}, IDYES, 0, true},
                             // Yes, yes to all, No, no to all, Cancel; Escape answers Cancel.
                             OptionsCase{7, {1030, 1036, 1031, 1037, 1026}, IDYES, IDCANCEL, false},
                             // OK only: Escape does nothing.
                             OptionsCase{0, {1025}, IDOK, 0, false},
                             // Default at the second position: No.
                             OptionsCase{3 + 0x100 + 0x30, {1030, 1031, 1026}, IDNO, IDCANCEL, true},
                             OptionsCase{2, {1027, 1028, 1029}, IDABORT, 0, false},
                             OptionsCase{6 + 0x200, {1026, 1028, 1035}, 11, IDCANCEL, false},
                             OptionsCase{8 + 0x300, {1038, 1039, 1031, 1026}, IDCANCEL, IDCANCEL, false},
                             OptionsCase{9, {1040, 1039, 1031, 1026}, 16, IDCANCEL, false},
                             OptionsCase{10 + 0x200, {1028, 1041, 1042}, 18, 0, false},
                             OptionsCase{12 + 0x300, {1030, 1036, 1031, 1026}, IDCANCEL, IDCANCEL, false},
                             // A default position past the set: Enter presses nothing.
                             OptionsCase{5 + 0x500, {1028, 1026}, 0, IDCANCEL, false},
                             // Set numbers past the table ask with OK alone.
                             OptionsCase{13, {1025}, IDOK, 0, false}, OptionsCase{15, {1025}, IDOK, 0, false},
                             // Icon bits without a system icon keep no icon control.
                             OptionsCase{1 + 0x50, {1025, 1026}, IDOK, IDCANCEL, false}));

TEST(DefMessageBox, CheckStateComesBackThroughThePointer)
{
    CModalScript script;
    script.NextDialog().Check(CDefMessageBox::kCheckId, 1).Press(1031);
    script.NextDialog().Press(1030);
    int def = 42;
    EXPECT_EQ(DMessageBox("Replace the map?", "Do this for all maps", "Save", &def, 4), IDNO);
    EXPECT_EQ(def, 1);
    def = 42;
    EXPECT_EQ(DMessageBox("Replace the map?", "", "Save", &def, 4), IDYES);
    EXPECT_EQ(def, 0);
}

TEST(DefMessageBox, LongTextWrapsWithinHalfTheScreenAndIconBitsKeepTheirMargin)
{
    const std::string text(2000, 'w');
    CRect textRect, boxRect;
    int lineHeight = 0;
    CModalScript script;
    script.NextDialog().Do([&](CWnd& box) {
        box.GetDlgItem(CDefMessageBox::kTextId)->GetWindowRect(&textRect);
        box.ScreenToClient(&textRect);
        box.GetClientRect(&boxRect);
    });
    script.NextDialog().Do([&](CWnd& box) {
        CRect r;
        box.GetDlgItem(CDefMessageBox::kTextId)->GetWindowRect(&r);
        lineHeight = r.Height();
    });
    DMessageBox(text.c_str(), nullptr, "Wide", nullptr, 0x50);
    DMessageBox("w", nullptr, "Wide", nullptr, 0x50);

    const int W = GetSystemMetrics(SM_CXSCREEN), F = GetSystemMetrics(SM_CXFRAME);
    const int L1 = W / 2 - 2 * F - 26;
    EXPECT_EQ(textRect.Width(), L1);
    ASSERT_GT(lineHeight, 0);
    EXPECT_GT(textRect.Height(), lineHeight);
    EXPECT_EQ(textRect.Height() % lineHeight, 0);
    // The icon's margin of 46 pixels is kept though no icon is shown.
    EXPECT_GE(textRect.left, 46 + 13);
    EXPECT_LE(boxRect.Width(), W / 2 + 46 + 26);
}

// The self-closing box runs a real box (not a scripted one): the time runs out.
class TimedMessageBoxTest : public testing::Test {
protected:
    void SetUp() override { m_previous = AfxSetMessageBoxHandler(AfxQtMessageBoxHandler); }
    void TearDown() override { AfxSetMessageBoxHandler(m_previous); }
    MessageBoxHandler m_previous;
};

TEST_F(TimedMessageBoxTest, TimesOutWithZeroAndTheProgramKeepsRunning)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(TimedMessageBox(nullptr, "Saved.", "Info", MB_YESNO, 150), 0);
    EXPECT_GE(clock.elapsed(), 140);
    EXPECT_LT(clock.elapsed(), 5000);

    // No quit is left behind: a loop started now runs until its own end.
    bool ranToItsEnd = false;
    QEventLoop loop;
    QTimer::singleShot(100, &loop, [&] {
        ranToItsEnd = true;
        loop.quit();
    });
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(ranToItsEnd);
}

TEST_F(TimedMessageBoxTest, AnAnswerBeforeTheTimeIsReturned)
{
    QTimer::singleShot(50, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(TimedMessageBox(nullptr, "Keep it?", "Question", MB_YESNO, 10000), IDNO);
}

TEST_F(TimedMessageBoxTest, AQuitAskedForWhileTheBoxIsOpenIsKept)
{
    // The program asks to quit while the box is up; that quit must still
    // reach the program's loop after the box timed out.
    int exitCode = -1;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(30, [] { PostQuitMessage(0); });
        TimedMessageBox(nullptr, "Closing soon.", "Info", MB_OK, 200);
    });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(7); });
    exitCode = QCoreApplication::exec();
    EXPECT_EQ(exitCode, 0);
}

} // namespace
