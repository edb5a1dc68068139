/*
 * Selects the events to query by a status and by grid rows of four linked fields. A pick reaches
 * OnCellChanged, which has CSelectionModel refit the row and its choice lists, writes both back
 * and notifies the parent. The last row is the place for a new selection, so a pick there appends
 * another row. GetQueryParameters turns grid and status into the query, and GetDescription puts
 * the same data into words. The status is handled as a combo box index, which has to agree with
 * StatusOfIndex and with the order of the status texts.
 */
#include <eventwatchapp/ceventinfodlg.h>
#include <eventwatchapp/eventtexts.h>

#include "eventwatchres.h"

#include <eventwatchcore/cmemstream.h>

#include <srvlink/crzglobal.h>

#include <afx/ccmdtarget.h>
#include <afx/crect.h>
#include <afx/winmsg.h>

#include <algorithm>

namespace eventwatch {

namespace {

constexpr UINT kFieldHeaders[CSelectionModel::kFields] = {IDS_COL_POINT, IDS_COL_BUSOBJ, IDS_COL_VERB,
                                                          IDS_COL_CONNECTOR};
// Column shares of the grid width, in the order of kFieldHeaders; they add up to 1.
constexpr double kFieldShares[CSelectionModel::kFields] = {0.276, 0.246, 0.202, 0.276};
constexpr UINT kDescriptionLabels[CSelectionModel::kFields] = {IDS_COL_POINT, IDS_LABEL_BUSOBJ, IDS_COL_VERB,
                                                               IDS_COL_SECOND};
// The "any" entry plus the five statuses named in StatusOfIndex.
constexpr int kStatusCount = 6;

// Translates the combo box position into the server's status value. The cases must follow the
// order in which OnInitDialog adds the texts; 0 and unknown positions mean any status.
long StatusOfIndex(int nIndex)
{
    using srvlink::CRZGlobal;
    switch (nIndex) {
    case 1: return CRZGlobal::EVENT_STATUS_PENDING;
    case 2: return CRZGlobal::EVENT_STATUS_SVC_CALL_IN_TRANSIT;
    case 3: return CRZGlobal::EVENT_STATUS_DELIVERY_POSSIBLE_DUPLICATE;
    case 4: return CRZGlobal::EVENT_STATUS_DEFERRED_RECOVERY;
    case 5: return CRZGlobal::EVENT_STATUS_WAITING;
    default: return CRZGlobal::EVENT_STATUS_ANY;
    }
}

} // namespace

// ---- CEventInfoGrid ----

void CEventInfoGrid::OnCellChanging(ROWCOL, ROWCOL, const CString&)
{
    // A drop-down list has no typing: a pick is the cell's new value.
    EndEditing();
}

void CEventInfoGrid::OnModifyCell(ROWCOL nRow, ROWCOL nCol)
{
    // Only the position is passed on, as the page reads the new value back from the grid.
    m_pPage->OnCellChanged(nRow, nCol);
}

BOOL CEventInfoGrid::ClearCells(CGridRangeList& selection, BOOL)
{
    // Removes whole rows but spares the last: with all of four rows selected, rows 1 to 3 go and
    // row 4 becomes row 1.
    const ROWCOL last = GetRowCount();
    std::vector<bool> remove(size_t{last} + 1, false);
    for (const CGridRange& range : selection) {
        const CGridRange rows = range.Expanded(1, 1, last, GetColCount());
        for (ROWCOL r = std::max<ROWCOL>(rows.top, 1); rows.IsValid() && r <= rows.bottom && r < last; ++r)
            remove[r] = true;
    }
    bool removed = false;
    // Runs downwards, so the numbers of the rows still to be checked stay valid.
    for (ROWCOL r = last; r >= 1; --r)
        if (remove[r]) {
            RemoveRows(r, r);
            removed = true;
        }
    if (removed) {
        ClearSelection();
        m_pPage->SetModified(true);
    }
    return TRUE;
}

// ---- CEventInfoDlg ----

BEGIN_MESSAGE_MAP(CEventInfoDlg, CDialog)
    ON_WM_SIZE()
    ON_CBN_SELCHANGE(IDC_EVENT_STATUS, OnStatusChanged)
END_MESSAGE_MAP()

CEventInfoDlg::CEventInfoDlg(const CString& strObjectName, int nObjectKind,
                             std::vector<CSelectionModel::Row> serverRows, CWnd* pParent)
    : CDialog(IDD_EVENT_INFO, pParent),
      m_model(EventwatchString(IDS_ANY)),
      m_strObjectName(strObjectName),
      m_nObjectKind(nObjectKind),
      m_grid(this)
{
    // The model gets the server's rows here, before OnInitDialog asks it for the choice lists.
    m_model.SetServerRows(std::move(serverRows));
}

CEventInfoDlg::~CEventInfoDlg() = default;

BOOL CEventInfoDlg::CreatePage(CWnd* pParent)
{
    return Create(IDD_EVENT_INFO, pParent);
}

BOOL CEventInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_status.SubclassDlgItem(IDC_EVENT_STATUS, this);
    m_status.AddString(EventwatchString(IDS_ANY));
    // Relies on the ids running without a gap in the order of StatusOfIndex, so that position 1 is
    // pending and position 5 waiting.
    for (UINT id = IDS_STATUS_PENDING; id <= IDS_STATUS_WAITING; ++id)
        m_status.AddString(EventwatchString(id));
    m_status.SetCurSel(0);

