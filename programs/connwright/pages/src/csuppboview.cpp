/*
 * Edits the connector's supported business objects as a grid of names and mapping ticks, next to a
 * transaction level. The view fills the grid from the connector when it is activated with
 * m_bRefill set, or at once on a refresh command. Edits then stay in the cells, except that
 * deleting a row can also delete its record. SaveToConnector empties the connector's list,
 * rebuilds it from the rows and asks for a refill. Inside a project, names are picked from a list
 * of choices; elsewhere they are typed. An empty last row takes the next entry.
 */
#include <connwrightpages/csuppboview.h>

#include "connwrightpagesres.h"
#include "pages_p.h"

#include <connwrightcore/cztserver.h>
#include <connwrightdoc/cconnwrightdoc.h>
#include <connwrightdoc/cconnwrighthost.h>

#include <srvlink2/connbo.h>
#include <srvlink2/crzconnectorxml.h>
#include <utils/cheaderbtncontrol.h>
#include <utils/utilscommon.h>

#include <afx/ccmdui.h>
#include <afx/clist.h>
#include <afx/cstringarray.h>
#include <afx/winmsg.h>
#include <gridkit/cgridcontrol.h>
#include <gridkit/cgridrange.h>
#include <gridkit/cgridstyle.h>

#include <set>

using srvlink2::CRZConnectorXML;

namespace connwright {

namespace {

constexpr ROWCOL kNameCol = 1;
constexpr ROWCOL kMappingCol = 2;
const char kMappingOn[] = "1";
const char kMappingOff[] = "0";

struct BoColumn {
    UINT nTitle;
    int nWidth;
};
constexpr BoColumn kBoColumns[CSuppBOGrid::kCols + 1] = {
    {IDS_MAPS_COLUMN_HEADER, 20}, {IDS_MAPS_COLUMN_BO, 200}, {IDS_BOS_COLUMN_MAPPING, 100}};

// Goes from page to document to connector and gives null as soon as one is missing, so callers
// need a single test. The page itself may be null, since Page() is a dynamic_cast of the grid's
// parent.
CRZConnectorXML* ConnectorOf(CConnwrightView* pPage)
{
    CConnwrightDoc* pDoc = pPage != nullptr ? pPage->GetConnwrightDoc() : nullptr;
    return pDoc != nullptr ? pDoc->GetConnector() : nullptr;
}

} // namespace

// ---- CSuppBOGrid ----

CSuppBOView* CSuppBOGrid::Page()
{
    return dynamic_cast<CSuppBOView*>(GetParent());
}

void CSuppBOGrid::MarkModified()
{
    CSuppBOView* pPage = Page();
    if (CConnwrightDoc* pDoc = pPage != nullptr ? pPage->GetConnwrightDoc() : nullptr)
        pDoc->SetModifiedFlag(TRUE);
}

void CSuppBOGrid::OnGridInitialUpdate()
{
    ZTGrid::OnGridInitialUpdate();
    SetColCount(kCols);
    for (ROWCOL nCol = 0; nCol <= kCols; ++nCol) {
        SetColWidth(nCol, nCol, kBoColumns[nCol].nWidth);
        SetValueRange(CGridRange(0, nCol), PageString(kBoColumns[nCol].nTitle));
    }
    RegisterControl(kHeaderButton, new CHeaderBtnControl(this));
    SetStyleRange(CGridRange().SetRows(0), CGridStyle().SetControl(kHeaderButton));
    CRZConnectorXML* pConnector = ConnectorOf(Page());
    // The mode is settled once, here. Populate, AppendNewRow and OnModifyCell read it later to
    // choose between the name list and a plain edit cell.
    m_bProjectMode = pConnector != nullptr && !pConnector->GetConnProjectName().IsEmpty();
    if (m_bProjectMode)
        RegisterControl(kNameChoice, new CGridComboBox(this, kNameChoice, CGridComboBox::Store::Text));
}

// Each row's own name is put in front of the shared list, or the cell could not offer the name it
// already shows. With a shared list of "B\nC", a row holding "A" gets "A\nB\nC" and an empty row
// gets "B\nC".
void CSuppBOGrid::ApplyChoiceList()
{
    for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow) {
        const CString strName = GetCellText(nRow, kNameCol);
        const CString strList = strName.IsEmpty() ? m_strChoiceList : strName + "\n" + m_strChoiceList;
        SetStyleRange(CGridRange(nRow, kNameCol), CGridStyle().SetControl(kNameChoice).SetChoiceList(strList));
    }
}

