/*
 * Keeps a tree of multi-column rows in one flat list, parents ahead of their descendants, and
 * handles its folding, scrolling, hit-testing and painting; a second class acts on the list when a
 * drag rests over it. Depth alone tells where a subtree ends, so inserting and folding are linear
 * walks over the rows. The rows left after folding, counted from the scroll position m_nTop, give
 * the geometry that painting and hit-testing share. The hover timer remembers the target under the
 * drag, and when its delay runs out it scrolls or expands the list through the same public calls.
 */
#include <afx/ctreelistitem.h>

#include <afx/cdc.h>
#include <afx/cgdiobject.h>
#include <afx/cimagelist.h>
#include <afx/cstringarray.h>

#include <QTimer>

#include <algorithm>

struct CTreeListItem::Row {
    // Grows on demand, so it can be shorter than the column count; missing cells read as empty
    // text.
    std::vector<CString> texts;
    DWORD_PTR data = 0;
    // An index into m_rows, not a pointer, so AddRow has to renumber it when rows shift.
    int parent = kRoot;
    int depth = 0;
    bool children = false;
    // True from the start, so the first child added shows without a call to Expand. IsExpanded
    // still reports false while there are no children.
    bool expanded = true;
    bool selected = false;
};

CTreeListItem::CTreeListItem() = default;
// Defined here, where Row is complete, because destroying the owned rows needs the full type.
CTreeListItem::~CTreeListItem() = default;

void CTreeListItem::InsertColumn(int nWidth)
{
    // Appends despite the name: columns run left to right in the order of the calls.
    m_columns.push_back(nWidth);
}

int CTreeListItem::GetColumnWidth(int nColumn) const
{
    return nColumn >= 0 && nColumn < GetColumnCount() ? m_columns[static_cast<size_t>(nColumn)] : 0;
}

// Returns the new row's index, which holds only until a later insert lands at or before it. An
// nParent out of range gives a top-level row at the very end.
int CTreeListItem::AddRow(int nParent, const CString& strText, DWORD_PTR dwData)
{
    auto row = std::make_unique<Row>();
    row->texts.push_back(strText);
    row->data = dwData;
    int at = static_cast<int>(m_rows.size());
    if (nParent >= 0 && nParent < GetRowCount()) {
        row->parent = nParent;
        row->depth = m_rows[static_cast<size_t>(nParent)]->depth + 1;
        m_rows[static_cast<size_t>(nParent)]->children = true;
        // After the parent's subtree as it stands.
        at = nParent + 1;
        // Skips everything deeper than the parent. With depths 0, 1, 0, 1 and parent 0, the walk
        // passes row 1, stops at row 2, and the new row becomes row 2.
        while (at < GetRowCount() && m_rows[static_cast<size_t>(at)]->depth > row->depth - 1)
            ++at;
        // Rows from the insertion point on move down by one, so links to them must follow. In the
        // example above, the last row's parent goes from 2 to 3. The new row is not in the list
        // yet, and its own parent lies before the insertion point, so neither needs adjusting.
        for (auto& other : m_rows)
            if (other->parent >= at)
                ++other->parent;
    }
    m_rows.insert(m_rows.begin() + at, std::move(row));
    return at;
}

void CTreeListItem::DeleteAllRows()
{
    m_rows.clear();
    // A scroll position kept from the old rows could lie past the end of a new, shorter list.
    // Columns stay.
    m_nTop = 0;
}

void CTreeListItem::SetItemText(int nRow, int nColumn, const CString& strText)
{
    if (nRow < 0 || nRow >= GetRowCount() || nColumn < 0)
        return;
    std::vector<CString>& texts = m_rows[static_cast<size_t>(nRow)]->texts;
    if (texts.size() <= static_cast<size_t>(nColumn))
        texts.resize(static_cast<size_t>(nColumn) + 1);
    texts[static_cast<size_t>(nColumn)] = strText;
}

CString CTreeListItem::GetItemText(int nRow, int nColumn) const
{
    if (nRow < 0 || nRow >= GetRowCount() || nColumn < 0)
        return CString();
    const std::vector<CString>& texts = m_rows[static_cast<size_t>(nRow)]->texts;
    return static_cast<size_t>(nColumn) < texts.size() ? texts[static_cast<size_t>(nColumn)] : CString();
}

DWORD_PTR CTreeListItem::GetItemData(int nRow) const
{
    // An index out of range yields 0, which looks the same as a row that stores 0.
    return nRow >= 0 && nRow < GetRowCount() ? m_rows[static_cast<size_t>(nRow)]->data : 0;
}

