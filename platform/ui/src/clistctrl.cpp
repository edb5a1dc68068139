/*
 * Runs a list control on a flat QTreeWidget whose top-level rows are the items; in the icon style
 * a QListView lies over it and shares its model and selection. CreateWidget builds the views and
 * turns their signals into notifications for the parent, while the other methods find the widget
 * through ListViewOf and a row through Row, and report failure when there is none. An item's
 * number and image live in column 0 under private roles; extended styles, image list handles and
 * the mark of a self-made column are dynamic properties of the widget. Inserting, removing and
 * sorting block the tree's signals, so they do not raise its current-item notifications.
 */
#include <afx/clistctrl.h>

#include "cwnd_p.h"
#include "ownerdraw_p.h"
#include "wndhandle_p.h"
#include "imagelist_p.h"
#include "qtconv_p.h"

#include <afx/cdc.h>
#include <afx/wingdi.h>

#include <QDialog>
#include <QPainter>
#include <QHeaderView>
#include <QImage>
#include <QCursor>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTreeWidget>

#include <algorithm>
#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {

// Under this role column 0 carries the caller's item data, the lParam of the notifications. It
// stays with the row when sorting or column changes move things about.
constexpr int kListDataRole = Qt::UserRole + 1;
constexpr int kListImageRole = Qt::UserRole + 3;
// A prefix: the list type's number is appended, so the normal and the small list each have a
// property.
constexpr const char* kImageListType = "afxListImageListType";
constexpr const char* kExtended = "afxListExStyle";
// Set when InsertItem had to add a column by itself and cleared when InsertColumn names it; until
// then GetColumnCount does not count it.
constexpr const char* kImplicitColumn = "afxListImplicitColumn";
const QSize kDefaultIconGrid(76, 70);

// The report view: a flat QTreeWidget. Its notifications carry row numbers.
class ListView : public QTreeWidget {
public:
    explicit ListView(QWidget* parent) : QTreeWidget(parent)
    {
        setRootIsDecorated(false);
        // Lets Qt measure one row and use its height for the rest, which keeps long lists quick.
        setUniformRowHeights(true);
        setItemsExpandable(false);
        setAllColumnsShowFocus(true);
        // QTreeWidget starts with one column of its own; with none, the first InsertColumn gets
        // index 0 and InsertItem can tell that no column was made.
        setColumnCount(0);
        // Otherwise the last column would fill the free space and not keep the width it was given.
        header()->setStretchLastSection(false);
        header()->setSectionsClickable(true);
        // Makes Qt emit customContextMenuRequested, from which CreateWidget makes NM_RCLICK.
        setContextMenuPolicy(Qt::CustomContextMenu);
    }

    // A null item stands for the empty area and is sent as row -1 with lParam 0. The position is
    // in the coordinates of the viewport that was clicked.
    void SendItemNotify(UINT code, QTreeWidgetItem* item, int column, QPoint pos)
    {
        NMITEMACTIVATE nm{};
        nm.iItem = item ? indexOfTopLevelItem(item) : -1;
        nm.iSubItem = column;
        nm.ptAction = POINT{pos.x(), pos.y()};
        nm.lParam = item ? static_cast<LPARAM>(item->data(0, kListDataRole).value<qintptr>()) : 0;
        afxui::NotifyParent(this, nm.hdr, code);
    }

    // A selection change of the person's (a click, a key) is told once more
    // when the input has been handled, as a change of the current item's
    // state: the current item's own notice comes before the selection is
    // made (a click moves the current item first), and a click on the
    // current item, Ctrl+click on it or Ctrl+A moves none.
    void NoteSelectionChanged() { m_bSelectionChanged = m_nInput > 0 || m_bSelectionChanged; }
    template <typename Fn> void AsInput(Fn base)
    {
        // Counts nesting, so that just the outermost call clears the flag and sends the notice. A
        // press that changes the selection takes m_nInput from 0 to 1, sets the flag inside
        // base(), and sends one LVN_ITEMCHANGED when the count is back at 0.
        if (m_nInput++ == 0)
            m_bSelectionChanged = false;
        base();
        if (--m_nInput > 0 || !m_bSelectionChanged || currentItem() == nullptr)
            return;
        m_bSelectionChanged = false;
        QTreeWidgetItem* current = currentItem();
        NMLISTVIEW nm{};
        nm.iItem = indexOfTopLevelItem(current);
        nm.uChanged = LVIF_STATE;
        nm.uOldState = LVIS_FOCUSED;
        // Read after the input is done, so Ctrl+click that deselects the current item reports
        // LVIS_FOCUSED alone.
        nm.uNewState = LVIS_FOCUSED | (current->isSelected() ? LVIS_SELECTED : 0);
        nm.lParam = static_cast<LPARAM>(current->data(0, kListDataRole).value<qintptr>());
        afxui::NotifyParent(this, nm.hdr, LVN_ITEMCHANGED);
    }

