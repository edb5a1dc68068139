/*
 * Builds and runs the editor's frame window: a tab window with a Graphical and a Java tab, three
 * docked panes, toolbars, a menu bar and a status bar. LoadFrame starts creation, during which
 * OnCreateClient makes the tabs and views and OnCreate then adds the bars and panes. The frame is
 * either a window of its own (Design) or content docked in the host's main window (QuickView);
 * SetDisplayMode switches between them, and ApplyLayout keeps one bar layout for each mode and
 * tab. Selection, zoom and collection messages come to the frame, which passes them on to the
 * other panes and views. Closing asks first through QueryClose, after which CloseFrame normally
 * just hides the window and ends the document's fragment, while DestroyWindow takes the window
 * down.
 */
#include <blockwright/cactivityframe.h>

#include <blockwright/aemessages.h>
#include <blockwright/blockwright.h>
#include <blockwright/cactivityctrlbar.h>
#include <blockwright/cactivitydoc.h>
#include <blockwright/cactivitydoctemplate.h>
#include <blockwright/cactivitystatusbar.h>
#include <blockwright/cactivitytabwnd.h>
#include <blockwright/ccanvasview.h>
#include <blockwright/cchoiceview.h>
#include <blockwright/ccontentwnd.h>
#include <blockwright/cdebugconsole.h>
#include <blockwright/ceditorprofile.h>
#include <blockwright/cjavaview.h>
#include <blockwright/clibrarywnd.h>
#include <blockwright/cpropertieswnd.h>
#include <blockwright/cztsplitter.h>
#include <blockwright/editorresources.h>
#include <blockwright/serveraccess.h>

#include <afx/ccmdui.h>
#include <afx/ccontrolbar.h>
#include <afx/cwinapp.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <toolkit/sec3dtabcontrol.h>
#include <toolkit/secmenubar.h>

#include <QDockWidget>
#include <QMainWindow>
#include <QWidget>

#include "../../res/blockwrightres.h"
#include "../../res/editorpanesres.h"

#include <cstdlib>

namespace blockwright {

namespace {

// The three docked panes share this one id, so GetControlBar cannot tell them apart. They are
// reached through their member pointers, by way of PaneOfCommand.
constexpr UINT kPaneBarId = ID_AE_PANE_BAR;
constexpr UINT kTabWndId = AFX_IDW_PANE_FIRST;
constexpr UINT kHostDockedPaneId = 0xE90F; // the frame's pane in the host's docking
constexpr UINT kHelpId = 90004;
constexpr UINT kAppTitle = 57344;
constexpr int kPaneHeight = 320; // a docked pane's length along its edge
constexpr int kPaneWidth = 200;  // and across it
constexpr int kChoiceRowHeight = 60;
constexpr int kCanvasRowHeight = 400;
constexpr UINT kHelpTopics = 57666;

// A 0 is a separator between button groups. It counts as an entry, so std::size gives 10 here for
// seven buttons and three gaps.
const UINT kStandardButtons[] = {ID_FILE_SAVE, 0, ID_FILE_PRINT, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
                                 ID_AE_DELETE, 0, kHelpTopics};
const UINT kGraphicsButtons[] = {ID_AE_BACK, ID_AE_FORWARD, ID_AE_UPONELEVEL, 0, ID_AE_HOME,
                                 0,          ID_AE_ZOOMIN,  ID_AE_ZOOMOUT};
const UINT kJavaButtons[] = {ID_AE_EDITCODE, 0, ID_EDIT_UNDO,    ID_EDIT_REDO, 0, ID_EDIT_FIND,
                             ID_AE_GOTOLINE, 0, ID_AE_EXPBUILDER};

// The tab font's size in tenths of a point: 0 gives 100, under 50 is points.
int TabFontSize(int nValue)
{
    // Thus 9 gives 90, a 9 point font, and 90 stays 90, the same font. The switch lies at 50: 49
    // gives 490, while 50 is already tenths and means 5 points.
    if (nValue == 0)
        return 100;
    return nValue < 50 ? nValue * 10 : nValue;
}

} // namespace

// Lets the framework create the frame from its runtime class, which needs the constructor without
// arguments.
IMPLEMENT_DYNCREATE(CActivityFrame, SECFrameWnd)

BEGIN_MESSAGE_MAP(CActivityFrame, SECFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_MESSAGE(WM_AE_SETZOOM, OnSetZoom)
    ON_MESSAGE(WM_AE_TABCHANGING, OnTabChanging)
    ON_MESSAGE(TCM_TABSEL, OnTabSelected)
    ON_MESSAGE(WM_AE_LIBSELCHANGED, OnLibSelChanged)
    ON_MESSAGE(WM_AE_CONTENTSELCHANGED, OnContentSelChanged)
    ON_MESSAGE(WM_AE_SAVEDATA, OnSaveData)
    ON_MESSAGE(WM_AE_COLLECTIONADDED, OnCollectionAdded)
    ON_MESSAGE(WM_AE_COLLECTIONDELETED, OnCollectionDeleted)
    ON_COMMAND(ID_AE_DESIGNMODE, OnDesignMode)
    ON_UPDATE_COMMAND_UI(ID_AE_DESIGNMODE, OnUpdateDesignMode)
    ON_COMMAND(ID_AE_QUICKVIEWMODE, OnQuickViewMode)
    ON_UPDATE_COMMAND_UI(ID_AE_QUICKVIEWMODE, OnUpdateQuickViewMode)
    ON_COMMAND_RANGE(ID_AE_LIBRARYWND, ID_AE_PROPERTIESWND, OnPaneWindow)
    ON_UPDATE_COMMAND_UI_RANGE(ID_AE_LIBRARYWND, ID_AE_PROPERTIESWND, OnUpdatePaneWindow)
    ON_COMMAND_RANGE(ID_AE_TOOLBAR_JAVA, ID_AE_TOOLBAR_STANDARD, OnToolBar)
    ON_UPDATE_COMMAND_UI_RANGE(ID_AE_TOOLBAR_JAVA, ID_AE_TOOLBAR_STANDARD, OnUpdateToolBar)
    ON_COMMAND(AFX_IDW_STATUS_BAR, OnStatusBar)
    ON_UPDATE_COMMAND_UI(AFX_IDW_STATUS_BAR, OnUpdateStatusBar)
    ON_COMMAND(ID_FILE_PRINT, OnJavaPrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnJavaPrintPreview)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdateJavaPrint)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_PREVIEW, OnUpdateJavaPrint)
    ON_COMMAND(kHelpTopics, OnHelpTopics)
    ON_COMMAND(ID_AE_DOCUMENTATION, OnDocumentation)
    ON_COMMAND(ID_AE_DEBUGCONSOLE, OnDebugConsole)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_AE_LINECOL, OnUpdateLineColumn)
