/*
 * Edits supported business objects whose rows are tied to records in the connector's list. The
 * view attaches one of two grids by broker type: one with names and message set ids, or one with
 * names only. Both share a base that keeps a record pointer in each row's first cell and checks it
 * against the list before use. Typing updates the linked records directly, except in project mode,
 * where names wait for the save. SaveToConnector replaces the records with new ones built from the
 * rows, so the rows must be linked again afterwards.
 */
#include <connwrightpages/csuppboviewbrakko.h>

#include "connwrightpagesres.h"
#include "pages_p.h"

#include <connwrightcore/cztserver.h>
#include <connwrightdoc/cconnwrightdoc.h>
#include <connwrightdoc/cconnwrighthost.h>

#include <srvlink2/connbo.h>
#include <srvlink2/crzconnectorxml.h>
#include <utils/cheaderbtncontrol.h>

#include <afx/ccmdui.h>
#include <afx/cdc.h>
#include <afx/cstringarray.h>
#include <gridkit/cgridcontrol.h>
#include <gridkit/cgridrange.h>
#include <gridkit/cgridstyle.h>

#include <map>
#include <set>
#include <string>

using srvlink2::_S_ConnBO_Brakko;
using srvlink2::CRZConnectorXML;

namespace connwright {

namespace {

constexpr ROWCOL kBrakkoNameCol = 1;
constexpr ROWCOL kBrakkoIdCol = 2;
// Between the grid and the load button, and from the page's edges.
constexpr int kButtonMargin = 5;
constexpr int kGridToButton = 8;
constexpr int kGridBottomMargin = 5;

// A null entry counts as removed, so callers may read the record as soon as this returns false.
// The state is tested as a bit, since other flags may be set beside it.
bool IsRemovedRecord(const _S_ConnBO_Brakko* pRecord)
{
    return pRecord == nullptr || (pRecord->state & srvlink2::CONNBO_REMOVED) != 0;
}

// Compares addresses and never follows pRecord, so it may be called with a pointer whose record
// has already been deleted.
bool ListHolds(CList<_S_ConnBO_Brakko*>* pList, const _S_ConnBO_Brakko* pRecord)
{
    if (pList == nullptr || pRecord == nullptr)
        return false;
    for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;)
        if (pList->GetNext(pos) == pRecord)
            return true;
    return false;
}

CString RowNumberText(ROWCOL nRow)
{
    return CString(std::to_string(nRow).c_str());
}

} // namespace

// ---- CSuppBORecordGrid ----

CSuppBOViewBrakko* CSuppBORecordGrid::Page()
{
    return dynamic_cast<CSuppBOViewBrakko*>(GetParent());
}

CRZConnectorXML* CSuppBORecordGrid::Connector()
{
    CSuppBOViewBrakko* pPage = Page();
    CConnwrightDoc* pDoc = pPage != nullptr ? pPage->GetConnwrightDoc() : nullptr;
    return pDoc != nullptr ? pDoc->GetConnector() : nullptr;
}

void CSuppBORecordGrid::MarkModified()
{
    CSuppBOViewBrakko* pPage = Page();
    if (CConnwrightDoc* pDoc = pPage != nullptr ? pPage->GetConnwrightDoc() : nullptr)
        pDoc->SetModifiedFlag(TRUE);
}

// While a cell is being edited its text is still in the edit control, so that is taken first.
// Checks, records and saves thus see what the user has typed so far, and other cells give their
// stored value.
CString CSuppBORecordGrid::GetCellText(ROWCOL nRow, ROWCOL nCol)
{
    CString strText;
    if (IsCurrentCell(nRow, nCol) && IsActiveCurrentCell() && GetEditText(strText))
        return strText;
    return GetValueRowCol(nRow, nCol);
}

// Both arrays need nCols + 1 entries, because index 0 describes the row header column. With two
// data columns, entries 0, 1 and 2 are read.
void CSuppBORecordGrid::SetUpColumns(ROWCOL nCols, const UINT* pTitles, const int* pWidths)
{
    ZTGrid::OnGridInitialUpdate();
    SetColCount(nCols);
    for (ROWCOL nCol = 0; nCol <= nCols; ++nCol) {
        SetColWidth(nCol, nCol, pWidths[nCol]);
        SetValueRange(CGridRange(0, nCol), PageString(pTitles[nCol]));
    }
    RegisterControl(kHeaderButton, new CHeaderBtnControl(this));
    SetStyleRange(CGridRange().SetRows(0), CGridStyle().SetControl(kHeaderButton));
}

