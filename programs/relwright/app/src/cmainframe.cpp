// Relwright's main window: its bars, the palette, the project submenu and
// the watches' notices.
#include <relwrightapp/cmainframe.h>

#include <relwrightapp/crelwrightapp.h>
#include <relwrightapp/crelwrightdoc.h>
#include <relwrightapp/crelwrightview.h>

#include <relwrighttrees/cnodeinfo.h>

#include "apptestfixture_p.h"
#include "relwrightids.h"
#include "relwrightres.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzexception.h>
#include <srvlink2/crzrelationdef.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/ztcommsexception.h>
#include <srvlink2/ztsysdesk.h>
#include <utils/resmodule.h>
#include <suiteapp/csuiteapp.h>
#include <utils/resourcedll.h>
#include <utils/textparts.h>

#include <afx/ccmdtarget.h>
#include <afx/ccmdui.h>
#include <afx/crect.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <QEvent>
#include <QMainWindow>
#include <QObject>
#include <QStatusBar>
#include <QStatusTipEvent>

#include <iterator>
#include <memory>

namespace relwright {

using srvlink2::CDataManager;

namespace {

// Joins the menu commands, the tree, the palette and the two watches. A picked project goes from
// its command id to an index in the list UpdateProjectMenu last built, then becomes the data
// manager's current project, and the document reloads the trees. The watches' posted messages
// arrive in OnConsoleChange and OnServerChange, which show a notice; a console that is back is
// also told of saves it missed, with a timer for those it could not take. View and document are
// looked up at each use and may be null.
CDataManager* Manager()
{
    return CDataManager::InitInstance();
}

// The notices, then the lock keys' panes.
constexpr UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
// Telling a console that answers again of the saves it missed, again.
constexpr UINT_PTR kAnnounceTimer = 71;
constexpr UINT kAnnounceIntervalMs = 1000;
// Counts the timer's tries only: with the one made at once on the console's return, a save is
// offered up to 11 times in about 10 seconds.
constexpr int kAnnounceTries = 10;

// Drops the empty status tips the menus' items send as they are crossed:
// they would wipe the notice the status bar shows.
class CKeepNotice : public QObject {
public:
    using QObject::QObject;

protected:
    // True stops the event here, so the old notice stays; a tip with text passes and replaces it.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::StatusTip && static_cast<QStatusTipEvent*>(pEvent)->tip().isEmpty())
            return true;
        return QObject::eventFilter(pWatched, pEvent);
    }
};

} // namespace

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_COMMAND_RANGE(ID_PROJECT_FIRST, ID_PROJECT_LAST, OnSelectProject)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PROJECT_FIRST, ID_PROJECT_LAST, OnUpdateSelectProject)
    ON_COMMAND(ID_SHOW_PALETTE, OnShowPalette)
    ON_MESSAGE(WM_RELWRIGHT_CONSOLE, OnConsoleChange)
    ON_MESSAGE(WM_RELWRIGHT_SERVER, OnServerChange)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // The caption is the program's own, without the empty document's title.
    cs.style &= ~static_cast<LONG>(FWS_ADDTOTITLE);
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // A result of -1 from any step makes the window's creation fail, so the base class's window
    // must exist before the bars are made in it.
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                       CBRS_SIZE_DYNAMIC) ||
        !m_wndToolBar.LoadToolBar(IDR_TOOLBAR))
        return -1;
    if (!m_wndStatusBar.Create(this) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return -1;
    // Both the toolbar and the frame must allow docking before DockControlBar can dock the one in
    // the other.
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    if (QMainWindow* pMain = GetMainWindow()) {
        // Qt does not take ownership of an event filter, so the frame's member keeps it alive.
        m_pKeepNotice = std::make_unique<CKeepNotice>();
        pMain->installEventFilter(m_pKeepNotice.get());
    }
    // Empty and not yet in the menu bar; the first UpdateProjectMenu destroys it and makes the
    // real one.
    m_menuProjects.CreatePopupMenu();
    SetWindowText(DllLoadString(IDS_APP_TITLE));
    // 700 by 600, grown on a larger screen and inside a smaller one.
    const CRect first = suite::CSuiteApp::FirstWindowRect(700, 600);
    MoveWindow(first.left, first.top, first.Width(), first.Height());
    return 0;
}

