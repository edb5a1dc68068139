/*
 * Shows one page window at a time beside a tab strip placed on any of four edges. Pages and strip
 * items share one index, and m_nActiveTab names the visible page, or is -1 for none. A user's
 * click arrives in OnNotify and a program's choice goes to ActivateTab directly, so both end in
 * the same switch, which tells the parent. Changes of size, tabs or selection lead to
 * RecalcLayout, which measures the strip before it places the strip and the active page.
 */
#include <toolkit/sec3dtabwnd.h>

#include <toolkit/sec3dtabcontrol.h>

#include <afx/commctrl.h>

#include <QTabBar>

#include <algorithm>

IMPLEMENT_DYNAMIC(SEC3DTabWnd, CWnd)

BEGIN_MESSAGE_MAP(SEC3DTabWnd, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

QTabBar* Strip(const SEC3DTabControl* pTabCtrl)
{
    // Null when there is no control or its widget is not a QTabBar, so callers test this one
    // result.
    return pTabCtrl ? qobject_cast<QTabBar*>(pTabCtrl->GetWidget()) : nullptr;
}

} // namespace

SEC3DTabWnd::SEC3DTabWnd() = default;

SEC3DTabWnd::~SEC3DTabWnd()
{
    // The window is destroyed while its C++ object is still whole; the object is deleted
    // afterwards.
    if (m_pTabCtrl && ::IsWindow(m_pTabCtrl->m_hWnd))
        m_pTabCtrl->DestroyWindow();
    delete m_pTabCtrl;
}

BOOL SEC3DTabWnd::Create(CWnd* pParentWnd, const RECT& rect, UINT nID, DWORD dwTabCtrlStyle)
{
    // Stored before the window is made, because a size message during creation can reach
    // RecalcLayout, which reads the style.
    m_dwTabCtrlStyle = dwTabCtrlStyle;
    if (!CreateEx(0, nullptr, "", (pParentWnd ? WS_CHILD : WS_OVERLAPPEDWINDOW) | WS_VISIBLE, rect, pParentWnd, nID))
        return FALSE;
    if (!CreateTabCtrl(m_dwTabCtrlStyle, nID + 1))
        return FALSE;
    if (QTabBar* strip = Strip(m_pTabCtrl)) {
        // Bottom wins over top and top over left; with none of the three set the tabs go right.
        // GetInsideRect and RecalcLayout test in the same order and must stay in step with this.
        strip->setShape((m_dwTabCtrlStyle & TWS_TABS_ON_BOTTOM) ? QTabBar::RoundedSouth
                        : (m_dwTabCtrlStyle & TWS_TABS_ON_TOP)  ? QTabBar::RoundedNorth
                        : (m_dwTabCtrlStyle & TWS_TABS_ON_LEFT) ? QTabBar::RoundedWest
                                                                : QTabBar::RoundedEast);
    }
    RecalcLayout();
    return TRUE;
}

BOOL SEC3DTabWnd::CreateTabCtrl(DWORD dwStyle, UINT nID)
{
    delete m_pTabCtrl;
    m_pTabCtrl = new SEC3DTabControl;
    if (!m_pTabCtrl->Create(dwStyle | WS_CHILD | WS_VISIBLE, CRect(), this, nID)) {
        delete m_pTabCtrl;
        // Null again after a failure, so the other methods see that there is no strip.
        m_pTabCtrl = nullptr;
        return FALSE;
    }
    return TRUE;
}

int SEC3DTabWnd::AddTab(CWnd* pWnd, LPCTSTR lpszLabel)
{
    if (!m_pTabCtrl || !pWnd)
        return -1;
    const int index = m_pTabCtrl->AddTab(lpszLabel, pWnd);
    m_pages.push_back(pWnd);
    // A new page stays hidden until ActivateTab picks it; adding the first tab does not select it.
    pWnd->ShowWindow(SW_HIDE);
    RecalcLayout();
    return index;
}

BOOL SEC3DTabWnd::RemoveTab(int nIndex)
{
    if (!m_pTabCtrl || nIndex < 0 || nIndex >= GetTabCount())
        return FALSE;
    // Taken before the erase, since the page must still be hidden after it has left the list.
    CWnd* page = m_pages[static_cast<std::size_t>(nIndex)];
    m_pages.erase(m_pages.begin() + nIndex);
    m_pTabCtrl->RemoveTab(nIndex);
    if (page && page->GetSafeHwnd())
        page->ShowWindow(SW_HIDE);
    if (m_nActiveTab == nIndex) {
        // The old index now means another page, so it is cleared before a neighbour is chosen.
        // Removing active tab 2 activates 1; removing active tab 0 activates the tab that moved
        // into 0. Removing tab 1 while 3 is active only renumbers the active tab to 2.
        m_nActiveTab = -1;
        if (!m_pages.empty())
            ActivateTab(nIndex > 0 ? nIndex - 1 : 0);
    } else if (m_nActiveTab > nIndex) {
        --m_nActiveTab;
    }
    RecalcLayout();
    return TRUE;
}

