/*
 * Drives a QTabBar through the interface of a tab control. The methods fetch the bar afresh from
 * the window's widget, and without a bar queries and changes report a failure value. Inserting,
 * deleting and selecting from code run with the bar's signals blocked, so they don't set off the
 * slots that answer a user's click. An item's lParam lives in the tab's data as a qintptr and is
 * read back from there.
 */
#include <afx/ctabctrl.h>

#include "cwnd_p.h"
#include "qtconv_p.h"

#include <QTabBar>

#include <cstring>

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

namespace {

QTabBar* Tabs(const CWnd* w)
{
    return qobject_cast<QTabBar*>(w->GetWidget());
}

} // namespace

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_TABCONTROL, "", dwStyle, rect, pParentWnd, nID);
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    return InsertItem(TCIF_TEXT, nItem, lpszItem, 0, 0);
}

LONG CTabCtrl::InsertItem(int nItem, TCITEM* pTabCtrlItem)
{
    if (!pTabCtrlItem)
        return -1;
    // pszText is read only when the mask announces it, since a caller may leave it unset
    // otherwise.
    return InsertItem(pTabCtrlItem->mask, nItem, (pTabCtrlItem->mask & TCIF_TEXT) ? pTabCtrlItem->pszText : "",
                      pTabCtrlItem->iImage, pTabCtrlItem->lParam);
}

LONG CTabCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int, LPARAM lParam)
{
    QTabBar* t = Tabs(this);
    if (!t || nItem < 0)
        return -1;
    // The first tab put into an empty bar becomes current, which would emit currentChanged.
    const QSignalBlocker block(t);
    // A position past the end appends: with 3 tabs, nItem 10 becomes 3, and the caller gets the
    // index really used.
    const int index =
        t->insertTab(std::min(nItem, t->count()), (nMask & TCIF_TEXT) ? afxui::QText(lpszItem) : QString());
    if (nMask & TCIF_PARAM)
        t->setTabData(index, QVariant::fromValue<qintptr>(lParam));
    return index;
}

BOOL CTabCtrl::DeleteItem(int nItem)
{
    QTabBar* t = Tabs(this);
    if (!t || nItem < 0 || nItem >= t->count())
        return FALSE;
    const QSignalBlocker block(t);
    t->removeTab(nItem);
    return TRUE;
}

BOOL CTabCtrl::DeleteAllItems()
{
    QTabBar* t = Tabs(this);
    if (!t)
        return FALSE;
    const QSignalBlocker block(t);
    while (t->count())
        t->removeTab(0);
    return TRUE;
}

BOOL CTabCtrl::GetItem(int nItem, TCITEM* pTabCtrlItem) const
{
    QTabBar* t = Tabs(this);
    if (!t || !pTabCtrlItem || nItem < 0 || nItem >= t->count())
        return FALSE;
    if ((pTabCtrlItem->mask & TCIF_TEXT) && pTabCtrlItem->pszText && pTabCtrlItem->cchTextMax > 0) {
        // cchTextMax counts bytes including the terminator: a text of 10 bytes with cchTextMax 8
        // gives 7 bytes and the '\0' at index 7.
        const QByteArray bytes = t->tabText(nItem).toUtf8();
        const int n = std::min(static_cast<int>(bytes.size()), pTabCtrlItem->cchTextMax - 1);
        std::memcpy(pTabCtrlItem->pszText, bytes.constData(), static_cast<std::size_t>(n));
        pTabCtrlItem->pszText[n] = '\0';
    }
    // A tab inserted without TCIF_PARAM has no data, and the conversion then gives 0.
    if (pTabCtrlItem->mask & TCIF_PARAM)
        pTabCtrlItem->lParam = static_cast<LPARAM>(t->tabData(nItem).value<qintptr>());
    return TRUE;
}

BOOL CTabCtrl::SetItem(int nItem, TCITEM* pTabCtrlItem)
{
    QTabBar* t = Tabs(this);
    if (!t || !pTabCtrlItem || nItem < 0 || nItem >= t->count())
        return FALSE;
    if (pTabCtrlItem->mask & TCIF_TEXT)
        t->setTabText(nItem, afxui::QText(pTabCtrlItem->pszText));
    if (pTabCtrlItem->mask & TCIF_PARAM)
        t->setTabData(nItem, QVariant::fromValue<qintptr>(pTabCtrlItem->lParam));
    return TRUE;
}

int CTabCtrl::GetItemCount() const
{
    QTabBar* t = Tabs(this);
    return t ? t->count() : 0;
}

int CTabCtrl::GetCurSel() const
{
    QTabBar* t = Tabs(this);
    return t ? t->currentIndex() : -1;
}

int CTabCtrl::SetCurSel(int nItem)
{
    QTabBar* t = Tabs(this);
    if (!t || nItem < 0 || nItem >= t->count())
        return -1;
    // Read before the change, as the caller gets the previous selection; -1 can also mean that no
    // tab was current.
    const int old = t->currentIndex();
    const QSignalBlocker block(t);
    t->setCurrentIndex(nItem);
    return old;
}

BOOL CTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const
{
    QTabBar* t = Tabs(this);
    if (!t || nItem < 0 || nItem >= t->count())
        return FALSE;
    // RECT's right and bottom lie one past the last pixel, while QRect::right() is the last pixel:
    // left 10 and width 50 must give 60, not 59.
    const QRect r = t->tabRect(nItem);
    *lpRect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return TRUE;
}

void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT lpRect)
{
    QTabBar* t = Tabs(this);
    const int tabHeight = t ? t->sizeHint().height() : 0;
    constexpr int kMargin = 2;
    // The two branches are exact inverses. With a bar 24 high, a window top of 0 becomes a page
    // top of 26 (24 + 2), and bLarger takes 26 back to 0.
    if (bLarger) {
        lpRect->top -= tabHeight + kMargin;
        lpRect->left -= kMargin;
        lpRect->right += kMargin;
        lpRect->bottom += kMargin;
    } else {
        lpRect->top += tabHeight + kMargin;
        lpRect->left += kMargin;
        lpRect->right -= kMargin;
        lpRect->bottom -= kMargin;
    }
}

int CTabCtrl::HitTest(POINT pt) const
{
    QTabBar* t = Tabs(this);
    return t ? t->tabAt(QPoint(pt.x, pt.y)) : -1;
}