// Gives null for the header row, for rows past the end and for a row whose link is no longer in
// the list. Callers therefore treat null as "no record" and leave the connector alone.
_S_ConnBO_Brakko* CSuppBORecordGrid::RecordOfRow(ROWCOL nRow)
{
    if (nRow == 0 || nRow > GetRowCount())
        return nullptr;
    CGridStyle style;
    GetStyleRowCol(nRow, 1, style);
    auto* pRecord = static_cast<_S_ConnBO_Brakko*>(style.GetItemDataPtr());
    // Only a record still in the list is used: one freed meanwhile is
    // compared, never read.
    return ListHolds(Records(), pRecord) ? pRecord : nullptr;
}

// The link sits in the first cell's style and owns nothing; the record belongs to the connector's
// list. A null pointer unlinks the row. Sorting does not link again, so the code counts on the
// link moving with its row.
void CSuppBORecordGrid::LinkRow(ROWCOL nRow, _S_ConnBO_Brakko* pRecord)
{
    SetStyleRange(CGridRange(nRow, 1), CGridStyle().SetItemDataPtr(pRecord));
}

void CSuppBORecordGrid::FillRow(ROWCOL nRow, _S_ConnBO_Brakko* pRecord)
{
    SetValueRange(CGridRange(nRow, 1), pRecord->name);
    // The names-only grid has a single column and skips the id.
    if (GetColCount() >= kBrakkoIdCol)
        SetValueRange(CGridRange(nRow, kBrakkoIdCol), pRecord->msgId);
    LinkRow(nRow, pRecord);
}

// Takes the record out of the list before deleting it, so the list never holds a dead pointer. It
// has to run before the row is removed, because the link is found through the row.
void CSuppBORecordGrid::RemoveRecordOfRow(ROWCOL nRow)
{
    _S_ConnBO_Brakko* pRecord = RecordOfRow(nRow);
    CList<_S_ConnBO_Brakko*>* pList = Records();
    if (pRecord == nullptr || pList == nullptr)
        return;
    if (POSITION pos = pList->Find(pRecord)) {
        pList->RemoveAt(pos);
        delete pRecord;
    }
}

// Finds records by name, first free one first, for use after the list has been rebuilt. The set of
// taken records keeps two rows of the same name apart: with two records named "A", the first such
// row gets the first and the second row gets the second. A row without a match gets a null link,
// which drops its old pointer.
void CSuppBORecordGrid::Relink()
{
    CList<_S_ConnBO_Brakko*>* pList = Records();
    std::set<const _S_ConnBO_Brakko*> taken;
    for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow) {
        const CString strName = GetCellText(nRow, 1);
        _S_ConnBO_Brakko* pFound = nullptr;
        if (!strName.IsEmpty() && pList != nullptr) {
            for (POSITION pos = pList->GetHeadPosition(); pos != nullptr && pFound == nullptr;) {
                _S_ConnBO_Brakko* pRecord = pList->GetNext(pos);
                if (!IsRemovedRecord(pRecord) && pRecord->name == strName && taken.count(pRecord) == 0)
                    pFound = pRecord;
            }
        }
        if (pFound != nullptr)
            taken.insert(pFound);
        LinkRow(nRow, pFound);
    }
}

// The record test matters: a last row whose name was cleared but which still has a record is not
// the new row and can still be deleted. The test for 0 covers an empty grid, where row and count
// would both be 0.
bool CSuppBORecordGrid::IsNewRow(ROWCOL nRow)
{
    return nRow > 0 && nRow == GetRowCount() && GetCellText(nRow, 1).IsEmpty() && RecordOfRow(nRow) == nullptr;
}

