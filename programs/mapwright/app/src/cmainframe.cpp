/*
 * Builds and runs the main window, whose client area shows the start views until a map opens and
 * then a window of four tabs. OnCreateClient creates the tabs hidden, PrepareMapWorkspace gives
 * their pages a size, and ShowMapWorkspace swaps the client pane in either direction. Tabs are
 * addressed by plain index, 0 table, 1 diagram, 2 messages and 3 test, as the order of creation
 * sets them. The docked output and find bars belong to the frame, which forwards the find bar's
 * commands to it and writes messages to the output. Editor messages go on to the document, and
 * object notices update the server's data and the trees.
 */
#include <mapwrightapp/cmainframe.h>

#include "apptestfixture_p.h"

#include <mapwrightapp/cmapwrightapp.h>
#include <mapwrightapp/cpsoption.h>

#include <mapwrightcanvas/cdiagview.h>
#include <mapwrightdialogs/cmapdialogs.h>
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightui/cbusobjtreeview.h>
#include <mapwrightui/cmiscutilsui.h>
#include <mapwrightui/ctestdestview.h>
#include <mapwrightui/ctestpathview.h>
#include <mapwrightui/ctestsrcview.h>
#include <mapwrighttables/ctableboview.h>
#include <mapwrighttables/ctableview.h>

#include <srvlink/qvobjtype.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzobj.h>
#include <utils/usermsgview.h>

#include <afx/ccmdui.h>
#include <afx/cdc.h>
#include <afx/winmsg.h>
#include <toolkit/sectoolbarmanager.h>
#include <toolkit/sectoolbarsheet.h>

#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <iterator>
#include <vector>

#include "../res/findbarres.h"
#include "../res/mapwrightres.h"

namespace mapwright {

namespace {

constexpr UINT kIdleText = IDS_IDLE;
// This id marks the window that fills the client area. ShowMapWorkspace moves it between the tab
// window and the start views, and the tab window takes the next id while it is hidden.
constexpr UINT kFirstPaneId = 59648;
constexpr UINT kStatusBarId = 59393;
constexpr int kBusinessObjectKind = 17;
constexpr int kMapKind = 21;

// The order gives the pane indexes used below: 0 is the message text, 1 the server.
const UINT kIndicators[] = {0, IDS_STATUS_SERVER};

// A 0 puts a separator between groups of buttons.
const UINT kMainButtons[] = {40008,      57601,          40072,      0, 57634, 0,     ID_LOGON,
                             ID_REFRESH, ID_VIEW_OUTPUT, ID_OPTIONS, 0, 57666, 57664, ID_HELP_DOCUMENTATION};
const UINT kMapButtons[] = {ID_VIEW_FINDBAR, ID_VIEW_BOTABLE, ID_VIEW_BOTREE, ID_DELETE_MAPS};
const UINT kTestButtons[] = {ID_TOOL_SYSDESK, ID_TOOL_FLOWWRIGHT, ID_TOOL_BOWRIGHT};

// The commands the mapping table answers while its tab shows: insert and
// delete operations, toggle a breakpoint, delete, and printing.
constexpr UINT kTableCommands[] = {
    32787, 40013, 32865, ID_EDIT_CLEAR, ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW};

bool IsTableCommand(UINT nId)
{
    return std::find(std::begin(kTableCommands), std::end(kTableCommands), nId) != std::end(kTableCommands);
}

CString FragmentName(WPARAM wParam)
{
    // The message carries a bare character pointer, so the text is copied at once and does not
    // depend on the sender's buffer afterwards. Null gives an empty string.
    const auto* pName = reinterpret_cast<const char*>(wParam);
    return pName != nullptr ? CString(pName) : CString();
}

CString NoticeText(LPARAM lParam)
{
    const auto* pText = reinterpret_cast<const char*>(lParam);
    return pText != nullptr ? CString(pText) : CString();
}

} // namespace

IMPLEMENT_DYNCREATE(CMainFrame, SECFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, suite::CSuiteMainFrame<SECFrameWnd>)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_COMMAND(ID_VIEW_OUTPUT, OnViewOutput)
    ON_UPDATE_COMMAND_UI(ID_VIEW_OUTPUT, OnUpdateViewOutput)
    ON_COMMAND(ID_VIEW_FINDBAR, OnViewFindBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_FINDBAR, OnUpdateViewFindBar)
    ON_COMMAND(CFindWnd::kSearchId, OnFindSearch)
    ON_COMMAND(CFindWnd::kTextModeId, OnFindTextMode)
    ON_COMMAND(CFindWnd::kUnusedModeId, OnFindUnusedMode)
    ON_COMMAND(CFindWnd::kCloseId, OnFindClose)
    ON_NOTIFY(LVN_ITEMACTIVATE, CFindWnd::kResultsId, OnFindResultActivate)
    ON_COMMAND(ID_VIEW_BOTABLE, OnViewBoTable)
    ON_UPDATE_COMMAND_UI(ID_VIEW_BOTABLE, OnUpdateViewBoTable)
    ON_COMMAND(ID_VIEW_BOTREE, OnViewBoTree)
    ON_UPDATE_COMMAND_UI(ID_VIEW_BOTREE, OnUpdateViewBoTree)
    ON_COMMAND(ID_VIEW_MAPTOOLBAR, OnViewMapToolbar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_MAPTOOLBAR, OnUpdateViewMapToolbar)
    ON_COMMAND(ID_VIEW_TESTTOOLBAR, OnViewTestToolbar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TESTTOOLBAR, OnUpdateViewTestToolbar)
    ON_COMMAND(ID_REFRESH, OnRefresh)
    ON_UPDATE_COMMAND_UI(ID_REFRESH, OnUpdateRefresh)
    ON_COMMAND(ID_OPTIONS, OnOptions)
    ON_COMMAND(ID_VIEW_CUSTOMIZE, OnViewCustomize)
    ON_COMMAND(ID_EDIT_REPLACE, OnEditReplace)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REPLACE, OnUpdateEditReplace)
    ON_UPDATE_COMMAND_UI(IDS_STATUS_SERVER, OnUpdateServerPane)
    ON_MESSAGE(TCM_TABSEL, OnTabSelected)
    ON_MESSAGE(WM_AE_QUERYCLOSE, OnFragmentQueryClose)
    ON_MESSAGE(WM_AE_CLOSED, OnFragmentClosed)
    ON_MESSAGE(WM_AE_SAVEXML, OnFragmentXmlSaved)
    ON_MESSAGE(WM_AE_SAVEJAVA, OnFragmentJavaSaved)
    ON_MESSAGE(WM_AE_OUTPUT, OnFragmentOutput)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame()
{
    // The frame owns the manager made in OnCreate. If creation never got that far the pointer is
    // null and the delete does nothing; clearing it keeps later destruction steps from meeting a
    // dangling pointer.
    delete m_pControlBarManager;
    m_pControlBarManager = nullptr;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!SECFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // Without this style the framework does not add the document's name to the title by itself;
    // OnUpdateFrameTitle composes the whole title.
    cs.style &= ~static_cast<LONG>(FWS_ADDTOTITLE);
    if (CMapwrightApp* pApp = CMapwrightApp::GetApp()) {
        CRect rect;
        pApp->GetInitialWindowRect(rect);
        cs.x = rect.left;
        cs.y = rect.top;
        cs.cx = rect.Width();
        cs.cy = rect.Height();
    }
    return TRUE;
}

