// CGridCore: the grid itself — cell, row, column and standard styles,
// registered cell controls, current cell and editing, selection,
// clipboard, undo, sizes and sorting — shown through a QTableView over a
// model that reads the grid on demand (no widget per cell), so large grids
// stay fast. CGridWnd and CGridView join it with a window; a CGridCore
// without a window works too (everything but drawing).
//
// Notifications reach the owner as virtual functions: a derived grid
// overrides the On... members it cares about.
#pragma once

#include <gridkit/cgridcontrol.h>
#include <gridkit/cgridrange.h>

#include <memory>
#include <vector>

class QWidget;
class CDC;
class CPrintInfo;
class CWnd;
struct CGridCorePrivate;

// Update flags of the changing operations.
enum : UINT {
    GRID_INVALIDATE = 1, // redraw later
    GRID_UPDATENOW = 2,  // redraw at once
    GRID_SCROLLINVIEW = 8,
};

// Clipboard option bits (SetClipboardFlags).
enum : DWORD {
    GRID_PASTE_MULTILINE = 0x1000,  // a paste may fill several rows
    GRID_PASTE_SINGLECELL = 0x2000, // a paste fills one cell only
};

// Hit-test codes.
enum : int { GRID_HT_NOHIT = 0, GRID_HT_HEADER = 1, GRID_HT_CELL = 2 };

class PLATFORMUI_EXPORT CGridCore {
public:
    CGridCore();
    virtual ~CGridCore();
    CGridCore(const CGridCore&) = delete;
    CGridCore& operator=(const CGridCore&) = delete;

    // ---- size (data rows 1..GetRowCount(), columns 1..GetColCount()) ----
    BOOL SetRowCount(ROWCOL nRows, UINT flags = GRID_UPDATENOW);
    BOOL SetColCount(ROWCOL nCols, UINT flags = GRID_UPDATENOW);
    ROWCOL GetRowCount() const;
    ROWCOL GetColCount() const;
    ROWCOL GetHeaderRows() const { return 0; }
    ROWCOL GetHeaderCols() const { return 0; }
    BOOL InsertRows(ROWCOL nRow, ROWCOL nCount, UINT flags = GRID_UPDATENOW);
    BOOL RemoveRows(ROWCOL nFromRow, ROWCOL nToRow, UINT flags = GRID_UPDATENOW);
    BOOL InsertCols(ROWCOL nCol, ROWCOL nCount, UINT flags = GRID_UPDATENOW);
    BOOL RemoveCols(ROWCOL nFromCol, ROWCOL nToCol, UINT flags = GRID_UPDATENOW);
    // Moves the rows nFromRow..nToRow as one block so that the first of them
    // becomes row nDestRow (1..GetRowCount() - block + 1); their cells, row
    // styles, heights and hidden marks go with them, the current cell stays
    // with its row and the moved block ends up selected. Dragging rows by
    // their headers (EnableMoveRows) calls it: a derived grid overrides it to
    // refuse or follow a drag, and calls the base to let the rows move.
    virtual BOOL MoveRows(ROWCOL nFromRow, ROWCOL nToRow, ROWCOL nDestRow, UINT flags = GRID_UPDATENOW);
    // While on (off at the start), selected whole rows can be dragged by
    // their row headers: the block lands where the pointer is released,
    // taking that row's place (below it when moving down).
    void EnableMoveRows(BOOL bEnable = TRUE);
    BOOL IsMoveRowsEnabled() const;

