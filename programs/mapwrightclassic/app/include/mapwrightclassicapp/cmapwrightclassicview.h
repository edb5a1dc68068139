// CMapwrightclassicView: the map canvas. Every business object window of
// the document is an item of this one view (no window per business object
// window or row): a captioned frame of the window layer (CFrameItem) with
// its own caption (the slot's role, type name, number and variable name,
// in the active colours while the window is selected) and a caption button
// that folds or unfolds its contained business objects, holding an
// owner-drawn tree list (CTreeListItem) of its attributes (contained
// business objects nested below their attribute, a destination row with
// its action text). A caption dragged moves the window and its grip or
// border sizes it, both kept inside the canvas (the frames' moving
// constraint); a row dragged starts an attribute drag ("CF_BOATTR": the
// process and the attribute's path, resolved by name on the drop) showing
// the names of the rows dragged. The canvas is its own drop target: over a
// destination or temporary row the key map of the preferences chooses the
// action (by default a plain drag links, Ctrl copies, Alt splits); the
// drop makes the mapping (CMappingDrop) and the data flow, which the canvas
// draws. A drag resting 400 ms over a list unfolds the row under it or, at
// the list's top or bottom edge, scrolls it. A business object dragged
// from the server's tree becomes a source window on the left half of the
// canvas, a destination window on the right half. A click on a flow
// selects it (Ctrl adds to the selection); Delete removes the selected
// flows.
// The canvas scrolls: its area is at least 1500 by 3000 pixels and grows
// to hold every window (a map stored wider or taller scrolls to it). The
// windows, rows and flows keep canvas coordinates (the view's client
// coordinates while it is scrolled to the top-left corner); the mouse's
// and the drops' points are taken from the client area onto the canvas.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <afx/afxole.h>
#include <afx/cframeitem.h>
#include <afx/crect.h>
#include <afx/cstringarray.h>
#include <afx/ctreelistitem.h>
#include <afx/cscrollview.h>

#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

class CCmdUI;
class CMenu;

namespace mapwrightclassic {

class CBusObjFrame;
class CBusObjWindowData;
class CClassicPreferences;
class CDataFlow;
class CFrmCode;
class CMapwrightclassicDoc;
class CObjMapBODef;
class CObjMapBODefAttr;
class CObjTmpVar;
class CTypeBox;
class CCellEdit;

class MAPWRIGHTCLASSICAPP_EXPORT CMapwrightclassicView : public CScrollView {
    DECLARE_DYNCREATE(CMapwrightclassicView)
public:
    static constexpr int kCaptionHeight = 20;
    static constexpr int kRowHeight = 18;
    static constexpr int kIndent = 12;
    static constexpr int kGripSize = 10;
    static constexpr int kMinWidth = 120;
    static constexpr int kMinHeight = 60;
    // How far the pointer moves with the button down before a row's drag
    // starts (a click only selects the row).
    static constexpr int kDragDistance = 4;
    // How near a click must be to a flow's line to select it.
    static constexpr int kFlowSlack = 4;
    // The questions of a delete.
    static constexpr UINT kIdsDeleteFlows = 361;
    static constexpr UINT kIdsDeleteMapping = 360;

    CMapwrightclassicView();
    ~CMapwrightclassicView() override;

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    // Hint 0 (a map shown anew): the scroll sizes from the map, no selection,
    // scrolled to the top-left corner; hint 4: repainted.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    // The least area of the canvas; it grows to hold every window.
    static constexpr int kCanvasWidth = 1500;
    static constexpr int kCanvasHeight = 3000;
    // The canvas's area: the least one, or the windows' bounds when larger.
    CSize CanvasSize() const;
    // The scroll bars follow the canvas's area (a repaint only when it
    // changed).
    void UpdateScrollSizes();
    // Between the client area and the canvas (the scroll position apart).
    CPoint ClientToCanvas(CPoint point) const;
    // The part of the client area the canvas shows in (the scroll bars
    // apart).
    CSize VisibleSize() const;
    CPoint CanvasToClient(CPoint point) const;
    // Scrolls so that the canvas rectangle shows (as much of it as fits,
    // its top-left corner first); nothing when it already shows.
    void ScrollIntoView(const CRect& rect);
    // The attribute's row into view (its window when the row is scrolled
    // away inside it).
    void ScrollToAttr(const CObjMapBODefAttr* pAttr);
    CMapwrightclassicDoc* GetMapDoc() const;