// The names are read from the rows, not from the connector, so choices follow edits that are not
// saved yet. On false the cells keep the lists they had, and callers take it as a reason not to
// add a row.
bool CSuppBOGrid::RefreshChoiceLists()
{
    if (!UnusedProjectBONames(
            ConnectorOf(Page()), GetRowCount(), [this](ROWCOL nRow) { return GetCellText(nRow, kNameCol); },
            m_strChoiceList))
        return false;
    ApplyChoiceList();
    return true;
}

// Uses m_strChoiceList as it stands, so in project mode RefreshChoiceLists has to run first if the
// row is to offer current names. The mapping starts unticked, which SaveToConnector stores as a
// no-mapping flag of 1.
void CSuppBOGrid::AppendNewRow()
{
    const ROWCOL nRow = GetRowCount() + 1;
    SetRowCount(nRow);
    SetStyleRange(CGridRange(nRow, kNameCol), m_bProjectMode
                                                  ? CGridStyle().SetControl(kNameChoice).SetChoiceList(m_strChoiceList)
                                                  : CGridStyle().SetControl(GRID_IDS_CTRL_EDIT));
    SetStyleRange(CGridRange(nRow, kMappingCol), CGridStyle().SetControl(GRID_IDS_CTRL_CHECKBOX));
    SetValueRange(CGridRange(nRow, kNameCol), "");
    SetValueRange(CGridRange(nRow, kMappingCol), kMappingOff);
}

void CSuppBOGrid::Populate()
{
    CRZConnectorXML* pConnector = ConnectorOf(Page());
    if (pConnector == nullptr)
        return;
    CList<srvlink2::_S_ConnBO*>* pBOs = pConnector->GetSupportedBOs();
    const ROWCOL nRecords = static_cast<ROWCOL>(pBOs->GetCount());
    ROWCOL n = nRecords;
    // Inside a project a refill keeps the present number of rows; the first fill, and every fill
    // outside a project, takes one row per record.
    if (m_bProjectMode && GetRowCount() > 0)
        n = GetRowCount();
    else if (!m_bProjectMode)
        SetRowCount(0);
    SetRowCount(n);
    if (n > 0) {
        SetStyleRange(CGridRange(1, kNameCol, n, kNameCol),
                      m_bProjectMode ? CGridStyle().SetControl(kNameChoice).SetChoiceList(m_strChoiceList)
                                     : CGridStyle().SetControl(GRID_IDS_CTRL_EDIT));
        SetStyleRange(CGridRange(1, kMappingCol, n, kMappingCol), CGridStyle().SetControl(GRID_IDS_CTRL_CHECKBOX));
    }
    ROWCOL r = 1;
    ROWCOL nShown = 0;
    for (POSITION pos = pBOs->GetHeadPosition(); pos != nullptr;) {
        const srvlink2::_S_ConnBO* pBO = pBOs->GetNext(pos);
        // A removed record gives up a row at the bottom, not at r, since rows are filled from the
        // top without gaps. With three records and the second removed, row 3 goes, n becomes 2 and
        // the third record lands in row 2.
        if (pBO == nullptr || (pBO->state & srvlink2::CONNBO_REMOVED) != 0) {
            if (n > 0) {
                RemoveRows(n, n);
                --n;
            }
            continue;
        }
        // Reached when the kept row count of project mode is smaller than the number of records.
        // nShown then stays below nRecords and no new row is offered.
        if (r > n)
            break;
        SetValueRange(CGridRange(r, kNameCol), pBO->name);
        // A set no-mapping flag is an unticked "mapping required".
        SetValueRange(CGridRange(r, kMappingCol), pBO->noMapping != 0 ? kMappingOff : kMappingOn);
        ++r;
        ++nShown;
    }
    if (n > 0)
        SortByColumn(kNameCol, false);
    if (m_bProjectMode) {
        const bool bRefreshed = RefreshChoiceLists();
        if ((bRefreshed && nShown == nRecords) || nRecords == 0) {
            // One empty row at the end, never a second.
            if (n == 0 || !GetCellText(GetRowCount(), kNameCol).IsEmpty())
                AppendNewRow();
        }
    } else {
        AppendNewRow();
    }
}

void CSuppBOGrid::SortByColumn(ROWCOL nCol, bool bDescending)
{
    const ROWCOL nRows = GetRowCount();
    // An empty name in the last row is what marks the new row. With four rows and the last one
    // empty, only three are sorted.
    const bool bNewRow = nRows > 0 && GetCellText(nRows, kNameCol).IsEmpty();
    const ROWCOL nSorted = bNewRow ? nRows - 1 : nRows;
    if (nSorted > 1) {
        // The new row stays last: it is taken away for the sort and put back.
        if (bNewRow)
            SetRowCount(nSorted);
        SortRows(nCol, bDescending ? FALSE : TRUE);
        if (bNewRow)
            AppendNewRow();
    }
    // The order is remembered even when there were too few rows to sort, because HeaderClicked
    // reads it to find the next direction.
    SetSortState(nCol, bDescending ? FALSE : TRUE);
    m_nSortCol = nCol;
    m_bSortDescending = bDescending;
}

