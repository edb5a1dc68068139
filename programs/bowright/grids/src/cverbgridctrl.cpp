/*
 * Shows a definition's verbs in a two-column grid and writes edits, sorts, moves, deletions and
 * clipboard commands straight back to the definition's verb array. GetStyleRowCol reads that array
 * at each call, so grid row r stands for array index r - 1, row 0 is the header and one extra row
 * at the end takes a new verb. Code that changes the array's size must therefore bring the row
 * count back to size + 1, through SetRowCount or Fill. MarkModified reports edits to the
 * definition and the host.
 */
#include <bowrightgrids/cverbgridctrl.h>

#include <bowrightgrids/attrclipboard.h>
#include <bowrightgrids/attrgridhost.h>

#include "bowrightgridsres.h"
#include "grids_p.h"

#include <utils/cheaderbtncontrol.h>
#include <utils/textconv.h>

#include <afx/msgbox.h>

#include <QWidget>

#include <algorithm>

using srvlink2::CBODefVerb;
using srvlink2::CBODefVerbArray;
using srvlink2::CRZBusObjDef;
using srvlink2::RZ_NAME_FORM;

namespace bowright {

namespace {

constexpr WORD kVerbHeaderButton = 61468;

} // namespace

CVerbGridCtrl::CVerbGridCtrl() = default;

CVerbGridCtrl::~CVerbGridCtrl() = default;

CRZBusObjDef* CVerbGridCtrl::GetDefinition() const
{
    return m_pHost ? m_pHost->GetDefinition() : nullptr;
}

// Null without a host or a definition, so callers check the result before use.
CBODefVerbArray* CVerbGridCtrl::Verbs() const
{
    CRZBusObjDef* def = GetDefinition();
    return def ? def->GetVerbs(0) : nullptr;
}

void CVerbGridCtrl::OnGridInitialUpdate()
{
    ZTBrowserWnd::OnGridInitialUpdate();
    EnableUndo(FALSE);
    SetColCount(2);
    SetColWidth(0, 0, 20);
    SetColWidth(1, 1, 100);
    SetColWidth(2, 2, 400);
    RegisterControl(kVerbHeaderButton, new CHeaderBtnControl(this));
    RegisterControl(kKitEditControl, new CGridEditControl(this, kKitEditControl));
    SetStyleRange(CGridRange().SetRows(0), CGridStyle().SetControl(kVerbHeaderButton));
    SetStyleRange(CGridRange().SetCols(1), CGridStyle().SetControl(kKitEditControl).SetMaxLength(80));
    SetStyleRange(CGridRange().SetCols(2), CGridStyle().SetControl(kKitEditControl).SetMaxLength(255));
    SetDefaultRowHeight(20);
    SetRowHeight(0, 0, 22);
    EnableMoveRows();
    if (QWidget* table = GetGridWidget()) {
        // Both filters have the table as their Qt parent, which deletes them along with it.
        table->installEventFilter(new CDeleteKeyFilter([this] { return OnDeleteKey(); }, table));
        // Whole rows travel as verbs, as through the Edit menu; never the
        // kit's own text clipboard, which would blank the cells and cut nothing.
        table->installEventFilter(new CClipboardKeyFilter(
            [this](CClipboardKeyFilter::Key key) {
                switch (key) {
                case CClipboardKeyFilter::Key::Cut: CutVerbs(); break;
                case CClipboardKeyFilter::Key::Copy: CopyVerbs(); break;
                case CClipboardKeyFilter::Key::Paste: PasteVerbs(); break;
                }
            },
            table));
    }
    Fill(true);
}

BOOL CVerbGridCtrl::GetStyleRowCol(ROWCOL nRow, ROWCOL nCol, CGridStyle& style, BOOL bComposed)
{
    const BOOL found = ZTBrowserWnd::GetStyleRowCol(nRow, nCol, style, bComposed);
    CBODefVerbArray* verbs = Verbs();
    if (nRow == 0 && nCol >= 1 && nCol <= 2) {
        style.SetValue(GridString(nCol == 1 ? IDS_VERB_COL_NAME : IDS_VERB_COL_INFO));
        return TRUE;
    }
    if (verbs == nullptr || nRow == 0 || nCol == 0 || nCol > 2)
        return found;
    // With 3 verbs, rows 1 to 3 show indexes 0 to 2 and row 4 falls through to the new row below.
    if (nRow <= static_cast<ROWCOL>(verbs->GetSize())) {
        CBODefVerb* verb = verbs->GetAt(static_cast<INT_PTR>(nRow) - 1);
        style.SetValue(nCol == 1 ? verb->name(RZ_NAME_FORM) : verb->GetAppInfo());
        return TRUE;
    }
    // The current cell is left out so that text being entered in the new row is not blanked while
    // it has no verb yet.
    if (nRow == NewVerbRow() && !IsCurrentCell(nRow, nCol))
        style.SetValue("");
    return found;
}

// Reorders the definition's own array, not just the display, and does not mark the definition
// modified.
void CVerbGridCtrl::SortVerbs(ROWCOL nCol, bool bDescending)
{
    CBODefVerbArray* verbs = Verbs();
    if (verbs == nullptr)
        return;
    std::vector<CBODefVerb*> items;
    for (INT_PTR i = 0; i < verbs->GetSize(); ++i)
        items.push_back(verbs->GetAt(i));
    std::sort(items.begin(), items.end(), [&](CBODefVerb* a, CBODefVerb* b) {
        const CString x = nCol == 1 ? a->name(RZ_NAME_FORM) : a->GetAppInfo();
        const CString y = nCol == 1 ? b->name(RZ_NAME_FORM) : b->GetAppInfo();
        const int cmp = x.CompareNoCase(y);
        // Both directions compare strictly, so equal texts answer false either way, as std::sort
        // requires; negating the ascending result would break that.
        return bDescending ? cmp > 0 : cmp < 0;
    });
    for (size_t i = 0; i < items.size(); ++i)
        verbs->SetAt(static_cast<INT_PTR>(i), items[i]);
}

// Rebuilds the rows from the array. With 3 verbs the grid gets 4 rows and the current cell goes to
// row 4, ready for a new name; an empty array still gets its one new row. Pass false to keep the
// array's present order, as after a cut or paste.
void CVerbGridCtrl::Fill(bool bSort)
{
    CBODefVerbArray* verbs = Verbs();
    const INT_PTR n = verbs ? verbs->GetSize() : 0;
    if (GetRowCount() > 0)
        RemoveRows(1, GetRowCount(), 0);
    if (n > 0 && bSort)
        SortByName();
    SetRowCount(static_cast<ROWCOL>(n + 1));
    Redraw();
    if (n > 0)
        SetCurrentCell(static_cast<ROWCOL>(n + 1), 1);
}

void CVerbGridCtrl::SortByName()
{
    SortVerbs(1, false);
    SetSortState(1, TRUE);
    m_bSortFlag = !m_bSortFlag;
}

void CVerbGridCtrl::SortByColumn(ROWCOL nCol)
{
    if (nCol < 1 || nCol > 2)
        return;
    // Descending needs both the same column as last time and a set m_bSortFlag; a different column
    // starts ascending.
    const bool descending = nCol == GetLastSortedCol() && m_bSortFlag;
    SortVerbs(nCol, descending);
    SetSortState(nCol, !descending);
    Redraw();
    m_bSortFlag = !m_bSortFlag;
}

BOOL CVerbGridCtrl::OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol)
{
    if (nRow == 0)
        SortByColumn(nCol);
    return ZTBrowserWnd::OnClickedButtonRowCol(nRow, nCol);
}

