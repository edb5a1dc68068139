// The Qt side of the grid: model, table view, headers and delegate.
#include "cgridcore_p.h"
#include "cwnd_p.h"
#include "qtconv_p.h"

#include <afx/cdc.h>
#include <afx/winmsg.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QStyleOptionHeader>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// The editor of a combo-box cell: before its list opens it asks the cell's
// control, which may refill the list or keep it shut.
class GridComboEditor : public QComboBox {
public:
    // Keeps the cell's position rather than its style, so that showPopup composes the style afresh
    // at every opening.
    GridComboEditor(QWidget* parent, CGridCore* core, ROWCOL row, ROWCOL col)
        : QComboBox(parent),
          m_core(core),
          m_row(row),
          m_col(col)
    {}
    // Each line of the list is an item, and the part before the first tab is what shows:
    // "Red\t1\nBlue\t2" gives Red and Blue. An empty list still gives one blank item, since
    // splitting an empty text returns one part.
    void SetItems(const QString& list)
    {
        clear();
        for (const QString& item : list.split('\n'))
            addItem(item.section('\t', 0, 0));
    }
    void showPopup() override
    {
        auto* box = dynamic_cast<CGridComboBox*>(m_core->GetControl(m_row, m_col));
        const CGridStyle style = m_core->ComposeStyleRowCol(m_row, m_col);
        CString list = style.GetChoiceList();
        int select = -1;
        if (box && !box->OnOpenList(m_row, m_col, list, select))
            return;
        // Refilling the list changes the combo's current text, so the text is saved first and put
        // back afterwards. Signals are blocked meanwhile because createEditor connects
        // currentTextChanged to EditorTextChanged, and the refill would be taken for the user's
        // typing.
        const QString text = currentText();
        const bool wasBlocked = blockSignals(true);
        SetItems(afxui::QText(list));
        // An editable combo gets its text back even if the new list lacks it. A fixed one can show
        // just what it lists: findText then returns -1 and nothing is selected.
        if (isEditable())
            setEditText(text);
        else
            setCurrentIndex(findText(text));
        blockSignals(wasBlocked);
        QComboBox::showPopup();
        // The control's choice counts if it is a valid index; otherwise the item with the current
        // text is marked. The mark is made in the opened list alone, so the combo's own text stays
        // until the user picks an item.
        const int row = select >= 0 && select < count() ? select : findText(text);
        if (row >= 0)
            view()->setCurrentIndex(model()->index(row, modelColumn()));
    }

private:
    CGridCore* m_core;
    ROWCOL m_row;
    ROWCOL m_col;
};

Qt::Alignment Alignment(const CGridStyle& style)
{
    Qt::Alignment a;
    switch (style.GetHorizontalAlignment()) {
    case DT_CENTER: a |= Qt::AlignHCenter; break;
    case DT_RIGHT: a |= Qt::AlignRight; break;
    default: a |= Qt::AlignLeft; break;
    }
    switch (style.GetVerticalAlignment()) {
    case DT_VCENTER: a |= Qt::AlignVCenter; break;
    case DT_BOTTOM: a |= Qt::AlignBottom; break;
    default: a |= Qt::AlignVCenter; break; // one-line cells read best centred
    }
    return a;
}

