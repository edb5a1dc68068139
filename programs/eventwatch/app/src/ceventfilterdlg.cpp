/*
 * Edits the filter of a query: a free text and a grid whose rows hold object, attribute, operator
 * and value. The grid reports edits to OnCellChanged, which fills gaps in the row, refits its
 * attribute list and notifies the parent through SetModified. The last row is kept for the next
 * condition, so GetModel and row removal leave it out. m_bInCascade keeps OnCellChanged from
 * re-entering while it or LoadQuery writes cells. m_objects has to be filled before OnInitDialog,
 * which builds the choice lists from it.
 */
#include <eventwatchapp/ceventfilterdlg.h>
#include <eventwatchapp/ceventinfodlg.h>
#include <eventwatchapp/eventtexts.h>

#include "eventwatchres.h"

#include <eventwatchcore/cmemstream.h>

#include <afx/ccmdtarget.h>
#include <afx/crect.h>
#include <afx/winmsg.h>

#include <algorithm>

namespace eventwatch {

namespace {

constexpr UINT kHeaders[4] = {IDS_LABEL_BUSOBJ, IDS_FILTER_ATTRIBUTE, IDS_FILTER_OPERATOR, IDS_FILTER_VALUE};
// Column shares of the grid width, in the order of kHeaders; they add up to 1.
constexpr double kShares[4] = {0.261, 0.246, 0.232, 0.261};

} // namespace

// ---- CEventFilterGrid ----

void CEventFilterGrid::OnCellChanging(ROWCOL nRow, ROWCOL nCol, const CString& strEditText)
{
    // Columns 1 to 3 are pick lists, so a change there is complete and editing ends. Text in
    // column 4 is passed on while being typed, before the cell holds it.
    if (nCol <= 3) {
        EndEditing();
        return;
    }
    m_pPage->OnCellChanged(nRow, nCol, strEditText);
}

void CEventFilterGrid::OnModifyCell(ROWCOL nRow, ROWCOL nCol)
{
    m_pPage->OnCellChanged(nRow, nCol, CGridCore::GetValueRowCol(nRow, nCol));
}

BOOL CEventFilterGrid::ClearCells(CGridRangeList& selection, BOOL)
{
    // Whole rows are removed instead of cells being blanked. remove is indexed by row number, so
    // entry 0 stays unused, and r < last spares the last row.
    const ROWCOL last = GetRowCount();
    std::vector<bool> remove(size_t{last} + 1, false);
    for (const CGridRange& range : selection) {
        const CGridRange rows = range.Expanded(1, 1, last, GetColCount());
        for (ROWCOL r = std::max<ROWCOL>(rows.top, 1); rows.IsValid() && r <= rows.bottom && r < last; ++r)
            remove[r] = true;
    }
    bool removed = false;
    // From the bottom up, since a removal renumbers the rows below: with 2 and 3 marked, removing
    // 2 first would turn 3 into 2.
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

// ---- CEventFilterDlg ----

BEGIN_MESSAGE_MAP(CEventFilterDlg, CDialog)
    ON_WM_SIZE()
    ON_EN_CHANGE(IDC_FILTER_TEXT, OnTextChanged)
END_MESSAGE_MAP()

CEventFilterDlg::CEventFilterDlg(CWnd* pParent)
    : CDialog(IDD_EVENT_FILTER, pParent),
      m_grid(this),
      m_strAny(EventwatchString(IDS_ANY))
{
    // Needs four consecutive resource ids in the order of CFilterModel's operator indexes, such as
    // kContains.
    for (size_t i = 0; i < 4; ++i)
        m_operators[i] = EventwatchString(IDS_OP_CONTAINS + static_cast<UINT>(i));
}

CEventFilterDlg::~CEventFilterDlg() = default;

BOOL CEventFilterDlg::CreatePage(CWnd* pParent)
{
    return Create(IDD_EVENT_FILTER, pParent);
}

BOOL CEventFilterDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The lists: "any", then each object; every attribute once.
    m_strObjectChoices = m_strAny;
    m_strAttributeChoices = m_strAny;
    std::vector<CString> seen;
    for (const auto& [object, attributes] : m_objects) {
        m_strObjectChoices += "\n" + object;
        for (const CString& attribute : attributes)
            if (std::find(seen.begin(), seen.end(), attribute) == seen.end()) {
                seen.push_back(attribute);
                m_strAttributeChoices += "\n" + attribute;
            }
    }
    m_strOperatorChoices.Empty();
    for (size_t i = 0; i < 4; ++i)
        m_strOperatorChoices += (i > 0 ? "\n" : "") + m_operators[i];

    m_grid.SubclassDlgItem(IDC_FILTER_GRID, this);
    m_grid.SetLockReadOnly(FALSE);
    m_grid.EnableUndo(FALSE);
    m_grid.RegisterControl(
        CEventFilterGrid::kChoiceControl,
        new CGridComboBox(&m_grid, CEventFilterGrid::kChoiceControl, CGridComboBox::Store::ListText));
    m_grid.SetColCount(4);
    m_grid.SetRowCount(1);
    for (ROWCOL c = 1; c <= 4; ++c)
        m_grid.SetValueRange(CGridRange(0, c), EventwatchString(kHeaders[c - 1]));
    CRect client;
    m_grid.GetClientRect(&client);
    ResizeColumns(client.Width() - 23);
    SetRow(1, CFilterModel::Row{});
    return TRUE;
}

void CEventFilterDlg::ResizeColumns(int nWidth)
{
    m_grid.SetColWidth(0, 0, 18);
    // Fractions are cut off, so the columns do not exceed nWidth: 400 gives 104, 98, 92 and 104.
    // The minimum of 8 keeps a column visible on a very narrow page.
    for (ROWCOL c = 1; c <= 4; ++c)
        m_grid.SetColWidth(c, c, std::max(static_cast<int>(nWidth * kShares[c - 1]), 8));
}

void CEventFilterDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // WM_SIZE can arrive during creation, before the grid is attached.
    if (m_grid.GetSafeHwnd() == nullptr)
        return;
    CRect rect;
    m_grid.GetWindowRect(&rect);
    ScreenToClient(&rect);
    rect.right = cx;
    rect.bottom = cy;
    m_grid.MoveWindow(&rect);
    ResizeColumns(cx - 22);
}

