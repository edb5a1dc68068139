/*
 * Keeps a list of tab records beside the native control's items, matched by index, so that adding,
 * removing and relabelling touch both. The list is the record of truth and changes even when no
 * window exists; the native item follows only when there is one. The measuring methods read the
 * list's current labels and let a caller work out how wide the strip is and which label to cut
 * first.
 */
#include <toolkit/sec3dtabcontrol.h>

#include <afx/cdc.h>

namespace {

constexpr int kTabPadding = 12;      // per tab, around its label
constexpr int kAverageCharWidth = 7; // without a window to measure in

} // namespace

SEC3DTabControl::SEC3DTabControl() = default;
SEC3DTabControl::~SEC3DTabControl() = default;

int SEC3DTabControl::AddTab(LPCTSTR lpszLabel, CWnd* pClient)
{
    SECTab tab;
    tab.m_csLabel = lpszLabel;
    tab.m_csFullLabel = lpszLabel;
    tab.m_pClient = pClient;
    m_tabs.push_back(tab);
    const int index = GetTabCount() - 1;
    if (::IsWindow(m_hWnd))
        InsertItem(index, lpszLabel);
    return index;
}

BOOL SEC3DTabControl::RemoveTab(int nTab)
{
    if (nTab < 0 || nTab >= GetTabCount())
        return FALSE;
    m_tabs.erase(m_tabs.begin() + nTab);
    if (::IsWindow(m_hWnd))
        DeleteItem(nTab);
    return TRUE;
}

void SEC3DTabControl::UpdateLabels()
{
    if (!::IsWindow(m_hWnd))
        return;
    for (int i = 0; i < GetTabCount(); ++i) {
        TCITEM item{};
        item.mask = TCIF_TEXT;
        // Shows m_csLabel, which may be shortened; m_csFullLabel keeps the text as it was added.
        item.pszText = const_cast<LPTSTR>(GetTab(i).m_csLabel.GetString());
        SetItem(i, &item);
    }
}

void SEC3DTabControl::SizeTabs(int, int, int)
{
    UpdateLabels();
}

int SEC3DTabControl::MeasureLabel(const CString& strLabel) const
{
    auto* self = const_cast<SEC3DTabControl*>(this);
    if (::IsWindow(m_hWnd)) {
        if (CDC* dc = self->GetDC()) {
            CFont* old = dc->SelectObject(self->GetFont());
            const int width = dc->GetTextExtent(strLabel).cx;
            // The control's font goes out of the DC before the DC is released.
            dc->SelectObject(old);
            self->ReleaseDC(dc);
            return width;
        }
    }
    // "Files" gives 5 * 7 = 35, and MeasureTabs makes that 47 with padding.
    return strLabel.GetLength() * kAverageCharWidth;
}

int SEC3DTabControl::MeasureTabs() const
{
    int width = 0;
    for (const SECTab& tab : m_tabs)
        width += MeasureLabel(tab.m_csLabel) + kTabPadding;
    return width;
}

int SEC3DTabControl::GetTabToShorten() const
{
    int widest = 0;
    // Starting at -1 lets an empty label of width 0 count; on a tie the first tab wins, and with
    // no tabs the result is still 0.
    int widestWidth = -1;
    for (int i = 0; i < GetTabCount(); ++i) {
        const int width = MeasureLabel(GetTab(i).m_csLabel);
        if (width > widestWidth) {
            widest = i;
            widestWidth = width;
        }
    }
    return widest;
}
