// The attribute grid's commands: insert, delete, move, drag, copy, cut,
// paste and the context menu, each with its rule.
#include <bowrightgrids/cattrgridctrl.h>

#include <bowrightgrids/attrclipboard.h>
#include <bowrightgrids/attrgridhost.h>
#include <bowrightgrids/attrrows.h>
#include <bowrightgrids/bocellcontrols.h>

#include "bowrightgridsres.h"
#include "grids_p.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>

#include <afx/cmenu.h>
#include <afx/msgbox.h>

#include <algorithm>
#include <memory>
#include <vector>

using srvlink2::CBODefAttr;
using srvlink2::CBODefAttrArray;
using srvlink2::CRZBusObjDef;

namespace bowright {

namespace {

// Compares pointers, not contents, and returns -1 when the attribute is not in this array.
INT_PTR IndexOf(CBODefAttrArray* pAttrs, const CBODefAttr* pAttr)
{
    for (INT_PTR i = 0; i < pAttrs->GetSize(); ++i)
        if (pAttrs->GetAt(i) == pAttr)
            return i;
    return -1;
}

// Bit 0x10 marks an attribute that a drag is about to remove.
constexpr unsigned long kStateRemove = 0x10;

} // namespace

void CAttrGridCtrl::Message(UINT nId)
{
    MessageBox(GridString(nId), GridString(IDS_GRID_CAPTION), MB_OK | MB_ICONINFORMATION);
}

// Takes the row's attribute out of its array and closes the gap in the positions: removing
// position 2 of 1, 2, 3, 4 leaves 1, 2, 3. The rows are not rebuilt here, so callers with several
// rows go from the bottom up and call Populate once at the end. With bDestroy false the attribute
// belongs to the caller afterwards.
void CAttrGridCtrl::RemoveRowAttribute(ROWCOL nRow, bool bDestroy)
{
    const CString rowText = CGridCore::GetValueRowCol(nRow, 0);
    CBODefAttrArray* attrs = GetHoldingArray(rowText, true);
    CBODefAttr* attr = GetAttributeAt(rowText, false, nullptr);
    const INT_PTR index = attr ? IndexOf(attrs, attr) : -1;
    if (index < 0)
        return;
    attrs->RemoveAt(index);
    ShiftPositions(attrs, false, attr->m_nPosition);
    if (bDestroy)
        delete attr;
}

// ---------------------------------------------------------------------------
// Insert and delete

void CAttrGridCtrl::InsertAttribute(int nMode, ROWCOL nRow)
{
    const CString rowText = CGridCore::GetValueRowCol(nRow, 0);
    const CString posText = CGridCore::GetValueRowCol(nRow, 1);
    CBODefAttrArray* attrs = GetHoldingArray(rowText, true);
    // The position and the array index are worked out separately, because they differ when the
    // grid is sorted by another column. For row "2.3" showing position "2.5", mode 0 (after the
    // row) gives position 6 at index 3, and the other mode (before it) gives position 5 at index
    // 2.
    const int p = LastNumberComponent(posText);
    const int i = LastNumberComponent(rowText);
    const int position = nMode == 0 ? p + 1 : p;
    const INT_PTR index = std::clamp<INT_PTR>(nMode == 0 ? i : i - 1, 0, attrs->GetSize());
    // The shift comes before the insertion; afterwards it would move the new attribute as well and
    // leave its position empty.
    ShiftPositions(attrs, true, position);
    attrs->InsertAt(index, new CBODefAttr(position, "", ""));
    Populate();
}

void CAttrGridCtrl::OnInsertBefore()
{
    ROWCOL row = 0;
    ROWCOL col = 0;
    if (GetCurrentCell(row, col) && CanInsertBefore())
        InsertAttribute(1, row);
}

void CAttrGridCtrl::OnInsertAfter()
{
    ROWCOL row = 0;
    ROWCOL col = 0;
    if (GetCurrentCell(row, col) && CanInsertAfter())
        InsertAttribute(0, row);
}

void CAttrGridCtrl::OnDeleteAttributes()
{
    const std::vector<ROWCOL> rows = SelectedRows();
    if (rows.empty())
        return;
    // The lookup goes by the row numbers in column 0, which stay old until Populate. From the
    // bottom up they remain right for the rows still to come; from the top, once "2" was gone, "3"
    // would name the attribute that used to be "4".
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (*it == PlaceholderRow()) {
            // A row that may not be deleted is reported and left out, while the rest of the
            // selection is still deleted.
            Message(IDS_DELETE_PLACEHOLDER);
            continue;
        }
        if (IsEventIdRow(*it)) {
            Message(IDS_DELETE_EVENT_ID);
            continue;
        }
        RemoveRowAttribute(*it, true);
    }
    Populate();
}

