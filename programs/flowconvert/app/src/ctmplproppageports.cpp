/*
 * Edits a template's ports in two grids that belong together: the upper one holds a port's name
 * and type, the lower one the scenario chosen for each verb, and row r in both is the same port.
 * TransferData fills both grids from the sheet's data or gathers them again into port rows, and
 * adding or removing a port has to change both. A new port's name comes from a small dialog, which
 * asks the page whether the name is taken. The verbs, scenarios and types are kept from the load,
 * as later rows need them for their columns and choices.
 */
#include <flowconvertapp/ctmplproppageports.h>
#include <flowconvertapp/templatesheetdata.h>

#include "flowconvertapp_p.h"
#include "flowconvertres.h"

#include <utils/afxmessageboxf.h>
#include <utils/childplace.h>
#include <utils/ztutilwinregistry.h>

#include <afx/cedit.h>
#include <afx/crect.h>
#include <afx/msgbox.h>
#include <afx/wingdi.h>

#include <algorithm>

namespace flowconvert {
namespace {

// The name column is the same in both grids. Column 2 is the type in the ports grid and the first
// verb in the events grid, so verb j stands in column 2 + j.
constexpr ROWCOL kPortNameCol = 1;
constexpr ROWCOL kPortTypeCol = 2;
constexpr ROWCOL kFirstEventCol = 2;
constexpr const char* kNoScenario = "<None>";
constexpr const char* kVerbNotAvailable = "N/A";
constexpr COLORREF kScenarioText = RGB(128, 0, 0);
constexpr COLORREF kNoneText = RGB(0, 0, 0);
constexpr COLORREF kNotAvailableText = RGB(0, 0, 128);

// Builds the grid's choice list, one entry to a line. "<None>" with entries A and B gives
// "<None>\nA\nB"; the last line break is trimmed, as it would leave an empty choice at the end. A
// null first entry adds nothing.
CString ChoicesOf(const char* pszFirst, const std::vector<CString>& entries)
{
    CString strList = pszFirst != nullptr ? CString(pszFirst) + "\n" : CString();
    for (const CString& strEntry : entries)
        strList += strEntry + "\n";
    strList.TrimRight('\n');
    return strList;
}

// Holds the setup common to both grids. The column count is left to the caller, since the events
// grid's depends on the verbs.
void SetUpPortsGrid(ZTGrid& grid)
{
    grid.Initialize();
    grid.EnableRowSelection(TRUE);
    grid.SetRowCount(0);
    grid.SetColWidth(0, 0, 16);
}

} // namespace

BOOL CPortsPageGrid::OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    // The base class handles the click first, and its result is returned whenever no list is
    // opened.
    const BOOL bResult = ZTGrid::OnLButtonClickedRowCol(nRow, nCol, nFlags, pt);
    // Row 0 and column 0 are headings, and a protected cell must not offer a choice.
    if (!m_bDropDownOnClick || nRow == 0 || nCol == 0 || IsCellProtected(nRow, nCol))
        return bResult;
    // The composed style is what counts for the cell, including what it takes over from its row,
    // column or table. Only combo box cells have a list to open.
    const CGridStyle style = ComposeStyleRowCol(nRow, nCol);
    if (!style.GetIncludeControl() || style.GetControl() != GRID_IDS_CTRL_COMBOBOX)
        return bResult;
    return DropDownCellList(nRow, nCol) ? TRUE : bResult;
}

// The page is both the dialog's parent and the one asked in OnOK whether a name is taken.
CDlgPortName::CDlgPortName(CTmplPropPagePorts* pPortsPage) : CDialog(kTemplate, pPortsPage), m_pPortsPage(pPortsPage) {}

CDlgPortName::~CDlgPortName() = default;