END_MESSAGE_MAP()

CActivityFrame::CActivityFrame() = default;

// Only the menu bar and the toolbar manager are raw pointers that the frame owns, made with new in
// CreatePanesAndToolBars. The views belong to their parent windows and m_pDockedPane to the host,
// so neither is deleted here.
CActivityFrame::~CActivityFrame()
{
    delete m_pControlBarManager;
    m_pControlBarManager = nullptr;
    delete m_pMenuBar;
    m_pMenuBar = nullptr;
}

// ---------------------------------------------------------------------------
// Creation

BOOL CActivityFrame::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    // The title prefix is the host's (the resource chain before Blockwright's).
    m_strTitlePrefix.Empty();
    // Must be read before the resource scope below opens, or the lookup would start in the
    // editor's own resources.
    AfxLoadString(kAppTitle, m_strTitlePrefix);
    // Stays open until the function returns, so OnCreate and OnCreateClient, which run inside the
    // base LoadFrame, also load their strings under it.
    CEditorResourceScope resources;
    if (!SECFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    // The menu bar shows the frame's menu, which the frame has only now.
    if (m_pMenuBar != nullptr)
        m_pMenuBar->LoadMenu(nIDResource);
    return TRUE;
}

// Null when there is no main window or when this frame is itself the main window. SetDisplayMode
// hands the result to setParent, where null gives a top-level window without an owner.
QWidget* CActivityFrame::HostWidget() const
{
    CWnd* pMain = AfxGetMainWnd();
    return pMain != nullptr && pMain != this ? pMain->GetWidget() : nullptr;
}

QWidget* CActivityFrame::CreateFrameWidget(CWnd* pParentWnd)
{
    // Owned by the host's main window; with Flowwright as host, no minimise box.
    CWnd* pOwner = pParentWnd;
    // A parent given by the caller wins. The main window stands in for it only once it has a
    // window handle.
    if (pOwner == nullptr) {
        CWnd* pMain = AfxGetMainWnd();
        if (pMain != nullptr && pMain->GetSafeHwnd() != nullptr)
            pOwner = pMain;
    }
    QWidget* widget = SECFrameWnd::CreateFrameWidget(pOwner);
    CSessionProfile* pProfile = GetSessionProfile();
    // Qt hides a widget when its window flags change, so the flag is cleared here, before the new
    // widget is shown.
    if (widget != nullptr && pProfile != nullptr && pProfile->IsFlowwrightHost())
        widget->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    return widget;
}

// Makes the same two choices in the CREATESTRUCT as CreateFrameWidget makes on the widget: the
// main window as parent if none was given, and no minimise box under that host. Keep the two in
// step.
BOOL CActivityFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!SECFrameWnd::PreCreateWindow(cs))
        return FALSE;
    if (CWnd* pMain = AfxGetMainWnd(); pMain != nullptr && cs.hwndParent == nullptr)
        cs.hwndParent = pMain->GetSafeHwnd();
    CSessionProfile* pProfile = GetSessionProfile();
    if (pProfile != nullptr && pProfile->IsFlowwrightHost())
        cs.style &= ~static_cast<LONG>(WS_MINIMIZEBOX);
    return TRUE;
}

// The base call comes first because it runs OnCreateClient, so the tabs and views exist before the
// bars are made around them. Returning -1 stops the creation of the window.
int CActivityFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (SECFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pStatusBar = std::make_unique<CActivityStatusBar>();
    if (!m_pStatusBar->Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_pStatusBar->InitPanes())
        return -1;
    // Docking must be enabled before CreatePanesAndToolBars docks anything, since this call sets
    // up the edges that bars dock to.
    EnableDocking(CBRS_ALIGN_ANY);
    // The host needs it as well: SetDisplayMode docks this frame's pane at the host's bottom edge
    // for QuickView.
    if (CFrameWnd* pHost = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()); pHost != nullptr && pHost != this)
        pHost->EnableDocking(CBRS_ALIGN_ANY);
    // The flag keeps a second pass from building the bars twice. A failure leaves it false but
    // does not stop the window from being created.
    if (!m_bPanesCreated)
        m_bPanesCreated = CreatePanesAndToolBars();
    m_nIDHelp = kHelpId;
    return 0;
}

