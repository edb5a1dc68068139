// CListCtrl: a list view on QTreeWidget: in report mode rows with sub-item
// columns; in icon mode (LVS_ICON) the items as large icons with their text
// below, laid out in rows across the control. Item data is pointer-sized.
// Notifications: LVN_ITEMCHANGED, LVN_COLUMNCLICK, LVN_BEGINDRAG, NM_CLICK,
// NM_DBLCLK, NM_RCLICK, LVN_KEYDOWN, and LVN_ITEMACTIVATE on a double click
// or Enter (a single click with LVS_EX_ONECLICKACTIVATE). With
// LVS_EX_SUBITEMIMAGES, SetItem gives sub-items images of their own
// (LVIF_IMAGE with iSubItem above 0), drawn before their text.
#pragma once

#include <afx/commctrl.h>
#include <afx/crect.h>
#include <afx/cwnd.h>

class CImageList;
class QWidget;

class PLATFORMUI_EXPORT CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // An LVS_OWNERDRAWFIXED report list paints each row by this call (its
    // parent is sent WM_DRAWITEM first; by default that lands here): rcItem
    // is the row across all columns, itemID the row, itemState ODS_SELECTED,
    // ODS_FOCUS, ODS_DISABLED, itemData the item's data. Draws nothing here.
    virtual void DrawItem(DRAWITEMSTRUCT* lpDrawItemStruct);

    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    int InsertColumn(int nCol, const LVCOLUMN* pColumn);
    BOOL DeleteColumn(int nCol);
    int GetColumnCount() const;
    int GetColumnWidth(int nCol) const;
    BOOL SetColumnWidth(int nCol, int cx);
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const;
    BOOL SetColumn(int nCol, const LVCOLUMN* pColumn);

    int InsertItem(int nItem, LPCTSTR lpszItem);
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    int InsertItem(const LVITEM* pItem);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    CString GetItemText(int nItem, int nSubItem) const;
    int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL GetItem(LVITEM* pItem) const;
    BOOL SetItem(const LVITEM* pItem);
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    UINT GetItemState(int nItem, UINT nMask) const;
    int GetNextItem(int nItem, int nFlags) const;
    int GetSelectedCount() const;
    int GetSelectionMark() const;
    int SetSelectionMark(int iIndex);
    // Selection iteration: a POSITION is the selected row + 1.
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& pos) const;
    BOOL EnsureVisible(int nItem, BOOL bPartialOK);
    int GetTopIndex() const;
    int GetCountPerPage() const;
    BOOL GetCheck(int nItem) const;
    BOOL SetCheck(int nItem, BOOL fCheck = TRUE);
    DWORD GetExtendedStyle() const;
    DWORD SetExtendedStyle(DWORD dwNewStyle);
    int FindItem(LVFINDINFO* pFindInfo, int nStart = -1) const;
    // Sorts rows with pfnCompare(item data 1, item data 2, dwData).
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    BOOL RedrawItems(int nFirst, int nLast);
    // The images of the items: LVSIL_SMALL in the report view (LVSIL_NORMAL in
    // the icon view); the list stays the caller's. Returns the list set before.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;
    // The distance between the icons' places in the icon view (0: the default);
    // gives the one before (0, 0 when it was the default).
    CSize SetIconSpacing(int cx, int cy);
    // A new image list (the caller deletes it) of one image showing the item:
    // its image from the list shown (LVSIL_NORMAL in the icon view, else
    // LVSIL_SMALL) and its text; lpPoint gets the item's upper-left corner
    // in client coordinates. Null for no item.
    CImageList* CreateDragImage(int nItem, LPPOINT lpPoint);

    // The widget for the "SysListView32" class (the layer's use).
    static QWidget* CreateWidget(DWORD dwStyle, QWidget* parent);
};

#define LVIR_BOUNDS 0
#define LVIR_LABEL 2
#define LVHT_ONITEM 0x000E
#define LVHT_NOWHERE 0x0001
