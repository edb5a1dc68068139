// CFlowwrightController: the controller of one diagram window, on the diagram
// kit's controller: the tools that place each symbol kind and draw the two
// link kinds (and the one-click service-call tool), the insertion and
// deletion hooks with the template's rules (one Start, sub-diagrams and
// iterators registered and removed with their diagrams, undone with their
// content), the branch-swapping port move, the protection of a service
// link's last vertex, double clicks, context menus, the link between the
// selection and the node-property dialog, and the commands of the diagram
// view that do not draw (text dump, find, display switches, read-only,
// navigation, listings). Components stay items of the kit's one view.
#pragma once

#include <flowwrightdiagram/flowwrightdiagram_export.h>
#include <flowwrightmodel/iztcomponent.h>

#include <afx/cstring.h>
#include <diagramkit/odcommand.h>
#include <diagramkit/odcontroller.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace flowwright {

class CDiagramPath;
class CFlowwrightDoc;
class CFlowwrightModel;
class CFlowwrightViewport;
class CZTSymbol;
class CZTTemplateDOM;

// The two sections (model and layout) of one diagram as the template held
// them, as XML text: what a deletion keeps so that its undo puts them back.
struct CKeptDiagram {
    CString m_strPath;
    std::string m_strModel;
    std::string m_strLayout;
};
using CKeptDiagramArray = std::vector<CKeptDiagram>;

// The sections of the diagram at the path and of every diagram below it.
FLOWWRIGHTDIAGRAM_EXPORT CKeptDiagramArray KeepDiagramSections(CZTTemplateDOM& dom, const CDiagramPath& path);
// Puts kept sections back into their scenarios (a diagram the template holds
// again is replaced); the number of diagrams restored.
FLOWWRIGHTDIAGRAM_EXPORT int RestoreDiagramSections(CZTTemplateDOM& dom, const CKeptDiagramArray& kept);

// The kit's port move that sets the model's port-swap flag while it runs and
// while it is undone: a branch link end moved onto another branch port of
// its decision exchanges the two branches.
class FLOWWRIGHTDIAGRAM_EXPORT CODSwapMovePortCommand : public CODMovePortCommand {
public:
    CODSwapMovePortCommand(CODModel* pModel, CODPortComponent* pEnd, CPoint pt, CODPortComponent* pTarget);
    BOOL Execute() override;
    BOOL Unexecute() override;
};

// The deletion of the controller: the diagrams of deleted sub-diagram and
// iterator symbols (nested ones too) are kept, then removed through the
// host; undone, the symbols come back and the kept diagrams go back into the
// template and the template tree.
class FLOWWRIGHTDIAGRAM_EXPORT CFlowwrightDeleteCommand : public CODDeleteCommand {
public:
    CFlowwrightDeleteCommand(CFlowwrightModel* pModel, const CODComponentSet& set);
    BOOL Execute() override;
    BOOL Unexecute() override;
    const CKeptDiagramArray& GetKeptDiagrams() const { return m_kept; }

private:
    CKeptDiagramArray m_kept;
};

class FLOWWRIGHTDIAGRAM_EXPORT CFlowwrightController : public CODController {
public:
    // Commands (the menus and toolbars of the program carry them).
    enum : UINT {
        ID_PLACE_SUBDIAGRAM = 32775,
        ID_PLACE_ITERATOR = 32776,
        ID_SERVICE_CALL_TOOL = 32777,
        ID_DRAW_SERVICE_LINK = 32778,
        ID_DRAW_TRANSITION = 32779,
        ID_PLACE_START = 32783,
        ID_PLACE_END_SUCCESS = 32785,
        ID_PLACE_END_FAILURE = 32786,
        ID_PLACE_ACTION = 32787,
        ID_TEXT_DUMP = 32789,
        ID_FIND_UID = 32791,
        ID_FIND = 32792,
        ID_REPLACE = 32793,
        ID_SHOW_UIDS = 32795,
        ID_READ_ONLY = 32796,
        ID_TEXT_PROPERTIES = 32798,
        ID_SHOW_TYPE = 32800,
        ID_SHOW_LABELS = 32801,
        ID_DIAGRAM_SIZE = 32802,
        ID_OPEN_PARENT = 32803,
        ID_OPEN_SUBDIAGRAM = 32804,
        ID_PROPERTIES = 32805,
        ID_DRAW_SERVICE_LINK_ORTHO = 32809,
        ID_DRAW_TRANSITION_ORTHO = 32813,
        ID_TOGGLE_ORTHOGONAL = 32814,
        ID_LIST_ALL = 32836,
        ID_LIST_PARTS = 32837,
        ID_SCENARIO_DEFINITION = 32895,
        ID_TEMPLATE_DEFINITIONS = 32896,
        ID_ADD_SERVICE_CALL = 32898,
        ID_PLACE_DECISION = 32902,
        ID_PLACE_BREAK = 32903,
        ID_PLACE_SPLIT = 32904,
        ID_PLACE_JOIN = 32905,
    };
    // Posted to the view after every change of the selection.
    static constexpr UINT kSelectionChangedMessage = 1036;

