/*
 * Implements the grid core: a sparse store of cell styles backed by row, column and standard
 * styles, with editing, selection, clipboard, undo, sizes and sorting on top. Grid numbers start
 * at 1 with 0 for the headers, while the Qt model starts at 0, so calls to the table subtract one.
 * Ordinary cell writes pass through SetStyleRange, which checks protection, records undo and tells
 * the model. Undo steps name cells by number, so changes to the number or order of rows and
 * columns drop them. The syncing flag marks changes the grid itself makes to the table.
 */
#include "cgridcore_p.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <string_view>

// ---------------------------------------------------------------------------
// Private helpers

namespace {

// Inserts n default values at position at (for vectors of move-only values).
template <class V> void InsertDefault(V& v, size_t at, size_t n)
{
    // A vector shorter than the insertion point is grown to it first. The new elements are then
    // appended and rotated into place: a, b, c with two at position 1 becomes a, new, new, b, c.
    // Elements are moved, never copied, as unique pointers require.
    if (v.size() < at)
        v.resize(at);
    v.resize(v.size() + n);
    std::rotate(v.begin() + static_cast<std::ptrdiff_t>(at), v.end() - static_cast<std::ptrdiff_t>(n), v.end());
}

} // namespace

CGridStyle* CGridCorePrivate::Stored(ROWCOL row, ROWCOL col) const
{
    // Null means the cell stores nothing: the row is outside the store, its line is shorter than
    // the column, or the entry is empty. The pointer goes stale when the line is resized, so do
    // not keep it across changes to the grid.
    if (row >= cells.size())
        return nullptr;
    // The grid hands out its stored styles for change through a const look-up.
    auto& line = const_cast<std::vector<std::optional<CGridStyle>>&>(cells[row]);
    return col < line.size() && line[col] ? &*line[col] : nullptr;
}

CGridStyle& CGridCorePrivate::Mutable(ROWCOL row, ROWCOL col)
{
    // A row outside the store throws here, so callers check the range first. A short line grows to
    // the full column count at once: in a grid of 10 columns the first write makes 11 entries, and
    // writes to further columns need no reallocation.
    auto& line = cells.at(row);
    if (col >= line.size())
        line.resize(std::max<size_t>(static_cast<size_t>(col) + 1, static_cast<size_t>(cols) + 1));
    if (!line[col])
        line[col].emplace();
    return *line[col];
}

void CGridCorePrivate::SetCopy(ROWCOL row, ROWCOL col, const CGridStyle& style)
{
    auto& line = cells.at(row);
    if (col >= line.size())
        line.resize(std::max<size_t>(static_cast<size_t>(col) + 1, static_cast<size_t>(cols) + 1));
    // Assigned straight into the entry, which saves creating an empty style first; this is the
    // path for gridCopy.
    line[col] = style;
}

void CGridCorePrivate::SetStored(ROWCOL row, ROWCOL col, const std::optional<CGridStyle>& style)
{
    if (row >= cells.size())
        return;
    // An absent style empties the entry again instead of leaving an empty style in it.
    // GetStyleRowCol tells the two apart, so undo has to restore exactly what was there.
    if (style)
        Mutable(row, col) = *style;
    else if (col < cells[row].size())
        cells[row][col].reset();
}

void CGridCorePrivate::Record(ROWCOL row, ROWCOL col)
{
    // Must be called before the cell is written, as it copies the state to go back to. Outside a
    // transaction it does nothing. The state after the change stays empty until CommitTrans fills
    // it in.
    if (!undoEnabled || transDepth == 0)
        return;
    const CGridStyle* s = Stored(row, col);
    open.changes.push_back({row, col, s ? std::optional<CGridStyle>(*s) : std::nullopt, std::nullopt});
}

void CGridCorePrivate::Changed(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right)
{
    // While updates are locked the model is invalidated but no cells are announced; LockUpdate
    // resets the whole model when the lock ends.
    if (model && lockUpdate) {
        model->Invalidate();
        return;
    }
    if (model)
        model->CellsChanged(top, left, bottom, right);
}

void CGridCorePrivate::StructureChanged()
{
    // Recorded changes refer to cells by row and column, and those numbers may now mean other
    // cells.
    undo.clear();
    redo.clear();
    if (model)
        model->Reset();
    // Sizes, hidden columns and merged cells are applied after the reset, so that they land on the
    // sections the table has now.
    PushSizes();
}

void CGridCorePrivate::PushSizes()
{
    if (!table)
        return;
    syncing = true;
    auto* h = table->horizontalHeader();
    for (ROWCOL c = 1; c <= cols; ++c) {
        // A stored width of 0 stands for the default width. Sections that already have the right
        // size are left alone, which avoids needless resizing.
        const int w = colWidths[c] ? colWidths[c] : kDefaultColWidth;
        if (h->sectionSize(static_cast<int>(c - 1)) != w)
            h->resizeSection(static_cast<int>(c - 1), w);
        table->setColumnHidden(static_cast<int>(c - 1), hiddenCols[c]);
    }
    if (colWidths[0])
        table->verticalHeader()->setFixedWidth(colWidths[0]);
    if (rowHeights[0])
        h->setFixedHeight(rowHeights[0]);
    auto* v = table->verticalHeader();
    v->setVisible(!hiddenCols[0]);
    h->setVisible(hiddenRows.empty() || !hiddenRows[0]);
    // Heights and hidden flags are kept just as far as they were needed, so both loops stop at the
    // shorter of vector and row count. A height of 0 leaves the table's own height in place.
    for (ROWCOL r = 1; r < rowHeights.size() && r <= rows; ++r) {
        if (rowHeights[r] && v->sectionSize(static_cast<int>(r - 1)) != rowHeights[r])
            v->resizeSection(static_cast<int>(r - 1), rowHeights[r]);
    }
    for (ROWCOL r = 1; r < hiddenRows.size() && r <= rows; ++r)
        table->setRowHidden(static_cast<int>(r - 1), hiddenRows[r]);
    // Spans are rebuilt from the list each time, so blocks dropped from it disappear. A block of
    // rows 2 to 4 becomes a span from model row 1 over 3 rows.
    table->clearSpans();
    for (const CGridRange& range : covered)
        table->setSpan(static_cast<int>(range.top - 1), static_cast<int>(range.left - 1),
                       static_cast<int>(range.bottom - range.top + 1), static_cast<int>(range.right - range.left + 1));
    syncing = false;
}

void CGridCorePrivate::EditorOpened(QWidget* w, ROWCOL row, ROWCOL col)
{
    editor = w;
    if (editText && hasCurrent && curRow == row && curCol == col)
        return; // StartEditing opened it
    // The table opened the editor by itself, so the grid's current cell and edit text are set to
    // match. A choice editor starts from the displayed item, the others from the stored value.
    hasCurrent = true;
    curRow = row;
    curCol = col;
    CString text = q->GetValueRowCol(row, col);
    CGridControl* control = q->GetControl(row, col);
    if (control->GetEditorKind() == GridEditorKind::Choice)
        text = q->GetDisplayTextRowCol(row, col);
    editText = text;
}

void CGridCorePrivate::EditorTextChanged(const CString& text)
{
    if (!editText || !hasCurrent)
        return;
    // The text is kept before the owner is told, so GetEditText already returns it inside
    // OnCellChanging. If the owner sets the text in turn, the nested call updates it and returns
    // at the flag, which stops an endless exchange.
    editText = text;
    if (notifyingEdit)
        return;
    notifyingEdit = true;
    q->OnCellChanging(curRow, curCol, text);
    notifyingEdit = false;
}

void CGridCorePrivate::EditorCommitted()
{
    if (editText)
        StoreEdit();
}

void CGridCorePrivate::EditorClosed()
{
    editor = nullptr;
    // EndEditing and CancelEditing empty the edit text before they close the editor, so this
    // returns early and OnEndEditing is not called a second time. It goes on when the close
    // started in the editor itself.
    if (destroying || !editText)
        return;
    editText.reset();
    q->OnEndEditing(curRow, curCol);
}

