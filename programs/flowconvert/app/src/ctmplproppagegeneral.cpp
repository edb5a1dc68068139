/*
 * Edits a template's name, description, package, transaction level and properties on one property
 * page. OnInitDialog attaches the control members to the dialog and sets up the grid and the level
 * list. TransferData copies the sheet's data into the controls, or reads it back; reading back
 * stops at a property that is there twice, before any of the sheet's data is changed. Add and
 * Remove work on the grid alone, so their effect reaches the data only with the next save.
 */
#include <flowconvertapp/ctmplproppagegeneral.h>
#include <flowconvertapp/templatesheetdata.h>

#include "flowconvertapp_p.h"
#include "flowconvertres.h"

#include <flowconvertmodel/templateproperties.h>

#include <utils/afxmessageboxf.h>
#include <utils/childplace.h>

#include <afx/msgbox.h>

#include <algorithm>

namespace flowconvert {
namespace {

// Column 0 is the narrow row header, so the data columns count from 1.
constexpr ROWCOL kPropertyNameCol = 1;
constexpr ROWCOL kPropertyValueCol = 2;
constexpr ROWCOL kPropertyDescriptionCol = 3;

// The levels in the list's order; the template keeps the text shown.
constexpr const char* kTransactionLevels[] = {"None", "Minimal Effort", "Best Effort", "Stringent"};

// Returns the text by value, so that TransferData can assign it directly to a field.
CString WindowTextOf(const CWnd& wnd)
{
    CString strText;
    wnd.GetWindowText(strText);
    return strText;
}

} // namespace

BEGIN_MESSAGE_MAP(CTmplPropPageGeneral, CPropertyPage)
    ON_BN_CLICKED(kAdd, OnAddProperty)
    ON_BN_CLICKED(kRemove, OnRemoveProperty)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CTmplPropPageGeneral::CTmplPropPageGeneral() : CPropertyPage(kTemplate) {}

CTmplPropPageGeneral::~CTmplPropPageGeneral() = default;

void CTmplPropPageGeneral::OnSize(UINT nType, int cx, int cy)
{
    CPropertyPage::OnSize(nType, cx, cy);
    CWnd* pFrame = GetDlgItem(kFrame);
    CWnd* pAdd = GetDlgItem(kAdd);
    CWnd* pRemove = GetDlgItem(kRemove);
    // Size messages may come before OnInitDialog has attached the edits, and a minimized window
    // reports a size of 0.
    if (m_editDescription.GetSafeHwnd() == nullptr || m_editPackage.GetSafeHwnd() == nullptr || pFrame == nullptr ||
        pAdd == nullptr || pRemove == nullptr || cx <= 0 || cy <= 0)
        return;
    // The frame's left edge is the margin all round.
    const CRect frame = ChildRectOf(*this, pFrame);
    const int m = frame.left;
    // These two keep their place and height; only the right edge follows the window.
    for (CEdit* pEdit : {&m_editName, &m_editDescription}) {
        const CRect rect = ChildRectOf(*this, pEdit);
        PlaceChild(pEdit, rect.left, rect.top, cx - m, rect.bottom);
    }
    // The bottom row moves down together, the package m above the bottom.
    const CRect package = ChildRectOf(*this, &m_editPackage);
    // The shift is measured from where the package edit is now, so it works for growing and
    // shrinking alike. With cy 400, m 10 and a bottom at 350, the row moves down by 40; a smaller
    // window gives a negative shift.
    const int nShift = cy - m - package.bottom;
    for (UINT nID : {kLevelCaption, kLevel, kPackageCaption}) {
        CWnd* pWnd = GetDlgItem(nID);
        const CRect rect = ChildRectOf(*this, pWnd);
        PlaceChild(pWnd, rect.left, rect.top + nShift, rect.right, rect.bottom + nShift);
    }
    const int nPackageTop = package.top + nShift;
    PlaceChild(&m_editPackage, package.left, nPackageTop, cx - m, cy - m);
    // The frame ends two margins above the package row, and the buttons and grid below are placed
    // from this edge upwards.
    const int nFrameBottom = nPackageTop - 2 * m;
    PlaceChild(pFrame, m, frame.top, cx - m, nFrameBottom);
    // Add and Remove keep their sizes and gap, the gap in the middle.
    const CRect add = ChildRectOf(*this, pAdd);
    const CRect remove = ChildRectOf(*this, pRemove);
    const int nGap = remove.left - add.right;
    const int nButtonsTop = nFrameBottom - m - add.Height();
    // An odd gap is split unevenly but kept whole. With cx 300 and a gap of 7, Add ends at 147 and
    // Remove starts at 154.
    PlaceChild(pAdd, cx / 2 - nGap / 2 - add.Width(), nButtonsTop, cx / 2 - nGap / 2, nButtonsTop + add.Height());
    PlaceChild(pRemove, cx / 2 + (nGap - nGap / 2), nButtonsTop, cx / 2 + (nGap - nGap / 2) + remove.Width(),
               nButtonsTop + remove.Height());
    const CRect grid = ChildRectOf(*this, &m_gridProperties);
    // The grid's distance from the frame's left edge is used on the right as well, which keeps it
    // centred in the frame.
    const int nInset = grid.left - m;
    PlaceChild(&m_gridProperties, grid.left, grid.top, cx - m - nInset, nButtonsTop - m);
}

BOOL CTmplPropPageGeneral::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The members have no window until they are attached, so this comes before they are used
    // below.
    m_editName.SubclassDlgItem(kName, this);
    m_editDescription.SubclassDlgItem(kDescription, this);
    m_comboTransactionLevel.SubclassDlgItem(kLevel, this);
    m_editPackage.SubclassDlgItem(kPackage, this);
    m_gridProperties.SubclassDlgItem(kGrid, this);
    m_gridProperties.Initialize();
    m_gridProperties.EnableRowSelection(TRUE);
    // The count leaves out row 0, which holds the headings, so the grid starts out with headings
    // alone.
    m_gridProperties.SetRowCount(0);
    m_gridProperties.SetColCount(3);
    m_gridProperties.SetColWidth(0, 0, 16);
    m_gridProperties.SetColWidth(kPropertyNameCol, kPropertyNameCol, 110);
    m_gridProperties.SetColWidth(kPropertyValueCol, kPropertyValueCol, 120);
    m_gridProperties.SetColWidth(kPropertyDescriptionCol, kPropertyDescriptionCol, 140);
    m_gridProperties.SetValueRange(CGridRange(0, kPropertyNameCol), AppString(IDS_PROPERTY_NAME_HEADER));
    m_gridProperties.SetValueRange(CGridRange(0, kPropertyValueCol), AppString(IDS_PROPERTY_VALUE_HEADER));
    m_gridProperties.SetValueRange(CGridRange(0, kPropertyDescriptionCol), AppString(IDS_PROPERTY_DESCRIPTION_HEADER));
    // Emptying the list first leaves just the levels below, whatever entries the dialog resource
    // brought along.
    m_comboTransactionLevel.ResetContent();
    for (const char* pszLevel : kTransactionLevels)
        m_comboTransactionLevel.AddString(pszLevel);
    return TRUE;
}