BOOL CDlgPortName::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (auto* pEdit = dynamic_cast<CEdit*>(GetDlgItem(kName))) {
        // The limit holds for typing, so a name has at most 79 characters.
        pEdit->SetLimitText(79);
        pEdit->SetFocus();
    } else if (CWnd* pWnd = GetDlgItem(kName)) {
        pWnd->SetFocus();
    }
    // FALSE tells Windows that the focus was set here; with TRUE it would move to the first
    // control.
    return FALSE;
}

void CDlgPortName::OnOK()
{
    // The name is copied into the member because OnAddPort reads it after DoModal, when the
    // dialog's window is gone.
    GetDlgItemText(kName, m_strName);
    if (m_pPortsPage != nullptr && m_pPortsPage->HasPortNamed(m_strName)) {
        AfxMessageBoxF(MB_OK | MB_ICONSTOP, AppString(IDS_PORT_NAME_TAKEN).GetString(), m_strName.GetString());
        // Returning without the base class's OnOK keeps the dialog open for another name.
        return;
    }
    CDialog::OnOK();
}

BEGIN_MESSAGE_MAP(CTmplPropPagePorts, CPropertyPage)
    ON_BN_CLICKED(kAdd, OnAddPort)
    ON_BN_CLICKED(kRemove, OnRemovePort)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CTmplPropPagePorts::CTmplPropPagePorts() : CPropertyPage(kTemplate) {}

CTmplPropPagePorts::~CTmplPropPagePorts() = default;

void CTmplPropPagePorts::OnSize(UINT nType, int cx, int cy)
{
    CPropertyPage::OnSize(nType, cx, cy);
    CWnd* pPortsFrame = GetDlgItem(kPortsFrame);
    CWnd* pEventsFrame = GetDlgItem(kEventsFrame);
    CWnd* pAdd = GetDlgItem(kAdd);
    CWnd* pRemove = GetDlgItem(kRemove);
    // Until OnInitDialog has attached both grids there is nothing to lay out, and a minimized
    // window has no size to share.
    if (pPortsFrame == nullptr || pEventsFrame == nullptr || pAdd == nullptr || pRemove == nullptr ||
        m_gridPorts.GetSafeHwnd() == nullptr || m_gridEvents.GetSafeHwnd() == nullptr || cx <= 0 || cy <= 0)
        return;
    constexpr int kInset = 10;
    constexpr int kTitle = 20;
    const CRect portsFrame = ChildRectOf(*this, pPortsFrame);
    const int m = portsFrame.left;
    const CRect add = ChildRectOf(*this, pAdd);
    const CRect remove = ChildRectOf(*this, pRemove);
    const int hB = add.Height();
    // The two frames meet around the middle, moved down by a button's height to make room for Add
    // and Remove. With cy 400, buttons 20 high and m 10, the ports frame ends at 210 and the
    // events frame starts at 230.
    const int nPortsBottom = cy / 2 + hB - m;
    PlaceChild(pPortsFrame, m, portsFrame.top, cx - m, nPortsBottom);
    // The grid's bottom leaves room for the inset, the buttons and a margin. In the example above
    // it ends at 170, with the buttons from 180 to 200.
    PlaceChild(&m_gridPorts, m + kInset, portsFrame.top + kTitle, cx - m - kInset, nPortsBottom - kInset - hB - m);
    // Add and Remove keep their sizes and gap, the gap in the middle.
    const int nGap = remove.left - add.right;
    const int nButtonsBottom = nPortsBottom - kInset;
    // The halves of the gap are worked out so that an odd gap keeps its full size: 7 becomes 3 on
    // the left and 4 on the right.
    PlaceChild(pAdd, cx / 2 - nGap / 2 - add.Width(), nButtonsBottom - hB, cx / 2 - nGap / 2, nButtonsBottom);
    PlaceChild(pRemove, cx / 2 + (nGap - nGap / 2), nButtonsBottom - hB, cx / 2 + (nGap - nGap / 2) + remove.Width(),
               nButtonsBottom);
    const int nEventsTop = cy / 2 + hB + m;
    PlaceChild(pEventsFrame, m, nEventsTop, cx - m, cy - m);
    PlaceChild(&m_gridEvents, m + kInset, nEventsTop + kTitle, cx - m - kInset, cy - m - kInset);
}

