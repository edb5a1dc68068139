#include <utils/zttreectrl.h>

#include <afx/commctrl.h>
#include <afx/wndclass.h>

IMPLEMENT_DYNAMIC(ZTTreeCtrl, SECTreeCtrl)

namespace {

// A dialog template's "ZTTreeCtrl" control: the multi-column tree.
CWnd* NewZTTreeCtrl()
{
    return new ZTTreeCtrl;
}
const BOOL g_ztTreeClassRegistered = AfxRegisterControlClass("ZTTreeCtrl", NewZTTreeCtrl, WC_TREEVIEW);

} // namespace

ZTTreeCtrl::ZTTreeCtrl() = default;
ZTTreeCtrl::~ZTTreeCtrl() = default;

void ZTTreeCtrl::SetItemOverlayImage(HTREEITEM hItem, int nOverlay)
{
    TVITEM item{};
    item.mask = TVIF_HANDLE | TVIF_STATE;
    item.hItem = hItem;
    item.state = INDEXTOOVERLAYMASK(static_cast<UINT>(nOverlay));
    item.stateMask = TVIS_OVERLAYMASK;
    SetItem(&item);
}

CString ZTTreeCtrl::GetItemText(int nIndex, int nCol) const
{
    return GetItemString(GetItemAt(nIndex), nCol);
}

CString ZTTreeCtrl::GetItemText(HTREEITEM hItem, int nCol) const
{
    return GetItemString(hItem, nCol);
}

BOOL ZTTreeCtrl::ExpandAll()
{
    const HTREEITEM root = GetRootItem();
    if (!root)
        return FALSE;
    ExpandCompletely(root);
    return TRUE;
}

#if !SUITE_EARLIER_GENERATION
CString ZTTreeCtrl::GetFirstSelectedText(int nCol) const
{
    const HTREEITEM item = GetFirstSelectedItem();
    return item ? GetItemString(item, nCol) : CString();
}
#endif
