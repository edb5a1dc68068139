// CBusObjWnd: the grid window of one map variable on the mapping canvas.
// A small captioned window floating inside the canvas view: the caption
// names the variable, the rows form a tree of the attributes of the
// variable's business object definition (or, for a temporary variable, its
// list of attributes). The base builds and filters the rows, expands and
// collapses them, paints its caption, starts the drag of selected rows and
// turns a drop into a new mapping operation; the kinds (source,
// destination, temporary) add their columns, marks and edits.
//
// CBusObjCanvas is what a grid asks of the canvas view it floats on; the
// canvas view derives from it, and a grid finds it by a run-time type test
// on the parent it is given.
#pragma once

#include <mapwrightui/mapwrightui_export.h>

#include <suitetreegrid/cztgridwndplus.h>

#include <afx/cstringarray.h>

#include <memory>
#include <vector>

class CBusObjBase;
class CCmdUI;
class CImageList;
class COleDataObject;
class COperationBase;

namespace mapwright {

class CBusObjWnd;

// The canvas view as its grids see it.
class MAPWRIGHTUI_EXPORT CBusObjCanvas {
public:
    virtual ~CBusObjCanvas();

    // The window moved, or its rows moved (scrolling, sizing, expanding):
    // the link anchors of the window are placed again.
    virtual void UpdateAnchors(CBusObjWnd* pWnd) = 0;
    virtual void RefreshWindowLinks(CBusObjWnd* pWnd) = 0;
    // Selects (or deselects) every grid window; deselecting also clears
    // every grid's row selection.
    virtual void SetWindowsSelected(BOOL bSelected) = 0;
    virtual void SelectAllLinks(BOOL bSelect) = 0;
    // Repaints the canvas.
    virtual void RepaintCanvas() = 0;
    // Invalidates, with erasing, the part of the canvas the window covers.
    virtual void InvalidateWindowArea(CBusObjWnd* pWnd) = 0;

    // The attribute selection list: the identifiers of the selected rows of
    // every grid, gathered when a drag starts; its size.
    virtual int CollectSelectedAttrs() = 0;
    virtual const CStringArray& GetSelectedAttrs() const = 0;
    virtual void ClearSelectedAttrs() = 0;
    virtual BOOL IsSelectedAttr(const CString& strId) const = 0;
    // The drag payload of the list ("CF_MAP_BOATTR"): by default the
    // process's attribute drag record of the list (busobjdragdrop.h).
    virtual HGLOBAL CreateSelectedAttrsHandle();

    // The links of an operation.
    virtual void AddLinksForOperation(COperationBase* pOperation) = 0;
    virtual void RemoveLinksOfOperation(COperationBase* pOperation) = 0;
    // Deletes the operation writing the destination after asking; true when
    // it was deleted.
    virtual BOOL DeleteOperationOfDest(const CString& strDest) = 0;
    // Tells the document's other views (kind 0: operation added 0, deleted
    // 1, changed 2; kind 3: breakpoint set 0, cleared 1).
    virtual void NotifyOtherViews(int nKind, int nNumber, const CString& strText) = 0;
};

// Filter modes of a grid.
enum : int { BOGRID_FILTER_ALL = 0, BOGRID_FILTER_MAPPED = 1, BOGRID_FILTER_UNMAPPED = 2 };

// Drop kinds (also the drop effects copy, move and link the drag shows).
enum : int { BOGRID_DROP_NONE = 0, BOGRID_DROP_COPY = 1, BOGRID_DROP_SPLIT = 2, BOGRID_DROP_CUSTOM = 4 };

// Control ids of the operation tree combos of the destination and
// temporary grids: without and with the picture button.
enum : WORD { BOGRID_IDC_OPTREE = 305, BOGRID_IDC_OPTREE_BUTTON = 311 };

class MAPWRIGHTUI_EXPORT CBusObjWnd : public CZTGridWndPlus {
    DECLARE_DYNAMIC(CBusObjWnd)
public:
    // The variable is not owned; pParent is the canvas view (any other
    // window works, without the canvas's part).
    CBusObjWnd(CBusObjBase* pVariable, CWnd* pParent);
    ~CBusObjWnd() override;

    // ---- the kinds' operations ----

    // Creates the window at the variable's stored rectangle, as a child of
    // the parent; false without a variable.
    virtual bool CreateGridWnd();
    virtual bool Populate(int nFilterMode);
    virtual bool Refresh();
    virtual void SetFilterMode(int nFilterMode);
    // The window text: the business object type, or "type (variable)" while
    // the preference ShowBoVarName is on.
    virtual void UpdateTitle();
    virtual bool RefreshAttrRow(const CString& strId);
    // Draws the row's marks (the destination and temporary kinds).
    virtual bool RefreshRow(ROWCOL nRow);
    virtual void RefreshAttr(const CString& strId);
    virtual void RefreshAllRows();
    virtual bool DeleteCellContent(ROWCOL nRow, ROWCOL nCol);
    virtual void ToggleBreakpointAtPath(const CString& strId);
    virtual void ToggleBreakpoint(ROWCOL nRow);
    virtual void OnDebugToggleBreakpoint();
    virtual void OnUpdateDebugToggleBreakpoint(CCmdUI* pCmdUI);