// Builds the bars in an order that matters: the toolbars and status bar first, then docking for
// the frame, then the bars that dock, and the workspace manager last. Returning -1 makes the
// window's creation fail.
int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (SECFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CMiscUtilsUi::CreateAppPalette();

    auto* pManager = new SECToolBarManager(this);
    // Stored before the steps that can fail, so the destructor frees the manager after an early
    // return as well.
    m_pControlBarManager = pManager;
    pManager->LoadToolBarResource(IDR_MAINFRAME);
    pManager->LoadToolBarResource(IDR_TOOLBAR_MAP);
    pManager->LoadToolBarResource(IDR_TOOLBAR_TEST);
    pManager->EnableCoolLook(TRUE, CBRS_EX_COOLBORDERS | CBRS_EX_GRIPPER);
    // The map toolbar names the main one as its last argument and the test toolbar names the map
    // one, so the three are defined in this order.
    if (!pManager->DefineDefaultToolBar(kMainToolbarId, CMiscUtils::LoadResString(IDS_TOOLBAR_MAIN),
                                        std::size(kMainButtons), kMainButtons, CBRS_ALIGN_ANY, AFX_IDW_DOCKBAR_TOP) ||
        !pManager->DefineDefaultToolBar(kMapToolbarId, CMiscUtils::LoadResString(IDS_TOOLBAR_MAP),
                                        std::size(kMapButtons), kMapButtons, CBRS_ALIGN_ANY, AFX_IDW_DOCKBAR_TOP,
                                        kMainToolbarId) ||
        !pManager->DefineDefaultToolBar(kTestToolbarId, CMiscUtils::LoadResString(IDS_TOOLBAR_TEST),
                                        std::size(kTestButtons), kTestButtons, CBRS_ALIGN_ANY, AFX_IDW_DOCKBAR_TOP,
                                        kMapToolbarId))
        return -1;

    if (!m_statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, kStatusBarId) ||
        !m_statusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return -1;
    // A starting width of 50; UpdateServerPane replaces it with the measured width of the text
    // once a server is connected, and returns to 50 after that.
    m_statusBar.SetPaneInfo(1, IDS_STATUS_SERVER, 0, 50);
    SetStatusText(CString());

    // The frame has to allow docking before a bar can be docked to it.
    EnableDocking(CBRS_ALIGN_ANY);

    if (!m_outputWnd.Create(this, CMiscUtils::LoadResString(IDS_OUTPUT_BAR), WS_CHILD | CBRS_BOTTOM | 0x1414, 0xF11,
                            AFX_IDW_CONTROLBAR_FIRST + 32))
        return -1;
    m_outputWnd.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT | CBRS_ALIGN_BOTTOM);
    DockControlBarEx(&m_outputWnd, AFX_IDW_DOCKBAR_BOTTOM, 0, 0, 1.0f, 320);
    // The output window starts hidden; the first line added brings it up through ShowOutputWindow.
    ShowControlBar(&m_outputWnd, FALSE, FALSE);

    if (!m_findWnd.Create(this, WS_CHILD | WS_VISIBLE | CBRS_LEFT | 0x1414, 0xF10, AFX_IDW_CONTROLBAR_FIRST + 33))
        return -1;
    m_findWnd.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    DockControlBarEx(&m_findWnd, AFX_IDW_DOCKBAR_LEFT, 0, 0, 1.0f, 250);
    // The controls exist only after Create, and the layout rules are measured from them, so this
    // cannot come earlier.
    m_findWnd.Initialize();
    m_findWnd.SetWindowText(CMiscUtils::LoadResString(IDS_FIND_BAR));
    ShowControlBar(&m_findWnd, FALSE, TRUE);

    m_pWorkspace = std::make_unique<SECWorkspaceManager>(this);
    m_pWorkspace->InitRegistryMode("Settings", this);
    return 0;
}

bool CMainFrame::CreateTab(CZtSplitter& splitter, int nRows, int nCols, UINT nLabel, const PaneSpec* pPanes,
                           CCreateContext* pContext)
{
    if (!splitter.CreateStatic(&m_tabWnd, nRows, nCols, WS_CHILD | WS_VISIBLE, kFirstPaneId))
        return false;
    // The caller may pass no context, so the views get a local copy that is empty in that case and
    // never a null pointer.
    CCreateContext context;
    if (pContext != nullptr)
        context = *pContext;
    for (int nRow = 0; nRow < nRows; ++nRow)
        for (int nCol = 0; nCol < nCols; ++nCol) {
            // pPanes lists the cells row by row and must hold nRows * nCols entries. In a grid of
            // 2 rows and 1 column, cell (1, 0) is entry 1 * 1 + 0 = 1; in 1 row and 2 columns,
            // cell (0, 1) is entry 0 * 2 + 1 = 1.
            const PaneSpec& pane = pPanes[nRow * nCols + nCol];
            if (!splitter.CreateView(nRow, nCol, pane.pClass, pane.size, &context))
                return false;
        }
    return m_tabWnd.AddTab(&splitter, CMiscUtils::LoadResString(nLabel)) >= 0;
}