BOOL CTmplPropPagePorts::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_gridPorts.SubclassDlgItem(kPortsGrid, this);
    SetUpPortsGrid(m_gridPorts);
    m_gridPorts.SetColCount(2);
    CRect rect;
    m_gridPorts.GetClientRect(&rect);
    // The width left of the 16 for the row header is halved, and the type column takes the odd
    // pixel. A width of 317 gives 150 and 151; a very narrow grid still gets 40 for each.
    const int nFirst = std::max(40, (rect.Width() - 16) / 2);
    m_gridPorts.SetColWidth(kPortNameCol, kPortNameCol, nFirst);
    m_gridPorts.SetColWidth(kPortTypeCol, kPortTypeCol, std::max(40, rect.Width() - 16 - nFirst));
    m_gridPorts.SetValueRange(CGridRange(0, kPortNameCol), AppString(IDS_PORT_NAME_HEADER));
    m_gridPorts.SetValueRange(CGridRange(0, kPortTypeCol), AppString(IDS_PORT_TYPE_HEADER));
    m_gridEvents.SubclassDlgItem(kEventsGrid, this);
    SetUpPortsGrid(m_gridEvents);
    m_gridEvents.AddActionStyle(0, ZTGRID_AS_DISPLAYTEXT);
    // Only the port column is there at first, as the verbs are not known until data is loaded.
    m_gridEvents.SetColCount(1);
    m_gridEvents.SetValueRange(CGridRange(0, kPortNameCol), AppString(IDS_EVENTS_PORT_HEADER));
    return TRUE;
}

CString CTmplPropPagePorts::ScenarioChoices() const
{
    return ChoicesOf(kNoScenario, m_scenarios);
}

CString CTmplPropPagePorts::TypeChoices() const
{
    return ChoicesOf(nullptr, m_types);
}

void CTmplPropPagePorts::SetVerbColumns()
{
    // The column count is the verbs plus the port name. With three verbs and a width of 416, the
    // 400 beside the row header make four columns of 100. The added one also keeps the division
    // valid when there are no verbs.
    const ROWCOL nVerbs = static_cast<ROWCOL>(m_verbs.size());
    m_gridEvents.SetColCount(nVerbs + 1);
    CRect rect;
    m_gridEvents.GetClientRect(&rect);
    const int nWidth = std::max(40, (rect.Width() - 16) / static_cast<int>(nVerbs + 1));
    m_gridEvents.SetColWidth(1, nVerbs + 1, nWidth);
    m_gridEvents.SetValueRange(CGridRange(0, kPortNameCol), AppString(IDS_EVENTS_PORT_HEADER));
    for (ROWCOL j = 0; j < nVerbs; ++j)
        m_gridEvents.SetValueRange(CGridRange(0, kFirstEventCol + j), m_verbs[j]);
}

