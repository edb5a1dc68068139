// The helpers the map dialogs' lists share.
#include "dialogs_p.h"

#include <afx/clistctrl.h>
#include <afx/commctrl.h>
#include <afx/crect.h>

namespace mapwright {

// Acts on the lists through item states and keeps nothing between calls. A prefix search that hits
// passes its row to the selection routine here, so a found row and a row chosen by a caller end up
// selected the same way. The remaining routine sizes column 0, the one column these lists are
// searched by.
void SelectListItem(CListCtrl& list, int nItem, UINT nState)
{
    // A multiple-selection list keeps its other selected rows, so a caller wanting a single row
    // there deselects first.
    if ((list.GetStyle() & LVS_SINGLESEL) != 0)
        DeselectAllItems(list);
    list.SetItemState(nItem, nState, nState);
}

void DeselectAllItems(CListCtrl& list)
{
    // Item -1 addresses all items at once; the mask holds just the selected bit, so the focus
    // stays where it was.
    list.SetItemState(-1, 0, LVIS_SELECTED);
}

int FindListPrefix(CListCtrl& list, const CString& strText, int nStart, bool bDown)
{
    int nFound = -1;
    if (bDown) {
        LVFINDINFO info{};
        info.flags = LVFI_PARTIAL | LVFI_STRING;
        info.psz = strText;
        // The list's find starts after nStart, so -1 includes row 0, and passing the last hit
        // moves on to the next one.
        nFound = list.FindItem(&info, nStart);
    } else {
        const int nLength = strText.GetLength();
        // With nStart 0 or -1 the loop does not run and the result is a miss.
        for (int i = nStart - 1; i >= 0 && nFound < 0; --i)
            if (list.GetItemText(i, 0).Left(nLength).CompareNoCase(strText) == 0)
                nFound = i;
    }
    if (nFound >= 0) {
        list.EnsureVisible(nFound, FALSE);
        SelectListItem(list, nFound, LVIS_SELECTED | LVIS_FOCUSED);
    }
    return nFound;
}

void FitListColumn(CListCtrl& list)
{
    CRect client;
    list.GetClientRect(&client);
    list.SetColumnWidth(0, client.Width());
}

} // namespace mapwright
