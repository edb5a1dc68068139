/*
 * Extends a tree control with extra text columns, cell editing and a multi-selection that
 * remembers its order. Indexed access flattens the tree on each call, and the selection getters
 * work from one ordered list built on demand. Cell editing runs from a double-click or a direct
 * call through a begin notice to the parent, an edit box laid over the cell, and an end notice
 * whose answer decides if the text is stored. Parent handlers may delete the item, so it is looked
 * up in the tree again after each notice.
 */
#include <toolkit/sectreectrl.h>

#include <afx/cedit.h>
#include <afx/commctrl.h>
#include <afx/winmsg.h>
#include <afx/wndclass.h>

#include "cwnd_p.h"
#include "editwatch_p.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <utility>

IMPLEMENT_DYNAMIC(SECTreeCtrl, CTreeCtrl)

namespace {

// A dialog template's "SECTreeCtrl" control: a tree control with column texts.
CWnd* NewTreeCtrl()
{
    return new SECTreeCtrl;
}
// The constant exists for its initializer, which registers the class during static initialization.
const BOOL g_treeClassRegistered = AfxRegisterControlClass("SECTreeCtrl", NewTreeCtrl, WC_TREEVIEW);

// Each item newly selected in a multi-selection tree gets the next number of
// this counter in this role, so the selection can be listed in the order its
// items were selected (user-interface thread only).
constexpr int kSelectionOrderRole = Qt::UserRole + 32;
qulonglong g_selectionStamp = 0;

bool Holds(QTreeWidget* view, QTreeWidgetItem* item)
{
    if (!view || !item)
        return false;
    QTreeWidgetItemIterator it(view);
    // Only addresses are compared and item is never read, so the question can be put about an item
    // that may be gone.
    for (; *it; ++it)
        if (*it == item)
            return true;
    return false;
}

} // namespace

SECTreeCtrl::SECTreeCtrl() = default;
SECTreeCtrl::~SECTreeCtrl() = default;

BOOL SECTreeCtrl::EnableItem(HTREEITEM hItem, BOOL bEnable)
{
    QTreeWidgetItem* item = hItem ? ItemOf(hItem) : nullptr;
    if (!item)
        return FALSE;
    item->setFlags(bEnable ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
    return TRUE;
}

BOOL SECTreeCtrl::IsItemEnabled(HTREEITEM hItem) const
{
    const QTreeWidgetItem* item = hItem ? ItemOf(hItem) : nullptr;
    return item && (item->flags() & Qt::ItemIsEnabled);
}

BOOL SECTreeCtrl::SetItemText(HTREEITEM hItem, int nCol, LPCTSTR lpszText)
{
    if (!hItem || nCol < 0)
        return FALSE;
    if (nCol == 0)
        return CTreeCtrl::SetItemText(hItem, lpszText);
    // Kept by the item itself, shown beside the label once the column
    // exists: a handle is the item's address, which a later item may get
    // once this one is deleted, so nothing is kept by handle.
    QTreeWidgetItem* item = ItemOf(hItem);
    if (item == nullptr)
        return FALSE;
    item->setText(nCol, QString::fromUtf8(lpszText ? lpszText : ""));
    return TRUE;
}

int SECTreeCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth)
{
    auto* tree = qobject_cast<QTreeWidget*>(GetWidget());
    if (!tree || nCol < 0)
        return -1;
    const int count = m_nColumns;
    // A position past the end is pulled back: with 2 columns, nCol 7 gives col 2, the new third
    // column, and 2 is returned.
    const int col = std::min(nCol, count);
    if (col == count)
        ++m_nColumns;
    tree->setColumnCount(std::max(1, m_nColumns));
    const QString heading = QString::fromUtf8(lpszColumnHeading ? lpszColumnHeading : "");
    QTreeWidgetItem* header = tree->headerItem();
    header->setText(col, heading);
    const Qt::Alignment align = nFormat == LVCFMT_RIGHT    ? Qt::AlignRight
                                : nFormat == LVCFMT_CENTER ? Qt::AlignHCenter
                                                           : Qt::AlignLeft;
    header->setTextAlignment(col, align | Qt::AlignVCenter);
    tree->setHeaderHidden(false);
    // Otherwise the last column would stretch to fill the view and ignore the width set below.
    tree->header()->setStretchLastSection(false);
    // A negative width asks for the heading's own width plus 16 pixels.
    const int width = nWidth >= 0 ? nWidth : QFontMetrics(tree->font()).horizontalAdvance(heading) + 16;
    tree->setColumnWidth(col, width);
    return col;
}

int SECTreeCtrl::GetColumnCount() const
{
    return m_nColumns;
}

BOOL SECTreeCtrl::SetColumnWidth(int nCol, int cx)
{
    auto* tree = qobject_cast<QTreeWidget*>(GetWidget());
    if (!tree || nCol < 0 || nCol >= m_nColumns || cx < 0)
        return FALSE;
    tree->setColumnWidth(nCol, cx);
    return TRUE;
}