    // ---- styles and values ----
    // Cells: the cells' own styles; SetRows/SetCols ranges: the row or column
    // styles; SetTable: the standard style. False when a locked read-only
    // cell would change (nothing changes then).
    BOOL SetStyleRange(const CGridRange& range, const CGridStyle& style, GridModifyType mt = gridOverride,
                       UINT flags = GRID_UPDATENOW);
    BOOL SetValueRange(const CGridRange& range, LPCTSTR value, GridModifyType mt = gridOverride,
                       UINT flags = GRID_UPDATENOW);
    BOOL SetValueRange(const CGridRange& range, long value, GridModifyType mt = gridOverride,
                       UINT flags = GRID_UPDATENOW);
    // The cell's stored style emptied, for the caller to fill in place (a
    // grid filling many cells at once under LockUpdate): nothing is recorded
    // for undo and read-only cells are not protected; null outside the grid.
    CGridStyle* PrepareCellStyle(ROWCOL nRow, ROWCOL nCol);
    // The cell's own stored style (bComposed false) or its composed style.
    // Grids with values kept elsewhere override this (virtual values): the
    // model calls it for every visible cell it shows.
    virtual BOOL GetStyleRowCol(ROWCOL nRow, ROWCOL nCol, CGridStyle& style, BOOL bComposed = FALSE);
    CGridStyle ComposeStyleRowCol(ROWCOL nRow, ROWCOL nCol);
    // The stored value of a cell (reference valid until the next call).
    const CString& GetValueRowCol(ROWCOL nRow, ROWCOL nCol);
    // The text the cell displays (through its control).
    CString GetDisplayTextRowCol(ROWCOL nRow, ROWCOL nCol);
    CGridStyle& StandardStyle();
    BOOL ChangeStandardStyle(const CGridStyle& style, GridModifyType mt = gridOverride, UINT flags = GRID_UPDATENOW);
    const CGridStyle* GetRowStyle(ROWCOL nRow) const;
    const CGridStyle* GetColStyle(ROWCOL nCol) const;
    // While locked (the default), read-only cells refuse changes.
    void SetLockReadOnly(BOOL bLock);
    BOOL IsLockReadOnly() const;
    // Whether the composed style of the cell is protected (read-only or disabled).
    BOOL IsCellProtected(ROWCOL nRow, ROWCOL nCol);

    // ---- user attributes and tooltips ----
    // Names a user attribute the application stores in styles (CGridStyle::SetUserAttribute).
    void AddUserAttribute(WORD nID, LPCTSTR pszName);
    CString GetUserAttributeName(WORD nID) const;
    // While on, a cell shows its GRID_IDS_UA_TOOLTIPTEXT attribute as its tooltip.
    void EnableCellTips(BOOL bEnable = TRUE);
    BOOL IsCellTipsEnabled() const;

    // ---- cell controls ----
    // The grid owns registered controls; a second registration replaces the first.
    void RegisterControl(WORD nID, CGridControl* pControl);
    CGridControl* GetRegisteredControl(WORD nID) const;
    // The control of a cell (its composed style's, else the edit control),
    // set to work on that cell.
    CGridControl* GetControl(ROWCOL nRow, ROWCOL nCol);

    // ---- current cell and editing ----
    BOOL SetCurrentCell(ROWCOL nRow, ROWCOL nCol, UINT flags = GRID_SCROLLINVIEW | GRID_UPDATENOW);
    BOOL GetCurrentCell(ROWCOL& nRow, ROWCOL& nCol) const;
    BOOL IsCurrentCell(ROWCOL nRow, ROWCOL nCol) const;
    void ResetCurrentCell();
    // Opens the current cell's editor (false when protected or not editable,
    // or when OnStartEditing refuses).
    BOOL StartEditing();
    BOOL IsActiveCurrentCell() const;
    // The unsaved text of the active cell; setting it updates the editor.
    BOOL GetEditText(CString& text) const;
    void SetEditText(const CString& text);
    // Stores the typed text (OnValidateCell may refuse it) and ends editing,
    // unless OnEndEditing refuses (the cell then stays active, its text stored).
    BOOL EndEditing();
    void CancelEditing();

    // ---- selection ----
    CGridRangeList& GetSelectedRanges();
    // Adds (or, bSelect false, removes every range equal to) a range.
    void SelectRange(const CGridRange& range, BOOL bSelect = TRUE, UINT flags = GRID_UPDATENOW);
    void ClearSelection(UINT flags = GRID_UPDATENOW);
    BOOL IsCellSelected(ROWCOL nRow, ROWCOL nCol) const;
    // The selection, else the current cell.
    CGridRangeList GetSelectionOrCurrent();
    // Whole-row selection (off at the start): while on, the user's click,
    // Shift and Ctrl clicks and Shift with the arrow keys select whole rows,
    // and the selection holds whole-row ranges (CGridRange::SetRows), one
    // per block, in the order they were selected.
    void EnableRowSelection(BOOL bEnable = TRUE);
    BOOL IsRowSelectionEnabled() const;
    // The data rows that the selection holds across all columns (whole-row
    // ranges, the table, blocks of every column), in the order of the
    // ranges, each row once.
    std::vector<ROWCOL> GetSelectedRows() const;