CWnd* SEC3DTabWnd::GetPage(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetTabCount() ? m_pages[static_cast<std::size_t>(nIndex)] : nullptr;
}

BOOL SEC3DTabWnd::GetActiveTab(int& nIndex) const
{
    nIndex = m_nActiveTab;
    return m_nActiveTab >= 0;
}

BOOL SEC3DTabWnd::GetActiveTab(CWnd*& pWnd) const
{
    pWnd = GetPage(m_nActiveTab);
    return pWnd != nullptr;
}

void SEC3DTabWnd::EnableTab(int nIndex, BOOL bEnable)
{
    if (QTabBar* strip = Strip(m_pTabCtrl); strip && nIndex >= 0 && nIndex < strip->count())
        strip->setTabEnabled(nIndex, bEnable != FALSE);
}

BOOL SEC3DTabWnd::IsTabEnabled(int nIndex) const
{
    QTabBar* strip = Strip(m_pTabCtrl);
    return strip && nIndex >= 0 && nIndex < strip->count() && strip->isTabEnabled(nIndex);
}

void SEC3DTabWnd::ActivateTab(CWnd* pWnd, int nIndex)
{
    // The window and the index must name the same page; a mismatch or an index of -1 changes
    // nothing.
    if (nIndex < 0 || nIndex >= GetTabCount() || pWnd != GetPage(nIndex))
        return;
    // Set before SetCurSel, so that a selection notice coming back finds the index already current
    // and OnNotify does not start a second switch.
    m_nActiveTab = nIndex;
    for (CWnd* page : m_pages)
        if (page != pWnd && page->GetSafeHwnd())
            page->ShowWindow(SW_HIDE);
    if (m_pTabCtrl && m_pTabCtrl->GetCurSel() != nIndex)
        m_pTabCtrl->SetCurSel(nIndex);
    // The page gets its final rectangle before it is shown.
    RecalcLayout();
    if (pWnd->GetSafeHwnd())
        pWnd->ShowWindow(SW_SHOW);
    if (CWnd* parent = GetParent())
        parent->SendMessage(TCM_TABSEL, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(pWnd->GetSafeHwnd()));
}

int SEC3DTabWnd::GetTabHeight()
{
    QTabBar* strip = Strip(m_pTabCtrl);
    if (!strip)
        return 0;
    const QSize hint = strip->sizeHint();
    // A strip at the left or right takes up width, so its thickness is the hint's width there.
    const bool side = !(m_dwTabCtrlStyle & (TWS_TABS_ON_BOTTOM | TWS_TABS_ON_TOP));
    return side ? hint.width() : hint.height();
}

void SEC3DTabWnd::GetInsideRect(CRect& rect)
{
    GetClientRect(&rect);
    // Uses the thickness from the last RecalcLayout and does not measure again.
    const int size = m_cyTabs;
    if (m_dwTabCtrlStyle & TWS_TABS_ON_BOTTOM)
        rect.bottom -= size;
    else if (m_dwTabCtrlStyle & TWS_TABS_ON_TOP)
        rect.top += size;
    else if (m_dwTabCtrlStyle & TWS_TABS_ON_LEFT)
        rect.left += size;
    else
        rect.right -= size;
}

void SEC3DTabWnd::RecalcLayout()
{
    if (!GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    // Must come before both rectangles below. With a client of 300 by 200 and bottom tabs 24 high,
    // the strip gets 176 to 200 and the page 0 to 176.
    m_cyTabs = GetTabHeight();
    if (m_pTabCtrl && m_pTabCtrl->GetSafeHwnd()) {
        CRect strip = client;
        if (m_dwTabCtrlStyle & TWS_TABS_ON_BOTTOM)
            strip.top = strip.bottom - m_cyTabs;
        else if (m_dwTabCtrlStyle & TWS_TABS_ON_TOP)
            strip.bottom = strip.top + m_cyTabs;
        else if (m_dwTabCtrlStyle & TWS_TABS_ON_LEFT)
            strip.right = strip.left + m_cyTabs;
        else
            strip.left = strip.right - m_cyTabs;
        m_pTabCtrl->MoveWindow(&strip);
    }
    CRect inside;
    GetInsideRect(inside);
    // A client smaller than the strip turns the rectangle inside out: height 10 less 24 gives a
    // bottom of -14, which is swapped with the top here.
    inside.NormalizeRect();
    if (CWnd* page = GetPage(m_nActiveTab); page && page->GetSafeHwnd())
        page->MoveWindow(&inside);
}

BOOL SEC3DTabWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (m_pTabCtrl && header && header->hwndFrom == m_pTabCtrl->GetSafeHwnd() && header->code == TCN_SELCHANGE) {
        const int index = m_pTabCtrl->GetCurSel();
        // Equal when the change came from ActivateTab itself.
        if (index != m_nActiveTab)
            ActivateTab(GetPage(index), index);
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}

void SEC3DTabWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}
