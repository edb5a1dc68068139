// What the node-property and find dialogs ask of a diagram through its
// controller: its model and state, its search record, one search step or
// replace-all pass, the selection and the modified flag. The diagram
// windows have the program's CFlowwrightController; any other controller
// has no model here, and the calls on it do nothing.
#pragma once

#include <flowwrightprops/flowwrightprops_export.h>

#include <afx/cstring.h>

class CODComponent;
class CODController;

namespace flowwright {

class CDlgNodeProperty;
class CFlowwrightModel;
struct FindReplaceParams;

namespace diagramcontrol {

// The controller's model (null without a controller or with another model).
FLOWWRIGHTPROPS_EXPORT CFlowwrightModel* GetModel(CODController* pController);
// True when the controller's diagram cannot be edited (or there is none).
FLOWWRIGHTPROPS_EXPORT bool IsReadOnly(CODController* pController);
// The controller of the diagram window that shows the component, or null.
FLOWWRIGHTPROPS_EXPORT CODController* GetControllerOf(CODComponent* pComponent);
// The symbol or link with the UID (through groups, and a service link's
// service call), or null.
FLOWWRIGHTPROPS_EXPORT CODComponent* FindComponent(CFlowwrightModel* pModel, long nUID);
// The controller's search record (the controller's own; null for another).
FLOWWRIGHTPROPS_EXPORT FindReplaceParams* GetSearchParams(CODController* pController);
// The last name of the controller's diagram path ("" without one).
FLOWWRIGHTPROPS_EXPORT CString GetDiagramName(CODController* pController);

// One find step (the hit selected in the diagram) or, in replace-all
// mode, one pass over the whole diagram (labels redrawn, the diagram
// modified when anything was replaced); the component of the hit or null.
FLOWWRIGHTPROPS_EXPORT CODComponent* RunSearch(CODController* pController, FindReplaceParams& params);
// The found flag and the counts cleared, every component's search state too.
FLOWWRIGHTPROPS_EXPORT void ResetSearch(CODController* pController, FindReplaceParams& params);

// The node-property dialog the selection is shown in (the one the main
// frame made; null: none).
FLOWWRIGHTPROPS_EXPORT void SetPropertyDialog(CDlgNodeProperty* pDialog);
FLOWWRIGHTPROPS_EXPORT CDlgNodeProperty* GetPropertyDialog();

// The component alone selected in its diagram, brought into view and shown
// in the node-property dialog (with bActivate also when hidden, and again
// when it is the one shown).
FLOWWRIGHTPROPS_EXPORT void SelectComponent(CODController* pController, CODComponent* pComponent, bool bActivate);
// The component's label composed again from the switches and redrawn.
FLOWWRIGHTPROPS_EXPORT void ApplyComponentViewSettings(CODController* pController, CODComponent* pComponent);
// The component's drawing updated and the model told it changed.
FLOWWRIGHTPROPS_EXPORT void ComponentChanged(CODController* pController, CODComponent* pComponent);
// The diagram's modified flag.
FLOWWRIGHTPROPS_EXPORT void SetModified(CODController* pController, bool bModified);

} // namespace diagramcontrol
} // namespace flowwright