// No object or "any" gives the attributes of all objects, a known object gives its own, and an
// unknown one just the "any" entry.
CString CEventFilterDlg::AttributeChoices(const CString& strObject) const
{
    if (strObject.IsEmpty() || strObject == m_strAny)
        return m_strAttributeChoices;
    for (const auto& [object, attributes] : m_objects) {
        if (object != strObject)
            continue;
        CString choices = m_strAny;
        // An attribute named ANY would read as the "any" choice: it shows empty.
        for (const CString& attribute : attributes)
            choices += "\n" + (attribute.CompareNoCase("ANY") == 0 ? CString() : attribute);
        return choices;
    }
    return m_strAny;
}

void CEventFilterDlg::SetRow(ROWCOL nRow, const CFilterModel::Row& row, bool bWithValue)
{
    // The attribute list is derived from row[0], so the object must be settled before the call.
    const CString choices[3] = {m_strObjectChoices, AttributeChoices(row[0]), m_strOperatorChoices};
    for (ROWCOL c = 1; c <= 3; ++c)
        m_grid.SetStyleRange(CGridRange(nRow, c), CGridStyle()
                                                      .SetControl(CEventFilterGrid::kChoiceControl)
                                                      .SetValue(row[c - 1])
                                                      .SetChoiceList(choices[c - 1]));
    if (bWithValue)
        m_grid.SetValueRange(CGridRange(nRow, 4), row[3]);
}

void CEventFilterDlg::AppendEmptyRow()
{
    m_grid.InsertRows(m_grid.GetRowCount() + 1, 1);
    SetRow(m_grid.GetRowCount(), CFilterModel::Row{});
}