bool CMainFrame::CreateTestTab(CCreateContext* pContext)
{
    CCreateContext context;
    if (pContext != nullptr)
        context = *pContext;
    // Two splitters are nested: the path view takes the upper row, and the lower row holds a
    // second splitter with source and destination side by side. The inner one is a child of the
    // outer one and carries the id of cell (1, 0), by which the outer splitter finds it as its
    // pane. The steps depend on each other, so the first failure stops the chain.
    if (!m_testSplitter.CreateStatic(&m_tabWnd, 2, 1, WS_CHILD | WS_VISIBLE, kFirstPaneId) ||
        !m_testSplitter.CreateView(0, 0, RUNTIME_CLASS(CTestPathView), CSize(0, 100), &context) ||
        !m_testPairSplitter.CreateStatic(&m_testSplitter, 1, 2, WS_CHILD | WS_VISIBLE | WS_BORDER,
                                         static_cast<UINT>(m_testSplitter.IdFromRowCol(1, 0))) ||
        !m_testPairSplitter.CreateView(0, 0, RUNTIME_CLASS(CTestSrcView), CSize(300, 400), &context) ||
        !m_testPairSplitter.CreateView(0, 1, RUNTIME_CLASS(CTestDestView), CSize(300, 400), &context))
        return false;
    m_pTestSrcView = dynamic_cast<CTestSrcView*>(m_testPairSplitter.GetPane(0, 0));
    m_pTestDestView = dynamic_cast<CTestDestView*>(m_testPairSplitter.GetPane(0, 1));
    return m_tabWnd.AddTab(&m_testSplitter, CMiscUtils::LoadResString(IDS_TAB_TEST)) >= 0;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    // Created under the id after kFirstPaneId and hidden next, since the client pane's own id
    // belongs to the start view until a map opens.
    if (!m_tabWnd.Create(this, CRect(0, 0, 0, 0), kFirstPaneId + 1, TWS_TABS_ON_BOTTOM))
        return FALSE;
    m_tabWnd.ShowWindow(SW_HIDE);
    const PaneSpec tablePanes[] = {{RUNTIME_CLASS(CTableView), CSize(0, 400)},
                                   {RUNTIME_CLASS(CTableBoView), CSize(0, 30)}};
    const PaneSpec diagramPanes[] = {{RUNTIME_CLASS(CBusObjTreeView), CSize(100, 0)},
                                     {RUNTIME_CLASS(CDiagView), CSize(400, 0)}};
    const PaneSpec messagePanes[] = {{RUNTIME_CLASS(CUserMsgView), CSize(0, 800)},
                                     {RUNTIME_CLASS(CUserMsgCommentView), CSize(0, 30)}};
    // The order of these calls fixes the tab indexes 0 to 3 used throughout the class; a tab added
    // in between would shift the numbers in ShowTestTabs, ResetTabLayout and OnTabSelected.
    if (!CreateTab(m_tableSplitter, 2, 1, IDS_TAB_TABLE, tablePanes, pContext) ||
        !CreateTab(m_diagramSplitter, 1, 2, IDS_TAB_DIAGRAM, diagramPanes, pContext) ||
        !CreateTab(m_messagesSplitter, 2, 1, IDS_TAB_MESSAGES, messagePanes, pContext) || !CreateTestTab(pContext))
        return FALSE;
    m_pTableView = dynamic_cast<CTableView*>(m_tableSplitter.GetPane(0, 0));
    m_pDiagView = dynamic_cast<CDiagView*>(m_diagramSplitter.GetPane(0, 1));
    if (!SECFrameWnd::OnCreateClient(lpcs, pContext))
        return FALSE;
    // The diagram tab starts without its tree column, so the canvas is its only column until the
    // tree is shown.
    ShowTreePane(false);
    return TRUE;
}

void CMainFrame::SendInitialUpdate()
{
    // The tab window's views fill their grids in their initial update, a
    // tenth of the start-up, for a window that shows only once a map opens:
    // they get it after the first paint. Every other window gets it now,
    // each before its own children, as the frame sends it.
    QWidget* pTabs = m_tabWnd.GetWidget();
    // Without widgets to walk, the normal update runs for all windows. The pending flag stays
    // unset then, so the tab views are not updated a second time later.
    if (pTabs == nullptr || GetWidget() == nullptr) {
        SECFrameWnd::SendInitialUpdate();
        return;
    }
    m_bTabViewsPending = true;
    const QPointer<QWidget> frame(GetWidget());
    const std::function<void(QWidget*)> walk = [&](QWidget* pParent) {
        const auto children = pParent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (const QPointer<QWidget> pChild : children) {
            // The tab window is left out together with all that lies below it. Separate top-level
            // windows are left out too, except dock widgets, which are windows of their own while
            // floating but still belong to the frame.
            if (!pChild || pChild == pTabs || (pChild->isWindow() && !qobject_cast<QDockWidget*>(pChild.data())))
                continue;
            if (CWnd* pWnd = CWnd::FromHandlePermanent(CWnd::GetHandleOf(pChild)))
                pWnd->SendMessage(WM_INITIALUPDATE, 0, 0);
            // A handler may destroy its own window or the frame; the guarded pointers turn null
            // then, and the walk does not go down into what is gone.
            if (pChild && frame)
                walk(pChild);
        }
    };
    walk(GetWidget());
}

void CMainFrame::CompleteInitialUpdate()
{
    // Does nothing unless SendInitialUpdate has put the tab views off, so ShowMapWorkspace can
    // call it every time.
    if (!m_bTabViewsPending || m_tabWnd.GetSafeHwnd() == nullptr)
        return;
    // Cleared before the messages go out, so that a handler leading back here does not start the
    // update again.
    m_bTabViewsPending = false;
    m_tabWnd.SendMessage(WM_INITIALUPDATE, 0, 0);
    m_tabWnd.SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
}

