/*
 * Builds the main window with its bars, tree, output and two modeless dialogs, and routes the menu
 * commands. OnCreate makes the parts in order and fails at the first one the frame cannot do
 * without. Many commands go straight to the application object, and their update handlers read the
 * state to show from the application, the tree or the bars. The tree's selection decides what the
 * scenario commands act on. Find hits and requests to release the property dialog arrive as
 * messages.
 */
#include <flowconvertapp/cmainframe.h>
#include <flowconvertapp/cscneditapp.h>
#include <flowconvertapp/cscneditcontroller.h>

#include "flowconvertapp_p.h"
#include "flowconvertres.h"

#include <utils/resmodule.h>

#include <afx/ccmdui.h>
#include <afx/cmdiframewnd.h>
#include <afx/crect.h>
#include <afx/winmsg.h>
#include <afx/cprintinfo.h>
#include <afx/msgbox.h>
#include <afx/winstyles.h>

#include <qvcommon/dlgstatus.h>
#include <qvcommon/statuswindow.h>
#include <suiteappfixture/appfixture.h>

#include <QDockWidget>
#include <QDropEvent>
#include <QEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QUrl>

#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <utility>
#include <vector>

namespace flowconvert {
namespace {

// Pane 0 is the separator, where SetStatusText writes and GetStatusText reads.
constexpr UINT kIndicators[] = {ID_SEPARATOR, 59137, 59138, 59139};
// The docking kit's extended styles of the two bars.
constexpr DWORD kTreeBarExStyle = 3856;
constexpr DWORD kOutputBarExStyle = 3889;
// The maximized flag, then left, top, right and bottom, as OnDestroy fills them in.
constexpr const char* kGeometryFormat = "%d, %d, %d, %d, %d";
// The tool bars' styles beyond the bar's own: tool tips, fly-by help and
// dynamic size.
constexpr DWORD kToolBarStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
// Commands that are accepted and do nothing.
constexpr UINT kCommandAccepted = 32817;
constexpr UINT kCommandAcceptedToo = 32822;

// The files dropped on the main window, each opened through the document
// templates once the drop is over (a box it shows waits for no drag).
class CDropFilter : public QObject {
public:
    // Takes over drags that carry URLs and leaves other events to the base. Enter and move must be
    // accepted as well, or Qt offers no drop.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::DragEnter && pEvent->type() != QEvent::DragMove && pEvent->type() != QEvent::Drop)
            return QObject::eventFilter(pWatched, pEvent);
        // Qt's drag-enter and drag-move events derive from QDropEvent, so one cast serves all
        // three types.
        auto* pDrop = static_cast<QDropEvent*>(pEvent);
        const QMimeData* pData = pDrop->mimeData();
        if (pData == nullptr || !pData->hasUrls())
            return QObject::eventFilter(pWatched, pEvent);
        pDrop->acceptProposedAction();
        if (pEvent->type() != QEvent::Drop)
            return true;
        // The paths are copied now, as the event's data must not be used after the handler has
        // returned. URLs that are not local files are skipped.
        std::vector<CString> paths;
        for (const QUrl& url : pData->urls())
            if (url.isLocalFile())
                paths.emplace_back(url.toLocalFile().toUtf8().constData());
        // The filter is the timer's context object, so the call is dropped if the filter is
        // destroyed first.
        QTimer::singleShot(0, this, [paths] {
            for (const CString& strPath : paths)
                if (CScnEditApp* pApp = CScnEditApp::GetApp())
                    pApp->OpenDocumentFile(strPath);
        });
        return true;
    }
};

} // namespace