    explicit CFlowwrightController(CFlowwrightViewport* pViewport);
    ~CFlowwrightController() override;

    CFlowwrightViewport* GetFlowwrightViewport() const;
    CFlowwrightModel* GetFlowwrightModel() const;
    // The document of the controller's view, and its diagram's last name.
    CFlowwrightDoc* GetDiagramDocument() const;
    CString GetDiagramName() const;
    FindReplaceParams& GetFindReplaceParams() { return m_findParams; }

    // The component becomes the whole selection, is scrolled into view and
    // shown in the node-property dialog.
    void SelectComponent(CODComponent* pComp, bool bActivate);
    // Asks the node-property dialog to show a symbol or link (shown when
    // bActivate and hidden); false for anything else.
    bool ShowComponentProperties(CODComponent* pComp, bool bActivate);
    // The one selected symbol or link (a service link: its service call),
    // else nothing, in the node-property dialog.
    void UpdatePropertyDialog();
    bool IsOneItemSelected() const;
    // The diagram is an iterator's body.
    bool IsIteratorDiagram() const;
    // The Start symbol takes the diagram's name as its label.
    void RelabelStartSymbol();
    // The component's label composed again from the display switches.
    void ApplyComponentViewSettings(CODComponent* pComp);
    void SetModified(bool bModified);

    // Tools: a symbol of the command's kind to place, or a link to draw.
    bool BeginPlaceKind(UINT nCommand);
    bool BeginDrawKind(UINT nCommand);
    void BeginServiceCallTool();
    // A service call added to the one selected action; false when no port fits.
    bool AddServiceCallToAction();

    // Search: the find dialog bound to this controller (a flag given: its
    // read-only state), one find step or replace-all pass, and the reset.
    void ShowFindReplace(std::optional<bool> readOnly);
    CODComponent* RunSearch(FindReplaceParams& params);
    void ResetSearch(FindReplaceParams& params);
    // The display switches applied to every label, then a full redraw.
    void RefreshViewSettings();
    // The text dump of the diagram; false when the file cannot be written
    // (after message 33615).
    bool WriteTextDump(const CString& strPath);
    // The UID typed (blanks trimmed, leading digits) selected; message 33616
    // when no symbol or link has it. False when nothing was found.
    bool FindByUIDText(const CString& strText);

    // The kit's hooks.
    BOOL OnButtonDownStartsAction(UINT nFlags, CPoint ptLogical) override;
    void OnSelectionChange() override;
    // The selection dragged out of the view: the drag form and the kit's;
    // a move to another diagram removes the originals through DeleteComponents.
    BOOL OnStartDragSelection(CPoint ptLogical) override;
    int ChooseTrackedVertex(CODLinkComponent* pLink, CPoint ptLogical) override;
    BOOL InsertComponents(CODComponentSet& set) override;
    BOOL InsertSymbol(CODComponent* pComp) override;
    BOOL InsertLink(CODLinkComponent* pLink, CODPortComponent* pSource, CODPortComponent* pTarget) override;
    BOOL DeleteComponents(CODComponentSet& set) override;
    CODMovePortCommand* CreateMovePortCommand(CODPortComponent* pEnd, CPoint pt, CODPortComponent* pTarget) override;

    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // Drops: the drag form (its origin kept) or the kit's, checked.
    DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;

    // Undo and redo with the template's fix-ups; false when nothing was done.
    bool UndoWithFixups();
    bool RedoWithFixups();
    // Pastes the clipboard's components (a Break only into an iterator's
    // body); a payload that is not sound is refused with a message.
    bool PasteChecked();

