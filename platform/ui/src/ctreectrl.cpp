#include <afx/ctreectrl.h>

#include <afx/cedit.h>
#include <afx/winstyles.h>

#include "cwnd_p.h"
#include "editwatch_p.h"
#include "imagelist_p.h"
#include "qtconv_p.h"

#include <QBrush>
#include <QCursor>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QModelIndex>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_set>
#include <utility>

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {

constexpr int kTreeDataRole = Qt::UserRole + 1;
constexpr int kTreeStateRole = Qt::UserRole + 2;
constexpr int kTreeImageRole = Qt::UserRole + 3;
constexpr int kTreeSelImageRole = Qt::UserRole + 4;
constexpr int kTreeExpandedOnceRole = Qt::UserRole + 5;

class TreeView : public QTreeWidget {
public:
    explicit TreeView(QWidget* parent) : QTreeWidget(parent)
    {
        setColumnCount(1);
        setHeaderHidden(true);
        setContextMenuPolicy(Qt::CustomContextMenu);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSelectionMode(QAbstractItemView::SingleSelection);
    }

    // The sibling nStep places after (before, when negative) an item, or
    // nullptr. A walk over the siblings asks this at every step: the place
    // of the item the last call answered with is tried first (checked, so a
    // tree changed since only costs the search), and a walk costs a step an
    // item rather than a search of the siblings each (5,000 top-level items:
    // 12.5 million comparisons).
    QTreeWidgetItem* SiblingOf(QTreeWidgetItem* item, int nStep)
    {
        QTreeWidgetItem* parent = item->parent();
        auto at = [&](int i) -> QTreeWidgetItem* {
            if (i < 0)
                return nullptr;
            return parent ? parent->child(i) : topLevelItem(i);
        };
        int i = at(m_nSiblingGuess) == item ? m_nSiblingGuess
                                            : (parent ? parent->indexOfChild(item) : indexOfTopLevelItem(item));
        if (i < 0)
            return nullptr;
        QTreeWidgetItem* sibling = at(i + nStep);
        if (sibling)
            m_nSiblingGuess = i + nStep;
        return sibling;
    }

    void FillItem(TVITEM& out, QTreeWidgetItem* item)
    {
        out = TVITEM{};
        out.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
        out.hItem = CTreeCtrl::HandleOf(item);
        if (item) {
            out.lParam = static_cast<LPARAM>(item->data(0, kTreeDataRole).value<qintptr>());
            out.state = item->data(0, kTreeStateRole).toUInt() | (item->isExpanded() ? TVIS_EXPANDED : 0u) |
                        (item->isSelected() ? TVIS_SELECTED : 0u);
        }
    }

    LRESULT NotifyTree(UINT code, QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem, UINT action)
    {
        NMTREEVIEW nm{};
        nm.action = action;
        FillItem(nm.itemOld, oldItem);
        FillItem(nm.itemNew, newItem);
        return afxui::NotifyParent(this, nm.hdr, code);
    }

    // Asks the parent before the selection moves to another item
    // (TVN_SELCHANGING); a non-zero answer keeps the selection where it is.
    bool MaySelect(QTreeWidgetItem* target, UINT action)
    {
        QTreeWidgetItem* current = currentItem();
        if (target == nullptr || target == current)
            return true;
        return NotifyTree(TVN_SELCHANGING, current, target, action) == 0;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        NMTVKEYDOWN nm{};
        nm.wVKey = static_cast<WORD>(afxui::VirtualKey(event->key()));
        afxui::NotifyParent(this, nm.hdr, TVN_KEYDOWN);
        QTreeWidget::keyPressEvent(event);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        m_pressAt = event->position().toPoint();
        // A press on an item selects it, unless the parent refuses; a press
        // left of the item's text (its expand button) only expands.
        QTreeWidgetItem* item = itemAt(m_pressAt);
        const bool onButton = item != nullptr && item->childCount() > 0 && m_pressAt.x() < visualItemRect(item).left();
        if (item != nullptr && !onButton && (item->flags() & Qt::ItemIsSelectable) && !MaySelect(item, TVC_BYMOUSE)) {
            event->accept();
            return;
        }
        QTreeWidget::mousePressEvent(event);
    }

    // The keys that move the selection ask the parent first.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override
    {
        const QModelIndex next = QTreeWidget::moveCursor(cursorAction, modifiers);
        QTreeWidgetItem* target = itemFromIndex(next);
        return MaySelect(target, TVC_BYKEYBOARD) ? next : currentIndex();
    }

    // Qt starts a drag once the pressed item is dragged far enough: the
    // parent hears TVN_BEGINDRAG and runs the drag itself (DoDragDrop).
    void startDrag(Qt::DropActions) override
    {
        QTreeWidgetItem* item = itemAt(m_pressAt);
        if (item == nullptr)
            return;
        NMTREEVIEW nm{};
        FillItem(nm.itemNew, item);
        nm.ptDrag.x = m_pressAt.x();
        nm.ptDrag.y = m_pressAt.y();
        afxui::NotifyParent(this, nm.hdr, TVN_BEGINDRAG);
    }

public:
    // Where the parts of an item's row begin in the viewport: the state icon
    // (the check box), the image, the label; and where the label ends.
    struct RowParts {
        int stateLeft, imageLeft, labelLeft, labelRight;
    };
    RowParts PartsOf(QTreeWidgetItem* item) const
    {
        const QRect content = visualItemRect(item);
        const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        RowParts parts{content.left(), content.left(), content.left(), content.left()};
        if (item->data(0, Qt::CheckStateRole).isValid())
            parts.imageLeft += style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 2 * margin;
        parts.labelLeft = parts.imageLeft;
        if (CImageList* images = afxui::GetViewImageList(const_cast<TreeView*>(this)); images != nullptr)
            parts.labelLeft += images->GetImageSize().cx + 2 * margin;
        parts.labelRight = parts.labelLeft + fontMetrics().horizontalAdvance(item->text(0)) + 2 * margin;
        return parts;
    }

    // The part of the item's row under a viewport point (TVHT_ONITEM...):
    // the indentation (the last step of it holds the button of an item
    // with children), the state icon, the image, the label or the empty
    // space right of the label.
    UINT PartAt(QTreeWidgetItem* item, QPoint at) const
    {
        const RowParts parts = PartsOf(item);
        if (at.x() < parts.stateLeft) {
            const bool hasButton =
                (item->childCount() > 0 || item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator) &&
                (item->parent() != nullptr || rootIsDecorated());
            return hasButton && at.x() >= parts.stateLeft - indentation() ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
        }
        if (at.x() < parts.imageLeft)
            return TVHT_ONITEMSTATEICON;
        if (at.x() < parts.labelLeft)
            return TVHT_ONITEMICON;
        return at.x() < parts.labelRight ? TVHT_ONITEMLABEL : TVHT_ONITEMRIGHT;
    }

protected:
    // Mouse buttons on the viewport are the tree window's messages first.
    bool viewportEvent(QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
            type == QEvent::MouseButtonDblClick) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            QPointer<QWidget> self(this);
            if (afxui::DispatchMouseButton(this, mouse, viewport()->mapTo(this, mouse->position().toPoint())))
                return true;
            if (!self)
                return true;
        }
        return QTreeWidget::viewportEvent(event);
    }