    // ---- clipboard ----
    DWORD GetClipboardFlags() const;
    void SetClipboardFlags(DWORD flags);
    // Tab-separated columns, line-feed-separated rows of the displayed texts.
    CString GetCopyText(const CGridRange& range);
    BOOL CopyRange(const CGridRangeList& selection);
    virtual BOOL CutRange(CGridRangeList& selection, BOOL bStyleOrValue = FALSE);
    // Clears values (bStyleOrValue false) or whole styles (true), as one undo step.
    virtual BOOL ClearCells(CGridRangeList& selection, BOOL bStyleOrValue = FALSE);
    // Pastes size bytes of text (tabs between cells, line ends between rows)
    // from the top-left of target; cells beyond the grid are dropped,
    // protected cells keep their values. One undo step.
    virtual BOOL PasteTextFromBuffer(const char* psz, DWORD size, const CGridRange& target);
    BOOL Copy();
    BOOL Cut();
    BOOL Paste();

    // ---- undo ----
    void EnableUndo(BOOL bEnable);
    BOOL BeginTrans(LPCTSTR name);
    void CommitTrans();
    void Rollback();
    BOOL Undo();
    BOOL Redo();
    BOOL CanUndo() const;
    BOOL CanRedo() const;

    // ---- sizes, geometry and hit tests (grid coordinates) ----
    BOOL SetColWidth(ROWCOL nFromCol, ROWCOL nToCol, int nWidth, UINT flags = GRID_UPDATENOW);
    int GetColWidth(ROWCOL nCol) const;
    BOOL SetRowHeight(ROWCOL nFromRow, ROWCOL nToRow, int nHeight, UINT flags = GRID_UPDATENOW);
    int GetRowHeight(ROWCOL nRow) const;
    // Column 0 is the row headers, row 0 the column headers.
    BOOL HideCols(ROWCOL nFromCol, ROWCOL nToCol, BOOL bHide = TRUE);
    BOOL IsColHidden(ROWCOL nCol) const;
    BOOL HideRows(ROWCOL nFromRow, ROWCOL nToRow, BOOL bHide = TRUE);
    BOOL IsRowHidden(ROWCOL nRow) const;
    // The height of rows that have none of their own (22 at the start).
    void SetDefaultRowHeight(int nHeight);
    int GetDefaultRowHeight() const;
    // Covered cells: the cells of the range show as one, the top-left cell's
    // style and value over the whole range. Ranges that overlap a new one are
    // dropped; a range no longer inside the grid goes when rows or columns
    // are removed. False for a range outside the data cells.
    BOOL SetCoveredCellsRowCol(ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight, UINT flags = GRID_UPDATENOW);
    // The covered range holding the cell; false when the cell is not covered.
    BOOL GetCoveredCellsRowCol(ROWCOL nRow, ROWCOL nCol, CGridRange& range) const;
    // Fits the columns of range to the widest displayed text (header included).
    BOOL ResizeColWidthsToFit(const CGridRange& range, UINT flags = GRID_UPDATENOW);
    // Fits the heights of the data rows of range (whole rows, the table or a
    // block's rows) to their cells' displayed texts in their cells' fonts: a
    // cell whose style wraps breaks its text into the lines its column's
    // width gives, any other cell has the lines its line feeds give. A row
    // is never lower than the default row height.
    BOOL ResizeRowHeightsToFit(const CGridRange& range, UINT flags = GRID_UPDATENOW);
    // The height a cell's displayed text needs at the width of its column.
    int CalcCellTextHeight(ROWCOL nRow, ROWCOL nCol);
    CRect CalcRectFromRowCol(ROWCOL nRow, ROWCOL nCol);
    CRect GetGridRect();
    int HitTest(CPoint pt, ROWCOL* pRow = nullptr, ROWCOL* pCol = nullptr);
    BOOL ScrollCellInView(ROWCOL nRow, ROWCOL nCol, UINT flags = GRID_UPDATENOW);
    void Redraw(UINT flags = GRID_UPDATENOW);
    void RedrawRowCol(ROWCOL nRow, ROWCOL nCol);
    // While locked, changed cells are not shown one by one; unlocking shows
    // the whole grid again (and, like a change of rows, clears the undo
    // history). Returns the state before. For a grid that fills many cells
    // at once.
    BOOL LockUpdate(BOOL bLock = TRUE);
    BOOL IsLockUpdate() const;