void CSuppBORecordGrid::SortByColumn(ROWCOL nCol, bool bDescending)
{
    const ROWCOL nRows = GetRowCount();
    const bool bNewRow = IsNewRow(nRows);
    const ROWCOL nSorted = bNewRow ? nRows - 1 : nRows;
    if (nSorted > 1) {
        // The new row stays last: it is taken away for the sort and put
        // back with what was typed into its other cells.
        std::map<ROWCOL, CString> kept;
        if (bNewRow) {
            // Starts at 2 because the new row's name is empty by definition. An id typed before
            // its name has no record yet, so the cell is its only copy.
            for (ROWCOL c = 2; c <= GetColCount(); ++c)
                kept[c] = GetCellText(nRows, c);
            SetRowCount(nSorted);
        }
        SortRows(nCol, bDescending ? FALSE : TRUE);
        if (bNewRow) {
            AppendNewRow();
            // nRows is again the number of the new row: of five rows, four are sorted and the
            // appended one is row 5.
            for (const auto& [c, strText] : kept)
                SetValueRange(CGridRange(nRows, c), strText);
        }
    }
    SetSortState(nCol, bDescending ? FALSE : TRUE);
    m_nSortCol = nCol;
    m_bSortDescending = bDescending;
}

BOOL CSuppBORecordGrid::OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol)
{
    // Clicking the heading of the column already sorted upwards reverses it; another column starts
    // upwards. A button outside the headings counts as an edit.
    if (nRow == 0 && nCol > 0)
        SortByColumn(nCol, nCol == m_nSortCol && !m_bSortDescending);
    else
        MarkModified();
    return CZTGridCommon::OnClickedButtonRowCol(nRow, nCol);
}

BOOL CSuppBORecordGrid::PasteTextFromBuffer(const char* psz, DWORD size, const CGridRange& target)
{
    const BOOL bPasted = CZTGridCommon::PasteTextFromBuffer(psz, size, target);
    ROWCOL nRow = 0, nCol = 0;
    // Pasted names and ids reach their records, and a pasted last row adds
    // the new row, as typing does.
    if (bPasted && GetCurrentCell(nRow, nCol))
        OnModifyCell(nRow, nCol);
    return bPasted;
}

BOOL CSuppBORecordGrid::CutRange(CGridRangeList& selection, BOOL bStyleOrValue)
{
    // ClearCells looks at this flag. A call made while the cut runs then clears cells; without the
    // flag it would delete whole rows together with their records.
    m_bCutting = true;
    const BOOL bCut = CZTGridCommon::CutRange(selection, bStyleOrValue);
    m_bCutting = false;
    return bCut;
}

// A plain clear of values means deleting rows here, and the rows come from the grid's own
// selection, not from the argument. Cuts and style clears keep the base behaviour.
BOOL CSuppBORecordGrid::ClearCells(CGridRangeList& selection, BOOL bStyleOrValue)
{
    if (m_bCutting || bStyleOrValue)
        return CZTGridCommon::ClearCells(selection, bStyleOrValue);
    DeleteSelectedRows();
    return TRUE;
}

bool CSuppBORecordGrid::CanDeleteRows()
{
    // A single row is normally just the new row, which is not deleted.
    if (GetRowCount() == 1)
        return false;
    for (const CGridRange& range : GetSelectedRanges())
        if (range.IsRows() || (range.left == 0 && range.right >= GetColCount()))
            return true;
    return false;
}

// Gives the rows touched by the selection, each once and in rising order, or the current cell's
// row if there is none. Row 0 can be among them when a range includes the headings;
// RemoveRowsWithRecords skips it.
std::set<ROWCOL> CSuppBORecordGrid::RowsToDelete()
{
    std::set<ROWCOL> rows;
    for (const CGridRange& range : GetSelectedRanges())
        for (ROWCOL nRow = range.top; nRow <= range.bottom && nRow <= GetRowCount(); ++nRow)
            rows.insert(nRow);
    ROWCOL nCurRow = 0, nCurCol = 0;
    if (rows.empty() && GetCurrentCell(nCurRow, nCurCol))
        rows.insert(nCurRow);
    return rows;
}

void CSuppBORecordGrid::RemoveRowsWithRecords(const std::set<ROWCOL>& rows)
{
    // Works from the bottom up so that the remaining numbers stay right: of rows 2 and 5, row 5
    // goes first. The new row is looked for again each time, as the last row changes with every
    // removal.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const ROWCOL nRow = *it;
        if (nRow == 0 || nRow > GetRowCount() || IsNewRow(nRow))
            continue;
        RemoveRecordOfRow(nRow);
        RemoveRows(nRow, nRow);
        MarkModified();
    }
    ClearSelection();
}

