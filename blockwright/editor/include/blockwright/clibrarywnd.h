// The Library pane: one tree of everything that can be placed on the
// canvas, under four kinds of top-level folders: the function blocks of the
// block library (in folders made from their translated path names), the
// session's global variables ("Variables", a business-object variable
// unfolding into its verb and attributes), the user collections ("My
// Collection") and the system blocks ("System"). Selecting an item tells the
// frame (WM_AE_LIBSELCHANGED with a LibraryItemInfo), which passes it to the
// Content and Properties panes; dragging an item out starts a drag of the
// canvas drop payload; the context menu deletes a user collection.
//
// CLibraryWnd is the pane's window, created as a child of the frame's pane
// bar (Create), which shows it as its content; the frame relays to it the
// collection notices (WM_AE_COLLECTIONADDED, WM_AE_COLLECTIONDELETED) and
// posts WM_AE_PANEINIT; the session sends the global-variable notices.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <afx/cimagelist.h>
#include <toolkit/sectreectrl.h>

namespace blockwright {

struct LibraryItemInfo;

// The pane's tree: each item's data word holds its ObjType code (low word)
// and a sub code (high word); column 1 holds the item's key, column 2 a
// type text. While show leaves is off, the leaves are hidden and folders
// whose leaves are all hidden show no expand button.
class BLOCKWRIGHTEDITOR_EXPORT CLibraryTree : public SECTreeCtrl {
public:
    static DWORD_PTR MakeItemData(WORD nType, WORD nSubCode) { return (DWORD_PTR{nSubCode} << 16) | nType; }
    static WORD TypeOf(DWORD_PTR data) { return static_cast<WORD>(data & 0xFFFF); }
    static WORD SubCodeOf(DWORD_PTR data) { return static_cast<WORD>((data >> 16) & 0xFFFF); }
    // Whether items of that kind are leaves (hidden while show leaves is off).
    static bool IsLeafItem(DWORD_PTR data);

    void SetShowLeaves(bool bShow) { m_bShowLeaves = bShow; }
    bool IsShowLeaves() const { return m_bShowLeaves; }
    // The first child of hParent with that label (case-sensitive) and codes, or null.
    HTREEITEM FindChildItem(HTREEITEM hParent, const CString& strLabel, WORD nType, WORD nSubCode) const;
    void DeleteChildren(HTREEITEM hItem);
    // Hides or shows an item.
    void SetItemHidden(HTREEITEM hItem, bool bHidden);
    bool IsItemHidden(HTREEITEM hItem) const;
    // Brings the leaves' visibility and the folders' expand buttons in line
    // with show leaves, for hItem and everything below it.
    void UpdateLeaves(HTREEITEM hItem = TVI_ROOT);
    // Sorts the children of hItem by label, and theirs.
    void SortRecursively(HTREEITEM hItem);

private:
    // Whether a leaf below hItem is shown; fixes the buttons on the way.
    bool UpdateBranch(HTREEITEM hItem);

    bool m_bShowLeaves = true;
};

class BLOCKWRIGHTEDITOR_EXPORT CLibraryWnd : public CWnd {
    DECLARE_DYNAMIC(CLibraryWnd)
public:
    // Images of the pane's image list.
    enum { IMAGE_OPENFOLDER, IMAGE_FOLDER, IMAGE_ITEM, IMAGE_ARROW, IMAGE_DOCUMENT, IMAGE_BUSOBJ, IMAGE_VERB };

    CLibraryWnd();
    ~CLibraryWnd() override;

    // The pane's window as a child of pParent (the frame's pane bar).
    BOOL Create(CWnd* pParent, UINT nID, const RECT& rect = RECT{0, 0, 0, 0});

    CLibraryTree& GetTree() { return m_tree; }
    ::CImageList* GetImageList() { return &m_images; }
    HTREEITEM GetVariablesFolder() const { return m_hVariables; }
    HTREEITEM GetCollectionsFolder() const { return m_hCollections; }
    HTREEITEM GetSystemFolder() const { return m_hSystem; }

    // Fills the tree (nothing while no session runs).
    void Populate();
    // Empties the tree, fills it again and selects the first root item.
    void Refresh();
    // Removes the collection from the session; when it was there, from the
    // tree, and tells the frame (WM_AE_COLLECTIONDELETED).
    bool DeleteCollection(const CString& strName);
    // The context menu at a screen point: Delete for a user collection.
    void ShowContextMenu(CPoint point);
    // The record of an item (its codes and texts).
    void GetItemInfo(HTREEITEM hItem, LibraryItemInfo& info);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTreeItemExpanded(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTreeBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTreeRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnCollectionAdded(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCollectionDeletedMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGlobalVarsChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPaneInit(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void CreateImageList();
    HTREEITEM InsertItem(const CString& strLabel, WORD nType, WORD nSubCode, const CString& strName,
                         const CString& strType, HTREEITEM hParent, bool bChildren);
    HTREEITEM InsertBlockPath(const CString& strRest, const CString& strPrefix, const CString& strPath,
                              HTREEITEM hParent);
    HTREEITEM FindChildByText(HTREEITEM hParent, const CString& strText) const;
    void AddVariablesBranch();
    void FillVariables();
    HTREEITEM AddCollectionsFolder();
    void FillCollections();
    void FillSystemBlocks();
    void ExpandBusObj(HTREEITEM hItem, const CString& strName, const CString& strType);
    bool IsUnloadedBusObj(HTREEITEM hItem) const;
    void SetFolderImage(HTREEITEM hItem);
    // Sends WM_AE_LIBSELCHANGED with the item's record (null: no item) to the frame.
    void TellFrame(HTREEITEM hItem);
    bool OnCollectionDeleted(const CString& strName);
    // Selects the item again: the frame hears of it even when it was selected.
    void Reselect(HTREEITEM hItem);
    // The drag of an item; -1 when it cannot be dragged.
    LRESULT BeginDrag(HTREEITEM hItem);

    CLibraryTree m_tree;
    ::CImageList m_images;
    COLORREF m_crMask = RGB(0, 255, 255);
    bool m_bShowLeaves = true;
    bool m_bQuiet = false; // selection notices are ignored
    HTREEITEM m_hLastBlock = nullptr;
    HTREEITEM m_hVariables = nullptr;
    HTREEITEM m_hCollections = nullptr;
    HTREEITEM m_hSystem = nullptr;
};

} // namespace blockwright