public:
    // Items deleted through the control so far: while it stands still, an
    // item seen before a parent was asked is still there.
    unsigned long long m_nDeletions = 0;

    // The parents (nullptr: the top level) whose children may be out of the
    // order a TVI_SORT insert keeps (each sibling's text no greater than the
    // next's, ignoring case): an insert at another place or a new text that
    // broke it, or a sort by another order. Among the children of any other
    // parent a TVI_SORT insert searches by halves and finds the place the
    // walk from the first child finds. An item deleted stays named here: a
    // new item at its address is then only searched the slow way.
    std::unordered_set<const QTreeWidgetItem*> m_mayBeUnsorted;

private:
    QPoint m_pressAt;
    // Where SiblingOf found the item it answered with last.
    int m_nSiblingGuess = -1;
};

TreeView* TreeViewOf(const CWnd* w)
{
    return dynamic_cast<TreeView*>(w->GetWidget());
}

// Whether the item is still one of the view's (a handler may delete items
// while it is asked about one).
bool HoldsItem(QTreeWidget* view, QTreeWidgetItem* item)
{
    if (view == nullptr || item == nullptr)
        return false;
    for (QTreeWidgetItemIterator it(view); *it; ++it)
        if (*it == item)
            return true;
    return false;
}

// An item of the view across a call to its parent: alive afterwards unless
// the parent deleted it (looked for only when something was deleted).
class ItemGuard {
public:
    ItemGuard(TreeView* view, QTreeWidgetItem* item)
        : m_view(view),
          m_item(item),
          m_nDeletions(view ? view->m_nDeletions : 0)
    {}
    bool Alive() const
    {
        return m_view != nullptr && m_item != nullptr &&
               (m_view->m_nDeletions == m_nDeletions || HoldsItem(m_view, m_item));
    }

private:
    TreeView* m_view;
    QTreeWidgetItem* m_item;
    unsigned long long m_nDeletions;
};