// Falls back on the first pane when no view is active or the active one is of another class. Null
// when neither is a relationship view.
CRelwrightView* CMainFrame::GetRelView() const
{
    if (auto* pView = dynamic_cast<CRelwrightView*>(GetActiveView()))
        return pView;
    return dynamic_cast<CRelwrightView*>(GetDlgItem(AFX_IDW_PANE_FIRST));
}

CRelwrightDoc* CMainFrame::GetRelDoc() const
{
    CRelwrightView* pView = GetRelView();
    return pView != nullptr ? dynamic_cast<CRelwrightDoc*>(pView->GetDocument()) : nullptr;
}

// Needs a view in the frame: the result is a reference, so there is no way to say there is none.
// Code that may run without a view asks GetRelView and tests it.
CRelTree& CMainFrame::GetTree()
{
    return GetRelView()->GetTree();
}

bool CMainFrame::Editing() const
{
    CRelwrightView* pView = GetRelView();
    return pView != nullptr && pView->Editing();
}

LRESULT CMainFrame::OnConsoleChange(WPARAM wParam, LPARAM)
{
    SetMessageText(DllLoadString(wParam != 0 ? IDS_CONSOLE_BACK : IDS_CONSOLE_SILENT));
    apptest::Note("console", wParam != 0 ? "back" : "silent");
    // Back: what was saved meanwhile is told now; what the console cannot
    // take yet (its call from before the stop still ending) once a second
    // after, a few times.
    KillTimer(kAnnounceTimer);
    // Each change drops the retries of the one before, so a console that falls silent again is not
    // called by a leftover timer.
    m_nAnnounceTries = 0;
    if (wParam != 0 && !AnnounceSaved().IsEmpty()) {
        m_nAnnounceTries = kAnnounceTries;
        SetTimer(kAnnounceTimer, kAnnounceIntervalMs, nullptr);
    }
    return 0;
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kAnnounceTimer) {
        CFrameWnd::OnTimer(nIDEvent);
        return;
    }
    // The announcement comes first on each tick, and the count drops only if names remain. From
    // 10, the tenth such tick reaches 0 and stops the timer; an empty answer stops it sooner.
    if (AnnounceSaved().IsEmpty() || --m_nAnnounceTries <= 0)
        KillTimer(kAnnounceTimer);
}

// Tells the console of each save it has not heard of and returns the names still untold, joined by
// commas. Empty means nothing is left, which both callers take as the sign to stop trying.
CString CMainFrame::AnnounceSaved()
{
    CStringArray astrTold;
    for (srvlink2::CRZRelationDef* pDef : srvlink2::CRZRelationDef::Unannounced())
        if (pDef->Announce())
            astrTold.Add(pDef->name(srvlink2::RZ_NAME_FORM));
    if (astrTold.GetSize() > 0) {
        SetMessageText(FormatInserts(DllLoadString(IDS_CONSOLE_TOLD), {JoinParts(astrTold, ", ")}));
        apptest::Note("told", JoinParts(astrTold, ", "));
    }
    // Asked again after the loop, so that names just told are not counted as left.
    return UnannouncedNames();
}

