// Small touches the window layer's controls do not offer themselves: images
// in a combo box's items, the list's single-selection style after creation,
// and pictures on push buttons.
#pragma once

#include <afx/cbutton.h>
#include <afx/ccombobox.h>
#include <afx/cimagelist.h>
#include <afx/clistctrl.h>

namespace qvcommon2 {

// Shows image nImage of the list beside item nItem of the combo box.
void SetComboItemImage(CComboBox& combo, int nItem, const CImageList& images, int nImage);
// Switches the list between single and extended selection.
void SetListSingleSelect(CListCtrl& list, bool bSingle);
// Gives the button the style's up or down arrow.
void SetButtonArrow(CButton& button, bool bUp);
// Makes the list tell its parent when it gains the focus (NM_SETFOCUS in
// WM_NOTIFY), which the window layer's list does not do itself.
void NotifyFocusGained(CListCtrl& list);
// Gives the button a BITMAP resource of the current resource handle as its picture.
void SetButtonBitmap(CButton& button, UINT nBitmapID);

} // namespace qvcommon2
