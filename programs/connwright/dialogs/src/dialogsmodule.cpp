// Connwright's dialogs: the host's interface and the name lists.
#include "dialogs_p.h"

#include <utils/ztstringarray.h>

#include <connwrightdialogs/connectordialoghost.h>

#include <afx/clistctrl.h>
#include <afx/commctrl.h>

#include <algorithm>
#include <vector>

namespace connwright {

// Gives the host interface its destructor and the dialogs their shared sorting and filling of name
// lists.
IConnectorDialogHost::~IConnectorDialogHost() = default;

void SortNamesNoCase(std::vector<CString>& names)
{
    SortNoCase(names);
}

void FillNameList(CListCtrl& list, const CString& strTitle, int nWidth, const std::vector<CString>& names)
{
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // The column comes first because the items' text is shown in it. Each name goes in at the
    // current count, which keeps the given order.
    list.InsertColumn(0, strTitle, LVCFMT_LEFT, nWidth);
    for (const CString& strName : names)
        list.InsertItem(list.GetItemCount(), strName);
}

} // namespace connwright