// True means that rows were selected, even if each of them was then refused with a message.
bool CAttrGridCtrl::OnDeleteKey()
{
    if (!CanDelete())
        return false;
    OnDeleteAttributes();
    return true;
}

// ---------------------------------------------------------------------------
// Moves

void CAttrGridCtrl::OnMoveToParent()
{
    std::vector<ROWCOL> rows = SelectedRows();
    ROWCOL curRow = 0;
    ROWCOL curCol = 0;
    if (GetCurrentCell(curRow, curCol) && std::find(rows.begin(), rows.end(), curRow) == rows.end())
        rows.push_back(curRow);
    // The current row was added at the end, so the list has to be sorted again before it can be
    // walked from the bottom up.
    std::sort(rows.begin(), rows.end());
    bool placeholder = false;
    CString placeholderPos;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const ROWCOL row = *it;
        const CString rowText = CGridCore::GetValueRowCol(row, 0);
        const CString posText = CGridCore::GetValueRowCol(row, 1);
        if (row == PlaceholderRow()) {
            // The placeholder has no attribute to move. Its number is kept and rewritten after
            // Populate, which rebuilds the rows.
            placeholder = true;
            placeholderPos = posText;
            continue;
        }
        // Depth 0 is the top level, where there is no parent level to move to.
        if (row == 0 || IsEventIdRow(row) || NumberDepth(posText) == 0)
            continue;
        CBODefAttrArray* from = GetHoldingArray(rowText, true);
        CBODefAttr* attr = GetAttributeAt(rowText, false, nullptr);
        const INT_PTR index = attr ? IndexOf(from, attr) : -1;
        if (index < 0)
            continue;
        // The attribute object itself changes arrays: it is taken out without being deleted, and
        // the gap it leaves is closed before room is made in the other array.
        from->RemoveAt(index);
        ShiftPositions(from, false, attr->m_nPosition);
        CBODefAttrArray* to = GetHoldingArray(NextParentNumber(rowText), true);
        // The attribute lands directly behind its former parent: from "2.3" it gets position 3 at
        // index 2 one level up, and what was at position 3 there becomes 4.
        const int t = LastNumberComponent(NextParentNumber(posText));
        ShiftPositions(to, true, t);
        attr->m_nPosition = t;
        to->InsertAt(std::clamp<INT_PTR>(t - 1, 0, to->GetSize()), attr);
    }
    Populate();
    if (placeholder) {
        const CString number = NextParentNumber(placeholderPos);
        SetValueRange(CGridRange(PlaceholderRow(), 0), number, gridOverride, 0);
        SetValueRange(CGridRange(PlaceholderRow(), 1), number, gridOverride, 0);
    }
}