    m_grid.SubclassDlgItem(IDC_SELECTION_GRID, this);
    m_grid.SetLockReadOnly(FALSE);
    m_grid.EnableUndo(FALSE);
    m_grid.RegisterControl(CEventInfoGrid::kChoiceControl,
                           new CGridComboBox(&m_grid, CEventInfoGrid::kChoiceControl, CGridComboBox::Store::ListText));
    m_grid.SetColCount(CSelectionModel::kFields);
    m_grid.SetRowCount(1);
    for (ROWCOL c = 1; c <= CSelectionModel::kFields; ++c)
        m_grid.SetValueRange(CGridRange(0, c), EventwatchString(kFieldHeaders[c - 1]));
    // Set for whole columns, because SetRow writes just values and choice lists and names no
    // control.
    m_grid.SetStyleRange(CGridRange().SetCols(1, CSelectionModel::kFields),
                         CGridStyle().SetControl(CEventInfoGrid::kChoiceControl));
    CRect client;
    m_grid.GetClientRect(&client);
    ResizeColumns(client.Width() - 23);
    Reset();
    // Started for a collaboration or a connector, its name presets the first row.
    if ((m_nObjectKind == kCollaborationKind || m_nObjectKind == kConnectorKind) && !m_strObjectName.IsEmpty()) {
        m_grid.SetValueRange(CGridRange(1, 1), m_strObjectName);
        // Called by hand after the cell is set, to fit the row's lists to the name and append the
        // empty row. The grid has a single row at this point, so row 1 is also the last.
        OnCellChanged(1, 1);
    }
    return TRUE;
}

void CEventInfoDlg::ResizeColumns(int nWidth)
{
    m_grid.SetColWidth(0, 0, 18);
    // Cut to whole units and never below 8: a width of 400 gives 110, 98, 80 and 110.
    for (ROWCOL c = 1; c <= CSelectionModel::kFields; ++c)
        m_grid.SetColWidth(c, c, std::max(static_cast<int>(nWidth * kFieldShares[c - 1]), 8));
}

void CEventInfoDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // The first WM_SIZE can come before OnInitDialog has attached the grid.
    if (m_grid.GetSafeHwnd() == nullptr)
        return;
    CRect rect;
    m_grid.GetWindowRect(&rect);
    ScreenToClient(&rect);
    // Just the width follows the page; top, left and height stay as they are.
    rect.right = cx;
    m_grid.MoveWindow(&rect);
    ResizeColumns(cx - 22);
}

void CEventInfoDlg::SetRow(ROWCOL nRow, const CSelectionModel::Row& row, const std::array<CString, 4>& choices)
{
    for (ROWCOL c = 1; c <= CSelectionModel::kFields; ++c)
        m_grid.SetStyleRange(CGridRange(nRow, c), CGridStyle().SetValue(row[c - 1]).SetChoiceList(choices[c - 1]));
}