void CVerbGridCtrl::MarkModified()
{
    CRZBusObjDef* def = GetDefinition();
    if (def == nullptr)
        return;
    // The two bits are changed together so that an object is not both modified and saved: a state
    // of 0x101 becomes 0x9.
    def->AddState(kStateModified);
    def->RemoveState(kStateSaved);
    if (m_pHost != nullptr)
        m_pHost->SetModifiedFlag(TRUE);
}

void CVerbGridCtrl::OnModifyCell(ROWCOL nRow, ROWCOL nCol)
{
    CBODefVerbArray* verbs = Verbs();
    if (verbs == nullptr || nRow == 0 || nCol < 1 || nCol > 2)
        return;
    if (nRow == NewVerbRow()) {
        // Typing in the new row creates its verb first; the row count then grows by one, and nRow
        // now addresses the verb just added.
        verbs->Add(new CBODefVerb());
        SetRowCount(static_cast<ROWCOL>(verbs->GetSize() + 1), 0);
    }
    if (nRow > static_cast<ROWCOL>(verbs->GetSize()))
        return;
    CBODefVerb* verb = verbs->GetAt(static_cast<INT_PTR>(nRow) - 1);
    // The text the edit stored (the cell's own value; the list shows through
    // GetStyleRowCol).
    CGridStyle stored;
    // The call is qualified on purpose: this class's override would answer with the verb's old
    // text, and the edit would be lost.
    CGridCore::GetStyleRowCol(nRow, nCol, stored, FALSE);
    CString text = stored.GetValue();
    text.Trim();
    if (nCol == 1) {
        verb->SetName(text);
    } else {
        const CString utf8 = NativeToUTF8(text);
        // The limit counts UTF-8 bytes, not characters. For 200 two-byte characters (400 bytes) a
        // cut at 255 would split one, so CutUtf8 steps back to 254 bytes, which leaves 127
        // characters.
        verb->SetAppInfo(utf8.GetLength() < 255 ? text : UTF8ToNative(CutUtf8(utf8, 255)));
    }
    verb->AddState(kStateModified);
    MarkModified();
    Redraw();
}

