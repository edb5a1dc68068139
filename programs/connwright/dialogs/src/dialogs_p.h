// What the sources of Connwright's dialogs share: their resource library
// and the prefix search of their lists (exported for the library's tests).
#pragma once

#include <connwrightdialogs/connwrightdialogs_export.h>

#include <utils/resmodule.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

#include <vector>

class CListCtrl;

namespace connwright {

// The library's resource library.
inline constexpr CResModule kConnwrightDialogsResources("ConnwrightDialogsRes.dll");

// Makes the library's resources current (templates are looked up there)
// and gives the previous handle back at the end of the scope.
using CConnwrightDialogsResources = CResScopeOf<kConnwrightDialogsResources>;

// A string of the library's resources, then of the others loaded.
inline constexpr auto ConnwrightDialogString = ResString<kConnwrightDialogsResources>;

// Sorts names ignoring case; names equal but for case keep their order.
void SortNamesNoCase(std::vector<CString>& names);
// Sets the list up as one column of names (full-row selection, the
// column's title and width) and adds the names in their order.
void FillNameList(CListCtrl& list, const CString& strTitle, int nWidth, const std::vector<CString>& names);

// The selected item of a single-selection list, -1 when none.
CONNWRIGHTDIALOGS_EXPORT int SelectedListItem(CListCtrl& list);
// Makes the item the only selected one, focused and scrolled into view.
CONNWRIGHTDIALOGS_EXPORT void SelectOnlyListItem(CListCtrl& list, int nItem);
// The first item from nFrom on, walking by nStep (1 or -1), whose text
// begins with the text (ignoring case); -1 when none.
CONNWRIGHTDIALOGS_EXPORT int FindListPrefixFrom(CListCtrl& list, const CString& strText, int nFrom, int nStep);
// The search of the name lists: on a change of the search text the first
// item that begins with it (an empty text matches the first item); find
// next and previous from the item after or before the selected one (with
// nothing selected from the second and the second-to-last item). The item
// found is selected; -1 when none (the selection is then left as it was).
CONNWRIGHTDIALOGS_EXPORT int SearchListFromStart(CListCtrl& list, const CString& strText);
CONNWRIGHTDIALOGS_EXPORT int SearchListNext(CListCtrl& list, const CString& strText);
CONNWRIGHTDIALOGS_EXPORT int SearchListPrevious(CListCtrl& list, const CString& strText);

} // namespace connwright