// Includes the last, possibly empty row. Which rows count as conditions is left to the model's
// QueryRows.
std::vector<CSelectionModel::Row> CEventInfoDlg::GetGridRows()
{
    std::vector<CSelectionModel::Row> rows;
    for (ROWCOL r = 1; r <= m_grid.GetRowCount(); ++r) {
        CSelectionModel::Row row;
        for (ROWCOL c = 1; c <= CSelectionModel::kFields; ++c)
            row[c - 1] = m_grid.CGridCore::GetValueRowCol(r, c);
        rows.push_back(row);
    }
    return rows;
}

void CEventInfoDlg::OnCellChanged(ROWCOL nRow, ROWCOL nCol, bool bKeepValues)
{
    if (m_bInCascade || nRow < 1 || nRow > m_grid.GetRowCount() || nCol < 1 || nCol > CSelectionModel::kFields)
        return;
    if (m_grid.CGridCore::GetValueRowCol(nRow, nCol).IsEmpty())
        return;
    // Stops the row writes below from starting another cascade through OnModifyCell.
    m_bInCascade = true;
    // The last row is the empty row of a new selection: it takes one after it.
    if (nRow == m_grid.GetRowCount()) {
        m_grid.InsertRows(nRow + 1, 1);
        std::array<CString, 4> full;
        // Nothing is chosen in the new row yet, so each field offers its full list.
        for (int i = 0; i < CSelectionModel::kFields; ++i)
            full[static_cast<size_t>(i)] = m_model.FullChoiceList(i);
        SetRow(nRow + 1, CSelectionModel::Row{}, full);
    }
    CSelectionModel::Row row;
    // Empty fields become "any" before the cascade: picking a verb in an empty row gives any, any,
    // that verb, any.
    for (ROWCOL c = 1; c <= CSelectionModel::kFields; ++c) {
        row[c - 1] = m_grid.CGridCore::GetValueRowCol(nRow, c);
        if (row[c - 1].IsEmpty())
            row[c - 1] = m_model.GetAnyText();
    }
    std::array<CString, 4> choices;
    // Cascade takes row by reference and fills choices, so the values and their lists are written
    // back together.
    m_model.Cascade(row, choices, bKeepValues);
    SetRow(nRow, row, choices);
    m_bInCascade = false;
    SetModified(true);
}

void CEventInfoDlg::Reset()
{
    // Row 1 is reused and set to "any" in all fields. As the last row again, it gets an empty row
    // after it at the next pick.
    if (m_grid.GetRowCount() > 1)
        m_grid.RemoveRows(2, m_grid.GetRowCount());
    if (m_grid.GetRowCount() == 0)
        m_grid.SetRowCount(1);
    CSelectionModel::Row any;
    std::array<CString, 4> full;
    for (int i = 0; i < CSelectionModel::kFields; ++i) {
        any[static_cast<size_t>(i)] = m_model.GetAnyText();
        full[static_cast<size_t>(i)] = m_model.FullChoiceList(i);
    }
    SetRow(1, any, full);
    if (m_status.GetSafeHwnd() != nullptr)
        m_status.SetCurSel(0);
    SetModified(true);
}

void CEventInfoDlg::SetModified(bool bModified)
{
    m_bModified = bModified;
    // SendMessage runs the parent's handler before it returns, so the controls must already hold
    // the new state when SetModified is called.
    if (bModified && GetParent() != nullptr && GetParent()->GetSafeHwnd() != nullptr)
        GetParent()->SendMessage(WM_EVENTWATCH_QUERYCHANGED, 0, 0);
}

void CEventInfoDlg::OnStatusChanged()
{
    SetModified(true);
}

int CEventInfoDlg::GetStatusIndex()
{
    const int index = m_status.GetSafeHwnd() != nullptr ? m_status.GetCurSel() : 0;
    // With nothing selected GetCurSel returns -1, which becomes 0, the "any" entry.
    return index >= 0 && index < kStatusCount ? index : 0;
}

void CEventInfoDlg::SetStatusIndex(int nIndex)
{
    // A position out of range, which a loaded query could bring, falls back to "any".
    if (m_status.GetSafeHwnd() != nullptr)
        m_status.SetCurSel(nIndex >= 0 && nIndex < kStatusCount ? nIndex : 0);
}