void CMainFrame::OnUpdateFrameTitle(BOOL /*bAddToTitle*/)
{
    CMapwrightDoc* pDoc = dynamic_cast<CMapwrightDoc*>(GetActiveDocument());
    CString strTitle = CMiscUtils::LoadResString(57344);
    // A document can be there without a map, so the open map decides whether its title is added,
    // not the pointer.
    if (pDoc != nullptr && pDoc->IsMapOpen())
        strTitle += " - " + pDoc->GetTitle();
    SetWindowText(strTitle);
}

BOOL CMainFrame::OnEraseBkgnd(CDC* /*pDC*/)
{
    // Reports the background as erased without painting it, which avoids a flash behind the panes
    // that cover the client area.
    return TRUE;
}

// ---- output ----

void CMainFrame::ShowOutputWindow(bool bShow)
{
    // The bar is touched only when its state differs, so adding many lines does not lay out the
    // frame for each of them. The comparison with FALSE turns the BOOL into a bool first.
    if ((m_outputWnd.IsWindowVisible() != FALSE) != bShow)
        ShowControlBar(&m_outputWnd, bShow ? TRUE : FALSE, TRUE);
}

void CMainFrame::ClearOutput()
{
    m_outputWnd.Clear();
}

void CMainFrame::AddOutputLine(const CString& strLine)
{
    ShowOutputWindow(true);
    m_outputWnd.AddLine(strLine);
}

void CMainFrame::AddOutputLine(UINT nStringId)
{
    ShowOutputWindow(true);
    m_outputWnd.AddLine(nStringId);
}

void CMainFrame::AddOutputLines(const CStringArray& lines)
{
    ShowOutputWindow(true);
    m_outputWnd.AddLines(lines);
}

void CMainFrame::AddOutputLineF(UINT nStringId, const CString& strArg)
{
    CString strLine = CMiscUtils::LoadResString(nStringId);
    // Each "%1" in the template is replaced, and the inserted text is not searched again, so one
    // argument needs no more than this.
    strLine.Replace("%1", strArg);
    AddOutputLine(strLine);
}

void CMainFrame::AddOutputLineF2(UINT nStringId, const CString& strArg1, const CString& strArg2)
{
    // One pass over the template, so that an argument holding "%2" stays as it is.
    const CString strTemplate = CMiscUtils::LoadResString(nStringId);
    CString strLine;
    // With the template "%1: %2" and the arguments "a%2" and "b" this gives "a%2: b", where two
    // replacements in turn would give "ab: b". A "%" not followed by 1 or 2 is copied as it
    // stands.
    for (int i = 0; i < strTemplate.GetLength(); ++i) {
        if (strTemplate[i] == '%' && i + 1 < strTemplate.GetLength() &&
            (strTemplate[i + 1] == '1' || strTemplate[i + 1] == '2')) {
            strLine += strTemplate[i + 1] == '1' ? strArg1 : strArg2;
            // Steps over the digit, since the placeholder takes two characters.
            ++i;
        } else {
            strLine += strTemplate[i];
        }
    }
    AddOutputLine(strLine);
}

bool CMainFrame::AddCompileMessages(blockwright::CCompileMessages* pMessages)
{
    ShowOutputWindow(true);
    return m_outputWnd.AddCompileMessages(pMessages);
}

void CMainFrame::SetStatusText(const CString& strText)
{
    if (m_statusBar.GetSafeHwnd() == nullptr)
        return;
    // An empty text stands for the idle message, so callers clear the status by passing an empty
    // string.
    m_statusBar.SetPaneText(0, strText.IsEmpty() ? CMiscUtils::LoadResString(kIdleText) : strText);
}

void CMainFrame::UpdateServerPane()
{
    // OnUpdateServerPane runs this with the user interface updates, so it has to be cheap: the
    // shown name is remembered, and measuring and resizing happen only after a change.
    CMapwrightApp* pApp = CMapwrightApp::GetApp();
    if (m_statusBar.GetSafeHwnd() == nullptr || pApp == nullptr)
        return;
    // Logged on to the integration server, the pane names it whatever the
    // open map's origin: a map of the console's project does not end the
    // session.
    CZTHBXServer& server = pApp->GetServer();
    if (server.IsServerConnected()) {
        const CString strName = server.GetServerName();
        // The flag is kept beside the name so that a server with an empty name still counts as not
        // yet shown the first time.
        if (!m_bServerShown || strName != m_strShownServer) {
            CString strText;
            strText.Format(CMiscUtils::LoadResString(IDS_STATUS_SERVER), strName.GetString());
            m_statusBar.SetPaneText(1, strText);
            CClientDC dc(&m_statusBar);
            const CSize size = dc.GetTextExtent(strText);
            // The pane gets the width of its text, so a longer server name is not cut off at the
            // starting width.
            m_statusBar.SetPaneInfo(1, IDS_STATUS_SERVER, 0, size.cx);
            m_strShownServer = strName;
            m_bServerShown = true;
            apptest::Note("pane", strText);
        }
    } else {
        m_statusBar.SetPaneText(1, "");
        // The width goes back and the note is written once per disconnection; later updates find
        // the flag cleared.
        if (m_bServerShown) {
            m_statusBar.SetPaneInfo(1, IDS_STATUS_SERVER, 0, 50);
            m_strShownServer.Empty();
            m_bServerShown = false;
            apptest::Note("pane", CString());
        }
    }
}

void CMainFrame::OnUpdateServerPane(CCmdUI* pCmdUI)
{
    // A disabled status bar pane is drawn without its text, so it is enabled each time.
    pCmdUI->Enable(TRUE);
    UpdateServerPane();
}

// ---- tabs ----

int CMainFrame::GetActiveTab()
{
    // A hidden tab window gives -1 even though a page is active inside it. OnCmdMsg relies on this
    // to keep commands from the table while the start view shows.
    if (m_tabWnd.GetSafeHwnd() == nullptr || !m_tabWnd.IsWindowVisible())
        return -1;
    int nIndex = -1;
    return m_tabWnd.GetActiveTab(nIndex) ? nIndex : -1;
}

