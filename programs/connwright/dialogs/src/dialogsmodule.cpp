// Connwright's dialogs: the host's interface and the prefix search of their
// lists.
#include "dialogs_p.h"

#include <utils/ztstringarray.h>

#include <connwrightdialogs/connectordialoghost.h>

#include <afx/clistctrl.h>
#include <afx/commctrl.h>

#include <algorithm>
#include <vector>

namespace connwright {
namespace {

bool BeginsWith(const CString& strItem, const CString& strText)
{
    return strItem.Left(strText.GetLength()).CompareNoCase(strText) == 0;
}

} // namespace

IConnectorDialogHost::~IConnectorDialogHost() = default;

void SortNamesNoCase(std::vector<CString>& names)
{
    SortNoCase(names);
}

void FillNameList(CListCtrl& list, const CString& strTitle, int nWidth, const std::vector<CString>& names)
{
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, strTitle, LVCFMT_LEFT, nWidth);
    for (const CString& strName : names)
        list.InsertItem(list.GetItemCount(), strName);
}

int SelectedListItem(CListCtrl& list)
{
    return list.GetNextItem(-1, LVNI_SELECTED);
}

void SelectOnlyListItem(CListCtrl& list, int nItem)
{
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
    const int nFound = FindListPrefixFrom(list, strText, 0, 1);
    if (nFound >= 0)
        SelectOnlyListItem(list, nFound);
    return nFound;
}

int SearchListNext(CListCtrl& list, const CString& strText)
{
    if (strText.IsEmpty())
        return -1;
    const int nSelected = SelectedListItem(list);
    const int nFound = FindListPrefixFrom(list, strText, nSelected >= 0 ? nSelected + 1 : 1, 1);
    if (nFound >= 0)
        SelectOnlyListItem(list, nFound);
    return nFound;
}

int SearchListPrevious(CListCtrl& list, const CString& strText)
{
    if (strText.IsEmpty())
        return -1;
    const int nSelected = SelectedListItem(list);
    const int nFound = FindListPrefixFrom(list, strText, nSelected >= 0 ? nSelected - 1 : list.GetItemCount() - 2, -1);
    if (nFound >= 0)
        SelectOnlyListItem(list, nFound);
    return nFound;
}

} // namespace connwright
