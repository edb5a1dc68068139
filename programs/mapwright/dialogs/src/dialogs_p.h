// What the sources of the map dialogs share: their resource library and
// the helpers of their lists.
#pragma once

#include <utils/resmodule.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

class CListCtrl;
class CMenu;

namespace mapwright {

class CMapwrightDoc;

// The library's resource library.
inline constexpr CResModule kDialogsResources("MapwrightDialogsRes.dll");

// Its handle, null when it was not found.
inline constexpr auto GetDialogsResourceModule = ResHandle<kDialogsResources>;

// Makes the library's resources current (templates are looked up there)
// and gives the previous handle back at the end of the scope.
using CDialogsResources = CResScopeOf<kDialogsResources>;

// A string of the library's resources, then of the others loaded.
inline constexpr auto DialogString = ResString<kDialogsResources>;

// Selects (and focuses) one item; in a single-selection list no other item
// stays selected.
void SelectListItem(CListCtrl& list, int nItem, UINT nState);
// Deselects every item.
void DeselectAllItems(CListCtrl& list);
// The prefix search of the name lists: downwards the list's own find of an
// item beginning with the text (any case) after nStart, not wrapping;
// upwards the items from nStart - 1 to 0 compared on the text's length. A
// found item is scrolled into view, selected and focused. The item or -1.
int FindListPrefix(CListCtrl& list, const CString& strText, int nStart, bool bDown);
// The column's width: the list's client width.
void FitListColumn(CListCtrl& list);

} // namespace mapwright