// Fills the client area from the outside in: the tab window, then the splitter with its two views,
// then the Java view. Each needs the one before it as parent or neighbour, and FALSE from any step
// abandons the frame.
BOOL CActivityFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    m_pTabWnd = std::make_unique<CActivityTabWnd>(this);
    if (!m_pTabWnd->Create(this, CRect(0, 0, 600, 400), kTabWndId, TWS_TABS_ON_BOTTOM))
        return FALSE;
    // As the central widget, the tab window takes the space that the docked bars leave free.
    if (QMainWindow* main = GetMainWindow())
        main->setCentralWidget(m_pTabWnd->GetWidget());

    // The tab font: a face and a size in tenths of a point.
    {
        CFont font;
        const CString face = LoadResString(IDS_AE_TABFONT_FACE);
        if (font.CreatePointFont(TabFontSize(LoadResInt(IDS_AE_TABFONT_SIZE)), face.IsEmpty() ? "Arial" : face))
            if (SEC3DTabControl* pStrip = m_pTabWnd->GetTabControl())
                pStrip->SetFont(&font);
    }

    // Graphical tab: the object tree above the canvas.
    m_pSplitter = std::make_unique<CZtSplitter>();
    if (!m_pSplitter->CreateStatic(m_pTabWnd.get(), 2, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return FALSE;
    // A local copy, because pContext may be null. The three views receive the same context and so
    // the same current document.
    CCreateContext context;
    if (pContext != nullptr)
        context = *pContext;
    if (!m_pSplitter->CreateView(0, 0, RUNTIME_CLASS(CChoiceView), CSize(0, kChoiceRowHeight), &context) ||
        !m_pSplitter->CreateView(1, 0, RUNTIME_CLASS(CCanvasView), CSize(0, kCanvasRowHeight), &context))
        return FALSE;
    m_pSplitter->SetRowInfo(0, kChoiceRowHeight, 0);
    m_pSplitter->SetRowInfo(1, kCanvasRowHeight, 0);
    // Borrowed pointers: the splitter's panes own themselves as windows. The cast gives null if a
    // pane is of another class, and DestroyWindow clears both pointers, so users of them test for
    // null.
    m_pChoiceView = dynamic_cast<CChoiceView*>(m_pSplitter->GetPane(0, 0));
    m_pCanvasView = dynamic_cast<CCanvasView*>(m_pSplitter->GetPane(1, 0));
    if (m_pChoiceView != nullptr)
        m_pChoiceView->SetSplitterPane(m_pSplitter.get(), 0, 0);
    // The order of the AddTab calls matters, because TAB_GRAPHICAL and TAB_JAVA are used as tab
    // indexes throughout the frame.
    m_pTabWnd->AddTab(m_pSplitter.get(), LoadResString(IDS_AE_TAB_GRAPHICAL));

    // Java tab.
    auto* pJava = static_cast<CJavaView*>(RUNTIME_CLASS(CJavaView)->CreateObject());
    // The id is one above the splitter's, as both are children of the same tab window and must
    // differ.
    if (pJava == nullptr ||
        !pJava->Create(nullptr, "", WS_CHILD, CRect(0, 0, 100, 100), m_pTabWnd.get(), AFX_IDW_PANE_FIRST + 1, &context))
        return FALSE;
    // Kept only after Create has succeeded, since GetActivityDoc goes to this view first whenever
    // the pointer is set.
    m_pJavaView = pJava;
    m_pTabWnd->AddTab(m_pJavaView, LoadResString(IDS_AE_TAB_JAVA));

    m_pTabWnd->ActivateTab(TAB_GRAPHICAL);
    SetActiveView(m_pCanvasView, FALSE);
    return TRUE;
}

// Makes the bar, then its content as a child of the bar, and only then docks it. On failure it
// returns null but may leave pPane set without a usable window, which is why other methods test
// GetSafeHwnd as well as the pointer.
CActivityCtrlBar* CActivityFrame::CreatePane(std::unique_ptr<CActivityCtrlBar>& pPane, CWnd* pContent, UINT nTitle,
                                             UINT nPicture, UINT nDockBar, int nRow, float fShare)
{
    pPane = std::make_unique<CActivityCtrlBar>();
    // Only the left dock bar gives CBRS_LEFT; any other value, not just the right one, gives
    // CBRS_RIGHT.
    const DWORD align = nDockBar == AFX_IDW_DOCKBAR_LEFT ? CBRS_LEFT : CBRS_RIGHT;
    if (!pPane->Create(this, LoadResString(nTitle), WS_CHILD | WS_VISIBLE | align, CBRS_EX_COOL | CBRS_EX_GRIPPER_CLOSE,
                       kPaneBarId))
        return nullptr;
    // The pane's own window (tree, list or grid) is the bar's content.
    BOOL bMade = FALSE;
    const CRect rect(0, 0, kPaneWidth, kPaneHeight);
    // The content classes have Create methods of their own, so the plain CWnd pointer is compared
    // with the three owners to find the right one. A fourth pane needs a branch here, or bMade
    // stays FALSE and the pane fails.
    if (pContent == m_pLibraryWnd.get())
        bMade = m_pLibraryWnd->Create(pPane.get(), IDC_AE_LIBRARYTREE, rect);
    else if (pContent == m_pContentWnd.get())
        bMade = m_pContentWnd->Create(pPane.get(), IDC_AE_CONTENTLIST, rect);
    else if (pContent == m_pPropertiesWnd.get())
        bMade = m_pPropertiesWnd->Create(pPane.get(), IDC_AE_PROPERTIESGRID, rect);
    if (!bMade)
        return nullptr;
    pPane->SetContent(pContent);
    pPane->EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT | CBRS_ALIGN_BOTTOM);
    DockControlBarEx(pPane.get(), nDockBar, 0, nRow, fShare, kPaneWidth);
    // Only panes with a full share get the fixed length of 320. Content is docked with 0.5 and
    // shares its edge with Properties, so it is not resized here.
    if (QMainWindow* main = GetMainWindow(); main != nullptr && fShare >= 1.0f)
        main->resizeDocks({pPane->GetDockWidget()}, {kPaneHeight}, Qt::Vertical);
    pPane->SetCaptionPicture(CActivityCtrlBar::CAPTION_OWN | 0x2, nPicture);
    return pPane.get();
}

// Sends to a pane unless it is null, has no window yet or is itself the sender, which stops a
// notice from returning to the window that raised it. SendMessage waits for the handler, so a
// pointer in wParam need only live until this returns.
void CActivityFrame::SendToPane(CWnd* pPane, UINT nMessage, WPARAM wParam, LPARAM lParam, HWND hSender)
{
    if (pPane != nullptr && pPane->GetSafeHwnd() != nullptr && pPane->GetSafeHwnd() != hSender)
        pPane->SendMessage(nMessage, wParam, lParam);
}

// Runs once from OnCreate, after docking has been enabled. A false result means that some step
// failed and the later ones were not tried, so members made further down may still be null.
bool CActivityFrame::CreatePanesAndToolBars()
{
    // Created without a menu. LoadFrame loads that once the base class has given the frame its
    // own.
    m_pMenuBar = new SECMenuBar;
    if (!m_pMenuBar->CreateEx(this))
        return false;
    m_pControlBarManager = new CGraphicsToolbarManager(this);
    m_pControlBarManager->LoadToolBarResource(IDR_AE_TOOLBAR);
    m_pControlBarManager->EnableCoolLook(TRUE);
    // The three toolbars form a chain: Standard names no predecessor, Graphics names Standard and
    // Java names Graphics. They must be defined in this order so that each predecessor is already
    // known.
    m_pControlBarManager->DefineDefaultToolBar(ID_AE_TOOLBAR_STANDARD_BAR, LoadResString(IDS_AE_TOOLBAR_STANDARD),
                                               static_cast<UINT>(std::size(kStandardButtons)), kStandardButtons,
                                               CBRS_ALIGN_ANY, AFX_IDW_DOCKBAR_TOP);
    m_pControlBarManager->DefineDefaultToolBar(ID_AE_TOOLBAR_GRAPHICS_BAR, LoadResString(IDS_AE_TOOLBAR_GRAPHICS),
                                               static_cast<UINT>(std::size(kGraphicsButtons)), kGraphicsButtons,
                                               CBRS_ALIGN_ANY, AFX_IDW_DOCKBAR_TOP, ID_AE_TOOLBAR_STANDARD_BAR);
    m_pControlBarManager->DefineDefaultToolBar(ID_AE_TOOLBAR_JAVA_BAR, LoadResString(IDS_AE_TOOLBAR_JAVA),
                                               static_cast<UINT>(std::size(kJavaButtons)), kJavaButtons, CBRS_ALIGN_ANY,
                                               AFX_IDW_DOCKBAR_TOP, ID_AE_TOOLBAR_GRAPHICS_BAR);
    // Content below Properties on the right, sharing the edge's length.
    m_pLibraryWnd = std::make_unique<CLibraryWnd>();
    m_pContentWnd = std::make_unique<CContentWnd>();
    m_pPropertiesWnd = std::make_unique<CPropertiesWnd>();
    // The && chain stops at the first pane that fails. Properties is docked before Content because
    // it takes row 0 of the right edge and Content row 1.
    return CreatePane(m_pLibraryPane, m_pLibraryWnd.get(), IDS_AE_PANE_LIBRARY, IDB_AE_CAPTION_LIBRARY,
                      AFX_IDW_DOCKBAR_LEFT, 0, 1.0f) &&
           CreatePane(m_pPropertiesPane, m_pPropertiesWnd.get(), IDS_AE_PANE_PROPERTIES, IDB_AE_CAPTION_PROPERTIES,
                      AFX_IDW_DOCKBAR_RIGHT, 0, 1.0f) &&
           CreatePane(m_pContentPane, m_pContentWnd.get(), IDS_AE_PANE_CONTENT, IDB_AE_CAPTION_CONTENT,
                      AFX_IDW_DOCKBAR_RIGHT, 1, 0.5f);
}