    // The icon view, when the control shows its items as icons.
    QListView* IconView() const { return m_icons; }
    void SetIconView(QListView* icons) { m_icons = icons; }
    // The view the user sees: the icon view or the report itself.
    QAbstractItemView* Shown() { return m_icons != nullptr ? static_cast<QAbstractItemView*>(m_icons) : this; }
    // These two translate between the shared model's indexes and the tree's items, so an index
    // from the icon view leads to a row number.
    QTreeWidgetItem* ItemOf(const QModelIndex& index) const { return itemFromIndex(index); }
    QModelIndex IndexOf(QTreeWidgetItem* item) const { return indexFromItem(item); }
    // A drag of the item at pos (viewport coordinates of the view shown) begins.
    void BeginDrag(QPoint pos)
    {
        // The item is looked up in the view the user sees, since the two lay out the same rows
        // differently. A drag begun on empty ground sends nothing.
        QTreeWidgetItem* item = m_icons != nullptr ? itemFromIndex(m_icons->indexAt(pos)) : itemAt(pos);
        if (item == nullptr)
            return;
        NMLISTVIEW nm{};
        nm.iItem = indexOfTopLevelItem(item);
        nm.ptAction = POINT{pos.x(), pos.y()};
        nm.lParam = static_cast<LPARAM>(item->data(0, kListDataRole).value<qintptr>());
        afxui::NotifyParent(this, nm.hdr, LVN_BEGINDRAG);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Sent before the key is handled, and for Enter too, even where the dialog gets it
        // afterwards.
        NMLVKEYDOWN nm{};
        nm.wVKey = static_cast<WORD>(afxui::VirtualKey(event->key()));
        afxui::NotifyParent(this, nm.hdr, LVN_KEYDOWN);
        const bool bEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // In a dialog Enter belongs to the dialog: its default button goes on.
        if (bEnter && qobject_cast<QDialog*>(window()) != nullptr) {
            // An ignored key event goes on to the parent widget, which is how the dialog comes to
            // see it.
            event->ignore();
            return;
        }
        // Elsewhere Enter activates the current item.
        if (bEnter && currentItem() != nullptr) {
            SendItemNotify(LVN_ITEMACTIVATE, currentItem(), 0, visualItemRect(currentItem()).center());
            return;
        }
        AsInput([&] { QTreeWidget::keyPressEvent(event); });
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Kept for startDrag, which is told no position; the drag is reported from where the
        // button went down, not from where Qt decided that it was a drag.
        m_pressAt = event->position().toPoint();
        AsInput([&] { QTreeWidget::mousePressEvent(event); });
    }
    // A press on a selected item of a list that drags selects on release.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        AsInput([&] { QTreeWidget::mouseReleaseEvent(event); });
    }
    // Qt starts a drag once a pressed item is dragged far enough: the parent
    // hears LVN_BEGINDRAG and runs the drag itself (DoDragDrop).
    void startDrag(Qt::DropActions) override { BeginDrag(m_pressAt); }
    // An owner-drawn report paints each row through its parent (by default
    // the list object's DrawItem), the row's full width at once.
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Without the owner-draw style Qt paints the row as usual.
        if (!(afxui::StyleOf(this) & LVS_OWNERDRAWFIXED) || index.parent().isValid()) {
            QTreeWidget::drawRow(painter, option, index);
            return;
        }
        // The painter is Qt's and is only lent to dc, so it must be released again once the row is
        // drawn.
        CDC dc;
        dc.AttachPainter(painter);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_LISTVIEW;
        item.CtlID = static_cast<UINT>(afxui::IdOf(this));
        item.itemID = static_cast<UINT>(index.row());
        item.itemAction = ODA_DRAWENTIRE;
        const bool selected = selectionModel() && selectionModel()->isRowSelected(index.row(), index.parent());
        const bool focused = hasFocus() && currentIndex().row() == index.row();
        item.itemState =
            (selected ? ODS_SELECTED : 0u) | (focused ? ODS_FOCUS : 0u) | (isEnabled() ? 0u : ODS_DISABLED);
        item.hwndItem = afxui::HandleOf(this);
        item.hDC = dc.GetSafeHdc();
        const QRect row = option.rect;
        // QRect's right() and bottom() lie inside the rectangle while a RECT's edges lie just past
        // it: a row 100 wide from 0 has right() 99 and goes out as 100.
        item.rcItem = RECT{row.left(), row.top(), row.right() + 1, row.bottom() + 1};
        // The data sits in column 0, whichever column the index names.
        item.itemData = static_cast<ULONG_PTR>(index.siblingAtColumn(0).data(kListDataRole).value<qintptr>());
        afxui::DrawThroughParent(const_cast<ListView*>(this), item);
        dc.ReleasePainter();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QTreeWidget::resizeEvent(event);
        // The icon view is not in a layout, so it has to follow the control's size by hand.
        if (m_icons != nullptr)
            m_icons->setGeometry(rect());
    }

private:
    // Null except in the icon style. The icon view is a child of this widget, so Qt deletes it
    // along with the list.
    QListView* m_icons = nullptr;
    QPoint m_pressAt;
    int m_nInput = 0; // inside the person's click or key
    bool m_bSelectionChanged = false;
};

// The icon view over a list's items: the same model and selection, its own layout.
class IconView : public QListView {
public:
    IconView(ListView* list) : QListView(list), m_list(list)
    {
        setViewMode(QListView::IconMode);
        setMovement(QListView::Static);
        setResizeMode(QListView::Adjust);
        setWrapping(true);
        setWordWrap(true);
        setSpacing(4);
        // The desktop's icon spacing: room for two lines of text below a large icon.
        setGridSize(kDefaultIconGrid);
        setFrameShape(QFrame::NoFrame);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setContextMenuPolicy(Qt::CustomContextMenu);
        // Must come after setMovement(Static), which turns dragging off; without it startDrag
        // would not be called.
        setDragEnabled(true);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        m_pressAt = event->position().toPoint();
        QListView::mousePressEvent(event);
    }
    void startDrag(Qt::DropActions) override { m_list->BeginDrag(m_pressAt); }
    void keyPressEvent(QKeyEvent* event) override
    {
        NMLVKEYDOWN nm{};
        nm.wVKey = static_cast<WORD>(afxui::VirtualKey(event->key()));
        // The icon view has the keyboard focus when it gets this key, so the list's own
        // keyPressEvent does not see it first and the notice must be sent from here.
        afxui::NotifyParent(m_list, nm.hdr, LVN_KEYDOWN);
        QListView::keyPressEvent(event);
    }

private:
    ListView* m_list;
    QPoint m_pressAt;
};

// Uses dynamic_cast because ListView declares no Q_OBJECT, which qobject_cast needs. Null when
// there is no widget or it is another kind.
ListView* ListViewOf(const CWnd* w)
{
    return dynamic_cast<ListView*>(w->GetWidget());
}

