/*
 * Edits a property's possible values in a grid, one row per value, with a second column marking
 * the defaults. LoadValues fills the rows from the property, the menu commands change them through
 * CPropertyValueDlg, and SaveValues writes them back into the same property. The type and maximum
 * length are read from the owner window's controls whenever a value is asked for, so the owner
 * must hold those controls. Changes are reported to the owner through NotifyModified.
 */
#include <flowwrightdiagram/cpropertyvaluesgrid.h>

#include <flowwrightdiagram/cpropertyvaluedlg.h>

#include "diagram_p.h"
#include "flowwrightdiagramres.h"

#include <flowwrightmodel/guirecords.h>
#include <suitevaluerules/valuerules.h>

#include <afx/ccombobox.h>
#include <afx/msgbox.h>

#include <gridkit/cgridcontrol.h>
#include <gridkit/cgridrange.h>
#include <gridkit/cgridstyle.h>

#include <cstdlib>

namespace flowwright {
namespace {

constexpr int kValueColumnWidth = 180;
constexpr int kDefaultColumnWidth = 66;

bool IsBooleanType(const CString& strType)
{
    return strType.CompareNoCase("Boolean") == 0;
}

// The text of a value as the grid shows it.
CString ValueText(const CGUIPropertyValue& value)
{
    return value.IsRange() ? suite::MakeRangeText(value.GetMin(), value.GetMax()) : value.GetValue();
}

} // namespace

BEGIN_MESSAGE_MAP(CPropertyValuesGrid, ZTPropertyValueGrid)
    ON_COMMAND(ID_VALUE_APPEND, OnAppendValue)
    ON_COMMAND(ID_VALUE_INSERT, OnInsertValue)
    ON_COMMAND(ID_VALUE_DELETE, OnDeleteValues)
    ON_COMMAND(ID_VALUE_EDIT, OnEditValue)
    ON_UPDATE_COMMAND_UI(ID_VALUE_APPEND, OnUpdateAppendValue)
    ON_UPDATE_COMMAND_UI(ID_VALUE_INSERT, OnUpdateInsertValue)
    ON_UPDATE_COMMAND_UI(ID_VALUE_DELETE, OnUpdateDeleteValues)
    ON_UPDATE_COMMAND_UI(ID_VALUE_EDIT, OnUpdateEditValue)
END_MESSAGE_MAP()

CPropertyValuesGrid::CPropertyValuesGrid() = default;

CPropertyValuesGrid::~CPropertyValuesGrid() = default;

void CPropertyValuesGrid::InitGrid()
{
    SetRowCount(0);
    SetColCount(2);
    SetColWidth(0, 0, kRowHeaderWidth);
    SetColWidth(kValueCol, kValueCol, kValueColumnWidth);
    SetColWidth(kDefaultCol, kDefaultCol, kDefaultColumnWidth);
    SetStyleRange(CGridRange(0, kValueCol), CGridStyle().SetValue(FlowwrightDiagramString(IDS_VALUE_COLUMN)));
    SetStyleRange(CGridRange(0, kDefaultCol), CGridStyle().SetValue(FlowwrightDiagramString(IDS_DEFAULT_COLUMN)));
    // Must stand before LoadContextMenu, so that the menu is looked up while this library's
    // resources are current.
    CFlowwrightDiagramResources resources;
    LoadContextMenu(IDR_PROPERTY_VALUES_MENU);
}

// Keeps both pointers for SaveValues and OwnerType, so the owner and the property must outlive
// their use here.
void CPropertyValuesGrid::LoadValues(CWnd* pOwner, CGUIProperty* pProperty)
{
    // Emptied before the null check, so a call without a property clears the rows of the one
    // before.
    SetRowCount(0);
    m_pOwner = pOwner;
    m_pProperty = pProperty;
    if (pOwner == nullptr || pProperty == nullptr)
        return;
    const auto nRows = static_cast<ROWCOL>(pProperty->m_possibleValues.GetSize());
    SetRowCount(nRows);
    PrepareRows(1, nRows);
    // Rows count from 1 because row 0 is the header: row 1 shows element 0.
    for (ROWCOL nRow = 1; nRow <= nRows; ++nRow)
        SetCellText(nRow, kValueCol, ValueText(pProperty->m_possibleValues[static_cast<INT_PTR>(nRow - 1)]));
    bool bUnmatched = false;
    for (INT_PTR i = 0; i < pProperty->m_defaultValues.GetSize(); ++i) {
        // A default is tied to its row by its displayed text, ranges included. Row 0 is the
        // header, so 0 can stand for no match.
        const ROWCOL nMatch = FindValueRow(ValueText(pProperty->m_defaultValues[i]));
        if (nMatch == 0)
            bUnmatched = true;
        else
            SetValueRange(CGridRange(nMatch, kDefaultCol), "1");
    }
    // A default without a row cannot be marked and would be lost at the next save, so the owner
    // hears of a change before the user has edited anything.
    if (bUnmatched)
        NotifyModified();
}

// Replaces both lists with the rows' content. It checks no value against a type; ValidateValues
// does that separately. Without a loaded property and owner it returns false and touches nothing.
bool CPropertyValuesGrid::SaveValues(bool bRangesAllowed)
{
    if (m_pProperty == nullptr || m_pOwner == nullptr)
        return false;
    m_pProperty->m_possibleValues.RemoveAll();
    m_pProperty->m_defaultValues.RemoveAll();
    for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow) {
        const CString strText = GetValueRowCol(nRow, kValueCol);
        CString strMin;
        CString strMax;
        // Where ranges are not allowed the split is skipped, and the cell's text is stored whole
        // as one value.
        CGUIPropertyValue value = bRangesAllowed && suite::SplitRangeText(strText, strMin, strMax)
                                      ? CGUIPropertyValue::Range(strMin, strMax)
                                      : CGUIPropertyValue::Value(strText);
        m_pProperty->m_possibleValues.Add(value);
        // A marked cell holds "1"; atol turns empty text into 0, so an unmarked row adds no
        // default.
        if (std::atol(GetValueRowCol(nRow, kDefaultCol)) != 0)
            m_pProperty->m_defaultValues.Add(value);
    }
    return true;
}