// nDestRow is the row where the block starts once it has been taken out. With verbs A to E, moving
// rows 1 to 2 to row 2 leaves C, D, E and inserts at index 1, giving C, A, B, D, E. A move that
// takes in the new row or would end on it is refused before anything changes.
BOOL CVerbGridCtrl::MoveRows(ROWCOL nFromRow, ROWCOL nToRow, ROWCOL nDestRow, UINT flags)
{
    CBODefVerbArray* verbs = Verbs();
    const ROWCOL count = nToRow - nFromRow + 1;
    if (verbs == nullptr || nToRow >= NewVerbRow() || nDestRow + count - 1 >= NewVerbRow())
        return FALSE;
    std::vector<CBODefVerb*> items;
    for (INT_PTR i = 0; i < verbs->GetSize(); ++i)
        items.push_back(verbs->GetAt(i));
    std::vector<CBODefVerb*> block(items.begin() + (nFromRow - 1), items.begin() + nToRow);
    items.erase(items.begin() + (nFromRow - 1), items.begin() + nToRow);
    items.insert(items.begin() + (nDestRow - 1), block.begin(), block.end());
    for (size_t i = 0; i < items.size(); ++i)
        verbs->SetAt(static_cast<INT_PTR>(i), items[i]);
    MarkModified();
    return ZTBrowserWnd::MoveRows(nFromRow, nToRow, nDestRow, flags);
}

std::vector<ROWCOL> CVerbGridCtrl::SelectedRows()
{
    return WholeSelectedRows(*this);
}

