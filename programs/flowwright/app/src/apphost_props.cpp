// What the diagram windows ask of the application about the main frame's
// node-property, find/replace and find-UID dialogs.
#include <flowwrightapp/cflowwrightapp.h>

#include <flowwrightapp/cmainframe.h>

#include <flowwrightprops/cdlgreplacetext.h>
#include <flowwrightprops/diagramcontrol.h>

#include <QWidget>

namespace flowwright {

void CFlowwrightApp::ShowNodeProperty(CODComponent* pComponent)
{
    // The selection followed while the dialog shows; null: pending edits
    // asked about, then the dialog empty.
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->ShowNodeProperty(pComponent, false, true, diagramcontrol::GetControllerOf(pComponent));
}

void CFlowwrightApp::ShowComponentProperties(CODComponent* pComponent, bool bActivate, CODController* pController)
{
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->ShowNodeProperty(pComponent, bActivate, true, pController);
}

bool CFlowwrightApp::IsFindDialogVisible()
{
    CMainFrame* pFrame = GetMainFrame();
    return pFrame != nullptr && pFrame->IsReplaceDialogVisible();
}

void CFlowwrightApp::BindFindDialog(CODController* pController)
{
    // Bound to the diagram's own search record; the read-only state stays.
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->ShowReplaceDialog(pController, diagramcontrol::GetSearchParams(pController), nullptr);
}

void CFlowwrightApp::ShowReplaceDialog(CODController* pController, FindReplaceParams& params,
                                       std::optional<bool> readOnly)
{
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame == nullptr)
        return;
    bool bReadOnly = readOnly.value_or(false);
    pFrame->ShowReplaceDialog(pController, &params, readOnly.has_value() ? &bReadOnly : nullptr);
}

bool CFlowwrightApp::AskFindUID(CString& strText)
{
    CDlgFindUID dialog(m_pMainWnd);
    if (dialog.DoModal() != IDOK)
        return false;
    strText = dialog.m_strUID;
    return true;
}

bool CFlowwrightApp::IsMainFrameActive()
{
    CMainFrame* pFrame = GetMainFrame();
    return pFrame != nullptr && pFrame->IsAppActive();
}

} // namespace flowwright