// With duplicate values the topmost row wins, and folded rows are searched too.
int CTreeListItem::FindData(DWORD_PTR dwData) const
{
    for (int i = 0; i < GetRowCount(); ++i)
        if (m_rows[static_cast<size_t>(i)]->data == dwData)
            return i;
    return -1;
}

int CTreeListItem::GetParent(int nRow) const
{
    return nRow >= 0 && nRow < GetRowCount() ? m_rows[static_cast<size_t>(nRow)]->parent : kRoot;
}

int CTreeListItem::GetDepth(int nRow) const
{
    return nRow >= 0 && nRow < GetRowCount() ? m_rows[static_cast<size_t>(nRow)]->depth : 0;
}

bool CTreeListItem::HasChildren(int nRow) const
{
    return nRow >= 0 && nRow < GetRowCount() && m_rows[static_cast<size_t>(nRow)]->children;
}

bool CTreeListItem::IsExpanded(int nRow) const
{
    return HasChildren(nRow) && m_rows[static_cast<size_t>(nRow)]->expanded;
}

// Returns true only when the state really changed; a row without children or one already in that
// state is left alone. Collapsing does not touch the flags of descendants, so they reappear as
// they were.
bool CTreeListItem::Expand(int nRow, bool bExpand)
{
    if (!HasChildren(nRow) || m_rows[static_cast<size_t>(nRow)]->expanded == bExpand)
        return false;
    m_rows[static_cast<size_t>(nRow)]->expanded = bExpand;
    ScrollBy(0); // the last page may have become shorter
    // Called for collapsing as well as expanding, once the flag and the scroll position are
    // settled.
    OnItemExpanded(nRow);
    return true;
}

// Indices of the rows not folded away, in display order, whether or not they are scrolled into
// view. With depths 0, 1, 2, 1 and row 1 collapsed, the result is 0, 1, 3.
std::vector<int> CTreeListItem::GetShownRows() const
{
    std::vector<int> shown;
    int nHiddenBelow = -1; // the depth under which rows are collapsed away
    for (int i = 0; i < GetRowCount(); ++i) {
        const Row& row = *m_rows[static_cast<size_t>(i)];
        if (nHiddenBelow >= 0 && row.depth > nHiddenBelow)
            continue;
        // Reaching a row no deeper than the collapsed one means its subtree is over.
        nHiddenBelow = -1;
        shown.push_back(i);
        if (row.children && !row.expanded)
            nHiddenBelow = row.depth;
    }
    return shown;
}

bool CTreeListItem::ScrollBy(int nRows)
{
    const int nShown = static_cast<int>(GetShownRows().size());
    // Counts whole rows only, and at least one. A height of 100 with rows of 18 gives 5, so 12
    // shown rows allow a top of at most 7.
    const int nPage = std::max(1, m_rect.Height() / std::max(1, m_nRowHeight));
    const int nTop = std::clamp(m_nTop + nRows, 0, std::max(0, nShown - nPage));
    const bool bMoved = nTop != m_nTop;
    m_nTop = nTop;
    return bMoved;
}

// Empty for a row that is folded away, above the scroll position or not wholly inside the list at
// the bottom. Callers take an empty rectangle to mean not visible.
CRect CTreeListItem::GetRowRect(int nRow) const
{
    const std::vector<int> shown = GetShownRows();
    const auto it = std::find(shown.begin(), shown.end(), nRow);
    if (it == shown.end())
        return CRect();
    const int index = static_cast<int>(it - shown.begin()) - m_nTop;
    if (index < 0)
        return CRect();
    const int top = m_rect.top + index * m_nRowHeight;
    if (top + m_nRowHeight > m_rect.bottom)
        return CRect();
    return CRect(m_rect.left, top, m_rect.right, top + m_nRowHeight);
}

CRect CTreeListItem::GetButtonRect(int nRow) const
{
    return GetButtonRect(nRow, GetRowRect(nRow));
}

// Takes a row rectangle already worked out, so painting need not rebuild the shown rows for each
// button. The box is 9 by 9, centred vertically: a row 18 high puts it 4 below the row's top.
CRect CTreeListItem::GetButtonRect(int nRow, const CRect& row) const
{
    if (row.IsRectEmpty() || !HasChildren(nRow))
        return CRect();
    const int left = row.left + 2 + GetDepth(nRow) * m_nIndent;
    const int top = row.top + (row.Height() - 9) / 2;
    return CRect(left, top, left + 9, top + 9);
}

