// CMainFrame's dialogs and its window switches: the node-property and
// find/replace dialogs it owns and forwards to, the application's
// activation, the output bar flipped on every showing, the toolbars'
// show/hide commands and the diagram properties command.
#include <flowwrightapp/cmainframe.h>

#include "flowwrightres.h"

#include <flowwrightapp/cflowwrightapp.h>

#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightmodel/cdiagrampath.h>
#include <flowwrightprops/cdlgnodeproperty.h>
#include <flowwrightprops/cdlgreplacetext.h>
#include <flowwrightsheet/ctemplateproppage.h>

#include <utils/resourcedll.h>

#include <afx/ccmdui.h>
#include <afx/ccontrolbar.h>
#include <afx/msgbox.h>

#include <QWidget>

#include <memory>

namespace flowwright {

// Each dialog is held by a unique_ptr until its Create succeeds and only then released into its
// member, so a failed Create deletes that dialog and leaves the member as it was. When the second
// dialog fails, the first stays in m_pNodeProperty, where DestroyDialogs deletes it.
bool CMainFrame::CreateDialogs()
{
    auto pNodeProperty = std::make_unique<CDlgNodeProperty>();
    if (!pNodeProperty->Create(this)) {
        AfxMessageBox(DllLoadString(IDS_NODE_PROPERTY_FAILED), MB_OK | MB_ICONSTOP);
        return false;
    }
    m_pNodeProperty = pNodeProperty.release();
    auto pReplace = std::make_unique<CDlgReplaceText>();
    if (!pReplace->Create(this)) {
        AfxMessageBox(DllLoadString(IDS_REPLACE_DIALOG_FAILED), MB_OK | MB_ICONSTOP);
        return false;
    }
    m_pReplace = pReplace.release();
    // The find dialog is handed the raw pointer, so the node-property dialog has to be created and
    // stored before this line.
    m_pReplace->SetNodePropertyDialog(m_pNodeProperty);
    return true;
}

void CMainFrame::DestroyDialogs()
{
    // The node-property dialog first: the find dialog shows its hits there.
    delete m_pNodeProperty;
    // With the members null, the forwarding methods below do nothing from here on, and a second
    // call would only delete null, which has no effect.
    m_pNodeProperty = nullptr;
    delete m_pReplace;
    m_pReplace = nullptr;
}

void CMainFrame::ShowNodeProperty(CODComponent* pComponent, bool bShow, bool bAskSave, CODController* pController)
{
    // Both tests are needed: the pointer is null before CreateDialogs and after DestroyDialogs,
    // and the handle is null while the dialog has no window. The forwarding methods below make the
    // same two tests and return silently when either fails.
    if (m_pNodeProperty != nullptr && m_pNodeProperty->GetSafeHwnd() != nullptr)
        m_pNodeProperty->ShowComponent(pComponent, bShow, bAskSave, pController);
}

void CMainFrame::ReleaseNodeProperty(bool bKeepComponent, bool bForgetController)
{
    if (m_pNodeProperty != nullptr && m_pNodeProperty->GetSafeHwnd() != nullptr)
        m_pNodeProperty->Release(bKeepComponent, bForgetController);
}

void CMainFrame::RefreshNodeProperty()
{
    if (m_pNodeProperty != nullptr && m_pNodeProperty->GetSafeHwnd() != nullptr)
        m_pNodeProperty->Refresh();
}

void CMainFrame::ApplyNodeProperty()
{
    // Validate comes last in the chain, so it runs only on a live dialog, and Apply is reached
    // only when it accepts the contents.
    if (m_pNodeProperty != nullptr && m_pNodeProperty->GetSafeHwnd() != nullptr && m_pNodeProperty->Validate())
        m_pNodeProperty->Apply(true);
}

bool CMainFrame::IsNodePropertyVisible()
{
    return m_pNodeProperty != nullptr && m_pNodeProperty->GetSafeHwnd() != nullptr &&
           m_pNodeProperty->IsWindowVisible() != FALSE;
}

bool CMainFrame::IsReplaceDialogVisible()
{
    return m_pReplace != nullptr && m_pReplace->GetSafeHwnd() != nullptr && m_pReplace->IsWindowVisible() != FALSE;
}

bool CMainFrame::ReplaceInNodeProperty(const CString& strFind, const CString& strReplace)
{
    // A hidden dialog answers false, as if nothing was replaced. The visibility test covers the
    // null pointer and the missing window too, so the next call can use the dialog directly.
    if (!IsNodePropertyVisible())
        return false;
    return m_pNodeProperty->ReplaceSelection(strFind, strReplace);
}

void CMainFrame::ShowReplaceDialog(CODController* pController, FindReplaceParams* pParams, bool* pReadOnly)
{
    if (m_pReplace != nullptr && m_pReplace->GetSafeHwnd() != nullptr)
        m_pReplace->Setup(pController, pParams, pReadOnly);
}

LRESULT CMainFrame::OnShowNodePropertyMessage(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // The message brings a visible dialog to the front; a hidden one stays hidden.
    if (IsNodePropertyVisible()) {
        QWidget* pWidget = m_pNodeProperty->GetWidget();
        pWidget->raise();
        pWidget->activateWindow();
    }
    return 0;
}

LRESULT CMainFrame::OnReleaseNodePropertyMessage(WPARAM wParam, LPARAM lParam)
{
    // The request goes to the application's main window, whichever window received the message. A
    // non-zero wParam keeps the component and a non-zero lParam forgets the controller; when the
    // main window is no CMainFrame, nothing happens.
    if (auto* pMain = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        pMain->ReleaseNodeProperty(wParam != 0, lParam != 0);
    return 0;
}

LRESULT CMainFrame::OnActivateTopLevel(WPARAM wParam, LPARAM /*lParam*/)
{
    // The low word is the activation state: WA_INACTIVE is 0, while WA_ACTIVE (1) and
    // WA_CLICKACTIVE (2) both give true.
    m_bAppActive = LOWORD(wParam) != 0;
    return Default();
}

void CMainFrame::OnShowWindow(BOOL bShow, UINT nStatus)
{
    SECWorkbook::OnShowWindow(bShow, nStatus);
    // Every showing of the frame flips the output bar, read as the bar's own
    // state (the frame is already visible here). Hides, and the window
    // system's own showing (restored from an icon), leave the bar alone.
    QWidget* pBar = m_output.GetSafeHwnd() != nullptr ? m_output.GetWidget() : nullptr;
    // A status of 0 means that the showing came from a ShowWindow call. A visible bar is hidden
    // and a hidden one shown, so two such showings of the frame leave the bar as it was.
    if (bShow && nStatus == 0 && pBar != nullptr)
        ShowControlBar(&m_output, pBar->isHidden() ? TRUE : FALSE, TRUE);
}

CControlBar* CMainFrame::ToolBarOfCommand(UINT nCommand)
{
    // A command outside the table gives null, which both callers below take as "no toolbar".
    for (const ToolBarCommand& entry : kToolBarCommands)
        if (entry.nCommand == nCommand)
            return GetControlBar(entry.nToolBarId);
    return nullptr;
}

BOOL CMainFrame::OnToggleToolBar(UINT nCommand)
{
    CControlBar* pBar = ToolBarOfCommand(nCommand);
    // FALSE tells the caller that the command was not handled here.
    if (pBar == nullptr)
        return FALSE;
    ShowControlBar(pBar, pBar->IsWindowVisible() ? FALSE : TRUE, TRUE);
    return TRUE;
}

void CMainFrame::OnUpdateToolBar(CCmdUI* pCmdUI)
{
    CControlBar* pBar = ToolBarOfCommand(pCmdUI->m_nID);
    // A command without a toolbar is greyed and unchecked; otherwise the check mark follows the
    // bar's visibility.
    pCmdUI->Enable(pBar != nullptr ? TRUE : FALSE);
    pCmdUI->SetCheck(pBar != nullptr && pBar->IsWindowVisible() ? 1 : 0);
}

void CMainFrame::OnDiagramProperties()
{
    CFlowwrightApp* pApp = CFlowwrightApp::GetApp();
    if (pApp == nullptr || m_templateBar.GetSafeHwnd() == nullptr || !m_templateBar.IsDiagramItem())
        return;
    const CDiagramPath path = m_templateBar.GetSelectedPath();
    // For the path Amend.SubDiagram_3 the scenario is Amend, while the diagram is the whole path.
    CString strScenario = path.GetFirstName();
    CString strDiagram = path;
    strScenario.Trim();
    strDiagram.Trim();
    if (strScenario.IsEmpty() || strDiagram.IsEmpty())
        return;
    CTemplatePropPage page;
    page.SetShowProperties(false, true);
    // An open diagram is given to the page as its document with an empty element path; a closed
    // one is addressed by its place in the template instead.
    if (CFlowwrightDoc* pDoc = pApp->FindDiagramDocument(strDiagram)) {
        page.SetElementPath(CString());
        page.SetProbeDocument(pDoc);
    } else {
        CString strElement;
        // For Amend.SubDiagram_3 this gives
        // Scenarios/Scenario:Name=Amend/GUIDiagrams/GUIDiagram:Name=GUI__Amend.SubDiagram_3/GUIProperties.
        // The joined GUI__ string is a temporary that lives until the call ends, so its pointer
        // may be passed here but not kept.
        strElement.Format("%s/%s:%s=%s/%s/%s:%s=%s/%s", "Scenarios", "Scenario", "Name", strScenario.GetString(),
                          "GUIDiagrams", "GUIDiagram", "Name", ("GUI__" + strDiagram).GetString(), "GUIProperties");
        page.SetElementPath(strElement);
        page.SetProbeDocument(nullptr);
    }
    page.DoModal();
}

} // namespace flowwright