// Posted rather than sent, so each bar handles it from the message loop, after the current work
// has finished. Panes that were never created are skipped.
void CActivityFrame::PostPaneInit()
{
    for (CActivityCtrlBar* pPane : {m_pLibraryPane.get(), m_pContentPane.get(), m_pPropertiesPane.get()})
        if (pPane != nullptr && pPane->GetSafeHwnd() != nullptr)
            pPane->PostMessage(WM_AE_PANEINIT, 0, 0);
}

// ---------------------------------------------------------------------------
// Display modes and layouts

CString CActivityFrame::LayoutKey(int nMode, int nTab)
{
    // Two modes and two tabs give four keys. A mode other than QuickView counts as Design and a
    // tab other than Java as Graphical, TAB_NONE included.
    const bool java = nTab == TAB_JAVA;
    const UINT id = nMode == MODE_QUICKVIEW ? (java ? IDS_AE_LAYOUT_QUICKVIEW_JAVA : IDS_AE_LAYOUT_QUICKVIEW_GRAPHICAL)
                                            : (java ? IDS_AE_LAYOUT_DESIGN_JAVA : IDS_AE_LAYOUT_DESIGN_GRAPHICAL);
    return LoadResString(id);
}

// Stores the present bar positions under the current key, replacing what was there. Call it after
// each change the user should find again on returning to this mode and tab.
void CActivityFrame::RememberLayout()
{
    // No key means that no layout has been applied yet, so there is nothing to file the state
    // under.
    if (m_strLayoutKey.IsEmpty())
        return;
    CDockState state;
    GetDockState(state);
    m_layouts[m_strLayoutKey] = state.m_data;
}

// Switches to the layout of a mode and tab. Going from Design with Graphical to Design with Java,
// for example, saves the bars under the first key, then restores the second key's state or, on the
// first visit, sets up the starting set.
void CActivityFrame::ApplyLayout(int nMode, int nTab)
{
    if (nMode != MODE_QUICKVIEW && nMode != MODE_DESIGN)
        return;
    const CString key = LayoutKey(nMode, nTab);
    // Staying on the same key must change nothing, or the bars the user has toggled would jump
    // back.
    if (key == m_strLayoutKey)
        return;
    // Has to run before the key changes, or the old arrangement would be saved under the new key.
    RememberLayout();
    m_strLayoutKey = key;
    if (auto it = m_layouts.find(key); it != m_layouts.end()) {
        CDockState state;
        state.m_data = it->second;
        SetDockState(state);
        return;
    }
    // The starting set: bars in Design, panes only on its Graphical tab.
    const bool bars = nMode == MODE_DESIGN;
    // In Design with Java this gives toolbars but no panes; in QuickView both are hidden, whatever
    // the tab.
    const bool panes = nMode == MODE_DESIGN && nTab != TAB_JAVA;
    if (m_pMenuBar != nullptr && m_pMenuBar->GetSafeHwnd() != nullptr)
        ShowControlBar(m_pMenuBar, bars ? TRUE : FALSE, FALSE);
    for (UINT id : {ID_AE_TOOLBAR_STANDARD_BAR, ID_AE_TOOLBAR_GRAPHICS_BAR, ID_AE_TOOLBAR_JAVA_BAR})
        if (CControlBar* pBar = GetControlBar(id))
            ShowControlBar(pBar, bars ? TRUE : FALSE, FALSE);
    for (CActivityCtrlBar* pPane : {m_pLibraryPane.get(), m_pContentPane.get(), m_pPropertiesPane.get()})
        if (pPane != nullptr && pPane->GetSafeHwnd() != nullptr)
            ShowControlBar(pPane, panes ? TRUE : FALSE, FALSE);
    // Files the starting set under the new key, so the next visit takes the restore path above.
    RememberLayout();
}

