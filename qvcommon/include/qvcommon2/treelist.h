// CTreeList: a tree whose rows carry several columns, on a report-view list
// control. The tree lives in the control's own items; the list holds one row
// for each visible item, in tree order. Items are addressed by tree-item
// handles and inserted with the tree insertion record, so the control can
// stand in for a tree control.
#pragma once

#include <qvcommon2/qvcommon2_export.h>

#include <afx/cgdiobject.h>
#include <afx/clistctrl.h>
#include <afx/cobarray.h>
#include <afx/commctrl.h>
#include <afx/crect.h>
#include <afx/cstringarray.h>

#include <unordered_set>

class CTreeList;
class CDC;

// One tree item; the object array holds its children in insertion order.
class QVCOMMON2_EXPORT CItemDesc : public CObArray {
public:
    explicit CItemDesc(CTreeList* pOwner) : m_pOwner(pOwner) {}

    CItemDesc* GetChild(INT_PTR i) const { return static_cast<CItemDesc*>(GetAt(i)); }

    CStringArray m_texts;           // one text per column
    CItemDesc* m_pParent = nullptr; // null for the root item
    int m_nImage = -1;              // -1 when not given (kept, not drawn)
    int m_nSelectedImage = -1;
    DWORD_PTR m_dwData = 0; // the caller's value (pointer-sized: callers keep records here)
    int m_nDepth = 0;       // 0 for the root, 1 for top-level items
    bool m_bExpanded = false;
    CTreeList* m_pOwner;
};

class QVCOMMON2_EXPORT CTreeList : public CListCtrl {
public:
    CTreeList();
    // Frees the items without calling OnDeleteItem (a derived class frees its
    // item data in its own destructor).
    ~CTreeList() override;
    CTreeList(const CTreeList&) = delete;
    CTreeList& operator=(const CTreeList&) = delete;

    // Appends a new item as the last child of the record's parent (TVI_ROOT
    // or null for the top level); null when the parent is not an item of this tree.
    HTREEITEM InsertItem(const TVINSERTSTRUCT* pInsert);
    // Stores a column text; with a row, sets the row's text too and returns
    // the list's result; else 1.
    int SetItem(HTREEITEM hItem, int nCol, LPCTSTR lpszText);
    CString GetItemText(HTREEITEM hItem, int nCol) const;
    // Removes the item, its subtree and their rows; false when it is not in the tree.
    bool DeleteItem(HTREEITEM hItem);
    void DeleteChildItemsOf(HTREEITEM hItem);
    void RemoveAllItems() { DeleteChildItemsOf(TVI_ROOT); }
    // TVE_COLLAPSE, TVE_EXPAND or TVE_TOGGLE; 1 when something changed, else 0.
    int Expand(HTREEITEM hItem, UINT nCode);
    bool IsExpanded(HTREEITEM hItem) const;
    bool FindItem(HTREEITEM hItem, int& nRow) const;
    HTREEITEM FindItem(int nRow) const;
    HTREEITEM Lookup(int nRow) const { return FindItem(nRow); }
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    // The parent; TVI_ROOT for a top-level item, null for a handle not in the tree.
    HTREEITEM GetParentItem(HTREEITEM hItem) const;
    HTREEITEM GetChildItem(HTREEITEM hItem, int nIndex) const;
    int GetChildCount(HTREEITEM hItem) const;
    bool IsRootItem(HTREEITEM hItem) const;
    HTREEITEM GetSelectedItem() const;
    int GetSelItems(int nMax, HTREEITEM* pItems) const;
    HTREEITEM GetItemAt(CPoint point) const;
    // True with the row rectangle when the row is on the page from the top
    // row on; the row just below the page gives the rectangle but false.
    bool GetItemVisibleRect(HTREEITEM hItem, CRect* pRect) const;
    // Expands the collapsed ancestors, selects the item's row alone and shows it.
    void ScrollTo(HTREEITEM hItem);
    // The plus or minus box of an item's row, in client coordinates.
    bool GetExpandBoxRect(HTREEITEM hItem, CRect& rcBox) const;
    // The number of rows (visible items).
    int GetRowCount() const { return static_cast<int>(m_rows.GetSize()); }

    // Draws one row: the background, the grid, the texts and the tree lines.
    virtual void DrawItem(CDC* pDC, int nRow, const CRect& rcRow, BOOL bSelected);
    virtual COLORREF GetItemTextNormalColor(HTREEITEM hItem);
    virtual COLORREF GetItemTextSelectedColor(HTREEITEM hItem);
    virtual void OnItemExpanded(HTREEITEM hItem);
    virtual void OnDeleteItem(HTREEITEM hItem);

protected:
    void PreSubclassWindow() override;
    afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    // The item of a handle when it is in this tree (TVI_ROOT or null give the
    // root when bRootAllowed); else null.
    CItemDesc* Resolve(HTREEITEM hItem, bool bRootAllowed) const;
    static HTREEITEM Handle(CItemDesc* pItem) { return reinterpret_cast<HTREEITEM>(pItem); }

    CItemDesc m_root;
    CObArray m_rows; // element n is the item of row n
    CPen m_penTree;
    CPen m_penGrid;
    CBrush m_brushWindow;

private:
    int RowOf(const CItemDesc* pItem) const;
    int LastVisibleRow(const CItemDesc* pItem) const;
    void InsertRow(int nRow, CItemDesc* pItem);
    void RemoveRow(int nRow);
    int ExpandItem(CItemDesc* pItem);
    int CollapseItem(CItemDesc* pItem);
    void DestroyItem(CItemDesc* pItem, bool bNotify);

    std::unordered_set<const CItemDesc*> m_live; // every item of the tree but the root
};