int SECTreeCtrl::GetColumnWidth(int nCol) const
{
    auto* tree = qobject_cast<QTreeWidget*>(GetWidget());
    return tree && nCol >= 0 && nCol < m_nColumns ? tree->columnWidth(nCol) : 0;
}

CString SECTreeCtrl::GetItemString(HTREEITEM hItem, int nCol) const
{
    if (!hItem || nCol < 0)
        return CString();
    if (nCol == 0)
        return CTreeCtrl::GetItemText(hItem);
    const QTreeWidgetItem* item = ItemOf(hItem);
    // An item may hold fewer texts than the tree has columns; the missing ones read as empty.
    if (item == nullptr || nCol >= item->columnCount())
        return CString();
    return CString(item->text(nCol).toUtf8().constData());
}

CString SECTreeCtrl::GetItemText(int nIndex, int nCol) const
{
    return GetItemString(GetItemAt(nIndex), nCol);
}

void SECTreeCtrl::Collect(HTREEITEM hFirst, std::vector<HTREEITEM>& out) const
{
    // Depth first, parent before children: roots A and B with A1 and A2 under A come out as A, A1,
    // A2, B, so GetItemAt(2) is A2.
    for (HTREEITEM item = hFirst; item; item = GetNextSiblingItem(item)) {
        out.push_back(item);
        Collect(GetChildItem(item), out);
    }
}

HTREEITEM SECTreeCtrl::GetItemAt(int nIndex) const
{
    // The list is rebuilt at each call; an index stays valid only until items are added, moved or
    // removed.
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
    // Only this item's branch is opened; its siblings stay as they are.
    Expand(hItem, TVE_EXPAND);
    for (HTREEITEM child = GetChildItem(hItem); child; child = GetNextSiblingItem(child))
        ExpandCompletely(child);
}

BOOL SECTreeCtrl::EnableMultiSelect(BOOL bEnable)
{
    auto* view = qobject_cast<QTreeWidget*>(GetWidget());
    if (!view)
        return FALSE;
    view->setSelectionMode(bEnable ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // Connected only when the mode goes from off to on, so enabling it again while on adds no
    // second handler.
    if (bEnable && !m_bMultiSelect) {
        QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                         [view](const QItemSelection& selected, const QItemSelection&) {
                             for (const QModelIndex& index : selected.indexes()) {
                                 // A selected row brings one index per column; column 0 alone is
                                 // stamped, so a three-column row takes one number, not three.
                                 if (QTreeWidgetItem* item = view->itemFromIndex(index); item && index.column() == 0)
                                     item->setData(0, kSelectionOrderRole, ++g_selectionStamp);
                             }
                         });
    }
    m_bMultiSelect = bEnable;
    return TRUE;
}

std::vector<HTREEITEM> SECTreeCtrl::SelectedInOrder() const
{
    std::vector<HTREEITEM> items;
    auto* view = qobject_cast<QTreeWidget*>(GetWidget());
    if (!view)
        return items;
    if (!m_bMultiSelect) {
        if (const HTREEITEM selected = GetSelectedItem())
            items.push_back(selected);
        return items;
    }
    QList<QTreeWidgetItem*> selected = view->selectedItems();
    // Stable: items selected together (a Shift range) keep their tree order.
    std::stable_sort(selected.begin(), selected.end(), [](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        // Selecting C and then adding A with Ctrl stamps them 1 and 2, so C comes first. Items
        // selected before stamping began read as 0 and lead the list.
        return a->data(0, kSelectionOrderRole).toULongLong() < b->data(0, kSelectionOrderRole).toULongLong();
    });
    for (QTreeWidgetItem* item : selected)
        items.push_back(HandleOf(item));
    return items;
}

UINT SECTreeCtrl::GetSelectedCount() const
{
    return static_cast<UINT>(SelectedInOrder().size());
}

HTREEITEM SECTreeCtrl::GetFirstSelectedItem() const
{
    const std::vector<HTREEITEM> items = SelectedInOrder();
    return items.empty() ? nullptr : items.front();
}

HTREEITEM SECTreeCtrl::GetNextSelectedItem(HTREEITEM hItem) const
{
    const std::vector<HTREEITEM> items = SelectedInOrder();
    // An item no longer selected is not found and ends the walk, so a loop that deselects items
    // should fetch the next one first.
    const auto it = std::find(items.begin(), items.end(), hItem);
    return it == items.end() || it + 1 == items.end() ? nullptr : *(it + 1);
}