void CAttrGridCtrl::OnMoveDown()
{
    if (!CanMoveDown())
        return;
    std::vector<ROWCOL> rows = SelectedRows();
    ROWCOL curRow = 0;
    ROWCOL curCol = 0;
    if (GetCurrentCell(curRow, curCol) && std::find(rows.begin(), rows.end(), curRow) == rows.end())
        rows.push_back(curRow);
    std::sort(rows.begin(), rows.end());
    const ROWCOL n = GetRowCount();
    std::vector<ROWCOL> moved;
    // From the bottom up a selected block stays together: with B and C selected in A B C D, C
    // changes places with D first and B follows, giving A D B C. From the top, B would be moved a
    // second time when the row of C came up, since that row's number would then name B.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const ROWCOL row = *it;
        if (row == 0 || row + 1 >= n || IsEventIdRow(row))
            continue;
        const CString rowText = CGridCore::GetValueRowCol(row, 0);
        CBODefAttrArray* attrs = GetHoldingArray(rowText, true);
        CBODefAttr* attr = GetAttributeAt(rowText, false, nullptr);
        const INT_PTR index = attr ? IndexOf(attrs, attr) : -1;
        // An attribute in the last position or the last array slot has no neighbour below to
        // change places with.
        if (index < 0 || attr->m_nPosition >= attrs->GetSize() || index + 1 >= attrs->GetSize())
            continue;
        // Both the position numbers and the array slots are exchanged. The two neighbours are the
        // same attribute because CanMoveDown demands position order.
        CBODefAttr* other = attrs->GetAt(FindByPosition(attr->m_nPosition + 1, attrs));
        other->m_nPosition = attr->m_nPosition;
        attr->m_nPosition += 1;
        CBODefAttr* next = attrs->GetAt(index + 1);
        attrs->SetAt(index + 1, attr);
        attrs->SetAt(index, next);
        // The neighbour takes all its rows along to the upper place, so the new row depends on its
        // span: past a neighbour expanded to 4 rows, row 5 goes to row 9.
        moved.push_back(row + static_cast<ROWCOL>(RowSpan(other)));
    }
    Populate();
    // The new rows were collected from the bottom up; sorting makes front() the topmost one, which
    // becomes the current row.
    std::sort(moved.begin(), moved.end());
    for (ROWCOL row : moved)
        SelectRange(CGridRange().SetRows(row), TRUE, 0);
    if (!moved.empty())
        SetCurrentCell(moved.front(), 1);
}

void CAttrGridCtrl::OnMoveUp()
{
    if (!CanMoveUp())
        return;
    std::vector<ROWCOL> rows = SelectedRows();
    ROWCOL curRow = 0;
    ROWCOL curCol = 0;
    if (GetCurrentCell(curRow, curCol) && std::find(rows.begin(), rows.end(), curRow) == rows.end())
        rows.push_back(curRow);
    std::sort(rows.begin(), rows.end());
    std::vector<ROWCOL> moved;
    // The mirror of moving down: going from the top lets each row step into the place the one
    // above has just left, so a selected block keeps its order.
    for (const ROWCOL row : rows) {
        if (row <= 1 || row == PlaceholderRow() || IsEventIdRow(row))
            continue;
        const CString rowText = CGridCore::GetValueRowCol(row, 0);
        // The first row of a level stays, as moving up never takes an attribute out of its level.
        if (LastNumberComponent(rowText) <= 1)
            continue;
        CBODefAttrArray* attrs = GetHoldingArray(rowText, true);
        CBODefAttr* attr = GetAttributeAt(rowText, false, nullptr);
        const INT_PTR index = attr ? IndexOf(attrs, attr) : -1;
        if (index < 1)
            continue;
        CBODefAttr* other = attrs->GetAt(FindByPosition(attr->m_nPosition - 1, attrs));
        other->m_nPosition = attr->m_nPosition;
        attr->m_nPosition -= 1;
        CBODefAttr* previous = attrs->GetAt(index - 1);
        attrs->SetAt(index - 1, attr);
        attrs->SetAt(index, previous);
        // The neighbour above gives up as many rows as it spans: past one expanded to 4 rows, row
        // 9 goes to row 5.
        moved.push_back(row - static_cast<ROWCOL>(RowSpan(other)));
    }
    Populate();
    for (ROWCOL row : moved)
        SelectRange(CGridRange().SetRows(row), TRUE, 0);
    if (!moved.empty())
        SetCurrentCell(moved.front(), 1);
}