// Changes between docked and free-standing display. Other values of nMode do nothing. The window
// is shown at the end only if ShowFrame has run before, so a mode chosen earlier takes effect
// without making the frame appear.
void CActivityFrame::SetDisplayMode(int nMode)
{
    if (nMode == MODE_QUICKVIEW) {
        // Done even if QuickView is already on, so the layout matches the current tab. ApplyLayout
        // returns at once when it already does.
        ApplyLayout(MODE_QUICKVIEW, GetActiveTab());
        if (m_nDisplayMode == MODE_QUICKVIEW)
            return;
        // The geometry must be taken before the frame goes into the host's pane, where it would be
        // relative to that pane. The way back to Design restores it.
        if (const QWidget* widget = GetWidget()) {
            // The right edge is left plus width, as CRect excludes it: left 100 and width 800 give
            // 900, where QRect::right() would give 899.
            const QRect geometry = widget->geometry();
            m_rectDesign.SetRect(geometry.left(), geometry.top(), geometry.left() + geometry.width(),
                                 geometry.top() + geometry.height());
        }
        auto* pHost = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
        if (pHost != nullptr && pHost != this) {
            // The pane is made on the first switch only. Design merely hides it, and later
            // switches use it again.
            if (m_pDockedPane == nullptr) {
                // The host's docking makes the frame's pane (the host owns it).
                auto* pPane = new CControlBar;
                CString title;
                GetWindowText(title);
                if (pPane->Create(pHost, title, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, kHostDockedPaneId)) {
                    pPane->EnableDocking(CBRS_ALIGN_ANY);
                    pHost->DockControlBar(pPane, AFX_IDW_DOCKBAR_BOTTOM, &m_rectDocked);
                    // Set only once the pane has been created and docked; a non-null pointer is
                    // what the other methods take as proof of a pane in the host.
                    m_pDockedPane = pPane;
                } else {
                    delete pPane;
                }
            }
            // Into the pane: no caption, no sizing border.
            if (m_pDockedPane != nullptr)
                m_pDockedPane->SetContent(this);
        }
        if (m_pStatusBar)
            m_pStatusBar->SetDisplayMode(MODE_QUICKVIEW);
        // Must be set before ShowFrame, which chooses by the mode whether to show or hide the
        // host's pane.
        m_nDisplayMode = MODE_QUICKVIEW;
        if (m_nShown != 0)
            ShowFrame();
    } else if (nMode == MODE_DESIGN) {
        if (m_nDisplayMode == MODE_DESIGN)
            return;
        // Without a docked pane the frame never left its own window, and only the layout and
        // status bar need changing.
        if (m_pDockedPane != nullptr && GetWidget() != nullptr) {
            // A window of its own again, owned by the host's main window.
            QWidget* widget = GetWidget();
            // Setting a new parent hides the widget and replaces its window flags. That is why the
            // minimise hint is cleared again below and ShowFrame is called at the end.
            widget->setParent(HostWidget(), Qt::Window);
            CSessionProfile* pProfile = GetSessionProfile();
            if (pProfile != nullptr && pProfile->IsFlowwrightHost())
                widget->setWindowFlag(Qt::WindowMinimizeButtonHint, false);
            if (auto* pHost = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))
                pHost->ShowControlBar(m_pDockedPane, FALSE, FALSE);
            // An empty rectangle means that no Design geometry was ever saved, so the window stays
            // where it is.
            if (!m_rectDesign.IsRectEmpty())
                widget->setGeometry(m_rectDesign.left, m_rectDesign.top, m_rectDesign.Width(), m_rectDesign.Height());
        }
        ApplyLayout(MODE_DESIGN, GetActiveTab());
        if (m_pStatusBar)
            m_pStatusBar->SetDisplayMode(MODE_DESIGN);
        m_nDisplayMode = MODE_DESIGN;
        if (m_nShown != 0)
            ShowFrame();
    }
}

// Shows the frame in its current mode. In Design, the saved geometry is applied only once a docked
// pane exists, so a frame that was never docked keeps its own position.
void CActivityFrame::ShowFrame()
{
    auto* pHost = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (m_nDisplayMode == MODE_DESIGN && m_pDockedPane != nullptr) {
        if (pHost != nullptr)
            pHost->ShowControlBar(m_pDockedPane, FALSE, FALSE);
        if (QWidget* widget = GetWidget(); widget != nullptr && !m_rectDesign.IsRectEmpty()) {
            widget->setGeometry(m_rectDesign.left, m_rectDesign.top, m_rectDesign.Width(), m_rectDesign.Height());
            widget->raise();
        }
    } else if (m_nDisplayMode == MODE_QUICKVIEW && m_pDockedPane != nullptr && pHost != nullptr) {
        pHost->ShowControlBar(m_pDockedPane, TRUE, FALSE);
    }
    // Needed in both modes: CloseFrame hides the frame window itself as well as the host's pane,
    // so showing the pane alone would not bring the frame back.
    ShowWindow(SW_SHOW);
    m_nShown = SW_SHOW;
}

// ---------------------------------------------------------------------------
// Tabs

int CActivityFrame::GetActiveTab() const
{
    if (!m_pTabWnd)
        return TAB_NONE;
    const int tab = m_pTabWnd->GetCurrentTab();
    // A tab window with no tab selected yet counts as Graphical. Code that must know the
    // difference has to ask GetCurrentTab, as ActivateTab does.
    return tab < 0 ? TAB_GRAPHICAL : tab;
}

// Returns whether the asked tab is in front afterwards, not merely whether the request was valid.
// Unknown tabs and a disabled Graphical tab are refused beforehand.
bool CActivityFrame::ActivateTab(int nTab)
{
    if (!m_pTabWnd || (nTab != TAB_GRAPHICAL && nTab != TAB_JAVA))
        return false;
    if (nTab == TAB_GRAPHICAL && !m_bGraphicalTabEnabled)
        return false;
    // The second test is needed because GetActiveTab reports Graphical for a current tab of -1.
    // Without it, the first request for Graphical would return true with no tab selected.
    if (nTab == GetActiveTab() && m_pTabWnd->GetCurrentTab() >= 0)
        return true;
    m_pTabWnd->ActivateTab(nTab);
    // The tab is read back, because the change may have been refused.
    return m_pTabWnd->GetCurrentTab() == nTab;
}

void CActivityFrame::EnableGraphicalTab(bool bEnable)
{
    // Kept even when there is no tab window yet, and set before the tabs are touched, because
    // ActivateTab and OnTabChanging decide by this flag.
    m_bGraphicalTabEnabled = bEnable;
    if (!m_pTabWnd)
        return;
    m_pTabWnd->EnableTab(TAB_GRAPHICAL, bEnable ? TRUE : FALSE);
    if (!bEnable)
        m_pTabWnd->ActivateTab(TAB_JAVA);
}

// Picks Graphical with a server connection and Java without one. If Graphical is disabled,
// ActivateTab refuses and the current tab stays.
void CActivityFrame::SelectStartTab()
{
    if (m_pTabWnd && m_pTabWnd->GetTabCount() > 0)
        ActivateTab(IsServerConnected() ? TAB_GRAPHICAL : TAB_JAVA);
}

// Asked before a tab change: 1 refuses it and 0 lets it go on. wParam is the tab being left and
// lParam the one to come.
LRESULT CActivityFrame::OnTabChanging(WPARAM wParam, LPARAM lParam)
{
    // Converted through a signed type, so a value of -1 for no tab arrives as -1.
    const int from = static_cast<int>(static_cast<INT_PTR>(wParam));
    const int to = static_cast<int>(lParam);
    if (to == TAB_GRAPHICAL && !m_bGraphicalTabEnabled)
        return 1;
    // Only this direction needs work: the Java text is brought up to date from the activity before
    // it is shown. If that fails, the user stays on Graphical instead of seeing Java that does not
    // match.
    if (from == TAB_GRAPHICAL && to == TAB_JAVA) {
        CActivityDoc* pDoc = GetActivityDoc();
        if (pDoc != nullptr && !pDoc->UpdateJavaFromActivity())
            return 1;
    }
    return 0;
}