bool IsSpecial(HTREEITEM h)
{
    return h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST || h == TVI_SORT;
}

// The order of TVI_SORT: whether one text comes after another, ignoring case.
bool SortsAfter(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) > 0;
}

QTreeWidgetItem* ChildAt(QTreeWidget* view, QTreeWidgetItem* parent, int at)
{
    return parent ? parent->child(at) : view->topLevelItem(at);
}

// Whether a text between the parent's children at before and after (an
// index out of range: no child there) keeps them in the order of TVI_SORT.
bool KeepsOrder(QTreeWidget* view, QTreeWidgetItem* parent, int before, int after, const QString& text)
{
    const int count = parent ? parent->childCount() : view->topLevelItemCount();
    return (before < 0 || !SortsAfter(ChildAt(view, parent, before)->text(0), text)) &&
           (after >= count || !SortsAfter(text, ChildAt(view, parent, after)->text(0)));
}

// Names the parent among those whose children may be out of order when a
// text put between its children at before and after breaks the order.
void NoteOrder(TreeView* view, QTreeWidgetItem* parent, int before, int after, const QString& text)
{
    if (!view->m_mayBeUnsorted.contains(parent) && !KeepsOrder(view, parent, before, after, text))
        view->m_mayBeUnsorted.insert(parent);
}

} // namespace

QTreeWidgetItem* CTreeCtrl::ItemOf(HTREEITEM hItem)
{
    return hItem && !IsSpecial(hItem) ? reinterpret_cast<QTreeWidgetItem*>(hItem) : nullptr;
}

HTREEITEM CTreeCtrl::HandleOf(QTreeWidgetItem* item)
{
    return reinterpret_cast<HTREEITEM>(item);
}

QWidget* CTreeCtrl::CreateWidget(DWORD dwStyle, QWidget* parent)
{
    auto* view = new TreeView(parent);
    view->setRootIsDecorated((dwStyle & TVS_LINESATROOT) || (dwStyle & TVS_HASBUTTONS));
    view->setDragEnabled((dwStyle & TVS_DISABLEDRAGDROP) == 0);
    QObject::connect(view, &QTreeWidget::currentItemChanged, view,
                     [view](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                         view->NotifyTree(TVN_SELCHANGED, previous, current, TVC_UNKNOWN);
                     });
    // The view expands first and tells afterwards, so the parent hears
    // TVN_ITEMEXPANDING (where it may insert the children of an item shown
    // with a button but without children yet) just before TVN_ITEMEXPANDED.
    QObject::connect(view, &QTreeWidget::itemExpanded, view, [view](QTreeWidgetItem* item) {
        item->setData(0, kTreeExpandedOnceRole, true);
        view->NotifyTree(TVN_ITEMEXPANDING, nullptr, item, TVE_EXPAND);
        view->NotifyTree(TVN_ITEMEXPANDED, nullptr, item, TVE_EXPAND);
    });
    QObject::connect(view, &QTreeWidget::itemCollapsed, view, [view](QTreeWidgetItem* item) {
        view->NotifyTree(TVN_ITEMEXPANDING, nullptr, item, TVE_COLLAPSE);
        view->NotifyTree(TVN_ITEMEXPANDED, nullptr, item, TVE_COLLAPSE);
    });
    QObject::connect(view, &QTreeWidget::itemClicked, view, [view] {
        NMHDR nm{};
        afxui::NotifyParent(view, nm, NM_CLICK);
    });
    QObject::connect(view, &QTreeWidget::itemDoubleClicked, view, [view] {
        NMHDR nm{};
        afxui::NotifyParent(view, nm, NM_DBLCLK);
    });
    QObject::connect(view, &QWidget::customContextMenuRequested, view, [view] {
        NMHDR nm{};
        afxui::NotifyParent(view, nm, NM_RCLICK);
    });
    return view;
}

CTreeCtrl::CTreeCtrl() = default;

CTreeCtrl::~CTreeCtrl()
{
    // The edits are children of the tree's widget: they go before it.
    m_pLabelEdit.reset();
    m_pEndedEdit.reset();
}

