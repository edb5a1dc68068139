// The tree list control: the tree model, its rows and the owner-drawn tree.
#include <qvcommon2/treelist.h>

#include <afx/cdc.h>
#include <afx/cwinapp.h>
#include <afx/wingdi.h>
#include <afx/winmsg.h>

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace {

constexpr int kIndent = 12;

// Paints each row of the list through the control's DrawItem, in the
// control's client coordinates.
class CTreeListDelegate : public QStyledItemDelegate {
public:
    CTreeListDelegate(CTreeList* pOwner, QTreeWidget* view) : QStyledItemDelegate(view), m_pOwner(pOwner), m_view(view)
    {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() != 0)
            return; // the whole row is drawn with column 0
        int width = 0;
        for (int c = 0; c < m_view->header()->count(); ++c)
            width += m_view->header()->sectionSize(c);
        const QPoint offset = m_view->viewport()->pos();
        CRect row(option.rect.left() + offset.x(), option.rect.top() + offset.y(),
                  option.rect.left() + offset.x() + width, option.rect.bottom() + 1 + offset.y());
        painter->save();
        painter->translate(-offset);
        CDC dc;
        dc.AttachPainter(painter);
        m_pOwner->DrawItem(&dc, index.row(), row, (option.state & QStyle::State_Selected) ? TRUE : FALSE);
        dc.ReleasePainter();
        painter->restore();
    }

private:
    CTreeList* m_pOwner;
    QTreeWidget* m_view;
};

} // namespace

BEGIN_MESSAGE_MAP(CTreeList, CListCtrl)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
END_MESSAGE_MAP()

CTreeList::CTreeList()
    : m_root(this),
      m_penTree(PS_SOLID, 1, GetSysColor(COLOR_INACTIVECAPTION)),
      m_penGrid(PS_SOLID, 1, GetSysColor(COLOR_INACTIVECAPTIONTEXT)),
      m_brushWindow(GetSysColor(COLOR_WINDOW))
{
    m_root.m_bExpanded = true;
}

CTreeList::~CTreeList()
{
    for (INT_PTR i = m_root.GetSize() - 1; i >= 0; --i)
        DestroyItem(m_root.GetChild(i), false);
    m_root.RemoveAll();
}

void CTreeList::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    if (auto* view = dynamic_cast<QTreeWidget*>(GetWidget()))
        view->setItemDelegate(new CTreeListDelegate(this, view));
}

CItemDesc* CTreeList::Resolve(HTREEITEM hItem, bool bRootAllowed) const
{
    if (hItem == nullptr || hItem == TVI_ROOT)
        return bRootAllowed ? const_cast<CItemDesc*>(&m_root) : nullptr;
    auto* pItem = reinterpret_cast<CItemDesc*>(hItem);
    if (m_live.count(pItem) == 0)
        return nullptr;
    return pItem;
}

int CTreeList::RowOf(const CItemDesc* pItem) const
{
    for (INT_PTR i = 0; i < m_rows.GetSize(); ++i)
        if (m_rows[i] == pItem)
            return static_cast<int>(i);
    return -1;
}

int CTreeList::LastVisibleRow(const CItemDesc* pItem) const
{
    const int row = RowOf(pItem);
    if (row < 0 && pItem != &m_root)
        return -1;
    if (pItem->m_bExpanded && pItem->GetSize() > 0) {
        int last = LastVisibleRow(pItem->GetChild(pItem->GetSize() - 1));
        if (last >= 0)
            return last;
    }
    return row;
}

void CTreeList::InsertRow(int nRow, CItemDesc* pItem)
{
    const CString first = pItem->m_texts.GetSize() > 0 ? pItem->m_texts[0] : CString();
    CListCtrl::InsertItem(nRow, first);
    for (INT_PTR c = 1; c < pItem->m_texts.GetSize(); ++c)
        CListCtrl::SetItemText(nRow, static_cast<int>(c), pItem->m_texts[c]);
    m_rows.InsertAt(nRow, static_cast<CObject*>(pItem)); // the element, not its children
}

