// CTreeCtrl: a tree view on QTreeWidget. An HTREEITEM names an item for as
// long as it exists. Notifications: TVN_SELCHANGING (before the selection
// moves by mouse, key or SelectItem; a non-zero result refuses the move),
// TVN_SELCHANGED, TVN_ITEMEXPANDING
// (just before TVN_ITEMEXPANDED, after the view expanded; for the first
// expansion of an item by Expand, before it expands, so its owner may insert
// its children then), TVN_ITEMEXPANDED, NM_CLICK, NM_DBLCLK, NM_RCLICK, TVN_KEYDOWN,
// TVN_BEGINDRAG, TVN_DELETEITEM, TVN_BEGINLABELEDIT and TVN_ENDLABELEDIT.
// Mouse button messages (WM_LBUTTONDBLCLK, WM_RBUTTONUP...) reach the
// tree's window object before the tree acts on them.
#pragma once

#include <afx/commctrl.h>
#include <afx/cwnd.h>

#include <memory>

class CEdit;
class CImageList;
class QWidget;
class QTreeWidgetItem;

class PLATFORMUI_EXPORT CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    CTreeCtrl();
    ~CTreeCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(const TVINSERTSTRUCT* lpInsertStruct);
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();
    UINT GetCount() const;

    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM hItem) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetParentItem(HTREEITEM hItem) const;
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const;
    HTREEITEM GetSelectedItem() const;
    BOOL ItemHasChildren(HTREEITEM hItem) const;

    BOOL SelectItem(HTREEITEM hItem);
    BOOL Expand(HTREEITEM hItem, UINT nCode);
    BOOL EnsureVisible(HTREEITEM hItem);
    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    BOOL GetItem(TVITEM* pItem) const;
    BOOL SetItem(TVITEM* pItem);
    BOOL GetCheck(HTREEITEM hItem) const;
    BOOL SetCheck(HTREEITEM hItem, BOOL fCheck = TRUE);
    BOOL SortChildren(HTREEITEM hItem);
    BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
    // The item in whose row the point lies (null below the last) and, in
    // *pFlags, the part of the row (TVHT_*).
    HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    // The images of the items (TVSIL_NORMAL) and their state images
    // (TVSIL_STATE: image n, n from the state bits 12 to 15 and 0 for none,
    // drawn before the item's image); the list stays the caller's; the list
    // set before.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;
    // A new image list (the caller deletes it) of one image showing the item:
    // its image from the TVSIL_NORMAL list and its text; null for no item.
    CImageList* CreateDragImage(HTREEITEM hItem);

    // Editing an item's label. EditLabel asks the parent first
    // (TVN_BEGINLABELEDIT with an NMTVDISPINFO; a non-zero answer keeps the
    // edit closed) and then opens an edit over the label with the item's
    // text selected and the focus in it; null when refused or for no item.
    // Enter, or the edit losing the focus, ends it with the typed text and
    // Escape cancels it: the parent hears TVN_ENDLABELEDIT (pszText null
    // when cancelled), and a non-zero answer makes the text the item's.
    // The edit is closed before the parent hears the end, so that the
    // parent may open another edit from there.
    CEdit* EditLabel(HTREEITEM hItem);
    // The open label edit, or null.
    CEdit* GetEditControl() const;
    // Ends the open edit as Enter (or, with fCancelWithoutSave, Escape)
    // would; FALSE when none is open.
    BOOL EndEditLabelNow(BOOL fCancelWithoutSave);

    // The widget for the "SysTreeView32" class and the item behind a handle (the layer's use).
    static QWidget* CreateWidget(DWORD dwStyle, QWidget* parent);
    static QTreeWidgetItem* ItemOf(HTREEITEM hItem);
    static HTREEITEM HandleOf(QTreeWidgetItem* item);

private:
    void EndLabelEdit(bool bCancel);
    // The widget's stored style, kept until any window's style changes: an
    // insert asks it for every item, and the stored style is a property
    // looked up by name.
    DWORD StoredStyle() const;
    // A new item with its text (and its check box when the tree has them),
    // not in the tree yet; and the item put in its place among its
    // parent's children (deleted and nullptr without the tree's widget).
    QTreeWidgetItem* NewItem(LPCTSTR lpszItem) const;
    HTREEITEM PlaceItem(QTreeWidgetItem* item, HTREEITEM hParent, HTREEITEM hInsertAfter);

    std::unique_ptr<CEdit> m_pLabelEdit;
    // The edit that ended last: it is deleted only once the next one ends
    // (its key or focus event may still be on the stack when it ends).
    std::unique_ptr<CEdit> m_pEndedEdit;
    HTREEITEM m_hLabelItem = nullptr;
    bool m_bEndingEdit = false;
    mutable const QWidget* m_pStyleWidget = nullptr;
    mutable unsigned m_nStyleStamp = 0;
    mutable DWORD m_dwStoredStyle = 0;
};

// HitTest's parts of a row: on the item (image, label, state icon), beside
// it (indentation, button, right of the label), or below every item.
#define TVHT_NOWHERE 0x0001
#define TVHT_ONITEMICON 0x0002
#define TVHT_ONITEMLABEL 0x0004
#define TVHT_ONITEMINDENT 0x0008
#define TVHT_ONITEMBUTTON 0x0010
#define TVHT_ONITEMRIGHT 0x0020
#define TVHT_ONITEMSTATEICON 0x0040
#define TVHT_ONITEM (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)