// The common range check: null for a missing widget, a negative row or one past the end. A
// non-null result therefore also proves that ListViewOf is not null.
QTreeWidgetItem* Row(const CWnd* w, int nItem)
{
    ListView* v = ListViewOf(w);
    return v && nItem >= 0 && nItem < v->topLevelItemCount() ? v->topLevelItem(nItem) : nullptr;
}

// A property that was not set reads as 0, so a new list has no check boxes.
bool HasCheckBoxes(const QWidget* w)
{
    return (w->property(kExtended).toUInt() & LVS_EX_CHECKBOXES) != 0;
}

} // namespace

QWidget* CListCtrl::CreateWidget(DWORD dwStyle, QWidget* parent)
{
    auto* view = new ListView(parent);
    view->setSelectionMode((dwStyle & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                     : QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Headings belong to the report style; the other styles hide them whatever LVS_NOCOLUMNHEADER
    // says.
    view->setHeaderHidden((dwStyle & LVS_NOCOLUMNHEADER) || (dwStyle & LVS_TYPEMASK) != LVS_REPORT);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The selection model is an object of its own, so blocking the view's signals does not stop
    // this one; NoteSelectionChanged sorts out the program's changes.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                     [view] { view->NoteSelectionChanged(); });
    QObject::connect(view, &QTreeWidget::currentItemChanged, view,
                     [view](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                         // The row losing the focus is told first, then the row gaining it: a
                         // click that moves from row 2 to row 5 sends one notice for 2 and one for
                         // 5. Either can be missing, as with the first current item.
                         if (previous) {
                             NMLISTVIEW nm{};
                             nm.iItem = view->indexOfTopLevelItem(previous);
                             nm.uChanged = LVIF_STATE;
                             nm.uOldState = LVIS_FOCUSED | (previous->isSelected() ? LVIS_SELECTED : 0);
                             nm.uNewState = previous->isSelected() ? LVIS_SELECTED : 0;
                             nm.lParam = static_cast<LPARAM>(previous->data(0, kListDataRole).value<qintptr>());
                             afxui::NotifyParent(view, nm.hdr, LVN_ITEMCHANGED);
                         }
                         if (current) {
                             NMLISTVIEW nm{};
                             nm.iItem = view->indexOfTopLevelItem(current);
                             nm.uChanged = LVIF_STATE;
                             // Announced as selected in advance, since a click selects after it
                             // has moved the current item; if the input changes the selection,
                             // AsInput follows with the state really reached.
                             nm.uNewState = LVIS_FOCUSED | LVIS_SELECTED;
                             nm.lParam = static_cast<LPARAM>(current->data(0, kListDataRole).value<qintptr>());
                             afxui::NotifyParent(view, nm.hdr, LVN_ITEMCHANGED);
                         }
                     });
    QObject::connect(view->header(), &QHeaderView::sectionClicked, view, [view](int column) {
        NMLISTVIEW nm{};
        nm.iItem = -1;
        nm.iSubItem = column;
        afxui::NotifyParent(view, nm.hdr, LVN_COLUMNCLICK);
    });
    // A click activates the item when the list activates on one click; else a double click does.
    QObject::connect(view, &QTreeWidget::itemClicked, view, [view](QTreeWidgetItem* item, int column) {
        // itemClicked carries no position, so it is taken from the cursor and mapped to the
        // viewport.
        const QPoint at = view->viewport()->mapFromGlobal(QCursor::pos());
        view->SendItemNotify(NM_CLICK, item, column, at);
        // Read at the time of the click, so a later SetExtendedStyle works without connecting
        // anew.
        if (view->property(kExtended).toUInt() & LVS_EX_ONECLICKACTIVATE)
            view->SendItemNotify(LVN_ITEMACTIVATE, item, column, at);
    });
    QObject::connect(view, &QTreeWidget::itemDoubleClicked, view, [view](QTreeWidgetItem* item, int column) {
        const QPoint at = view->viewport()->mapFromGlobal(QCursor::pos());
        view->SendItemNotify(NM_DBLCLK, item, column, at);
        // With one-click activation the click has already activated the item, so a double click
        // must not do it again.
        if (!(view->property(kExtended).toUInt() & LVS_EX_ONECLICKACTIVATE))
            view->SendItemNotify(LVN_ITEMACTIVATE, item, column, at);
    });
    QObject::connect(view, &QWidget::customContextMenuRequested, view, [view](const QPoint& pos) {
        // Below the last row there is no item, and both the row and the column go out as -1.
        QTreeWidgetItem* item = view->itemAt(pos);
        view->SendItemNotify(NM_RCLICK, item, item ? view->columnAt(pos.x()) : -1, pos);
    });
    view->setDragEnabled(true);
    // The view starts drags but takes no drops itself.
    view->setDragDropMode(QAbstractItemView::DragOnly);
    // LVS_ICON is zero and cannot be tested as a bit, so the masked type is compared. The small
    // icon and list styles keep the tree as their view.
    if ((dwStyle & LVS_TYPEMASK) == LVS_ICON) {
        auto* icons = new IconView(view);
        // The model must be set first: setModel gives a view a new selection model, and a shared
        // one is accepted only if it belongs to the view's model. Sharing both keeps the rows and
        // the selection the same in the two views.
        icons->setModel(view->model());
        icons->setSelectionModel(view->selectionModel());
        icons->setSelectionMode(view->selectionMode());
        icons->setGeometry(view->rect());
        view->SetIconView(icons);
        auto item = [view](const QModelIndex& index) { return view->ItemOf(index); };
        QObject::connect(icons, &QListView::clicked, view, [view, icons, item](const QModelIndex& index) {
            view->SendItemNotify(NM_CLICK, item(index), 0, icons->viewport()->mapFromGlobal(QCursor::pos()));
        });
        QObject::connect(icons, &QListView::doubleClicked, view, [view, icons, item](const QModelIndex& index) {
            view->SendItemNotify(NM_DBLCLK, item(index), 0, icons->viewport()->mapFromGlobal(QCursor::pos()));
        });
        QObject::connect(icons, &QWidget::customContextMenuRequested, view, [view, icons, item](const QPoint& pos) {
            view->SendItemNotify(NM_RCLICK, item(icons->indexAt(pos)), 0, pos);
        });
    }
    return view;
}

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_LISTVIEW, "", dwStyle, rect, pParentWnd, nID);
}