BOOL CAttrGridCtrl::MoveRows(ROWCOL nFromRow, ROWCOL nToRow, ROWCOL nDestRow, UINT flags)
{
    const ROWCOL n = GetRowCount();
    if (nDestRow >= n)
        return FALSE;
    // A drop stands for new position numbers, which are taken from the array order below. That
    // works only while the array is sorted by position.
    if (!IsPositionOrder()) {
        Message(IDS_DRAG_NOT_IN_POSITION_ORDER);
        return FALSE;
    }
    // The anchor is the row that will follow the dropped block. On the way down the block's own
    // rows leave from above it, so their count is added: rows 2 to 3 dropped at 5 give 5 + 2 = 7.
    // On the way up it is the destination row itself.
    const ROWCOL anchor = nFromRow < nDestRow ? nDestRow + (nToRow - nFromRow + 1) : nDestRow;
    if (anchor > n)
        return FALSE;
    const CString anchorPos = CGridCore::GetValueRowCol(anchor, 1);
    const CString anchorRow = CGridCore::GetValueRowCol(anchor, 0);
    // The level of the anchor decides where the block goes, so a drop in front of a nested row
    // moves the attributes into that nested array.
    CBODefAttrArray* target = GetHoldingArray(anchorRow, true);
    INT_PTR k = LastNumberComponent(anchorPos) - 1;
    std::vector<CBODefAttrArray*> noted;
    std::vector<std::unique_ptr<CBODefAttr>> copies;
    for (ROWCOL row = nFromRow; row <= nToRow; ++row) {
        if (row == PlaceholderRow())
            continue;
        if (IsEventIdRow(row)) {
            Message(IDS_DRAG_EVENT_ID);
            continue;
        }
        const CString rowText = CGridCore::GetValueRowCol(row, 0);
        CBODefAttrArray* attrs = GetHoldingArray(rowText, true);
        CBODefAttr* attr = GetAttributeAt(rowText, false, nullptr);
        if (attr == nullptr)
            continue;
        // Copies go in while the originals stay in place, so that index k remains valid during the
        // insertions. Moving B behind C in A B C D gives k = 3, then A B C B D, and after the
        // clean-up A C B D.
        auto copy = std::make_unique<CBODefAttr>(attr->m_nPosition, "", "");
        copy->Copy(attr);
        copies.push_back(std::move(copy));
        // The mark is set only after the copy was made, so that the copy cannot pick it up and be
        // deleted with the originals.
        attr->AddState(kStateRemove);
        if (std::find(noted.begin(), noted.end(), attrs) == noted.end())
            noted.push_back(attrs);
    }
    for (auto& copy : copies) {
        // The array owns the copy from here on; until then the unique_ptr would free it.
        target->InsertAt(std::clamp<INT_PTR>(k, 0, target->GetSize()), copy.release());
        ++k;
    }
    // The target array needs new position numbers even if none of the dragged rows came from it.
    if (std::find(noted.begin(), noted.end(), target) == noted.end())
        noted.push_back(target);
    for (CBODefAttrArray* attrs : noted) {
        // Backwards, because RemoveAt moves the later attributes down and a forward loop would
        // skip the one after each removal.
        for (INT_PTR i = attrs->GetSize() - 1; i >= 0; --i) {
            CBODefAttr* attr = attrs->GetAt(i);
            if ((attr->GetState() & kStateRemove) != 0) {
                attrs->RemoveAt(i);
                delete attr;
            }
        }
        // The copies still carry their old positions, so the whole array is numbered afresh from 1
        // in its current order.
        for (INT_PTR i = 0; i < attrs->GetSize(); ++i)
            attrs->GetAt(i)->m_nPosition = static_cast<int>(i) + 1;
    }
    ZTGrid::MoveRows(nFromRow, nToRow, nDestRow, flags);
    Populate();
    return TRUE;
}

// ---------------------------------------------------------------------------
// Clipboard