// Runs after the change. The layout follows the tab, and the tab's view becomes both the active
// view, to which the frame routes commands first, and the focus window.
LRESULT CActivityFrame::OnTabSelected(WPARAM wParam, LPARAM)
{
    const int tab = static_cast<int>(wParam);
    // A record of the last notice; GetActiveTab asks the tab window instead of reading it.
    m_nActiveTab = tab;
    ApplyLayout(m_nDisplayMode, tab);
    if (tab == TAB_GRAPHICAL && m_pCanvasView != nullptr) {
        SetActiveView(m_pCanvasView, FALSE);
        m_pCanvasView->SetFocus();
    } else if (tab == TAB_JAVA && m_pJavaView != nullptr) {
        SetActiveView(m_pJavaView, FALSE);
        m_pJavaView->SetFocus();
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Closing

bool CActivityFrame::QueryClose()
{
    // CloseFrame takes a different path during print preview, so neither the user nor the host is
    // asked.
    if (m_bInPrintPreview)
        return true;
    CActivityDoc* pDoc = GetActivityDoc();
    // The user is asked before the host. If the user declines here, the host never hears of the
    // attempt.
    if (pDoc != nullptr && !pDoc->SaveModifiedPrompt(true))
        return false;
    CWnd* pHost = pDoc != nullptr ? pDoc->GetHostWnd() : nullptr;
    if (pHost != nullptr) {
        const CString name = pDoc->GetFragmentName();
        // Only an answer of exactly 1 forbids closing, so a host that returns 0 for the message
        // lets it go on. The name is a local copy that outlives this synchronous call.
        if (pHost->SendMessage(WM_AE_QUERYCLOSE, reinterpret_cast<WPARAM>(name.GetString()), 0) == 1)
            return false;
    }
    return true;
}

// Usually hides the window and keeps it for later use; it is destroyed only in print preview or
// when m_bDestroyOnClose is set. It does not ask anything itself, so callers who want the prompts
// call QueryClose first. The result is true on every path.
bool CActivityFrame::CloseFrame(bool)
{
    if (m_bInPrintPreview || m_bDestroyOnClose) {
        DestroyWindow();
    } else {
        if (m_pDockedPane != nullptr && m_nDisplayMode == MODE_QUICKVIEW) {
            if (auto* pHost = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))
                pHost->ShowControlBar(m_pDockedPane, FALSE, FALSE);
        }
        ShowWindow(SW_HIDE);
        // The host is told before CloseFragment runs, with a copy of the name, so the message goes
        // out while the fragment is still open.
        if (CActivityDoc* pDoc = GetActivityDoc()) {
            if (CWnd* pHost = pDoc->GetHostWnd()) {
                const CString name = pDoc->GetFragmentName();
                pHost->SendMessage(WM_AE_CLOSED, reinterpret_cast<WPARAM>(name.GetString()), 0);
            }
            pDoc->CloseFragment();
        }
    }
    // The host's main window comes to the top.
    if (CWnd* pMain = AfxGetMainWnd(); pMain != nullptr && pMain != this && pMain->GetSafeHwnd() != nullptr) {
        if (QWidget* main = pMain->GetWidget()) {
            main->raise();
            main->activateWindow();
        }
    }
    return true;
}

// Takes leave of everything that refers to the frame, then lets the base class destroy it. The
// document is fetched first because GetActivityDoc works through the view pointers, which are
// cleared further down.
BOOL CActivityFrame::DestroyWindow()
{
    CActivityDoc* pDoc = GetActivityDoc();
    // The host hears of the closing only if a fragment is still open; a document without one has
    // nothing to report.
    CWnd* pHost = pDoc != nullptr && pDoc->HasFragment() ? pDoc->GetHostWnd() : nullptr;
    const CString name = pDoc != nullptr ? pDoc->GetFragmentName() : CString();
    if (pDoc != nullptr && pDoc->HasFragment()) {
        if (pHost != nullptr)
            pHost->SendMessage(WM_AE_CLOSED, reinterpret_cast<WPARAM>(name.GetString()), 0);
        pDoc->CloseFragment();
    }
    // The template lets go of this frame only if it still points to it, so a frame that has taken
    // its place is left alone.
    if (auto* pTemplate = pDoc != nullptr ? dynamic_cast<CActivityDocTemplate*>(pDoc->GetDocTemplate()) : nullptr;
        pTemplate != nullptr && pTemplate->GetFrame() == this)
        pTemplate->SetFrame(nullptr);
    if (m_pDebugConsole && m_pDebugConsole->GetSafeHwnd() != nullptr)
        m_pDebugConsole->DestroyWindow();
    // Out of the host's pane first, so the frame goes with its own window.
    if (m_pDockedPane != nullptr && GetWidget() != nullptr && m_nDisplayMode == MODE_QUICKVIEW) {
        GetWidget()->setParent(nullptr);
        if (auto* pHost = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))
            pHost->ShowControlBar(m_pDockedPane, FALSE, FALSE);
    }
    // The views go down with the frame. With the pointers cleared first, messages that arrive
    // during destruction find null, and GetActivityDoc returns null too.
    m_pJavaView = nullptr;
    m_pCanvasView = nullptr;
    m_pChoiceView = nullptr;
    return SECFrameWnd::DestroyWindow();
}

// The base handler is not called, since it would close the window by its own rules; QueryClose and
// CloseFrame replace it.
void CActivityFrame::OnClose()
{
    if (QueryClose())
        CloseFrame(false);
}

// ---------------------------------------------------------------------------
// Views and panes

CPropertiesGrid* CActivityFrame::GetPropertiesGrid() const
{
    // Null until the Properties window exists. SendToPane accepts that, so callers pass the result
    // straight on.
    return m_pPropertiesWnd != nullptr && m_pPropertiesWnd->GetSafeHwnd() != nullptr ? m_pPropertiesWnd->GetGrid()
                                                                                     : nullptr;
}

CCanvasView* CActivityFrame::GetCanvasView() const
{
    return m_pCanvasView;
}

CChoiceView* CActivityFrame::GetChoiceView() const
{
    return m_pChoiceView;
}

CJavaView* CActivityFrame::GetJavaView() const
{
    return m_pJavaView;
}