bool CGridCorePrivate::StoreEdit()
{
    // An owner that changes the rows while told of the change ends the
    // editing again; the text is stored already.
    if (!editText || !hasCurrent || storing)
        return true;
    // Copied because the owner's handlers below may move the current cell; the value has to go to
    // the cell that was edited.
    const ROWCOL row = curRow;
    const ROWCOL col = curCol;
    if (!q->OnValidateCell(row, col))
        return false;
    CGridStyle composed = q->ComposeStyleRowCol(row, col);
    CString value;
    CGridControl* control = q->GetControl(row, col);
    // When the control cannot convert the text, the text itself becomes the value.
    if (!control->GetValueFromText(value, *editText, composed))
        value = *editText;
    // An unchanged value counts as stored but writes nothing, adds no undo step and does not call
    // OnModifyCell.
    if (value == q->GetValueRowCol(row, col))
        return true;
    // Fails when the cell is protected while the lock is on; the edit text is then kept.
    if (!q->SetValueRange(CGridRange(row, col), value))
        return false;
    storing = true;
    q->OnModifyCell(row, col);
    storing = false;
    return true;
}

void CGridCorePrivate::PushSelection()
{
    if (!table || !model)
        return;
    syncing = true;
    QItemSelection sel;
    // Whole rows, columns and the table become concrete blocks, and starting at 1 leaves the
    // headers out, since the model has no index for them. The full selection replaces the table's,
    // and syncing makes PullSelection ignore the change.
    for (const CGridRange& r : selection) {
        CGridRange e = r.Expanded(1, 1, rows, cols);
        if (e.IsValid())
            sel.select(model->index(static_cast<int>(e.top - 1), static_cast<int>(e.left - 1)),
                       model->index(static_cast<int>(e.bottom - 1), static_cast<int>(e.right - 1)));
    }
    table->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    syncing = false;
}

void CGridCorePrivate::PullSelection()
{
    if (!table || syncing)
        return;
    // The grid's list is rebuilt from the table's selection each time, with 1 added to its
    // numbers. In row selection mode the columns are dropped and each range is kept as whole rows.
    selection.RemoveAll();
    for (const QItemSelectionRange& r : table->selectionModel()->selection()) {
        const auto top = static_cast<ROWCOL>(r.top() + 1);
        const auto bottom = static_cast<ROWCOL>(r.bottom() + 1);
        if (rowSelection) {
            // Qt keeps a block that grew by Shift as one range, and rows
            // added by Ctrl as ranges of their own: each a whole-row range.
            selection.AddTail(CGridRange().SetRows(top, bottom));
            continue;
        }
        selection.AddTail(
            CGridRange(top, static_cast<ROWCOL>(r.left() + 1), bottom, static_cast<ROWCOL>(r.right() + 1)));
    }
}

// ---------------------------------------------------------------------------
// Construction

CGridCore::CGridCore() : d(std::make_unique<CGridCorePrivate>(this))
{
    // The edit control has to be registered: GetControl and GetDisplayTextRowCol fall back on it
    // for unknown identifiers and use the result without a null check.
    RegisterControl(GRID_IDS_CTRL_EDIT, new CGridEditControl(this, GRID_IDS_CTRL_EDIT));
    RegisterControl(GRID_IDS_CTRL_STATIC, new CGridStatic(this, GRID_IDS_CTRL_STATIC));
    RegisterControl(GRID_IDS_CTRL_PASSWORD, new CGridPasswordControl(this, GRID_IDS_CTRL_PASSWORD));
    RegisterControl(GRID_IDS_CTRL_CHECKBOX, new CGridCheckBox(this, GRID_IDS_CTRL_CHECKBOX));
    RegisterControl(GRID_IDS_CTRL_COMBOBOX, new CGridComboBox(this, GRID_IDS_CTRL_COMBOBOX));
    RegisterControl(GRID_IDS_CTRL_CBS_INDEX,
                    new CGridComboBox(this, GRID_IDS_CTRL_CBS_INDEX, CGridComboBox::Store::Index));
    RegisterControl(GRID_IDS_CTRL_CBS_KEYED,
                    new CGridComboBox(this, GRID_IDS_CTRL_CBS_KEYED, CGridComboBox::Store::Key));
}

CGridCore::~CGridCore()
{
    // Set before the table goes. Deleting it can close an open editor, and EditorClosed would then
    // call OnEndEditing when the derived part of the object is already destroyed.
    d->destroying = true;
    delete d->table.data();
}