void CAttrGridCtrl::OnEditCopy()
{
    // The former set is given up at the start, also when only the text of a cell is copied below.
    ReleaseClipboardObject();
    const std::vector<ROWCOL> rows = SelectedRows();
    if (!rows.empty()) {
        auto* set = new CRZBusObjDef("", m_pDef->GetServer(), 8);
        for (const ROWCOL row : rows) {
            if (row == 0 || row == PlaceholderRow() || IsEventIdRow(row))
                continue;
            CBODefAttr* from = AttributeOfRow(row);
            if (from == nullptr)
                continue;
            // The set gets attribute objects of its own, since it is deleted later together with
            // what it holds while the grid keeps the originals.
            auto* attr = new CBODefAttr(from->m_nPosition, "", "");
            attr->Copy(from);
            set->GetAttrs(0)->Add(attr);
        }
        // The clipboard code owns the set from this call on, whatever the result, so it is not
        // deleted here.
        PublishAttributeSet(set, GetSafeHwnd());
        return;
    }
    ROWCOL row = 0;
    ROWCOL col = 0;
    if (GetCurrentCell(row, col)) {
        Copy();
        // The column is kept so that CanPasteTextInto can later tell which columns may take this
        // text.
        SetCopiedColumn(static_cast<int>(col));
    }
}

void CAttrGridCtrl::OnEditCut()
{
    ReleaseClipboardObject();
    const std::vector<ROWCOL> rows = SelectedRows();
    if (!rows.empty()) {
        auto* set = new CRZBusObjDef("", m_pDef->GetServer(), 8);
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            const ROWCOL row = *it;
            if (row == 0 || row == PlaceholderRow() || IsEventIdRow(row))
                continue;
            CBODefAttr* attr = AttributeOfRow(row);
            if (attr == nullptr)
                continue;
            // With bDestroy false the attribute survives its removal and moves into the set as it
            // is; no copy is needed.
            RemoveRowAttribute(row, false);
            set->GetAttrs(0)->Add(attr);
        }
        // Published before the rows go: a failed publication still holds the set.
        PublishAttributeSet(set, GetSafeHwnd());
        Populate();
        return;
    }
    ROWCOL curRow = 0;
    ROWCOL curCol = 0;
    if (!GetCurrentCell(curRow, curCol) || curCol == 0)
        return;
    // The cells the cut empties, each stored in its attribute.
    std::vector<std::pair<ROWCOL, ROWCOL>> cells;
    // The cells are listed before Cut runs. Columns 0 and 1, protected cells and the rows from the
    // placeholder on are left out, as nothing of theirs is to be stored.
    for (const CGridRange& r : GetSelectionOrCurrent()) {
        const CGridRange e = r.Expanded(1, 1, GetRowCount(), GetColCount());
        for (ROWCOL row = e.top; e.IsValid() && row <= e.bottom; ++row)
            for (ROWCOL col = std::max<ROWCOL>(e.left, 2); col <= e.right; ++col)
                if (row < PlaceholderRow() && !IsCellProtected(row, col))
                    cells.emplace_back(row, col);
    }
    Cut();
    SetCopiedColumn(static_cast<int>(curCol));
    bool typeChanged = false;
    // Cut empties only the cells; the loop then writes each emptied value to its attribute.
    for (const auto& [row, col] : cells) {
        if (ColumnIndex(static_cast<int>(col)) == kColType)
            typeChanged = true;
        else
            StoreCellValue(row, col, ColumnIndex(static_cast<int>(col)));
    }
    // A type change rebuilds the rows: it goes last.
    if (typeChanged)
        for (const auto& [row, col] : cells)
            if (ColumnIndex(static_cast<int>(col)) == kColType) {
                ChangeType(row, col, kColType);
                break;
            }
}