// Returns the index the column really got, which is less than nCol when that lies past the end; -1
// means failure.
int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int)
{
    ListView* v = ListViewOf(this);
    if (!v || nCol < 0)
        return -1;
    // The column an icon view's items were given takes the first heading.
    if (v->property(kImplicitColumn).toBool()) {
        v->setProperty(kImplicitColumn, false);
        v->headerItem()->setText(0, afxui::QText(lpszColumnHeading));
        v->setColumnWidth(0, nWidth >= 0 ? nWidth : 100);
        return 0;
    }
    const int count = v->columnCount();
    const int at = std::min(nCol, count);
    QTreeWidgetItem* header = v->headerItem();
    // Shift the headings and cells right of the new column.
    v->setColumnCount(count + 1);
    // Runs from right to left so that no text is overwritten before it is moved. With A, B, C and
    // a new column at 1, C goes to 3, then B to 2, and column 1 is free.
    for (int c = count; c > at; --c) {
        header->setText(c, header->text(c - 1));
        header->setTextAlignment(c, Qt::Alignment(QFlag(header->textAlignment(c - 1))));
        for (int r = 0; r < v->topLevelItemCount(); ++r)
            v->topLevelItem(r)->setText(c, v->topLevelItem(r)->text(c - 1));
    }
    // The new column still shows the text that was copied away from it, so it is blanked.
    for (int r = 0; r < v->topLevelItemCount(); ++r)
        v->topLevelItem(r)->setText(at, QString());
    header->setText(at, afxui::QText(lpszColumnHeading));
    const Qt::Alignment align = nFormat == LVCFMT_RIGHT    ? Qt::AlignRight
                                : nFormat == LVCFMT_CENTER ? Qt::AlignHCenter
                                                           : Qt::AlignLeft;
    header->setTextAlignment(at, align | Qt::AlignVCenter);
    // A negative width means that none was given, as in the LVCOLUMN overload, and becomes 100.
    v->setColumnWidth(at, nWidth >= 0 ? nWidth : 100);
    return at;
}

// Fields not named in the mask are not read; they become an empty heading, left alignment and the
// default width.
int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn)
{
    if (!pColumn)
        return -1;
    return InsertColumn(nCol, (pColumn->mask & LVCF_TEXT) ? pColumn->pszText : "",
                        (pColumn->mask & LVCF_FMT) ? pColumn->fmt : LVCFMT_LEFT,
                        (pColumn->mask & LVCF_WIDTH) ? pColumn->cx : -1);
}

BOOL CListCtrl::DeleteColumn(int nCol)
{
    ListView* v = ListViewOf(this);
    if (!v || nCol < 0 || nCol >= v->columnCount())
        return FALSE;
    const int count = v->columnCount();
    QTreeWidgetItem* header = v->headerItem();
    // Runs from left to right, the reverse of InsertColumn, then drops the last column. Deleting
    // column 0 keeps the item data, as cell text moves but the private roles stay in column 0.
    for (int c = nCol; c + 1 < count; ++c) {
        header->setText(c, header->text(c + 1));
        v->setColumnWidth(c, v->columnWidth(c + 1));
        for (int r = 0; r < v->topLevelItemCount(); ++r)
            v->topLevelItem(r)->setText(c, v->topLevelItem(r)->text(c + 1));
    }
    v->setColumnCount(count - 1);
    return TRUE;
}

int CListCtrl::GetColumnCount() const
{
    ListView* v = ListViewOf(this);
    // A list whose one column was made by InsertItem reports 0, as the caller has inserted none.
    return v ? v->columnCount() - (v->property(kImplicitColumn).toBool() ? 1 : 0) : 0;
}

int CListCtrl::GetColumnWidth(int nCol) const
{
    ListView* v = ListViewOf(this);
    return v ? v->columnWidth(nCol) : 0;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx)
{
    ListView* v = ListViewOf(this);
    if (!v || nCol < 0 || nCol >= v->columnCount())
        return FALSE;
    // Qt's fit weighs the heading along with the cells, so it serves both requests.
    if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER)
        v->resizeColumnToContents(nCol);
    else
        v->setColumnWidth(nCol, cx);
    return TRUE;
}

// The mask says which fields to fill; for text the caller must also supply pszText and cchTextMax.
BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const
{
    ListView* v = ListViewOf(this);
    if (!v || !pColumn || nCol < 0 || nCol >= v->columnCount())
        return FALSE;
    if (pColumn->mask & LVCF_WIDTH)
        pColumn->cx = v->columnWidth(nCol);
    if ((pColumn->mask & LVCF_TEXT) && pColumn->pszText && pColumn->cchTextMax > 0) {
        const QByteArray bytes = v->headerItem()->text(nCol).toUtf8();
        // Cut by bytes, with one kept for the NUL: "Name" with cchTextMax 4 gives "Nam".
        const int n = std::min(static_cast<int>(bytes.size()), pColumn->cchTextMax - 1);
        std::memcpy(pColumn->pszText, bytes.constData(), static_cast<std::size_t>(n));
        pColumn->pszText[n] = '\0';
    }
    if (pColumn->mask & LVCF_SUBITEM)
        pColumn->iSubItem = nCol;
    if (pColumn->mask & LVCF_FMT) {
        const int align = v->headerItem()->textAlignment(nCol);
        pColumn->fmt = (align & Qt::AlignRight)     ? LVCFMT_RIGHT
                       : (align & Qt::AlignHCenter) ? LVCFMT_CENTER
                                                    : LVCFMT_LEFT;
    }
    return TRUE;
}

BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* pColumn)
{
    ListView* v = ListViewOf(this);
    if (!v || !pColumn || nCol < 0 || nCol >= v->columnCount())
        return FALSE;
    if (pColumn->mask & LVCF_TEXT)
        v->headerItem()->setText(nCol, afxui::QText(pColumn->pszText));
    if (pColumn->mask & LVCF_WIDTH)
        v->setColumnWidth(nCol, pColumn->cx);
    return TRUE;
}

// Returns the row's real index, which in a sorted list need not be nItem, so callers must go on
// with the result.
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    ListView* v = ListViewOf(this);
    if (!v)
        return -1;
    const QSignalBlocker block(v);
    // Items show their text in column 0: an icon view without columns gets one.
    if (v->columnCount() == 0) {
        v->setColumnCount(1);
        v->setProperty(kImplicitColumn, true);
    }
    auto* item = new QTreeWidgetItem;
    item->setText(0, afxui::QText(lpszItem));
    item->setData(0, kListDataRole, QVariant::fromValue<qintptr>(0));
    // Qt draws a check box only for an item that has a check state, so it must be set even though
    // it is unchecked.
    if (HasCheckBoxes(v))
        item->setCheckState(0, Qt::Unchecked);
    // A negative index or one past the end appends.
    int at = nItem < 0 || nItem > v->topLevelItemCount() ? v->topLevelItemCount() : nItem;
    const DWORD style = GetStyle();
    // A sort style overrides nItem, and ascending wins if both are set. Equal texts are passed
    // over: "Pear" added to "apple", "pear" gets index 2. The rows must be in order already for
    // the first larger one to be the right place.
    if (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
        const bool ascending = style & LVS_SORTASCENDING;
        at = 0;
        while (at < v->topLevelItemCount()) {
            const int cmp = v->topLevelItem(at)->text(0).compare(afxui::QText(lpszItem), Qt::CaseInsensitive);
            if (ascending ? cmp > 0 : cmp < 0)
                break;
            ++at;
        }
    }
    v->insertTopLevelItem(at, item);
    return at;
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    const int at = InsertItem(nItem, lpszItem);
    // Looks up the row at the returned index, since sorting may have put it elsewhere than nItem.
    if (QTreeWidgetItem* item = Row(this, at))
        item->setData(0, kListImageRole, nImage);
    return at;
}

int CListCtrl::InsertItem(const LVITEM* pItem)
{
    if (!pItem)
        return -1;
    const int at = InsertItem(pItem->iItem, (pItem->mask & LVIF_TEXT) ? pItem->pszText : "");
    // The further fields go to the index returned by the insertion, not to pItem->iItem, for the
    // same reason.
    if (at >= 0 && (pItem->mask & LVIF_PARAM))
        SetItemData(at, static_cast<DWORD_PTR>(pItem->lParam));
    if (QTreeWidgetItem* item = Row(this, at); item && (pItem->mask & LVIF_IMAGE))
        item->setData(0, kListImageRole, pItem->iImage);
    if (at >= 0 && (pItem->mask & LVIF_STATE))
        SetItemState(at, pItem->state, pItem->stateMask);
    return at;
}

BOOL CListCtrl::DeleteItem(int nItem)
{
    ListView* v = ListViewOf(this);
    if (!Row(this, nItem))
        return FALSE;
    NMLISTVIEW nm{};
    nm.iItem = nItem;
    nm.lParam = static_cast<LPARAM>(GetItemData(nItem));
    // Sent while the row still exists, so the parent can read it and release what lParam refers
    // to.
    afxui::NotifyParent(v, nm.hdr, LVN_DELETEITEM);
    // Begins after the notice; it keeps the move of the current item to a neighbour from being
    // reported as the user's.
    const QSignalBlocker block(v);
    delete v->takeTopLevelItem(nItem);
    return TRUE;
}

// Sends one notice for the whole list, with row -1, and no LVN_DELETEITEM for single rows. The
// columns and headings stay.
BOOL CListCtrl::DeleteAllItems()
{
    ListView* v = ListViewOf(this);
    if (!v)
        return FALSE;
    NMLISTVIEW nm{};
    nm.iItem = -1;
    afxui::NotifyParent(v, nm.hdr, LVN_DELETEALLITEMS);
    const QSignalBlocker block(v);
    v->clear();
    return TRUE;
}

int CListCtrl::GetItemCount() const
{
    ListView* v = ListViewOf(this);
    return v ? v->topLevelItemCount() : 0;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    QTreeWidgetItem* item = Row(this, nItem);
    // The lower bound of 1 keeps column 0 writable when it is the self-made column, for which
    // GetColumnCount gives 0.
    if (!item || nSubItem < 0 || nSubItem >= std::max(1, GetColumnCount()))
        return FALSE;
    item->setText(nSubItem, afxui::QText(lpszText));
    return TRUE;
}

// A missing row gives an empty string, the same as an empty cell.
CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    QTreeWidgetItem* item = Row(this, nItem);
    if (!item || nSubItem < 0)
        return CString();
    const QByteArray bytes = item->text(nSubItem).toUtf8();
    return CString(bytes.constData(), static_cast<int>(bytes.size()));
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const
{
    if (!lpszText || nLen <= 0)
        return 0;
    const CString text = GetItemText(nItem, nSubItem);
    // The length returned leaves out the NUL: "Report" with nLen 5 gives "Repo" and 4.
    const int n = std::min(text.GetLength(), nLen - 1);
    std::memcpy(lpszText, static_cast<LPCTSTR>(text), static_cast<std::size_t>(n));
    lpszText[n] = '\0';
    return n;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    QTreeWidgetItem* item = Row(this, nItem);
    if (!item)
        return FALSE;
    item->setData(0, kListDataRole, QVariant::fromValue<qintptr>(static_cast<qintptr>(dwData)));
    return TRUE;
}