bool CTmplPropPagePorts::TransferData(bool bSave, TemplateSheetData& data)
{
    // The setting is read again at every transfer, so a change takes effect at the next load or
    // save. Without an entry, lists open on a click.
    const bool bDropDown = CZTUtilWinRegistry().GetProfileIntA("Preferences", "grdDDOn", 1) != 0;
    m_gridPorts.SetDropDownOnClick(bDropDown);
    m_gridEvents.SetDropDownOnClick(bDropDown);
    if (!bSave) {
        // These copies outlive the load: OnAddPort builds its cells from them, and the save names
        // the verbs by them. They have to be set before SetVerbColumns and the choice lists below.
        m_verbs = data.ports.verbs;
        m_scenarios = data.ports.scenarios;
        m_types = data.ports.types;
        m_loadedNames.clear();
        SetVerbColumns();
        const ROWCOL nRows = static_cast<ROWCOL>(data.ports.rows.size());
        // Both grids get the same number of rows, which is what makes one row number stand for one
        // port in both.
        m_gridPorts.SetRowCount(nRows);
        m_gridEvents.SetRowCount(nRows);
        ROWCOL nRow = 1;
        for (const PortRow& port : data.ports.rows) {
            m_loadedNames.push_back(port.strName);
            // A loaded port's name is never edited; a new one's is typed.
            m_gridPorts.SetStyleRange(CGridRange(nRow, kPortNameCol),
                                      CGridStyle().SetControl(GRID_IDS_CTRL_STATIC).SetValue(port.strName));
            m_gridPorts.SetStyleRange(
                CGridRange(nRow, kPortTypeCol),
                CGridStyle().SetControl(GRID_IDS_CTRL_COMBOBOX).SetChoiceList(TypeChoices()).SetValue(port.strType));
            m_gridEvents.SetStyleRange(CGridRange(nRow, kPortNameCol),
                                       CGridStyle().SetControl(GRID_IDS_CTRL_STATIC).SetValue(port.strName));
            // Verbs are matched by position and not by name, so a port's verbs must be in the
            // order of the headings. The loop stops at the shorter of the two lists.
            for (ROWCOL j = 0; j < m_verbs.size() && j < port.verbs.size(); ++j) {
                const CString& strValue = port.verbs[j].second;
                // A verb the port does not offer becomes a static cell, so no scenario can be
                // chosen for it. Its text is read back as it stands on a save.
                if (strValue == kVerbNotAvailable)
                    m_gridEvents.SetStyleRange(CGridRange(nRow, kFirstEventCol + j),
                                               CGridStyle()
                                                   .SetControl(GRID_IDS_CTRL_STATIC)
                                                   .SetValue(kVerbNotAvailable)
                                                   .SetTextColor(kNotAvailableText));
                else
                    m_gridEvents.SetStyleRange(CGridRange(nRow, kFirstEventCol + j),
                                               CGridStyle()
                                                   .SetControl(GRID_IDS_CTRL_COMBOBOX)
                                                   .SetChoiceList(ScenarioChoices())
                                                   .SetValue(strValue)
                                                   .SetTextColor(strValue == kNoScenario ? kNoneText : kScenarioText));
            }
            ++nRow;
        }
        return true;
    }
    // A cell still being edited is closed first, so that its value is among those read below.
    m_gridPorts.EndEditing();
    m_gridEvents.EndEditing();
    // The rows are gathered apart from the sheet's data, so a port without a name or type ends the
    // save with the old ports still in place.
    std::vector<PortRow> rows;
    for (ROWCOL nRow = 1; nRow <= m_gridPorts.GetRowCount(); ++nRow) {
        PortRow row;
        row.strName = m_gridPorts.GetValueRowCol(nRow, kPortNameCol);
        row.strType = m_gridPorts.GetValueRowCol(nRow, kPortTypeCol);
        // The first incomplete port stops the save. The page is brought to the front and the row
        // selected, so the message's row number can be matched to the grid.
        if (row.strName.IsEmpty() || row.strType.IsEmpty()) {
            if (CPropertySheet* pSheet = GetSheet())
                pSheet->SetActivePage(this);
            m_gridPorts.ClearSelection();
            m_gridPorts.SelectRange(CGridRange().SetRows(nRow));
            AfxMessageBoxF(MB_OK | MB_ICONSTOP, AppString(IDS_PORT_INCOMPLETE).GetString(), static_cast<int>(nRow));
            return false;
        }
        for (ROWCOL j = 0; j < m_verbs.size(); ++j) {
            CString strValue =
                nRow <= m_gridEvents.GetRowCount() ? m_gridEvents.GetValueRowCol(nRow, kFirstEventCol + j) : CString();
            // An empty cell is stored as "<None>", so that a verb without a scenario always has
            // the same text.
            row.verbs.emplace_back(m_verbs[j], strValue.IsEmpty() ? CString(kNoScenario) : strValue);
        }
        rows.push_back(row);
    }
    // Scenarios and types are not written back, as this page only offers them for choice.
    data.ports.verbs = m_verbs;
    data.ports.rows = rows;
    return true;
}

