// The diagram windows have the diagram kit's own controller for now: what
// the dialogs ask of a controller is done here on its model, its document
// and its viewport. The program's controller takes these over (its search
// record, its search and its selection), and then only this file changes.
#include <flowwrightprops/diagramcontrol.h>

#include <flowwrightprops/cdlgnodeproperty.h>

#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightdiagram/cflowwrightview.h>
#include <flowwrightmodel/cdiagrampath.h>
#include <flowwrightmodel/cflowwrightmodel.h>
#include <flowwrightmodel/cztlinks.h>
#include <flowwrightmodel/cztsymbols.h>
#include <flowwrightmodel/iztcomponent.h>

#include <afx/cframewnd.h>
#include <diagramkit/odcomponent.h>
#include <diagramkit/odcontroller.h>

#include <map>

namespace flowwright {
namespace diagramcontrol {
namespace {

// The search records of the kit's controllers, which have none of their own.
std::map<CODController*, FindReplaceParams>& SearchRecords()
{
    static std::map<CODController*, FindReplaceParams> records;
    return records;
}

CDlgNodeProperty* g_pPropertyDialog = nullptr;

CFlowwrightView* ViewOf(CODController* pController)
{
    CODViewport* pViewport = pController != nullptr ? pController->GetViewport() : nullptr;
    return pViewport != nullptr ? dynamic_cast<CFlowwrightView*>(pViewport->GetParent()) : nullptr;
}

} // namespace

CFlowwrightModel* GetModel(CODController* pController)
{
    return pController != nullptr ? dynamic_cast<CFlowwrightModel*>(pController->GetModel()) : nullptr;
}

bool IsReadOnly(CODController* pController)
{
    CFlowwrightModel* pModel = GetModel(pController);
    return pModel == nullptr || pModel->GetDiagramPermission();
}

CODController* GetControllerOf(CODComponent* pComponent)
{
    auto* pZT = dynamic_cast<IZTComponent*>(pComponent);
    CFlowwrightDoc* pDoc = pZT != nullptr ? pZT->GetDocument() : nullptr;
    CFlowwrightViewport* pViewport = pDoc != nullptr ? pDoc->GetViewport() : nullptr;
    return pViewport != nullptr ? pViewport->GetController() : nullptr;
}

CODComponent* FindComponent(CFlowwrightModel* pModel, long nUID)
{
    if (pModel == nullptr)
        return nullptr;
    if (CODComponent* pFound = pModel->FindByUID(nUID))
        return pFound;
    // A service call is a part of the service link that ends at it.
    CODComponent* pFound = nullptr;
    pModel->ForEachZT([&](CODComponent* pComp, IZTComponent*) {
        if (dynamic_cast<CZTLinkService*>(pComp) == nullptr)
            return true;
        for (int i = 0; i < pComp->GetChildCount() && pFound == nullptr; ++i) {
            auto* pCall = dynamic_cast<CZTSymServiceCall*>(pComp->GetChild(i));
            if (pCall != nullptr && pCall->GetUID() == nUID)
                pFound = pCall;
        }
        return pFound == nullptr;
    });
    return pFound;
}

FindReplaceParams* GetSearchParams(CODController* pController)
{
    if (pController == nullptr)
        return nullptr;
    return &SearchRecords()[pController];
}

CString GetDiagramName(CODController* pController)
{
    CFlowwrightModel* pModel = GetModel(pController);
    CFlowwrightDoc* pDoc = pModel != nullptr ? pModel->GetDocument() : nullptr;
    return pDoc != nullptr ? pDoc->GetDiagramPath().GetLastName() : CString();
}

CODComponent* RunSearch(CODController* pController, FindReplaceParams& params)
{
    CFlowwrightModel* pModel = GetModel(pController);
    if (pModel == nullptr)
        return nullptr;
    CODComponent* pHit = pModel->FindStep(params);
    if (params.nMode == FindReplaceParams::kReplaceAll) {
        if (params.nReplaced > 0) {
            if (CFlowwrightDoc* pDoc = pModel->GetDocument())
                pDoc->SetModifiedFlag(TRUE);
            // The changed labels are drawn again.
            pModel->ForEachZT([&](CODComponent* pComp, IZTComponent*) {
                pModel->RefreshLabel(pComp);
                return true;
            });
        }
    } else if (pHit != nullptr) {
        SelectComponent(pController, pHit, true);
    }
    return pHit;
}

void ResetSearch(CODController* pController, FindReplaceParams& params)
{
    params.bFound = false;
    params.nHits = 0;
    params.nReplaced = 0;
    if (CFlowwrightModel* pModel = GetModel(pController))
        pModel->ResetSearch();
}

void SetPropertyDialog(CDlgNodeProperty* pDialog)
{
    g_pPropertyDialog = pDialog;
}

CDlgNodeProperty* GetPropertyDialog()
{
    return g_pPropertyDialog;
}

void SelectComponent(CODController* pController, CODComponent* pComponent, bool bActivate)
{
    auto* pZT = dynamic_cast<IZTComponent*>(pComponent);
    CFlowwrightModel* pModel = GetModel(pController);
    CFlowwrightView* pView = ViewOf(pController);
    if (pZT == nullptr || pModel == nullptr || pView == nullptr)
        return;
    if (bActivate) {
        if (CFrameWnd* pFrame = pView->GetParentFrame())
            pFrame->ActivateFrame();
    }
    pController->ClearSelection();
    pController->Select(pComponent);
    if (CFlowwrightViewport* pViewport = pView->GetViewport())
        pViewport->EnsureVisible(pComponent->GetBounds());
    pModel->Redraw();
    if (g_pPropertyDialog != nullptr)
        g_pPropertyDialog->ShowComponent(pComponent, bActivate, true, pController);
}

void ApplyComponentViewSettings(CODController* pController, CODComponent* pComponent)
{
    if (CFlowwrightModel* pModel = GetModel(pController))
        pModel->RefreshLabel(pComponent);
}

void ComponentChanged(CODController* pController, CODComponent* pComponent)
{
    if (CFlowwrightModel* pModel = GetModel(pController); pModel != nullptr && pComponent != nullptr)
        pModel->UpdateComponent(pComponent->GetTopLevel());
}

void SetModified(CODController* pController, bool bModified)
{
    CFlowwrightModel* pModel = GetModel(pController);
    if (pModel == nullptr)
        return;
    if (CFlowwrightDoc* pDoc = pModel->GetDocument())
        pDoc->SetModifiedFlag(bModified ? TRUE : FALSE);
    else
        pModel->SetModified(bModified ? TRUE : FALSE);
}

void ForgetController(CODController* pController)
{
    SearchRecords().erase(pController);
}

} // namespace diagramcontrol
} // namespace flowwright
