/*
 * Supplies plain fallback behaviour for the services the diagram code asks of its surrounding
 * program, and keeps the one global pointer through which that code reaches the host. Many of the
 * methods do nothing or answer false or empty, which callers take as "not available". Those that
 * act go to the template DOM, the registry settings or the application object. Some only pass on
 * to another method here, as AddDiagram does to CreateDiagram, so a change to the latter affects
 * both.
 */
#include <flowwrightdiagram/cflowwrightdiagramhost.h>

#include <flowwrightmodel/cdiagrampath.h>
#include <flowwrightmodel/czttemplatedom.h>
#include <flowwrightserver/cflowwrightregistry.h>

#include <afx/cdoctemplate.h>
#include <afx/cdocument.h>
#include <afx/cwinapp.h>
#include <afx/cwnd.h>

#include <QWidget>

namespace flowwright {
namespace {

// Null until a host is set, so callers must test what GetFlowwrightDiagramHost returns. The
// pointer does not own the host.
CFlowwrightDiagramHost* g_pHost = nullptr;

} // namespace

CFlowwrightDiagramHost::~CFlowwrightDiagramHost() = default;

void CFlowwrightDiagramHost::CreateDiagram(const CString& strPath, bool /*bOpen*/)
{
    // Only stores the diagram in the template; the request to open it is ignored here.
    GetTemplateDOM().StoreDiagram(CDiagramPath(strPath), nullptr);
}

void CFlowwrightDiagramHost::ReleaseNodeProperty(bool /*bKeep*/, bool /*bForgetView*/) {}

bool CFlowwrightDiagramHost::IsNodePropertyVisible()
{
    return false;
}

void CFlowwrightDiagramHost::ShowNodeProperty(CODComponent* /*pComponent*/) {}

bool CFlowwrightDiagramHost::IsFindDialogVisible()
{
    return false;
}

void CFlowwrightDiagramHost::BindFindDialog(CODController* /*pController*/) {}

bool CFlowwrightDiagramHost::IsMainFrameActive()
{
    CWnd* pMain = AfxGetMainWnd();
    QWidget* pWidget = pMain != nullptr ? pMain->GetWidget() : nullptr;
    // Also false while there is no main window or it has no widget.
    return pWidget != nullptr && pWidget->isActiveWindow();
}

void CFlowwrightDiagramHost::DeleteDiagram(const CString& strPath)
{
    GetTemplateDOM().DeleteDiagram(CDiagramPath(strPath), true);
}

void CFlowwrightDiagramHost::AddDiagram(const CString& strPath, const CString& /*strLabel*/)
{
    CreateDiagram(strPath, false);
}

void CFlowwrightDiagramHost::RefreshTemplateTree() {}

void CFlowwrightDiagramHost::ShowComponentProperties(CODComponent* pComponent, bool /*bActivate*/,
                                                     CODController* /*pController*/)
{
    ShowNodeProperty(pComponent);
}

void CFlowwrightDiagramHost::ShowReplaceDialog(CODController* pController, FindReplaceParams& /*params*/,
                                               std::optional<bool> /*readOnly*/)
{
    BindFindDialog(pController);
}

bool CFlowwrightDiagramHost::AskFindUID(CString& /*strText*/)
{
    // False makes the controller's OnFindUID stop without searching.
    return false;
}

void CFlowwrightDiagramHost::OpenDiagram(const CString& strPath)
{
    // The diagram path is handed over as the document name, so the application's opening code must
    // understand such paths.
    if (CWinApp* pApp = AfxGetApp())
        pApp->OpenDocumentFile(strPath);
}

void CFlowwrightDiagramHost::ShowScenarioDefinition(const CString& /*strScenario*/) {}

void CFlowwrightDiagramHost::ShowTemplateDefinitions() {}

CString CFlowwrightDiagramHost::GetLastVisitedDir()
{
    return CString();
}

void CFlowwrightDiagramHost::SetLastVisitedDir(const CString& /*strFolder*/) {}

bool CFlowwrightDiagramHost::GetShowSubdiagramID()
{
    return CFlowwrightRegistry().GetShowSubdiagramID();
}

bool CFlowwrightDiagramHost::IsDeveloperMode()
{
    return false;
}

// Collects the documents of every template the application has. Both GetNext calls move their
// position on by reference and set it to null at the end, which is what ends the loops. The vector
// holds bare pointers, so it should not be kept beyond the closing of a document.
std::vector<CDocument*> CFlowwrightDiagramHost::GetOpenDocuments()
{
    std::vector<CDocument*> documents;
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return documents;
    POSITION posTemplate = pApp->GetFirstDocTemplatePosition();
    while (posTemplate != nullptr) {
        CDocTemplate* pTemplate = pApp->GetNextDocTemplate(posTemplate);
        // A null template gives a null position, so the inner loop never touches it.
        POSITION posDoc = pTemplate != nullptr ? pTemplate->GetFirstDocPosition() : nullptr;
        while (posDoc != nullptr) {
            if (CDocument* pDoc = pTemplate->GetNextDoc(posDoc))
                documents.push_back(pDoc);
        }
    }
    return documents;
}

CFlowwrightDiagramHost* GetFlowwrightDiagramHost()
{
    return g_pHost;
}

// Returns the previous host so that a caller can put it back later. The destructor does not clear
// the pointer, so replace it, or set null, before the current host is destroyed.
CFlowwrightDiagramHost* SetFlowwrightDiagramHost(CFlowwrightDiagramHost* pHost)
{
    CFlowwrightDiagramHost* pPrevious = g_pHost;
    g_pHost = pHost;
    return pPrevious;
}

} // namespace flowwright