CEdit* SECTreeCtrl::EditCell(HTREEITEM hItem, int nCol)
{
    if (nCol == 0)
        return EditLabel(hItem);
    auto* view = qobject_cast<QTreeWidget*>(GetWidget());
    QTreeWidgetItem* item = ItemOf(hItem);
    if (!view || !Holds(view, item) || nCol < 0 || nCol >= m_nColumns)
        return nullptr;
    // One cell edit at a time: an open one is closed first, with its text offered to the parent,
    // not cancelled.
    if (m_pCellEdit)
        EndCellEdit(false);
    const CString strText = GetItemString(hItem, nCol);
    SECNMTVCELLEDIT nm{};
    nm.hItem = hItem;
    nm.iCol = nCol;
    // Points into strText, which has to outlive the notification.
    nm.pszText = strText.GetString();
    nm.lParam = static_cast<LPARAM>(GetItemData(hItem));
    // A nonzero answer from the parent refuses the edit.
    if (afxui::NotifyParent(view, nm.hdr, SECTVN_BEGINCELLEDIT) != 0)
        return nullptr;
    // The parent may have deleted the item while it was asked.
    if (!Holds(view, item))
        return nullptr;
    // Scrolling comes first because visualItemRect depends on the scroll position.
    view->scrollToItem(item);
    const QRect row = view->visualItemRect(item);
    QRect cell(view->header()->sectionViewportPosition(nCol), row.top(), view->header()->sectionSize(nCol),
               row.height());
    // From viewport to control coordinates, which puts the edit below the header.
    cell.translate(view->viewport()->pos());
    // At least 60 wide and slightly taller than the row: a cell at left 100, top 50, sized 40 by
    // 18, has bottom 67 and gives (100, 48, 160, 70).
    const CRect rc(cell.left(), cell.top() - 2, cell.left() + std::max(cell.width(), 60), cell.bottom() + 3);
    auto edit = std::make_unique<CEdit>();
    if (!edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rc, this, 2))
        return nullptr;
    edit->SetWindowText(strText);
    edit->SetSel(0, -1);
    QWidget* w = edit->GetWidget();
    w->raise();
    w->installEventFilter(new afxui::EditEndWatch(w, [this](bool bCancel) { EndCellEdit(bCancel); }));
    w->setFocus(Qt::OtherFocusReason);
    // Stored only now, so a failed creation above leaves no cell marked as being edited.
    m_pCellEdit = std::move(edit);
    m_hCellItem = hItem;
    m_nCellCol = nCol;
    return m_pCellEdit.get();
}

BOOL SECTreeCtrl::EndCellEditNow(BOOL bCancel)
{
    if (!m_pCellEdit)
        return FALSE;
    EndCellEdit(bCancel != FALSE);
    return TRUE;
}

void SECTreeCtrl::EndCellEdit(bool bCancel)
{
    // The flag turns away a nested call while the first is still closing the edit.
    if (!m_pCellEdit || m_bEndingCell)
        return;
    m_bEndingCell = true;
    CString strText;
    m_pCellEdit->GetWindowText(strText);
    // The edit closes first: no more key or focus events from it.
    QWidget* w = m_pCellEdit->GetWidget();
    // Read before hide(), which would take the focus away.
    const bool hadFocus = w != nullptr && w->hasFocus();
    if (w != nullptr) {
        afxui::EditEndWatch::RemoveFrom(w);
        w->hide();
    }
    // Parked, not destroyed: this may be running inside the edit's own event, by way of the watch
    // callback. It lives until the next ended edit replaces it.
    m_pEndedCellEdit = std::move(m_pCellEdit);
    // Copied out and reset before the parent is told, so its handler finds no edit open and can
    // start another.
    const HTREEITEM hItem = m_hCellItem;
    const int nCol = m_nCellCol;
    m_hCellItem = nullptr;
    m_nCellCol = -1;
    m_bEndingCell = false;
    auto* view = qobject_cast<QTreeWidget*>(GetWidget());
    if (!Holds(view, ItemOf(hItem)))
        return;
    if (hadFocus)
        view->setFocus(Qt::OtherFocusReason);
    SECNMTVCELLEDIT nm{};
    nm.hItem = hItem;
    nm.iCol = nCol;
    // Null tells the parent that the edit was cancelled.
    nm.pszText = bCancel ? nullptr : strText.GetString();
    nm.lParam = static_cast<LPARAM>(GetItemData(hItem));
    // The text is stored only if the parent answers nonzero, the edit was not cancelled and the
    // item survived the handler.
    if (afxui::NotifyParent(view, nm.hdr, SECTVN_ENDCELLEDIT) != 0 && !bCancel && Holds(view, ItemOf(hItem)))
        SetItemText(hItem, nCol, strText);
}

LRESULT SECTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDBLCLK && (GetStyle() & TVS_EDITLABELS) && m_nColumns > 1) {
        auto* view = qobject_cast<QTreeWidget*>(GetWidget());
        // The message gives control coordinates; itemAt and the header lookup expect viewport
        // ones.
        const QPoint at =
            view ? view->viewport()->mapFrom(view, QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) : QPoint();
        QTreeWidgetItem* item = view ? view->itemAt(at) : nullptr;
        const int column = view ? view->header()->logicalIndexAt(at.x()) : -1;
        // Column 0 and empty space go on to the base class. For other columns the double-click is
        // used up here even if EditCell returns null.
        if (item && column > 0) {
            EditCell(HandleOf(item), column);
            return 0;
        }
    }
    return CTreeCtrl::WindowProc(message, wParam, lParam);
}