    // ---- drawing ----
    // The style a cell is drawn with: its composed style, which a derived
    // grid may change here (for example to colour its selected cells).
    virtual void OnGetDrawStyle(ROWCOL nRow, ROWCOL nCol, CGridStyle& style);
    // Whether the table marks selected cells with its own highlight (the
    // default). A grid that colours its selection in OnGetDrawStyle answers
    // false, and its selected cells show their draw style alone.
    virtual BOOL HighlightsSelection() const { return TRUE; }

    // ---- sorting ----
    // Sorts the data rows by the displayed texts of nCol (stable) and records
    // nCol and the direction as the last sort (shown by header controls).
    virtual BOOL SortRows(ROWCOL nCol, BOOL bAscending);
    void SetSortState(ROWCOL nCol, BOOL bAscending);
    ROWCOL GetLastSortedCol() const;
    BOOL IsSortAscending() const;

    // ---- fonts ----
    // Face names the grid knows (the system's font families).
    std::vector<CString> GetFontFaceNames() const;

    // ---- notifications (override in a derived grid) ----
    virtual void OnGridInitialUpdate();
    virtual BOOL OnStartEditing(ROWCOL nRow, ROWCOL nCol);
    virtual BOOL OnEndEditing(ROWCOL nRow, ROWCOL nCol);
    // The typed text may be refused (false keeps the editor open, nothing stored).
    virtual BOOL OnValidateCell(ROWCOL nRow, ROWCOL nCol);
    virtual void OnModifyCell(ROWCOL nRow, ROWCOL nCol);
    // While the user edits a cell, after each change of the editor's text
    // (typed, or an item picked from a choice list): the text as it stands,
    // not stored yet. The owner may change other cells here, and may end
    // the editing (EndEditing stores the text and then tells OnModifyCell).
    virtual void OnCellChanging(ROWCOL nRow, ROWCOL nCol, const CString& strEditText);
    virtual void OnMovedCurrentCell(ROWCOL nRow, ROWCOL nCol);
    // After the selection changed, by the user or the program
    // (SelectRange, ClearSelection); GetSelectedRanges holds the new one.
    virtual void OnChangedSelection();
    virtual BOOL OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt);
    virtual BOOL OnLButtonDblClkRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt);
    virtual BOOL OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt);
    virtual BOOL OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol);
    // A double click anywhere on the grid; the default hit-tests and calls
    // OnLButtonDblClkRowCol.
    virtual BOOL DoLButtonDblClk(UINT nFlags, CPoint pt);

    // ---- the window ----
    // Builds the table widget inside parent (filling it). Called by CGridWnd
    // and CGridView; a grid made of a plain CGridCore has no widget.
    void CreateGridWidget(QWidget* parent);
    QWidget* GetGridWidget() const;
    // The CWnd of the grid (CGridWnd/CGridView), else null.
    virtual CWnd* GridWnd() { return nullptr; }
    // Whether the grid is printing (between OnGridBeginPrinting and
    // OnGridEndPrinting).
    BOOL IsPrinting() const;

    // ---- printing ----
    // The view that shows the grid (CGridView, or a view holding a grid
    // window) hands its printing calls on to the OnGrid... members: the
    // cells as the grid shows them (covered cells as one, hidden rows and
    // columns left out), the columns scaled to the page width, the header
    // row on every page, below a header line of the print header text when
    // there is one. In that text "$F" stands for the page number and "$$"
    // for "$".
    void SetPrintHeaderText(const CString& strText);
    const CString& GetPrintHeaderText() const;
    // The header line's font (unset parts: the cells' printing font).
    void SetPrintHeaderFont(const CGridFont& font);
    const CGridFont& GetPrintHeaderFont() const;
    // The header line of a page, its tokens expanded.
    CString FormatPrintHeader(UINT nPage) const;
    // Prepares the device context of a page; printing goes on while the
    // page is one of the job's.
    virtual void OnGridPrepareDC(CDC* pDC, CPrintInfo* pInfo);
    // Lays the rows out on the job's pages and sets the page count.
    virtual void OnGridBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    // Prints the page pInfo->m_nCurPage.
    virtual void OnGridPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnGridEndPrinting(CDC* pDC, CPrintInfo* pInfo);

    CGridCorePrivate* GetCorePrivate() const { return d.get(); }

private:
    friend struct CGridCorePrivate;
    std::unique_ptr<CGridCorePrivate> d;
};