UINT MouseFlags(const QMouseEvent* e)
{
    // buttons() tells which buttons are down after the event, so in a release the button just let
    // go is no longer among the flags.
    UINT flags = 0;
    if (e->buttons() & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (e->buttons() & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (e->modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

CPoint ToCPoint(QPoint p)
{
    return CPoint(p.x(), p.y());
}

} // namespace

// ---------------------------------------------------------------------------
// Model: row r / column c of the model are grid row r + 1 / column c + 1.

int GridModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child items, so an existing parent has to report 0 rows and 0 columns.
    return parent.isValid() ? 0 : static_cast<int>(m_core->GetRowCount());
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_core->GetColCount());
}

// Sets just the attributes the style includes. QFont remembers which ones were set, and that lets
// callers fill in the others with QFont::resolve. A size of 0 or less is ignored, as a point size
// has to be positive.
QFont CellFont(const QFont& base, const CGridStyle& style)
{
    QFont font = base;
    const CGridFont& f = style.GetFont();
    if (f.GetIncludeFaceName())
        font.setFamily(afxui::QText(f.GetFaceName()));
    if (f.GetIncludeSize() && f.GetSize() > 0)
        font.setPointSize(f.GetSize());
    if (f.GetIncludeBold())
        font.setBold(f.GetBold());
    if (f.GetIncludeItalic())
        font.setItalic(f.GetItalic());
    if (f.GetIncludeUnderline())
        font.setUnderline(f.GetUnderline());
    return font;
}

// Remembers the style of one cell, because a view asks for many roles of the same cell in a row.
// The reference points into that cache: a call for another cell overwrites it, so it must not be
// held across one. A change to the grid has to clear m_cacheValid, or the old style is served
// again.
const CGridStyle& GridModel::Style(ROWCOL row, ROWCOL col) const
{
    if (!m_cacheValid || m_cacheRow != row || m_cacheCol != col) {
        m_cache = m_core->ComposeStyleRowCol(row, col);
        // The draw hook changes the composed copy in the cache, not what the grid stores.
        m_core->OnGetDrawStyle(row, col, m_cache);
        m_cacheRow = row;
        m_cacheCol = col;
        m_cacheValid = true;
    }
    return m_cache;
}

QVariant GridModel::Role(ROWCOL row, ROWCOL col, int role) const
{
    const CGridStyle& style = Style(row, col);
    switch (role) {
    case Qt::DisplayRole: {
        CGridControl* control = m_core->GetRegisteredControl(style.GetControl());
        // A cell whose control id is not registered shows its text as the edit control would.
        if (!control)
            control = m_core->GetRegisteredControl(GRID_IDS_CTRL_EDIT);
        if (control->GetEditorKind() == GridEditorKind::CheckBox)
            return {};
        // The control was looked up by its id, not by its cell, so it has to be told which cell it
        // stands for before it is asked for a text.
        control->SetRowCol(row, col);
        CString text;
        if (!control->GetControlText(text, row, col, nullptr, style))
            return {};
        return afxui::QText(text);
    }
    case Qt::EditRole: return afxui::QText(style.GetValue());
    case Qt::CheckStateRole: {
        // Any check box control, also one registered under an id of its own.
        const CGridControl* control = m_core->GetRegisteredControl(style.GetControl());
        // The state comes from the number in the cell's text: "1" or "2" is checked; an empty text
        // or a word reads as 0 and is unchecked. An invalid QVariant means no check box at all.
        if (style.GetControl() == GRID_IDS_CTRL_CHECKBOX ||
            (control != nullptr && control->GetEditorKind() == GridEditorKind::CheckBox))
            return style.GetLongValue() != 0 ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    case Qt::TextAlignmentRole: return static_cast<int>(Alignment(style));
    case Qt::ForegroundRole:
        // A text colour set by the style wins over the grey of a disabled cell.
        if (style.GetIncludeTextColor())
            return afxui::QColorOf(style.GetTextColor());
        if (!style.GetEnabled())
            return QColor(Qt::gray);
        return {};
    case Qt::BackgroundRole:
        if (style.GetIncludeInterior())
            return afxui::QColorOf(style.GetInterior());
        return {};
    case Qt::ToolTipRole:
        if (m_core->IsCellTipsEnabled() && style.GetIncludeUserAttribute(GRID_IDS_UA_TOOLTIPTEXT))
            return afxui::QText(style.GetUserAttribute(GRID_IDS_UA_TOOLTIPTEXT));
        return {};
    case Qt::FontRole: {
        if (!style.GetIncludeFont())
            return {};
        // Only what the style sets: the view resolves the rest against the
        // table's font.
        return CellFont(QFont(), style);
    }
    default: return {};
    }
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    return Role(static_cast<ROWCOL>(index.row() + 1), static_cast<ROWCOL>(index.column() + 1), role);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row 0 holds the column headers and column 0 the row headers, so horizontal section 2 is cell
    // (0, 3) and vertical section 2 is cell (3, 0).
    const ROWCOL row = orientation == Qt::Horizontal ? 0 : static_cast<ROWCOL>(section + 1);
    const ROWCOL col = orientation == Qt::Horizontal ? static_cast<ROWCOL>(section + 1) : 0;
    if (role == Qt::DisplayRole) {
        const CGridStyle& style = Style(row, col);
        // Without a value a row header shows its row number and a column header stays blank. A
        // value that is present but empty goes on to Role, so a row header can be blanked that
        // way.
        if (!style.GetIncludeValue())
            return orientation == Qt::Vertical ? QVariant(section + 1) : QVariant();
    }
    if (role == Qt::CheckStateRole)
        return {};
    return Role(row, col, role);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const ROWCOL row = static_cast<ROWCOL>(index.row() + 1);
    const ROWCOL col = static_cast<ROWCOL>(index.column() + 1);
    const CGridStyle& style = Style(row, col);
    Qt::ItemFlags f = Qt::ItemIsSelectable;
    // Enabled and protected are judged apart: a read-only cell stays enabled and selectable, and
    // loses just the flags for editing and checking below.
    if (style.GetEnabled())
        f |= Qt::ItemIsEnabled;
    if (style.IsProtected())
        return f;
    CGridControl* control = m_core->GetRegisteredControl(style.GetControl());
    // A cell without a registered control is edited as text, in line with the fallback in Role.
    const GridEditorKind kind = control ? control->GetEditorKind() : GridEditorKind::Text;
    if (kind == GridEditorKind::CheckBox)
        f |= Qt::ItemIsUserCheckable;
    else if (kind != GridEditorKind::None)
        f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false; // edits arrive through the delegate
    const ROWCOL row = static_cast<ROWCOL>(index.row() + 1);
    const ROWCOL col = static_cast<ROWCOL>(index.column() + 1);
    const bool checked = value.toInt() == Qt::Checked;
    // The check state is stored as the text "1" or "0", which Role reads back as a number.
    // OnModifyCell comes after the value is in place and is left out when the grid refuses it.
    if (!m_core->SetValueRange(CGridRange(row, col), checked ? "1" : "0"))
        return false;
    m_core->OnModifyCell(row, col);
    return true;
}

void GridModel::Reset()
{
    beginResetModel();
    m_cacheValid = false;
    endResetModel();
}

// Takes grid coordinates, headers included, and tells the views in model coordinates. In a grid of
// 10 rows and 4 columns, a change of rows 0 to 5 and columns 0 to 3 reports horizontal sections 0
// to 2, vertical sections 0 to 4, and the cells from index (0, 0) to (4, 2).
void GridModel::CellsChanged(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right)
{
    // Cleared before the signals go out, since a view may ask for the data from within them.
    m_cacheValid = false;
    const ROWCOL rows = m_core->GetRowCount();
    const ROWCOL cols = m_core->GetColCount();
    // Only the header sections of the changed range: the header's work for
    // a change is per section, and a grid that keeps row data in its row
    // headers changes one of them per row while it fills.
    if (top == 0 && bottom >= top && right >= 1 && left <= cols)
        emit headerDataChanged(Qt::Horizontal, static_cast<int>(std::max<ROWCOL>(left, 1) - 1),
                               static_cast<int>(std::min(right, cols) - 1));
    if (left == 0 && right >= left && bottom >= 1 && top <= rows)
        emit headerDataChanged(Qt::Vertical, static_cast<int>(std::max<ROWCOL>(top, 1) - 1),
                               static_cast<int>(std::min(bottom, rows) - 1));
    // Takes the header row and column out of the range and cuts open ends to the grid. A change of
    // header cells alone leaves bottom 0 below top 1, and so no dataChanged.
    top = std::max<ROWCOL>(top, 1);
    left = std::max<ROWCOL>(left, 1);
    bottom = std::min(bottom, rows);
    right = std::min(right, cols);
    if (top <= bottom && left <= right)
        emit dataChanged(index(static_cast<int>(top - 1), static_cast<int>(left - 1)),
                         index(static_cast<int>(bottom - 1), static_cast<int>(right - 1)));
}

// ---------------------------------------------------------------------------
// Table

GridTable::GridTable(CGridCore* core, QWidget* parent) : QTableView(parent), m_core(core)
{
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    setItemDelegate(new GridDelegate(this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setWordWrap(false);
    // The view keeps its one-pixel gap between cells but draws no lines in
    // it: its pen strokes every line pixel by pixel (a long grid's paint spent
    // a tenth of its time there); the delegate fills the gap of each cell.
    setGridStyle(Qt::NoPen);
    verticalHeader()->setDefaultSectionSize(core->GetDefaultRowHeight());
    // Row heights cannot be dragged by the user; columns keep the resizable default.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(CGridCorePrivate::kDefaultColWidth);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    // Keeps the column widths of the grid in step with the user's dragging. colWidths counts grid
    // columns, so section 0 goes to entry 1. While syncing is set the new size is not copied back.
    QObject::connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        CGridCorePrivate* d = m_core->GetCorePrivate();
        if (!d->syncing && static_cast<size_t>(section) + 1 < d->colWidths.size())
            d->colWidths[static_cast<size_t>(section) + 1] = size;
    });
}

void GridTable::paintEvent(QPaintEvent* event)
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // Read before the base class paints, because the delegate fills the lines of the cells with
    // this colour during that call.
    m_gridColor =
        QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    QTableView::paintEvent(event);
}

void GridTable::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = ToGrid(viewport(), event->position().toPoint());
    ROWCOL row = 0;
    ROWCOL col = 0;
    // Remembers the cell under the press; a release is reported as a click just when it lands on
    // the same cell.
    m_pressed = m_core->HitTest(ToCPoint(pt), &row, &col) == GRID_HT_CELL;
    m_pressRow = row;
    m_pressCol = col;
    if (m_pressed) {
        CGridControl* control = m_core->GetControl(row, col);
        const bool right = event->button() == Qt::RightButton;
        const BOOL handled = right ? control->RButtonDown(MouseFlags(event), ToCPoint(pt), 0)
                                   : control->LButtonDown(MouseFlags(event), ToCPoint(pt), 0);
        // A control that handles the press gets the mouse until the release. The base class never
        // sees this press, so it neither moves the selection nor starts editing.
        if (handled) {
            m_tracking = control;
            return;
        }
    }
    QTableView::mousePressEvent(event);
}