// Writes the stored value and, if the cell is being edited, the edit control too. Otherwise
// GetCellText would go on returning the long text from the control.
void CSuppBORecordGrid::PutCutText(ROWCOL nRow, ROWCOL nCol, const CString& strText)
{
    SetValueRange(CGridRange(nRow, nCol), strText);
    if (IsCurrentCell(nRow, nCol) && IsActiveCurrentCell())
        SetEditText(strText);
}

// ---- CSuppBOGridBrakko ----

CList<_S_ConnBO_Brakko*>* CSuppBOGridBrakko::Records()
{
    CRZConnectorXML* pConnector = Connector();
    return pConnector != nullptr ? pConnector->GetSupportedBOsBrakko() : nullptr;
}

void CSuppBOGridBrakko::OnGridInitialUpdate()
{
    static constexpr UINT kTitles[kCols + 1] = {IDS_MAPS_COLUMN_HEADER, IDS_MAPS_COLUMN_BO, IDS_BOS_COLUMN_MSGID};
    static constexpr int kWidths[kCols + 1] = {20, 200, 200};
    SetUpColumns(kCols, kTitles, kWidths);
}

void CSuppBOGridBrakko::AppendNewRow()
{
    const ROWCOL nRow = GetRowCount() + 1;
    SetRowCount(nRow);
    SetStyleRange(CGridRange(nRow, 1, nRow, kCols), CGridStyle().SetControl(GRID_IDS_CTRL_EDIT));
    SetValueRange(CGridRange(nRow, 1, nRow, kCols), "");
}

void CSuppBOGridBrakko::Populate()
{
    CList<_S_ConnBO_Brakko*>* pList = Records();
    // Dropping to no rows first clears old cells and links before the new rows are made.
    SetRowCount(0);
    ROWCOL n = pList != nullptr ? static_cast<ROWCOL>(pList->GetCount()) : 0;
    SetRowCount(n);
    if (n > 0) {
        SetStyleRange(CGridRange(1, 1, n, kCols), CGridStyle().SetControl(GRID_IDS_CTRL_EDIT));
        ROWCOL r = 1;
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
            _S_ConnBO_Brakko* pRecord = pList->GetNext(pos);
            // Rows were made for all records, so each removed one takes a spare row off the end.
            // With four records and one removed, n ends at 3 and rows 1 to 3 are filled.
            if (IsRemovedRecord(pRecord)) {
                RemoveRows(n, n);
                --n;
                continue;
            }
            FillRow(r++, pRecord);
        }
        SortByColumn(kBrakkoNameCol, false);
    }
    AppendNewRow();
}

// Typing a name into the last row makes it a real row: a new empty row follows, and a record is
// created and linked. The end of the method then copies both cells into the record, so an id typed
// before the name is not lost. For an id alone, no record exists yet and nothing is stored.
void CSuppBOGridBrakko::OnModifyCell(ROWCOL nRow, ROWCOL nCol)
{
    CZTGridCommon::OnModifyCell(nRow, nCol);
    if (nRow == 0 || nRow > GetRowCount())
        return;
    if (nRow == GetRowCount() && !GetCellText(nRow, kBrakkoNameCol).IsEmpty()) {
        // Appending raises the row count, but nRow still means the row just typed into, and that
        // one receives the record.
        AppendNewRow();
        if (CRZConnectorXML* pConnector = Connector()) {
            auto* pRecord = new _S_ConnBO_Brakko;
            pRecord->state = srvlink2::CONNBO_NEW;
            pConnector->AddBObjBrakko(pRecord);
            LinkRow(nRow, pRecord);
        }
    }
    CString strName = GetCellText(nRow, kBrakkoNameCol);
    CString strId = GetCellText(nRow, kBrakkoIdCol);
    if (strName.GetLength() > kMaxName || strId.GetLength() > kMaxMsgId) {
        PageBeep(600, 40);
        // Only the cell being changed is cut, to kMaxName or kMaxMsgId characters.
        if (nCol == kBrakkoNameCol && strName.GetLength() > kMaxName) {
            strName = strName.Left(kMaxName);
            PutCutText(nRow, kBrakkoNameCol, strName);
        } else if (nCol == kBrakkoIdCol && strId.GetLength() > kMaxMsgId) {
            strId = strId.Left(kMaxMsgId);
            PutCutText(nRow, kBrakkoIdCol, strId);
        }
        // A text still too long in a cell not being edited (a paste) is
        // left for the check; nothing reaches the record then.
        if (strName.GetLength() > kMaxName || strId.GetLength() > kMaxMsgId)
            return;
    }
    // The record follows both cells, so a refill from the list (after a
    // message set load) shows what the row showed.
    if (_S_ConnBO_Brakko* pRecord = RecordOfRow(nRow)) {
        pRecord->name = strName;
        pRecord->msgId = strId;
        MarkModified();
    }
}

