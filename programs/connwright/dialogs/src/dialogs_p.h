// What the sources of Connwright's dialogs share: their resource library
// and the prefix search of their lists (the name lists' search of Utils).
#pragma once

#include <connwrightdialogs/connwrightdialogs_export.h>

#include <utils/listsearch.h>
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

// The search of the name lists (utils/listsearch.h).
using ::FindListPrefixFrom;
using ::SearchListFromStart;
using ::SearchListNext;
using ::SearchListPrevious;
using ::SelectedListItem;
using ::SelectOnlyListItem;

} // namespace connwright