void CEventFilterDlg::OnCellChanged(ROWCOL nRow, ROWCOL nCol, const CString& strValue)
{
    if (m_bInCascade || nRow < 1 || nRow > m_grid.GetRowCount() || nCol < 1 || nCol > 4 || strValue.IsEmpty())
        return;
    // The writes below can lead back here through OnModifyCell; the flag turns that second entry
    // away.
    m_bInCascade = true;
    // The condition being typed is no longer the empty row: one follows.
    if (nRow == m_grid.GetRowCount())
        AppendEmptyRow();
    CFilterModel::Row row;
    // strValue stands in for the edited cell, whose typed text may not be in the grid yet. With
    // the defaults below, typing abc into the empty row gives any, any, contains, abc.
    for (ROWCOL c = 1; c <= 4; ++c)
        row[c - 1] = c == nCol ? strValue : m_grid.CGridCore::GetValueRowCol(nRow, c);
    for (size_t f = 0; f < 2; ++f)
        if (row[f].IsEmpty())
            row[f] = m_strAny;
    if (row[2].IsEmpty())
        row[2] = m_operators[CFilterModel::kContains];
    // The attribute follows the object: one the object does not have is "any".
    if (nCol == 1) {
        // The newlines around both strings make the search match whole entries; without them Id
        // would be found inside OrderId.
        const CString choices = "\n" + AttributeChoices(row[0]) + "\n";
        if (choices.Find("\n" + row[1] + "\n") < 0)
            row[1] = m_strAny;
    }
    // A value being typed stays in its editor.
    SetRow(nRow, row, nCol != 4);
    m_bInCascade = false;
    SetModified(true);
}

CFilterModel CEventFilterDlg::GetModel()
{
    // Before the window exists, the text and the rows are skipped and the model comes back without
    // conditions.
    CFilterModel model(m_strAny, m_operators);
    if (GetSafeHwnd() != nullptr)
        GetDlgItemText(IDC_FILTER_TEXT, model.m_strText);
    // Rows 1 to N - 1: the last, empty row is not a condition.
    for (ROWCOL r = 1; m_grid.GetSafeHwnd() != nullptr && r < m_grid.GetRowCount(); ++r) {
        CFilterModel::Row row;
        for (ROWCOL c = 1; c <= 4; ++c)
            row[c - 1] = m_grid.CGridCore::GetValueRowCol(r, c);
        model.m_rows.push_back(row);
    }
    return model;
}

CString CEventFilterDlg::GetDescription()
{
    return GetModel().GetDescription(EventwatchString(IDS_FILTER_TEXT_DESCRIPTION), EventwatchString(IDS_AND));
}

void CEventFilterDlg::SetText(const CString& strText)
{
    SetDlgItemText(IDC_FILTER_TEXT, strText);
}

void CEventFilterDlg::Reset()
{
    SetDlgItemText(IDC_FILTER_TEXT, "");
    m_grid.SetRowCount(1);
    SetRow(1, CFilterModel::Row{});
    SetModified(true);
}

void CEventFilterDlg::StoreQuery(CMemStream& stream)
{
    GetModel().Store(stream);
}

bool CEventFilterDlg::LoadQuery(CMemStream& stream)
{
    // Loaded into a local model first, so a stream that fails to load leaves the page unchanged.
    CFilterModel model(m_strAny, m_operators);
    if (!model.Load(stream))
        return false;
    m_bInCascade = true;
    SetDlgItemText(IDC_FILTER_TEXT, model.m_strText);
    // One row more than there are conditions: three conditions fill rows 1 to 3, and row 4 is the
    // empty one.
    m_grid.SetRowCount(static_cast<ROWCOL>(model.m_rows.size() + 1));
    for (size_t i = 0; i < model.m_rows.size(); ++i)
        SetRow(static_cast<ROWCOL>(i + 1), model.m_rows[i]);
    SetRow(m_grid.GetRowCount(), CFilterModel::Row{});
    m_bInCascade = false;
    SetModified(true);
    return true;
}

void CEventFilterDlg::SetModified(bool bModified)
{
    // Clearing the flag is silent; setting it notifies the parent each time, even if it was
    // already set.
    m_bModified = bModified;
    if (bModified && GetParent() != nullptr && GetParent()->GetSafeHwnd() != nullptr)
        GetParent()->SendMessage(WM_EVENTWATCH_QUERYCHANGED, 0, 0);
}

void CEventFilterDlg::OnTextChanged()
{
    SetModified(true);
}

void CEventFilterDlg::ApplyChoicePreference(bool bDropDown)
{
    // The cast gives null when no combo box is registered under this id, and then the grid is
    // merely redrawn.
    if (auto* pList = dynamic_cast<CGridComboBox*>(m_grid.GetRegisteredControl(CEventFilterGrid::kChoiceControl)))
        pList->SetDropDownOnOpen(bDropDown ? TRUE : FALSE);
    m_grid.Redraw();
}

} // namespace eventwatch