void CSuppBOGridBrakko::DeleteSelectedRows()
{
    RemoveRowsWithRecords(RowsToDelete());
}

// ---- CSuppBOGridHalvex ----

CList<_S_ConnBO_Brakko*>* CSuppBOGridHalvex::Records()
{
    CRZConnectorXML* pConnector = Connector();
    return pConnector != nullptr ? pConnector->GetSupportedBOsHalvex() : nullptr;
}

void CSuppBOGridHalvex::OnGridInitialUpdate()
{
    static constexpr UINT kTitles[kCols + 1] = {IDS_MAPS_COLUMN_HEADER, IDS_MAPS_COLUMN_BO};
    static constexpr int kWidths[kCols + 1] = {20, 200};
    SetUpColumns(kCols, kTitles, kWidths);
    CRZConnectorXML* pConnector = Connector();
    // Fixed once when the grid is set up. In project mode a name is picked from a list, otherwise
    // it is typed.
    m_bProjectMode = pConnector != nullptr && !pConnector->GetConnProjectName().IsEmpty();
    if (m_bProjectMode)
        RegisterControl(kNameChoice, new CGridComboBox(this, kNameChoice, CGridComboBox::Store::Text));
}

// The shared list leaves out names in use, so a row's own name is added in front to remain
// selectable. "X" with the shared list "Y\nZ" gives "X\nY\nZ".
void CSuppBOGridHalvex::ApplyChoiceList()
{
    for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow) {
        const CString strName = GetCellText(nRow, 1);
        const CString strList = strName.IsEmpty() ? m_strChoiceList : strName + "\n" + m_strChoiceList;
        SetStyleRange(CGridRange(nRow, 1), CGridStyle().SetControl(kNameChoice).SetChoiceList(strList));
    }
}

bool CSuppBOGridHalvex::RefreshChoiceLists()
{
    if (!UnusedProjectBONames(
            Connector(), GetRowCount(), [this](ROWCOL nRow) { return GetCellText(nRow, 1); }, m_strChoiceList))
        return false;
    ApplyChoiceList();
    return true;
}

// Offers m_strChoiceList as last refreshed, so in project mode callers refresh it first.
void CSuppBOGridHalvex::AppendNewRow()
{
    const ROWCOL nRow = GetRowCount() + 1;
    SetRowCount(nRow);
    SetStyleRange(CGridRange(nRow, 1), m_bProjectMode
                                           ? CGridStyle().SetControl(kNameChoice).SetChoiceList(m_strChoiceList)
                                           : CGridStyle().SetControl(GRID_IDS_CTRL_EDIT));
    SetValueRange(CGridRange(nRow, 1), "");
}

void CSuppBOGridHalvex::Populate()
{
    CList<_S_ConnBO_Brakko*>* pList = Records();
    // Removed records are counted here but not in nShown. With four records and one removed,
    // nShown ends at 3, and in project mode no new row is added.
    const ROWCOL nRecords = pList != nullptr ? static_cast<ROWCOL>(pList->GetCount()) : 0;
    // The page fills its grid once, so every fill starts from no rows.
    SetRowCount(0);
    ROWCOL n = nRecords;
    SetRowCount(n);
    ROWCOL nShown = 0;
    if (n > 0) {
        SetStyleRange(CGridRange(1, 1, n, 1), m_bProjectMode
                                                  ? CGridStyle().SetControl(kNameChoice).SetChoiceList(m_strChoiceList)
                                                  : CGridStyle().SetControl(GRID_IDS_CTRL_EDIT));
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
            _S_ConnBO_Brakko* pRecord = pList->GetNext(pos);
            if (IsRemovedRecord(pRecord)) {
                RemoveRows(n, n);
                --n;
                continue;
            }
            FillRow(++nShown, pRecord);
        }
        SortByColumn(1, false);
    }
    if (!m_bProjectMode) {
        AppendNewRow();
        return;
    }
    // Inside a project a new row is offered only with names to choose from
    // and every record shown.
    if (RefreshChoiceLists() && nShown == nRecords)
        AppendNewRow();
}