void CActivityFrame::FocusCanvas()
{
    // With the Java tab in front, the canvas is out of sight and must not take the keyboard.
    if (m_pCanvasView != nullptr && GetActiveTab() == TAB_GRAPHICAL)
        m_pCanvasView->SetFocus();
}

// DestroyWindow finds the template through the document, but this late step uses the stored
// m_pOwnerTemplate, as the view pointers may be gone by now.
void CActivityFrame::PostNcDestroy()
{
    // The owner's window may take this one down without DestroyWindow being
    // called on it: the template must not keep the frame after it is gone.
    if (m_pOwnerTemplate != nullptr && m_pOwnerTemplate->GetFrame() == this)
        m_pOwnerTemplate->SetFrame(nullptr);
    // Must stay last: the framework's frame class deletes the object here, so no member may be
    // touched afterwards.
    SECFrameWnd::PostNcDestroy();
}

// The views share one document, so either can supply it. The Java view is asked first and the
// canvas serves as fallback; with neither, the result is null and callers must test it.
CActivityDoc* CActivityFrame::GetActivityDoc() const
{
    if (m_pJavaView != nullptr)
        return m_pJavaView->GetActivityDoc();
    return m_pCanvasView != nullptr ? dynamic_cast<CActivityDoc*>(m_pCanvasView->GetDocument()) : nullptr;
}

// Joins up to three parts with " - ", so a prefix "Host", an own name "Activity" and a document
// "Step" give "Host - Activity - Step". An empty prefix or document title is left out together
// with its dash.
void CActivityFrame::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CString title = m_strTitlePrefix;
    if (!title.IsEmpty())
        title += " - ";
    // A document string resource holds several fields separated by newlines, of which only the
    // first is the window title.
    CString own = LoadResString(IDR_ACTIVITY);
    if (const int nl = own.Find('\n'); nl >= 0)
        own = own.Left(nl);
    title += own;
    CActivityDoc* pDoc = GetActivityDoc();
    if (bAddToTitle && pDoc != nullptr && !pDoc->GetTitle().IsEmpty())
        title += " - " + pDoc->GetTitle();
    SetWindowText(title);
}

// ---------------------------------------------------------------------------
// Messages

LRESULT CActivityFrame::OnSetZoom(WPARAM wParam, LPARAM lParam)
{
    const int nZoom = static_cast<int>(wParam);
    // Both ends are allowed: 20 and 400 pass, while 19 and 401 show the message and return 0 with
    // nothing changed.
    if (nZoom < 20 || nZoom > 400) {
        AfxMessageBox(LoadResString(IDS_ZOOM_RANGE), MB_ICONINFORMATION);
        return 0;
    }
    // The document keeps it; the model's positions stay at 100 %.
    if (CActivityDoc* pDoc = GetActivityDoc())
        pDoc->StoreZoom(nZoom);
    // lParam holds the window that started the change. It is skipped below, since it already has
    // the new zoom and would otherwise be sent its own message.
    const HWND sender = reinterpret_cast<HWND>(lParam);
    // Only the view on the tab in front is told. The other view gets no message here, though the
    // document has the value.
    CWnd* pView = GetActiveTab() == TAB_JAVA ? static_cast<CWnd*>(m_pJavaView) : static_cast<CWnd*>(m_pCanvasView);
    if (pView != nullptr && pView->GetSafeHwnd() != sender)
        pView->SendMessage(WM_AE_SETZOOM, wParam, lParam);
    if (m_pStatusBar && m_pStatusBar->GetSafeHwnd() != sender)
        m_pStatusBar->SendMessage(WM_AE_SETZOOM, wParam, lParam);
    return 1;
}

// A new choice in the library concerns both other panes: the content list and then the properties
// grid. OnContentSelChanged is one step further along and tells only the grid.
LRESULT CActivityFrame::OnLibSelChanged(WPARAM wParam, LPARAM lParam)
{
    SendToPane(m_pContentWnd.get(), WM_AE_LIBSELCHANGED, wParam, lParam);
    SendToPane(GetPropertiesGrid(), WM_AE_LIBSELCHANGED, wParam, lParam);
    return 1;
}

LRESULT CActivityFrame::OnContentSelChanged(WPARAM wParam, LPARAM lParam)
{
    SendToPane(GetPropertiesGrid(), WM_AE_CONTENTSELCHANGED, wParam, lParam);
    return 1;
}

// wParam is a pointer to the file name as characters. A null pointer or a missing document gives
// 0, the same answer as a failed save.
LRESULT CActivityFrame::OnSaveData(WPARAM wParam, LPARAM)
{
    CActivityDoc* pDoc = GetActivityDoc();
    if (pDoc == nullptr || wParam == 0)
        return 0;
    return pDoc->SaveToFile(CString(reinterpret_cast<const char*>(wParam))) ? 1 : 0;
}

// Goes to the windows inside the Library and Content panes, not to the bars around them, and
// leaves out the one whose handle is in lParam.
LRESULT CActivityFrame::OnCollectionAdded(WPARAM wParam, LPARAM lParam)
{
    for (CActivityCtrlBar* pPane : {m_pLibraryPane.get(), m_pContentPane.get()}) {
        CWnd* pContent = pPane != nullptr ? pPane->GetContent() : nullptr;
        if (pContent != nullptr && pContent->GetSafeHwnd() != nullptr &&
            pContent->GetSafeHwnd() != reinterpret_cast<HWND>(lParam))
            pContent->SendMessage(WM_AE_COLLECTIONADDED, wParam, lParam);
    }
    return 1;
}