// Lets the framework create the frame from its runtime class, for which the default constructor is
// needed.
IMPLEMENT_DYNCREATE(CMainFrame, SECMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, SECMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_COMMAND(ID_VIEW_OUTPUT, OnViewOutput)
    ON_UPDATE_COMMAND_UI(ID_VIEW_OUTPUT, OnUpdateViewOutput)
    ON_COMMAND(ID_VIEW_TREE, OnViewTree)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TREE, OnUpdateViewTree)
    ON_COMMAND(ID_WINDOW_CLOSE_ACTIVE, OnCloseActive)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_CLOSE_ACTIVE, OnUpdateCloseActive)
    ON_COMMAND(ID_OPEN_ALL, OnOpenAll)
    ON_UPDATE_COMMAND_UI(ID_OPEN_ALL, OnUpdateOpenAll)
    ON_COMMAND(ID_CLOSE_ALL, OnCloseAll)
    ON_COMMAND(ID_SHOW_SUBDIAGRAM_ID, OnShowSubdiagramId)
    ON_UPDATE_COMMAND_UI(ID_SHOW_SUBDIAGRAM_ID, OnUpdateShowSubdiagramId)
    ON_COMMAND(ID_VIEW_XML, OnViewXml)
    ON_COMMAND(ID_TEMPLATE_PROPERTIES, OnTemplateProperties)
    ON_COMMAND(ID_COMPILE, OnCompile)
    ON_COMMAND(ID_NEW_SCENARIO, OnNewScenario)
    ON_COMMAND(ID_SCENARIO_DEFINITION, OnScenarioDefinition)
    ON_UPDATE_COMMAND_UI(ID_SCENARIO_DEFINITION, OnUpdateScenarioDefinition)
    ON_COMMAND(ID_CHECK_DUPLICATE_IDS, OnCheckDuplicateIds)
    ON_COMMAND(ID_RECREATE_SCENARIO, OnRecreateScenario)
    ON_UPDATE_COMMAND_UI(ID_RECREATE_SCENARIO, OnUpdateDeleteScenario)
    ON_UPDATE_COMMAND_UI(ID_CHECK_DUPLICATE_IDS, OnUpdateCheckDuplicateIds)
    ON_COMMAND(ID_EXTRA_MENU_ITEMS, OnExtraMenuItems)
    ON_UPDATE_COMMAND_UI(ID_EXTRA_MENU_ITEMS, OnUpdateExtraMenuItems)
    ON_COMMAND(ID_OPEN_DIAGRAM, OnOpenDiagram)
    ON_COMMAND(ID_SAVE_ALL, OnSaveAll)
    ON_COMMAND(ID_DELETE_SCENARIO, OnDeleteScenario)
    ON_UPDATE_COMMAND_UI(ID_DELETE_SCENARIO, OnUpdateDeleteScenario)
    ON_UPDATE_COMMAND_UI(ID_SAVE_ALL, OnUpdateCloseActive)
    ON_UPDATE_COMMAND_UI(ID_OPEN_DIAGRAM, OnUpdateOpenDiagram)
    ON_MESSAGE(CDlgReplaceText::kShowHitMessage, OnShowFindHit)
    ON_MESSAGE(kReleaseNodePropertyMessage, OnReleaseNodeProperty)
    ON_COMMAND_EX(ID_VIEW_EDIT_BAR, OnToolBarCheck)
    ON_COMMAND_EX(ID_VIEW_SYMBOLS_BAR, OnToolBarCheck)
    ON_COMMAND_EX(ID_VIEW_TEMPLATE_BAR, OnToolBarCheck)
    ON_COMMAND_EX(ID_VIEW_VIEW_BAR, OnToolBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_EDIT_BAR, OnUpdateToolBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SYMBOLS_BAR, OnUpdateToolBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TEMPLATE_BAR, OnUpdateToolBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_VIEW_BAR, OnUpdateToolBarCheck)
    ON_COMMAND(kCommandAccepted, OnNothing)
    ON_COMMAND(kCommandAcceptedToo, OnNothing)
    ON_UPDATE_COMMAND_UI(kCommandAccepted, OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI(kCommandAcceptedToo, OnUpdateAlwaysEnabled)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
    ON_COMMAND(ID_HELP_TOPICS, OnHelpTopics)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

// The command that toggles a bar is also the bar's window id and its resource id, which lets
// GetToolBar find a bar from the menu command. A new bar needs an entry here, in DockToolBars, in
// GetToolBar and in the message map.
bool CMainFrame::CreateToolBars()
{
    // After the standard bar and the status bar: edit, symbols, template, view.
    for (auto [pBar, nID] : {std::pair<CToolBar*, UINT>{&m_wndToolBar22053, ID_VIEW_EDIT_BAR},
                             std::pair<CToolBar*, UINT>{&m_wndToolBar22046, ID_VIEW_SYMBOLS_BAR},
                             std::pair<CToolBar*, UINT>{&m_wndToolBar22049, ID_VIEW_TEMPLATE_BAR},
                             std::pair<CToolBar*, UINT>{&m_wndToolBar133, ID_VIEW_VIEW_BAR}})
        if (!pBar->Create(this, kToolBarStyle, nID) || !pBar->LoadToolBar(nID))
            return false;
    return true;
}

// Docking has to be allowed on the bars and on the frame before DockControlBar is called. The Qt
// calls at the end then move the view and template bars to a row of their own; without their dock
// widgets the bars stay as first docked.
void CMainFrame::DockToolBars()
{
    struct Bar {
        CToolBar* pBar;
        UINT nTitle;
    };
    const Bar bars[] = {{&m_wndToolBar, IDS_TOOLBAR_STANDARD},
                        {&m_wndToolBar22053, IDS_TOOLBAR_EDIT},
                        {&m_wndToolBar22046, IDS_TOOLBAR_SYMBOLS},
                        {&m_wndToolBar22049, IDS_TOOLBAR_TEMPLATE},
                        {&m_wndToolBar133, IDS_TOOLBAR_VIEW}};
    for (const Bar& bar : bars) {
        bar.pBar->EnableDocking(CBRS_ALIGN_ANY);
        bar.pBar->SetWindowText(AppString(bar.nTitle));
    }
    EnableDocking(CBRS_ALIGN_ANY);
    // Two rows at the top: the standard bar, then edit and symbols beside
    // it; below them the view bar, the template bar beside it.
    for (CToolBar* pBar : {&m_wndToolBar, &m_wndToolBar22053, &m_wndToolBar22046, &m_wndToolBar133, &m_wndToolBar22049})
        DockControlBar(pBar, AFX_IDW_DOCKBAR_TOP);
    QMainWindow* pWindow = GetMainWindow();
    QDockWidget* pView = m_wndToolBar133.GetDockWidget();
    QDockWidget* pTemplate = m_wndToolBar22049.GetDockWidget();
    if (pWindow == nullptr || pView == nullptr || pTemplate == nullptr)
        return;
    // A bar added across the row's direction starts a row of its own.
    pWindow->addDockWidget(Qt::TopDockWidgetArea, pView, Qt::Vertical);
    // The split puts the template bar to the right of the view bar, so the view bar must have its
    // new row first.
    pWindow->splitDockWidget(pView, pTemplate, Qt::Horizontal);
}

// Null for any other id: OnToolBarCheck then leaves the command unhandled and OnUpdateToolBarCheck
// shows it unchecked.
CToolBar* CMainFrame::GetToolBar(UINT nID)
{
    switch (nID) {
    case kMainToolBarId: return &m_wndToolBar;
    case ID_VIEW_EDIT_BAR: return &m_wndToolBar22053;
    case ID_VIEW_SYMBOLS_BAR: return &m_wndToolBar22046;
    case ID_VIEW_TEMPLATE_BAR: return &m_wndToolBar22049;
    case ID_VIEW_VIEW_BAR: return &m_wndToolBar133;
    default: return nullptr;
    }
}

// The extended command form passes the id, so one handler serves four bars. FALSE tells the
// framework to go on looking for a handler.
BOOL CMainFrame::OnToolBarCheck(UINT nID)
{
    CToolBar* pBar = GetToolBar(nID);
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return FALSE;
    // The last FALSE asks for the change at once and not at a later layout.
    ShowControlBar(pBar, pBar->IsWindowVisible() != FALSE ? FALSE : TRUE, FALSE);
    return TRUE;
}

void CMainFrame::OnUpdateToolBarCheck(CCmdUI* pCmdUI)
{
    CToolBar* pBar = GetToolBar(pCmdUI->m_nID);
    pCmdUI->SetCheck(pBar != nullptr && pBar->GetSafeHwnd() != nullptr && pBar->IsWindowVisible() != FALSE ? 1 : 0);
}

// Having a handler counts as handling the command, so the framework does not pass it on.
void CMainFrame::OnNothing() {}

void CMainFrame::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CMainFrame::OnFileOpen()
{
    // The framework's question; the name goes through the document templates.
    if (CWinApp* pApp = AfxGetApp())
        pApp->OnFileOpen();
}

void CMainFrame::OnFilePrintSetup()
{
    if (CScnEditApp* pApp = CScnEditApp::GetApp())
        pApp->PrintSetup();
}

void CMainFrame::OnHelpTopics()
{
    if (CScnEditApp* pApp = CScnEditApp::GetApp())
        pApp->ShowHelp();
}

void CMainFrame::StatusMessage(const char* pszFormat, ...)
{
    // Without a status window the message is dropped.
    if (m_pStatusWindow == nullptr)
        return;
    char szMessage[kStatusMessageLimit + 1] = {};
    va_list args;
    va_start(args, pszFormat);
    // A longer text is cut at kStatusMessageLimit bytes; vsnprintf keeps the last place for the
    // closing null.
    std::vsnprintf(szMessage, sizeof szMessage, pszFormat, args);
    va_end(args);
    // The finished text may hold percent signs, so it is passed as an argument and not as a
    // format.
    m_pStatusWindow->SetMsg("%s", szMessage);
    // What the window shows, for the test fixture's log.
    if (auto* pDialog = m_pStatusWindow->GetDialog(); pDialog != nullptr && pDialog->GetSafeHwnd() != nullptr) {
        CString strTitle;
        CString strShown;
        pDialog->GetWindowText(strTitle);
        pDialog->m_staticMsg.GetWindowText(strShown);
        appfixture::Note("statuswindow", strTitle + "\t" + strShown);
    }
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (SECMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndToolBar.Create(this, kToolBarStyle, kMainToolBarId) || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, kStatusBarId) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return -1;
    SetStatusText(CString());
    if (!CreateToolBars())
        return -1;
    // Hidden until a component's properties are asked for. Without the
    // node-property dialog the frame still opens (what needs it does
    // nothing); without the find box it does not.
    if (!m_dlgNodeProperty.Create(this))
        AfxMessageBox(AppString(IDS_NODE_DIALOG_FAILED), MB_OK | MB_ICONERROR);
    if (!m_dlgReplaceText.Create(this)) {
        AfxMessageBox(AppString(IDS_FIND_DIALOG_FAILED), MB_OK | MB_ICONERROR);
        return -1;
    }
    DockToolBars();
    // Files dropped on the window open through the document templates.
    if (QMainWindow* pWindow = GetMainWindow()) {
        // The frame must keep the filter alive itself, as installEventFilter does not take
        // ownership.
        m_pDropFilter = std::make_unique<CDropFilter>();
        pWindow->setAcceptDrops(true);
        pWindow->installEventFilter(m_pDropFilter.get());
    }
    if (!m_wndTree.Create(this, kAppResources.LoadString(IDS_TREE_BAR_TITLE),
                          WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC, kTreeBarExStyle,
                          kTreeBarId))
        return -1;
    // The tree may be docked only at the left or right, while the output bar below may go to any
    // side.
    m_wndTree.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    DockControlBarEx(&m_wndTree, AFX_IDW_DOCKBAR_LEFT, 0, 0, 1.0f, 220);
    if (!m_wndOutput.Create(this, kAppResources.LoadString(IDS_OUTPUT_BAR_TITLE),
                            WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC, kOutputBarExStyle,
                            kOutputBarId))
        return -1;
    m_wndOutput.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBarEx(&m_wndOutput, AFX_IDW_DOCKBAR_BOTTOM, 0, 0, 0.75f, 130);
    // The output bar starts hidden; what is written to it shows it.
    ShowControlBar(&m_wndOutput, FALSE, FALSE);
    return 0;
}

void CMainFrame::OnDestroy()
{
    // The template's property window goes before the frame it belongs to.
    if (CScnEditApp* pApp = CScnEditApp::GetApp())
        pApp->CloseTemplateProperties();
    if (QMainWindow* pWindow = GetMainWindow()) {
        // The normal geometry is the window's place when it is neither maximized nor minimized, so
        // a maximized window still saves a size to return to.
        const QRect normal = pWindow->normalGeometry();
        CString strGeometry;
        // Right and bottom are worked out by addition because QRect's own right() is one less:
        // left 100 and width 800 give 900 here, not 899.
        strGeometry.Format(kGeometryFormat, IsZoomed() != FALSE ? 1 : 0, normal.left(), normal.top(),
                           normal.left() + normal.width(), normal.top() + normal.height());
        AfxGetApp()->WriteProfileString(kSettings, "Main Frame Geometry", strGeometry);
    }
    // The base comes last, as the lines above still need the window.
    SECMDIFrameWnd::OnDestroy();
}

void CMainFrame::OnClose()
{
    BOOL bMaximized = FALSE;
    // The call fills bMaximized. With no child window open the stored state is left as it was.
    if (MDIGetActive(&bMaximized) != nullptr)
        AfxGetApp()->WriteProfileInt(kSettings, "Child Frame State", bMaximized != FALSE ? 1 : 0);
    // Called after the state is saved, because closing takes the child windows away and there
    // would be none left to ask.
    SECMDIFrameWnd::OnClose();
}

void CMainFrame::ShowOutput(bool bShow)
{
    // A bar that is already as wanted is left alone, so repeated calls do not lay out the frame
    // again.
    if (m_wndOutput.GetSafeHwnd() == nullptr || IsOutputVisible() == bShow)
        return;
    ShowControlBar(&m_wndOutput, bShow ? TRUE : FALSE, FALSE);
}

bool CMainFrame::IsOutputVisible()
{
    return m_wndOutput.GetSafeHwnd() != nullptr && m_wndOutput.IsWindowVisible() != FALSE;
}

// An empty text stands for the idle message from the resources, which is how OnCreate sets the
// pane at the start.
void CMainFrame::SetStatusText(const CString& strText)
{
    if (m_wndStatusBar.GetSafeHwnd() != nullptr)
        m_wndStatusBar.SetPaneText(0, strText.IsEmpty() ? kAppResources.LoadString(IDS_IDLE) : strText);
}

// Reads the pane itself, so after an empty text was set it returns the idle message.
CString CMainFrame::GetStatusText()
{
    return m_wndStatusBar.GetSafeHwnd() != nullptr ? m_wndStatusBar.GetPaneText(0) : CString();
}

void CMainFrame::OnViewOutput()
{
    // With TRUE as the last argument the frame may delay the change, whereas ShowOutput makes it
    // at once.
    ShowControlBar(&m_wndOutput, IsOutputVisible() ? FALSE : TRUE, TRUE);
}

void CMainFrame::OnUpdateViewOutput(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(IsOutputVisible() ? 1 : 0);
}

void CMainFrame::OnViewTree()
{
    ShowControlBar(&m_wndTree, m_wndTree.IsWindowVisible() != FALSE ? FALSE : TRUE, TRUE);
}

void CMainFrame::OnUpdateViewTree(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_wndTree.GetSafeHwnd() != nullptr && m_wndTree.IsWindowVisible() != FALSE ? 1 : 0);
}