void CSuppBOGridHalvex::OnModifyCell(ROWCOL nRow, ROWCOL nCol)
{
    CZTGridCommon::OnModifyCell(nRow, nCol);
    if (nRow == 0 || nRow > GetRowCount())
        return;
    const bool bLastRow = nRow == GetRowCount();
    // In project mode a picked name reaches no record here, though the document is marked as
    // changed. The records are made from the rows in SaveToConnector.
    if (m_bProjectMode) {
        const bool bRefreshed = nCol == 1 && RefreshChoiceLists();
        if (bLastRow && bRefreshed && !GetCellText(nRow, 1).IsEmpty())
            AppendNewRow();
        MarkModified();
        return;
    }
    if (bLastRow && !GetCellText(nRow, 1).IsEmpty()) {
        AppendNewRow();
        if (CRZConnectorXML* pConnector = Connector()) {
            // The record joins the connector's list still unnamed and is linked to this row. The
            // code below finds it through that link and gives it the name.
            auto* pRecord = new _S_ConnBO_Brakko;
            pRecord->state = srvlink2::CONNBO_NEW;
            pConnector->AddBObjHalvex(pRecord);
            LinkRow(nRow, pRecord);
        }
    }
    CString strName = GetCellText(nRow, 1);
    if (strName.GetLength() > kMaxName) {
        PageBeep(600, 40);
        if (nCol != 1)
            return;
        strName = strName.Left(kMaxName);
        PutCutText(nRow, 1, strName);
    }
    _S_ConnBO_Brakko* pRecord = RecordOfRow(nRow);
    if (pRecord != nullptr && nCol == 1) {
        pRecord->name = strName;
        MarkModified();
    }
}

void CSuppBOGridHalvex::DeleteSelectedRows()
{
    const std::set<ROWCOL> rows = RowsToDelete();
    if (rows.empty())
        return;
    // Taken before the removal: if the last row was filled there was no new row, and the names
    // just freed may now allow one.
    const CString strLastName = GetCellText(GetRowCount(), 1);
    RemoveRowsWithRecords(rows);
    if (m_bProjectMode && RefreshChoiceLists() && !strLastName.IsEmpty())
        AppendNewRow();
}

// ---- CSuppBOViewBrakko ----

IMPLEMENT_DYNCREATE(CSuppBOViewBrakko, CPagesView)

BEGIN_MESSAGE_MAP(CSuppBOViewBrakko, CPagesView)
    ON_COMMAND(ID_CW_DELETE_ROWS, OnDeleteRows)
    ON_UPDATE_COMMAND_UI(ID_CW_DELETE_ROWS, OnUpdateDeleteRows)
    ON_BN_CLICKED(IDC_LOAD_MESSAGE_SETS, OnLoadMessageSets)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CSuppBOViewBrakko::CSuppBOViewBrakko() : CPagesView(IDD_SUPPORTED_BOS_BRAKKO_PAGE) {}

CSuppBOViewBrakko::~CSuppBOViewBrakko() = default;

// At most one grid has a window, since OnInitialUpdate stops once either is attached. Null means
// the page is not set up yet, and callers must test for it.
CSuppBORecordGrid* CSuppBOViewBrakko::GetGrid()
{
    if (m_wndGridBrakko.GetSafeHwnd() != nullptr)
        return &m_wndGridBrakko;
    if (m_wndGridHalvex.GetSafeHwnd() != nullptr)
        return &m_wndGridHalvex;
    return nullptr;
}

CGridCore* CSuppBOViewBrakko::GetPrintGrid()
{
    return GetGrid();
}

