/*
 * Puts a veto in front of tab changes: ActivateTab asks the notify window first and moves on only
 * if the answer is 0. The member m_nCurrentTab follows the accepted tab and is what a refusal
 * returns to. GetInsideRect works out the page area left beside the tab strip.
 */
#include <blockwright/cactivitytabwnd.h>

#include <blockwright/aemessages.h>

#include <toolkit/sec3dtabcontrol.h>

namespace blockwright {

IMPLEMENT_DYNCREATE(CActivityTabWnd, SEC3DTabWnd)

CActivityTabWnd::CActivityTabWnd() = default;

CActivityTabWnd::CActivityTabWnd(CWnd* pNotifyWnd) : m_pNotifyWnd(pNotifyWnd) {}

CActivityTabWnd::~CActivityTabWnd() = default;

void CActivityTabWnd::ActivateTab(CWnd* pWnd, int nIndex)
{
    if (m_pNotifyWnd == nullptr)
        return;
    // The old index and the new one are sent before anything changes. With no tab accepted yet the
    // old index is negative, and a refusal then clears the strip's selection.
    if (m_pNotifyWnd->SendMessage(WM_AE_TABCHANGING, static_cast<WPARAM>(m_nCurrentTab), static_cast<LPARAM>(nIndex)) !=
        0) {
        // Refused: the current tab is shown again (the strip follows).
        if (m_nCurrentTab >= 0)
            SEC3DTabWnd::ActivateTab(GetPage(m_nCurrentTab), m_nCurrentTab);
        else if (m_pTabCtrl != nullptr)
            m_pTabCtrl->SetCurSel(-1);
        return;
    }
    SEC3DTabWnd::ActivateTab(pWnd, nIndex);
    int active = -1;
    // Recorded only if the base class really made the tab active.
    if (GetActiveTab(active) && active == nIndex)
        m_nCurrentTab = nIndex;
}

void CActivityTabWnd::GetInsideRect(CRect& rect)
{
    GetClientRect(&rect);
    // The gap between strip and page, turned into an overlap when pages lie under the tabs. With a
    // strip 20 high at the bottom, the bottom edge moves up 23, or 17 with the overlap.
    const int a = (GetTabCtrlStyle() & TWS_PAGES_UNDER_TABS) ? -3 : 3;
    const int h = m_cyTabs;
    const int w = m_cyTabs;
    if (GetTabCtrlStyle() & TWS_TABS_ON_BOTTOM) {
        rect.top += 10;
        rect.bottom -= h + a;
        rect.left += 8;
        rect.right -= 9;
    } else if (GetTabCtrlStyle() & TWS_TABS_ON_TOP) {
        rect.top += h + a;
        rect.bottom -= 6;
        rect.left += 8;
        rect.right -= 9;
    } else if (GetTabCtrlStyle() & TWS_TABS_ON_LEFT) {
        rect.top += 6;
        rect.bottom -= 8;
        rect.left += w + a;
        rect.right -= 9;
    } else {
        rect.top += 6;
        rect.bottom -= 8;
        rect.left += 9;
        rect.right -= w + a;
    }
}

} // namespace blockwright