void GridTable::mouseMoveEvent(QMouseEvent* event)
{
    if (m_tracking) {
        m_tracking->MouseMove(MouseFlags(event), ToCPoint(ToGrid(viewport(), event->position().toPoint())), 0);
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void GridTable::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pt = ToGrid(viewport(), event->position().toPoint());
    const bool right = event->button() == Qt::RightButton;
    if (CGridControl* control = m_tracking) {
        // Tracking ends before the control is called, so mouse events that arise from its handler
        // go the ordinary way again.
        m_tracking = nullptr;
        // Between press and release the same control may have been pointed at another cell, for
        // instance by painting, so it is set back to the pressed one.
        control->SetRowCol(m_pressRow, m_pressCol);
        if (right ? control->RButtonUp(MouseFlags(event), ToCPoint(pt), 0)
                  : control->LButtonUp(MouseFlags(event), ToCPoint(pt), 0))
            return;
    } else {
        QTableView::mouseReleaseEvent(event);
    }
    ROWCOL row = 0;
    ROWCOL col = 0;
    // Pressing on one cell and releasing on another is no click. A release the control has handled
    // returned above and does not get here.
    if (m_pressed && m_core->HitTest(ToCPoint(pt), &row, &col) == GRID_HT_CELL && row == m_pressRow &&
        col == m_pressCol) {
        if (right)
            m_core->OnRButtonClickedRowCol(row, col, MouseFlags(event), ToCPoint(pt));
        else
            m_core->OnLButtonClickedRowCol(row, col, MouseFlags(event), ToCPoint(pt));
    }
    m_pressed = false;
}

void GridTable::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pt = ToGrid(viewport(), event->position().toPoint());
    // The grid is asked first. If it takes the double click, the base class is not called, and its
    // DoubleClicked trigger does not open an editor.
    if (m_core->DoLButtonDblClk(MouseFlags(event), ToCPoint(pt)))
        return;
    QTableView::mouseDoubleClickEvent(event);
}

void GridTable::keyPressEvent(QKeyEvent* event)
{
    ROWCOL row = 0;
    ROWCOL col = 0;
    if (m_core->GetCurrentCell(row, col)) {
        // The control sees the key as a window would: its key code (from the
        // window layer's table, never a character's code taken for a key),
        // then the character it types, if any.
        CGridControl* control = m_core->GetControl(row, col);
        if (control->KeyPressed(WM_KEYDOWN, afxui::VirtualKey(event->key()), 1, 0))
            return;
        if (const UINT ch = afxui::CharOfKeyText(event->text()); ch != 0 && control->KeyPressed(WM_CHAR, ch, 1, 0))
            return;
    }
    // Reached when there is no current cell or its control let the key pass. The shortcuts and
    // Delete have to come before the base class, whose AnyKeyPressed trigger could otherwise start
    // editing with them.
    if (event->matches(QKeySequence::Copy)) {
        m_core->Copy();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        m_core->Cut();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        m_core->Paste();
        return;
    }
    if (event->matches(QKeySequence::Undo)) {
        m_core->Undo();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        m_core->Redo();
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        CGridRangeList list = m_core->GetSelectionOrCurrent();
        m_core->ClearCells(list, FALSE);
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridTable::keyReleaseEvent(QKeyEvent* event)
{
    // The current cell's control hears the key go up too (a button cell
    // clicks on the release of the space bar).
    ROWCOL row = 0;
    ROWCOL col = 0;
    // A key held down sends repeated releases; these are passed over so that the control hears one
    // release for one real letting go.
    if (!event->isAutoRepeat() && m_core->GetCurrentCell(row, col)) {
        CGridControl* control = m_core->GetControl(row, col);
        if (control->WantsKeyUp() && control->KeyPressed(WM_KEYUP, afxui::VirtualKey(event->key()), 1, 0))
            return;
    }
    QTableView::keyReleaseEvent(event);
}

void GridTable::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    CGridCorePrivate* d = m_core->GetCorePrivate();
    // Acts on moves that come from the view. While syncing is set the grid's own state is left
    // alone, and during destruction no hook is called.
    if (d->syncing || d->destroying || !current.isValid())
        return;
    const ROWCOL row = static_cast<ROWCOL>(current.row() + 1);
    const ROWCOL col = static_cast<ROWCOL>(current.column() + 1);
    if (d->hasCurrent && d->curRow == row && d->curCol == col)
        return;
    // The open edit belongs to the cell still held in curRow and curCol, so it has to end before
    // these are overwritten. OnMovedCurrentCell follows last and finds the new cell in place.
    if (d->editText)
        m_core->EndEditing();
    d->hasCurrent = true;
    d->curRow = row;
    d->curCol = col;
    m_core->OnMovedCurrentCell(row, col);
}

void GridTable::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    CGridCorePrivate* d = m_core->GetCorePrivate();
    if (!d->destroying && !d->syncing) {
        // The grid's own ranges are brought up to date first, so that OnChangedSelection can
        // already read the new selection.
        d->PullSelection();
        m_core->OnChangedSelection();
    }
    // Draw styles may follow the selection.
    if (d->model)
        d->model->Invalidate();
}

