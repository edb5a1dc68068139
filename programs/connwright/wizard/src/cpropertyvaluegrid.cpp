// The possible-values grid of the template wizard's value tab.
#include <connwrightwizard/cpropertyvaluegrid.h>

#include <connwrightwizard/cdlgpropertyvalue.h>
#include <connwrightwizard/valuerules.h>

#include "connwrightwizardres.h"
#include "wizard_p.h"

#include <srvlink2/qvproperty.h>

#include <afx/msgbox.h>

#include <gridkit/cgridcontrol.h>
#include <gridkit/cgridrange.h>
#include <gridkit/cgridstyle.h>

#include <cstdio>

namespace connwright {
namespace {

constexpr int kValueColumnWidth = 100;
constexpr ROWCOL kRangeCol = 3;

CGridStyle ValueGridHeader(UINT nId)
{
    return CGridStyle().SetValue(ConnwrightWizardString(nId));
}

} // namespace

BEGIN_MESSAGE_MAP(CPropertyValueGrid, ZTPropertyValueGrid)
    ON_COMMAND(ID_VALUE_ADD, OnAddValue)
    ON_COMMAND(ID_VALUE_INSERT, OnInsertValue)
    ON_COMMAND(ID_VALUE_DELETE, OnDeleteValues)
    ON_COMMAND(ID_VALUE_EDIT, OnEditValue)
    ON_UPDATE_COMMAND_UI(ID_VALUE_ADD, OnUpdateAppendValue)
    ON_UPDATE_COMMAND_UI(ID_VALUE_INSERT, OnUpdateInsertValue)
    ON_UPDATE_COMMAND_UI(ID_VALUE_DELETE, OnUpdateDeleteValues)
    ON_UPDATE_COMMAND_UI(ID_VALUE_EDIT, OnUpdateEditValue)
END_MESSAGE_MAP()

CPropertyValueGrid::CPropertyValueGrid() = default;
CPropertyValueGrid::~CPropertyValueGrid() = default;

void CPropertyValueGrid::InitGrid()
{
    SetRowCount(0);
    SetColCount(3);
    SetColWidth(0, 0, kRowHeaderWidth);
    SetColWidth(kValueCol, kRangeCol, kValueColumnWidth);
    SetStyleRange(CGridRange(0, kValueCol), ValueGridHeader(IDS_VALUE_COLUMN));
    SetStyleRange(CGridRange(0, kDefaultCol), ValueGridHeader(IDS_DEFAULT_COLUMN));
    SetStyleRange(CGridRange(0, kRangeCol), ValueGridHeader(IDS_RANGE_COLUMN));
    SetDefaultRowHeight(kRowHeight);
    CConnwrightWizardResources resources;
    LoadContextMenu(IDR_PROPERTY_VALUE_MENU);
}

void CPropertyValueGrid::SetRow(ROWCOL nRow, const CString& strValue, const CString& strRange)
{
    SetCellText(nRow, kValueCol, strValue);
    SetCellText(nRow, kRangeCol, strRange);
}

void CPropertyValueGrid::LoadProperty(CWnd* pOwner, srvlink2::QvProperty* pProperty)
{
    SetRowCount(0);
    m_pOwner = pOwner;
    m_pProperty = pProperty;
    if (pOwner == nullptr || pProperty == nullptr)
        return;
    CArray<srvlink2::QvPropertyValue>& values = pProperty->GetPossibleValues();
    const auto nRows = static_cast<ROWCOL>(values.GetSize());
    SetRowCount(nRows);
    PrepareRows(1, nRows);
    for (ROWCOL nRow = 1; nRow <= nRows; ++nRow) {
        const srvlink2::QvPropertyValue& entry = values[static_cast<INT_PTR>(nRow - 1)];
        SetRow(nRow, entry.GetValue(),
               entry.IsRangeValue() ? MakeRangeText(entry.GetMinValue(), entry.GetMaxValue()) : CString());
    }
    CArray<srvlink2::QvPropertyValue>& defaults = pProperty->GetDefaultValues();
    bool bUnmatched = false;
    for (INT_PTR i = 0; i < defaults.GetSize(); ++i) {
        const srvlink2::QvPropertyValue& entry = defaults[i];
        const ROWCOL nMatch = FindValueRow(entry.GetValue());
        if (nMatch == 0) {
            bUnmatched = true;
            continue;
        }
        SetValueRange(CGridRange(nMatch, kDefaultCol), "1");
        SetRow(nMatch, GetValueRowCol(nMatch, kValueCol),
               entry.IsRangeValue() ? MakeRangeText(entry.GetMinValue(), entry.GetMaxValue()) : CString());
    }
    if (bUnmatched)
        NotifyOwner();
}

bool CPropertyValueGrid::SaveValuesFromRangeColumn(srvlink2::QvProperty* pProperty)
{
    if (pProperty == nullptr)
        return false;
    CArray<srvlink2::QvPropertyValue>& values = pProperty->GetPossibleValues();
    CArray<srvlink2::QvPropertyValue>& defaults = pProperty->GetDefaultValues();
    const ROWCOL nRows = GetRowCount();
    values.SetSize(static_cast<INT_PTR>(nRows));
    defaults.RemoveAll();
    m_bSaving = true;
    for (ROWCOL nRow = 1; nRow <= nRows; ++nRow) {
        srvlink2::QvPropertyValue entry;
        entry.SetValue(GetValueRowCol(nRow, kValueCol));
        CString strMin;
        CString strMax;
        if (SplitRangeText(GetValueRowCol(nRow, kRangeCol), strMin, strMax)) {
            entry.SetAsRangeValueType(true);
            entry.SetMinValue(strMin);
            entry.SetMaxValue(strMax);
        }
        values[static_cast<INT_PTR>(nRow - 1)] = entry;
        if (GetValueRowCol(nRow, kDefaultCol).IsEmpty() || std::atol(GetValueRowCol(nRow, kDefaultCol)) == 0)
            continue;
        if (defaults.GetSize() < kMaxDefaults) {
            defaults.Add(entry);
        } else {
            AfxMessageBox(ConnwrightWizardString(IDS_TOO_MANY_DEFAULTS), MB_OK | MB_ICONEXCLAMATION);
            SetValueRange(CGridRange(nRow, kDefaultCol), "0");
        }
    }
    m_bSaving = false;
    return true;
}

bool CPropertyValueGrid::SaveValues(bool /*bParseRanges*/)
{
    // Ranges always come from the range column: a row's range is never lost
    // when a default flag changes.
    return SaveValuesFromRangeColumn(m_pProperty);
}

int CPropertyValueGrid::CountDefaults()
{
    int nCount = 0;
    for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow)
        if (std::atol(GetValueRowCol(nRow, kDefaultCol)) != 0)
            ++nCount;
    return nCount;
}