// Gives the same rectangles as GetRowRect but walks the rows once for the whole page instead of
// once per row.
std::vector<std::pair<int, CRect>> CTreeListItem::GetVisibleRowRects() const
{
    std::vector<std::pair<int, CRect>> rects;
    const std::vector<int> shown = GetShownRows();
    for (size_t i = static_cast<size_t>(std::max(0, m_nTop)); i < shown.size(); ++i) {
        const int top = m_rect.top + (static_cast<int>(i) - m_nTop) * m_nRowHeight;
        if (top + m_nRowHeight > m_rect.bottom)
            break; // the rest lies below the list's end
        rects.emplace_back(shown[i], CRect(m_rect.left, top, m_rect.right, top + m_nRowHeight));
    }
    return rects;
}

int CTreeListItem::RowAt(CPoint point) const
{
    if (!m_rect.PtInRect(point))
        return -1;
    const std::vector<int> shown = GetShownRows();
    const int index = m_nTop + (point.y - m_rect.top) / std::max(1, m_nRowHeight);
    if (index < 0 || index >= static_cast<int>(shown.size()))
        return -1;
    const int nRow = shown[static_cast<size_t>(index)];
    // Rejects a point on the cut-off row at the bottom, which the division alone would accept
    // although it is not drawn.
    return GetRowRect(nRow).PtInRect(point) ? nRow : -1;
}

// Leaves other rows as they are, so a single selection needs DeselectAll first.
void CTreeListItem::SelectRow(int nRow, bool bSelect)
{
    if (nRow >= 0 && nRow < GetRowCount())
        m_rows[static_cast<size_t>(nRow)]->selected = bSelect;
}

void CTreeListItem::DeselectAll()
{
    for (auto& row : m_rows)
        row->selected = false;
}

bool CTreeListItem::IsSelected(int nRow) const
{
    return nRow >= 0 && nRow < GetRowCount() && m_rows[static_cast<size_t>(nRow)]->selected;
}

std::vector<int> CTreeListItem::GetSelectedRows() const
{
    std::vector<int> selected;
    for (int i = 0; i < GetRowCount(); ++i)
        if (m_rows[static_cast<size_t>(i)]->selected)
            selected.push_back(i);
    return selected;
}

void CTreeListItem::Draw(CDC* pDC) const
{
    // Restoring at the end undoes the clipping as well as the text colour and background mode that
    // DrawItem sets.
    const int nSaved = pDC->SaveDC();
    pDC->IntersectClipRect(&m_rect);
    for (const auto& [nRow, rect] : GetVisibleRowRects())
        DrawItem(pDC, nRow, rect);
    pDC->RestoreDC(nSaved);
}

CRect CTreeListItem::DrawButton(CDC* pDC, int nRow, const CRect& rect) const
{
    const CRect box = GetButtonRect(nRow, rect);
    if (!box.IsRectEmpty()) {
        pDC->Rectangle(&box);
        const CPoint mid = box.CenterPoint();
        pDC->MoveTo(box.left + 2, mid.y);
        pDC->LineTo(box.right - 2, mid.y);
        // The horizontal stroke alone is a minus; a collapsed row gets the vertical one too,
        // making a plus.
        if (!IsExpanded(nRow)) {
            pDC->MoveTo(mid.x, box.top + 2);
            pDC->LineTo(mid.x, box.bottom - 2);
        }
    }
    return box;
}

void CTreeListItem::DrawItem(CDC* pDC, int nRow, const CRect& rect) const
{
    const bool bSelected = IsSelected(nRow);
    if (bSelected)
        pDC->FillSolidRect(&rect, GetSysColor(COLOR_HIGHLIGHT));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawButton(pDC, nRow, rect);
    int left = rect.left + 2;
    const int nColumns = std::max(1, GetColumnCount());
    for (int c = 0; c < nColumns; ++c) {
        // Without columns, the first text gets the full row width.
        const int width = GetColumnCount() > 0 ? GetColumnWidth(c) : rect.Width();
        CRect cell(left, rect.top, left + width, rect.bottom);
        // Clears the button: 13 minus its width of 9 leaves a gap of 4. Rows without a button are
        // shifted as well, so siblings line up. Only the left edge moves, which keeps later
        // columns aligned at any depth.
        if (c == 0)
            cell.left += GetDepth(nRow) * m_nIndent + 13;
        pDC->DrawText(GetItemText(nRow, c), &cell, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        left += width;
    }
}

void CTreeListItem::OnItemExpanded(int) {}

// Stacks the names into one image, one band per name. The caller owns the result; null comes back
// for an empty array or when a bitmap or list step fails.
CImageList* CTreeListItem::CreateDragImage(const CStringArray& names)
{
    const INT_PTR n = names.GetSize();
    if (n == 0)
        return nullptr;
    CDC screen;
    screen.CreateCompatibleDC(nullptr);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    // Every name measured as one line: the widest and the tallest.
    int w = 1, h = 1;
    for (INT_PTR i = 0; i < n; ++i) {
        CRect r(0, 0, 1, 1);
        memory.DrawText(names[i], &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        w = std::max(w, r.Width());
        h = std::max(h, r.Height());
    }
    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(&screen, w, static_cast<int>(n) * h))
        return nullptr;
    CBitmap* pOld = memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, w, static_cast<int>(n) * h, RGB(255, 255, 255));
    memory.SetBkMode(TRANSPARENT);
    memory.SetTextColor(RGB(0, 0, 0));
    for (INT_PTR i = 0; i < n; ++i) {
        // Every band has the height of the tallest name: at 16, the second name occupies 16 to 32.
        CRect band(0, static_cast<int>(i) * h, w, static_cast<int>(i + 1) * h);
        memory.DrawText(names[i], &band, DT_SINGLELINE | DT_NOPREFIX);
    }
    // The bitmap must be out of the device context before the image list can read it and before it
    // is destroyed.
    memory.SelectObject(pOld);
    auto pList = std::make_unique<CImageList>();
    if (!pList->Create(w, static_cast<int>(n) * h, ILC_COLORDDB | ILC_MASK, 0, 2) ||
        pList->Add(&bitmap, RGB(0, 0, 0)) < 0)
        return nullptr;
    return pList.release();
}

