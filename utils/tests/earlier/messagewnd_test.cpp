// The earlier task window: no Win32-thread tasks, no Cancel button, the text
// static made by the window itself.
#include <utilsprior/messagewnd.h>

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// The 7 must come back from Join, and it differs from the 1 that NeverRun would return.
UINT ReturnSeven(LPVOID)
{
    return 7;
}

// Its unsigned long result selects the Win32-thread form of AddTask; running it would set the
// test's bRan.
unsigned long NeverRun(LPVOID pRan)
{
    *static_cast<bool*>(pRan) = true;
    return 1;
}

void EnsureApplication()
{
    if (QApplication::instance() == nullptr) {
        // QApplication keeps references to argc and argv, so they are static and live as long as
        // it does.
        static int argc = 1;
        static char name[] = "UtilspriorTests";
        static char* argv[] = {name, nullptr};
        static QApplication app(argc, argv);
    }
}

TEST(UtilspriorMessageWnd, Win32TasksAreNotKeptAndTheWindowHasNoCancelButton)
{
    EnsureApplication();
    utilsprior::CMessageWnd wnd;
    bool bRan = false;
    wnd.AddTask(&NeverRun, &bRan);
    // The Win32 task was dropped, so the next one is the window's only task.
    EXPECT_EQ(wnd.GetTaskCount(), 0);
    AfxTask* task = wnd.AddTask(&ReturnSeven, nullptr);
    ASSERT_NE(task, nullptr);
    task->m_strMessage = "Loading";
    wnd.Start("Loading");
    EXPECT_EQ(wnd.Join(), 7u);
    EXPECT_FALSE(bRan);
    EXPECT_EQ(wnd.GetDlgItem(IDCANCEL), nullptr);
    CWnd* pText = wnd.GetDlgItem(1001);
    ASSERT_NE(pText, nullptr);
    CString strText;
    pText->GetWindowText(strText);
    EXPECT_EQ(std::string(strText), "Loading");
}

} // namespace