void CPropertyValueGrid::NotifyOwner()
{
    TellOwner();
}

bool CPropertyValueGrid::IsBoolean() const
{
    return m_pProperty != nullptr && m_pProperty->GetType() == srvlink2::QV_TYPE_BOOLEAN;
}

bool CPropertyValueGrid::IsBooleanLocked() const
{
    return IsBoolean() && m_pProperty->GetNumOfMultiValues() > 0;
}

bool CPropertyValueGrid::CanChangeValues()
{
    return m_pProperty != nullptr && !IsActiveCurrentCell();
}

bool CPropertyValueGrid::CanAddValues()
{
    return !IsBooleanLocked();
}

bool CPropertyValueGrid::EditValue(CString& strValue, CString& strOther, CString& strRange)
{
    if (m_pOwner == nullptr || m_pProperty == nullptr)
        return false;
    int nMaxLength = -1;
    if (m_pProperty->GetType() == srvlink2::QV_TYPE_STRING) {
        CString strLength;
        m_pOwner->GetDlgItemText(IDC_MAX_STRING_LENGTH, strLength);
        strLength.Trim();
        long nLength = -1;
        if (!strLength.IsEmpty() && ParseIntegerValue(strLength, &nLength))
            nMaxLength = static_cast<int>(nLength);
    }
    CDlgPropertyValue dlg(m_pProperty->GetTypeString(), m_pProperty, nMaxLength, this);
    dlg.m_strValueResult = strValue;
    dlg.m_strRangeResult = strRange;
    if (dlg.DoModal() != IDOK)
        return false;
    strValue = dlg.m_strValueResult;
    strOther = dlg.m_strOtherValue;
    strRange = dlg.m_strRangeResult;
    return true;
}