bool CMainFrame::SetActiveTab(int nIndex)
{
    // A tab can be chosen only while the tab window shows. True means that the request was passed
    // on, not that the page is known to have changed.
    if (m_tabWnd.GetSafeHwnd() == nullptr || !m_tabWnd.IsWindowVisible())
        return false;
    m_tabWnd.ActivateTab(nIndex);
    return true;
}

void CMainFrame::ShowTestTabs(bool bShow)
{
    if (m_tabWnd.GetSafeHwnd() == nullptr)
        return;
    // The diagram and test tabs are the ones to be disabled, so the user is moved off them first:
    // from 1 to 0, from 3 to 2. Tabs 0 and 2 stay as they are.
    if (!bShow) {
        int nActive = -1;
        if (m_tabWnd.GetActiveTab(nActive) && nActive == 1)
            m_tabWnd.ActivateTab(0);
        else if (nActive == 3)
            m_tabWnd.ActivateTab(2);
    }
    m_tabWnd.EnableTab(1, bShow ? TRUE : FALSE);
    m_tabWnd.EnableTab(3, bShow ? TRUE : FALSE);
}

void CMainFrame::OnConnected()
{
    // The tabs are enabled before the views hear of the connection, so they find the frame in its
    // new state.
    ShowTestTabs(true);
    if (CDocument* pDoc = GetActiveDocument())
        pDoc->UpdateAllViews(nullptr, HINT_CONNECTED);
}

void CMainFrame::OnDisconnected()
{
    ShowTestTabs(false);
    if (CDocument* pDoc = GetActiveDocument())
        pDoc->UpdateAllViews(nullptr, HINT_DISCONNECTED);
}

std::vector<CView*> CMainFrame::GetStartViews()
{
    // The document's views outside the tab window: whichever view was
    // active last (a tab's, while a map is open), the start views are these.
    std::vector<CView*> views;
    if (CDocument* pDoc = GetActiveDocument()) {
        POSITION pos = pDoc->GetFirstViewPosition();
        while (pos != nullptr) {
            CView* pView = pDoc->GetNextView(pos);
            if (pView != nullptr && pView->IsKindOf(RUNTIME_CLASS(CMapwrightView)))
                views.push_back(pView);
        }
    }
    return views;
}

void CMainFrame::ShowMapWorkspace(bool bShow)
{
    // The tab views' delayed initial update has to come before they are shown or told about the
    // connection.
    CompleteInitialUpdate();
    const std::vector<CView*> startViews = GetStartViews();
    if (bShow) {
        for (CView* pStart : startViews) {
            // The start views give up the client pane's id before the tab window takes it, so that
            // two windows do not carry it at once.
            pStart->ShowWindow(SW_HIDE);
            pStart->SetDlgCtrlID(0);
        }
        m_tabWnd.SetDlgCtrlID(kFirstPaneId);
        // The diagram is chosen first on purpose: if the server turns out not to be connected,
        // OnDisconnected moves on to the table tab. A map thus opens on tab 1 with a connection
        // and on tab 0 without.
        m_tabWnd.ActivateTab(1);
        CMapwrightApp* pApp = CMapwrightApp::GetApp();
        if (pApp != nullptr && pApp->GetServer().IsConnected())
            OnConnected();
        else
            OnDisconnected();
        // The map's variables are known now: the test tab's path strip
        // gets the height their names need.
        ResetTabLayout(3);
        // The tab window takes the client area before it is shown, so it appears at its final
        // place. The output window is fitted after the layout, because swapping the pane can
        // change the room it has.
        SetClientPane(m_tabWnd);
        m_tabWnd.ShowWindow(SW_SHOW);
        RecalcLayout();
        FitOutputWindow();
        // Sent last, so the receivers find their windows visible and laid out.
        SendMessageToDescendants(UWM_MAP_WORKSPACE_SHOWN, 0, 0, TRUE);
    } else {
        m_tabWnd.ShowWindow(SW_HIDE);
        // Gives the pane id back, so that the start view below can take it.
        m_tabWnd.SetDlgCtrlID(kFirstPaneId + 1);
        // The start view takes the client area back before the tab window
        // leaves it: a client area without a shown window would give the
        // docked output window all of its height.
        for (CView* pStart : startViews) {
            pStart->SetDlgCtrlID(kFirstPaneId);
            // With several start views, each takes the client area in turn and the last one keeps
            // it, active and in front.
            SetActiveView(pStart, FALSE);
            pStart->ShowWindow(SW_SHOW);
            SetClientPane(*pStart);
            RecalcLayout();
        }
        FitOutputWindow();
    }
}

void CMainFrame::FitOutputWindow()
{
    // The docked output window takes at most a third of the main window's
    // height (or width, docked at a side); the client area keeps the rest,
    // also in a small window, and after a change of the client pane that
    // left the output window all of the room.
    QMainWindow* pMain = GetMainWindow();
    QDockWidget* pDock = m_outputWnd.GetDockWidget();
    // Only a docked, visible window takes room from the client area; hidden or floating it is left
    // alone.
    if (pMain == nullptr || pDock == nullptr || pDock->isHidden() || pDock->isFloating())
        return;
    const Qt::DockWidgetArea area = pMain->dockWidgetArea(pDock);
    if (area == Qt::NoDockWidgetArea)
        return;
    const bool bAcross = area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
    // In a main window 900 high, an output window docked at the bottom and 500 high is cut to 300,
    // while one of 250 stays as it is: the function shrinks and never enlarges.
    const int nMost = (bAcross ? pMain->height() : pMain->width()) / 3;
    const int nNow = bAcross ? pDock->height() : pDock->width();
    if (nMost > 0 && nNow > nMost)
        pMain->resizeDocks({pDock}, {nMost}, bAcross ? Qt::Vertical : Qt::Horizontal);
}

void CMainFrame::OnSize(UINT nType, int cx, int cy)
{
    SECFrameWnd::OnSize(nType, cx, cy);
    // Qt shares out the new room first, then the output window is cut back to its third.
    FitOutputWindow();
}