void CTreeList::RemoveRow(int nRow)
{
    CListCtrl::DeleteItem(nRow);
    m_rows.RemoveAt(nRow);
}

HTREEITEM CTreeList::InsertItem(const TVINSERTSTRUCT* pInsert)
{
    if (pInsert == nullptr)
        return nullptr;
    CItemDesc* pParent = Resolve(pInsert->hParent, true);
    if (pParent == nullptr)
        return nullptr;
    const TVITEM& tv = pInsert->item;
    auto* pItem = new CItemDesc(this);
    pItem->m_texts.Add(tv.pszText != nullptr ? CString(tv.pszText) : CString());
    if (tv.mask & TVIF_IMAGE)
        pItem->m_nImage = tv.iImage;
    if (tv.mask & TVIF_SELECTEDIMAGE)
        pItem->m_nSelectedImage = tv.iSelectedImage;
    if (tv.mask & TVIF_PARAM)
        pItem->m_dwData = static_cast<DWORD_PTR>(tv.lParam);
    pItem->m_pParent = pParent;
    pItem->m_nDepth = pParent->m_nDepth + 1;

    int row = -1;
    if (pParent == &m_root)
        row = GetRowCount();
    else if (pParent->m_bExpanded && RowOf(pParent) >= 0)
        row = LastVisibleRow(pParent) + 1;
    pParent->Add(pItem);
    m_live.insert(pItem);
    if (row >= 0)
        InsertRow(row, pItem);
    return Handle(pItem);
}

int CTreeList::SetItem(HTREEITEM hItem, int nCol, LPCTSTR lpszText)
{
    CItemDesc* pItem = Resolve(hItem, false);
    if (pItem == nullptr || nCol < 0)
        return 0;
    if (pItem->m_texts.GetSize() <= nCol)
        pItem->m_texts.SetSize(nCol + 1);
    pItem->m_texts[nCol] = lpszText != nullptr ? lpszText : "";
    const int row = RowOf(pItem);
    if (row >= 0)
        return CListCtrl::SetItemText(row, nCol, pItem->m_texts[nCol]);
    return 1;
}

CString CTreeList::GetItemText(HTREEITEM hItem, int nCol) const
{
    CItemDesc* pItem = Resolve(hItem, false);
    if (pItem == nullptr || nCol < 0 || nCol >= pItem->m_texts.GetSize())
        return CString();
    return pItem->m_texts[nCol];
}

void CTreeList::DestroyItem(CItemDesc* pItem, bool bNotify)
{
    if (bNotify)
        OnDeleteItem(Handle(pItem));
    for (INT_PTR i = pItem->GetSize() - 1; i >= 0; --i)
        DestroyItem(pItem->GetChild(i), bNotify);
    pItem->RemoveAll();
    m_live.erase(pItem);
    delete pItem;
}

bool CTreeList::DeleteItem(HTREEITEM hItem)
{
    CItemDesc* pItem = Resolve(hItem, false);
    if (pItem == nullptr)
        return false;
    CollapseItem(pItem);
    const int row = RowOf(pItem);
    if (row >= 0)
        RemoveRow(row);
    CItemDesc* pParent = pItem->m_pParent;
    for (INT_PTR i = 0; i < pParent->GetSize(); ++i) {
        if (pParent->GetAt(i) == pItem) {
            pParent->RemoveAt(i);
            break;
        }
    }
    DestroyItem(pItem, true);
    return true;
}

void CTreeList::DeleteChildItemsOf(HTREEITEM hItem)
{
    CItemDesc* pItem = Resolve(hItem, true);
    if (pItem == nullptr)
        return;
    for (INT_PTR i = pItem->GetSize() - 1; i >= 0; --i)
        DeleteItem(Handle(pItem->GetChild(i)));
}