void CAttrGridCtrl::OnEditPaste()
{
    ROWCOL curRow = 0;
    ROWCOL curCol = 0;
    const bool current = GetCurrentCell(curRow, curCol) != FALSE;
    std::vector<ROWCOL> rows = SelectedRows();
    if (rows.empty() && !current && GetSelectedRanges().IsEmpty()) {
        AfxMessageBox(GridString(IDS_PASTE_NO_SELECTION), MB_OK);
        return;
    }
    // The anchor is the row behind which surplus attributes will be inserted. Nothing goes below
    // the placeholder, so from there it steps up one row.
    ROWCOL anchor = rows.empty() ? curRow : rows.front();
    if (anchor == PlaceholderRow())
        anchor = anchor - 1;
    // Text comes first: as long as the clipboard holds any, the attribute set is not looked at,
    // and a column that does not accept the text ends the paste without a change.
    if (ClipboardHasText()) {
        if (current && CanPasteTextInto(static_cast<int>(curCol))) {
            Paste();
            OnModifyCell(curRow, curCol);
        }
        return;
    }
    // The result is null once the clipboard no longer holds the set published by this process. A
    // set can only be pasted onto selected whole rows.
    CRZBusObjDef* set = ClipboardAttributeSet(GetSafeHwnd());
    if (set == nullptr || rows.empty())
        return;
    CBODefAttrArray* source = set->GetAttrs(0);
    // A set of verbs holds no attributes: nothing to paste, nothing replaced.
    if (source->GetSize() == 0)
        return;
    // The selected rows are overwritten one by one first. Then either the selected rows left over
    // are deleted or the attributes left over are inserted behind the last one used. Three rows
    // and a set of two: two are overwritten and the third goes. One row and a set of three: one is
    // overwritten and two are added.
    INT_PTR used = 0;
    size_t visited = 0;
    for (; visited < rows.size() && used < source->GetSize(); ++visited) {
        const ROWCOL row = rows[visited];
        if (row == 0 || row == PlaceholderRow())
            continue;
        CBODefAttr* attr = GetAttributeAt(CGridCore::GetValueRowCol(row, 0), true, nullptr);
        if (attr == nullptr)
            continue;
        // The row will be collapsed and may show another type, so its old type must no longer be
        // listed among the opened definitions.
        if (attr->m_bOpen && !attr->m_bSimpleType && !IsBasicType(attr->m_strType) && m_pHost != nullptr)
            m_pHost->OpenedDefinitions().RemoveKey(attr->m_strType);
        // Copy can bring along the position the attribute had at its source. The row keeps its
        // own, otherwise the array could hold one position twice.
        const int position = attr->m_nPosition;
        attr->Copy(source->GetAt(used++));
        attr->m_nPosition = position;
        attr->m_bOpen = 0;
        attr->m_pParentDef = nullptr;
        anchor = row;
    }
    // Only rows the first loop did not reach are removed, from the bottom up so that the row
    // numbers of the others stay valid.
    for (size_t i = rows.size(); i > visited; --i) {
        const ROWCOL row = rows[i - 1];
        if (row == PlaceholderRow()) {
            anchor = row - 1;
            continue;
        }
        if (row != 0)
            RemoveRowAttribute(row, true);
    }
    if (used < source->GetSize()) {
        // With no row above to insert behind, the text "1" selects the top-level array, and the
        // first attribute goes in at position 1, index 0.
        const CString anchorText = anchor >= 1 ? CGridCore::GetValueRowCol(anchor, 0) : CString("1");
        CBODefAttrArray* attrs = GetHoldingArray(anchorText, true);
        CBODefAttr* after = anchor >= 1 ? GetAttributeAt(anchorText, false, nullptr) : nullptr;
        for (; used < source->GetSize(); ++used) {
            CBODefAttr* from = source->GetAt(used);
            from->m_bOpen = 0;
            // The inserted attribute starts collapsed, and the definition of its type is collapsed
            // along with it.
            if (!from->m_bSimpleType && m_pDataManager != nullptr)
                if (CRZBusObjDef* def = m_pDataManager->GetBO(from->m_strType, 0, 0))
                    CollapseAll(def);
            // Each new attribute goes behind the one before it, which keeps the order of the set:
            // behind position 4 at index 3 comes position 5 at index 4, and after then points to
            // the new one.
            const int position = after ? after->m_nPosition + 1 : 1;
            const INT_PTR index = after ? IndexOf(attrs, after) + 1 : 0;
            ShiftPositions(attrs, true, position);
            auto* attr = new CBODefAttr(position, "", "");
            attr->Copy(from);
            attr->m_nPosition = position;
            attr->m_pParentDef = nullptr;
            attrs->InsertAt(std::clamp<INT_PTR>(index, 0, attrs->GetSize()), attr);
            after = attr;
        }
    }
    m_guard.RemoveAll();
    Populate();
}

