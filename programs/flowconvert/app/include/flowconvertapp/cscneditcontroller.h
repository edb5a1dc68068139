// CScnEditController: the controller of a diagram window of the editor. The
// diagram kit's controller selects, moves and draws; this one adds the
// collaboration diagram's commands: placing its node kinds and drawing its
// links (refused while the model is read only), the read-only switch (the
// window's title says so), the three label options, the search of a
// component by its identifier and the search and replacing of text, a
// link's line flag, the lists of the identifier table's components, and an
// undo that ends a text edited in place first and gives a sub-diagram node
// whose deletion it undoes its sub-diagram back.
#pragma once

#include <flowconvertapp/flowconvertapp_export.h>

#include <diagramkit/odcontroller.h>

#include <afx/cstring.h>

#include <memory>

class CCmdUI;
class CMenu;

namespace flowconvert {

struct FindReplaceParams;
class CScnEditDoc;
class CScnEditModel;

// Command ids of the diagram windows.
enum : UINT {
    ID_PLACE_SUBDIAGRAM = 32775,
    ID_PLACE_ITERATOR = 32776,
    ID_PLACE_SERVICE_CALL = 32777,
    ID_DRAW_SERVICE_LINK = 32778,
    ID_DRAW_TRANSITION = 32779,
    ID_PLACE_START = 32783,
    ID_PLACE_END_SUCCESS = 32785,
    ID_PLACE_END_FAILURE = 32786,
    ID_PLACE_ACTION = 32787,
    ID_TEXT_DUMP = 32789,
    ID_FIND_UID = 32791,
    ID_FIND_TEXT = 32792,
    ID_REPLACE_TEXT = 32793,
    ID_SHOW_UIDS = 32795,
    ID_PROPERTIES = 32805,
    ID_READ_ONLY = 32796,
    ID_SHOW_TYPE = 32800,
    ID_DIAGRAM_SIZE = 32802,
    ID_SHOW_LABELS = 32801,
    ID_DRAW_SERVICE_LINK_ORTHO = 32809,
    ID_DRAW_TRANSITION_ORTHO = 32813,
    ID_EDIT_SCENARIO_DEFINITION = 32841,
    ID_OPEN_PARENT_DIAGRAM = 32803,
    ID_OPEN_SUBDIAGRAM = 32804,
    ID_LABEL_FONT = 32798,
    ID_LINK_LINE_FLAG = 32814,
    ID_LIST_ALL_COMPONENTS = 32836,
    ID_LIST_COMPONENTS = 32837,
};

class FLOWCONVERTAPP_EXPORT CScnEditController : public CODController {
public:
    explicit CScnEditController(CODViewport* pViewport);
    ~CScnEditController() override;

    CScnEditModel* GetScnModel() const;
    CScnEditDoc* GetDocument() const;

    // Starts placing a node of the command's kind or drawing a link of the
    // command's kind; false for another command or a read-only model.
    bool BeginPlaceKind(UINT nCommand);
    bool BeginDrawKind(UINT nCommand);
    // The node-property dialog shows the one selected symbol or link (bForce:
    // brought up when hidden); false when not exactly one is selected.
    bool ShowSelectedProperties(bool bForce);
    // The node-property dialog changed a component: its label made anew from
    // the label options, the model told.
    void RefreshComponentLabel(CODComponent* pComponent);
    void SetModelModified(bool bModified);
    // The selection changed: the dialog follows while it is up.
    void OnSelectionChange() override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    // The context menu of what lies under the point: the diagram's (152)
    // on empty space, else the component's (157), Properties greyed unless
    // one symbol or link is selected, Open Sub-diagram added for a
    // sub-diagram or iterator node; the window takes the command chosen.
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    // That context menu loaded into menu, for a component under the point or
    // none: on empty space, while the application's further menu entries are
    // on, the two component lists too; on a link, its line flag, checked
    // while set. The pop-up to show, null when it could not be loaded.
    CMenu* MakeContextMenu(CMenu& menu, CODComponent* pHit);