    // Window i's rectangle in the view's client coordinates.
    CRect WindowRect(size_t i) const;
    // What lies under a point.
    enum class Part { None, Caption, Row, Grip, Border, Button };
    struct Hit {
        Part part = Part::None;
        size_t window = 0;
        CObjMapBODefAttr* pAttr = nullptr;
    };
    Hit HitTest(CPoint point) const;
    // The rectangle of an attribute's row (empty when it shows in none).
    CRect RowRect(const CObjMapBODefAttr* pAttr) const;
    // The same with the index of the window that lists the row; false when
    // it shows in none.
    bool RowPlaceOf(const CObjMapBODefAttr* pAttr, CRect& row, size_t& window) const;
    // Moves window i to the rectangle (canvas coordinates), kept inside the
    // canvas and no smaller than the least size.
    void PlaceWindow(size_t i, CRect rect);
    // The drop effect of the keys held, by the key map of the preferences
    // (by default Ctrl copies, Alt moves (splits), no modifier links; keys
    // the map does not name drop nothing); the running program's
    // preferences without a map given.
    static DROPEFFECT GetDropEffect(DWORD dwKeyState);
    static DROPEFFECT GetDropEffect(DWORD dwKeyState, const CClassicPreferences& prefs);
    // Starts the drag of an attribute's row (what a row dragged runs).
    DROPEFFECT BeginRowDrag(CObjMapBODefAttr* pAttr);
    CObjMapBODefAttr* GetSelectedAttr() const { return m_pSelected; }
    // Selects the attribute's row (a found one: the find's Go To), scrolled
    // into view, and repaints.
    void SelectAttr(CObjMapBODefAttr* pAttr);
    // The cue card shown while the canvas holds no business object window.
    void SetCueCard(CWnd* pCueCard) { m_pCueCard = pCueCard; }
    // The names a drag of the attribute shows: with Alt only its own; else
    // the selected rows of every selected window (at most 200 a window), in
    // window order, then its own list's selected rows when its window is
    // not selected; its own name when that gives none.
    void DragNames(CObjMapBODefAttr* pAttr, DWORD dwKeyState, CStringArray& names) const;
    // Window i's caption text: the type name and, for a source or a
    // destination, " (<number>:<variable>)".
    CString CaptionText(size_t i) const;
    // Whether window i is selected (its caption in the active colours).
    bool IsWindowSelected(size_t i) const;
    // The tree list of window i (null when there is none).
    CTreeListItem* ListOf(size_t i) const;
    // Folds or unfolds an attribute's contained business object in its
    // window; false when it holds none or already is so.
    bool ExpandAttr(CObjMapBODefAttr* pAttr, bool bExpand);
    // The drag's hover timer (a test looks whether it is armed).
    const CDragHoverTimer& HoverTimer() const { return m_hover; }
    // The caption button's command: fold or unfold the window's rows.
    static constexpr UINT kCmdFoldRows = 1;
    static CLIPFORMAT AttributeFormat();
    // A business object definition dragged from the server's tree
    // ("CF_BUSOBJ": the process and the definition's name).
    static CLIPFORMAT BusObjFormat();
    // A window of the definition at the point (in the client area), of the
    // kind given or, with kAutomaticKind, a destination right of half the
    // client's width and a source at or left of it; placed where the point
    // shows the canvas, its attributes from the server. The new window, or
    // null when the server has no such definition (the server access
    // library says so) or it has no attributes.
    static constexpr BYTE kAutomaticKind = 255;
    CBusObjWindowData* DropBusObj(const CString& strName, CPoint point, BYTE nKind = kAutomaticKind);
    // Whether the clipboard holds a business object copied from the
    // server's tree ("CF_BUSOBJ").
    static bool CanPaste();
    // The copied business object as a window of that kind (source or
    // destination) at the point of the client area: where the canvas's
    // menu was opened for its command, else at the pointer, at (10, 10)
    // when that lies outside. Refused with one message: nothing copied,
    // a copy of another process, no server logged on to; a name the server
    // does not have is told by its access library. The new window or null.
    CBusObjWindowData* PasteBusObj(BYTE nKind);
    CBusObjWindowData* PasteBusObjAt(BYTE nKind, CPoint point);
    static constexpr UINT kIdPasteSource = 32812;
    static constexpr UINT kIdPasteDestination = 32813;

