// Idle time and command state: the application's loop calls OnIdle when it is
// about to wait, and the default OnIdle updates tool bars, status bars and
// dialog bars through ON_UPDATE_COMMAND_UI; UpdateDialogControls does the
// same for a dialog's controls.
#include "uitestutil.h"

#include <afx/afxwin.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QHideEvent>
#include <QShowEvent>
#include <QSpontaneKeyEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The message map sets up the different ways a command can be answered: an update handler that
// disables or checks, a command handler without an update handler, and, for ID_UNHANDLED, no entry
// at all. The idle test reads the outcome from the bars.
class CIdleFrame : public CFrameWnd {
public:
    int edits = 0;

protected:
    afx_msg void OnUpdateHello(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg void OnUpdateOther(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    // ID_EDIT_THING has no update handler, so having this command handler in the map is what keeps
    // its button enabled.
    afx_msg void OnThing() { ++edits; }
    afx_msg void OnUpdateReady(CCmdUI* pCmdUI) { pCmdUI->SetText("Ready"); }
    afx_msg void OnUpdateOff(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CIdleFrame, CFrameWnd)
    ON_UPDATE_COMMAND_UI(ID_FILE_HELLO, OnUpdateHello)
    ON_UPDATE_COMMAND_UI(ID_VIEW_OTHER, OnUpdateOther)
    ON_COMMAND(ID_EDIT_THING, OnThing)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_READY, OnUpdateReady)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_OFF, OnUpdateOff)
END_MESSAGE_MAP()

// Ends its loop once the idle time after start-up is over.
class CIdleApp : public CWinApp {
public:
    // Holds the argument of each OnIdle call in order, noted before the base class does its
    // updates.
    std::vector<LONG> counts;
    BOOL OnIdle(LONG lCount) override
    {
        counts.push_back(lCount);
        const BOOL more = CWinApp::OnIdle(lCount);
        // A zero result means the base class has no more idle work. It returns nonzero for 0 and
        // zero for 1, so the loop is told to quit during the second call and counts ends as {0,
        // 1}.
        if (!more)
            PostQuitMessage(0);
        return more;
    }
};

// Records what the application's activation notices told it.
class CActivationFrame : public CFrameWnd {
public:
    // Each WM_ACTIVATETOPLEVEL adds its wParam: 0 when the program stops being active, 1 when it
    // becomes active.
    std::vector<WPARAM> m_told;

protected:
    afx_msg LRESULT OnActivateTopLevel(WPARAM wParam, LPARAM)
    {
        m_told.push_back(wParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CActivationFrame, CFrameWnd)
    ON_MESSAGE(WM_ACTIVATETOPLEVEL, OnActivateTopLevel)
END_MESSAGE_MAP()

} // namespace

TEST(ApplicationActivation, TheMainWindowHearsWhenTheProgramStopsAndStartsBeingActive)
{
    CWinApp app;
    auto* frame = new CActivationFrame;
    ASSERT_TRUE(frame->Create(nullptr, "activation"));
    // The notices go to the application's main window, so the frame has to be set here before the
    // signals are emitted.
    app.m_pMainWnd = frame;
    std::vector<WPARAM> told;
    // The main window going ends the loop.
    QTimer::singleShot(0, [&] {
        // The timer fires once Run is processing events. Emitting Qt's state signal by hand makes
        // the result independent of whether the desktop really changes the active program.
        auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        emit gui->applicationStateChanged(Qt::ApplicationInactive);
        emit gui->applicationStateChanged(Qt::ApplicationActive);
        // Copied out now because the frame is destroyed two lines on, before the expectation after
        // Run reads the values.
        told = frame->m_told;
        app.m_pMainWnd = nullptr;
        frame->DestroyWindow();
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Bounds the test: if the loop has not ended after 5000 ms, it is quit with code 1 rather than
    // hanging.
    QObject::connect(&watchdog, &QTimer::timeout, [] { PostQuitMessage(1); });
    watchdog.start(5000);
    app.Run();
    EXPECT_EQ(told, (std::vector<WPARAM>{0, 1}));
}

// Records the show messages' status.
class CShowFrame : public CFrameWnd {
public:
    std::vector<std::pair<BOOL, UINT>> m_shows;

protected:
    // Notes the message first, then passes it on, so the frame still gets the base class's
    // handling.
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus)
    {
        m_shows.emplace_back(bShow, nStatus);
        CFrameWnd::OnShowWindow(bShow, nStatus);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CShowFrame, CFrameWnd)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

TEST(ShowWindow, TheProgramsShowingHasNoStatusTheWindowSystemsHasOne)
{
    auto* frame = new CShowFrame;
    ASSERT_TRUE(frame->Create(nullptr, "shows"));
    frame->ShowWindow(SW_SHOW);
    frame->ShowWindow(SW_HIDE);
    QWidget* widget = frame->GetWidget();
    // Showing the widget directly goes round ShowWindow but is still the program's own doing, so
    // it gives the third entry, {TRUE, 0}.
    widget->show();
    QShowEvent shown;
    QHideEvent hidden;
    // As the window system tells them (spontaneous events).
    QSpontaneKeyEvent::setSpontaneous(&hidden);
    QSpontaneKeyEvent::setSpontaneous(&shown);
    // notify is called directly because QCoreApplication::sendEvent would clear the spontaneous
    // flag just set. The hide goes first, since the widget is visible at this point, and the show
    // then brings it back.
    QCoreApplication::instance()->notify(widget, &hidden);
    QCoreApplication::instance()->notify(widget, &shown);
    EXPECT_EQ(frame->m_shows,
              (std::vector<std::pair<BOOL, UINT>>{
                  {TRUE, 0}, {FALSE, 0}, {TRUE, 0}, {FALSE, SW_PARENTCLOSING}, {TRUE, SW_PARENTOPENING}}));
    frame->DestroyWindow();
}

TEST(IdleTime, TheLoopGoingIdleUpdatesToolBarStatusBarAndDialogBar)
{
    CIdleApp app;
    auto* frame = new CIdleFrame;
    ASSERT_TRUE(frame->Create(nullptr, "idle"));
    CToolBar tools;
    ASSERT_TRUE(tools.Create(frame));
    // The separator takes an index too, so ID_VIEW_OTHER sits at 2 and not 1. The checks below
    // therefore look positions up with CommandToIndex.
    const UINT buttons[] = {ID_FILE_HELLO, ID_SEPARATOR, ID_VIEW_OTHER, ID_EDIT_THING, ID_UNHANDLED};
    ASSERT_TRUE(tools.SetButtons(buttons, 5));
    CStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    const UINT panes[] = {ID_SEPARATOR, ID_INDICATOR_READY, ID_INDICATOR_OFF};
    ASSERT_TRUE(status.SetIndicators(panes, 3));
    status.SetPaneText(2, "Shown");
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(frame, IDD_BAR, CBRS_TOP, AFX_IDW_CONTROLBAR_FIRST + 6));
    // This button has the same command ID as the first tool bar button, so a single update handler
    // has to reach both bars.
    CWnd* barButton = bar.GetContent()->GetDlgItem(ID_FILE_HELLO);
    ASSERT_NE(barButton, nullptr);

    EXPECT_FALSE(tools.GetButtonStyle(0) & TBBS_DISABLED) << "nothing is updated before the loop runs";
    // Bounded, should idle time never come; the timer goes with the test so
    // that it never quits the application inside a later one.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { PostQuitMessage(1); });
    watchdog.start(5000);
    app.Run();

    EXPECT_EQ(app.counts, (std::vector<LONG>{0, 1})) << "OnIdle(0) asks for more, OnIdle(1) ends the idle time";
    struct Case {
        UINT id;
        UINT style;
        const char* why;
    };
    for (const Case& c : {Case{ID_FILE_HELLO, TBBS_DISABLED, "its update handler disables it"},
                          Case{ID_VIEW_OTHER, TBBS_CHECKED, "its update handler checks it"},
                          Case{ID_EDIT_THING, 0, "a command handler keeps it enabled"},
                          Case{ID_UNHANDLED, TBBS_DISABLED, "no handler at all disables it"}}) {
        SCOPED_TRACE(c.why);
        // Only the two state bits are compared; other style bits a button may carry do not affect
        // the result. For ID_VIEW_OTHER this also shows that checking a button does not disable
        // it.
        EXPECT_EQ(tools.GetButtonStyle(tools.CommandToIndex(c.id)) & (TBBS_DISABLED | TBBS_CHECKED), c.style);
    }
    EXPECT_EQ(status.GetPaneText(1), CString("Ready"));
    // Index 2 is ID_INDICATOR_OFF, whose handler calls Enable(FALSE); for a status bar pane that
    // shows up as the SBPS_DISABLED style.
    EXPECT_TRUE(status.GetPaneStyle(2) & SBPS_DISABLED);
    EXPECT_FALSE(barButton->IsWindowEnabled()) << "the dialog bar's button follows the same handler";
    // The bars are locals declared after the frame was made, so their objects are still alive
    // while its window is destroyed.
    frame->DestroyWindow();
}

namespace {

class CUpdateDlg : public CDialog {
public:
    CUpdateDlg() : CDialog(IDD_SETTINGS) {}

protected:
    afx_msg void OnUpdateNote(CCmdUI* pCmdUI) { pCmdUI->SetText("updated"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CUpdateDlg, CDialog)
    ON_UPDATE_COMMAND_UI(IDC_NOTE, OnUpdateNote)
END_MESSAGE_MAP()

} // namespace

TEST(IdleTime, UpdateDialogControlsDisablesOnlyPushButtonsWithoutHandler)
{
    CUpdateDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
    // Called directly, so no message loop is needed. TRUE asks for push buttons without a handler
    // to be disabled.
    dlg.UpdateDialogControls(&dlg, TRUE);
    struct Case {
        int id;
        bool enabled;
        const char* why;
    };
    for (const Case& c : {Case{IDC_APPLY, false, "a push button whose command nobody handles"},
                          Case{IDOK, true, "the dialog handles IDOK"},
                          Case{IDC_ENABLED, true, "check boxes are never disabled for want of a handler"},
                          Case{IDC_NAME, true, "nor are edits"}}) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(dlg.GetDlgItem(c.id)->IsWindowEnabled() != FALSE, c.enabled);
    }
    CString note;
    dlg.GetDlgItemText(IDC_NOTE, note);
    EXPECT_EQ(note, CString("updated")) << "the dialog's own update handler";
    // IDC_APPLY was disabled by the first call. With FALSE the missing handler is not acted on
    // either way, so the button is not enabled again.
    dlg.UpdateDialogControls(&dlg, FALSE);
    EXPECT_FALSE(dlg.GetDlgItem(IDC_APPLY)->IsWindowEnabled()) << "without the flag the state is left as it was";
    // The dialog was created modeless with Create, so the test ends its window itself.
    dlg.DestroyWindow();
}