void CSuppBOViewBrakko::OnInitialUpdate()
{
    CPagesView::OnInitialUpdate();
    if (GetGrid() != nullptr)
        return;
    CRZConnectorXML* pConnector = GetConnwrightDoc() != nullptr ? GetConnwrightDoc()->GetConnector() : nullptr;
    const bool bMessageBroker = pConnector != nullptr && pConnector->GetBrokerType() == CRZConnectorXML::TORNIX_BROKER;
    // Both grids would attach to the same dialog control, so one has to be chosen. Without a
    // connector the names-only grid is used and the load button is hidden.
    CSuppBORecordGrid* pGrid = &m_wndGridHalvex;
    if (bMessageBroker) {
        pGrid = &m_wndGridBrakko;
    } else if (CWnd* pButton = GetDlgItem(IDC_LOAD_MESSAGE_SETS)) {
        pButton->ShowWindow(SW_HIDE);
    }
    pGrid->SubclassDlgItem(IDC_BO_BRAKKO_GRID, this);
    CRect client;
    GetClientRect(&client);
    // Size messages that came before the grid was attached did nothing, so the layout is worked
    // out once here.
    SetUpLayout(client.Width(), client.Height());
}

void CSuppBOViewBrakko::SetUpLayout(int cx, int cy)
{
    CWnd* pButton = GetDlgItem(IDC_LOAD_MESSAGE_SETS);
    CSuppBORecordGrid* pGrid = GetGrid();
    if (pButton == nullptr || pGrid == nullptr || cx <= 0 || cy <= 0)
        return;
    // The button keeps its top and size and stays at the right edge; the
    // grid keeps its top left corner and fills the rest, hidden button or not.
    CRect button;
    pButton->GetWindowRect(&button);
    ScreenToClient(&button);
    const int nButtonLeft = cx - kButtonMargin - button.Width();
    pButton->MoveWindow(nButtonLeft, button.top, button.Width(), button.Height());
    CRect grid;
    pGrid->GetWindowRect(&grid);
    ScreenToClient(&grid);
    // With cx 400 and a button 80 wide, the button starts at 400 - 5 - 80 = 315 and the grid ends
    // at 315 - 8 = 307. A grid starting at 10 is thus 297 wide.
    const int nRight = nButtonLeft - kGridToButton;
    const int nBottom = cy - kGridBottomMargin;
    // In a very small window the grid keeps its last size instead of getting a zero or negative
    // one.
    if (nRight > grid.left && nBottom > grid.top)
        pGrid->MoveWindow(grid.left, grid.top, nRight - grid.left, nBottom - grid.top);
}

void CSuppBOViewBrakko::OnSize(UINT nType, int cx, int cy)
{
    // Empty scroll sizes leave the view nothing to scroll, as the controls are fitted to the
    // window instead.
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    CPagesView::OnSize(nType, cx, cy);
    SetUpLayout(cx, cy);
}

// Fills on the first activation and later only if m_bRefill has been set again. SaveToConnector
// does not set it here; it links the rows again and leaves the cells as they are.
void CSuppBOViewBrakko::OnActivateView(BOOL bActivate, CView* /*pActivateView*/, CView* /*pDeactiveView*/)
{
    CSuppBORecordGrid* pGrid = GetGrid();
    if (!bActivate || !m_bRefill || pGrid == nullptr)
        return;
    pGrid->Populate();
    m_bRefill = false;
    m_bInitialised = true;
}

void CSuppBOViewBrakko::OnDeleteRows()
{
    if (CSuppBORecordGrid* pGrid = GetGrid())
        pGrid->DeleteSelectedRows();
}

void CSuppBOViewBrakko::OnUpdateDeleteRows(CCmdUI* pCmdUI)
{
    // The application server's rows leave the command as it is.
    if (m_wndGridBrakko.GetSafeHwnd() != nullptr)
        pCmdUI->Enable(m_wndGridBrakko.CanDeleteRows());
}

bool CSuppBOViewBrakko::ValidatePage(CConnwrightDoc* pDoc)
{
    if (pDoc == nullptr || pDoc->GetBrokerType() != CRZConnectorXML::TORNIX_BROKER)
        return true;
    return ValidateMessageSets();
}