// ---------------------------------------------------------------------------
// Headers

GridHeader::GridHeader(Qt::Orientation orientation, GridTable* table) : QHeaderView(orientation, table), m_table(table)
{
    setSectionsClickable(true);
    // A text too long for its section ends in an ellipsis.
    setTextElideMode(Qt::ElideRight);
}

void GridHeader::setModel(QAbstractItemModel* model)
{
    // Without this a model the header no longer shows would go on clearing the size hint.
    if (QAbstractItemModel* old = this->model())
        QObject::disconnect(old, nullptr, this, nullptr);
    QHeaderView::setModel(model);
    m_sizeHint = QSize();
    if (model == nullptr)
        return;
    // The size hint depends on the texts and the number of sections, so a signal that may change
    // either discards it. The next sizeHint call measures anew.
    const auto forget = [this] { m_sizeHint = QSize(); };
    QObject::connect(model, &QAbstractItemModel::headerDataChanged, this, forget);
    QObject::connect(model, &QAbstractItemModel::modelReset, this, forget);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, this, forget);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, this, forget);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, this, forget);
    QObject::connect(model, &QAbstractItemModel::rowsMoved, this, forget);
    QObject::connect(model, &QAbstractItemModel::dataChanged, this, forget);
}

bool GridHeader::event(QEvent* event)
{
    // The measured size also depends on the font and the style.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_sizeHint = QSize();
    return QHeaderView::event(event);
}

// For row headers, measures the first 100 visible sections and the last 100 and keeps the result
// until the model, font or style changes. Column headers use the base class. The samples at both
// ends catch the short and the long row numbers without going through a long grid.
QSize GridHeader::sizeHint() const
{
    if (orientation() != Qt::Vertical || model() == nullptr)
        return QHeaderView::sizeHint();
    if (m_sizeHint.isValid())
        return m_sizeHint;
    const int nCount = count();
    QSize hint(0, 0);
    QSet<QString> measured;
    const auto measure = [&](int nSection) {
        if (isSectionHidden(nSection))
            return false;
        // Digits are taken as equally wide, so texts are compared with their digits replaced by 0:
        // "17" and "42" both become "00" and are measured once. In a grid of 10000 numbered rows
        // the two samples hold just five shapes, from "0" to "00000".
        QString shape = model()->headerData(nSection, Qt::Vertical, Qt::DisplayRole).toString();
        for (QChar& c : shape)
            if (c.isDigit())
                c = QLatin1Char('0');
        if (!measured.contains(shape)) {
            measured.insert(shape);
            hint = hint.expandedTo(sectionSizeFromContents(nSection));
        }
        return true;
    };
    int nSection = 0;
    // Hidden sections do not count towards the 100, while a visible one counts even if its shape
    // was already measured.
    for (int nChecked = 0; nChecked < 100 && nSection < nCount; ++nSection)
        nChecked += measure(nSection) ? 1 : 0;
    // Starts where the first loop stopped, if that is later, so that no section is visited twice:
    // with 150 visible sections it covers 100 to 149, with 250 it covers 150 to 249, and with 60
    // none.
    for (int nLast = std::max(nSection, nCount - 100); nLast < nCount; ++nLast)
        measure(nLast);
    m_sizeHint = hint;
    return hint;
}

void GridHeader::Cell(int section, ROWCOL& row, ROWCOL& col) const
{
    // Vertical section 4 is cell (5, 0), horizontal section 4 is cell (0, 5). Section -1, which
    // stands for no section, gives the corner (0, 0).
    row = orientation() == Qt::Horizontal ? 0 : static_cast<ROWCOL>(section + 1);
    col = orientation() == Qt::Horizontal ? static_cast<ROWCOL>(section + 1) : 0;
}

QFont GridHeader::SectionFont(int logicalIndex) const
{
    const QVariant font = model() ? model()->headerData(logicalIndex, orientation(), Qt::FontRole) : QVariant();
    // The model's font carries just what the style sets, and resolve fills in the rest from the
    // header: a style that sets bold alone gives the header's family and size in bold.
    return font.canConvert<QFont>() ? qvariant_cast<QFont>(font).resolve(this->font()) : this->font();
}

void GridHeader::PaintStyledSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    // The text is measured in the font it is drawn in, so a text too long for
    // its section ends in an ellipsis rather than being cut through a letter.
    const QFont font = SectionFont(logicalIndex);
    option.fontMetrics = QFontMetrics(font);
    option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    // The label area comes from the style and can be narrower than the section, so the text is
    // shortened to this width. TextShowMnemonic leaves an "&" that marks a mnemonic out of the
    // measuring.
    const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    option.text = option.fontMetrics.elidedText(option.text, textElideMode(), label.width(), Qt::TextShowMnemonic);
    painter->save();
    painter->setFont(font);
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();
}