// Stops at the first refused row, so one message appears however many rows are bad. A grid without
// rows passes.
bool CPropertyValuesGrid::ValidateValues(const CString& strType)
{
    const bool bOrdered = suite::IsOrderedType(strType);
    for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow) {
        const CString strText = GetValueRowCol(nRow, kValueCol);
        // Starts as the whole text because an unordered type skips the split and is checked as a
        // single value.
        CString strFirst = strText;
        CString strSecond;
        bool bAccepted = false;
        if (bOrdered && suite::SplitRangeText(strText, strFirst, strSecond))
            bAccepted = suite::CheckTypedValue(strType, strFirst) && suite::CheckTypedValue(strType, strSecond);
        else
            bAccepted = suite::CheckTypedValue(strType, strFirst);
        if (!bAccepted) {
            AfxMessageBox(FlowwrightDiagramString(IDS_VALUE_REFUSED), MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    return true;
}

// Discards the present rows and puts up the fixed pair, with "true" as the default.
void CPropertyValuesGrid::SetBooleanValues()
{
    SetRowCount(2);
    PrepareRows(1, 2);
    SetCellText(1, kValueCol, "true");
    SetCellText(2, kValueCol, "false");
    SetValueRange(CGridRange(1, kDefaultCol), "1");
    SetStyleRange(CGridRange(1, kDefaultCol, 2, kDefaultCol), CGridStyle().SetReadOnly(TRUE));
}

void CPropertyValuesGrid::NotifyModified()
{
    TellOwner();
}

// Empty when there is no owner, no type box or no chosen entry; AskValue and CanChangeValues both
// take that as a refusal.
CString CPropertyValuesGrid::OwnerType() const
{
    CString strType;
    auto* pBox = m_pOwner != nullptr ? static_cast<CComboBox*>(m_pOwner->GetDlgItem(IDC_OWNER_TYPE)) : nullptr;
    if (pBox == nullptr)
        return strType;
    const int nChosen = pBox->GetCurSel();
    if (nChosen >= 0)
        pBox->GetLBText(nChosen, strType);
    return strType;
}

// Changes strValue only when the dialog ends with OK. With bNew set the dialog opens empty,
// whatever strValue holds.
bool CPropertyValuesGrid::AskValue(CString& strValue, bool bNew)
{
    const CString strType = OwnerType();
    if (strType.IsEmpty())
        return false;
    // -1 tells the dialog there is no limit; it stays so for other types and for an empty length
    // box.
    int nMaxLength = -1;
    if (strType.CompareNoCase("String") == 0) {
        CString strLength;
        m_pOwner->GetDlgItemText(IDC_OWNER_MAX_LENGTH, strLength);
        strLength.Trim();
        if (!strLength.IsEmpty())
            nMaxLength = std::atoi(strLength);
    }
    CPropertyValueDlg dlg(strType, nMaxLength, this);
    if (!bNew)
        dlg.m_strValue = strValue;
    if (dlg.DoModal() != IDOK)
        return false;
    strValue = dlg.m_strValue;
    return true;
}

bool CPropertyValuesGrid::CanChangeValues()
{
    const CString strType = OwnerType();
    return m_bEditable && !strType.IsEmpty() && !IsBooleanType(strType);
}

void CPropertyValuesGrid::OnAppendValue()
{
    CString strValue;
    if (!CanAppendValue() || !AskValue(strValue, true))
        return;
    const ROWCOL nRow = GetRowCount() + 1;
    SetRowCount(nRow);
    PrepareRows(nRow, nRow);
    SetCellText(nRow, kValueCol, strValue);
    NotifyModified();
}

void CPropertyValuesGrid::OnInsertValue()
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    CString strValue;
    // The row is fixed before the dialog opens, and a cancelled dialog leaves the grid untouched.
    if (!CanInsertValue() || !GetCommandCell(nRow, nCol) || !AskValue(strValue, true))
        return;
    InsertRows(nRow, 1);
    PrepareRows(nRow, nRow);
    SetCellText(nRow, kValueCol, strValue);
    NotifyModified();
}

void CPropertyValuesGrid::OnDeleteValues()
{
    if (!CanDeleteValues())
        return;
    // 0 means that no row was removed, so the owner is not told of a change.
    const ROWCOL nFirst = RemoveSelectedRows();
    if (nFirst == 0)
        return;
    // The row before stays selected, so a further Delete goes on upwards.
    if (nFirst > 1)
        SelectRange(CGridRange(nFirst - 1, 0, nFirst - 1, kDefaultCol));
    NotifyModified();
}

void CPropertyValuesGrid::OnEditValue()
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    if (!CanEditValue() || !GetCommandCell(nRow, nCol))
        return;
    CString strValue = GetValueRowCol(nRow, kValueCol);
    if (!AskValue(strValue, false))
        return;
    SetCellText(nRow, kValueCol, strValue);
    NotifyModified();
}

void CPropertyValuesGrid::OnModifyCell(ROWCOL nRow, ROWCOL nCol)
{
    ZTPropertyValueGrid::OnModifyCell(nRow, nCol);
    // The header row and the value column are left out; the commands that set a value's text
    // notify the owner themselves.
    if (nCol == kDefaultCol && nRow >= 1 && nRow <= GetRowCount())
        NotifyModified();
}

} // namespace flowwright