void CGridCore::CreateGridWidget(QWidget* parent)
{
    // A second call while the table exists changes nothing.
    if (d->table || !parent)
        return;
    auto* table = new GridTable(this, parent);
    d->table = table;
    d->model = new GridModel(this);
    table->setModel(d->model);
    // The view does not own the model it is given, so the model is made a child of the table and
    // is deleted with it.
    d->model->setParent(table);
    if (d->rowSelection)
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A window that held another grid before (a template's grid taken over
    // by a program's) keeps its layout for the new table.
    QLayout* layout = parent->layout();
    if (!layout) {
        layout = new QVBoxLayout(parent);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    layout->addWidget(table);
    // A layout places its widgets when it is next activated; setting the size here lets geometry
    // queries give useful results at once.
    table->setGeometry(parent->rect());
    d->PushSizes();
    table->show();
}

QWidget* CGridCore::GetGridWidget() const
{
    return d->table;
}

// ---------------------------------------------------------------------------
// Size

BOOL CGridCore::SetRowCount(ROWCOL nRows, UINT flags)
{
    // Rows are added and removed at the end: from 5 to 8 inserts three at row 6, from 8 to 5
    // removes rows 6 to 8.
    if (nRows > d->rows)
        return InsertRows(d->rows + 1, nRows - d->rows, flags);
    if (nRows < d->rows)
        return RemoveRows(nRows + 1, d->rows, flags);
    return TRUE;
}

BOOL CGridCore::SetColCount(ROWCOL nCols, UINT flags)
{
    if (nCols > d->cols)
        return InsertCols(d->cols + 1, nCols - d->cols, flags);
    if (nCols < d->cols)
        return RemoveCols(nCols + 1, d->cols, flags);
    return TRUE;
}

ROWCOL CGridCore::GetRowCount() const
{
    return d->rows;
}

ROWCOL CGridCore::GetColCount() const
{
    return d->cols;
}

BOOL CGridCore::InsertRows(ROWCOL nRow, ROWCOL nCount, UINT)
{
    if (nRow < 1 || nRow > d->rows + 1 || nCount == 0)
        return FALSE;
    EndEditing();
    // The model wants the first and last new row, counted from 0 and announced before the data
    // changes: two rows at row 3 are 2 and 3. The matching end call follows once the stores and
    // the row count agree again.
    if (d->model)
        d->model->BeginInsertRows(static_cast<int>(nRow - 1), static_cast<int>(nRow + nCount - 2));
    InsertDefault(d->cells, nRow, nCount);
    InsertDefault(d->rowStyles, nRow, nCount);
    // Rows past the end of this vector have no height of their own, so an insertion out there has
    // nothing to shift.
    if (d->rowHeights.size() > nRow)
        InsertDefault(d->rowHeights, nRow, nCount);
    if (d->hiddenRows.size() > nRow)
        d->hiddenRows.insert(d->hiddenRows.begin() + nRow, nCount, false);
    d->rows += nCount;
    // The current cell stays with its row: with two rows inserted at row 3, current row 5 becomes
    // 7.
    if (d->hasCurrent && d->curRow >= nRow)
        d->curRow += nCount;
    if (d->model) {
        d->model->Invalidate();
        d->model->EndInsertRows();
    }
    d->undo.clear();
    d->redo.clear();
    d->selection.RemoveAll();
    d->PushSizes();
    return TRUE;
}

BOOL CGridCore::RemoveRows(ROWCOL nFromRow, ROWCOL nToRow, UINT)
{
    if (nFromRow < 1 || nToRow > d->rows || nFromRow > nToRow)
        return FALSE;
    // Typed text is dropped, not stored, wherever the edited cell is. An owner that refills rows
    // from inside a store depends on this.
    CancelEditing();
    if (d->model)
        d->model->BeginRemoveRows(static_cast<int>(nFromRow - 1), static_cast<int>(nToRow - 1));
    auto erase = [&](auto& v) {
        // The vectors may end before the range does: with 4 entries and rows 2 to 9 the erase
        // stops at the end of the vector.
        if (v.size() > nFromRow)
            v.erase(v.begin() + nFromRow, v.begin() + std::min<size_t>(v.size(), size_t{nToRow} + 1));
    };
    erase(d->cells);
    erase(d->rowStyles);
    erase(d->rowHeights);
    if (d->hiddenRows.size() > nFromRow)
        d->hiddenRows.erase(d->hiddenRows.begin() + nFromRow,
                            d->hiddenRows.begin() + std::min<size_t>(d->hiddenRows.size(), size_t{nToRow} + 1));
    d->rows -= nToRow - nFromRow + 1;
    std::erase_if(d->covered, [this](const CGridRange& r) { return r.bottom > d->rows; });
    // A current cell in a removed row is lost, and one below moves up: after removing rows 3 to 5,
    // row 8 becomes 5.
    if (d->hasCurrent && d->curRow >= nFromRow) {
        if (d->curRow <= nToRow)
            d->hasCurrent = false;
        else
            d->curRow -= nToRow - nFromRow + 1;
    }
    if (d->model) {
        d->model->Invalidate();
        d->model->EndRemoveRows();
    }
    d->undo.clear();
    d->redo.clear();
    d->selection.RemoveAll();
    return TRUE;
}

BOOL CGridCore::InsertCols(ROWCOL nCol, ROWCOL nCount, UINT)
{
    if (nCol < 1 || nCol > d->cols + 1 || nCount == 0)
        return FALSE;
    EndEditing();
    for (auto& line : d->cells) {
        // Lines differ in length. One that ends at or before the new column holds nothing that
        // needs to move.
        if (line.size() > nCol)
            InsertDefault(line, nCol, nCount);
    }
    InsertDefault(d->colStyles, nCol, nCount);
    InsertDefault(d->colWidths, nCol, nCount);
    InsertDefault(d->hiddenCols, nCol, nCount);
    d->cols += nCount;
    d->selection.RemoveAll();
    // Column changes reach the table as a full model reset, not as an announced insertion; undo is
    // cleared there too.
    d->StructureChanged();
    return TRUE;
}

BOOL CGridCore::RemoveCols(ROWCOL nFromCol, ROWCOL nToCol, UINT)
{
    if (nFromCol < 1 || nToCol > d->cols || nFromCol > nToCol)
        return FALSE;
    CancelEditing();
    auto erase = [&](auto& v) {
        if (v.size() > nFromCol)
            v.erase(v.begin() + nFromCol, v.begin() + std::min<size_t>(v.size(), size_t{nToCol} + 1));
    };
    for (auto& line : d->cells)
        erase(line);
    erase(d->colStyles);
    erase(d->colWidths);
    erase(d->hiddenCols);
    d->cols -= nToCol - nFromCol + 1;
    // Widths and hidden flags are read without a size check up to the column count, so both must
    // hold one entry for each column plus the header.
    d->colWidths.resize(size_t{d->cols} + 1);
    d->hiddenCols.resize(size_t{d->cols} + 1);
    std::erase_if(d->covered, [this](const CGridRange& r) { return r.right > d->cols; });
    if (d->hasCurrent && d->curCol >= nFromCol)
        d->hasCurrent = false;
    d->selection.RemoveAll();
    d->StructureChanged();
    return TRUE;
}

// ---------------------------------------------------------------------------
// Styles and values

CGridStyle* CGridCore::PrepareCellStyle(ROWCOL nRow, ROWCOL nCol)
{
    if (nRow > d->rows || nCol > d->cols)
        return nullptr;
    // Hands out an empty style for the caller to fill in place, without the protection check and
    // undo record of SetStyleRange. A style already there is emptied first; a new one is empty
    // anyway. Use the pointer before the grid changes again.
    const bool bStored = d->Stored(nRow, nCol) != nullptr;
    CGridStyle& style = d->Mutable(nRow, nCol);
    if (bStored)
        style.Free();
    d->Changed(nRow, nCol, nRow, nCol);
    return &style;
}

BOOL CGridCore::SetStyleRange(const CGridRange& range, const CGridStyle& style, GridModifyType mt, UINT)
{
    if (!range.IsValid())
        return FALSE;
    // Table, row and column ranges change the shared style and leave the cells' own styles alone,
    // so an attribute a cell sets itself still wins. These branches neither look at the lock nor
    // record undo.
    if (range.IsTable()) {
        d->standard.ChangeStyle(style, mt);
        Redraw();
        return TRUE;
    }
    if (range.IsRows() || range.IsCols()) {
        auto& styles = range.IsRows() ? d->rowStyles : d->colStyles;
        // Cut to the existing rows or columns: rows 3 to 100 in a grid of 10 rows change rows 3 to
        // 10.
        const ROWCOL last = std::min(range.IsRows() ? range.bottom : range.right, range.IsRows() ? d->rows : d->cols);
        const ROWCOL first = range.IsRows() ? range.top : range.left;
        if (first > last)
            return FALSE;
        if (styles.size() <= last)
            styles.resize(size_t{last} + 1);
        for (ROWCOL i = first; i <= last; ++i) {
            if (!styles[i])
                styles[i] = std::make_unique<CGridStyle>();
            styles[i]->ChangeStyle(style, mt);
        }
        Redraw();
        return TRUE;
    }
    // Starting at 0 lets a range of cells include the headers, whose texts are stored as styles
    // too.
    const CGridRange r = range.Expanded(0, 0, d->rows, d->cols);
    if (!r.IsValid())
        return FALSE;
    // The whole block is checked before the first write, so a refusal leaves no cell changed. One
    // protected cell is enough to refuse them all.
    if (d->lockReadOnly) {
        for (ROWCOL row = r.top; row <= r.bottom; ++row)
            for (ROWCOL col = r.left; col <= r.right; ++col)
                if (IsCellProtected(row, col))
                    return FALSE;
    }
    // Without undo nothing is recorded: the cells are written directly (a
    // grid filled cell by cell spends its time here).
    const bool bRecord = d->undoEnabled;
    // Inside an outer transaction this just raises the depth, and the cells become part of the
    // outer undo step.
    if (bRecord)
        BeginTrans("Change cells");
    for (ROWCOL row = r.top; row <= r.bottom; ++row) {
        for (ROWCOL col = r.left; col <= r.right; ++col) {
            // The old state has to be copied before either branch below overwrites it.
            if (bRecord)
                d->Record(row, col);
            if (mt == gridCopy)
                d->SetCopy(row, col, style);
            else
                d->Mutable(row, col).ChangeStyle(style, mt);
        }
    }
    if (bRecord)
        CommitTrans();
    d->Changed(r.top, r.left, r.bottom, r.right);
    return TRUE;
}

BOOL CGridCore::SetValueRange(const CGridRange& range, LPCTSTR value, GridModifyType mt, UINT flags)
{
    return SetStyleRange(range, CGridStyle().SetValue(value), mt, flags);
}

BOOL CGridCore::SetValueRange(const CGridRange& range, long value, GridModifyType mt, UINT flags)
{
    return SetStyleRange(range, CGridStyle().SetValue(value), mt, flags);
}

BOOL CGridCore::GetStyleRowCol(ROWCOL nRow, ROWCOL nCol, CGridStyle& style, BOOL bComposed)
{
    if (bComposed) {
        style = ComposeStyleRowCol(nRow, nCol);
        return TRUE;
    }
    if (const CGridStyle* s = d->Stored(nRow, nCol)) {
        style = *s;
        return TRUE;
    }
    // Emptied so that no attributes from the caller's earlier use remain. FALSE says that the cell
    // stores no style of its own.
    style.Free();
    return FALSE;
}

void CGridCore::OnGetDrawStyle(ROWCOL, ROWCOL, CGridStyle&) {}

CGridStyle CGridCore::ComposeStyleRowCol(ROWCOL nRow, ROWCOL nCol)
{
    CGridStyle style;
    // The order sets the precedence, as gridApplyNew takes just what is still missing. If the cell
    // sets a text colour and its row sets a colour and a font, the result has the cell's colour
    // and the row's font.
    GetStyleRowCol(nRow, nCol, style, FALSE);
    if (const CGridStyle* s = GetRowStyle(nRow))
        style.ChangeStyle(*s, gridApplyNew);
    if (const CGridStyle* s = GetColStyle(nCol))
        style.ChangeStyle(*s, gridApplyNew);
    style.ChangeStyle(d->standard, gridApplyNew);
    return style;
}

const CString& CGridCore::GetValueRowCol(ROWCOL nRow, ROWCOL nCol)
{
    // Reads the cell's own value; one set on the row, the column or the whole grid is not looked
    // up.
    CGridStyle style;
    GetStyleRowCol(nRow, nCol, style, FALSE);
    // The reference returned is to a buffer shared by all cells, and the next call overwrites it.
    // Copy the first value before reading a second one.
    d->valueBuffer = style.GetValue();
    return d->valueBuffer;
}

CString CGridCore::GetDisplayTextRowCol(ROWCOL nRow, ROWCOL nCol)
{
    const CGridStyle style = ComposeStyleRowCol(nRow, nCol);
    CGridControl* control = GetRegisteredControl(style.GetControl());
    if (!control)
        control = GetRegisteredControl(GRID_IDS_CTRL_EDIT);
    // The control is shared between cells, so it is told which one it works for before it is asked
    // for the text.
    control->SetRowCol(nRow, nCol);
    CString text;
    if (!control->GetControlText(text, nRow, nCol, nullptr, style))
        text.Empty();
    return text;
}

CGridStyle& CGridCore::StandardStyle()
{
    return d->standard;
}

BOOL CGridCore::ChangeStandardStyle(const CGridStyle& style, GridModifyType mt, UINT flags)
{
    return SetStyleRange(CGridRange().SetTable(), style, mt, flags);
}

const CGridStyle* CGridCore::GetRowStyle(ROWCOL nRow) const
{
    return nRow < d->rowStyles.size() ? d->rowStyles[nRow].get() : nullptr;
}

const CGridStyle* CGridCore::GetColStyle(ROWCOL nCol) const
{
    return nCol < d->colStyles.size() ? d->colStyles[nCol].get() : nullptr;
}

void CGridCore::SetLockReadOnly(BOOL bLock)
{
    d->lockReadOnly = bLock != FALSE;
}

BOOL CGridCore::IsLockReadOnly() const
{
    return d->lockReadOnly;
}

BOOL CGridCore::IsCellProtected(ROWCOL nRow, ROWCOL nCol)
{
    // The composed style decides, so read-only set on a row, a column or the whole grid protects
    // its cells unless they set the attribute themselves. The lock is not considered here.
    return ComposeStyleRowCol(nRow, nCol).IsProtected();
}

// ---------------------------------------------------------------------------
// Controls

void CGridCore::RegisterControl(WORD nID, CGridControl* pControl)
{
    // The grid takes ownership. A control already registered under the identifier is deleted, so
    // pointers to it must not be used afterwards.
    d->controls[nID].reset(pControl);
}

CGridControl* CGridCore::GetRegisteredControl(WORD nID) const
{
    auto it = d->controls.find(nID);
    return it == d->controls.end() ? nullptr : it->second.get();
}

CGridControl* CGridCore::GetControl(ROWCOL nRow, ROWCOL nCol)
{
    // The result stays set to this cell until the control is asked for on behalf of another; two
    // cells of the same kind get the same object.
    CGridControl* control = GetRegisteredControl(ComposeStyleRowCol(nRow, nCol).GetControl());
    if (!control)
        control = GetRegisteredControl(GRID_IDS_CTRL_EDIT);
    control->SetRowCol(nRow, nCol);
    return control;
}

// ---------------------------------------------------------------------------
// Current cell and editing

BOOL CGridCore::SetCurrentCell(ROWCOL nRow, ROWCOL nCol, UINT flags)
{
    if (nRow < 1 || nCol < 1 || nRow > d->rows || nCol > d->cols)
        return FALSE;
    // Moving to the cell that is current already succeeds without ending its editing or notifying
    // the owner.
    if (d->hasCurrent && d->curRow == nRow && d->curCol == nCol)
        return TRUE;
    // The move is refused when the open edit cannot be ended, so the user stays in the cell with
    // the text.
    if (!EndEditing())
        return FALSE;
    d->hasCurrent = true;
    d->curRow = nRow;
    d->curCol = nCol;
    if (d->table && d->model) {
        d->syncing = true;
        const QModelIndex index = d->model->index(static_cast<int>(nRow - 1), static_cast<int>(nCol - 1));
        // NoUpdate moves the table's current index without touching the selection, which the grid
        // keeps separately.
        d->table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        if (flags & GRID_SCROLLINVIEW)
            d->table->scrollTo(index);
        d->syncing = false;
    }
    // The owner is told last, when grid and table agree on the new cell.
    OnMovedCurrentCell(nRow, nCol);
    return TRUE;
}

BOOL CGridCore::GetCurrentCell(ROWCOL& nRow, ROWCOL& nCol) const
{
    if (!d->hasCurrent)
        return FALSE;
    nRow = d->curRow;
    nCol = d->curCol;
    return TRUE;
}

BOOL CGridCore::IsCurrentCell(ROWCOL nRow, ROWCOL nCol) const
{
    return d->hasCurrent && d->curRow == nRow && d->curCol == nCol;
}

void CGridCore::ResetCurrentCell()
{
    CancelEditing();
    d->hasCurrent = false;
    if (d->table) {
        d->syncing = true;
        d->table->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        d->syncing = false;
    }
}

BOOL CGridCore::StartEditing()
{
    if (!d->hasCurrent)
        return FALSE;
    // An edit already under way counts as success, and its text is not reset.
    if (d->editText)
        return TRUE;
    const ROWCOL row = d->curRow;
    const ROWCOL col = d->curCol;
    CGridControl* control = GetControl(row, col);
    const GridEditorKind kind = control->GetEditorKind();
    // A protected cell is not opened even while the lock is off. Check boxes and controls without
    // an editor have no edit text to begin with.
    if (IsCellProtected(row, col) || kind == GridEditorKind::None || kind == GridEditorKind::CheckBox)
        return FALSE;
    if (!OnStartEditing(row, col))
        return FALSE;
    // Set before the table opens its editor: EditorOpened recognises by it that the editing began
    // here. Without a table, editing still works on this text alone.
    d->editText = kind == GridEditorKind::Choice ? GetDisplayTextRowCol(row, col) : CString(GetValueRowCol(row, col));
    if (d->table && d->model)
        d->table->edit(d->model->index(static_cast<int>(row - 1), static_cast<int>(col - 1)));
    return TRUE;
}

BOOL CGridCore::IsActiveCurrentCell() const
{
    return d->editText.has_value();
}

BOOL CGridCore::GetEditText(CString& text) const
{
    if (!d->editText)
        return FALSE;
    text = *d->editText;
    return TRUE;
}

void CGridCore::SetEditText(const CString& text)
{
    if (!d->editText)
        return;
    d->editText = text;
    if (d->editor && d->model) {
        d->syncing = true;
        // The delegate reloads the open editor; syncing marks this as the grid's own change.
        d->table->itemDelegate()->setEditorData(
            d->editor, d->model->index(static_cast<int>(d->curRow - 1), static_cast<int>(d->curCol - 1)));
        d->syncing = false;
    }
}

BOOL CGridCore::EndEditing()
{
    if (!d->editText)
        return TRUE;
    // A refusal by the owner or by protection leaves the editor open with its text.
    if (!d->StoreEdit())
        return FALSE;
    // An owner that refills its rows when a cell changes ends the editing
    // inside the store (removing the rows cancels it): nothing is left to end.
    if (!d->editText)
        return TRUE;
    // The owner sees the stored value, not the typed text, and may refuse
    // the end (the cell then stays active).
    const CString typed = *d->editText;
    d->editText.reset();
    if (!OnEndEditing(d->curRow, d->curCol)) {
        // The text goes back as it was typed, so the cell counts as active again and the editor
        // has not been closed.
        d->editText = typed;
        return FALSE;
    }
    if (d->editor && d->table)
        d->table->CloseEditor(d->editor);
    return TRUE;
}

void CGridCore::CancelEditing()
{
    if (!d->editText)
        return;
    // Emptied before the editor closes, so that EditorClosed does not notify as well. The answer
    // of OnEndEditing is ignored here: a cancel cannot be refused.
    d->editText.reset();
    if (d->editor && d->table)
        d->table->CloseEditor(d->editor);
    OnEndEditing(d->curRow, d->curCol);
}

// ---------------------------------------------------------------------------
// Selection

CGridRangeList& CGridCore::GetSelectedRanges()
{
    return d->selection;
}

void CGridCore::SelectRange(const CGridRange& range, BOOL bSelect, UINT)
{
    if (bSelect) {
        d->selection.AddTail(range);
    } else {
        CGridRangeList kept;
        // Deselecting drops ranges equal to the given one and splits none: with rows 2 to 5
        // selected, deselecting row 3 changes nothing.
        for (const CGridRange& r : d->selection)
            if (!(r == range))
                kept.AddTail(r);
        d->selection = kept;
    }
    d->PushSelection();
    OnChangedSelection();
}

void CGridCore::ClearSelection(UINT)
{
    d->selection.RemoveAll();
    d->PushSelection();
    OnChangedSelection();
}

void CGridCore::EnableRowSelection(BOOL bEnable)
{
    d->rowSelection = bEnable != FALSE;
    if (d->table)
        d->table->setSelectionBehavior(d->rowSelection ? QAbstractItemView::SelectRows
                                                       : QAbstractItemView::SelectItems);
}

BOOL CGridCore::IsRowSelectionEnabled() const
{
    return d->rowSelection;
}

std::vector<ROWCOL> CGridCore::GetSelectedRows() const
{
    std::vector<ROWCOL> rows;
    // Ranges may overlap; the flags let each row in once. The result follows the order of the
    // selection and is not sorted.
    std::vector<bool> seen(size_t{d->rows} + 1, false);
    for (const CGridRange& r : d->selection) {
        if (!r.IsValid() || r.IsCols())
            continue;
        // A block of cells counts as selected rows when it reaches from column 1 to the last
        // column; whole columns never do.
        if (r.IsCells() && (r.left > 1 || r.right < d->cols))
            continue;
        const CGridRange e = r.Expanded(1, 1, d->rows, d->cols);
        for (ROWCOL row = std::max<ROWCOL>(e.top, 1); row <= e.bottom && row <= d->rows; ++row)
            if (!seen[row]) {
                seen[row] = true;
                rows.push_back(row);
            }
    }
    return rows;
}

BOOL CGridCore::IsCellSelected(ROWCOL nRow, ROWCOL nCol) const
{
    return d->selection.IsCellInList(nRow, nCol);
}

CGridRangeList CGridCore::GetSelectionOrCurrent()
{
    if (!d->selection.IsEmpty())
        return d->selection;
    CGridRangeList list;
    if (d->hasCurrent)
        list.AddTail(CGridRange(d->curRow, d->curCol));
    return list;
}

// ---------------------------------------------------------------------------
// Clipboard

DWORD CGridCore::GetClipboardFlags() const
{
    return d->clipFlags;
}

void CGridCore::SetClipboardFlags(DWORD flags)
{
    d->clipFlags = flags;
}

CString CGridCore::GetCopyText(const CGridRange& range)
{
    // Headers are left out. Cells are copied as displayed, with a tab between columns and a line
    // feed after each row, the last one too: a, tab, b, line feed for one row of two cells.
    const CGridRange r = range.Expanded(1, 1, d->rows, d->cols);
    CString text;
    if (!r.IsValid())
        return text;
    for (ROWCOL row = r.top; row <= r.bottom; ++row) {
        for (ROWCOL col = r.left; col <= r.right; ++col) {
            if (col > r.left)
                text += '\t';
            text += GetDisplayTextRowCol(row, col);
        }
        text += '\n';
    }
    return text;
}

BOOL CGridCore::CopyRange(const CGridRangeList& selection)
{
    if (selection.IsEmpty())
        return FALSE;
    CString text;
    for (const CGridRange& r : selection)
        text += GetCopyText(r);
    if (QGuiApplication::instance())
        QGuiApplication::clipboard()->setText(QString::fromUtf8(static_cast<LPCTSTR>(text)));
    return TRUE;
}

BOOL CGridCore::CutRange(CGridRangeList& selection, BOOL bStyleOrValue)
{
    if (!CopyRange(selection))
        return FALSE;
    return ClearCells(selection, bStyleOrValue);
}

BOOL CGridCore::ClearCells(CGridRangeList& selection, BOOL bStyleOrValue)
{
    // However many ranges are cleared, they form one undo step.
    BeginTrans("Clear cells");
    for (const CGridRange& range : selection) {
        const CGridRange r = range.Expanded(1, 1, d->rows, d->cols);
        if (!r.IsValid())
            continue;
        // Either the cells lose all their attributes, or their value is set to empty text.
        const BOOL ok = bStyleOrValue ? SetStyleRange(r, CGridStyle(), gridRemove) : SetValueRange(r, "");
        if (!ok) {
            Rollback();
            return FALSE;
        }
    }
    CommitTrans();
    return TRUE;
}

BOOL CGridCore::PasteTextFromBuffer(const char* psz, DWORD size, const CGridRange& target)
{
    // Only the corner of the target matters, not its size. Whole columns start at row 1, whole
    // rows at column 1, and the whole table or an invalid range at the first cell; the headers are
    // not pasted into.
    ROWCOL top = target.top;
    ROWCOL left = target.left;
    if (!target.IsValid() || target.IsCols() || target.IsTable())
        top = 1;
    if (!target.IsValid() || target.IsRows() || target.IsTable())
        left = 1;
    top = std::max<ROWCOL>(top, 1);
    left = std::max<ROWCOL>(left, 1);
    if (!psz || top > d->rows || left > d->cols)
        return FALSE;
    // The text ends at the first null character or at the given size, whichever comes first.
    const std::string_view text(psz, strnlen(psz, size));
    BeginTrans("Paste");
    ROWCOL row = top;
    size_t pos = 0;
    while (pos < text.size() && row <= d->rows) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        ROWCOL col = left;
        size_t cpos = 0;
        // Columns beyond the last one are dropped, as are lines below the last row; pasting does
        // not enlarge the grid.
        while (col <= d->cols) {
            size_t cend = line.find('\t', cpos);
            const std::string_view cell = line.substr(cpos, cend == std::string_view::npos ? line.npos : cend - cpos);
            // A protected cell is passed over, but its text still uses up the column, so the cells
            // after it stay aligned with the source.
            if (!IsCellProtected(row, col)) {
                const CString typed(std::string(cell).c_str());
                CString value;
                CGridControl* control = GetControl(row, col);
                // Pasted text is taken as displayed text, so a combo box turns an item's text back
                // into its index or key. Text the control cannot convert is stored as it is.
                if (!control->GetValueFromText(value, typed, ComposeStyleRowCol(row, col)))
                    value = typed;
                SetValueRange(CGridRange(row, col), value);
            }
            if (cend == std::string_view::npos)
                break;
            cpos = cend + 1;
            ++col;
        }
        pos = end;
        // A carriage return, a line feed or the pair ends one line. A line end at the very end of
        // the text adds no row, as the loop then stops.
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
        ++row;
    }
    CommitTrans();
    return TRUE;
}

BOOL CGridCore::Copy()
{
    EndEditing();
    return CopyRange(GetSelectionOrCurrent());
}

BOOL CGridCore::Cut()
{
    if (!EndEditing())
        return FALSE;
    CGridRangeList list = GetSelectionOrCurrent();
    return CutRange(list, FALSE);
}

BOOL CGridCore::Paste()
{
    if (!EndEditing() || !QGuiApplication::instance())
        return FALSE;
    const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
    CGridRangeList list = GetSelectionOrCurrent();
    if (list.IsEmpty())
        return FALSE;
    return PasteTextFromBuffer(text.constData(), static_cast<DWORD>(text.size()), list.GetAt(0));
}

// ---------------------------------------------------------------------------
// Undo

void CGridCore::EnableUndo(BOOL bEnable)
{
    d->undoEnabled = bEnable != FALSE;
    if (!d->undoEnabled) {
        d->undo.clear();
        d->redo.clear();
    }
}

BOOL CGridCore::BeginTrans(LPCTSTR name)
{
    // Transactions nest by counting. The outermost call starts the record and gives the step its
    // name; inner names are ignored.
    if (d->transDepth++ == 0)
        d->open = {CString(name ? name : ""), {}};
    return TRUE;
}

void CGridCore::CommitTrans()
{
    // An inner commit only lowers the depth, and a commit without a transaction does nothing.
    if (d->transDepth == 0 || --d->transDepth > 0)
        return;
    auto trans = std::move(d->open);
    d->open = {};
    if (trans.changes.empty() || !d->undoEnabled)
        return;
    // The state after the change is read at this point, so a cell written several times in the
    // step gets its final state for Redo. A transaction without changes leaves no step behind.
    for (auto& change : trans.changes) {
        const CGridStyle* s = d->Stored(change.row, change.col);
        change.after = s ? std::optional<CGridStyle>(*s) : std::nullopt;
    }
    d->undo.push_back(std::move(trans));
    // After a new change the undone steps no longer fit the grid, so Redo starts empty.
    d->redo.clear();
}

void CGridCore::Rollback()
{
    if (d->transDepth == 0)
        return;
    // Runs backwards: a cell recorded twice is set to its later state first and ends with the
    // oldest.
    for (auto it = d->open.changes.rbegin(); it != d->open.changes.rend(); ++it) {
        d->SetStored(it->row, it->col, it->before);
        d->Changed(it->row, it->col, it->row, it->col);
    }
    d->open.changes.clear();
    // Leaves all nested levels at once; commits still to come from outer callers then do nothing.
    d->transDepth = 0;
}

BOOL CGridCore::Undo()
{
    CancelEditing();
    // Refused while a transaction is open, since its record is not complete yet.
    if (d->undo.empty() || d->transDepth > 0)
        return FALSE;
    auto trans = std::move(d->undo.back());
    d->undo.pop_back();
    for (auto it = trans.changes.rbegin(); it != trans.changes.rend(); ++it) {
        // Written directly into the store, so the lock does not apply and nothing new is recorded.
        d->SetStored(it->row, it->col, it->before);
        d->Changed(it->row, it->col, it->row, it->col);
    }
    d->redo.push_back(std::move(trans));
    return TRUE;
}

BOOL CGridCore::Redo()
{
    CancelEditing();
    if (d->redo.empty() || d->transDepth > 0)
        return FALSE;
    auto trans = std::move(d->redo.back());
    d->redo.pop_back();
    // Forwards, the opposite of Undo, so the changes come back in the order they were made.
    for (const auto& change : trans.changes) {
        d->SetStored(change.row, change.col, change.after);
        d->Changed(change.row, change.col, change.row, change.col);
    }
    d->undo.push_back(std::move(trans));
    return TRUE;
}

BOOL CGridCore::CanUndo() const
{
    return !d->undo.empty();
}

BOOL CGridCore::CanRedo() const
{
    return !d->redo.empty();
}

// ---------------------------------------------------------------------------
// Sizes and geometry

BOOL CGridCore::SetColWidth(ROWCOL nFromCol, ROWCOL nToCol, int nWidth, UINT)
{
    // Column 0, the row header, is allowed. A width of 0 does not hide a column but returns it to
    // the default; HideCols hides.
    if (nFromCol > nToCol || nToCol > d->cols || nWidth < 0)
        return FALSE;
    for (ROWCOL c = nFromCol; c <= nToCol; ++c)
        d->colWidths[c] = nWidth;
    d->PushSizes();
    return TRUE;
}

int CGridCore::GetColWidth(ROWCOL nCol) const
{
    if (nCol > d->cols)
        return 0;
    // Hidden comes before the stored width, so a hidden column measures 0 yet keeps its width for
    // when it is shown again.
    if (d->hiddenCols[nCol])
        return 0;
    if (d->colWidths[nCol])
        return d->colWidths[nCol];
    if (nCol == 0 && d->table)
        return d->table->verticalHeader()->width();
    return CGridCorePrivate::kDefaultColWidth;
}

BOOL CGridCore::SetRowHeight(ROWCOL nFromRow, ROWCOL nToRow, int nHeight, UINT)
{
    if (nFromRow > nToRow || nToRow > d->rows || nHeight < 0)
        return FALSE;
    // The vector grows when a height is first set this far down. Entries of 0 stand for rows
    // without a height of their own.
    if (d->rowHeights.size() <= nToRow)
        d->rowHeights.resize(size_t{nToRow} + 1, 0);
    for (ROWCOL r = nFromRow; r <= nToRow; ++r)
        d->rowHeights[r] = nHeight;
    d->PushSizes();
    return TRUE;
}

int CGridCore::GetRowHeight(ROWCOL nRow) const
{
    if (nRow > d->rows)
        return 0;
    if (nRow < d->rowHeights.size() && d->rowHeights[nRow])
        return d->rowHeights[nRow];
    if (nRow == 0 && d->table)
        return d->table->horizontalHeader()->height();
    return d->defaultRowHeight;
}

BOOL CGridCore::HideCols(ROWCOL nFromCol, ROWCOL nToCol, BOOL bHide)
{
    if (nFromCol > nToCol || nToCol > d->cols)
        return FALSE;
    for (ROWCOL c = nFromCol; c <= nToCol; ++c)
        d->hiddenCols[c] = bHide != FALSE;
    d->PushSizes();
    return TRUE;
}

BOOL CGridCore::IsColHidden(ROWCOL nCol) const
{
    return nCol <= d->cols && d->hiddenCols[nCol];
}

BOOL CGridCore::HideRows(ROWCOL nFromRow, ROWCOL nToRow, BOOL bHide)
{
    if (nFromRow > nToRow || nToRow > d->rows)
        return FALSE;
    if (d->hiddenRows.size() <= nToRow)
        d->hiddenRows.resize(size_t{nToRow} + 1, false);
    for (ROWCOL r = nFromRow; r <= nToRow; ++r)
        d->hiddenRows[r] = bHide != FALSE;
    d->PushSizes();
    return TRUE;
}

BOOL CGridCore::IsRowHidden(ROWCOL nRow) const
{
    return nRow <= d->rows && nRow < d->hiddenRows.size() && d->hiddenRows[nRow];
}

void CGridCore::SetDefaultRowHeight(int nHeight)
{
    if (nHeight <= 0)
        return;
    d->defaultRowHeight = nHeight;
    if (GridTable* table = d->table) {
        auto* v = table->verticalHeader();
        v->setDefaultSectionSize(nHeight);
        // Rows with a height of their own keep it; the others take the new default.
        for (ROWCOL r = 1; r <= d->rows; ++r) {
            if (r >= d->rowHeights.size() || !d->rowHeights[r])
                v->resizeSection(static_cast<int>(r - 1), nHeight);
        }
    }
}

int CGridCore::GetDefaultRowHeight() const
{
    return d->defaultRowHeight;
}

BOOL CGridCore::SetCoveredCellsRowCol(ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight, UINT)
{
    const CGridRange range(nTop, nLeft, nBottom, nRight);
    if (nTop < 1 || nLeft < 1 || nTop > nBottom || nLeft > nRight || nBottom > d->rows || nRight > d->cols)
        return FALSE;
    // Blocks that touch the new one go first, so that merged blocks never overlap. A range of one
    // cell adds no block, so covering cell 2, 2 with itself just splits the block it lies in.
    std::erase_if(d->covered, [&range](const CGridRange& r) {
        return r.left <= range.right && range.left <= r.right && r.top <= range.bottom && range.top <= r.bottom;
    });
    if (nTop != nBottom || nLeft != nRight)
        d->covered.push_back(range);
    d->PushSizes();
    return TRUE;
}

BOOL CGridCore::GetCoveredCellsRowCol(ROWCOL nRow, ROWCOL nCol, CGridRange& range) const
{
    for (const CGridRange& r : d->covered) {
        if (nRow >= r.top && nRow <= r.bottom && nCol >= r.left && nCol <= r.right) {
            range = r;
            return TRUE;
        }
    }
    return FALSE;
}

void CGridCore::AddUserAttribute(WORD nID, LPCTSTR pszName)
{
    d->userAttributeNames[nID] = pszName != nullptr ? pszName : "";
}

CString CGridCore::GetUserAttributeName(WORD nID) const
{
    const auto it = d->userAttributeNames.find(nID);
    return it != d->userAttributeNames.end() ? it->second : CString();
}

void CGridCore::EnableCellTips(BOOL bEnable)
{
    d->cellTips = bEnable != FALSE;
}

BOOL CGridCore::IsCellTipsEnabled() const
{
    return d->cellTips;
}

BOOL CGridCore::ResizeColWidthsToFit(const CGridRange& range, UINT flags)
{
    // Row 0 is within reach, so a range of whole columns makes room for the header text as well.
    const CGridRange r = range.Expanded(0, 1, d->rows, d->cols);
    if (!r.IsValid())
        return FALSE;
    const QFont font = d->table ? d->table->font() : QApplication::font();
    const QFontMetrics metrics(font);
    for (ROWCOL col = r.left; col <= r.right; ++col) {
        int widest = 0;
        for (ROWCOL row = r.top; row <= r.bottom; ++row) {
            const CString text = GetDisplayTextRowCol(row, col);
            // The text width gets a fixed 12 pixels, then the control's AddBorders adds what its
            // indent or button needs. The column is set to the widest result, but at least 16.
            const int width = metrics.horizontalAdvance(QString::fromUtf8(static_cast<LPCTSTR>(text))) + 12;
            widest = std::max(
                widest,
                GetControl(row, col)->AddBorders(CSize(width, metrics.height()), ComposeStyleRowCol(row, col)).cx);
        }
        SetColWidth(col, col, std::max(widest, 16), flags);
    }
    return TRUE;
}

int CGridCore::CalcCellTextHeight(ROWCOL nRow, ROWCOL nCol)
{
    const CGridStyle style = ComposeStyleRowCol(nRow, nCol);
    const QFont font = CellFont(d->table ? d->table->font() : QApplication::font(), style);
    const QFontMetrics metrics(font);
    const QString text = QString::fromUtf8(static_cast<LPCTSTR>(GetDisplayTextRowCol(nRow, nCol)));
    // The margins the delegate keeps around a cell's text.
    constexpr int kMargin = 3;
    // An empty cell is as high as one line of text, so it does not shrink its row.
    if (text.isEmpty())
        return metrics.height() + 2 * kMargin;
    // Without wrapping, line feeds alone make lines: two of them give three lines.
    if (!style.GetWrapText())
        return static_cast<int>(text.count(QLatin1Char('\n')) + 1) * metrics.lineSpacing() + 2 * kMargin;
    // The lower bound covers hidden and very narrow columns, where the subtraction would give 0 or
    // less.
    const int width = std::max(1, GetColWidth(nCol) - 2 * (kMargin + 1));
    // A line that fits needs no breaking (measuring is much cheaper than laying out).
    if (!text.contains(QLatin1Char('\n')) && metrics.horizontalAdvance(text) <= width)
        return metrics.height() + 2 * kMargin;
    // The rectangle is far higher than a text should need, so the width alone decides where lines
    // break.
    return metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).height() + 2 * kMargin;
}