// ---------------------------------------------------------------------------
// Rules

bool CAttrGridCtrl::CanInsertBefore()
{
    ROWCOL row = 0;
    ROWCOL col = 0;
    return GetCurrentCell(row, col) && row != 0 && row != PlaceholderRow();
}

// The limit row + 2 shuts out the last two rows: in a grid of 10 rows, row 8 is the last that can
// have an attribute inserted after it.
bool CAttrGridCtrl::CanInsertAfter()
{
    ROWCOL row = 0;
    ROWCOL col = 0;
    return GetCurrentCell(row, col) && row >= 1 && row + 2 <= GetRowCount() && !IsEventIdRow(row);
}

bool CAttrGridCtrl::CanDelete()
{
    return !SelectedRows().empty();
}

bool CAttrGridCtrl::CanMoveToParent()
{
    ROWCOL row = 0;
    ROWCOL col = 0;
    // A dot in the position text means that the row is nested and so has a level above it. The
    // event ID attribute is recognised by its name and stays in its level.
    return GetCurrentCell(row, col) && CGridCore::GetValueRowCol(row, 1).Find('.') >= 0 &&
           CGridCore::GetValueRowCol(row, static_cast<ROWCOL>(ColumnIndex(kColName))) !=
               CBODefAttr::ATTR_OBJECT_EVENT_ID;
}

// Asks only for something to move and for position order. Whether a given row can really go up is
// decided row by row in OnMoveUp.
bool CAttrGridCtrl::CanMoveUp()
{
    ROWCOL row = 0;
    ROWCOL col = 0;
    return (GetCurrentCell(row, col) || !GetSelectedRanges().IsEmpty()) && IsPositionOrder();
}

// The same conditions hold for both directions; the limits at the lower end are checked in
// OnMoveDown.
bool CAttrGridCtrl::CanMoveDown()
{
    return CanMoveUp();
}

bool CAttrGridCtrl::CanCopy()
{
    ROWCOL row = 0;
    ROWCOL col = 0;
    if (!GetCurrentCell(row, col) || row < 1 || row >= GetRowCount())
        return false;
    const std::vector<ROWCOL> rows = SelectedRows();
    if (rows.empty() && col == 0)
        return false;
    // In a name cell with an indent control, the text can be copied only while the cell is being
    // edited; selecting whole rows is the other way.
    if (rows.empty() && static_cast<int>(col) == ColumnIndex(kColName) &&
        dynamic_cast<CIndentEdit*>(GetRegisteredControl(ComposeStyleRowCol(row, col).GetControl())) != nullptr &&
        !IsActiveCurrentCell())
        return false;
    // OnEditCopy leaves out the placeholder and event ID rows, so a selection of one or two such
    // rows would give an empty set.
    if (rows.size() == 1 && (rows[0] == PlaceholderRow() || IsEventIdRow(rows[0])))
        return false;
    if (rows.size() == 2) {
        const bool first = IsEventIdRow(rows[0]) || rows[0] == PlaceholderRow();
        const bool second = IsEventIdRow(rows[1]) || rows[1] == PlaceholderRow();
        if (first && second)
            return false;
    }
    return true;
}

// Judges by the column the text was copied from. The three yes/no columns take text only from each
// other and the free text columns do not take theirs; the type column, for one, accepts only its
// own. If no cell was copied here the source is -1, which the name and free text columns accept,
// so text from other programs can go there.
bool CAttrGridCtrl::CanPasteTextInto(int nColumn)
{
    const int source = GetCopiedColumn();
    if (nColumn == source)
        return true;
    switch (nColumn) {
    case kColName: return source <= 0 || (source >= kColMaxLength && source <= kColComments);
    case kColKey:
    case kColForeignKey:
    case kColRequired: return source >= kColKey && source <= kColRequired;
    case kColMaxLength:
    case kColDefault:
    case kColAppInfo:
    case kColComments: return source <= kColName || (source >= kColMaxLength && source <= kColComments);
    default: return false;
    }
}