// Returns 0 for a missing row as well as for data that is 0, so check the index first where that
// matters.
DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    QTreeWidgetItem* item = Row(this, nItem);
    return item ? static_cast<DWORD_PTR>(item->data(0, kListDataRole).value<qintptr>()) : 0;
}

// The caller fills in iItem, iSubItem, mask and stateMask beforehand; just the fields named in the
// mask are written.
BOOL CListCtrl::GetItem(LVITEM* pItem) const
{
    QTreeWidgetItem* item = pItem ? Row(this, pItem->iItem) : nullptr;
    if (!item)
        return FALSE;
    if ((pItem->mask & LVIF_TEXT) && pItem->pszText)
        GetItemText(pItem->iItem, pItem->iSubItem, pItem->pszText, pItem->cchTextMax);
    if (pItem->mask & LVIF_PARAM)
        pItem->lParam = static_cast<LPARAM>(GetItemData(pItem->iItem));
    if (pItem->mask & LVIF_STATE)
        pItem->state = GetItemState(pItem->iItem, pItem->stateMask);
    if ((pItem->mask & LVIF_IMAGE) && pItem->iSubItem > 0) {
        // An invalid variant means that the sub-item has no image; SetItem stores one for
        // I_IMAGENONE. Column 0 falls back to image 0 instead.
        const QVariant image = item->data(pItem->iSubItem, kListImageRole);
        pItem->iImage = image.isValid() ? image.toInt() : I_IMAGENONE;
    } else if (pItem->mask & LVIF_IMAGE) {
        pItem->iImage = item->data(0, kListImageRole).isValid() ? item->data(0, kListImageRole).toInt() : 0;
    }
    return TRUE;
}

// The row must exist; fields are handed to the single setters, whose results are not passed on.
BOOL CListCtrl::SetItem(const LVITEM* pItem)
{
    if (!pItem || !Row(this, pItem->iItem))
        return FALSE;
    if (pItem->mask & LVIF_TEXT)
        SetItemText(pItem->iItem, pItem->iSubItem, pItem->pszText);
    if (pItem->mask & LVIF_PARAM)
        SetItemData(pItem->iItem, static_cast<DWORD_PTR>(pItem->lParam));
    if (pItem->mask & LVIF_STATE)
        SetItemState(pItem->iItem, pItem->state, pItem->stateMask);
    // A sub-item's own image only when the list shows sub-item images.
    if ((pItem->mask & LVIF_IMAGE) && pItem->iSubItem > 0 && (GetExtendedStyle() & LVS_EX_SUBITEMIMAGES) &&
        pItem->iSubItem < GetColumnCount())
        Row(this, pItem->iItem)
            ->setData(pItem->iSubItem, kListImageRole,
                      pItem->iImage == I_IMAGENONE ? QVariant() : QVariant(pItem->iImage));
    else if ((pItem->mask & LVIF_IMAGE) && pItem->iSubItem == 0)
        Row(this, pItem->iItem)->setData(0, kListImageRole, pItem->iImage);
    return TRUE;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    ListView* v = ListViewOf(this);
    if (!v)
        return FALSE;
    // A negative nItem means every row. In an empty list last is then -1 and the loop does not
    // run.
    const int first = nItem < 0 ? 0 : nItem;
    const int last = nItem < 0 ? v->topLevelItemCount() - 1 : nItem;
    if (nItem >= v->topLevelItemCount())
        return FALSE;
    // A single-selection list keeps one item selected.
    if ((nMask & LVIS_SELECTED) && (nState & LVIS_SELECTED) && (GetStyle() & LVS_SINGLESEL))
        v->clearSelection();
    for (int i = first; i <= last; ++i) {
        QTreeWidgetItem* item = v->topLevelItem(i);
        if (nMask & LVIS_SELECTED)
            item->setSelected((nState & LVIS_SELECTED) != 0);
        if ((nMask & LVIS_FOCUSED) && (nState & LVIS_FOCUSED)) {
            const QSignalBlocker block(v);
            // NoUpdate moves the focus without touching the selection, which has its own bit in
            // the mask.
            v->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        }
        // The state image number sits in bits 12 to 15, where 1 is unchecked and 2 is checked:
        // 0x2000 shifted by 12 gives 2.
        if ((nMask & LVIS_STATEIMAGEMASK) && HasCheckBoxes(v))
            item->setCheckState(0, ((nState & LVIS_STATEIMAGEMASK) >> 12) == 2 ? Qt::Checked : Qt::Unchecked);
    }
    return TRUE;
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const
{
    ListView* v = ListViewOf(this);
    QTreeWidgetItem* item = Row(this, nItem);
    if (!item)
        return 0;
    UINT state = 0;
    if (item->isSelected())
        state |= LVIS_SELECTED;
    if (v->currentItem() == item)
        state |= LVIS_FOCUSED;
    // The same numbering as SetItemState reads, so a state got here can be set again.
    if (HasCheckBoxes(v))
        state |= INDEXTOSTATEIMAGEMASK(item->checkState(0) == Qt::Checked ? 2u : 1u);
    return state & nMask;
}

// Looks strictly after nItem, so -1 starts at row 0. With rows 1 and 4 selected, successive calls
// for LVNI_SELECTED give 1, 4 and -1. Flags given together must both hold.
int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    ListView* v = ListViewOf(this);
    if (!v)
        return -1;
    for (int i = nItem + 1; i < v->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = v->topLevelItem(i);
        // LVNI_ALL is zero, so it is found by equality and not by a bit test.
        if (nFlags == LVNI_ALL)
            return i;
        if ((nFlags & LVNI_SELECTED) && !item->isSelected())
            continue;
        if ((nFlags & LVNI_FOCUSED) && v->currentItem() != item)
            continue;
        return i;
    }
    return -1;
}