int CTreeList::ExpandItem(CItemDesc* pItem)
{
    if (pItem->GetSize() > 0 && pItem->m_bExpanded)
        return 0;
    pItem->m_bExpanded = true;
    const int row = pItem == &m_root ? -1 : RowOf(pItem);
    if (row < 0)
        return 1;
    for (INT_PTR i = 0; i < pItem->GetSize(); ++i) {
        CItemDesc* pChild = pItem->GetChild(i);
        // A child is shown collapsed, so its flag matches its (absent) rows.
        CollapseItem(pChild);
        InsertRow(row + 1 + static_cast<int>(i), pChild);
    }
    Invalidate();
    return 1;
}

int CTreeList::CollapseItem(CItemDesc* pItem)
{
    if (pItem->GetSize() > 0 && !pItem->m_bExpanded)
        return 0;
    for (INT_PTR i = 0; i < pItem->GetSize(); ++i)
        CollapseItem(pItem->GetChild(i));
    const int row = pItem == &m_root ? -1 : RowOf(pItem);
    if (row >= 0) {
        // The children's own subtrees are collapsed now: their rows follow this one.
        for (INT_PTR i = pItem->GetSize() - 1; i >= 0; --i) {
            const int childRow = RowOf(pItem->GetChild(i));
            if (childRow >= 0)
                RemoveRow(childRow);
        }
    }
    pItem->m_bExpanded = false;
    return 1;
}

int CTreeList::Expand(HTREEITEM hItem, UINT nCode)
{
    CItemDesc* pItem = Resolve(hItem, false);
    if (pItem == nullptr)
        return 0;
    switch (nCode) {
    case TVE_COLLAPSE: return CollapseItem(pItem);
    case TVE_EXPAND: return ExpandItem(pItem);
    case TVE_TOGGLE: return pItem->m_bExpanded ? CollapseItem(pItem) : ExpandItem(pItem);
    default: return 0;
    }
}

bool CTreeList::IsExpanded(HTREEITEM hItem) const
{
    CItemDesc* pItem = Resolve(hItem, true);
    return pItem != nullptr && pItem->m_bExpanded;
}

bool CTreeList::FindItem(HTREEITEM hItem, int& nRow) const
{
    CItemDesc* pItem = Resolve(hItem, false);
    nRow = pItem != nullptr ? RowOf(pItem) : -1;
    return nRow >= 0;
}

HTREEITEM CTreeList::FindItem(int nRow) const
{
    if (nRow < 0 || nRow >= GetRowCount())
        return nullptr;
    return Handle(static_cast<CItemDesc*>(m_rows[nRow]));
}

DWORD_PTR CTreeList::GetItemData(HTREEITEM hItem) const
{
    CItemDesc* pItem = Resolve(hItem, false);
    return pItem != nullptr ? pItem->m_dwData : 0;
}

HTREEITEM CTreeList::GetParentItem(HTREEITEM hItem) const
{
    CItemDesc* pItem = Resolve(hItem, false);
    if (pItem == nullptr)
        return nullptr;
    return pItem->m_pParent == &m_root ? TVI_ROOT : Handle(pItem->m_pParent);
}

HTREEITEM CTreeList::GetChildItem(HTREEITEM hItem, int nIndex) const
{
    CItemDesc* pItem = Resolve(hItem, true);
    if (pItem == nullptr || nIndex < 0 || nIndex >= pItem->GetSize())
        return nullptr;
    return Handle(pItem->GetChild(nIndex));
}

int CTreeList::GetChildCount(HTREEITEM hItem) const
{
    CItemDesc* pItem = Resolve(hItem, true);
    return pItem != nullptr ? static_cast<int>(pItem->GetSize()) : 0;
}

bool CTreeList::IsRootItem(HTREEITEM hItem) const
{
    CItemDesc* pItem = Resolve(hItem, false);
    return pItem != nullptr && pItem->m_pParent == &m_root;
}