bool CAttrGridCtrl::CanPaste()
{
    ROWCOL row = 0;
    ROWCOL col = 0;
    const bool current = GetCurrentCell(row, col) != FALSE;
    // A record from another process or an outdated one resolves to null and disables the command.
    // An event ID row in the selection does so too, because a paste overwrites the selected rows.
    if (ClipboardHasObjectRecord()) {
        const std::vector<ROWCOL> rows = SelectedRows();
        CRZBusObjDef* set = ClipboardAttributeSet(GetSafeHwnd());
        return set != nullptr && set->GetAttrs(0)->GetSize() > 0 && !rows.empty() &&
               std::none_of(rows.begin(), rows.end(), [this](ROWCOL r) { return IsEventIdRow(r); });
    }
    if (ClipboardHasText())
        return current && CanPasteTextInto(ColumnIndex(static_cast<int>(col)));
    return true;
}

// ---------------------------------------------------------------------------
// Context menu

BOOL CAttrGridCtrl::OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT /*nFlags*/, CPoint pt)
{
    (void)nCol;
    CMenu menu;
    {
        // The resource scope is needed only while the menu is loaded and ends before the menu is
        // shown.
        const CGridsResources scope;
        if (!menu.LoadMenu(IDR_ATTR_GRID_MENU))
            return TRUE;
    }
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr)
        return TRUE;
    // These rules look at the current cell and the selection, while the insert commands below act
    // on the clicked row. For that reason their conditions are checked again there with r.
    const std::pair<UINT, bool> rules[] = {
        {ID_ATTR_INSERT_BEFORE, CanInsertBefore()},
        {ID_ATTR_INSERT_AFTER, CanInsertAfter()},
        {ID_ATTR_DELETE, CanDelete()},
        {ID_ATTR_EDIT_CUT, CanCopy()},
        {ID_ATTR_EDIT_COPY, CanCopy()},
        {ID_ATTR_EDIT_PASTE, CanPaste()},
        {ID_ATTR_EXPAND, CanExpand()},
        {ID_ATTR_COLLAPSE, CanCollapse()},
        {ID_ATTR_OPEN_CONTAINED, CanOpenContained()},
    };
    for (const auto& [id, enabled] : rules)
        popup->EnableMenuItem(id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    // The click comes in client coordinates, but TrackPopupMenu expects screen coordinates.
    CPoint screen = pt;
    ClientToScreen(&screen);
    // TPM_RETURNCMD makes the call return the chosen command instead of posting it to the window,
    // so it has to be carried out here. Closing the menu without a choice gives 0 and ends in the
    // default case.
    const UINT command = popup->TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, this);
    const ROWCOL r = nRow;
    switch (command) {
    case ID_ATTR_INSERT_AFTER:
        if (r >= 1 && r + 2 <= GetRowCount() && !IsEventIdRow(r))
            InsertAttribute(0, r);
        break;
    case ID_ATTR_INSERT_BEFORE:
        if (r != 0 && r != PlaceholderRow())
            InsertAttribute(1, r);
        break;
    case ID_ATTR_DELETE: OnDeleteAttributes(); break;
    // Both commands run the same toggle on the current cell; the enabled state set above
    // determines which of them can be chosen.
    case ID_ATTR_EXPAND:
    case ID_ATTR_COLLAPSE: {
        ROWCOL row = 0;
        ROWCOL col = 0;
        if (GetCurrentCell(row, col))
            ToggleExpandAt(row, col);
        break;
    }
    case ID_ATTR_OPEN_CONTAINED: OpenContainedDefinition(r, nCol); break;
    case ID_ATTR_EDIT_COPY: OnEditCopy(); break;
    case ID_ATTR_EDIT_CUT: OnEditCut(); break;
    case ID_ATTR_EDIT_PASTE: OnEditPaste(); break;
    default: break;
    }
    return TRUE;
}

} // namespace bowright