// WM_CLOSE takes the child's usual way of closing, as its close button does. It is sent, not
// posted, so the child has dealt with it on return.
void CMainFrame::OnCloseActive()
{
    if (CMDIChildWnd* pChild = MDIGetActive())
        pChild->SendMessage(WM_CLOSE);
}

// The message map uses this for ID_SAVE_ALL too, so that command also needs an open child window.
void CMainFrame::OnUpdateCloseActive(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(MDIGetActive() != nullptr);
}

void CMainFrame::OnOpenAll()
{
    if (CScnEditApp* pApp = CScnEditApp::GetApp())
        pApp->OpenAllDiagrams();
}

void CMainFrame::OnUpdateOpenAll(CCmdUI* pCmdUI)
{
    CScnEditApp* pApp = CScnEditApp::GetApp();
    // Goes by the application's list of diagrams, so the item is off while that list is empty.
    pCmdUI->Enable(pApp != nullptr && !pApp->GetDiagrams().empty());
}

void CMainFrame::OnCloseAll()
{
    if (CScnEditApp* pApp = CScnEditApp::GetApp())
        pApp->CloseAllAsked();
}

void CMainFrame::OnShowSubdiagramId()
{
    if (CScnEditApp* pApp = CScnEditApp::GetApp())
        pApp->ToggleShowSubdiagramId();
}