// Stops at the first problem, reports it and returns false. Names and ids must each be unique, and
// the comparison is exact, so "a" and "A" count as two names. Rows ("A", "1") and ("B", "1") fail
// at the second row because the id is repeated.
bool CSuppBOViewBrakko::ValidateMessageSets()
{
    CSuppBOGridBrakko& grid = m_wndGridBrakko;
    if (grid.GetSafeHwnd() == nullptr || grid.GetRowCount() < 2)
        return true;
    std::set<std::string> names;
    std::set<std::string> ids;
    // The new row is left out.
    for (ROWCOL nRow = 1; nRow < grid.GetRowCount(); ++nRow) {
        const CString strName = grid.GetCellText(nRow, kBrakkoNameCol);
        const CString strId = grid.GetCellText(nRow, kBrakkoIdCol);
        if (strName.IsEmpty() && !strId.IsEmpty()) {
            AppendPageResult(PageStringWith(IDS_MSGSET_NAME_MISSING, RowNumberText(nRow)));
            return false;
        }
        if (!names.insert(strName.GetString()).second) {
            AppendPageResult(PageStringWith(IDS_MSGSET_NAME_TWICE, strName));
            return false;
        }
        // A named row without an id is kept out of the ids, so it is reported below as missing its
        // id and not as a repeated one.
        if (!strId.IsEmpty() || strName.IsEmpty()) {
            if (!ids.insert(strId.GetString()).second) {
                AppendPageResult(PageStringWith(IDS_MSGSET_ID_TWICE, strId));
                return false;
            }
        }
        if (!strName.IsEmpty() && strId.IsEmpty()) {
            AppendPageResult(PageStringWith(IDS_MSGSET_ID_MISSING, RowNumberText(nRow)));
            return false;
        }
    }
    return true;
}

bool CSuppBOViewBrakko::SaveToConnector(CConnwrightDoc* pDoc)
{
    if (pDoc == nullptr || pDoc->GetBrokerType() == CRZConnectorXML::HBX_BROKER)
        return false;
    CRZConnectorXML* pConnector = pDoc->GetConnector();
    if (pConnector == nullptr)
        return false;
    AppendPageResult(IDS_BOS_STORED);
    // The connector's broker type decides which grid is stored. For a type that neither branch
    // handles, nothing is changed and the save still succeeds.
    if (pConnector->GetBrokerType() == CRZConnectorXML::TORNIX_BROKER) {
        CSuppBOGridBrakko& grid = m_wndGridBrakko;
        if (grid.GetSafeHwnd() != nullptr && grid.GetRowCount() >= 1) {
            // The list can be emptied first because the new records are built from the cells, not
            // from the old records.
            pConnector->DeleteAllBOsBrakko();
            for (ROWCOL nRow = 1; nRow <= grid.GetRowCount(); ++nRow) {
                const CString strName = grid.GetCellText(nRow, kBrakkoNameCol);
                const CString strId = grid.GetCellText(nRow, kBrakkoIdCol);
                // Only complete rows are stored, which also leaves out the new row.
                if (strName.IsEmpty() || strId.IsEmpty())
                    continue;
                auto* pRecord = new _S_ConnBO_Brakko;
                pRecord->name = strName;
                pRecord->msgId = strId;
                pRecord->state = srvlink2::CONNBO_NEW;
                pConnector->AddBObjBrakko(pRecord);
            }
            // The rows' records were replaced: each row takes the new one.
            grid.Relink();
        }
    } else if (pConnector->GetBrokerType() == CRZConnectorXML::HALVEX_BROKER) {
        CSuppBOGridHalvex& grid = m_wndGridHalvex;
        if (grid.GetSafeHwnd() != nullptr && grid.GetRowCount() >= 1) {
            pConnector->DeleteAllBOsHalvex();
            for (ROWCOL nRow = 1; nRow <= grid.GetRowCount(); ++nRow) {
                const CString strName = grid.GetCellText(nRow, 1);
                if (strName.IsEmpty())
                    continue;
                auto* pRecord = new _S_ConnBO_Brakko;
                pRecord->name = strName;
                // This grid has no id column, so each record gets the fixed id "0".
                pRecord->msgId = "0";
                pRecord->state = srvlink2::CONNBO_NEW;
                pConnector->AddBObjHalvex(pRecord);
            }
            // The links still point at the replaced records. Without this step RecordOfRow would
            // not find them in the list, and later typing or deleting would miss the new records.
            grid.Relink();
        }
    }
    return true;
}

} // namespace connwright
