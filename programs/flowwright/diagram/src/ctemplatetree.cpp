/*
 * Passes double clicks and right-button releases on a tree item to the control bar, then lets the
 * base class handle the mouse message. Clicks beside an item, or made while m_pControlBar is null,
 * go straight to the base class.
 */
#include <flowwrightdiagram/ctemplatetree.h>

#include <afx/ctreectrl.h>
#include <afx/cwnd.h>
#include <afx/winmsg.h>

namespace flowwright {

CTemplateTreeOwner::~CTemplateTreeOwner() = default;

IMPLEMENT_DYNAMIC(CTemplateTree, ZTTreeCtrl)

BEGIN_MESSAGE_MAP(CTemplateTree, ZTTreeCtrl)
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

CTemplateTree::CTemplateTree() = default;

CTemplateTree::~CTemplateTree() = default;

// HitTest can name an item for a point on its row but off its icon and label. The flags narrow
// that down, so the blank space beside a label gives null.
HTREEITEM CTemplateTree::ItemHit(CPoint point) const
{
    UINT nFlags = 0;
    const HTREEITEM hItem = HitTest(point, &nFlags);
    return hItem != nullptr && (nFlags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)) != 0 ? hItem
                                                                                                           : nullptr;
}

void CTemplateTree::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // The bar may rebuild or close the tree: the tree acts on the click only
    // while its window lives.
    const HWND hWnd = m_hWnd;
    if (const HTREEITEM hItem = ItemHit(point); hItem != nullptr && m_pControlBar != nullptr) {
        m_pControlBar->OnItemDoubleClick(hItem);
        if (!::IsWindow(hWnd))
            return;
    }
    ZTTreeCtrl::OnLButtonDblClk(nFlags, point);
}

void CTemplateTree::OnRButtonUp(UINT nFlags, CPoint point)
{
    // Copied beforehand because the handler may destroy this window, after which no member may be
    // read.
    const HWND hWnd = m_hWnd;
    if (const HTREEITEM hItem = ItemHit(point); hItem != nullptr && m_pControlBar != nullptr) {
        m_pControlBar->OnItemRightClick(hItem);
        if (!::IsWindow(hWnd))
            return;
    }
    ZTTreeCtrl::OnRButtonUp(nFlags, point);
}

} // namespace flowwright
