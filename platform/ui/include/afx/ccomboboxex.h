// CComboBoxEx: a combo box whose items carry pictures of an image list (the
// item's image, and the one it shows while selected in the list) beside
// their text and pointer-sized data. The image list stays the caller's; a
// new one redraws the pictures of every item. Dialog templates name it by
// its class name WC_COMBOBOXEX. The plain combo box operations (selection,
// texts, item data, search) work on it as on any combo box.
#pragma once

#include <afx/ccombobox.h>
#include <afx/commctrl.h>

class CImageList;

class PLATFORMUI_EXPORT CComboBoxEx : public CComboBox {
    DECLARE_DYNAMIC(CComboBoxEx)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // The list the items' image numbers refer to; returns the previous one.
    CImageList* SetImageList(CImageList* pImageList);
    CImageList* GetImageList() const;
    // Inserts at pItem->iItem (-1: at the end) what its mask names; returns
    // the index, or CB_ERR.
    int InsertItem(const COMBOBOXEXITEM* pItem);
    // Changes what the mask names of the item pItem->iItem.
    BOOL SetItem(const COMBOBOXEXITEM* pItem);
    // Fills what the mask names (the text into pszText, at most cchTextMax
    // bytes with its terminating zero).
    BOOL GetItem(COMBOBOXEXITEM* pItem) const;
    // Removes the item; returns the number left, or CB_ERR.
    int DeleteItem(int nIndex);
};