    // The data flow drawn under the point (within a few pixels), or null.
    CDataFlow* FlowAt(CPoint point) const;
    // Deletes the selected data flows and windows. Flows selected: asked
    // once (361); then, when no window is selected, for each selected flow
    // whose destination has a mapping whether that goes too (360: Yes, No,
    // Cancel; each answer for its own flow); Cancel keeps all. Only windows
    // selected: asked once (383). A window goes with its flows, and the
    // inputs of other attributes that read its attributes read nothing.
    // While the debugger is attached no window is deleted (one message).
    void DeleteSelectedFlows();
    // The windows' caption menus (cmapwrightclassicview_menus.cpp).
    // Window i's menu (147 source, 148 destination, 149 temporary) into
    // menu; its first submenu is the one shown, prepared by
    // PrepareCaptionMenu. False for a window that is not there.
    bool LoadCaptionMenu(size_t window, CMenu& menu) const;
    // The source menu's edit-instance item on, its view-instance item and
    // the destination's by the rule of the view-instance command.
    void PrepareCaptionMenu(size_t window, CMenu& popup) const;
    // A right click on window i's caption or border: the window selected as
    // a click there selects it, then its caption menu at the screen point;
    // its commands act on that window.
    void ShowCaptionMenu(size_t window, CPoint screen);
    // A right click elsewhere: on a row, the row selected as a click
    // selects it (a selected one stays with the others), then a destination
    // or temporary row's menu (138) or a source row's (139); on the empty
    // canvas, as a click there unless Ctrl is held, then the canvas's menu
    // (135: temporary slot, find, select all, delete, paste as a source or
    // a destination while the clipboard holds a business object, map
    // properties only with a native map). The menus' commands the canvas
    // does not handle go to the main frame.
    bool LoadCanvasMenu(CMenu& menu) const;
    // The destination and temporary rows' menu (138): delete mapping while
    // rows are selected, check code while the selected row has code,
    // compile by the rule of CanCompileSelectedRow, the breakpoint while the
    // debugger is attached; then the action cell's edit, the code window,
    // the links and the slot's properties.
    bool LoadRowMenu(CMenu& menu) const;
    // A source row's menu (139): the slot's properties, the row's links,
    // delete (the selected windows and flows, as the canvas deletes).
    bool LoadSourceRowMenu(CMenu& menu) const;
    // The destination or temporary row the row commands work on: the one
    // last clicked when it is selected, else the first selected in row
    // order; null when none is.
    CObjMapBODefAttr* SelectedTargetRow() const;
    // The code check of the selected row: the output pane emptied, then
    // each unbalanced quote or bracket of its code as "<path> <<n>>: ..."
    // or, with none, one line that the code is in order (368). False
    // without a selected row that has code.
    bool CheckCodeOfSelectedRow();
    // A row selected whose attribute has code, and no debugger attached.
    bool CanCompileSelectedRow() const;
    // The compile of the selected row: the output pane emptied, the check
    // of the mapping actions with its messages, then whether the compile
    // stopped at it (33716) or the map, which is never stored back, was
    // not compiled on the server (33717; the map modified). No selected
    // row: message 33731. False when nothing was compiled.
    bool CompileSelectedRow();
    static constexpr UINT kIdCheckCode = 32894;
    static constexpr UINT kIdCompileAttr = 32896;
    static constexpr UINT kIdEditAction = 32898;
    // Every flow and every window selected.
    void SelectAll();
    // After OK to the question (362), the selected destination and
    // temporary rows lose their code and action; their flows stay. The
    // number of rows cleared.
    int DeleteMappingOfSelectedRows();
    static constexpr UINT kIdDeleteMapping = 32890;
    // What the view-instance command depends on: a debug session of the
    // map attached, the debugger halted at a breakpoint, a test run going.
    struct DebugState {
        bool bAttached = false;
        bool bHalted = false;
        bool bTestRunning = false;
    };
    // The main frame's debugger unless given (a test gives its own).
    std::function<DebugState()> m_debugState;
    DebugState GetDebugState() const;
    // A source's instance is shown while attached, halted and no test run
    // goes; a destination's while attached and halted; a temporary's
    // never.
    bool CanViewInstance(size_t window) const;
    // The instance editor of a window's business object: a modeless window
    // made by the opener the program registers (mode 1 edits, 0 shows).
    // One a window: while it is open another command opens none. It is
    // closed when its window goes.
    using InstanceEditorOpener = std::function<CWnd*(CMapwrightclassicView& view, size_t window, int nMode)>;
    static void SetInstanceEditorOpener(InstanceEditorOpener opener);
    // Told of each business object window's definition just before the
    // window and its definition are deleted (the program drops what it
    // keeps under it, such as the slot's test object).
    using SlotGoneHandler = std::function<void(CMapwrightclassicView& view, const CObjMapBODef& def)>;
    static void SetSlotGoneHandler(SlotGoneHandler handler);
    bool OpenInstanceEditor(size_t window, int nMode);
    CWnd* GetInstanceEditor(size_t window) const;
    // The editor tells it closed (before its window is gone).
    void OnInstanceEditorClosed(CWnd* pEditor);
    static constexpr UINT kIdViewInstance = 32881;
    static constexpr UINT kIdEditInstance = 32884;
    static constexpr UINT kIdMapProperties = 32887;
    static constexpr UINT kIdSetConstant = 32888;
    // The map's property sheet filled from the map (its name not edited
    // while the map is stored in the server); after OK the map takes the
    // name, the imports and declarations, the two levels and the flag, is
    // modified and its document titled anew. False when cancelled or
    // without a native map.
    bool ShowMapProperties();
    // The expression builder the property page's buttons run (the program
    // registers it): false when cancelled, else the expression.
    using ExpressionBuilder = std::function<bool(CWnd* pParent, CString& expression)>;
    static void SetExpressionBuilder(ExpressionBuilder builder);
    // The constant dialog; on OK each selected destination or temporary row,
    // in row order, gets the constant's code from the translator and the
    // action "=<constant>" (a row holding a business object is told, 353,
    // and left). The number of rows set; 0 when cancelled.
    int SetConstantOfSelectedRows();
    // The flows' end points from the rows as they show now.
    void UpdateFlowPositions();

