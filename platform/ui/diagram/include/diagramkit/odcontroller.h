// CODController: what the user does to a model through one viewport. The
// viewport hands it every mouse, key and command message of its view first.
// It keeps the selection and the tracking state (selecting, rubber band,
// moving, placing a symbol, drawing a link, moving a link end or vertex,
// editing a text in place, dragging the selection out), runs the edit
// commands (delete, cut, copy, paste, group, undo, redo, select all, zoom,
// font) and offers the hooks a program's controller overrides.
#pragma once

#include <afx/afxole.h>
#include <afx/ccmdtarget.h>
#include <diagramkit/odcomponent.h>

#include <memory>
#include <vector>

class CCmdUI;
class CDC;
class CEdit;
class CODCommand;
class CODModel;
class CODMovePortCommand;
class CODViewport;
class CWnd;

// Command ids of the kit (the framework's edit ids besides).
enum : UINT {
    ID_OD_SELECT_ALL = 32790,
    ID_OD_REDRAW = 32794,
    ID_OD_GROUP = 32876,
    ID_OD_UNGROUP = 32877,
    ID_OD_BRING_TO_FRONT = 32878,
    ID_OD_ZOOM_IN = 32880,
    ID_OD_ZOOM_OUT = 32881,
    ID_OD_ZOOM_NORMAL = 32882,
    ID_OD_FONT = 32883,
};

class DIAGRAMKIT_EXPORT CODController : public CCmdTarget {
public:
    enum State {
        stateIdle = 0,
        stateReady = 1,        // a press on a component: a click selects, a drag moves
        stateRubberBand = 2,   // a press on nothing: a drag selects what it encloses
        stateMoving = 3,       // dragging the selection
        statePlacing = 4,      // a new symbol follows the pointer until a click places it
        stateDrawingLink = 5,  // the vertices of a new link are being placed
        stateMovingEnd = 6,    // dragging one end of a link
        stateMovingVertex = 7, // dragging an inner vertex of a link
        stateEditingText = 8,  // a text is edited in place
        stateDraggingOut = 9,  // the selection is being dragged to another window
    };

    explicit CODController(CODViewport* pViewport);
    ~CODController() override;

    CODViewport* GetViewport() const { return m_pViewport; }
    CODModel* GetModel() const;
    CWnd* GetWnd() const;
    State GetState() const { return m_state; }

    // The selection, in order.
    const CODComponentSet& GetSelection() const { return m_selection; }
    BOOL IsSelected(const CODComponent* pComp) const;
    void Select(CODComponent* pComp, BOOL bAdd = FALSE);
    void Deselect(CODComponent* pComp);
    void ClearSelection();
    void SelectAll();
    void SelectWithin(const CRect& rectLogical, BOOL bAdd);

    // The topmost selectable top-level component at a logical point, and
    // the port (of a symbol other than pExcept) there.
    CODComponent* HitTest(CPoint ptLogical) const;
    CODPortComponent* HitTestPort(CPoint ptLogical, const CODComponent* pExcept = nullptr) const;
    // The hit tolerance in logical units (a few pixels at the zoom).
    int GetTolerance() const;
    CPoint Snap(CPoint ptLogical) const;

    // Placing a symbol: it follows the pointer; a click places it through
    // InsertSymbol. The controller owns the symbol until then.
    void BeginPlaceSymbol(CODSymbolComponent* pSymbol);
    // Drawing a link: a press starts it (at a port when one is there and
    // both accept), clicks add vertices, a click on a port or a double
    // click ends it; Escape gives it up. The controller owns the link until
    // it is inserted through InsertLink.
    void BeginDrawLink(CODLinkComponent* pLink);
    void CancelTool();
    CODLinkComponent* GetLinkBeingDrawn() const { return m_pNewLink.get(); }
    const std::vector<CPoint>& GetLinkVertices() const { return m_linkVertices; }

    // Edits (undoable, through the model's history). FALSE when nothing was done.
    BOOL DeleteSelection();
    BOOL MoveSelection(int dx, int dy);
    BOOL GroupSelection();
    BOOL UngroupSelection();
    BOOL BringToFront();
    BOOL Undo();
    BOOL Redo();
    BOOL Copy();
    BOOL Cut();
    BOOL Paste();
    BOOL CanPaste() const;
    BOOL SetSelectionFont(const CODFont& font);

    // In-place editing of a text (a label or a free text): one edit control
    // over the text while it is edited; Enter or a click elsewhere keeps the
    // text, Escape drops it.
    BOOL BeginTextEdit(CODTextComponent* pText);
    void EndTextEdit(BOOL bKeep);
    CEdit* GetTextEdit() const { return m_pEdit.get(); }
    CODTextComponent* GetEditedText() const { return m_pEditText; }

    // The font dialog: asks for a font starting at font, under the caption
    // FontDialogCaption gives; FALSE when cancelled.
    virtual BOOL RunFontDialog(CODFont& font);
    // The font dialog's caption, asked each time it opens (also when a test
    // script cancels it unseen); empty gives the toolkit's own.
    virtual CString FontDialogCaption();