// Works like OnCollectionAdded but in reverse order: Content is told before Library.
LRESULT CActivityFrame::OnCollectionDeleted(WPARAM wParam, LPARAM lParam)
{
    for (CActivityCtrlBar* pPane : {m_pContentPane.get(), m_pLibraryPane.get()}) {
        CWnd* pContent = pPane != nullptr ? pPane->GetContent() : nullptr;
        if (pContent != nullptr && pContent->GetSafeHwnd() != nullptr &&
            pContent->GetSafeHwnd() != reinterpret_cast<HWND>(lParam))
            pContent->SendMessage(WM_AE_COLLECTIONDELETED, wParam, lParam);
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Commands

void CActivityFrame::OnDesignMode()
{
    SetDisplayMode(MODE_DESIGN);
}

void CActivityFrame::OnUpdateDesignMode(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_nDisplayMode == MODE_DESIGN ? 1 : 0);
}

void CActivityFrame::OnQuickViewMode()
{
    CSessionProfile* pProfile = GetSessionProfile();
    // The menu item is disabled under this host, but a command can also arrive by another route,
    // so the mode is refused here too.
    if (pProfile != nullptr && pProfile->IsFlowwrightHost())
        return;
    SetDisplayMode(MODE_QUICKVIEW);
}

void CActivityFrame::OnUpdateQuickViewMode(CCmdUI* pCmdUI)
{
    CSessionProfile* pProfile = GetSessionProfile();
    // Without a session profile, QuickView is allowed.
    pCmdUI->Enable(pProfile == nullptr || !pProfile->IsFlowwrightHost());
    pCmdUI->SetCheck(m_nDisplayMode == MODE_QUICKVIEW ? 1 : 0);
}

// Null for an id that is not a pane command. The message map passes a whole range of ids here, so
// callers must test the result.
CActivityCtrlBar* CActivityFrame::PaneOfCommand(UINT nID) const
{
    switch (nID) {
    case ID_AE_LIBRARYWND: return m_pLibraryPane.get();
    case ID_AE_CONTENTWND: return m_pContentPane.get();
    case ID_AE_PROPERTIESWND: return m_pPropertiesPane.get();
    default: return nullptr;
    }
}

// Toggles a pane, but only on the Graphical tab. The new state is saved at once, so ApplyLayout
// brings it back on the next return to this tab.
void CActivityFrame::OnPaneWindow(UINT nID)
{
    CActivityCtrlBar* pPane = PaneOfCommand(nID);
    if (pPane == nullptr || pPane->GetSafeHwnd() == nullptr || GetActiveTab() != TAB_GRAPHICAL)
        return;
    ShowControlBar(pPane, pPane->IsWindowVisible() ? FALSE : TRUE, TRUE);
    RememberLayout();
}

void CActivityFrame::OnUpdatePaneWindow(CCmdUI* pCmdUI)
{
    CActivityCtrlBar* pPane = PaneOfCommand(pCmdUI->m_nID);
    pCmdUI->Enable(GetActiveTab() == TAB_GRAPHICAL && pPane != nullptr);
    pCmdUI->SetCheck(pPane != nullptr && pPane->GetSafeHwnd() != nullptr && pPane->IsWindowVisible() ? 1 : 0);
}

CControlBar* CActivityFrame::ToolBarOfCommand(UINT nID) const
{
    // GetControlBar is not a const method, hence the cast; the lookup changes nothing in the
    // frame. The bars are found by id on each call because the frame holds no pointers to them.
    auto* self = const_cast<CActivityFrame*>(this);
    switch (nID) {
    case ID_AE_TOOLBAR_STANDARD: return self->GetControlBar(ID_AE_TOOLBAR_STANDARD_BAR);
    case ID_AE_TOOLBAR_GRAPHICS: return self->GetControlBar(ID_AE_TOOLBAR_GRAPHICS_BAR);
    case ID_AE_TOOLBAR_JAVA: return self->GetControlBar(ID_AE_TOOLBAR_JAVA_BAR);
    default: return nullptr;
    }
}

// Unlike the panes, toolbars can be toggled on either tab; the choice is saved for the current
// mode and tab only.
void CActivityFrame::OnToolBar(UINT nID)
{
    if (CControlBar* pBar = ToolBarOfCommand(nID)) {
        ShowControlBar(pBar, pBar->IsWindowVisible() ? FALSE : TRUE, FALSE);
        RememberLayout();
    }
}

void CActivityFrame::OnUpdateToolBar(CCmdUI* pCmdUI)
{
    CControlBar* pBar = ToolBarOfCommand(pCmdUI->m_nID);
    pCmdUI->Enable(pBar != nullptr);
    pCmdUI->SetCheck(pBar != nullptr && pBar->IsWindowVisible() ? 1 : 0);
}

void CActivityFrame::OnStatusBar()
{
    if (m_pStatusBar)
        ShowControlBar(m_pStatusBar.get(), m_pStatusBar->IsWindowVisible() ? FALSE : TRUE, FALSE);
}

void CActivityFrame::OnUpdateStatusBar(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pStatusBar != nullptr);
    pCmdUI->SetCheck(m_pStatusBar && m_pStatusBar->IsWindowVisible() ? 1 : 0);
}

// Hands the command to the Java view as a WM_COMMAND, so the view's own handler does the printing.
// On the Graphical tab nothing happens.
void CActivityFrame::OnJavaPrint()
{
    if (m_pJavaView != nullptr && GetActiveTab() == TAB_JAVA)
        m_pJavaView->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
}

void CActivityFrame::OnJavaPrintPreview()
{
    if (m_pJavaView == nullptr || GetActiveTab() != TAB_JAVA)
        return;
    // The flag is up just for the length of the synchronous call. Meanwhile QueryClose skips its
    // questions and CloseFrame destroys the window instead of hiding it.
    m_bInPrintPreview = true;
    m_pJavaView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    m_bInPrintPreview = false;
}

void CActivityFrame::OnUpdateJavaPrint(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pJavaView != nullptr && GetActiveTab() == TAB_JAVA);
}

void CActivityFrame::OnHelpTopics()
{
    if (CEditorProfile* pProfile = GetEditorProfile())
        pProfile->ShowHostHelpTopics();
}

void CActivityFrame::OnDocumentation()
{
    if (CEditorProfile* pProfile = GetEditorProfile())
        pProfile->ShowHostDocumentation();
}

void CActivityFrame::OnDebugConsole()
{
    CSessionProfile* pProfile = GetSessionProfile();
    if (pProfile == nullptr || !pProfile->IsAppDebugMode())
        return;
    // A console closed earlier leaves its object behind without a window handle, so it is built
    // anew. One that still has its window is simply shown again.
    if (!m_pDebugConsole || m_pDebugConsole->GetSafeHwnd() == nullptr) {
        m_pDebugConsole = std::make_unique<CDebugConsole>(this);
        if (!m_pDebugConsole->Create()) {
            // Dropped on failure, so the pointer never keeps a console whose creation failed.
            m_pDebugConsole.reset();
            return;
        }
    }
    m_pDebugConsole->ShowWindow(SW_SHOW);
}

// Commands reach the active view before the frame, so this runs only when the view has not handled
// the update. It blanks the line and column pane, which would otherwise keep the last Java
// position.
void CActivityFrame::OnUpdateLineColumn(CCmdUI* pCmdUI)
{
    // The Java view fills the pane while it is the active view.
    pCmdUI->SetText("");
    pCmdUI->Enable(TRUE);
}

} // namespace blockwright
