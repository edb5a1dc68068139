/*
 * Gives the property grids their shared setup and their check of typed numbers. A derived grid's
 * initial update registers the cell controls, lays out the header from a column table, and adds a
 * key filter and a context menu. Cells then refer to the controls by id. The limits and refusal
 * text of a spin cell travel in its style, and OnValidateCell reads them back when an edit is to
 * be accepted.
 */
#include <connwrightpropgrid/cpropgridbase.h>

#include "propgrid_p.h"

#include <utils/cheaderbtncontrol.h>

#include <afx/cmenu.h>
#include <afx/msgbox.h>
#include <gridkit/cgridcontrol.h>

#include <QFontMetrics>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace connwright {
namespace {

// The room a header button leaves beside its text: the left margin and the
// sort mark at the right, and a little air.
constexpr int kHeaderTextMargins = 3 + 16 + 6;

CZTGridWndPlus::Options PropGridOptions()
{
    CZTGridWndPlus::Options options;
    options.rowValue = CZTGridWndPlus::RowValueStore::ChoiceList;
    options.clipboard = CZTGridWndPlus::ClipboardRules::ProtectReadOnly;
    return options;
}

} // namespace

IMPLEMENT_DYNAMIC(CPropGridBase, CZTGridWndPlus)

CPropGridBase::CPropGridBase() : CZTGridWndPlus(PropGridOptions()) {}

CPropGridBase::~CPropGridBase() = default;

void CPropGridBase::SetColumnFromTable(ROWCOL nCol, int nWidth, const CString& strTitle)
{
    // Stays 0 without a table widget, so the given width wins. A title 90 pixels wide needs 90 +
    // 25 = 115, so a table width of 100 becomes 115.
    int nTitle = 0;
    if (QWidget* pTable = GetGridWidget())
        nTitle = QFontMetrics(pTable->font()).horizontalAdvance(QString::fromUtf8(strTitle.GetString())) +
                 kHeaderTextMargins;
    SetColWidth(nCol, nCol, std::max(nWidth, nTitle));
    SetValueRange(CGridRange(0, nCol), strTitle);
}

void CPropGridBase::SetColumnsFromTable(UserPropColArray& columns, ROWCOL nLastCol)
{
    SetColCount(nLastCol);
    if (columns.GetSize() == 0)
        CUserPropColumns();
    // Ends at whichever is shorter, the grid or the table; a null entry leaves its column as it
    // was.
    for (ROWCOL nCol = 0; nCol <= nLastCol && static_cast<INT_PTR>(nCol) < columns.GetSize(); ++nCol) {
        if (UserPropCol* pColumn = columns[nCol])
            SetColumnFromTable(nCol, pColumn->width, pColumn->title);
    }
    RegisterControl(kCtrlHeaderButton, new CHeaderBtnControl(this));
    SetStyleRange(CGridRange().SetRows(0), CGridStyle().SetControl(kCtrlHeaderButton));
}

void CPropGridBase::FilterGridKeys(std::function<bool(int nKey, bool bShift)> onKey)
{
    if (QWidget* pTable = GetGridWidget()) {
        auto* pFilter = new propgrid::CGridKeyFilter(std::move(onKey));
        // The table widget owns the filter, so Qt deletes both together.
        pFilter->setParent(pTable);
        pTable->installEventFilter(pFilter);
    }
}

void CPropGridBase::LoadContextMenu(UINT nMenuId, CWnd* pTarget)
{
    propgrid::CPropGridResources resources;
    auto* pMenu = new CMenu;
    // A loaded menu is handed to SetContextMenu; one that failed to load is still ours and is
    // deleted here.
    if (pMenu->LoadMenu(nMenuId))
        SetContextMenu(pMenu, pTarget);
    else
        delete pMenu;
}

void CPropGridBase::RegisterCellControls()
{
    RegisterControl(kCtrlEdit, new CGridEditControl(this, kCtrlEdit));
    RegisterControl(kCtrlStatic, new CGridStatic(this, kCtrlStatic));
    RegisterControl(kCtrlSpinEdit, new CGridEditControl(this, kCtrlSpinEdit));
    RegisterControl(kCtrlCellCheckBox, new CGridCheckBox(this, kCtrlCellCheckBox));
    RegisterControl(kCtrlCheckBox, new CGridCheckBox(this, kCtrlCheckBox));
    RegisterControl(kCtrlChoiceList, new CGridComboBox(this, kCtrlChoiceList));
}

void CPropGridBase::OnGridInitialUpdate()
{
    CZTGridWndPlus::OnGridInitialUpdate();
    RegisterCellControls();
}

bool CPropGridBase::ParseWholeNumber(const CString& strText, int& nValue)
{
    return propgrid::ParseInt32(strText, nValue);
}

BOOL CPropGridBase::OnValidateCell(ROWCOL nRow, ROWCOL nCol)
{
    const CGridStyle style = ComposeStyleRowCol(nRow, nCol);
    CString strTyped;
    if (style.GetControl() != kCtrlSpinEdit || !GetEditText(strTyped))
        return CZTGridWndPlus::OnValidateCell(nRow, nCol);
    int nMin = 0, nMax = 0, nValue = 0;
    const bool bHasMin = ParseWholeNumber(style.GetUserAttribute(kUaSpinMinimum), nMin);
    const bool bHasMax = ParseWholeNumber(style.GetUserAttribute(kUaSpinMaximum), nMax);
    strTyped.Trim();
    // Empty text passes, and a limit that does not parse is no limit: with minimum 1 and no
    // maximum, 0 is refused and 500 passes. Text that is no whole number is refused even without
    // limits.
    const bool bAccepted = strTyped.IsEmpty() || (ParseWholeNumber(strTyped, nValue) && (!bHasMin || nValue >= nMin) &&
                                                  (!bHasMax || nValue <= nMax));
    if (bAccepted)
        return CZTGridWndPlus::OnValidateCell(nRow, nCol);
    AfxMessageBox(style.GetUserAttribute(kUaSpinMessage), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

} // namespace connwright