void CSuppBOGrid::OnModifyCell(ROWCOL nRow, ROWCOL nCol)
{
    CZTGridCommon::OnModifyCell(nRow, nCol);
    if (nRow == 0)
        return;
    const bool bLastRow = nRow == GetRowCount();
    if (m_bProjectMode) {
        // Only a change of name alters which names are still unused, so an edit of the mapping
        // neither refreshes the lists nor adds a row.
        const bool bRefreshed = nCol == kNameCol && RefreshChoiceLists();
        if (bLastRow && bRefreshed && !GetCellText(nRow, kNameCol).IsEmpty())
            AppendNewRow();
        MarkModified();
        return;
    }
    const CString strName = GetCellText(nRow, kNameCol);
    if (bLastRow && !strName.IsEmpty())
        AppendNewRow();
    // Applies to typed names only, as project mode has returned above. A name of kMaxName + 3
    // characters loses its last three, but only when the name cell is the one being changed.
    if (strName.GetLength() > kMaxName) {
        PageBeep(600, 40);
        if (nCol == kNameCol)
            SetValueRange(CGridRange(nRow, kNameCol), strName.Left(kMaxName));
        return;
    }
    MarkModified();
}

void CSuppBOGrid::HeaderClicked(ROWCOL nCol)
{
    // A second click on the column sorted upwards turns the order round, and a third turns it
    // back. A click on another column starts upwards.
    SortByColumn(nCol, nCol == m_nSortCol && !m_bSortDescending);
}

BOOL CSuppBOGrid::OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol)
{
    if (nRow == 0 && nCol > 0)
        HeaderClicked(nCol);
    else
        MarkModified();
    return CZTGridCommon::OnClickedButtonRowCol(nRow, nCol);
}

BOOL CSuppBOGrid::OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    if (nRow >= 1 && nCol == kMappingCol)
        MarkModified();
    return CZTGridCommon::OnLButtonClickedRowCol(nRow, nCol, nFlags, pt);
}

bool CSuppBOGrid::CanDeleteRows()
{
    if (GetRowCount() == 1)
        return false;
    // Whole rows count, either selected as rows or as a range from the row header in column 0 to
    // the last column. A block of cells inside a row does not.
    for (const CGridRange& range : GetSelectedRanges())
        if (range.IsRows() || (range.left == 0 && range.right >= kCols))
            return true;
    return false;
}

void CSuppBOGrid::DeleteSelectedRows()
{
    // The set drops rows that overlapping ranges name twice and keeps them in order for the
    // backward loop below. With nothing selected, the row of the current cell is taken.
    std::set<ROWCOL> rows;
    for (const CGridRange& range : GetSelectedRanges())
        for (ROWCOL nRow = range.top; nRow <= range.bottom && nRow <= GetRowCount(); ++nRow)
            rows.insert(nRow);
    ROWCOL nCurRow = 0, nCurCol = 0;
    if (rows.empty() && GetCurrentCell(nCurRow, nCurCol))
        rows.insert(nCurRow);
    if (rows.empty())
        return;
    CRZConnectorXML* pConnector = ConnectorOf(Page());
    // Read before any row goes: a filled last row means the grid had no new row, so one may have
    // to be added once deletion has freed a name.
    const CString strLastName = GetCellText(GetRowCount(), kNameCol);
    // Goes from the highest row down, so a removal does not shift rows still to come. For rows 2
    // and 4, row 4 goes first and row 2 is still the one selected.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const ROWCOL nRow = *it;
        if (nRow == 0 || nRow > GetRowCount() || (nRow == GetRowCount() && GetCellText(nRow, kNameCol).IsEmpty()))
            continue;
        const CString strName = GetCellText(nRow, kNameCol);
        RemoveRows(nRow, nRow);
        // The row's own business object goes once; a row of the same name
        // that stays keeps its record.
        bool bNameStays = false;
        for (ROWCOL r = 1; r <= GetRowCount() && !bNameStays; ++r)
            bNameStays = GetCellText(r, kNameCol) == strName;
        if (pConnector != nullptr && !strName.IsEmpty() && !bNameStays)
            pConnector->DeleteBO(strName);
        MarkModified();
    }
    ClearSelection();
    if (RefreshChoiceLists() && !strLastName.IsEmpty())
        AppendNewRow();
}

// ---- CSuppBOView ----

IMPLEMENT_DYNCREATE(CSuppBOView, CPagesView)