BOOL CGridCore::ResizeRowHeightsToFit(const CGridRange& range, UINT flags)
{
    const CGridRange r = range.Expanded(1, 1, d->rows, d->cols);
    if (!r.IsValid() || d->rows == 0)
        return FALSE;
    (void)flags;
    if (d->rowHeights.size() <= r.bottom)
        d->rowHeights.resize(size_t{r.bottom} + 1, 0);
    // The heights first, then the table told once (a row at a time would
    // push every row's height each time).
    for (ROWCOL row = std::max<ROWCOL>(r.top, 1); row <= r.bottom; ++row) {
        int tallest = d->defaultRowHeight;
        // Every visible column is measured, even outside the range, as the row has to fit all its
        // cells. The default height is the minimum.
        for (ROWCOL col = 1; col <= d->cols; ++col)
            if (!IsColHidden(col))
                tallest = std::max(tallest, CalcCellTextHeight(row, col));
        d->rowHeights[row] = tallest;
    }
    d->PushSizes();
    return TRUE;
}

CRect CGridCore::CalcRectFromRowCol(ROWCOL nRow, ROWCOL nCol)
{
    if (nRow > d->rows || nCol > d->cols)
        return CRect(0, 0, 0, 0);
    // With a table the result is in the table widget's coordinates and follows scrolling, so it
    // may lie outside the visible area. Without one the sizes of the rows and columns before the
    // cell are added up, unscrolled.
    if (GridTable* t = d->table) {
        const QRect vp = t->viewport()->geometry();
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        if (nCol == 0) {
            const QRect g = t->verticalHeader()->geometry();
            x0 = g.left();
            // The right edge of a QRect is its last pixel, while that of a CRect is one past it,
            // hence the added 1.
            x1 = g.right() + 1;
        } else {
            x0 = vp.left() + t->columnViewportPosition(static_cast<int>(nCol - 1));
            x1 = x0 + t->columnWidth(static_cast<int>(nCol - 1));
        }
        if (nRow == 0) {
            const QRect g = t->horizontalHeader()->geometry();
            y0 = g.top();
            y1 = g.bottom() + 1;
        } else {
            y0 = vp.top() + t->rowViewportPosition(static_cast<int>(nRow - 1));
            y1 = y0 + t->rowHeight(static_cast<int>(nRow - 1));
        }
        return CRect(x0, y0, x1, y1);
    }
    int x = 0;
    for (ROWCOL c = 0; c < nCol; ++c)
        x += GetColWidth(c);
    int y = 0;
    for (ROWCOL r = 0; r < nRow; ++r)
        y += GetRowHeight(r);
    return CRect(x, y, x + GetColWidth(nCol), y + GetRowHeight(nRow));
}