void GridHeader::PaintSeparators(QPainter* painter, const QRect& rect) const
{
    // Draws the right and bottom edges inside the section, so it has to run after the section's
    // content, which would paint over them.
    painter->save();
    painter->setPen(palette().color(QPalette::Dark));
    if (orientation() == Qt::Horizontal) {
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    } else {
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->drawLine(rect.topRight(), rect.bottomRight());
    }
    painter->restore();
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    ROWCOL row = 0;
    ROWCOL col = 0;
    Cell(logicalIndex, row, col);
    CGridCore* core = m_table->Core();
    CGridControl* control = core->GetRegisteredControl(core->ComposeStyleRowCol(row, col).GetControl());
    // A control that draws for itself takes the whole section; the others get the styled header
    // with font and ellipsis.
    if (!control || !control->HasOwnDraw()) {
        PaintStyledSection(painter, rect, logicalIndex);
        PaintSeparators(painter, rect);
        return;
    }
    control->SetRowCol(row, col);
    CDC dc;
    dc.AttachPainter(painter);
    painter->save();
    const CGridStyle style = core->ComposeStyleRowCol(row, col);
    // CRect ends one past its last pixel while QRect's right() and bottom() are the last pixel
    // itself: a section 80 wide at 0 has right() 79 and is passed as 0 to 80.
    control->Draw(&dc, CRect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1), row, col, style,
                  &core->StandardStyle());
    // Undoes whatever the control did to the painter, so that the separators and the next sections
    // start from a known state.
    painter->restore();
    dc.ReleasePainter();
    PaintSeparators(painter, rect);
}

bool GridHeader::SelectedRowBlock(ROWCOL row, ROWCOL& first, ROWCOL& last) const
{
    CGridCore* core = m_table->Core();
    for (const CGridRange& r : core->GetSelectedRanges()) {
        // A range of cells counts as whole rows if it spans the data columns: in a grid of 6
        // columns, rows 3 to 5 with columns 1 to 6 qualify, and row 4 then gives first 3 and last
        // 5. When nothing matches, first and last are left as they were.
        const bool wholeRows = r.IsRows() || (r.IsCells() && r.left <= 1 && r.right >= core->GetColCount());
        if (wholeRows && row >= r.top && row <= r.bottom) {
            first = r.top;
            last = r.bottom;
            return true;
        }
    }
    return false;
}

void GridHeader::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = m_table->ToGrid(viewport(), event->position().toPoint());
    const int section = logicalIndexAt(event->position().toPoint());
    m_pressSection = section;
    // A new press starts from a clean drag state, whatever the last one left behind.
    m_dragArmed = false;
    m_dragging = false;
    // A press on the header of a selected whole row may start a drag of its
    // block; the selection stays as it is until the pointer moves or lets go.
    if (orientation() == Qt::Vertical && section >= 0 && event->button() == Qt::LeftButton &&
        m_table->Core()->IsMoveRowsEnabled() &&
        SelectedRowBlock(static_cast<ROWCOL>(section + 1), m_dragFirst, m_dragLast)) {
        m_dragArmed = true;
        m_dragStart = event->position().toPoint();
        return;
    }
    if (section >= 0) {
        ROWCOL row = 0;
        ROWCOL col = 0;
        Cell(section, row, col);
        // As in the table, the control of the header cell is offered the press first, and if it
        // handles it the header neither selects nor resizes.
        CGridControl* control = m_table->Core()->GetControl(row, col);
        const bool right = event->button() == Qt::RightButton;
        if (right ? control->RButtonDown(MouseFlags(event), ToCPoint(pt), 0)
                  : control->LButtonDown(MouseFlags(event), ToCPoint(pt), 0)) {
            m_tracking = control;
            return;
        }
    }
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragArmed) {
        // Small movements still count as a click; the drag begins at the platform's drag distance.
        // While armed, moves do not reach the control or the base class, so the selection is not
        // extended by them.
        if (!m_dragging &&
            (event->position().toPoint() - m_dragStart).manhattanLength() >= QApplication::startDragDistance()) {
            m_dragging = true;
            setCursor(Qt::ClosedHandCursor);
        }
        return;
    }
    if (m_tracking) {
        m_tracking->MouseMove(MouseFlags(event), ToCPoint(m_table->ToGrid(viewport(), event->position().toPoint())), 0);
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pt = m_table->ToGrid(viewport(), event->position().toPoint());
    const bool right = event->button() == Qt::RightButton;
    ROWCOL row = 0;
    ROWCOL col = 0;
    Cell(m_pressSection, row, col);
    if (m_dragArmed) {
        const bool dragged = m_dragging;
        // The drag state is cleared before the grid is called, because moving rows or selecting
        // may bring further events to this header.
        m_dragArmed = false;
        m_dragging = false;
        unsetCursor();
        CGridCore* core = m_table->Core();
        if (!dragged) {
            // A plain click on a selected row: it alone becomes the selection.
            core->ClearSelection();
            core->SelectRange(CGridRange().SetRows(row));
            core->OnLButtonClickedRowCol(row, col, MouseFlags(event), ToCPoint(pt));
            m_pressSection = -1;
            return;
        }
        // Released over row t: the block takes t's place, from above it
        // ends on t, from below it starts on t; over the block nothing moves.
        const int target = logicalIndexAt(event->position().toPoint());
        const ROWCOL count = m_dragLast - m_dragFirst + 1;
        // Released past the sections, the block goes to the end of the grid; released above the
        // header, the test below sends it to row 1.
        ROWCOL t = target >= 0 ? static_cast<ROWCOL>(target + 1) : core->GetRowCount();
        if (target < 0 && event->position().y() < 0)
            t = 1;
        // For rows 3 to 5, a release on row 2 gives dest 2 and the block fills 2 to 4; a release
        // on row 8 gives 8 - 3 + 1 = 6 and it fills 6 to 8; a release on row 4 leaves dest at 3,
        // and MoveRows is not called.
        ROWCOL dest = m_dragFirst;
        if (t < m_dragFirst)
            dest = t;
        else if (t > m_dragLast)
            dest = t - count + 1;
        if (dest != m_dragFirst)
            core->MoveRows(m_dragFirst, m_dragLast, dest);
        m_pressSection = -1;
        return;
    }
    if (CGridControl* control = m_tracking) {
        m_tracking = nullptr;
        // The control may have served another cell since the press, so it is set back to the
        // pressed header first.
        control->SetRowCol(row, col);
        if (right ? control->RButtonUp(MouseFlags(event), ToCPoint(pt), 0)
                  : control->LButtonUp(MouseFlags(event), ToCPoint(pt), 0))
            return;
    } else {
        QHeaderView::mouseReleaseEvent(event);
    }
    // A click needs press and release on the same section. m_pressSection is -1 after a press
    // beside the sections, and the first test keeps that from matching a release beside them.
    if (m_pressSection >= 0 && logicalIndexAt(event->position().toPoint()) == m_pressSection) {
        if (right)
            m_table->Core()->OnRButtonClickedRowCol(row, col, MouseFlags(event), ToCPoint(pt));
        else
            m_table->Core()->OnLButtonClickedRowCol(row, col, MouseFlags(event), ToCPoint(pt));
    }
    m_pressSection = -1;
}