int CListCtrl::GetSelectedCount() const
{
    ListView* v = ListViewOf(this);
    return v ? static_cast<int>(v->selectedItems().size()) : 0;
}

// The current item serves as the selection mark; Qt keeps it apart from the selection, so the row
// need not be selected.
int CListCtrl::GetSelectionMark() const
{
    ListView* v = ListViewOf(this);
    return v && v->currentItem() ? v->indexOfTopLevelItem(v->currentItem()) : -1;
}

// Returns the mark as it was before. An index outside the list leaves it unchanged, and setting it
// does not change the selection.
int CListCtrl::SetSelectionMark(int iIndex)
{
    const int old = GetSelectionMark();
    if (QTreeWidgetItem* item = Row(this, iIndex)) {
        const QSignalBlocker block(ListViewOf(this));
        ListViewOf(this)->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    }
    return old;
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    const int first = GetNextItem(-1, LVNI_SELECTED);
    // The position is the row number plus one, so that row 0 does not look like the null that ends
    // the walk.
    return first < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(first + 1));
}

// Returns the row in pos and moves pos on. With rows 1 and 4 selected, pos 2 returns 1 and becomes
// 5, which returns 4 and becomes null. The next row is found before returning, so deselecting the
// returned row does no harm, but deleting it shifts the number held in pos.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    const int current = static_cast<int>(reinterpret_cast<INT_PTR>(pos)) - 1;
    const int next = GetNextItem(current, LVNI_SELECTED);
    pos = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(next + 1));
    return current;
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL)
{
    QTreeWidgetItem* item = Row(this, nItem);
    if (!item)
        return FALSE;
    ListViewOf(this)->scrollToItem(item);
    return TRUE;
}

int CListCtrl::GetTopIndex() const
{
    ListView* v = ListViewOf(this);
    // Probes just inside the viewport's corner; an empty list gives 0.
    QTreeWidgetItem* top = v ? v->itemAt(2, 2) : nullptr;
    return top ? v->indexOfTopLevelItem(top) : 0;
}

int CListCtrl::GetCountPerPage() const
{
    ListView* v = ListViewOf(this);
    if (!v)
        return 0;
    // The row height is reckoned from the font, not measured. A font height of 16 makes 20, so a
    // viewport of 210 gives 10 rows. Both bounds of 1 keep the division valid and the result at
    // least one.
    const int row = std::max(1, v->fontMetrics().height() + 4);
    return std::max(1, v->viewport()->height() / row);
}

// A row that was given no check state counts as unchecked.
BOOL CListCtrl::GetCheck(int nItem) const
{
    QTreeWidgetItem* item = Row(this, nItem);
    return item && item->checkState(0) == Qt::Checked;
}

BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck)
{
    QTreeWidgetItem* item = Row(this, nItem);
    if (!item)
        return FALSE;
    item->setCheckState(0, fCheck ? Qt::Checked : Qt::Unchecked);
    return TRUE;
}

DWORD CListCtrl::GetExtendedStyle() const
{
    QWidget* w = GetWidget();
    return w ? w->property(kExtended).toUInt() : 0;
}

// Replaces the whole set of extended styles and returns the old one, so to add a style the caller
// must combine it with GetExtendedStyle.
DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle)
{
    ListView* v = ListViewOf(this);
    if (!v)
        return 0;
    const DWORD old = GetExtendedStyle();
    v->setProperty(kExtended, dwNewStyle);
    // Acts only when the style is newly turned on; setting it again must not clear the boxes
    // already checked.
    if ((dwNewStyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES)) {
        for (int i = 0; i < v->topLevelItemCount(); ++i)
            v->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    }
    // Grid lines are the items' borders; a style sheet that draws the items
    // draws their selection too (else a selected row's text, in the
    // highlight's text colour, stands on no highlight and cannot be read).
    v->setStyleSheet((dwNewStyle & LVS_EX_GRIDLINES)
                         ? QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }"
                                          "QTreeView::item:selected { background: palette(highlight);"
                                          " color: palette(highlighted-text); }")
                         : QString());
    return old;
}

// Starts after nStart and does not wrap round, unlike the list box search; -1 covers the whole
// list. LVFI_PARAM takes precedence over the text flags, and with none of these flags nothing
// matches.
int CListCtrl::FindItem(LVFINDINFO* pFindInfo, int nStart) const
{
    ListView* v = ListViewOf(this);
    if (!v || !pFindInfo)
        return -1;
    for (int i = nStart + 1; i < v->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = v->topLevelItem(i);
        if (pFindInfo->flags & LVFI_PARAM) {
            if (item->data(0, kListDataRole).value<qintptr>() == pFindInfo->lParam)
                return i;
        } else if (pFindInfo->flags & (LVFI_STRING | LVFI_PARTIAL)) {
            const QString key = afxui::QText(pFindInfo->psz);
            const bool match = (pFindInfo->flags & LVFI_PARTIAL) ? item->text(0).startsWith(key, Qt::CaseInsensitive)
                                                                 : item->text(0).compare(key, Qt::CaseInsensitive) == 0;
            if (match)
                return i;
        }
    }
    return -1;
}

