// What the dialogs ask of a diagram's controller: the program's
// controller does the search, the selection and the labels itself; here are
// the lookups around it (model, document, the dialog the selection shows
// in) and the modified flag kept on the document.
#include <flowwrightprops/diagramcontrol.h>

#include <flowwrightprops/cdlgnodeproperty.h>

#include <flowwrightdiagram/cflowwrightcontroller.h>
#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightdiagram/cflowwrightview.h>
#include <flowwrightmodel/cflowwrightmodel.h>
#include <flowwrightmodel/cztlinks.h>
#include <flowwrightmodel/cztsymbols.h>
#include <flowwrightmodel/iztcomponent.h>

#include <afx/cframewnd.h>
#include <diagramkit/odcomponent.h>
#include <diagramkit/odcontroller.h>

namespace flowwright {
namespace diagramcontrol {
namespace {

// A borrowed pointer that is not deleted here; it has to be set back to null before the dialog
// goes away.
CDlgNodeProperty* g_pPropertyDialog = nullptr;

// The program's controller, or null for any other.
CFlowwrightController* FlowwrightOf(CODController* pController)
{
    // A null pointer passes through the cast as null, so the functions built on this helper accept
    // a null controller as well as a foreign one.
    return dynamic_cast<CFlowwrightController*>(pController);
}

} // namespace

CFlowwrightModel* GetModel(CODController* pController)
{
    CFlowwrightController* pFlowwright = FlowwrightOf(pController);
    return pFlowwright != nullptr ? pFlowwright->GetFlowwrightModel() : nullptr;
}

// Without a model the diagram counts as read-only, so callers do not offer edits on it. A true
// GetDiagramPermission means that editing is locked, not allowed.
bool IsReadOnly(CODController* pController)
{
    CFlowwrightModel* pModel = GetModel(pController);
    return pModel == nullptr || pModel->GetDiagramPermission();
}

// Walks from the component to its document, the document's viewport and that viewport's
// controller. A gap at any step gives null, for instance when the document has no viewport.
CODController* GetControllerOf(CODComponent* pComponent)
{
    auto* pZT = dynamic_cast<IZTComponent*>(pComponent);
    CFlowwrightDoc* pDoc = pZT != nullptr ? pZT->GetDocument() : nullptr;
    CFlowwrightViewport* pViewport = pDoc != nullptr ? pDoc->GetViewport() : nullptr;
    return pViewport != nullptr ? pViewport->GetController() : nullptr;
}

// The model's own lookup goes first; the slower walk over the service links runs only when it
// finds nothing. Null means that neither knows the UID or that there is no model.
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
        // Only direct children are looked at. The test of pFound in the loop condition keeps the
        // first match from being overwritten by a later child or link.
        for (int i = 0; i < pComp->GetChildCount() && pFound == nullptr; ++i) {
            auto* pCall = dynamic_cast<CZTSymServiceCall*>(pComp->GetChild(i));
            if (pCall != nullptr && pCall->GetUID() == nUID)
                pFound = pCall;
        }
        // False once a call is found, true as long as the search has to go on.
        return pFound == nullptr;
    });
    return pFound;
}

// Gives the address of the record that the controller hands out by reference, not a copy, so
// changes made through it reach the controller's record. It should not be kept longer than the
// controller.
FindReplaceParams* GetSearchParams(CODController* pController)
{
    CFlowwrightController* pFlowwright = FlowwrightOf(pController);
    return pFlowwright != nullptr ? &pFlowwright->GetFindReplaceParams() : nullptr;
}

CString GetDiagramName(CODController* pController)
{
    CFlowwrightController* pFlowwright = FlowwrightOf(pController);
    return pFlowwright != nullptr ? pFlowwright->GetDiagramName() : CString();
}

// The record is passed on by reference, so the controller can update it between steps. Null stands
// both for no hit and for a controller that is not the program's; the replace box treats the two
// alike.
CODComponent* RunSearch(CODController* pController, FindReplaceParams& params)
{
    CFlowwrightController* pFlowwright = FlowwrightOf(pController);
    return pFlowwright != nullptr ? pFlowwright->RunSearch(params) : nullptr;
}

void ResetSearch(CODController* pController, FindReplaceParams& params)
{
    if (CFlowwrightController* pFlowwright = FlowwrightOf(pController))
        pFlowwright->ResetSearch(params);
}

void SetPropertyDialog(CDlgNodeProperty* pDialog)
{
    g_pPropertyDialog = pDialog;
}

CDlgNodeProperty* GetPropertyDialog()
{
    return g_pPropertyDialog;
}

// Does nothing without a viewport, or when the component is null or not an IZTComponent. With
// bActivate the diagram's frame is brought forward before the selection is made; the UID search
// passes false and leaves the active frame as it is.
void SelectComponent(CODController* pController, CODComponent* pComponent, bool bActivate)
{
    CFlowwrightController* pFlowwright = FlowwrightOf(pController);
    CFlowwrightViewport* pViewport = pFlowwright != nullptr ? pFlowwright->GetFlowwrightViewport() : nullptr;
    if (pViewport == nullptr || dynamic_cast<IZTComponent*>(pComponent) == nullptr)
        return;
    if (bActivate) {
        auto* pView = dynamic_cast<CFlowwrightView*>(pViewport->GetParent());
        // A viewport outside a CFlowwrightView, or a view without a frame, skips only the
        // activation; the component is still selected.
        if (CFrameWnd* pFrame = pView != nullptr ? pView->GetParentFrame() : nullptr)
            pFrame->ActivateFrame();
    }
    pFlowwright->SelectComponent(pComponent, bActivate);
}

void ApplyComponentViewSettings(CODController* pController, CODComponent* pComponent)
{
    if (CFlowwrightController* pFlowwright = FlowwrightOf(pController))
        pFlowwright->ApplyComponentViewSettings(pComponent);
}

// The model is given the top-level component, not the part that changed: for a service call inside
// a service link, the update goes to the component that contains it.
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
    // One flag is set, never both: the document's if the model has one, otherwise the model's own.
    // Code that asks whether a diagram has changed must look in the same place.
    if (CFlowwrightDoc* pDoc = pModel->GetDocument())
        pDoc->SetModifiedFlag(bModified ? TRUE : FALSE);
    else
        pModel->SetModified(bModified ? TRUE : FALSE);
}

} // namespace diagramcontrol
} // namespace flowwright