void CPropertyValueGrid::SetOwnerMaxValues(const CString& strText, bool bEnable)
{
    if (m_pOwner == nullptr)
        return;
    m_pOwner->SetDlgItemText(IDC_MAX_VALUES, strText);
    if (CWnd* pEdit = m_pOwner->GetDlgItem(IDC_MAX_VALUES))
        pEdit->EnableWindow(bEnable);
}

void CPropertyValueGrid::OnAddValue()
{
    if (!CanAppendValue())
        return;
    CString strValue;
    CString strOther;
    CString strRange;
    if (!EditValue(strValue, strOther, strRange))
        return;
    const ROWCOL nFirst = GetRowCount() + 1;
    if (IsBoolean()) {
        // The chosen text is the default, the other one the only alternative.
        SetRowCount(nFirst + 1);
        PrepareRows(nFirst, nFirst + 1);
        SetRow(nFirst, strValue, strRange);
        SetRow(nFirst + 1, strOther, CString());
        SetValueRange(CGridRange(nFirst, kDefaultCol), "1");
        SetStyleRange(CGridRange(nFirst, kDefaultCol, nFirst + 1, kDefaultCol), CGridStyle().SetReadOnly(TRUE));
        SetOwnerMaxValues("1", false);
        m_pProperty->SetMaxMultipleValues(1);
        m_pProperty->AddState(srvlink2::QV_STATE_MODIFIED);
    } else {
        SetRowCount(nFirst);
        PrepareRows(nFirst, nFirst);
        SetRow(nFirst, strValue, strRange);
    }
    Redraw();
    NotifyOwner();
}

void CPropertyValueGrid::OnInsertValue()
{
    if (!CanInsertValue())
        return;
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    GetCommandCell(nRow, nCol);
    CString strValue;
    CString strOther;
    CString strRange;
    if (!EditValue(strValue, strOther, strRange))
        return;
    InsertRows(nRow, 1);
    PrepareRows(nRow, nRow);
    SetRow(nRow, strValue, strRange);
    Redraw();
    NotifyOwner();
}

void CPropertyValueGrid::OnDeleteValues()
{
    if (!CanDeleteValues() || RemoveSelectedRows() == 0)
        return;
    if (IsBoolean()) {
        SetOwnerMaxValues("0", true);
        m_pProperty->SetMaxMultipleValues(0);
    }
    NotifyOwner();
}

void CPropertyValueGrid::OnEditValue()
{
    if (!CanEditValue())
        return;
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    GetCommandCell(nRow, nCol);
    CString strValue = GetValueRowCol(nRow, kValueCol);
    CString strRange = GetValueRowCol(nRow, kRangeCol);
    CString strOther;
    if (!EditValue(strValue, strOther, strRange))
        return;
    SetRow(nRow, strValue, strRange);
    Redraw();
    NotifyOwner();
}

void CPropertyValueGrid::OnMovedCurrentCell(ROWCOL nRow, ROWCOL nCol)
{
    SetCommandCell(nRow, nCol);
    ZTPropertyValueGrid::OnMovedCurrentCell(nRow, nCol);
}

void CPropertyValueGrid::OnModifyCell(ROWCOL nRow, ROWCOL nCol)
{
    ZTPropertyValueGrid::OnModifyCell(nRow, nCol);
    if (m_bSaving || nCol != kDefaultCol || nRow < 1 || nRow > GetRowCount() || m_pProperty == nullptr)
        return;
    if (!SaveValues(true))
        return;
    const INT_PTR nDefaults = m_pProperty->GetDefaultValues().GetSize();
    if (nDefaults > kMaxDefaults)
        return;
    char szCount[24];
    std::snprintf(szCount, sizeof szCount, "%ld", static_cast<long>(nDefaults));
    SetOwnerMaxValues(szCount, true);
    m_pProperty->SetMaxMultipleValues(static_cast<int>(nDefaults));
    m_pProperty->AddState(srvlink2::QV_STATE_MODIFIED);
}

} // namespace connwright