void CMainFrame::OnUpdateShowSubdiagramId(CCmdUI* pCmdUI)
{
    CScnEditApp* pApp = CScnEditApp::GetApp();
    // The setting lives in the application; the frame keeps no copy that could fall out of step.
    pCmdUI->SetCheck(pApp != nullptr && pApp->GetShowSubdiagramId() ? 1 : 0);
}

void CMainFrame::OnViewXml()
{
    if (CScnEditApp* pApp = CScnEditApp::GetApp())
        pApp->ViewXml();
}

// Handles the message that CDlgReplaceText::ShowHit posts. The controller is fetched only now, as
// it may have been forgotten between the post and this call.
LRESULT CMainFrame::OnShowFindHit(WPARAM, LPARAM)
{
    if (CScnEditController* pController = m_dlgReplaceText.GetController())
        pController->ShowSelectedProperties(true);
    return 0;
}

// Without bKeep the dialog is emptied, and only then does bForgetController count. With bKeep the
// component stays: any answer but Yes reloads it, which drops the typed text. AskToApply also
// returns IDNO when nothing was changed, and the reload then just refreshes the dialog.
void CMainFrame::ReleaseNodeProperty(bool bKeep, bool bForgetController)
{
    // OnCreate lets the frame open without this dialog.
    if (m_dlgNodeProperty.GetSafeHwnd() == nullptr)
        return;
    if (!bKeep) {
        m_dlgNodeProperty.ClearComponent(bForgetController);
        return;
    }
    // Kept: what it shows is the component's again, applied or dropped.
    if (m_dlgNodeProperty.GetComponent() != nullptr && m_dlgNodeProperty.AskToApply(false) != IDYES)
        m_dlgNodeProperty.Reload();
}

