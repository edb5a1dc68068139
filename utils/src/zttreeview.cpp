#include <utils/zttreeview.h>

#include <afx/commctrl.h>

IMPLEMENT_DYNCREATE(ZTTreeView, SECTreeView)

BEGIN_MESSAGE_MAP(ZTTreeView, SECTreeView)
END_MESSAGE_MAP()

ZTTreeView::ZTTreeView() = default;
ZTTreeView::~ZTTreeView() = default;

void ZTTreeView::SetItemOverlayImage(HTREEITEM hItem, int nOverlay)
{
    TVITEM item{};
    item.mask = TVIF_HANDLE | TVIF_STATE;
    item.hItem = hItem;
    item.state = INDEXTOOVERLAYMASK(static_cast<UINT>(nOverlay));
    item.stateMask = TVIS_OVERLAYMASK;
    GetTreeCtrl().SetItem(&item);
}

CString ZTTreeView::GetItemText(int nIndex, int nCol) const
{
    const SECTreeCtrl& tree = GetTreeCtrl();
    return tree.GetItemString(tree.GetItemAt(nIndex), nCol);
}

CString ZTTreeView::GetItemText(HTREEITEM hItem, int nCol) const
{
    // A virtual call: a derived view's override of the index form answers here too.
    return GetItemText(ItemIndex(hItem), nCol);
}
