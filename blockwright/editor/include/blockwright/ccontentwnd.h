// The Content pane: the children of the item selected in the Library pane
// as large icons, the way a file browser shows a folder. From it the user
// drags blocks, system blocks, collections and variables onto the canvas,
// opens a library folder by double-clicking it, and deletes a collection
// from its context menu; selecting an entry tells the frame
// (WM_AE_CONTENTSELCHANGED), which shows it in the Properties pane.
//
// CContentWnd is the pane's window, created as a child of the frame's pane
// bar (Create); the frame relays WM_AE_LIBSELCHANGED from the Library pane
// to it.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <blockwright/libraryiteminfo.h>

#include <afx/cimagelist.h>
#include <afx/clistctrl.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace blockwright {

class BLOCKWRIGHTEDITOR_EXPORT CContentWnd : public CWnd {
    DECLARE_DYNAMIC(CContentWnd)
public:
    CContentWnd();
    ~CContentWnd() override;

    BOOL Create(CWnd* pParent, UINT nID, const RECT& rect = RECT{0, 0, 0, 0});

    CListCtrl& GetList() { return m_list; }
    ::CImageList* GetImageList() { return &m_images; }
    // The record of an entry, or null.
    const LibraryItemInfo* GetEntry(int nItem) const;
    // The image an entry shows (-1: none).
    int GetEntryImage(const LibraryItemInfo& entry) const;
    int GetFolderImage() const { return m_nFolderImage; }

    // Lists the children of the library item of the record (null: empties
    // the list); -1 for a record without tree or item.
    LRESULT ShowLibraryItem(const LibraryItemInfo* pItem);
    // The context menu at a screen point: Delete for a collection.
    void ShowContextMenu(CPoint point);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnLibSelChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCollectionNotice(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void BuildImageList();
    void Clear();
    void AddEntry(const LibraryItemInfo& entry);
    // The drag of an entry; -1 when it cannot start.
    LRESULT BeginDrag(int nItem);

    CListCtrl m_list;
    ::CImageList m_images;
    std::map<std::string, int> m_blockImages; // block path -> image index
    COLORREF m_crMask = RGB(0, 255, 255);
    CRect m_imageRect{0, 0, 32, 32};
    int m_nFolderImage = 0;
    std::vector<std::unique_ptr<LibraryItemInfo>> m_entries; // by item data
};

} // namespace blockwright