CRect CGridCore::GetGridRect()
{
    // The area the headers and cells can use: inside the frame and beside
    // the scroll bars that show, as a window's client area is. Taken from the
    // table's own size (its viewport follows that size only later, after a
    // resize the grid may be handling now).
    if (GridTable* t = d->table) {
        int nWidth = t->width() - 2 * t->frameWidth();
        int nHeight = t->height() - 2 * t->frameWidth();
        // The vertical bar counts as soon as the rows are higher than the
        // area, before the table has laid its bars out again.
        const int nHeaderHeight = t->horizontalHeader()->isHidden() ? 0 : t->horizontalHeader()->height();
        const bool bRowsOverflow = t->verticalHeader()->length() + nHeaderHeight > nHeight;
        const Qt::ScrollBarPolicy vertical = t->verticalScrollBarPolicy();
        if (vertical == Qt::ScrollBarAlwaysOn || (vertical == Qt::ScrollBarAsNeeded && bRowsOverflow) ||
            t->verticalScrollBar()->isVisibleTo(t))
            nWidth -= t->verticalScrollBar()->sizeHint().width();
        if (t->horizontalScrollBar()->isVisibleTo(t))
            nHeight -= t->horizontalScrollBar()->sizeHint().height();
        return CRect(0, 0, std::max(0, nWidth), std::max(0, nHeight));
    }
    // Without a table the grid ends at the lower right corner of its last cell.
    const CRect last = CalcRectFromRowCol(d->rows, d->cols);
    return CRect(0, 0, last.right, last.bottom);
}