    // Whether a transfer payload (the kit's form) is one this diagram takes:
    // within the kit's limits, and only Flowwright symbols, links, free texts
    // and groups of them. The components read, or none with the reason's
    // message id.
    static CODComponentSet CheckPayload(const BYTE* pData, size_t nSize, UINT& nRefusal);
    // The drag form: a header (magic, version, the drag's origin as two
    // 32-bit integers, little-endian) and the kit's payload of the dragged
    // components. CheckDragPayload checks header and payload as above.
    static UINT GetDragFormat();
    static std::vector<BYTE> MakeDragPayload(CPoint origin, const CODComponentSet& set);
    static CODComponentSet CheckDragPayload(const BYTE* pData, size_t nSize, CPoint& origin, UINT& nRefusal);
    static constexpr DWORD kDragMagic = 0x4744574C; // "LWDG"
    static constexpr DWORD kDragVersion = 1;
    static constexpr size_t kDragHeaderBytes = 16;

protected:
    afx_msg void OnPlaceCommand(UINT nID);
    afx_msg void OnUpdatePlaceCommand(CCmdUI* pCmdUI);
    afx_msg void OnPlaceDecision();
    afx_msg void OnPlaceSplit();
    afx_msg void OnPlaceJoin();
    afx_msg void OnUpdatePlaceSimple(CCmdUI* pCmdUI);
    afx_msg void OnPlaceBreak();
    afx_msg void OnUpdatePlaceBreak(CCmdUI* pCmdUI);
    afx_msg void OnDrawServiceOrtho();
    afx_msg void OnDrawTransitionOrtho();
    afx_msg void OnAddServiceCall();
    afx_msg void OnProperties();
    afx_msg void OnUpdateProperties(CCmdUI* pCmdUI);
    afx_msg void OnToggleOrthogonal();
    afx_msg void OnEditPasteChecked();
    afx_msg void OnEditUndoFixups();
    afx_msg void OnEditRedoFixups();
    afx_msg void OnTextDump();
    afx_msg void OnFindUID();
    afx_msg void OnFind();
    afx_msg void OnReplace();
    afx_msg void OnUpdateReplace(CCmdUI* pCmdUI);
    afx_msg void OnShowType();
    afx_msg void OnShowUIDs();
    afx_msg void OnShowLabels();
    afx_msg void OnUpdateDisplaySwitch(CCmdUI* pCmdUI);
    afx_msg void OnReadOnly();
    afx_msg void OnUpdateReadOnly(CCmdUI* pCmdUI);
    afx_msg void OnTextProperties();
    afx_msg void OnUpdateTextProperties(CCmdUI* pCmdUI);
    afx_msg void OnDiagramSize();
    afx_msg void OnOpenParent();
    afx_msg void OnOpenSubDiagram();
    afx_msg void OnScenarioDefinition();
    afx_msg void OnTemplateDefinitions();
    afx_msg void OnListAll();
    afx_msg void OnListParts();
    afx_msg void OnGroupModifying();
    afx_msg void OnUngroupModifying();
    afx_msg void OnFrontModifying();
    DECLARE_MESSAGE_MAP()

private:
    CDiagramPath GetDiagramPath() const;
    // The model holds a Start symbol (through groups), other than pExcept.
    bool HasStartSymbol(const CODComponent* pExcept = nullptr) const;
    // The label font (string 33662) on a component's text.
    void ApplyLabelFace(CODComponent* pComp, bool bOnlyDefaultFace);
    // A sub-diagram or iterator symbol entering: its empty diagram stored
    // and entered in the tree; leaving: its diagram removed.
    void RegisterSubDiagram(CZTSymbol* pSymbol);
    void PrepareRemoval(CODComponent* pComp, bool bRemoveDiagrams);
    void FixUp(CODCommand* pCommand, bool bUndo);
    void FinishServiceCallTool(CPoint point);
    void RunKitButtonAt(CPoint point);
    void OpenDiagramPath(const CString& strPath);
    void ToggleDisplaySwitch(UINT nID);

    FindReplaceParams m_findParams;
    bool m_bServiceCallTool = false;
    bool m_bInHook = false;
};

// Every component of the set and, for groups, their members (the groups too).
FLOWWRIGHTDIAGRAM_EXPORT void ForEachInSet(const CODComponentSet& set, const std::function<bool(CODComponent*)>& fn);

} // namespace flowwright
