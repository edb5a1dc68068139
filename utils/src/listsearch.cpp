/*
 * Finds list rows whose first column begins with a text, ignoring case, and selects the row found.
 * The search functions differ only in start row and direction, and don't wrap around at the ends.
 * They return the row or -1, and a failed search leaves the selection as it was.
 */
#include <utils/listsearch.h>

#include <afx/clistctrl.h>
#include <afx/cstring.h>

namespace {

bool BeginsWith(const CString& strItem, const CString& strText)
{
    // An empty text matches every row, so SearchListFromStart then selects row 0.
    return strItem.Left(strText.GetLength()).CompareNoCase(strText) == 0;
}

int SelectFound(CListCtrl& list, int nFound)
{
    if (nFound >= 0)
        SelectOnlyListItem(list, nFound);
    return nFound;
}

} // namespace

int SelectedListItem(CListCtrl& list)
{
    return list.GetNextItem(-1, LVNI_SELECTED);
}

void SelectOnlyListItem(CListCtrl& list, int nItem)
{
    // Index -1 addresses all rows; clearing them first leaves a single selection in a multi-select
    // list.
    list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(nItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisible(nItem, FALSE);
}

int FindListPrefixFrom(CListCtrl& list, const CString& strText, int nFrom, int nStep)
{
    const int nCount = list.GetItemCount();
    for (int i = nFrom; i >= 0 && i < nCount; i += nStep)
        if (BeginsWith(list.GetItemText(i, 0), strText))
            return i;
    return -1;
}

int SearchListFromStart(CListCtrl& list, const CString& strText)
{
    return SelectFound(list, FindListPrefixFrom(list, strText, 0, 1));
}

int SearchListNext(CListCtrl& list, const CString& strText)
{
    if (strText.IsEmpty())
        return -1;
    const int nSelected = SelectedListItem(list);
    // Starts behind the selected row so the same hit isn't found again. With no selection it
    // starts at row 1.
    return SelectFound(list, FindListPrefixFrom(list, strText, nSelected >= 0 ? nSelected + 1 : 1, 1));
}

int SearchListPrevious(CListCtrl& list, const CString& strText)
{
    if (strText.IsEmpty())
        return -1;
    const int nSelected = SelectedListItem(list);
    // With no selection the search starts at the last row but one: row 3 of 5 rows, counted from
    // 0.
    return SelectFound(list,
                       FindListPrefixFrom(list, strText, nSelected >= 0 ? nSelected - 1 : list.GetItemCount() - 2, -1));
}