LRESULT CMainFrame::OnServerChange(WPARAM wParam, LPARAM)
{
    CRelwrightApp* pApp = CRelwrightApp::Get();
    // Only while logged on: a late word of an ended watch is dropped.
    if (pApp == nullptr || pApp->m_pServer == nullptr)
        return 0;
    pApp->SetServerSilent(wParam == 0);
    SetMessageText(DllLoadString(wParam != 0 ? IDS_SERVER_BACK : IDS_SERVER_SILENT));
    apptest::Note("server", wParam != 0 ? "back" : "silent");
    return 0;
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The usual route goes first; only a command nobody there handled is offered to the tree. This
    // is how menu commands reach the tree without having the focus, and the tree must have its
    // window by then.
    if (CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CRelwrightView* pView = GetRelView();
    return pView != nullptr && pView->GetTree().GetSafeHwnd() != nullptr &&
           pView->GetTree().OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    // FALSE leaves the key to the label's edit; the frame's accelerators would otherwise take keys
    // meant for the text.
    if (Editing())
        return FALSE;
    // The palette's keys are its own: Delete there deletes nothing in the tree.
    if (const HWND hPalette = m_dlgBOPalette.GetSafeHwnd();
        hPalette != nullptr && pMsg != nullptr &&
        (pMsg->hwnd == hPalette || m_dlgBOPalette.IsChild(CWnd::FromHandle(pMsg->hwnd))))
        return FALSE;
    return CFrameWnd::PreTranslateMessage(pMsg);
}

// Asked before the tree's content is replaced or cleared. Without a view there is nothing to hold
// on to, so the answer is yes.
BOOL CMainFrame::CanReleaseTree()
{
    CRelwrightView* pView = GetRelView();
    return pView == nullptr || pView->CanReleaseTree();
}

CString CMainFrame::UnannouncedNames()
{
    CStringArray astrNames;
    for (srvlink2::CRZRelationDef* pDef : srvlink2::CRZRelationDef::Unannounced())
        astrNames.Add(pDef->name(srvlink2::RZ_NAME_FORM));
    return JoinParts(astrNames, ", ");
}

CString CMainFrame::GetStatusText()
{
    QMainWindow* pMain = GetMainWindow();
    return pMain != nullptr ? CString(pMain->statusBar()->currentMessage().toUtf8().constData()) : CString();
}

// ---- palette ----

void CMainFrame::ShowBOPalette()
{
    // The window is made on first use and kept for later calls; if it cannot be made, nothing is
    // shown.
    if (m_dlgBOPalette.GetSafeHwnd() == nullptr && !m_dlgBOPalette.CreatePalette(this))
        return;
    CRect rcFrame;
    GetWindowRect(&rcFrame);
    CRect rcPalette;
    m_dlgBOPalette.GetWindowRect(&rcPalette);
    // Placed anew at each showing, relative to the frame, with its size kept: a frame at 100, 100
    // puts it at 250, 170.
    m_dlgBOPalette.MoveWindow(rcFrame.left + 150, rcFrame.top + 70, rcPalette.Width(), rcPalette.Height());
    m_dlgBOPalette.ShowWindow(SW_SHOW);
}

void CMainFrame::DestroyBOPalette()
{
    if (m_dlgBOPalette.GetSafeHwnd() != nullptr)
        m_dlgBOPalette.DestroyWindow();
}

void CMainFrame::ClearBOPalette()
{
    if (m_dlgBOPalette.GetSafeHwnd() != nullptr)
        m_dlgBOPalette.m_wndTree.Clear();
}

// FALSE when the palette has no window; it is not created here, so a reload does not bring up a
// palette nobody asked for.
BOOL CMainFrame::RefreshBOPalette()
{
    if (m_dlgBOPalette.GetSafeHwnd() == nullptr)
        return FALSE;
    m_dlgBOPalette.m_wndTree.Rebuild();
    m_dlgBOPalette.m_wndTree.Expand(m_dlgBOPalette.m_wndTree.GetRootItem(), TVE_EXPAND);
    return TRUE;
}

void CMainFrame::FillBOPalette(srvlink2::CRZObj* pServer)
{
    m_dlgBOPalette.m_wndTree.SetServer(pServer);
}

// The palette is emptied before the document reloads. The result is TRUE even when there is no
// document and nothing was done.
BOOL CMainFrame::RefreshAll()
{
    if (CRelwrightDoc* pDoc = GetRelDoc()) {
        ClearBOPalette();
        pDoc->ReloadTrees();
    }
    return TRUE;
}

// ---- projects ----

void CMainFrame::UpdateProjectMenu()
{
    // A name's place in this list is its command's offset, so list and submenu are rebuilt
    // together: the third name, index 2, gets ID_PROJECT_FIRST + 2.
    m_astrProjects.RemoveAll();
    try {
        int nCount = 0;
        CString* pNames = srvlink2::ztSysdesk::listProjects(&nCount);
        for (int i = 0; i < nCount; ++i)
            m_astrProjects.Add(pNames[i]);
        // The array belongs to the caller once returned.
        delete[] pNames;
    } catch (srvlink2::ZtCommsException* e) {
        // Thrown as a pointer, so it is freed here. The list stays empty, and the submenu then
        // shows its single grayed entry.
        delete e;
    }
    CMenu* pMenuBar = GetMenu();
    CMenu* pFile = pMenuBar != nullptr ? pMenuBar->GetSubMenu(0) : nullptr;
    if (pFile == nullptr)
        return;
    CString strText;
    // Read before the entry is deleted, as the new entry takes over the same text.
    pFile->GetMenuString(1, strText, MF_BYPOSITION);
    // The entry is put in again as the new submenu's: the old submenu goes
    // with the old entry (the first time the entry is a plain command).
    const CMenu* pShown = pFile->GetSubMenu(1);
    // When the bar already shows this submenu, DeleteMenu destroys its handle, so the member must
    // let go of it first. Otherwise no entry owns the handle and it is destroyed here.
    if (pShown != nullptr && pShown->GetSafeHmenu() == m_menuProjects.GetSafeHmenu())
        m_menuProjects.Detach();
    else
        m_menuProjects.DestroyMenu();
    pFile->DeleteMenu(1, MF_BYPOSITION);
    m_menuProjects.CreatePopupMenu();
    if (m_astrProjects.GetSize() == 0)
        m_menuProjects.AppendMenu(MF_STRING | MF_GRAYED, 0, DllLoadString(IDS_NO_PROJECTS));
    for (INT_PTR i = 0; i < m_astrProjects.GetSize(); ++i)
        m_menuProjects.AppendMenu(MF_STRING, ID_PROJECT_FIRST + static_cast<UINT>(i), m_astrProjects[i]);
    // From here the menu bar owns the handle too, which the next rebuild settles by detaching.
    pFile->InsertMenu(1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(m_menuProjects.GetSafeHmenu()), strText);
    // The menu bar is set again so that the new submenu's entries send
    // their commands too.
    SetMenu(pMenuBar);
}

// Gives a command id, not an index, ready for SelectProject, or -1 when the name is not listed.
// The names must match exactly, case included.
int CMainFrame::FindProjectCommand(const CString& strProject) const
{
    for (INT_PTR i = 0; i < m_astrProjects.GetSize(); ++i)
        if (m_astrProjects[i] == strProject)
            return static_cast<int>(ID_PROJECT_FIRST + i);
    return -1;
}

void CMainFrame::SelectProject(UINT nId)
{
    // Signed, so an id below the range gives a negative index, which the next test turns away, and
    // not a huge one.
    const INT_PTR nIndex = static_cast<INT_PTR>(nId) - ID_PROJECT_FIRST;
    if (nIndex < 0 || nIndex >= m_astrProjects.GetSize() || !CanReleaseTree())
        return;
    // Must come before RefreshAll, so that the trees are reloaded with the new project current.
    Manager()->SetCurrentProjectName(m_astrProjects[nIndex], true);
    RefreshAll();
    apptest::Note("project", m_astrProjects[nIndex]);
}

void CMainFrame::OnSelectProject(UINT nId)
{
    SelectProject(nId);
}

void CMainFrame::OnUpdateSelectProject(CCmdUI* pCmdUI)
{
    // No change of project while a label is being edited, since that would reload the tree under
    // the open edit.
    pCmdUI->Enable(!Editing());
}

void CMainFrame::OnShowPalette()
{
    ShowBOPalette();
}

} // namespace relwright