    // The line flag of the one selected link (its right-angled routing)
    // inverted, as a step of the model's history; false when not exactly
    // one link is selected or the model refused.
    bool ToggleLinkLineFlag();
    // Deletion goes through RefreshComponents first (a sub-diagram or
    // iterator node lets its server sub-diagram go).
    BOOL DeleteComponents(CODComponentSet& set) override;
    // Each sub-diagram and iterator node of the set (groups entered): its
    // server sub-diagram let go.
    void RefreshComponents(const CODComponentSet& set);
    // Undo: a text edited in place is ended first (kept, so that the undo
    // then takes the typing back); the model's last step undone, then
    // AfterUndo with what it was and what it acted on.
    void UndoLastStep();
    // After an undone step: a node inserted by it lets its sub-diagram go
    // again; a sub-diagram or iterator node whose deletion was undone takes
    // its sub-diagram back, and message 33548 tells it, once a node.
    void AfterUndo(int nCommandType, const CODComponentSet& components);

    // Flips the model's read-only state and composes the title anew.
    void ToggleReadOnly();
    // The identifier an entry of the find-by-identifier box names: the
    // leading digits of the text trimmed at both ends, 0 without any.
    static long ParseUID(const CString& strEntry);
    // Selects the component of that identifier; false when there is none.
    bool FindByUniqueId(long nUID);
    // An entry of the find-by-identifier box: nothing for an entry of
    // blanks; else the component selected, or message 33545 when none has it.
    void FindByEntry(const CString& strEntry);
    // A new search: the found flag and both counts cleared, every
    // component's place in its texts reset.
    void ResetSearch(FindReplaceParams& params);
    // Replace all: every occurrence in every component replaced (counted
    // only in a start or service-call node's label), the labels redrawn and
    // the model marked modified when any was replaced; false. Find next: the
    // next occurrence from where the last one was, its component selected;
    // false when there is none.
    bool FindReplaceStep(FindReplaceParams& params);
    // The diagram's size in whole printed pages (each count taken upward,
    // at least 1) and set from the counts chosen.
    void GetDiagramPages(int& nAcross, int& nDown) const;
    void SetDiagramPages(int nAcross, int nDown);
    // The caption the font dialog was last opened under (empty before).
    const CString& GetFontCaption() const { return m_strFontCaption; }

protected:
    afx_msg void OnPlaceCommand(UINT nID);
    afx_msg void OnUpdatePlaceCommand(CCmdUI* pCmdUI);
    afx_msg void OnDrawOrtho(UINT nID);
    afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);
    afx_msg void OnFindUID();
    afx_msg void OnFindText(UINT nID);
    afx_msg void OnUpdateReplaceText(CCmdUI* pCmdUI);
    afx_msg void OnDiagramSize();
    // The diagram this one is a sub-diagram of; a scenario's own diagram
    // has none (33546).
    afx_msg void OnOpenParentDiagram();
    // The sub-diagram of the one selected sub-diagram or iterator node.
    afx_msg void OnOpenSubdiagram();
    // The font of the selected labels and texts, in the diagram kit's font
    // dialog; on while something is selected in a writable diagram.
    afx_msg void OnLabelFont();
    afx_msg void OnUpdateLabelFont(CCmdUI* pCmdUI);
    // The definitions of the scenario that owns this diagram (always on).
    afx_msg void OnScenarioDefinition();
    afx_msg void OnUpdateScenarioDefinition(CCmdUI* pCmdUI);
    // Writes the diagram's text dump to a text file asked for.
    afx_msg void OnTextDump();
    afx_msg void OnProperties();
    afx_msg void OnUpdateProperties(CCmdUI* pCmdUI);
    afx_msg void OnReadOnly();
    afx_msg void OnUpdateReadOnly(CCmdUI* pCmdUI);
    afx_msg void OnLabelOption(UINT nID);
    afx_msg void OnUpdateLabelOption(CCmdUI* pCmdUI);
    afx_msg void OnLinkLineFlag();
    afx_msg void OnUpdateLinkLineFlag(CCmdUI* pCmdUI);
    // The identifier table's components in the text box: all of them
    // (32836), or the nodes, links and texts (32837).
    afx_msg void OnComponentList(UINT nID);
    afx_msg void OnUndo();
    // There is no redo: the undo's sub-diagram steps have no way back.
    afx_msg void OnRedo();
    afx_msg void OnUpdateRedo(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    // The kit's font dialog opens under the editor's caption (33547).
    CString FontDialogCaption() override;

private:
    void ApplyLabelOptions();

    CString m_strFontCaption;

    std::unique_ptr<FindReplaceParams> m_pFindParams;
};

} // namespace flowconvert