void CVerbGridCtrl::DeleteVerbRows(const std::vector<ROWCOL>& starts, const std::vector<ROWCOL>& ends)
{
    CBODefVerbArray* verbs = Verbs();
    if (verbs == nullptr)
        return;
    // The ranges are checked before the first deletion, so a selection that reaches the new row
    // deletes nothing at all.
    for (size_t i = 0; i < starts.size() && i < ends.size(); ++i)
        if (ends[i] >= NewVerbRow()) {
            MessageBox(GridString(IDS_VERB_DELETE_NEW_ROW), GridString(IDS_GRID_CAPTION), MB_OK | MB_ICONINFORMATION);
            return;
        }
    for (size_t i = 0; i < starts.size() && i < ends.size(); ++i)
        for (ROWCOL row = std::max<ROWCOL>(starts[i], 1); row <= ends[i]; ++row) {
            const INT_PTR index = static_cast<INT_PTR>(row) - 1;
            // Overlapping ranges can name a row twice; the null left by the first pass prevents a
            // second delete.
            if (index < verbs->GetSize() && verbs->GetAt(index) != nullptr) {
                delete verbs->GetAt(index);
                // The slot is nulled rather than removed so that the row numbers still to be
                // visited keep their indexes.
                verbs->SetAt(index, nullptr);
                MarkModified();
            }
        }
    // Runs from the end, since each removal shifts the entries after it.
    for (INT_PTR i = verbs->GetSize() - 1; i >= 0; --i)
        if (verbs->GetAt(i) == nullptr)
            verbs->RemoveAt(i);
    SetRowCount(static_cast<ROWCOL>(verbs->GetSize() + 1));
    ClearSelection();
    Redraw();
}

bool CVerbGridCtrl::OnDeleteKey()
{
    std::vector<ROWCOL> starts;
    std::vector<ROWCOL> ends;
    for (const CGridRange& r : GetSelectedRanges())
        if (r.IsRows() || (r.IsCells() && r.left <= 1 && r.right >= GetColCount())) {
            starts.push_back(r.top);
            ends.push_back(r.bottom);
        }
    if (starts.empty())
        return false;
    // The key counts as handled even when DeleteVerbRows refuses with its message.
    DeleteVerbRows(starts, ends);
    return true;
}

void CVerbGridCtrl::CopyVerbs()
{
    ReleaseClipboardObject();
    CBODefVerbArray* verbs = Verbs();
    const std::vector<ROWCOL> rows = SelectedRows();
    if (verbs != nullptr && !rows.empty()) {
        auto* set = new CRZBusObjDef("", nullptr, 8);
        for (const ROWCOL row : rows)
            if (row >= 1 && row < NewVerbRow()) {
                auto* verb = new CBODefVerb();
                // The set gets copies, so later edits in the grid do not change what will be
                // pasted.
                verb->Copy(verbs->GetAt(static_cast<INT_PTR>(row) - 1));
                set->GetVerbs(0)->Add(verb);
            }
        PublishAttributeSet(set, GetSafeHwnd());
        return;
    }
    ROWCOL row = 0;
    ROWCOL col = 0;
    if (GetCurrentCell(row, col)) {
        SetCopiedColumn(0);
        Copy();
    }
}

void CVerbGridCtrl::CutVerbs()
{
    ReleaseClipboardObject();
    CBODefVerbArray* verbs = Verbs();
    const std::vector<ROWCOL> rows = SelectedRows();
    if (verbs != nullptr && !rows.empty()) {
        auto* set = new CRZBusObjDef("", nullptr, 8);
        bool moved = false;
        for (const ROWCOL row : rows)
            if (row >= 1 && row < NewVerbRow()) {
                // Unlike copying, cutting hands the verb objects themselves to the set. The null
                // left behind keeps the array from still pointing at them and is removed once the
                // rows are done.
                set->GetVerbs(0)->Add(verbs->GetAt(static_cast<INT_PTR>(row) - 1));
                verbs->SetAt(static_cast<INT_PTR>(row) - 1, nullptr);
                moved = true;
            }
        for (INT_PTR i = verbs->GetSize() - 1; i >= 0; --i)
            if (verbs->GetAt(i) == nullptr)
                verbs->RemoveAt(i);
        if (moved)
            MarkModified();
        PublishAttributeSet(set, GetSafeHwnd());
        Fill(false);
        return;
    }
    ROWCOL row = 0;
    ROWCOL col = 0;
    if (!GetCurrentCell(row, col))
        return;
    Cut();
    // The grid's Cut works on the cell, while the display comes from the verb, so the verb's text
    // has to be cleared as well. The new row has no verb to clear.
    if (verbs != nullptr && row >= 1 && row < NewVerbRow()) {
        CBODefVerb* verb = verbs->GetAt(static_cast<INT_PTR>(row) - 1);
        if (col == 1) {
            verb->SetName("");
        } else if (col == 2) {
            verb->SetAppInfo("");
            verb->AddState(kStateModified);
        }
        MarkModified();
    }
    Redraw();
}