void CMainFrame::SetClientPane(CWnd& pane)
{
    // The client area is the main window's central widget: the pane takes
    // it over, the one it replaces stays a hidden child of the frame.
    QMainWindow* pMain = GetMainWindow();
    QWidget* pWidget = pane.GetWidget();
    // The pane already in place needs no work, and taking it out and putting it back would hide
    // it.
    if (pMain == nullptr || pWidget == nullptr || pMain->centralWidget() == pWidget)
        return;
    // Setting a new central widget alone would make Qt delete the old one. Taking it out first
    // hands it back alive; as a hidden child of the frame it can return to the client area when
    // the map opens or closes.
    if (QWidget* pOld = pMain->takeCentralWidget()) {
        pOld->hide();
        pOld->setParent(pMain);
    }
    pMain->setCentralWidget(pWidget);
}

void CMainFrame::PrepareMapWorkspace()
{
    m_tabWnd.ShowWindow(SW_HIDE);
    RecalcLayout();
    // The frame lays out only the pane it shows: the hidden tab window takes
    // the client area's place now, so that the proportions below are taken
    // from the size its pages will have (the first map opened included).
    QMainWindow* pMain = GetMainWindow();
    QWidget* pTabs = m_tabWnd.GetWidget();
    if (pMain != nullptr && pTabs != nullptr && pMain->centralWidget() != nullptr && pMain->centralWidget() != pTabs) {
        const QRect area = pMain->centralWidget()->geometry();
        m_tabWnd.MoveWindow(area.x(), area.y(), area.width(), area.height());
    }
    // Each page gets its size when it is activated, so all four are visited before the proportions
    // are worked out. The loop ends on tab 3; ShowMapWorkspace chooses the tab the user sees.
    for (int nTab = 0; nTab < 4; ++nTab)
        m_tabWnd.ActivateTab(nTab);
    ResetAllTabLayouts();
}

void CMainFrame::ResetTabLayout(int nTab)
{
    CRect rect;
    // Tabs 0 and 1 are measured from the table splitter's client area; tabs 2 and 3 measure their
    // own.
    m_tableSplitter.GetClientRect(&rect);
    switch (nTab) {
    case 0:
        // With the lower pane hidden there is one row and nothing to divide. With both shown, a
        // height of 600 gives the upper one 600 * 75 / 100 = 450; multiplying first keeps the
        // integer division from losing the fraction.
        if (m_tableSplitter.GetRowCount() == 2) {
            m_tableSplitter.SetRowInfo(0, rect.Height() * 75 / 100, 5);
            m_tableSplitter.RecalcLayout();
        }
        break;
    case 1:
        // Applies only while the tree is shown: it gets a tenth of the width, 100 of 1000, and the
        // canvas the rest.
        if (m_diagramSplitter.GetColumnCount() == 2) {
            m_diagramSplitter.SetColumnInfo(0, rect.Width() * 10 / 100, 5);
            m_diagramSplitter.RecalcLayout();
        }
        break;
    case 2: {
        CRect own;
        m_messagesSplitter.GetClientRect(&own);
        m_messagesSplitter.SetRowInfo(0, own.Height() * 75 / 100, 5);
        m_messagesSplitter.RecalcLayout();
        break;
    }
    case 3: {
        // The test tab's own size: a tab page that is not shown keeps the
        // size it had when it was last shown.
        CRect own;
        m_testSplitter.GetClientRect(&own);
        // 15 per cent of the tab, but never less than the path strip
        // needs to show its pictures and their texts whole.
        int nStrip = own.Height() * 15 / 100;
        if (auto* pPath = dynamic_cast<CTestPathView*>(m_testSplitter.GetPane(0, 0)))
            nStrip = std::max(nStrip, std::min(pPath->GetNeededHeight(), own.Height() / 2));
        m_testSplitter.SetRowInfo(0, nStrip, 5);
        m_testSplitter.RecalcLayout();
        // Source and destination get equal halves, once the inner splitter has a window.
        if (m_testPairSplitter.GetSafeHwnd() != nullptr) {
            m_testPairSplitter.SetColumnInfo(0, own.Width() / 2, 5);
            m_testPairSplitter.RecalcLayout();
        }
        // The widths have just changed, so the column message follows the layout and not the other
        // way round.
        SendMessageToDescendants(UWM_FIT_COLUMNS, 0, 0, TRUE);
        break;
    }
    default: break;
    }
}

void CMainFrame::ResetAllTabLayouts()
{
    for (int nTab = 0; nTab < 4; ++nTab)
        ResetTabLayout(nTab);
}

void CMainFrame::ShowTreePane(bool bShow)
{
    // The column count is the record of whether the tree is shown: hiding leaves one column,
    // showing makes two. The tests make a repeated call do nothing.
    if (!bShow && m_diagramSplitter.GetColumnCount() == 2)
        m_diagramSplitter.HideColumn(0, 0);
    else if (bShow && m_diagramSplitter.GetColumnCount() == 1)
        m_diagramSplitter.ShowColumn(0, 0);
}

LRESULT CMainFrame::OnTabSelected(WPARAM wParam, LPARAM /*lParam*/)
{
    const int nNew = static_cast<int>(wParam);
    // The page being left hears of the change before the one being entered. Both get the new index
    // in wParam, and lParam tells them apart: 0 for leaving, 1 for entering. Before the first
    // selection m_nCurrentTab is negative and no page is left.
    if (m_nCurrentTab >= 0)
        if (CWnd* pOld = m_tabWnd.GetPage(m_nCurrentTab))
            pOld->SendMessageToDescendants(UWM_TAB_CHANGE, wParam, 0, TRUE);
    if (CWnd* pNew = m_tabWnd.GetPage(nNew))
        pNew->SendMessageToDescendants(UWM_TAB_CHANGE, wParam, 1, TRUE);
    m_nCurrentTab = nNew;
    // Makes the canvas, not the tree beside it, the active pane of the diagram tab.
    if (nNew == 1)
        ActivateCanvasPane();
    return 0;
}

