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
#include <afx/winstyles.h>

#include <QMainWindow>
#include <QRect>

#include <cstdio>
#include <iterator>

namespace flowconvert {
namespace {

constexpr UINT kIndicators[] = {ID_SEPARATOR, 59137, 59138, 59139};
// The docking kit's extended styles of the two bars.
constexpr DWORD kTreeBarExStyle = 3856;
constexpr DWORD kOutputBarExStyle = 3889;
constexpr const char* kGeometryFormat = "%d, %d, %d, %d, %d";

} // namespace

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
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (SECMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, kStatusBarId) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return -1;
    SetStatusText(CString());
    EnableDocking(CBRS_ALIGN_ANY);
    if (!m_wndTree.Create(this, kAppResources.LoadString(IDS_TREE_BAR_TITLE),
                          WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC, kTreeBarExStyle,
                          kTreeBarId))
        return -1;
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
    // Hidden until a component's properties are asked for.
    m_dlgNodeProperty.Create(this);
    m_dlgReplaceText.Create(this);
    return 0;
}

void CMainFrame::OnDestroy()
{
    // The template's property window goes before the frame it belongs to.
    if (CScnEditApp* pApp = CScnEditApp::GetApp())
        pApp->CloseTemplateProperties();
    if (QMainWindow* pWindow = GetMainWindow()) {
        const QRect normal = pWindow->normalGeometry();
        CString strGeometry;
        strGeometry.Format(kGeometryFormat, IsZoomed() != FALSE ? 1 : 0, normal.left(), normal.top(),
                           normal.left() + normal.width(), normal.top() + normal.height());
        AfxGetApp()->WriteProfileString(kSettings, "Main Frame Geometry", strGeometry);
    }
    SECMDIFrameWnd::OnDestroy();
}

void CMainFrame::OnClose()
{
    BOOL bMaximized = FALSE;
    if (MDIGetActive(&bMaximized) != nullptr)
        AfxGetApp()->WriteProfileInt(kSettings, "Child Frame State", bMaximized != FALSE ? 1 : 0);
    SECMDIFrameWnd::OnClose();
}

void CMainFrame::ShowOutput(bool bShow)
{
    if (m_wndOutput.GetSafeHwnd() == nullptr || IsOutputVisible() == bShow)
        return;
    ShowControlBar(&m_wndOutput, bShow ? TRUE : FALSE, FALSE);
}

bool CMainFrame::IsOutputVisible()
{
    return m_wndOutput.GetSafeHwnd() != nullptr && m_wndOutput.IsWindowVisible() != FALSE;
}

void CMainFrame::SetStatusText(const CString& strText)
{
    if (m_wndStatusBar.GetSafeHwnd() != nullptr)
        m_wndStatusBar.SetPaneText(0, strText.IsEmpty() ? kAppResources.LoadString(IDS_IDLE) : strText);
}

CString CMainFrame::GetStatusText()
{
    return m_wndStatusBar.GetSafeHwnd() != nullptr ? m_wndStatusBar.GetPaneText(0) : CString();
}

void CMainFrame::OnViewOutput()
{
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

void CMainFrame::OnCloseActive()
{
    if (CMDIChildWnd* pChild = MDIGetActive())
        pChild->SendMessage(WM_CLOSE);
}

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
    pCmdUI->SetCheck(pApp != nullptr && pApp->GetShowSubdiagramId() ? 1 : 0);
}

void CMainFrame::OnViewXml()
{
    if (CScnEditApp* pApp = CScnEditApp::GetApp())
        pApp->ViewXml();
}

LRESULT CMainFrame::OnShowFindHit(WPARAM, LPARAM)
{
    if (CScnEditController* pController = m_dlgReplaceText.GetController())
        pController->ShowSelectedProperties(true);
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
    const int nKind = tree.GetSelectedKind();
    return nKind == CCollabTree::kindScenario || nKind == CCollabTree::kindSubDiagram;
}

} // namespace

void CMainFrame::OnScenarioDefinition()
{
    CScnEditApp* pApp = CScnEditApp::GetApp();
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
    pCmdUI->SetCheck(pApp != nullptr && pApp->GetExtraMenuItems() ? 1 : 0);
}

void CMainFrame::OnOpenDiagram()
{
    CScnEditApp* pApp = CScnEditApp::GetApp();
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

void CMainFrame::OnDeleteScenario()
{
    if (CScnEditApp* pApp = CScnEditApp::GetApp())
        pApp->DeleteScenario();
}

void CMainFrame::OnUpdateDeleteScenario(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_wndTree.GetSelectedKind() == CCollabTree::kindScenario ? TRUE : FALSE);
}

void CMainFrame::OnTemplateProperties()
{
    if (CScnEditApp* pApp = CScnEditApp::GetApp())
        pApp->ShowTemplateProperties();
}

} // namespace flowconvert