// Looks at the grid and not at the loaded data, so it also finds ports added since the load and no
// longer finds those removed. Case is ignored: "In" is taken when "IN" is there.
bool CTmplPropPagePorts::HasPortNamed(const CString& strName)
{
    for (ROWCOL nRow = 1; nRow <= m_gridPorts.GetRowCount(); ++nRow)
        if (m_gridPorts.GetValueRowCol(nRow, kPortNameCol).CompareNoCase(strName) == 0)
            return true;
    return false;
}

void CTmplPropPagePorts::OnAddPort()
{
    CDlgPortName dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    // If "Input" was loaded and then removed, typing "input" gives "Input" again, with the loaded
    // spelling.
    CString strName = dialog.m_strName;
    // A port removed since the load comes back under its own name.
    for (const CString& strLoaded : m_loadedNames)
        if (strLoaded.CompareNoCase(strName) == 0)
            strName = strLoaded;
    const ROWCOL nRow = m_gridPorts.GetRowCount() + 1;
    m_gridPorts.SetRowCount(nRow);
    m_gridPorts.SetStyleRange(CGridRange(nRow, kPortNameCol),
                              CGridStyle().SetControl(GRID_IDS_CTRL_EDIT).SetValue(strName));
    // The type starts out empty, and a save is refused until one is chosen.
    m_gridPorts.SetStyleRange(
        CGridRange(nRow, kPortTypeCol),
        CGridStyle().SetControl(GRID_IDS_CTRL_COMBOBOX).SetChoiceList(TypeChoices()).SetValue(""));
    // The events grid has to grow along with the ports grid, or the new port would have no row for
    // its scenarios.
    m_gridEvents.SetRowCount(nRow);
    m_gridEvents.SetStyleRange(CGridRange(nRow, kPortNameCol),
                               CGridStyle().SetControl(GRID_IDS_CTRL_STATIC).SetValue(strName));
    // A new port offers a choice for every loaded verb, each starting at "<None>".
    for (ROWCOL j = 0; j < m_verbs.size(); ++j)
        m_gridEvents.SetStyleRange(
            CGridRange(nRow, kFirstEventCol + j),
            CGridStyle().SetControl(GRID_IDS_CTRL_COMBOBOX).SetChoiceList(ScenarioChoices()).SetValue(kNoScenario));
}

void CTmplPropPagePorts::OnRemovePort()
{
    std::vector<ROWCOL> rows = m_gridPorts.GetSelectedRows();
    if (rows.empty())
        return;
    // Every selected port goes from both grids, the last first, so that
    // row r of both stays the same port.
    std::sort(rows.begin(), rows.end());
    // Both grids finish editing before rows go, so that no open cell is left in a row being
    // removed.
    m_gridPorts.EndEditing();
    m_gridEvents.EndEditing();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        // The name is read before the row goes, as the events grid is checked against it
        // afterwards.
        const CString strName = m_gridPorts.GetValueRowCol(*it, kPortNameCol);
        m_gridPorts.RemoveRows(*it, *it);
        if (*it <= m_gridEvents.GetRowCount() && m_gridEvents.GetValueRowCol(*it, kPortNameCol) == strName)
            m_gridEvents.RemoveRows(*it, *it);
    }
    m_gridPorts.ClearSelection();
    m_gridEvents.ClearSelection();
    // The rows are sorted, so the front is the topmost one removed. After removing 3 and 6, row 2
    // is selected; after removing 1, the new row 1 is, if there is one.
    const ROWCOL nAbove = std::max<ROWCOL>(1, rows.front() - 1);
    if (nAbove <= m_gridPorts.GetRowCount())
        m_gridPorts.SelectRange(CGridRange().SetRows(nAbove));
}

} // namespace flowconvert