void CEventInfoDlg::GetQueryParameters(std::vector<CSelectionModel::Row>& rows, long& nStatus)
{
    // The caller gets the model's conditions and the server's status value, not the raw grid rows
    // or the combo box position.
    rows = m_model.QueryRows(GetGridRows());
    nStatus = StatusOfIndex(GetStatusIndex());
}

CString CEventInfoDlg::GetDescription()
{
    std::vector<CSelectionModel::Row> rows;
    long status = 0;
    GetQueryParameters(rows, status);
    const int index = GetStatusIndex();
    const CString strAnd = " " + EventwatchString(IDS_AND) + " ";
    // The position counts the leading "any" entry, hence the - 1: position 3 takes the third
    // status text.
    CString text = EventwatchString(IDS_COL_STATUS) + " = \"" +
                   (index == 0 ? EventwatchString(IDS_ANY) : EventwatchString(IDS_STATUS_PENDING + index - 1)) + "\"" +
                   strAnd;
    // Fields within a row are joined by AND and the rows by OR, so two rows read as ( four terms )
    // or ( four terms ).
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0)
            text += " " + EventwatchString(IDS_OR) + " ";
        text += "( ";
        for (int f = 0; f < CSelectionModel::kFields; ++f) {
            if (f > 0)
                text += strAnd;
            const CString& value = rows[i][static_cast<size_t>(f)];
            text += EventwatchString(kDescriptionLabels[f]) + " = \"" +
                    (value.IsEmpty() ? EventwatchString(IDS_ANY) : value) + "\"";
        }
        text += " )";
    }
    return text;
}

void CEventInfoDlg::StoreQuery(CMemStream& stream)
{
    // Stores the rows as the grid shows them, the last one included, and the status as its combo
    // box position.
    CSelectionModel::Store(stream, GetGridRows(), GetStatusIndex());
}

bool CEventInfoDlg::LoadQuery(CMemStream& stream)
{
    std::vector<CSelectionModel::Row> rows;
    int status = GetStatusIndex();
    // The grid and the status box are not touched until the load has succeeded.
    if (!CSelectionModel::Load(stream, rows, status))
        return false;
    m_grid.SetRowCount(static_cast<ROWCOL>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto row = static_cast<ROWCOL>(i + 1);
        std::array<CString, 4> full;
        for (int f = 0; f < CSelectionModel::kFields; ++f)
            full[static_cast<size_t>(f)] = m_model.FullChoiceList(f);
        SetRow(row, rows[i], full);
        // A loaded row keeps its values; only its lists follow them.
        m_bInCascade = true;
        // Cascade gets a copy to work on. Only choices is taken from the result, and rows[i] is
        // written back as it was loaded.
        CSelectionModel::Row values = rows[i];
        std::array<CString, 4> choices;
        m_model.Cascade(values, choices, true);
        SetRow(row, rows[i], choices);
        m_bInCascade = false;
    }
    // The last row stays the empty row of a new selection.
    if (!m_model.QueryRows({rows.back()}).empty()) {
        // Reached when QueryRows accepts the last loaded row as a condition. A stored query that
        // already ends in an empty row gets no second one.
        m_grid.InsertRows(m_grid.GetRowCount() + 1, 1);
        std::array<CString, 4> full;
        for (int f = 0; f < CSelectionModel::kFields; ++f)
            full[static_cast<size_t>(f)] = m_model.FullChoiceList(f);
        SetRow(m_grid.GetRowCount(), CSelectionModel::Row{}, full);
    }
    SetStatusIndex(status);
    return true;
}

void CEventInfoDlg::ApplyChoicePreference(bool bDropDown)
{
    // The setting belongs to the one combo box registered for the grid, so it holds for all its
    // choice cells at once.
    if (auto* pList = dynamic_cast<CGridComboBox*>(m_grid.GetRegisteredControl(CEventInfoGrid::kChoiceControl)))
        pList->SetDropDownOnOpen(bDropDown ? TRUE : FALSE);
    m_grid.Redraw();
}

} // namespace eventwatch
