#include <toolkit/sectreectrl.h>

#include <afx/commctrl.h>
#include <afx/wndclass.h>

IMPLEMENT_DYNAMIC(SECTreeCtrl, CTreeCtrl)

namespace {

// A dialog template's "SECTreeCtrl" control: a tree control with column texts.
CWnd* NewTreeCtrl()
{
    return new SECTreeCtrl;
}
const BOOL g_treeClassRegistered = AfxRegisterControlClass("SECTreeCtrl", NewTreeCtrl, WC_TREEVIEW);

} // namespace

SECTreeCtrl::SECTreeCtrl() = default;
SECTreeCtrl::~SECTreeCtrl() = default;

BOOL SECTreeCtrl::SetItemText(HTREEITEM hItem, int nCol, LPCTSTR lpszText)
{
    if (!hItem || nCol < 0)
        return FALSE;
    if (nCol == 0)
        return CTreeCtrl::SetItemText(hItem, lpszText);
    m_columns[hItem][nCol] = lpszText ? lpszText : "";
    return TRUE;
}

CString SECTreeCtrl::GetItemString(HTREEITEM hItem, int nCol) const
{
    if (!hItem || nCol < 0)
        return CString();
    if (nCol == 0)
        return CTreeCtrl::GetItemText(hItem);
    const auto item = m_columns.find(hItem);
    if (item == m_columns.end())
        return CString();
    const auto column = item->second.find(nCol);
    return column == item->second.end() ? CString() : column->second;
}

CString SECTreeCtrl::GetItemText(int nIndex, int nCol) const
{
    return GetItemString(GetItemAt(nIndex), nCol);
}

void SECTreeCtrl::Collect(HTREEITEM hFirst, std::vector<HTREEITEM>& out) const
{
    for (HTREEITEM item = hFirst; item; item = GetNextSiblingItem(item)) {
        out.push_back(item);
        Collect(GetChildItem(item), out);
    }
}

HTREEITEM SECTreeCtrl::GetItemAt(int nIndex) const
{
    std::vector<HTREEITEM> items;
    Collect(GetRootItem(), items);
    return nIndex >= 0 && nIndex < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(nIndex)] : nullptr;
}

int SECTreeCtrl::ItemIndex(HTREEITEM hItem) const
{
    std::vector<HTREEITEM> items;
    Collect(GetRootItem(), items);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == hItem)
            return static_cast<int>(i);
    }
    return -1;
}

void SECTreeCtrl::ExpandCompletely(HTREEITEM hItem)
{
    if (!hItem)
        return;
    Expand(hItem, TVE_EXPAND);
    for (HTREEITEM child = GetChildItem(hItem); child; child = GetNextSiblingItem(child))
        ExpandCompletely(child);
}
