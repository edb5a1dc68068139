// The search of the name lists as the person types in the search field and
// presses Find Next and Find Previous (Bowright's open dialog, Connwright's
// new-connector and save dialogs and its template wizard): an item matches
// when its first column begins with the search text, in any letter case.
// On a change of the text the first match from the top (an empty text
// matches the first item); find next and previous go from the item after
// or before the selected one (with nothing selected, from the second and
// the second-to-last item), do not wrap, and do nothing for an empty text.
// The match found becomes the only selected item, focused and scrolled
// into view; -1 when there is none, the selection then left as it was.
#pragma once

#include <utils/utils_export.h>

class CListCtrl;
class CString;

// The selected item of a single-selection list, -1 when none.
UTILS_EXPORT int SelectedListItem(CListCtrl& list);
// Makes the item the only selected one, focused and scrolled into view.
UTILS_EXPORT void SelectOnlyListItem(CListCtrl& list, int nItem);
// The first match from nFrom on, walking by nStep (1 or -1); -1 when none.
UTILS_EXPORT int FindListPrefixFrom(CListCtrl& list, const CString& strText, int nFrom, int nStep);
UTILS_EXPORT int SearchListFromStart(CListCtrl& list, const CString& strText);
UTILS_EXPORT int SearchListNext(CListCtrl& list, const CString& strText);
UTILS_EXPORT int SearchListPrevious(CListCtrl& list, const CString& strText);