// wParam carries bKeep and lParam bForgetController: 1 and 0 keep the component shown, 0 and 1
// empty the dialog and drop its controller.
LRESULT CMainFrame::OnReleaseNodeProperty(WPARAM wParam, LPARAM lParam)
{
    ReleaseNodeProperty(wParam != 0, lParam != 0);
    return 0;
}

void CMainFrame::OnCompile()
{
    if (CScnEditApp* pApp = CScnEditApp::GetApp())
        pApp->CompileTemplate();
}

void CMainFrame::OnNewScenario()
{
    if (CScnEditApp* pApp = CScnEditApp::GetApp())
        pApp->NewScenario();
}

namespace {

// Whether the tree's selection is a scenario or one of its sub-diagrams.
bool IsDiagramSelected(CCollabTree& tree)
{
    // OnScenarioDefinition and OnOpenDiagram make this test before they use GetSelectedItem. Their
    // update handlers make the same test, so an item is enabled just when a diagram is selected.
    const int nKind = tree.GetSelectedKind();
    return nKind == CCollabTree::kindScenario || nKind == CCollabTree::kindSubDiagram;
}

} // namespace

void CMainFrame::OnScenarioDefinition()
{
    CScnEditApp* pApp = CScnEditApp::GetApp();
    // Passes the item's scenario name, so a selected sub-diagram leads to the definition of a
    // scenario and not to one of its own.
    if (pApp != nullptr && IsDiagramSelected(m_wndTree))
        pApp->EditScenarioDefinition(m_wndTree.GetSelectedItem()->strScenario);
}