// Orders rows by their item data alone: pfnCompare gets two lParam values and dwData, and a
// negative result puts the first one ahead. It must be a consistent ordering, as std::stable_sort
// requires; rows that compare equal keep their order.
BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
{
    ListView* v = ListViewOf(this);
    if (!v || !pfnCompare)
        return FALSE;
    const QSignalBlocker block(v);
    // Kept as a pointer because row numbers change and taking out the rows makes the tree lose its
    // current item.
    QTreeWidgetItem* current = v->currentItem();
    std::vector<QTreeWidgetItem*> rows;
    // The items are moved, not rebuilt, so their texts, data and images go with them. Until they
    // are added again, the vector holds the sole pointers to them.
    while (v->topLevelItemCount())
        rows.push_back(v->takeTopLevelItem(0));
    std::stable_sort(rows.begin(), rows.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return pfnCompare(static_cast<LPARAM>(a->data(0, kListDataRole).value<qintptr>()),
                          static_cast<LPARAM>(b->data(0, kListDataRole).value<qintptr>()),
                          static_cast<LPARAM>(dwData)) < 0;
    });
    for (QTreeWidgetItem* r : rows)
        v->addTopLevelItem(r);
    if (current)
        v->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    return TRUE;
}

// Gives the rectangle in the control's own coordinates; which part was asked for makes no
// difference.
BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT) const
{
    QTreeWidgetItem* item = Row(this, nItem);
    if (!item || !lpRect)
        return FALSE;
    ListView* v = ListViewOf(this);
    QRect r = v->visualItemRect(item);
    // visualItemRect counts from the viewport, which begins below the headings: with a header 24
    // high, the first row's top goes from 0 to 24.
    r.translate(v->viewport()->pos());
    // The tree's layout means nothing under the icon view, so its answer is replaced. Two offsets
    // are added: the viewport within the icon view, and the icon view within the list.
    if (QListView* icons = v->IconView())
        r = icons->visualRect(v->IndexOf(item)).translated(icons->viewport()->pos() + icons->pos());
    *lpRect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return TRUE;
}

// The reverse of GetItemRect: takes a point in the control's coordinates and maps it into the
// viewport of the view on top.
int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    ListView* v = ListViewOf(this);
    QTreeWidgetItem* item = v ? v->itemAt(v->viewport()->mapFrom(v, QPoint(pt.x, pt.y))) : nullptr;
    if (QListView* icons = v ? v->IconView() : nullptr)
        item = v->ItemOf(icons->indexAt(icons->viewport()->mapFrom(v, QPoint(pt.x, pt.y))));
    if (pFlags)
        *pFlags = item ? LVHT_ONITEM : LVHT_NOWHERE;
    return item ? v->indexOfTopLevelItem(item) : -1;
}

// Asks for a repaint of the whole visible area, whatever the range; Qt does the painting later,
// from the event loop.
BOOL CListCtrl::RedrawItems(int, int)
{
    if (ListView* v = ListViewOf(this))
        v->Shown()->viewport()->update();
    return TRUE;
}

CSize CListCtrl::SetIconSpacing(int cx, int cy)
{
    ListView* v = ListViewOf(this);
    QListView* icons = v ? v->IconView() : nullptr;
    if (icons == nullptr)
        return CSize(0, 0);
    // The default grid is reported as an unset QSize, which is -1 by -1. A first call with 100 and
    // 90 returns that; a following call with 0 and 0 returns 100 by 90 and brings back the
    // default.
    const QSize before = icons->gridSize() == kDefaultIconGrid ? QSize() : icons->gridSize();
    icons->setGridSize(cx > 0 && cy > 0 ? QSize(cx, cy) : kDefaultIconGrid);
    return CSize(before.width(), before.height());
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    ListView* v = ListViewOf(this);
    if (!v || (nImageListType != LVSIL_NORMAL && nImageListType != LVSIL_SMALL))
        return nullptr;
    // The report view shows the small images; the icon view the normal ones.
    const bool iconView = (GetStyle() & LVS_TYPEMASK) == LVS_ICON;
    const int shown = iconView ? LVSIL_NORMAL : LVSIL_SMALL;
    const QString key = QString::fromLatin1(kImageListType) + QString::number(nImageListType);
    // Read before the property is overwritten, as the old handle is found nowhere else here.
    CImageList* previous = GetImageList(nImageListType);
    v->setProperty(key.toLatin1().constData(), QVariant::fromValue<qintptr>(reinterpret_cast<qintptr>(
                                                   pImageList ? pImageList->GetSafeHandle() : nullptr)));
    // A list of the other type is merely remembered for GetImageList and does not change what is
    // drawn.
    if (nImageListType == shown)
        afxui::SetViewImageList(v->Shown(), pImageList, kListImageRole, 0, 0);
    return previous;
}

CImageList* CListCtrl::GetImageList(int nImageListType) const
{
    ListView* v = ListViewOf(this);
    if (!v)
        return nullptr;
    const QString key = QString::fromLatin1(kImageListType) + QString::number(nImageListType);
    const auto handle = v->property(key.toLatin1().constData()).value<qintptr>();
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(handle));
}

CImageList* CListCtrl::CreateDragImage(int nItem, LPPOINT lpPoint)
{
    QTreeWidgetItem* item = Row(this, nItem);
    ListView* v = ListViewOf(this);
    if (!item || !v)
        return nullptr;
    const bool iconView = (GetStyle() & LVS_TYPEMASK) == LVS_ICON;
    CImageList* images = GetImageList(iconView ? LVSIL_NORMAL : LVSIL_SMALL);
    // An item without an image of its own counts as image 0, the same as in GetItem.
    const int image = item->data(0, kListImageRole).isValid() ? item->data(0, kListImageRole).toInt() : 0;
    CImageList* list =
        afxui::MakeItemDragImage(v, images ? images->GetQImage(image, ILD_NORMAL) : QImage(), item->text(0));
    if (list && lpPoint) {
        // The caller gets the item's top left corner in the control's coordinates, from which it
        // can work out where the cursor holds the image.
        RECT r{};
        GetItemRect(nItem, &r, LVIR_BOUNDS);
        *lpPoint = POINT{r.left, r.top};
    }
    return list;
}

// Paints nothing, so a list with LVS_OWNERDRAWFIXED relies on its parent or a derived class for
// the look of its rows.
void CListCtrl::DrawItem(DRAWITEMSTRUCT*) {}