struct CDragHoverTimer::Data {
    QTimer timer;
    // Not owned: the list has to outlive the hover, or Leave has to be called before it goes.
    CTreeListItem* pList = nullptr;
    // The latest position, kept so that Fire can look up the row again after the list has moved.
    CPoint point;
    int nRow = -1;
    int nBand = 0; // -1 top band, 1 bottom band, 0 neither
};

CDragHoverTimer::CDragHoverTimer() : m_d(std::make_unique<Data>())
{
    // One shot per start, so repeated scrolling depends on Fire starting it again.
    m_d->timer.setSingleShot(true);
    // Never before the 400 ms (a coarse timer may fire a little early).
    m_d->timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_d->timer, &QTimer::timeout, [this] { Fire(); });
}

CDragHoverTimer::~CDragHoverTimer() = default;

// Meant for every drag movement; a null list ends the hover. Only a change of list, row or band
// starts the delay afresh.
void CDragHoverTimer::Over(CTreeListItem* pList, CPoint point)
{
    int nRow = -1, nBand = 0;
    if (pList != nullptr) {
        nRow = pList->RowAt(point);
        // Only the height counts here, and the top is tested first, so it wins where the two bands
        // overlap in a low list.
        if (point.y < pList->m_rect.top + kEdgeBand)
            nBand = -1;
        else if (point.y >= pList->m_rect.bottom - kEdgeBand)
            nBand = 1;
    }
    const bool bSame = pList == m_d->pList && nRow == m_d->nRow && nBand == m_d->nBand;
    m_d->point = point;
    // Small movements on one target let the running delay continue; restarting it each time would
    // hold it off for as long as the mouse moves.
    if (bSame && (m_d->timer.isActive() || pList == nullptr))
        return;
    m_d->pList = pList;
    m_d->nRow = nRow;
    m_d->nBand = nBand;
    if (pList == nullptr || (nBand == 0 && nRow < 0))
        m_d->timer.stop();
    else if (!bSame)
        m_d->timer.start(static_cast<int>(kDelayMs));
}

void CDragHoverTimer::Leave()
{
    m_d->timer.stop();
    m_d->pList = nullptr;
    m_d->nRow = -1;
    m_d->nBand = 0;
}

bool CDragHoverTimer::IsArmed() const
{
    return m_d->timer.isActive();
}

void CDragHoverTimer::Fire()
{
    CTreeListItem* pList = m_d->pList;
    if (pList == nullptr)
        return;
    bool bChanged = false;
    // A band takes precedence over the row in it, so a collapsed row at the edge scrolls and does
    // not open.
    if (m_d->nBand != 0) {
        bChanged = pList->ScrollBy(m_d->nBand);
        // While the drag rests in the band, the list goes on scrolling.
        if (bChanged)
            m_d->timer.start(static_cast<int>(kDelayMs));
    } else if (m_d->nRow >= 0 && pList->HasChildren(m_d->nRow) && !pList->IsExpanded(m_d->nRow)) {
        bChanged = pList->Expand(m_d->nRow, true);
    }
    if (bChanged) {
        // What lies under the resting point now.
        m_d->nRow = pList->RowAt(m_d->point);
        if (m_changed)
            m_changed(pList);
    }
}