    // The transfer form of components (clipboard and drag): a header and the
    // components' archive form; data only. ReadPayload gives the components
    // of a payload, or nothing for anything that is not one.
    static UINT GetClipboardFormat();
    // The switch that also offers a picture of the copied or dragged
    // components (a PNG under the registered format "PNG"); off at first.
    BOOL IsOfferingPicture() const { return m_offerPicture; }
    void SetOfferingPicture(BOOL b) { m_offerPicture = b != FALSE; }
    static UINT GetPictureFormat();
    // The PNG bytes of a picture of components at their size (empty for none).
    static std::vector<BYTE> MakePicture(const CODComponentSet& set);
    static std::vector<BYTE> MakePayload(const CODComponentSet& set);
    static CODComponentSet ReadPayload(const BYTE* pData, size_t nSize);

    // Messages of the view (client coordinates), in the order the viewport
    // hands them on.
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonUp(UINT nFlags, CPoint point);
    virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnMouseMove(UINT nFlags, CPoint point);
    virtual void OnRButtonDown(UINT nFlags, CPoint point);
    virtual void OnRButtonUp(UINT nFlags, CPoint point);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnSetFocus();
    virtual void OnKillFocus();
    // Drops from other windows.
    virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    // Feedback drawn over the diagram (selection handles, rubber band, the
    // link being drawn, the symbol being placed), in logical units.
    virtual void DrawFeedback(CDC* pDC);

    // Hooks.
    // Whether a button press starts an action (select, move, draw); a
    // FALSE answer leaves the press alone. Refused while the model is not interactive.
    virtual BOOL OnButtonDownStartsAction(UINT nFlags, CPoint ptLogical);
    // The selection changed.
    virtual void OnSelectionChange();
    // A drag of the selection out of the view begins; the default runs it
    // (moving the components when another view takes them). TRUE when it ran.
    virtual BOOL OnStartDragSelection(CPoint ptLogical);
    // The vertex of a link a press at the point takes: 0 and the last for the
    // ends, an inner index, or -1 for none (then the whole link is selected).
    virtual int ChooseTrackedVertex(CODLinkComponent* pLink, CPoint ptLogical);
    // Insertion of a set (paste, drop), of one component (a placed symbol,
    // a text), and of a new link between two ports (or free ends); deletion
    // of a set. The defaults run the model's commands; FALSE refuses.
    virtual BOOL InsertComponents(CODComponentSet& set);
    virtual BOOL InsertSymbol(CODComponent* pComp);
    virtual BOOL InsertLink(CODLinkComponent* pLink, CODPortComponent* pSource, CODPortComponent* pTarget);
    virtual BOOL DeleteComponents(CODComponentSet& set);
    // The command that moves a link end to a point and port (null for free).
    virtual CODMovePortCommand* CreateMovePortCommand(CODPortComponent* pEnd, CPoint pt, CODPortComponent* pTarget);
    // A component was placed (a symbol clicked into place, a pasted or dropped set).
    virtual void OnComponentPlaced(CODComponent* pComp);

protected:
    // Commands (the message map: a program's controller maps its own ids,
    // and may map these again).
    afx_msg void OnSelectAll();
    afx_msg void OnRedraw();
    afx_msg void OnGroup();
    afx_msg void OnUngroup();
    afx_msg void OnBringToFront();
    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();
    afx_msg void OnZoomNormal();
    afx_msg void OnFont();
    afx_msg void OnEditUndo();
    afx_msg void OnEditRedo();
    afx_msg void OnEditCut();
    afx_msg void OnEditCopy();
    afx_msg void OnEditPaste();
    afx_msg void OnEditClear();
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditRedo(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNeedEditableSelection(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
    afx_msg void OnUpdateGroup(CCmdUI* pCmdUI);
    afx_msg void OnUpdateUngroup(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    CPoint ToLogical(CPoint ptClient) const;
    void SetState(State s) { m_state = s; }
    void Invalidate();
    void FinishLink(CPoint ptLogical, CODPortComponent* pPort);
    CODComponentSet SelectionForEdit() const;

    CODViewport* m_pViewport;
    State m_state = stateIdle;
    CODComponentSet m_selection;
    CPoint m_ptDown; // logical point of the last press
    CPoint m_ptLast; // logical point of the last move while tracking
    CPoint m_ptDownClient;
    std::unique_ptr<CODSymbolComponent> m_pPlacing;
    std::unique_ptr<CODLinkComponent> m_pNewLink;
    std::vector<CPoint> m_linkVertices;
    CODPortComponent* m_pLinkStartPort = nullptr;
    CODPortComponent* m_pLinkEndPort = nullptr;
    CODLinkComponent* m_pTracked = nullptr;
    int m_nTrackedVertex = -1;
    CPoint m_trackedOrigin;
    std::unique_ptr<CEdit> m_pEdit;
    CODTextComponent* m_pEditText = nullptr;
    int m_pasteCount = 0;
    bool m_offerPicture = false;
};