BEGIN_MESSAGE_MAP(CSuppBOView, CPagesView)
    ON_COMMAND(ID_CW_DELETE_ROWS, OnDeleteRows)
    ON_UPDATE_COMMAND_UI(ID_CW_DELETE_ROWS, OnUpdateDeleteRows)
    ON_COMMAND(ID_FILE_SAVE, OnSaveFile)
    ON_COMMAND(ID_CW_REFILL_MAPS, OnRefreshList)
    ON_COMMAND(ID_CW_BOS_CREATED, OnRefreshList)
END_MESSAGE_MAP()

CSuppBOView::CSuppBOView() : CPagesView(IDD_SUPPORTED_BOS_PAGE) {}

CSuppBOView::~CSuppBOView() = default;

void CSuppBOView::OnInitialUpdate()
{
    CPagesView::OnInitialUpdate();
    // The window tests here and below keep a repeated call from subclassing a control that is
    // already attached.
    if (m_cbTransLevel.GetSafeHwnd() == nullptr)
        m_cbTransLevel.SubclassDlgItem(IDC_TRANS_LEVEL, this);
    if (m_cbTransLevel.GetSafeHwnd() != nullptr) {
        // Every level is listed, so the stored one is shown and kept.
        m_cbTransLevel.ResetContent();
        for (const char* pszLevel : TRANSACTION_LEVEL_NAMES)
            m_cbTransLevel.AddString(pszLevel);
        // The stored level serves directly as the list index, so TRANSACTION_LEVEL_NAMES must keep
        // the order of the level numbers.
        if (CRZConnectorXML* pConnector = ConnectorOf(this))
            m_cbTransLevel.SetCurSel(pConnector->GetMaxTranLevel());
    }
    if (m_wndGrid.GetSafeHwnd() == nullptr && m_wndGrid.SubclassDlgItem(IDC_BO_GRID, this))
        m_wndGrid.Initialize();
}

void CSuppBOView::OnActivateView(BOOL bActivate, CView* /*pActivateView*/, CView* /*pDeactiveView*/)
{
    if (!bActivate || !m_bRefill || m_wndGrid.GetSafeHwnd() == nullptr)
        return;
    m_wndGrid.Populate();
    m_bRefill = false;
    m_bInitialised = true;
}

// Unlike OnActivateView this fills without looking at m_bRefill, then clears it so that the next
// activation does not fill again.
void CSuppBOView::OnRefreshList()
{
    if (m_wndGrid.GetSafeHwnd() == nullptr)
        return;
    m_wndGrid.Populate();
    m_bRefill = false;
    m_bInitialised = true;
}

void CSuppBOView::OnDeleteRows()
{
    m_wndGrid.DeleteSelectedRows();
}

void CSuppBOView::OnUpdateDeleteRows(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_wndGrid.GetSafeHwnd() != nullptr && m_wndGrid.CanDeleteRows());
}

bool CSuppBOView::SaveToConnector(CConnwrightDoc* pDoc)
{
    CRZConnectorXML* pConnector = pDoc != nullptr ? pDoc->GetConnector() : nullptr;
    // This broker type has nothing to store from this page. The test comes before the one for a
    // missing connector, so the save succeeds even without one.
    if (pDoc != nullptr && pDoc->GetBrokerType() == CRZConnectorXML::TORNIX_BROKER)
        return true;
    if (pConnector == nullptr)
        return false;
    AppendPageResult(IDS_BOS_STORED);
    pConnector->DeleteAllBOs();
    const ROWCOL nRows = m_wndGrid.GetSafeHwnd() != nullptr ? m_wndGrid.GetRowCount() : 0;
    for (ROWCOL nRow = 1; nRow <= nRows; ++nRow) {
        const CString strName = m_wndGrid.GetCellText(nRow, kNameCol);
        if (strName.IsEmpty())
            continue;
        const bool bMapping = m_wndGrid.GetCellText(nRow, kMappingCol) == kMappingOn;
        // The flag is the reverse of the tick: ticked gives 0, unticked gives 1, matching what
        // Populate reads back.
        pConnector->AddBO(strName, bMapping ? 0 : 1);
    }
    const int nLevel = m_cbTransLevel.GetSafeHwnd() != nullptr ? m_cbTransLevel.GetCurSel() : -1;
    // GetCurSel gives -1 when nothing is chosen, and the connector then keeps its level, as it
    // does when the grid has no rows.
    if (nRows > 0 && nLevel >= 0) {
        CString strLevel;
        m_cbTransLevel.GetLBText(nLevel, strLevel);
        pConnector->SetTransLevel(strLevel);
    }
    // The connector's records are new now, so the next activation reads them back into the grid.
    m_bRefill = true;
    return true;
}

} // namespace connwright