int CGridCore::HitTest(CPoint pt, ROWCOL* pRow, ROWCOL* pCol)
{
    ROWCOL row = 0;
    ROWCOL col = 0;
    bool found = false;
    if (GridTable* t = d->table) {
        const QRect vp = t->viewport()->geometry();
        const QRect hh = t->horizontalHeader()->geometry();
        const QRect vh = t->verticalHeader()->geometry();
        const QPoint p(pt.x, pt.y);
        // Here -2 is no hit, -1 a header and 0 upwards a model row or column, so adding 1 gives
        // grid numbers: model row 4 is row 5.
        int r = -2;
        int c = -2;
        if (p.y() >= hh.top() && p.y() <= hh.bottom())
            r = -1;
        else if (p.y() >= vp.top() && p.y() <= vp.bottom())
            r = t->rowAt(p.y() - vp.top()) >= 0 ? t->rowAt(p.y() - vp.top()) : -2; // below the last row: no cell
        if (p.x() >= vh.left() && p.x() <= vh.right())
            c = -1;
        else if (p.x() >= vp.left() && p.x() <= vp.right())
            c = t->columnAt(p.x() - vp.left()) >= 0 ? t->columnAt(p.x() - vp.left()) : -2; // right of the last column
        if (r >= -1 && c >= -1) {
            row = static_cast<ROWCOL>(r + 1);
            col = static_cast<ROWCOL>(c + 1);
            found = true;
        }
    } else {
        int y = 0;
        for (ROWCOL r = 0; r <= d->rows && !found; ++r) {
            const int h = GetRowHeight(r);
            // The lower bound belongs to the row and the upper to the next one, so a point on a
            // border hits one cell. Hidden columns have no width and are never hit.
            if (pt.y >= y && pt.y < y + h) {
                int x = 0;
                for (ROWCOL c = 0; c <= d->cols; ++c) {
                    const int w = GetColWidth(c);
                    if (pt.x >= x && pt.x < x + w) {
                        row = r;
                        col = c;
                        found = true;
                        break;
                    }
                    x += w;
                }
                break;
            }
            y += h;
        }
    }
    if (!found)
        return GRID_HT_NOHIT;
    // Either pointer may be null, and on a miss neither value is written.
    if (pRow)
        *pRow = row;
    if (pCol)
        *pCol = col;
    return row == 0 || col == 0 ? GRID_HT_HEADER : GRID_HT_CELL;
}

