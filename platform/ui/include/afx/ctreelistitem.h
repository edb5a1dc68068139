// An owner-drawn tree list drawn as an item of a view (no window of its own
// and no window per row): rows in tree order, each with its texts by column,
// its depth, its item data and its expand and selection states; it answers
// which row lies under a point, scrolls by whole rows, draws each shown row
// through DrawItem, and makes a drag image of names. CDragHoverTimer is the
// drag's 400 ms timer: a drag that rests over a tree list that long scrolls
// the list by a row when it rests in its top or bottom band, or expands the
// collapsed row under it, as a tree does for a drag that waits over it.
#pragma once

#include <afx/crect.h>
#include <afx/cstring.h>
#include <platformui/platformui_export.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CDC;
class CImageList;
class CStringArray;

class PLATFORMUI_EXPORT CTreeListItem {
public:
    // The parent of a row at the top level.
    static constexpr int kRoot = -1;

    CTreeListItem();
    virtual ~CTreeListItem();
    CTreeListItem(const CTreeListItem&) = delete;
    CTreeListItem& operator=(const CTreeListItem&) = delete;

    // The list's area in the view's client coordinates.
    CRect m_rect;
    int m_nRowHeight = 20;
    int m_nIndent = 12;

    void InsertColumn(int nWidth);
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    int GetColumnWidth(int nColumn) const;

    // A row as the parent's last child; its index (rows keep tree order:
    // a child's index follows its parent's and its earlier siblings'
    // subtrees). Rows start expanded.
    int AddRow(int nParent, const CString& strText, DWORD_PTR dwData);
    void DeleteAllRows();
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    void SetItemText(int nRow, int nColumn, const CString& strText);
    CString GetItemText(int nRow, int nColumn) const;
    DWORD_PTR GetItemData(int nRow) const;
    // The row whose item data it is, or -1.
    int FindData(DWORD_PTR dwData) const;
    int GetParent(int nRow) const;
    int GetDepth(int nRow) const;
    bool HasChildren(int nRow) const;
    bool IsExpanded(int nRow) const;
    // Expands or collapses a row with children; OnItemExpanded runs when it
    // changed. False for a row without children or one already so.
    bool Expand(int nRow, bool bExpand);

    // The rows shown (every ancestor expanded), top to bottom.
    std::vector<int> GetShownRows() const;
    // The first shown row at the list's top, as an index into the shown rows.
    int GetTopIndex() const { return m_nTop; }
    // Scrolls by whole rows, kept between the first and the last page; true
    // when it moved.
    bool ScrollBy(int nRows);
    // The row under a point, or -1.
    int RowAt(CPoint point) const;
    // A row's rectangle across the list's width; empty when it is not shown
    // (a collapsed ancestor, scrolled away, or below the list's end).
    CRect GetRowRect(int nRow) const;
    // The expand box of a row with children (left of its text).
    CRect GetButtonRect(int nRow) const;
    // The same for a row whose rectangle is known (a paint's: no search of
    // the shown rows again).
    CRect GetButtonRect(int nRow, const CRect& row) const;
    // Every row shown inside the list's area with its rectangle, top to
    // bottom, found in one pass (GetRowRect looks through the shown rows
    // each time).
    std::vector<std::pair<int, CRect>> GetVisibleRowRects() const;

    void SelectRow(int nRow, bool bSelect);
    void DeselectAll();
    bool IsSelected(int nRow) const;
    std::vector<int> GetSelectedRows() const;

    // Every shown row inside the list's area, through DrawItem.
    void Draw(CDC* pDC) const;
    // One row: its selection, its expand box and each column's text (the
    // first indented by its depth). A list draws its rows otherwise here.
    virtual void DrawItem(CDC* pDC, int nRow, const CRect& rect) const;
    // A row's expand box ("+" collapsed, "-" expanded) in the pen of the DC;
    // the box, empty for a row without children.
    CRect DrawButton(CDC* pDC, int nRow, const CRect& rect) const;
    // After a row was expanded or collapsed.
    virtual void OnItemExpanded(int nRow);

    // A new image list of one image showing the names one under the other,
    // each in a band as high as the tallest, as wide as the widest, black on
    // white (black is the mask colour); the caller deletes it. Null for no
    // names.
    static CImageList* CreateDragImage(const CStringArray& names);

private:
    struct Row;
    std::vector<std::unique_ptr<Row>> m_rows;
    std::vector<int> m_columns;
    int m_nTop = 0;
};

class PLATFORMUI_EXPORT CDragHoverTimer {
public:
    static constexpr unsigned kDelayMs = 400;
    // The band at a list's top and bottom edges where a resting drag scrolls.
    static constexpr int kEdgeBand = 8;

    CDragHoverTimer();
    ~CDragHoverTimer();
    CDragHoverTimer(const CDragHoverTimer&) = delete;
    CDragHoverTimer& operator=(const CDragHoverTimer&) = delete;

    // Each drag-over: the tree list under the point (null: none) and the
    // point. The 400 ms start again when the list or the row under the
    // point changes, or the point goes into or out of an edge band; over
    // the same row they run on.
    void Over(CTreeListItem* pList, CPoint point);
    // The drag left, or dropped: nothing more happens.
    void Leave();
    bool IsArmed() const;
    // After the timer scrolled or expanded a list (the view repaints, flows
    // follow their rows). A list that scrolled is scrolled again each
    // 400 ms while the drag rests in its band.
    std::function<void(CTreeListItem*)> m_changed;

private:
    void Fire();
    struct Data;
    std::unique_ptr<Data> m_d;
};