void GridHeader::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pt = m_table->ToGrid(viewport(), event->position().toPoint());
    if (m_table->Core()->DoLButtonDblClk(MouseFlags(event), ToCPoint(pt)))
        return;
    QHeaderView::mouseDoubleClickEvent(event);
}

// ---------------------------------------------------------------------------
// Delegate

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    CGridCore* core = m_table->Core();
    const ROWCOL row = static_cast<ROWCOL>(index.row() + 1);
    const ROWCOL col = static_cast<ROWCOL>(index.column() + 1);
    const CGridStyle style = core->ComposeStyleRowCol(row, col);
    // Returning null tells the view that this cell is not edited.
    if (style.IsProtected())
        return nullptr;
    CGridControl* control = core->GetControl(row, col);
    QWidget* editor = nullptr;
    CGridCorePrivate* d = core->GetCorePrivate();
    // Editing the table started (not StartEditing): the owner may refuse it.
    const bool started = d->editText && d->hasCurrent && d->curRow == row && d->curCol == col;
    const GridEditorKind kind = control->GetEditorKind();
    // Cells that could not get an editor anyway are left out, so the owner is not asked about an
    // edit that would never open.
    if (!started && kind != GridEditorKind::None && kind != GridEditorKind::CheckBox && !core->OnStartEditing(row, col))
        return nullptr;
    switch (control->GetEditorKind()) {
    case GridEditorKind::None:
    case GridEditorKind::CheckBox: return nullptr;
    case GridEditorKind::Text:
    case GridEditorKind::Password: {
        auto* edit = new QLineEdit(parent);
        if (control->GetEditorKind() == GridEditorKind::Password)
            edit->setEchoMode(QLineEdit::Password);
        // A length of 0 or less leaves the line edit's own limit in place.
        if (style.GetMaxLength() > 0)
            edit->setMaxLength(style.GetMaxLength());
        // setEditorData fills the editor with syncing set, so just changes made by the user are
        // passed on. With edit as the context object the connection ends when the editor is
        // destroyed.
        QObject::connect(edit, &QLineEdit::textChanged, edit, [d](const QString& text) {
            if (!d->syncing)
                d->EditorTextChanged(afxui::CText(text));
        });
        editor = edit;
        break;
    }
    case GridEditorKind::Choice: {
        auto* combo = new GridComboEditor(parent, core, row, col);
        auto* box = dynamic_cast<CGridComboBox*>(control);
        // Free text is allowed where the control stores the text itself or is not a CGridComboBox;
        // otherwise the user is bound to the list.
        combo->setEditable(!box || box->GetStore() == CGridComboBox::Store::Text);
        combo->SetItems(afxui::QText(style.GetChoiceList()));
        QObject::connect(combo, &QComboBox::currentTextChanged, combo, [d](const QString& text) {
            if (!d->syncing)
                d->EditorTextChanged(afxui::CText(text));
        });
        // The list drops down once the editor is in place and shows the
        // cell's text (the view sets both after this returns).
        if (box != nullptr && box->IsDropDownOnOpen())
            QTimer::singleShot(0, combo, [combo] {
                // By the time the timer fires the editor may already be hidden. If it was
                // destroyed, the call is dropped, because combo is the timer's context object.
                if (combo->isVisible())
                    combo->showPopup();
            });
        editor = combo;
        break;
    }
    }
    // Comes after the refusals above, so a cell that gets no editor is never reported as open.
    d->EditorOpened(editor, row, col);
    return editor;
}

void GridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    CGridCore* core = m_table->Core();
    const ROWCOL row = static_cast<ROWCOL>(index.row() + 1);
    const ROWCOL col = static_cast<ROWCOL>(index.column() + 1);
    const CGridStyle style = core->ComposeStyleRowCol(row, col);
    const QRect r = option.rect;
    // The control decides which part of the cell the editor covers. Its rectangle may come out
    // smaller than nothing in a very narrow cell, hence the lower limit of 0 on width and height.
    const CRect text = core->GetControl(row, col)->GetCellRect(
        row, col, CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1), &style);
    editor->setGeometry(QRect(text.left, text.top, std::max(0, text.Width()), std::max(0, text.Height())));
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex&) const
{
    CGridCorePrivate* d = m_table->Core()->GetCorePrivate();
    // The text comes from the edit in progress, not from the model, so a refresh by the view does
    // not throw away what has been typed.
    if (!d->editText)
        return;
    // The old value is put back rather than false, since the call may come from code that has
    // already set syncing.
    const bool wasSyncing = d->syncing;
    d->syncing = true;
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(afxui::QText(*d->editText));
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setCurrentText(afxui::QText(*d->editText));
    d->syncing = wasSyncing;
}

void GridDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const
{
    // The editor is not read here: its text reached the grid through EditorTextChanged with every
    // change.
    m_table->Core()->GetCorePrivate()->EditorCommitted();
}

void GridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // The grid is told while the widget still exists; the base class then disposes of it.
    m_table->Core()->GetCorePrivate()->EditorClosed();
    QStyledItemDelegate::destroyEditor(editor, index);
}