    // The temporary slots and their variables (ctmpvariables.h). A
    // temporary window's rows show three columns: the name, the type and
    // the action text, each edited in place (a double click on the cell).
    static constexpr UINT kIdAddVariable = 32829;
    static constexpr UINT kIdDeleteVariables = 32830;
    static constexpr UINT kIdAddTemporary = 32832;
    static constexpr UINT kIdSlotProperties = 32782;
    static constexpr UINT kCellEditId = 1850;
    static constexpr UINT kTypeBoxId = 801;
    static constexpr int kTmpColumns[3] = {100, 70, 220};
    // A temporary slot's window at the point of the client area (at
    // (10, 10) of it when the point lies outside).
    CBusObjWindowData* AddTemporary(CPoint point);
    // A new variable in temporary window i, its name edited at once; null
    // when window i is not temporary.
    CObjTmpVar* AddVariable(size_t window);
    // Removes the selected variables of temporary window i; the number
    // removed.
    int DeleteVariables(size_t window);
    // The cell editor over a temporary variable's column (0 name, 1 type,
    // 2 action), or over a destination row's action cell (2 only: its
    // whole action text; the code and the operation stay as they were);
    // false for a row or column not edited in place.
    bool EditCell(CObjMapBODefAttr* pVar, int nColumn);
    // The cell column under x in window i's rows, -1 outside: a temporary
    // window's three columns; a destination window's name column (0) and
    // its action cell (2), which starts kDestinationNameWidth into the row.
    int CellColumnAt(size_t window, int x) const;
    static constexpr int kDestinationNameWidth = 100;
    CCellEdit* GetCellEdit() const;
    CTypeBox* GetTypeBox() const;
    // The rows selected (a click selects one, Ctrl with a click adds or
    // takes away one), in the order they were selected.
    const std::vector<CObjMapBODefAttr*>& GetSelectedAttrs() const { return m_selection; }
    // The sources of a drop of the dragged row: the selected rows window by
    // window (only the dragged row's window without bMultiSource), each
    // window's in their order; a row dragged unselected alone.
    std::vector<CObjMapBODefAttr*> CollectSources(CObjMapBODefAttr& dragged, bool bMultiSource) const;
    void ClearRowSelection();
    // Selects the attribute's row alone, scrolled into view (the output
    // pane's double click).
    void ShowRow(CObjMapBODefAttr* pAttr);
    // The temporary window the variable commands work on: the window last
    // clicked when it is temporary, else the first temporary window.
    bool FindTemporaryWindow(size_t& window) const;
    // The slot's property sheet for window i; true after OK (the caption
    // shows the new variable name).
    bool ShowSlotProperties(size_t window);
    // The attribute's code window (CFrmCode: made, or brought forward),
    // placed left of its row and below it; what a double click on a
    // destination row's name opens (one on its action cell edits the cell
    // in place instead, as a temporary row's edits its cell; a source
    // row's opens none). Null when the row shows nowhere.
    CFrmCode* OpenCodeWindow(CObjMapBODefAttr* pAttr);