bool CTmplPropPageGeneral::TransferData(bool bSave, TemplateSheetData& data)
{
    if (!bSave) {
        // Setting the row count first makes the grid fit the new data, so rows of an earlier load
        // beyond it are gone.
        m_gridProperties.SetRowCount(static_cast<ROWCOL>(data.properties.size()));
        ROWCOL nRow = 1;
        for (const TemplateProperty& property : data.properties) {
            m_gridProperties.SetValueRange(CGridRange(nRow, kPropertyNameCol), property.strName);
            m_gridProperties.SetValueRange(CGridRange(nRow, kPropertyValueCol), property.strValue);
            m_gridProperties.SetValueRange(CGridRange(nRow, kPropertyDescriptionCol), property.strDescription);
            ++nRow;
        }
        m_editName.SetWindowText(data.general.strName);
        m_editDescription.SetWindowText(data.general.strDescription);
        m_editPackage.SetWindowText(data.general.strPackage);
        // A level that is not in the list gives -1, and selecting -1 leaves the combo box empty.
        // The loaded text is kept beside it, so a save can still return it.
        const int nLevel = m_comboTransactionLevel.FindStringExact(-1, data.general.strLevel);
        m_comboTransactionLevel.SetCurSel(nLevel);
        m_strLoadedLevel = data.general.strLevel;
        return true;
    }
    // A cell being typed in counts as typed.
    m_gridProperties.EndEditing();
    // The rows are gathered in a vector of their own, so a failed check leaves the sheet's
    // properties as they were.
    std::vector<TemplateProperty> rows;
    for (ROWCOL nRow = 1; nRow <= m_gridProperties.GetRowCount(); ++nRow)
        rows.push_back({m_gridProperties.GetValueRowCol(nRow, kPropertyNameCol),
                        m_gridProperties.GetValueRowCol(nRow, kPropertyValueCol),
                        m_gridProperties.GetValueRowCol(nRow, kPropertyDescriptionCol)});
    int nRow = -1;
    int nEarlier = -1;
    // The check comes before unnamed rows are dropped, because its results must still match the
    // grid. Index 0 in the vector is grid row 1, so a duplicate at index 3 is selected as row 4.
    if (FindDuplicateProperty(rows, nRow, nEarlier)) {
        // The save may have been started from another page, so this one is brought to the front to
        // show the two rows.
        if (CPropertySheet* pSheet = GetSheet())
            pSheet->SetActivePage(this);
        m_gridProperties.ClearSelection();
        m_gridProperties.SelectRange(CGridRange().SetRows(static_cast<ROWCOL>(nEarlier) + 1));
        m_gridProperties.SelectRange(CGridRange().SetRows(static_cast<ROWCOL>(nRow) + 1));
        AfxMessageBoxF(MB_OK | MB_ICONSTOP, AppString(IDS_PROPERTY_TWICE).GetString(),
                       rows[static_cast<size_t>(nRow)].strName.GetString());
        return false;
    }
    // Rows without a name are dropped.
    rows.erase(
        std::remove_if(rows.begin(), rows.end(), [](const TemplateProperty& row) { return row.strName.IsEmpty(); }),
        rows.end());
    data.properties = rows;
    data.general.strName = WindowTextOf(m_editName);
    data.general.strDescription = WindowTextOf(m_editDescription);
    data.general.strPackage = WindowTextOf(m_editPackage);
    // A level the list does not name stays as the template had it.
    data.general.strLevel = m_strLoadedLevel;
    const int nLevel = m_comboTransactionLevel.GetCurSel();
    // Without a selection GetCurSel gives -1, and the loaded level set above stands.
    if (nLevel >= 0)
        m_comboTransactionLevel.GetLBText(nLevel, data.general.strLevel);
    return true;
}