HTREEITEM CTreeList::GetSelectedItem() const
{
    POSITION pos = GetFirstSelectedItemPosition();
    return pos != nullptr ? FindItem(GetNextSelectedItem(pos)) : nullptr;
}

int CTreeList::GetSelItems(int nMax, HTREEITEM* pItems) const
{
    int n = 0;
    POSITION pos = GetFirstSelectedItemPosition();
    while (pos != nullptr && n < nMax) {
        HTREEITEM h = FindItem(GetNextSelectedItem(pos));
        if (h != nullptr)
            pItems[n++] = h;
    }
    return n;
}

HTREEITEM CTreeList::GetItemAt(CPoint point) const
{
    return FindItem(HitTest(point));
}

bool CTreeList::GetItemVisibleRect(HTREEITEM hItem, CRect* pRect) const
{
    int row = -1;
    if (!FindItem(hItem, row))
        return false;
    const int top = GetTopIndex();
    const int page = GetCountPerPage();
    if (row < top || row > top + page)
        return false;
    CRect rc;
    GetItemRect(row, &rc, LVIR_BOUNDS);
    if (pRect != nullptr)
        *pRect = rc;
    return row < top + page;
}

void CTreeList::ScrollTo(HTREEITEM hItem)
{
    CItemDesc* pItem = Resolve(hItem, false);
    if (pItem == nullptr)
        return;
    // Topmost ancestor first, so each ancestor has its row when it expands.
    CObArray chain;
    for (CItemDesc* p = pItem->m_pParent; p != nullptr && p != &m_root; p = p->m_pParent)
        chain.InsertAt(0, static_cast<CObject*>(p));
    for (INT_PTR i = 0; i < chain.GetSize(); ++i) {
        auto* p = static_cast<CItemDesc*>(chain[i]);
        if (!p->m_bExpanded)
            ExpandItem(p);
    }
    POSITION pos = GetFirstSelectedItemPosition();
    while (pos != nullptr)
        SetItemState(GetNextSelectedItem(pos), 0, LVIS_SELECTED);
    const int row = RowOf(pItem);
    if (row >= 0) {
        SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EnsureVisible(row, FALSE);
    }
}

bool CTreeList::GetExpandBoxRect(HTREEITEM hItem, CRect& rcBox) const
{
    int row = -1;
    if (!FindItem(hItem, row))
        return false;
    CRect rc;
    if (!GetItemRect(row, &rc, LVIR_BOUNDS))
        return false;
    const int depth = reinterpret_cast<CItemDesc*>(hItem)->m_nDepth;
    const int middle = (rc.top + rc.bottom) / 2;
    const int left = rc.left + kIndent * (depth - 1);
    rcBox = CRect(left, middle - 4, left + 9, middle + 5);
    return true;
}

COLORREF CTreeList::GetItemTextNormalColor(HTREEITEM)
{
    return GetSysColor(COLOR_WINDOWTEXT);
}

COLORREF CTreeList::GetItemTextSelectedColor(HTREEITEM)
{
    return GetSysColor(COLOR_HIGHLIGHTTEXT);
}

void CTreeList::OnItemExpanded(HTREEITEM) {}

void CTreeList::OnDeleteItem(HTREEITEM) {}

void CTreeList::OnClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    HTREEITEM hItem = GetSelectedItem();
    CItemDesc* pItem = Resolve(hItem, false);
    if (pItem == nullptr || pItem->GetSize() == 0)
        return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect box;
    // The right and bottom edges lie outside the box.
    if (GetExpandBoxRect(hItem, box) && cursor.x >= box.left && cursor.x < box.right && cursor.y >= box.top &&
        cursor.y < box.bottom) {
        Expand(hItem, TVE_TOGGLE);
        OnItemExpanded(hItem);
    }
}

