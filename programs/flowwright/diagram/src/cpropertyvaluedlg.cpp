/*
 * Lets the user type one value, or a lower and an upper bound, for a named type and returns the
 * text in m_strValue. The caller may fill m_strValue beforehand; OnInitDialog spreads it over the
 * controls, the radio handlers switch modes through m_bRange, and OnOK checks the input before it
 * stores it and closes. Refused input leaves the dialog open and m_strValue unchanged.
 */
#include <flowwrightdiagram/cpropertyvaluedlg.h>

#include "diagram_p.h"
#include "flowwrightdiagramres.h"

#include <suitevaluerules/valuerules.h>

#include <afx/msgbox.h>
#include <afx/winmsg.h>

namespace flowwright {

BEGIN_MESSAGE_MAP(CPropertyValueDlg, CDialog)
    ON_BN_CLICKED(IDC_VALUE_SINGLE, OnSingleValue)
    ON_BN_CLICKED(IDC_VALUE_RANGE, OnRangeValue)
END_MESSAGE_MAP()

CPropertyValueDlg::CPropertyValueDlg(const CString& strType, int nMaxLength, CWnd* pParent)
    : CDialog(IDD_PROPERTY_VALUE, pParent, ResHandle<kFlowwrightDiagramResources>),
      m_strType(strType),
      m_nMaxLength(nMaxLength)
{}

BOOL CPropertyValueDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_bOrdered = suite::IsOrderedType(m_strType);
    CString strMin;
    CString strMax;
    // Text of an unordered type is not split, so a String that merely looks like a range stays
    // whole in the single box.
    m_bRange = m_bOrdered && suite::SplitRangeText(m_strValue, strMin, strMax);
    if (m_bRange) {
        SetDlgItemText(IDC_VALUE_LOWER, strMin);
        SetDlgItemText(IDC_VALUE_UPPER, strMax);
    } else {
        SetDlgItemText(IDC_VALUE_TEXT, m_strValue);
    }
    CheckRadioButton(IDC_VALUE_SINGLE, IDC_VALUE_RANGE, m_bRange ? IDC_VALUE_RANGE : IDC_VALUE_SINGLE);
    EnableControls();
    return TRUE;
}

void CPropertyValueDlg::EnableControls()
{
    GetDlgItem(IDC_VALUE_RANGE)->EnableWindow(m_bOrdered);
    GetDlgItem(IDC_VALUE_TEXT)->EnableWindow(!m_bRange);
    GetDlgItem(IDC_VALUE_LOWER)->EnableWindow(m_bRange);
    GetDlgItem(IDC_VALUE_UPPER)->EnableWindow(m_bRange);
}

void CPropertyValueDlg::OnSingleValue()
{
    m_bRange = false;
    EnableControls();
}

void CPropertyValueDlg::OnRangeValue()
{
    // A type without an order stays in single mode even if this handler runs.
    m_bRange = m_bOrdered;
    EnableControls();
}

void CPropertyValueDlg::OnOK()
{
    CString strValue;
    CString strLower;
    CString strUpper;
    GetDlgItemText(IDC_VALUE_TEXT, strValue);
    GetDlgItemText(IDC_VALUE_LOWER, strLower);
    GetDlgItemText(IDC_VALUE_UPPER, strUpper);
    strValue.Trim();
    strLower.Trim();
    strUpper.Trim();
    UINT nRefusal = 0;
    if (m_bOrdered) {
        if (m_bRange) {
            if (suite::CheckTypedValue(m_strType, strLower) && suite::CheckTypedValue(m_strType, strUpper))
                strValue = suite::MakeRangeText(strLower, strUpper);
            else
                nRefusal = IDS_VALUE_REFUSED;
        } else if (!suite::CheckTypedValue(m_strType, strValue)) {
            nRefusal = IDS_VALUE_REFUSED;
        }
    } else if (m_strType.CompareNoCase("URL") == 0) {
        if (!suite::IsUrlValue(strValue))
            nRefusal = IDS_VALUE_REFUSED;
    } else if (m_strType.CompareNoCase("String") != 0) {
        // Types that are neither ordered, URL nor String need only some text. An empty String
        // passes, since the test below looks at length alone.
        if (strValue.IsEmpty())
            nRefusal = IDS_VALUE_REFUSED;
    } else if (m_nMaxLength >= 0 && strValue.GetLength() > m_nMaxLength) {
        // A negative limit means no limit. With a limit of 5, "abcde" passes and "abcdef" is
        // refused.
        nRefusal = IDS_VALUE_TOO_LONG;
    }
    if (nRefusal != 0) {
        AfxMessageBox(FlowwrightDiagramString(nRefusal), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_strValue = strValue;
    EndDialog(IDOK);
}

} // namespace flowwright