BOOL CGridCore::ScrollCellInView(ROWCOL nRow, ROWCOL nCol, UINT)
{
    if (nRow > d->rows || nCol > d->cols)
        return FALSE;
    // Headers cannot be scrolled to; for them the call succeeds without doing anything.
    if (d->table && d->model && nRow > 0 && nCol > 0)
        d->table->scrollTo(d->model->index(static_cast<int>(nRow - 1), static_cast<int>(nCol - 1)));
    return TRUE;
}

void CGridCore::Redraw(UINT flags)
{
    if (!d->model)
        return;
    // Headers paint in viewports of their own, so they are updated separately below from the cells
    // announced to the model.
    d->model->Invalidate();
    d->Changed(0, 0, d->rows, d->cols);
    if (d->table) {
        d->table->horizontalHeader()->viewport()->update();
        d->table->verticalHeader()->viewport()->update();
        if (flags & GRID_UPDATENOW)
            d->table->viewport()->update();
    }
}

void CGridCore::RedrawRowCol(ROWCOL nRow, ROWCOL nCol)
{
    if (!d->model)
        return;
    d->Changed(nRow, nCol, nRow, nCol);
    if (d->table && (nRow == 0 || nCol == 0)) {
        d->table->horizontalHeader()->viewport()->update();
        d->table->verticalHeader()->viewport()->update();
    }
}

