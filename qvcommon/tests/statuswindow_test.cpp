// The status window: its template and controls, the shown percentage, and
// cancelling and the program's quit message while it runs.
#include <qvcommon2/dlgstatus.h>
#include <qvcommon2/statuswindow.h>

#include "qvcommon2res.h"

#include <afx/afxwin.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace {

CString Text(CWnd& wnd)
{
    CString text;
    wnd.GetWindowText(text);
    return text;
}

TEST(StatusWindow, WithoutCancelAndProgressTheSmallTemplateHidesThem)
{
    CStatusWindow status;
    CDlgStatus* dlg = status.GetDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_FALSE(dlg->m_btnCancel.IsWindowVisible());
    EXPECT_FALSE(dlg->m_progress.IsWindowVisible());
    EXPECT_FALSE(dlg->m_staticPercent.IsWindowVisible());
    EXPECT_TRUE(dlg->m_staticMsg.IsWindowVisible());

    status.SetTitle("Importing %d of %d", 3, 7);
    status.SetMsg("%s", "Reading connectors");
    EXPECT_EQ(Text(*dlg), "Importing 3 of 7");
    EXPECT_EQ(Text(dlg->m_staticMsg), "Reading connectors");

    // Texts beyond 1023 characters are cut.
    status.SetMsg("%s", std::string(3000, 'x').c_str());
    EXPECT_EQ(Text(dlg->m_staticMsg).GetLength(), 1023);
}

TEST(StatusWindow, ProgressShowsTheNearestWholePercentFromOneToAHundred)
{
    CStatusWindow status(nullptr, true, true);
    CDlgStatus* dlg = status.GetDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->m_btnCancel.IsWindowVisible());
    EXPECT_TRUE(dlg->m_progress.IsWindowVisible());
    struct Case {
        float percent;
        int shown;
    };
    const Case cases[] = {{0.0f, 1},   {-5.0f, 1},   {0.6f, 1},     {42.4f, 42},
                          {42.5f, 43}, {99.5f, 100}, {250.0f, 100}, {NAN, 1}};
    for (const Case& c : cases) {
        status.SetProgressBar(c.percent);
        CString expected;
        expected.Format("%d%%", c.shown);
        EXPECT_EQ(Text(dlg->m_staticPercent), expected) << c.percent;
        EXPECT_EQ(dlg->m_progress.GetPos(), c.shown) << c.percent;
    }
}

TEST(StatusWindow, EscapeAndCancelOnlyNoteTheWishAndTheWindowStays)
{
    CStatusWindow status(nullptr, true, false);
    CDlgStatus* dlg = status.GetDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(status.GetCanceled());

    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dlg->GetWidget(), &press);
    EXPECT_TRUE(status.ProcessWindowMessages());
    EXPECT_TRUE(status.GetCanceled());
    EXPECT_TRUE(dlg->IsWindowVisible());

    status.SetCanceled(false);
    dlg->SendMessage(WM_COMMAND, IDC_STATUS_CANCEL, 0);
    EXPECT_TRUE(status.GetCanceled());
    EXPECT_TRUE(::IsWindow(dlg->GetSafeHwnd()));

    // A copy shares the window; the last handle to go destroys it.
    HWND hWnd = dlg->GetSafeHwnd();
    {
        CStatusWindow copy(status);
        EXPECT_EQ(copy.GetDialog(), dlg);
    }
    EXPECT_TRUE(::IsWindow(hWnd));
}

TEST(StatusWindow, TheProgramsQuitMessageIsReportedAndHandedOn)
{
    CStatusWindow status;
    PostQuitMessage(3);
    EXPECT_FALSE(status.ProcessWindowMessages());
    // The quit is queued again for the program's own loop.
    MSG msg{};
    EXPECT_FALSE(AfxPumpMessage(&msg));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

} // namespace