void CTmplPropPageGeneral::OnAddProperty()
{
    // The new row is empty. If its name is never filled in, the next save drops it.
    m_gridProperties.SetRowCount(m_gridProperties.GetRowCount() + 1);
    m_gridProperties.Redraw();
}

void CTmplPropPageGeneral::OnRemoveProperty()
{
    std::vector<ROWCOL> rows = m_gridProperties.GetSelectedRows();
    if (rows.empty())
        return;
    // Only the rows selected go, the last first; rows between two selected
    // blocks stay.
    std::sort(rows.begin(), rows.end());
    const ROWCOL nFirst = rows.front();
    m_gridProperties.EndEditing();
    // Removing a row moves up those below it. With rows 2 and 5 selected, 5 goes first, so that 2
    // is still the right number; the other way round, 5 would be the former row 6.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        m_gridProperties.RemoveRows(*it, *it);
    m_gridProperties.ClearSelection();
    // The selection moves to the row above the first one removed. If row 1 went, the new row 1 is
    // selected, and if the grid is now empty nothing is.
    const ROWCOL nAbove = std::max<ROWCOL>(1, nFirst - 1);
    if (nAbove <= m_gridProperties.GetRowCount())
        m_gridProperties.SelectRange(CGridRange().SetRows(nAbove));
}

} // namespace flowconvert