void CMainFrame::ActivateCanvasPane()
{
    // The canvas is the last column, whether the tree column is shown or not.
    if (m_pDiagView != nullptr && m_diagramSplitter.GetSafeHwnd() != nullptr)
        m_diagramSplitter.SetActivePane(0, m_diagramSplitter.GetColumnCount() - 1, m_pDiagView);
}

// ---- commands ----

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The table's commands reach it while its tab shows, whichever view was active last.
    if (m_pTableView != nullptr && IsTableCommand(nID) && GetActiveTab() == 0 &&
        m_pTableView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Everything else takes the normal route, including a table command that the table did not
    // handle.
    return SECFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMainFrame::OnEditReplace()
{
    CDlgReplace dialog(this);
    dialog.DoModal();
}

void CMainFrame::OnUpdateEditReplace(CCmdUI* pCmdUI)
{
    // Replace works on the map, so the command is off while none is open.
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    pCmdUI->Enable(pDoc != nullptr && pDoc->IsMapOpen());
}

void CMainFrame::OnViewOutput()
{
    ShowControlBar(&m_outputWnd, m_outputWnd.IsWindowVisible() ? FALSE : TRUE, TRUE);
}

void CMainFrame::OnUpdateViewOutput(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_outputWnd.IsWindowVisible() ? 1 : 0);
}

void CMainFrame::OnViewFindBar()
{
    ShowControlBar(&m_findWnd, m_findWnd.IsWindowVisible() ? FALSE : TRUE, TRUE);
}

void CMainFrame::OnUpdateViewFindBar(CCmdUI* pCmdUI)
{
    // The find bar can be called up only while the map workspace shows, as its searches go over
    // the open map.
    pCmdUI->Enable(m_tabWnd.IsWindowVisible() ? TRUE : FALSE);
    pCmdUI->SetCheck(m_findWnd.IsWindowVisible() ? 1 : 0);
}

void CMainFrame::OnFindSearch()
{
    // Forwards the click as the same WM_COMMAND, so the find bar's own message map runs its
    // handler. The ids must therefore be present in both maps.
    m_findWnd.SendMessage(WM_COMMAND, MAKEWPARAM(CFindWnd::kSearchId, BN_CLICKED), 0);
}

void CMainFrame::OnFindTextMode()
{
    m_findWnd.SendMessage(WM_COMMAND, MAKEWPARAM(CFindWnd::kTextModeId, BN_CLICKED), 0);
}

void CMainFrame::OnFindUnusedMode()
{
    m_findWnd.SendMessage(WM_COMMAND, MAKEWPARAM(CFindWnd::kUnusedModeId, BN_CLICKED), 0);
}

void CMainFrame::OnFindClose()
{
    // Closing only hides the bar; its text, mode and results are there when it is shown again.
    ShowControlBar(&m_findWnd, FALSE, TRUE);
}

void CMainFrame::OnFindResultActivate(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    // Activating a row becomes the find bar's go-to command, and OnGoTo reads the selected row
    // itself, so nothing from the notification is passed on.
    m_findWnd.SendMessage(WM_COMMAND, MAKEWPARAM(CFindWnd::kGoToId, 0), 0);
    *pResult = 0;
}

void CMainFrame::OnViewBoTable()
{
    // As with the tree, the row count is the state, so the menu's check mark needs no flag of its
    // own.
    if (m_tableSplitter.GetRowCount() == 2)
        m_tableSplitter.HideRow(1, 0);
    else
        m_tableSplitter.ShowRow(1, 0);
}

void CMainFrame::OnUpdateViewBoTable(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_tableSplitter.GetRowCount() == 2 ? 1 : 0);
}

void CMainFrame::OnViewBoTree()
{
    ShowTreePane(m_diagramSplitter.GetColumnCount() != 2);
}

void CMainFrame::OnUpdateViewBoTree(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_diagramSplitter.GetColumnCount() == 2 ? 1 : 0);
}

void CMainFrame::OnViewMapToolbar()
{
    // A toolbar that cannot be found leaves the command without effect, and its check mark stays
    // off.
    if (CControlBar* pBar = GetControlBar(kMapToolbarId))
        ShowControlBar(pBar, pBar->IsWindowVisible() ? FALSE : TRUE, FALSE);
}

void CMainFrame::OnUpdateViewMapToolbar(CCmdUI* pCmdUI)
{
    CControlBar* pBar = GetControlBar(kMapToolbarId);
    pCmdUI->SetCheck(pBar != nullptr && pBar->IsWindowVisible() ? 1 : 0);
}

void CMainFrame::OnViewTestToolbar()
{
    if (CControlBar* pBar = GetControlBar(kTestToolbarId))
        ShowControlBar(pBar, pBar->IsWindowVisible() ? FALSE : TRUE, FALSE);
}

void CMainFrame::OnUpdateViewTestToolbar(CCmdUI* pCmdUI)
{
    CControlBar* pBar = GetControlBar(kTestToolbarId);
    pCmdUI->SetCheck(pBar != nullptr && pBar->IsWindowVisible() ? 1 : 0);
}

void CMainFrame::OnRefresh()
{
    CMapwrightApp* pApp = CMapwrightApp::GetApp();
    if (pApp == nullptr || !pApp->GetServer().IsConnected())
        return;
    // The server's data is refreshed before the trees are told, so that they do not fill again
    // from the old data.
    pApp->GetServer().RefreshAll();
    SendMessageToDescendants(WM_COMMAND, ID_REFRESH_BOTREE, 0, TRUE);
}

void CMainFrame::OnUpdateRefresh(CCmdUI* pCmdUI)
{
    CMapwrightApp* pApp = CMapwrightApp::GetApp();
    pCmdUI->Enable(pApp != nullptr && pApp->GetServer().IsConnected());
}

void CMainFrame::OnOptions()
{
    if (CMapwrightApp* pApp = CMapwrightApp::GetApp())
        pApp->ShowOptionsSheet();
}