    // ---- used by the canvas view ----

    CBusObjBase* GetVariable() const { return m_pVariable; }
    CBusObjCanvas* GetCanvas() const { return m_pCanvas; }
    // The rows of a type's attributes: the top row (bChildren false) or the
    // children of nParentRow; false without a connection, without a
    // variable, for an unknown type (message 858) or when no attribute row
    // was written.
    bool FillRows(const CString& strType, bool bChildren, ROWCOL nParentRow);
    bool PopulateTmpVars();
    bool ExpandRow(ROWCOL nRow);
    bool CollapseRow(ROWCOL nRow);
    void SetActive(bool bActive);
    bool IsActive() const { return m_bActive; }
    void SetVarRect(const RECT& rect);
    bool SelectRow(ROWCOL nRow, bool bSelect, bool bAdd);
    bool SelectRowByValue(const CString& strId, bool bSelect, bool bAdd);
    void ClearGridSelection();
    // The identifiers of the selected rows: range after range, each by
    // ascending row, empty identifiers and repeats left out.
    void GetSelectedIdentifiers(CStringArray& ids);
    bool CreateOperation(const CStringArray& sources, const CString& strDest, int nDropKind);
    // The drop kind of the modifier keys (MK_SHIFT, MK_CONTROL, MK_ALT) at a
    // point of the window's client area.
    int GetDropKind(DWORD dwKeyState, CPoint point);
    // One image of the identifiers, one line each; the caller owns it.
    CImageList* MakeDragImage(const CStringArray& ids);
    int GetFilterMode() const { return m_nFilterMode; }
    bool NeedsPlacement() const { return m_bNeedsPlacement; }
    void SetNeedsPlacement(bool bNeeds) { m_bNeedsPlacement = bNeeds; }
    // The row under a point of the window's client area (0 for none, and
    // for the header row).
    ROWCOL RowFromClientPoint(CPoint point);
    // The width of the grid's client area (inside its scroll bars).
    int GridClientWidth() const;
    // Sets the kind's column widths from the client width (none in the base).
    virtual void ApplyColumnWidths();
    // The caption's height and the frame's width around the grid.
    static int CaptionHeight();
    static int FrameWidth();

    // ---- the grid kit's side ----

    // The grid's own settings; the kinds add their columns.
    virtual void InitGrid();
    void OnGridInitialUpdate() override;
    BOOL OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;
    // The user begins to drag the selected rows from nRow; true when a drag ran.
    virtual BOOL OnDragRowsStart(ROWCOL nRow, ROWCOL nCol);
    virtual void OnGridScrolled();
    // Drop-target notifications (client coordinates of the window); a kind
    // that accepts drops registers with RegisterDropTarget.
    virtual DWORD OnGridDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DWORD OnGridDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual BOOL OnGridDrop(COleDataObject* pDataObject, DWORD dropEffect, CPoint point);
    bool RegisterDropTarget();

    // The caption picture of the kind (image of bitmap 173), -1 for none.
    virtual int GetCaptionImage() const { return -1; }
    // Paints the caption bar into the window's device context.
    void PaintCaption(CDC* pDC);

    afx_msg void OnExpandRowCmd();
    afx_msg void OnCollapseRowCmd();
    afx_msg void OnEditDelete();
    // The caption: activation on a left click, the caption menu on a right click.
    void OnNcLButtonDown(UINT nFlags, CPoint point);
    void OnNcRButtonDown(UINT nFlags, CPoint point);
    // Runs the caption menu (menu 155, plus what the kind adds) at a screen
    // point; the command chosen, 0 for none.
    virtual UINT TrackCaptionMenu(CPoint ptScreen);
    // Carries out a command of the caption menu.
    virtual void OnCaptionCommand(UINT nCommand);

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnQueryNewPalette();
    afx_msg void OnPaletteChanged(CWnd* pFocusWnd);
    DECLARE_MESSAGE_MAP()

    // Whether the row shows data (1 to the row count).
    bool IsDataRow(ROWCOL nRow) const { return nRow >= 1 && nRow <= GetRowCount(); }
    // The point of the window's client area in the grid's coordinates.
    CPoint ClientToGrid(CPoint point) const;
    // Fills the set of mapped keys of the filter modes 1 and 2.
    void CollectMappedKeys(std::vector<CString>& keys) const;
    // Whether the filter shows a row of that key.
    bool FilterShows(const std::vector<CString>& keys, const CString& strKey) const;

    bool m_bActive = false;
    int m_nFilterMode = BOGRID_FILTER_ALL;
    bool m_bNeedsPlacement = false;
    std::unique_ptr<CImageList> m_pCaptionImages;
    CBusObjBase* m_pVariable = nullptr;
    CBusObjCanvas* m_pCanvas = nullptr;
    CWnd* m_pParentWnd = nullptr;

private:
    class CRowDragWatch;
    class CGridDropTarget;
    std::unique_ptr<CRowDragWatch> m_pRowDragWatch;
    std::unique_ptr<CGridDropTarget> m_pDropTarget;
    bool m_bMovingByCaption = false;
    CPoint m_ptCaptionGrab;
};

} // namespace mapwright