// Text on the clipboard goes into the current cell. Otherwise the verbs of a clipboard set
// overwrite the selected rows in order; surplus rows are deleted, or surplus verbs inserted after
// the last row overwritten.
void CVerbGridCtrl::PasteVerbs()
{
    CBODefVerbArray* verbs = Verbs();
    ROWCOL curRow = 0;
    ROWCOL curCol = 0;
    const bool current = GetCurrentCell(curRow, curCol) != FALSE;
    std::vector<ROWCOL> rows = SelectedRows();
    if (verbs == nullptr)
        return;
    if (rows.empty() && !current) {
        AfxMessageBox(GridString(IDS_VERB_PASTE_NO_SELECTION), MB_OK);
        return;
    }
    if (ClipboardHasText()) {
        // The verb is added before the paste, so OnModifyCell below finds an ordinary row and does
        // not add a second one.
        if (current && curRow == NewVerbRow()) {
            verbs->Add(new CBODefVerb());
            SetRowCount(static_cast<ROWCOL>(verbs->GetSize() + 1), 0);
        }
        Paste();
        if (current)
            OnModifyCell(curRow, curCol);
        Redraw();
        return;
    }
    CRZBusObjDef* set = ClipboardAttributeSet(GetSafeHwnd());
    if (set == nullptr)
        return;
    CBODefVerbArray* source = set->GetVerbs(0);
    // A set of attributes holds no verbs: nothing to paste, nothing replaced.
    if (source->GetSize() == 0)
        return;
    // Without whole rows selected, the current cell's row is the target.
    if (rows.empty())
        rows.push_back(curRow);
    bool changed = false;
    INT_PTR used = 0;
    size_t visited = 0;
    INT_PTR insertAt = -1;
    for (; visited < rows.size() && used < source->GetSize(); ++visited) {
        const ROWCOL row = rows[visited];
        if (row == 0 || row >= NewVerbRow())
            continue;
        verbs->GetAt(static_cast<INT_PTR>(row) - 1)->Copy(source->GetAt(used++));
        // The 1-based row number is also the index just after that verb. Three verbs pasted over
        // rows 1 and 2 leave insertAt at 2, so the third becomes row 3.
        insertAt = static_cast<INT_PTR>(row);
        changed = true;
    }
    bool newRowSelected = false;
    std::vector<INT_PTR> remove;
    // Rows remain here just when the source ran out first, so a paste either deletes or inserts,
    // not both. Walking backwards lists the indexes in descending order: one verb over rows 1 to 3
    // gives 2, then 1, and each removal leaves the next index valid.
    for (size_t i = rows.size(); i > visited; --i) {
        const ROWCOL row = rows[i - 1];
        if (row == NewVerbRow())
            newRowSelected = true;
        else if (row >= 1)
            remove.push_back(static_cast<INT_PTR>(row) - 1);
    }
    for (INT_PTR index : remove) {
        delete verbs->GetAt(index);
        verbs->RemoveAt(index);
        changed = true;
    }
    // A selection that includes the new row appends the remaining verbs at the end.
    if (newRowSelected || std::find(rows.begin(), rows.end(), NewVerbRow()) != rows.end())
        insertAt = verbs->GetSize();
    // Still negative when no verb was overwritten, for example with the current cell in the
    // header; the verbs are then appended.
    if (insertAt < 0)
        insertAt = verbs->GetSize();
    for (; used < source->GetSize(); ++used) {
        auto* verb = new CBODefVerb();
        verb->Copy(source->GetAt(used));
        verbs->InsertAt(std::min(insertAt, verbs->GetSize()), verb);
        // Moves on with each insertion, so the pasted verbs keep their source order.
        ++insertAt;
        changed = true;
    }
    if (changed)
        MarkModified();
    Fill(false);
}

} // namespace bowright