void CMainFrame::OnViewCustomize()
{
    SECToolBarManager* pManager = m_pControlBarManager;
    if (pManager == nullptr)
        return;
    // The buttons of the frame's toolbars, as their definitions list them.
    std::vector<UINT> buttons;
    // The vector has to live until the sheet closes, because the command page is given a pointer
    // to its elements.
    pManager->GetButtonIDs(buttons);
    SECToolBarSheet sheet(IDS_TOOLBAR_SHEET, this);
    SECToolBarsPage toolbars;
    toolbars.SetManager(pManager);
    SECToolBarCmdPage commands(SEC_IDD_TOOLBAR_CMDPAGE, IDS_TOOLBAR_COMMANDS);
    commands.SetManager(pManager);
    commands.DefineBtnGroup(CMiscUtils::LoadResString(IDS_TOOLBAR_BUTTON_GROUP), static_cast<int>(buttons.size()),
                            buttons.data());
    commands.DefineMenuGroup(CMiscUtils::LoadResString(IDS_TOOLBAR_MENU_GROUP));
    sheet.AddPage(&toolbars);
    sheet.AddPage(&commands);
    // The pages are local objects, which works because the modal call returns only after the sheet
    // has closed.
    sheet.DoModal();
}

// ---- closing ----

void CMainFrame::OnClose()
{
    // During print preview the close goes to the base class alone; the map, the connection and the
    // saved settings are left as they are.
    if (m_bPrintPreview) {
        SECFrameWnd::OnClose();
        return;
    }
    // The map closes first, asking to save; a refusal keeps the program up.
    if (CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc(); pDoc != nullptr && !pDoc->CloseMap(true))
        return;
    // Reached only after the map has closed, so a refused close keeps the server connection too.
    if (CMapwrightApp* pApp = CMapwrightApp::GetApp()) {
        pApp->GetServer().Disconnect();
        pApp->SavePreferences();
        pApp->SaveWindowPlacement();
    }
    // The settings above and the workspace are saved while the bars and windows still exist; the
    // base class call below destroys them.
    if (m_pWorkspace)
        m_pWorkspace->SaveWorkspace();
    SECFrameWnd::OnClose();
}

// ---- the editor's host messages ----

LRESULT CMainFrame::OnFragmentQueryClose(WPARAM wParam, LPARAM /*lParam*/)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    // The document gives the reply that goes back to the editor. This handler and the three after
    // it that ask the document answer 1 when there is none.
    return pDoc != nullptr ? pDoc->OnFragmentQueryClose(FragmentName(wParam)) : 1;
}

LRESULT CMainFrame::OnFragmentClosed(WPARAM wParam, LPARAM /*lParam*/)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    return pDoc != nullptr ? pDoc->OnFragmentClosed(FragmentName(wParam)) : 1;
}

LRESULT CMainFrame::OnFragmentXmlSaved(WPARAM wParam, LPARAM lParam)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    return pDoc != nullptr ? pDoc->OnFragmentXmlSaved(FragmentName(wParam), NoticeText(lParam)) : 1;
}

LRESULT CMainFrame::OnFragmentJavaSaved(WPARAM wParam, LPARAM lParam)
{
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    return pDoc != nullptr ? pDoc->OnFragmentJavaSaved(FragmentName(wParam), NoticeText(lParam)) : 1;
}

LRESULT CMainFrame::OnFragmentOutput(WPARAM wParam, LPARAM lParam)
{
    // The version with two arguments fits here because the editor's text is free and may hold "%1"
    // or "%2" itself.
    AddOutputLineF2(IDS_EDITOR_OUTPUT, FragmentName(wParam), NoticeText(lParam));
    return 0;
}

// ---- the data manager's notices ----

LRESULT CMainFrame::OnObjectNotice(int nNotice, WPARAM wParam, LPARAM lParam)
{
    auto* pObject = reinterpret_cast<srvlink2::CRZObj*>(lParam);
    CMapwrightApp* pApp = CMapwrightApp::GetApp();
    // Without an object or the application there is nothing to update; the reply is 1 here as at
    // the end.
    if (pObject == nullptr || pApp == nullptr)
        return 1;
    const int nKind = static_cast<int>(wParam);
    const CString strName = pObject->name(static_cast<unsigned short>(0));
    // An object may have no parent project; the null is turned into an empty name before it
    // reaches the string.
    const CString strProject = pObject->GetParentProject() != nullptr ? pObject->GetParentProject() : "";
    CZTHBXServer& server = pApp->GetServer();
    const auto kind = static_cast<_E_QvObjType>(nKind);
    // Notice 1 is a deletion, 0 an update, and other values count as a creation, as the trace
    // texts below show. A deleted object is taken out by name first, then the objects of its kind
    // in that project are refreshed for every notice.
    if (nNotice == 1)
        server.DeleteObject(kind, strName, strProject);
    server.RefreshObjects(kind, strProject);
    const bool bTrace = pApp->IsVerboseTrace();
    // The trees are refreshed for business objects whether tracing is on or not; for a map, the
    // trace line is all that happens here.
    if (nKind == kBusinessObjectKind) {
        if (bTrace)
            AddOutputLineF(nNotice == 0   ? IDS_TRACE_BO_UPDATED
                           : nNotice == 1 ? IDS_TRACE_BO_DELETED
                                          : IDS_TRACE_BO_CREATED,
                           strName);
        SendMessageToDescendants(WM_COMMAND, ID_REFRESH_BOTREE, 0, TRUE);
    } else if (nKind == kMapKind && bTrace) {
        AddOutputLineF(nNotice == 0   ? IDS_TRACE_MAP_UPDATED
                       : nNotice == 1 ? IDS_TRACE_MAP_DELETED
                                      : IDS_TRACE_MAP_CREATED,
                       strName);
    }
    return 1;
}

LRESULT CMainFrame::OnDataObjectNotice(suite::DataNotice eNotice, int nKind, srvlink2::CRZObj* pObject)
{
    // The enumeration's values become OnObjectNotice's plain numbers, so they have to keep to its
    // numbering, with 0 for an update and 1 for a deletion.
    return OnObjectNotice(static_cast<int>(eNotice), static_cast<WPARAM>(nKind), reinterpret_cast<LPARAM>(pObject));
}

} // namespace mapwright