BOOL CGridCore::MoveRows(ROWCOL nFromRow, ROWCOL nToRow, ROWCOL nDestRow, UINT)
{
    if (nFromRow < 1 || nFromRow > nToRow || nToRow > d->rows)
        return FALSE;
    const ROWCOL count = nToRow - nFromRow + 1;
    // The destination is the block's first row after the move: three rows out of 10 can start at
    // row 8 at the latest.
    if (nDestRow < 1 || nDestRow > d->rows - count + 1)
        return FALSE;
    if (nDestRow == nFromRow)
        return TRUE;
    if (!EndEditing())
        return FALSE;
    // order[i] is the old row that becomes row i + 1.
    std::vector<ROWCOL> order;
    order.reserve(d->rows);
    // The rows outside the block keep their order and the block is put in between. With 5 rows,
    // moving 2 and 3 to row 4 gives 1, 4, 5, 2, 3.
    for (ROWCOL r = 1; r <= d->rows; ++r)
        if (r < nFromRow || r > nToRow)
            order.push_back(r);
    std::vector<ROWCOL> block(count);
    std::iota(block.begin(), block.end(), nFromRow);
    order.insert(order.begin() + (nDestRow - 1), block.begin(), block.end());
    auto permute = [&](auto& v) {
        // Short vectors are filled up first because every old row is read below. Entries are
        // moved, not copied, and the header entry 0 stays where it is.
        if (v.size() <= d->rows)
            v.resize(size_t{d->rows} + 1);
        auto old = std::move(v);
        v.clear();
        v.resize(old.size());
        v[0] = std::move(old[0]);
        for (ROWCOL i = 0; i < d->rows; ++i)
            v[i + 1] = std::move(old[order[i]]);
    };
    permute(d->cells);
    permute(d->rowStyles);
    permute(d->rowHeights);
    if (d->hiddenRows.size() > 1) {
        d->hiddenRows.resize(size_t{d->rows} + 1, false);
        std::vector<bool> old = d->hiddenRows;
        for (ROWCOL i = 0; i < d->rows; ++i)
            d->hiddenRows[i + 1] = old[order[i]];
    }
    // The current cell stays with its row: in the order 1, 4, 5, 2, 3 old row 2 is found at index
    // 3, so it becomes row 4.
    if (d->hasCurrent && d->curRow >= 1 && d->curRow <= d->rows)
        d->curRow = static_cast<ROWCOL>(std::find(order.begin(), order.end(), d->curRow) - order.begin()) + 1;
    d->undo.clear();
    d->redo.clear();
    d->selection.RemoveAll();
    d->selection.AddTail(CGridRange(nDestRow, 1, nDestRow + count - 1, std::max<ROWCOL>(d->cols, 1)));
    d->StructureChanged();
    // Comes after the reset in StructureChanged, which discards the table's selection; the moved
    // rows then show as selected.
    d->PushSelection();
    return TRUE;
}

BOOL CGridCore::LockUpdate(BOOL bLock)
{
    // The lock is a plain flag, not a count. Nested callers pass the returned state back in, so an
    // inner scope does not lift the lock of an outer one.
    const BOOL before = d->lockUpdate;
    d->lockUpdate = bLock != FALSE;
    if (before && !d->lockUpdate)
        d->StructureChanged();
    return before;
}

BOOL CGridCore::IsLockUpdate() const
{
    return d->lockUpdate;
}

void CGridCore::EnableMoveRows(BOOL bEnable)
{
    d->moveRows = bEnable != FALSE;
}

BOOL CGridCore::IsMoveRowsEnabled() const
{
    return d->moveRows;
}

// ---------------------------------------------------------------------------
// Sorting

BOOL CGridCore::SortRows(ROWCOL nCol, BOOL bAscending)
{
    if (nCol < 1 || nCol > d->cols || !EndEditing())
        return FALSE;
    // Display texts are fetched once per row, not in each comparison, since each one composes a
    // style. Rows sort as text, so 10 comes before 9.
    std::vector<CString> keys(size_t{d->rows} + 1);
    for (ROWCOL r = 1; r <= d->rows; ++r)
        keys[r] = GetDisplayTextRowCol(r, nCol);
    std::vector<ROWCOL> order(d->rows);
    std::iota(order.begin(), order.end(), ROWCOL{1});
    // Stable in both directions: rows with equal texts keep their order, because the comparison is
    // strict either way.
    std::stable_sort(order.begin(), order.end(), [&](ROWCOL a, ROWCOL b) {
        const int cmp = keys[a].Compare(keys[b]);
        return bAscending ? cmp < 0 : cmp > 0;
    });
    auto permute = [&](auto& v) {
        if (v.size() <= d->rows)
            v.resize(size_t{d->rows} + 1);
        // Row i + 1 takes the entry of old row order[i]. Styles move along with their rows, and
        // the header entry stays first.
        auto old = std::move(v);
        v.clear();
        v.resize(old.size());
        v[0] = std::move(old[0]);
        for (ROWCOL i = 0; i < d->rows; ++i)
            v[i + 1] = std::move(old[order[i]]);
    };
    permute(d->cells);
    permute(d->rowStyles);
    permute(d->rowHeights);
    d->sortedCol = nCol;
    d->sortAscending = bAscending != FALSE;
    d->selection.RemoveAll();
    d->StructureChanged();
    return TRUE;
}

void CGridCore::SetSortState(ROWCOL nCol, BOOL bAscending)
{
    // Changes the remembered column and direction and repaints; the rows are not sorted.
    d->sortedCol = nCol;
    d->sortAscending = bAscending != FALSE;
    Redraw();
}

ROWCOL CGridCore::GetLastSortedCol() const
{
    return d->sortedCol;
}

BOOL CGridCore::IsSortAscending() const
{
    return d->sortAscending;
}

std::vector<CString> CGridCore::GetFontFaceNames() const
{
    std::vector<CString> names;
    // The font database needs a running application, so without one the list is empty.
    if (QGuiApplication::instance()) {
        for (const QString& family : QFontDatabase::families())
            names.emplace_back(family.toUtf8().constData());
    }
    return names;
}

// ---------------------------------------------------------------------------
// Notifications: the defaults

void CGridCore::OnGridInitialUpdate() {}

BOOL CGridCore::OnStartEditing(ROWCOL, ROWCOL)
{
    // By default editing may start; an override that returns FALSE makes StartEditing give up
    // before any edit text exists.
    return TRUE;
}

BOOL CGridCore::OnEndEditing(ROWCOL, ROWCOL)
{
    // An override that returns FALSE keeps the cell active when EndEditing asks; after a cancel
    // the answer has no effect.
    return TRUE;
}

BOOL CGridCore::OnValidateCell(ROWCOL, ROWCOL)
{
    // Returning FALSE stops the store before the value is written, and EndEditing then fails.
    return TRUE;
}

void CGridCore::OnModifyCell(ROWCOL, ROWCOL) {}
void CGridCore::OnChangedSelection() {}
void CGridCore::OnCellChanging(ROWCOL, ROWCOL, const CString&) {}

void CGridCore::OnMovedCurrentCell(ROWCOL, ROWCOL) {}

BOOL CGridCore::OnLButtonClickedRowCol(ROWCOL, ROWCOL, UINT, CPoint)
{
    return FALSE;
}

BOOL CGridCore::OnLButtonDblClkRowCol(ROWCOL, ROWCOL, UINT, CPoint)
{
    return FALSE;
}

BOOL CGridCore::OnRButtonClickedRowCol(ROWCOL, ROWCOL, UINT, CPoint)
{
    return FALSE;
}

BOOL CGridCore::OnClickedButtonRowCol(ROWCOL, ROWCOL)
{
    return FALSE;
}

BOOL CGridCore::DoLButtonDblClk(UINT nFlags, CPoint pt)
{
    ROWCOL row = 0;
    ROWCOL col = 0;
    // Headers count as a hit, so an override also receives double clicks with row 0 or column 0.
    if (HitTest(pt, &row, &col) == GRID_HT_NOHIT)
        return FALSE;
    return OnLButtonDblClkRowCol(row, col, nFlags, pt);
}