// Paints the common cells, a single line of text or a lone check box, in place of the base class,
// reusing check box pictures, elided texts and laid-out lines. It returns false for other cells
// before it has touched the painter, so the caller can hand them to the base class. The option is
// a copy because initStyleOption fills it in.
bool GridDelegate::PaintTextCell(QPainter* painter, QStyleOptionViewItem option, const QModelIndex& index) const
{
    initStyleOption(&option, index);
    constexpr auto kOther = QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;
    const bool bCheck = (option.features & QStyleOptionViewItem::HasCheckIndicator) != 0;
    if ((option.features & kOther) != 0 || option.text.contains(QLatin1Char('\n')) ||
        (bCheck && !option.text.isEmpty()))
        return false;
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    painter->save();
    painter->setClipRect(option.rect);
    // The panel: the cell's background, a selected one as the style draws it.
    if (option.state & QStyle::State_Selected)
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, widget);
    else if (option.backgroundBrush.style() != Qt::NoBrush)
        painter->fillRect(option.rect, option.backgroundBrush);
    if (bCheck) {
        // A check box alone, where the style puts it.
        QStyleOptionViewItem check(option);
        check.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, widget);
        // The focus frame is drawn around the item at the end of this method. Left in, the flag
        // would also give the focused check box a picture of its own.
        check.state &= ~QStyle::State_HasFocus;
        check.state |= option.checkState == Qt::Checked            ? QStyle::State_On
                       : option.checkState == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                                   : QStyle::State_Off;
        // Drawn once for each look, then copied: a long grid shows hundreds.
        const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
        // The key has to hold what changes the picture: state, size, palette and pixel ratio. A
        // screen with another ratio gets its own picture instead of a scaled one.
        const GridCheckLook key{static_cast<int>(check.state), check.rect.width(), check.rect.height(),
                                check.palette.cacheKey(), ratio};
        auto found = m_checkPictures.find(key);
        if (found == m_checkPictures.end()) {
            // The pixmap is sized in device pixels: a box of 16 by 16 at a ratio of 1.5 needs 24
            // by 24. With the ratio set on it, painting still uses the 16 by 16 coordinates.
            QPixmap picture(check.rect.size() * ratio);
            picture.setDevicePixelRatio(ratio);
            picture.fill(Qt::transparent);
            QPainter paint(&picture);
            QStyleOptionViewItem at(check);
            // The picture has its own origin, so the box is drawn at (0, 0) and placed later by
            // drawPixmap.
            at.rect = QRect(QPoint(0, 0), check.rect.size());
            style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &at, &paint, widget);
            // Painting has to end before the pixmap is copied into the store.
            paint.end();
            found = m_checkPictures.insert(key, picture);
        }
        painter->drawPixmap(check.rect.topLeft(), found.value());
    }
    if (!option.text.isEmpty()) {
        // The same margin that Qt's own item painting leaves beside the text, so cells painted
        // here and by the base class line up.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
        const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                                   : QPalette::Inactive;
        painter->setPen(option.palette.color(group, (option.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                            : QPalette::Text));
        painter->setFont(option.font);
        QString text = option.text;
        const int alignment = static_cast<int>(option.displayAlignment);
        // DrawKeptText does not justify and does not handle absolute alignment; such texts go to
        // drawText.
        const bool bKeepable = (alignment & (Qt::AlignJustify | Qt::AlignAbsolute)) == 0;
        // The cheap test comes first: 10 characters in a font at most 12 wide need no more than
        // 120, so a cell of 150 is not measured. If kept is still null after this block, the text,
        // perhaps shortened by now, has not been laid out yet.
        const KeptText* kept = nullptr;
        // Measured only when it may not fit: no character is wider than the font's widest.
        if (static_cast<qint64>(text.size()) * option.fontMetrics.maxWidth() > textRect.width()) {
            // A text whose laid-out line fits is drawn whole, as eliding would leave it.
            kept = bKeepable ? KeptLayout(painter, text) : nullptr;
            if (kept == nullptr || kept->advance > textRect.width()) {
                kept = nullptr;
                // A long grid repeats its texts: each is elided once for a font and width.
                const QString key = FontKey(option.font) + QChar(0) + QString::number(textRect.width()) + QChar(0) +
                                    QString::number(static_cast<int>(option.textElideMode)) + QChar(0) + text;
                // The key joins font, width, elide mode and text, which together decide the
                // shortened result. The zero characters keep the parts apart, so that width 12
                // with mode 3 cannot be read as width 1 with mode 23.
                auto found = m_elided.constFind(key);
                if (found == m_elided.constEnd()) {
                    // The store is emptied as a whole once it has grown past its limit, which
                    // bounds the memory; the visible texts refill it.
                    if (m_elided.size() > kElidedKept)
                        m_elided.clear();
                    found = m_elided.insert(
                        key, option.fontMetrics.elidedText(text, option.textElideMode, textRect.width()));
                }
                text = found.value();
            }
        }
        // An elided text is laid out and kept under its shortened form. Texts that were found to
        // fit already have their layout from above.
        if (kept == nullptr && bKeepable)
            kept = KeptLayout(painter, text);
        if (kept != nullptr)
            DrawKeptText(painter, textRect, alignment, *kept);
        else
            painter->drawText(textRect, alignment | Qt::TextSingleLine, text);
    }
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies just the common QStyleOption part, such as rectangle, state and palette; the two
        // option types have nothing further in common.
        focus.QStyleOption::operator=(option);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &option, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor =
            option.palette.color((option.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled,
                                 (option.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    // Also lifts the clip to the cell, which would otherwise cut off the grid lines that paint
    // draws one pixel outside it.
    painter->restore();
    return true;
}

const QString& GridDelegate::FontKey(const QFont& font) const
{
    // Building the key string costs more than comparing fonts, and neighbouring cells tend to
    // share one, so the last font's key is kept. The reference changes its content with the next
    // different font.
    if (m_fontKey.isEmpty() || !(font == m_keyedFont)) {
        m_keyedFont = font;
        m_fontKey = font.key();
    }
    return m_fontKey;
}

// Finds or makes the laid-out line for a text in the painter's current font, so the font has to be
// set on the painter first. It returns null where the text has to go through drawText instead. The
// pointer leads into m_kept, which a later call may clear or extend, so it has to be used before
// the next call.
const GridDelegate::KeptText* GridDelegate::KeptLayout(QPainter* painter, const QString& text) const
{
    const QFont& font = painter->font();
    // A kept line is drawn plainly at one position. Scaled or rotated painters, right-to-left
    // text, lines under, over or through the text, tabs and line separators need the handling of
    // drawText.
    if (painter->layoutDirection() != Qt::LeftToRight || painter->transform().type() > QTransform::TxTranslate ||
        font.underline() || font.strikeOut() || font.overline() || text.isRightToLeft() ||
        text.contains(QLatin1Char('\t')) || text.contains(QChar::LineSeparator))
        return nullptr;
    // The resolution is part of the key because the same font and text come out in other sizes on
    // a device with another DPI.
    const QPaintDevice* device = painter->device();
    const QString key =
        FontKey(font) + QChar(0) + QString::number(device != nullptr ? device->logicalDpiY() : 0) + QChar(0) + text;
    auto found = m_kept.constFind(key);
    if (found != m_kept.constEnd())
        return &found.value();
    if (m_kept.size() > kTextsKept)
        m_kept.clear();
    // Laid out as drawText lays out one line: no width limit, the line below
    // the font's leading rounded up to a whole pixel.
    KeptText kept;
    // Held by a shared pointer, so copying a KeptText into the store does not lay the text out
    // again.
    kept.layout = std::make_shared<QTextLayout>(text, font, device);
    kept.layout->setCacheEnabled(true);
    QTextOption option = kept.layout->textOption();
    option.setTextDirection(Qt::LeftToRight);
    kept.layout->setTextOption(option);
    kept.layout->beginLayout();
    QTextLine line = kept.layout->createLine();
    if (line.isValid()) {
        line.setLineWidth(0x01000000);
        const qreal top = std::ceil(QFontMetricsF(font).leading());
        line.setPosition(QPointF(0, top));
        // A leading of 1.2 is rounded up to a top of 2; with an ascent of 11 and a descent of 3
        // the height is 16.
        kept.height = top + line.ascent() + line.descent();
        kept.width = line.naturalTextWidth();
        kept.advance = line.horizontalAdvance();
    }
    // A second valid line means that the text breaks, and DrawKeptText draws just the first line,
    // so such a text is refused. The check has to be made before endLayout, as lines can be
    // created only until then.
    const bool bOneLine = line.isValid() && !kept.layout->createLine().isValid();
    kept.layout->endLayout();
    if (!bOneLine)
        return nullptr;
    return &m_kept.insert(key, kept).value();
}

void GridDelegate::DrawKeptText(QPainter* painter, const QRect& rect, int alignment, const KeptText& kept) const
{
    const QRectF area(rect);
    // In a cell 20 high, a line of height 16 is moved down 2 when centred and 4 at the bottom.
    // Without either flag it stays at the top.
    qreal yoff = 0;
    if (alignment & Qt::AlignBottom)
        yoff = area.height() - kept.height;
    else if (alignment & Qt::AlignVCenter)
        yoff = (area.height() - kept.height) / 2;
    qreal xoff = 0;
    qreal boundsOff = 0;
    // The advance places the text, while the natural width serves the clip test, so each gets its
    // own offset. With a cell width of 100 and an advance of 60, right alignment starts the text
    // at 40 and centring at 20.
    if (alignment & Qt::AlignRight) {
        xoff = area.width() - kept.advance;
        boundsOff = area.width() - kept.width;
    } else if (alignment & Qt::AlignHCenter) {
        xoff = (area.width() - kept.advance) / 2;
        boundsOff = (area.width() - kept.width) / 2;
    }
    // drawText clips to its rectangle only where the text would leave it.
    const bool bClip = !area.contains(QRectF(area.x() + boundsOff, area.y() + yoff, kept.width, kept.height));
    if (bClip) {
        painter->save();
        // Narrows the clip already set on the painter rather than replacing it.
        painter->setClipRect(area, Qt::IntersectClip);
    }
    // The line's own position already holds the rounded leading as its top, so it is not added
    // here.
    kept.layout->lineAt(0).draw(painter, QPointF(area.x() + xoff, area.y() + yoff));
    if (bClip)
        painter->restore();
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    CGridCore* core = m_table->Core();
    const ROWCOL row = static_cast<ROWCOL>(index.row() + 1);
    const ROWCOL col = static_cast<ROWCOL>(index.column() + 1);
    CGridStyle style = core->ComposeStyleRowCol(row, col);
    // The same hook the model runs in Style, so the control is picked and drawn by the style that
    // the roles also report.
    core->OnGetDrawStyle(row, col, style);
    CGridControl* control = core->GetRegisteredControl(style.GetControl());
    const QRect r = option.rect;
    const CRect rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    // DrawsItself and Draw work for the cell set here, so this has to come first.
    if (control)
        control->SetRowCol(row, col);
    if (!control || !control->DrawsItself(row, col, rect, style)) {
        QStyleOptionViewItem plain(option);
        // Where the grid does not highlight its selection, the flag is taken out, and the cell is
        // painted as if it were not selected.
        if (!core->HighlightsSelection())
            plain.state &= ~QStyle::State_Selected;
        // Word wrap is the cell's own: its style breaks the text at the column's width.
        if (style.GetWrapText())
            plain.features |= QStyleOptionViewItem::WrapText;
        else
            plain.features &= ~QStyleOptionViewItem::WrapText;
        // The two painters work from the same option, so a cell looks alike whichever of them
        // takes it.
        if (!PaintTextCell(painter, plain, index))
            QStyledItemDelegate::paint(painter, plain, index);
        PaintGridLines(painter, r);
        return;
    }
    CDC dc;
    dc.AttachPainter(painter);
    painter->save();
    const QVariant font = index.data(Qt::FontRole);
    // The cell's own font settings, completed from the view's font, are on the painter before the
    // control draws its text.
    if (font.canConvert<QFont>())
        painter->setFont(qvariant_cast<QFont>(font).resolve(option.font));
    control->Draw(&dc, rect, row, col, style, &core->StandardStyle());
    // Restored before the grid lines, so that a clip or pen left by the control does not affect
    // them.
    painter->restore();
    dc.ReleasePainter();
    PaintGridLines(painter, r);
}

void GridDelegate::PaintGridLines(QPainter* painter, const QRect& rect) const
{
    // Where the view would stroke them (left to right): the line below a row
    // and the line after a column, each one pixel outside the cell.
    const QColor color = m_table->GridLineColor();
    // For a cell 79 wide and 19 high at (0, 0), the vertical line is at x 79 and 20 high, so it
    // also fills the corner; the horizontal one is at y 19 and 79 wide.
    painter->fillRect(QRect(rect.right() + 1, rect.top(), 1, rect.height() + 1), color);
    painter->fillRect(QRect(rect.left(), rect.bottom() + 1, rect.width(), 1), color);
}