void CTreeList::DrawItem(CDC* pDC, int nRow, const CRect& rcRow, BOOL bSelected)
{
    HTREEITEM hItem = FindItem(nRow);
    CItemDesc* pItem = Resolve(hItem, false);
    if (pItem == nullptr)
        return;
    const int depth = pItem->m_nDepth;
    const int middle = (rcRow.top + rcRow.bottom) / 2;
    const int left = rcRow.left + kIndent * depth - 20;

    const int saved = pDC->SaveDC();
    pDC->FillSolidRect(CRect(left, rcRow.top + 1, rcRow.right, rcRow.bottom),
                       GetSysColor(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    pDC->SetTextColor(bSelected ? GetItemTextSelectedColor(hItem) : GetItemTextNormalColor(hItem));

    // The light grid: the row's bottom and the right edge of each column the item fills.
    pDC->SelectObject(&m_penGrid);
    pDC->MoveTo(rcRow.left, rcRow.bottom - 1);
    pDC->LineTo(rcRow.right, rcRow.bottom - 1);
    const int columns = GetColumnCount();
    const int texts = static_cast<int>(pItem->m_texts.GetSize());
    const int lines = texts < columns ? texts : columns;
    int x = rcRow.left;
    for (int c = 0; c < lines; ++c) {
        x += GetColumnWidth(c);
        const bool last = c == lines - 1;
        pDC->MoveTo(last ? x - 1 : x, last ? rcRow.top + 1 : rcRow.top);
        pDC->LineTo(last ? x - 1 : x, rcRow.bottom);
    }

    // The texts, one line, vertically centred.
    pDC->SetBkMode(TRANSPARENT);
    int colLeft = rcRow.left;
    for (int c = 0; c < columns; ++c) {
        const int width = GetColumnWidth(c);
        if (c < texts) {
            CRect rcText = c == 0 ? CRect(left + 18, rcRow.top, colLeft + width, rcRow.bottom)
                                  : CRect(colLeft + 5, rcRow.top, colLeft + width, rcRow.bottom);
            pDC->DrawText(pItem->m_texts[c], &rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        }
        colLeft += width;
    }

    // The tree, clipped to column 0.
    pDC->IntersectClipRect(0, rcRow.top, GetColumnWidth(0), rcRow.bottom);
    pDC->SelectObject(&m_penTree);
    pDC->SelectObject(&m_brushWindow);
    const CItemDesc* pParent = pItem->m_pParent;
    const bool lastChild = pParent->GetSize() > 0 && pParent->GetAt(pParent->GetSize() - 1) == pItem;
    if (depth > 1) {
        pDC->MoveTo(left, middle);
        pDC->LineTo(left + kIndent, middle);
        pDC->MoveTo(left, rcRow.top);
        pDC->LineTo(left, middle);
    }
    if (!lastChild) {
        pDC->MoveTo(left, middle);
        pDC->LineTo(left, rcRow.bottom);
    }
    if (pItem->GetSize() > 0) {
        if (pItem->m_bExpanded) {
            pDC->MoveTo(left + kIndent, rcRow.bottom);
            pDC->LineTo(left + kIndent, middle);
        }
        pDC->Rectangle(left + 8, middle - 4, left + 17, middle + 5);
        pDC->MoveTo(left + 10, middle);
        pDC->LineTo(left + 15, middle);
        if (!pItem->m_bExpanded) {
            pDC->MoveTo(left + 12, middle - 2);
            pDC->LineTo(left + 12, middle + 3);
        }
    }
    // The ancestors' lines, one cell further left each time.
    int cell = left - kIndent;
    for (const CItemDesc* p = pParent; p != nullptr && p != &m_root; p = p->m_pParent, cell -= kIndent) {
        const CItemDesc* pp = p->m_pParent;
        const bool pLast = pp->GetSize() > 0 && pp->GetAt(pp->GetSize() - 1) == p;
        const bool shown = pp == &m_root || RowOf(pp) >= 0;
        if (!pLast && shown) {
            pDC->MoveTo(cell, rcRow.top);
            pDC->LineTo(cell, rcRow.bottom);
        }
    }
    pDC->RestoreDC(saved);
}