    DWORD OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DWORD OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    void OnDragLeave() override;
    BOOL OnDrop(COleDataObject* pDataObject, DWORD dropEffect, CPoint point) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnEditDelete();
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnAddTemporary();
    afx_msg void OnAddVariable();
    afx_msg void OnDeleteVariables();
    afx_msg void OnUpdateDeleteVariables(CCmdUI* pCmdUI);
    afx_msg void OnTypeChosen();
    afx_msg void OnSlotProperties();
    afx_msg void OnUpdateSlotProperties(CCmdUI* pCmdUI);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnEditInstance();
    afx_msg void OnViewInstance();
    afx_msg void OnUpdateViewInstance(CCmdUI* pCmdUI);
    afx_msg void OnMapProperties();
    afx_msg void OnUpdateMapProperties(CCmdUI* pCmdUI);
    afx_msg void OnSetConstant();
    afx_msg void OnEditSelectAll();
    afx_msg void OnDeleteMapping();
    afx_msg void OnUpdateDeleteMapping(CCmdUI* pCmdUI);
    afx_msg void OnPasteSource();
    afx_msg void OnPasteDestination();
    afx_msg void OnUpdatePaste(CCmdUI* pCmdUI);
    afx_msg void OnCheckCode();
    afx_msg void OnUpdateCheckCode(CCmdUI* pCmdUI);
    afx_msg void OnCompileAttr();
    afx_msg void OnUpdateCompileAttr(CCmdUI* pCmdUI);
    afx_msg void OnEditAction();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

private:
    friend class CBusObjFrame;
    struct Row {
        CObjMapBODefAttr* pAttr;
        int depth;
    };
    std::vector<Row> RowsOf(size_t window) const;
    // Every shown row's rectangle and window, found in one pass: a paint
    // looks each row up here instead of walking its window's rows again.
    struct RowPlace {
        CRect row;
        size_t window;
    };
    using RowPlaces = std::unordered_map<const CObjMapBODefAttr*, RowPlace>;
    RowPlaces BuildRowPlaces() const;
    CObjMapBODefAttr* TargetAt(CPoint point) const;
    // The row's selection after a click (Ctrl adds or takes away).
    void SelectRow(CObjMapBODefAttr* pAttr, bool bAdd);
    // The rows' lists show m_selection (what their rows draw and a drag's
    // names take).
    void MirrorSelection() const;
    // Ends a cell editor that is open (its text taken).
    void EndCellEditors();
    void Forget(CObjMapBODefAttr* pAttr);
    // The frames made to match the model's windows (the model may change
    // under the view: a map read, a window dropped, attributes read).
    void SyncFrames() const;
    CBusObjFrame* FrameOf(size_t window) const;
    // The rectangle kept inside the canvas and no smaller than the least size.
    CRect Constrain(CRect rect) const;
    // The same for a window being sized: its edges stop at the canvas.
    CRect ConstrainSizing(CRect rect) const;
    void SelectWindow(size_t window, bool bAdd);
    // Takes window i out of the map with its flows (deleted) and the
    // inputs reading its attributes; the selection forgets its rows.
    void RemoveWindow(size_t window);
    // The instance editors of windows no longer in the map are closed.
    void CloseGoneEditors();
    // The selected rows of the destination and temporary windows, in row
    // order.
    std::vector<CObjMapBODefAttr*> SelectedTargetRows() const;

    COleDropTarget m_dropTarget;
    CObjMapBODefAttr* m_pSelected = nullptr;
    // While a paint or a look at the flows' ends runs.
    mutable const RowPlaces* m_pPlaces = nullptr;
    CWnd* m_pCueCard = nullptr; // a child window, not owned
    mutable CFrameItemSet m_frames;
    // Mutable: the frames' sync stops it when the list it rests over goes.
    mutable CDragHoverTimer m_hover;
    bool m_bArmed = false;
    CPoint m_start;
    std::vector<CObjMapBODefAttr*> m_selection;
    bool m_bUnselectOnUp = false;
    // A plain press on a selected row: the row alone selected at the
    // button's release, unless a drag starts (which takes them all).
    bool m_bAloneOnUp = false;
    bool m_bClickedWindow = false;
    size_t m_nClickedWindow = 0;
    CObjMapBODefAttr* m_pTypeVar = nullptr; // the type box's variable
    // Where the canvas's menu was opened (client coordinates): a paste
    // chosen from it lands there.
    bool m_bMenuPoint = false;
    CPoint m_menuPoint;
    // The open instance editors by the window they show.
    std::vector<std::pair<const CBusObjWindowData*, HWND>> m_editors;
};

} // namespace mapwrightclassic