void CMainFrame::OnUpdateScenarioDefinition(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsDiagramSelected(m_wndTree) ? TRUE : FALSE);
}

void CMainFrame::OnCheckDuplicateIds()
{
    if (CScnEditApp* pApp = CScnEditApp::GetApp())
        pApp->CheckDuplicateIds();
}

void CMainFrame::OnUpdateCheckDuplicateIds(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsDiagramSelected(m_wndTree) ? TRUE : FALSE);
}

void CMainFrame::OnExtraMenuItems()
{
    if (CScnEditApp* pApp = CScnEditApp::GetApp())
        pApp->ToggleExtraMenuItems();
}

void CMainFrame::OnUpdateExtraMenuItems(CCmdUI* pCmdUI)
{
    CScnEditApp* pApp = CScnEditApp::GetApp();
    // As with the sub-diagram ids, the check mark follows the application's setting.
    pCmdUI->SetCheck(pApp != nullptr && pApp->GetExtraMenuItems() ? 1 : 0);
}

void CMainFrame::OnOpenDiagram()
{
    CScnEditApp* pApp = CScnEditApp::GetApp();
    // Takes the item's own path, where OnScenarioDefinition takes the scenario's name.
    if (pApp != nullptr && IsDiagramSelected(m_wndTree))
        pApp->OpenDiagramByPath(m_wndTree.GetSelectedItem()->strPath, CString());
}

void CMainFrame::OnUpdateOpenDiagram(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsDiagramSelected(m_wndTree) ? TRUE : FALSE);
}

void CMainFrame::OnSaveAll()
{
    if (CScnEditApp* pApp = CScnEditApp::GetApp())
        pApp->SaveAllDiagrams();
}

// No name is handed over; finding the scenario to delete is left to the application.
void CMainFrame::OnDeleteScenario()
{
    if (CScnEditApp* pApp = CScnEditApp::GetApp())
        pApp->DeleteScenario();
}

// Stricter than IsDiagramSelected: a selected sub-diagram leaves the item off. The message map
// uses it for ID_RECREATE_SCENARIO as well.
void CMainFrame::OnUpdateDeleteScenario(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_wndTree.GetSelectedKind() == CCollabTree::kindScenario ? TRUE : FALSE);
}

// OnDestroy closes the window shown here before the frame goes.
void CMainFrame::OnTemplateProperties()
{
    if (CScnEditApp* pApp = CScnEditApp::GetApp())
        pApp->ShowTemplateProperties();
}

} // namespace flowconvert