DWORD CTreeCtrl::StoredStyle() const
{
    const QWidget* w = GetWidget();
    const unsigned stamp = afxui::StyleStamp();
    if (w != m_pStyleWidget || stamp != m_nStyleStamp) {
        m_dwStoredStyle = afxui::StyleOf(w);
        m_pStyleWidget = w;
        m_nStyleStamp = stamp;
    }
    return m_dwStoredStyle;
}

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_TREEVIEW, "", dwStyle, rect, pParentWnd, nID);
}

QTreeWidgetItem* CTreeCtrl::NewItem(LPCTSTR lpszItem) const
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, afxui::QText(lpszItem));
    item->setData(0, kTreeDataRole, QVariant::fromValue<qintptr>(0));
    if (StoredStyle() & TVS_CHECKBOXES)
        item->setCheckState(0, Qt::Unchecked);
    return item;
}

HTREEITEM CTreeCtrl::PlaceItem(QTreeWidgetItem* item, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    TreeView* v = TreeViewOf(this);
    if (!v) {
        delete item;
        return nullptr;
    }
    QTreeWidgetItem* parent = ItemOf(hParent);
    const QString text = item->text(0);
    const int count = parent ? parent->childCount() : v->topLevelItemCount();
    int at = count;
    if (hInsertAfter == TVI_SORT) {
        // Before the first sibling that sorts after it.
        if (v->m_mayBeUnsorted.contains(parent)) {
            at = 0;
            while (at < count && !SortsAfter(ChildAt(v, parent, at)->text(0), text))
                ++at;
        } else {
            int low = 0;
            int high = count;
            while (low < high) {
                const int middle = low + (high - low) / 2;
                if (SortsAfter(ChildAt(v, parent, middle)->text(0), text))
                    high = middle;
                else
                    low = middle + 1;
            }
            at = low;
        }
    } else {
        if (hInsertAfter == TVI_FIRST) {
            at = 0;
        } else if (QTreeWidgetItem* after = ItemOf(hInsertAfter)) {
            const int index = parent ? parent->indexOfChild(after) : v->indexOfTopLevelItem(after);
            at = index >= 0 ? index + 1 : count;
        }
        NoteOrder(v, parent, at - 1, at, text);
    }
    const QSignalBlocker block(v);
    if (parent)
        parent->insertChild(at, item);
    else
        v->insertTopLevelItem(at, item);
    return HandleOf(item);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    return PlaceItem(NewItem(lpszItem), hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
    // Set before the item is in the tree, where each change would be
    // announced to the view.
    QTreeWidgetItem* item = NewItem(lpszItem);
    item->setData(0, kTreeImageRole, nImage);
    item->setData(0, kTreeSelImageRole, nSelectedImage);
    return PlaceItem(item, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCT* lpInsertStruct)
{
    if (!lpInsertStruct)
        return nullptr;
    const TVITEM& it = lpInsertStruct->item;
    QTreeWidgetItem* item = NewItem((it.mask & TVIF_TEXT) ? it.pszText : "");
    if (it.mask & TVIF_PARAM)
        item->setData(0, kTreeDataRole, QVariant::fromValue<qintptr>(static_cast<qintptr>(it.lParam)));
    if (it.mask & TVIF_IMAGE) {
        item->setData(0, kTreeImageRole, it.iImage);
        item->setData(0, kTreeSelImageRole, (it.mask & TVIF_SELECTEDIMAGE) ? it.iSelectedImage : it.iImage);
    }
    const HTREEITEM h = PlaceItem(item, lpInsertStruct->hParent, lpInsertStruct->hInsertAfter);
    if (!h)
        return nullptr;
    if (it.mask & TVIF_STATE)
        SetItemState(h, it.state, it.stateMask);
    if ((it.mask & TVIF_CHILDREN) && it.cChildren == I_CHILDRENCALLBACK) {
        // Asked of the parent as the item comes; its children are inserted
        // when it expands (TVN_ITEMEXPANDING).
        NMTVDISPINFO nm{};
        nm.item.mask = TVIF_HANDLE | TVIF_CHILDREN | TVIF_PARAM;
        nm.item.hItem = h;
        nm.item.lParam = static_cast<LPARAM>(GetItemData(h));
        TreeView* v = TreeViewOf(this);
        const ItemGuard guard(v, ItemOf(h));
        if (v != nullptr)
            afxui::NotifyParent(v, nm.hdr, TVN_GETDISPINFO);
        if (guard.Alive() && nm.item.cChildren != 0)
            ItemOf(h)->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    } else if ((it.mask & TVIF_CHILDREN) && it.cChildren) {
        ItemOf(h)->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    return h;
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem)
{
    TreeView* v = TreeViewOf(this);
    if (!v)
        return FALSE;
    if (hItem == TVI_ROOT || !hItem)
        return DeleteAllItems();
    QTreeWidgetItem* item = ItemOf(hItem);
    if (!item)
        return FALSE;
    v->NotifyTree(TVN_DELETEITEM, item, nullptr, 0);
    ++v->m_nDeletions;
    delete item;
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    TreeView* v = TreeViewOf(this);
    if (!v)
        return FALSE;
    const QSignalBlocker block(v);
    ++v->m_nDeletions;
    v->clear();
    v->m_mayBeUnsorted.clear();
    return TRUE;
}

UINT CTreeCtrl::GetCount() const
{
    TreeView* v = TreeViewOf(this);
    if (!v)
        return 0;
    UINT n = 0;
    for (QTreeWidgetItemIterator it(v); *it; ++it)
        ++n;
    return n;
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    TreeView* v = TreeViewOf(this);
    return v && v->topLevelItemCount() ? HandleOf(v->topLevelItem(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const
{
    if (hItem == TVI_ROOT || !hItem)
        return GetRootItem();
    QTreeWidgetItem* item = ItemOf(hItem);
    return item && item->childCount() ? HandleOf(item->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const
{
    QTreeWidgetItem* item = ItemOf(hItem);
    TreeView* v = TreeViewOf(this);
    if (!item || !v)
        return nullptr;
    return HandleOf(v->SiblingOf(item, 1));
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const
{
    QTreeWidgetItem* item = ItemOf(hItem);
    TreeView* v = TreeViewOf(this);
    if (!item || !v)
        return nullptr;
    return HandleOf(v->SiblingOf(item, -1));
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const
{
    QTreeWidgetItem* item = ItemOf(hItem);
    return item ? HandleOf(item->parent()) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const
{
    switch (nCode) {
    case TVGN_ROOT: return GetRootItem();
    case TVGN_NEXT: return GetNextSiblingItem(hItem);
    case TVGN_PREVIOUS: return GetPrevSiblingItem(hItem);
    case TVGN_PARENT: return GetParentItem(hItem);
    case TVGN_CHILD: return GetChildItem(hItem);
    case TVGN_CARET: return GetSelectedItem();
    default: return nullptr;
    }
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    TreeView* v = TreeViewOf(this);
    return v ? HandleOf(v->currentItem()) : nullptr;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
    QTreeWidgetItem* item = ItemOf(hItem);
    return item && (item->childCount() > 0 || item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator);
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem)
{
    TreeView* v = TreeViewOf(this);
    if (!v)
        return FALSE;
    QTreeWidgetItem* item = ItemOf(hItem);
    // Selecting from code notifies as the Windows control does
    // (TVN_SELCHANGING, which may refuse, then TVN_SELCHANGED; action TVC_UNKNOWN).
    if (!v->MaySelect(item, TVC_UNKNOWN))
        return FALSE;
    v->setCurrentItem(item);
    if (item)
        item->setSelected(true);
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode)
{
    QTreeWidgetItem* item = ItemOf(hItem);
    if (!item)
        return FALSE;
    TreeView* v = TreeViewOf(this);
    const bool expand = (nCode & 0x3) == TVE_EXPAND || ((nCode & 0x3) == TVE_TOGGLE && !item->isExpanded());
    if (v && expand && !item->isExpanded() && !item->data(0, kTreeExpandedOnceRole).toBool()) {
        // The first expansion from code is told as the person's is: the
        // owner may insert the children when it hears TVN_ITEMEXPANDING.
        item->setData(0, kTreeExpandedOnceRole, true);
        const ItemGuard guard(v, item);
        v->NotifyTree(TVN_ITEMEXPANDING, nullptr, item, TVE_EXPAND);
        if (!guard.Alive())
            return FALSE;
        {
            const QSignalBlocker block(v);
            item->setExpanded(true);
        }
        v->NotifyTree(TVN_ITEMEXPANDED, nullptr, item, TVE_EXPAND);
        return TRUE;
    }
    const QSignalBlocker block(v);
    switch (nCode & 0x3) {
    case TVE_EXPAND: item->setExpanded(true); break;
    case TVE_COLLAPSE: item->setExpanded(false); break;
    case TVE_TOGGLE: item->setExpanded(!item->isExpanded()); break;
    default: return FALSE;
    }
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem)
{
    QTreeWidgetItem* item = ItemOf(hItem);
    if (!item)
        return FALSE;
    const QSignalBlocker block(TreeViewOf(this));
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        p->setExpanded(true);
    TreeViewOf(this)->scrollToItem(item);
    return TRUE;
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    QTreeWidgetItem* item = ItemOf(hItem);
    if (!item)
        return CString();
    const QByteArray bytes = item->text(0).toUtf8();
    return CString(bytes.constData(), static_cast<int>(bytes.size()));
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem)
{
    QTreeWidgetItem* item = ItemOf(hItem);
    if (!item)
        return FALSE;
    const QString text = afxui::QText(lpszItem);
    if (TreeView* v = TreeViewOf(this)) {
        QTreeWidgetItem* parent = item->parent();
        const int at = parent ? parent->indexOfChild(item) : v->indexOfTopLevelItem(item);
        if (at >= 0)
            NoteOrder(v, parent, at - 1, at + 1, text);
    }
    item->setText(0, text);
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    QTreeWidgetItem* item = ItemOf(hItem);
    return item ? static_cast<DWORD_PTR>(item->data(0, kTreeDataRole).value<qintptr>()) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    QTreeWidgetItem* item = ItemOf(hItem);
    if (!item)
        return FALSE;
    item->setData(0, kTreeDataRole, QVariant::fromValue<qintptr>(static_cast<qintptr>(dwData)));
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    QTreeWidgetItem* item = ItemOf(hItem);
    if (!item)
        return 0;
    UINT state = item->data(0, kTreeStateRole).toUInt();
    if (item->data(0, kTreeExpandedOnceRole).toBool())
        state |= TVIS_EXPANDEDONCE;
    if (item->isExpanded())
        state |= TVIS_EXPANDED;
    if (item->isSelected())
        state |= TVIS_SELECTED;
    return state & nStateMask;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    QTreeWidgetItem* item = ItemOf(hItem);
    if (!item)
        return FALSE;
    const UINT kept = item->data(0, kTreeStateRole).toUInt() & ~nStateMask;
    const UINT stored = kept | (nState & nStateMask & ~(TVIS_EXPANDED | TVIS_SELECTED));
    item->setData(0, kTreeStateRole, stored);
    if (nStateMask & TVIS_BOLD) {
        QFont f = item->font(0);
        f.setBold(nState & TVIS_BOLD);
        item->setFont(0, f);
    }
    // A cut item is shown dimmed, in the disabled text colour.
    if (nStateMask & TVIS_CUT) {
        if ((nState & TVIS_CUT) && item->treeWidget() != nullptr)
            item->setForeground(0, item->treeWidget()->palette().brush(QPalette::Disabled, QPalette::Text));
        else
            item->setForeground(0, QBrush());
    }
    if (nStateMask & TVIS_EXPANDED) {
        const QSignalBlocker block(TreeViewOf(this));
        item->setExpanded(nState & TVIS_EXPANDED);
    }
    if (nStateMask & TVIS_SELECTED)
        item->setSelected(nState & TVIS_SELECTED);
    if ((nStateMask & TVIS_STATEIMAGEMASK) && (StoredStyle() & TVS_CHECKBOXES))
        item->setCheckState(0, ((nState & TVIS_STATEIMAGEMASK) >> 12) == 2 ? Qt::Checked : Qt::Unchecked);
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    QTreeWidgetItem* item = ItemOf(hItem);
    if (!item)
        return FALSE;
    nImage = item->data(0, kTreeImageRole).toInt();
    nSelectedImage = item->data(0, kTreeSelImageRole).toInt();
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    QTreeWidgetItem* item = ItemOf(hItem);
    if (!item)
        return FALSE;
    item->setData(0, kTreeImageRole, nImage);
    item->setData(0, kTreeSelImageRole, nSelectedImage);
    return TRUE;
}

BOOL CTreeCtrl::GetItem(TVITEM* pItem) const
{
    QTreeWidgetItem* item = pItem ? ItemOf(pItem->hItem) : nullptr;
    if (!item)
        return FALSE;
    if ((pItem->mask & TVIF_TEXT) && pItem->pszText && pItem->cchTextMax > 0) {
        const QByteArray bytes = item->text(0).toUtf8();
        const int n = std::min(static_cast<int>(bytes.size()), pItem->cchTextMax - 1);
        std::memcpy(pItem->pszText, bytes.constData(), static_cast<std::size_t>(n));
        pItem->pszText[n] = '\0';
    }
    if (pItem->mask & TVIF_PARAM)
        pItem->lParam = static_cast<LPARAM>(GetItemData(pItem->hItem));
    if (pItem->mask & TVIF_STATE)
        pItem->state = GetItemState(pItem->hItem, pItem->stateMask ? pItem->stateMask : 0xFFFFFFFFu);
    if (pItem->mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE))
        GetItemImage(pItem->hItem, pItem->iImage, pItem->iSelectedImage);
    if (pItem->mask & TVIF_CHILDREN)
        pItem->cChildren = ItemHasChildren(pItem->hItem) ? 1 : 0;
    return TRUE;
}

BOOL CTreeCtrl::SetItem(TVITEM* pItem)
{
    if (!pItem || !ItemOf(pItem->hItem))
        return FALSE;
    if (pItem->mask & TVIF_TEXT)
        SetItemText(pItem->hItem, pItem->pszText);
    if (pItem->mask & TVIF_PARAM)
        SetItemData(pItem->hItem, static_cast<DWORD_PTR>(pItem->lParam));
    if (pItem->mask & TVIF_STATE)
        SetItemState(pItem->hItem, pItem->state, pItem->stateMask);
    if (pItem->mask & TVIF_IMAGE) {
        int image = 0;
        int selected = 0;
        GetItemImage(pItem->hItem, image, selected);
        SetItemImage(pItem->hItem, pItem->iImage,
                     (pItem->mask & TVIF_SELECTEDIMAGE) ? pItem->iSelectedImage : selected);
    }
    if (pItem->mask & TVIF_CHILDREN)
        ItemOf(pItem->hItem)
            ->setChildIndicatorPolicy(pItem->cChildren ? QTreeWidgetItem::ShowIndicator
                                                       : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    return TRUE;
}

BOOL CTreeCtrl::GetCheck(HTREEITEM hItem) const
{
    QTreeWidgetItem* item = ItemOf(hItem);
    return item && item->checkState(0) == Qt::Checked;
}

BOOL CTreeCtrl::SetCheck(HTREEITEM hItem, BOOL fCheck)
{
    QTreeWidgetItem* item = ItemOf(hItem);
    if (!item)
        return FALSE;
    item->setCheckState(0, fCheck ? Qt::Checked : Qt::Unchecked);
    return TRUE;
}

BOOL CTreeCtrl::SortChildren(HTREEITEM hItem)
{
    TreeView* v = TreeViewOf(this);
    if (!v)
        return FALSE;
    QTreeWidgetItem* item = ItemOf(hItem);
    if (item)
        item->sortChildren(0, Qt::AscendingOrder);
    else
        v->sortItems(0, Qt::AscendingOrder);
    // The view's sort heeds case, which TVI_SORT does not.
    v->m_mayBeUnsorted.insert(item);
    return TRUE;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const
{
    QTreeWidgetItem* item = ItemOf(hItem);
    TreeView* v = TreeViewOf(this);
    if (!item || !v || !lpRect)
        return FALSE;
    QRect r = v->visualItemRect(item);
    if (r.isEmpty())
        return FALSE;
    if (bTextOnly) {
        const auto parts = v->PartsOf(item);
        r = QRect(parts.labelLeft, r.top(), parts.labelRight - parts.labelLeft, r.height());
    }
    r.translate(v->viewport()->pos());
    *lpRect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    TreeView* v = TreeViewOf(this);
    const QPoint at = v ? v->viewport()->mapFrom(v, QPoint(pt.x, pt.y)) : QPoint();
    QTreeWidgetItem* item = v ? v->itemAt(at) : nullptr;
    if (pFlags)
        *pFlags = item ? v->PartAt(item, at) : TVHT_NOWHERE;
    return HandleOf(item);
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    auto* view = qobject_cast<QTreeWidget*>(GetWidget());
    if (view && nImageListType == TVSIL_STATE)
        return afxui::SetViewStateImageList(view, pImageList, kTreeImageRole, kTreeSelImageRole, kTreeStateRole);
    if (!view || nImageListType != TVSIL_NORMAL)
        return nullptr;
    return afxui::SetViewImageList(view, pImageList, kTreeImageRole, kTreeSelImageRole, kTreeStateRole);
}

CImageList* CTreeCtrl::GetImageList(int nImageListType) const
{
    auto* view = qobject_cast<QTreeWidget*>(GetWidget());
    if (view && nImageListType == TVSIL_STATE)
        return afxui::GetViewStateImageList(view);
    return view && nImageListType == TVSIL_NORMAL ? afxui::GetViewImageList(view) : nullptr;
}

CImageList* CTreeCtrl::CreateDragImage(HTREEITEM hItem)
{
    QTreeWidgetItem* item = ItemOf(hItem);
    auto* view = qobject_cast<QTreeWidget*>(GetWidget());
    if (!item || !view || item->treeWidget() != view)
        return nullptr;
    CImageList* images = GetImageList(TVSIL_NORMAL);
    const QImage icon = images ? images->GetQImage(item->data(0, kTreeImageRole).toInt(), ILD_NORMAL) : QImage();
    return afxui::MakeItemDragImage(view, icon, item->text(0));
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem)
{
    TreeView* v = TreeViewOf(this);
    QTreeWidgetItem* item = ItemOf(hItem);
    if (!v || !item || item->treeWidget() != v)
        return nullptr;
    if (m_pLabelEdit)
        EndLabelEdit(false);
    const CString strText = GetItemText(hItem);
    NMTVDISPINFO nm{};
    nm.item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
    nm.item.hItem = hItem;
    nm.item.pszText = const_cast<LPSTR>(strText.GetString());
    nm.item.lParam = static_cast<LPARAM>(GetItemData(hItem));
    nm.item.state = GetItemState(hItem, 0xFFFFFFFFu);
    if (afxui::NotifyParent(v, nm.hdr, TVN_BEGINLABELEDIT) != 0)
        return nullptr;
    // The parent may have deleted the item while it was asked.
    if (!HoldsItem(v, item))
        return nullptr;
    v->scrollToItem(item);
    CRect rcLabel;
    if (!GetItemRect(hItem, &rcLabel, TRUE))
        rcLabel = CRect(0, 0, 0, v->fontMetrics().height() + 4);
    const QRect inside = v->viewport()->geometry();
    rcLabel.left = std::max(0, rcLabel.left - 2);
    rcLabel.right = std::max<LONG>(rcLabel.right + 40, std::min(rcLabel.left + 120, inside.right()));
    auto edit = std::make_unique<CEdit>();
    if (!edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rcLabel, this, 1))
        return nullptr;
    edit->SetWindowText(strText);
    edit->SetSel(0, -1);
    QWidget* w = edit->GetWidget();
    w->raise();
    w->installEventFilter(new afxui::EditEndWatch(w, [this](bool bCancel) { EndLabelEdit(bCancel); }));
    w->setFocus(Qt::OtherFocusReason);
    m_pLabelEdit = std::move(edit);
    m_hLabelItem = hItem;
    return m_pLabelEdit.get();
}

CEdit* CTreeCtrl::GetEditControl() const
{
    return m_pLabelEdit.get();
}

BOOL CTreeCtrl::EndEditLabelNow(BOOL fCancelWithoutSave)
{
    if (!m_pLabelEdit)
        return FALSE;
    EndLabelEdit(fCancelWithoutSave != FALSE);
    return TRUE;
}

void CTreeCtrl::EndLabelEdit(bool bCancel)
{
    if (!m_pLabelEdit || m_bEndingEdit)
        return;
    m_bEndingEdit = true;
    CString strText;
    m_pLabelEdit->GetWindowText(strText);
    // The edit closes first: no more key or focus events from it.
    QWidget* w = m_pLabelEdit->GetWidget();
    if (w != nullptr) {
        afxui::EditEndWatch::RemoveFrom(w);
        w->hide();
    }
    m_pEndedEdit = std::move(m_pLabelEdit);
    const HTREEITEM hItem = m_hLabelItem;
    m_hLabelItem = nullptr;
    m_bEndingEdit = false;
    TreeView* v = TreeViewOf(this);
    if (!HoldsItem(v, ItemOf(hItem)))
        return;
    if (w != nullptr && w->hasFocus())
        v->setFocus(Qt::OtherFocusReason);
    NMTVDISPINFO nm{};
    nm.item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM;
    nm.item.hItem = hItem;
    nm.item.pszText = bCancel ? nullptr : const_cast<LPSTR>(strText.GetString());
    nm.item.lParam = static_cast<LPARAM>(GetItemData(hItem));
    if (afxui::NotifyParent(v, nm.hdr, TVN_ENDLABELEDIT) != 0 && !bCancel && HoldsItem(v, ItemOf(hItem)))
        SetItemText(hItem, strText);
}
