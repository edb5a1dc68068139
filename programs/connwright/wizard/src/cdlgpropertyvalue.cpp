// The property value dialog: a plain value or a range, checked by the
// property's type when OK is pressed.
#include <connwrightwizard/cdlgpropertyvalue.h>

#include <connwrightwizard/valuerules.h>

#include "connwrightwizardres.h"
#include "wizard_p.h"

#include <srvlink2/qvproperty.h>

#include <utils/afxmessageboxf.h>

#include <afx/cdataexchange.h>
#include <afx/msgbox.h>
#include <afx/winstyles.h>

#include <algorithm>

namespace connwright {

BEGIN_MESSAGE_MAP(CDlgPropertyValue, CDialog)
    ON_BN_CLICKED(IDC_VALUE_PLAIN, OnPlainValue)
    ON_BN_CLICKED(IDC_VALUE_RANGE, OnRangeValue)
END_MESSAGE_MAP()

CDlgPropertyValue::CDlgPropertyValue(const CString& strType, srvlink2::QvProperty* pProperty, int nMaxLength,
                                     CWnd* pParent)
    : CDialog(IDD_PROPERTY_VALUE, pParent, ResHandle<kConnwrightWizardResources>),
      m_strType(strType),
      m_pProperty(pProperty),
      m_nMaxLength(nMaxLength)
{}

void CDlgPropertyValue::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_VALUE_PLAIN, m_nValueOption);
    DDX_Text(pDX, IDC_VALUE_TEXT, m_strValue);
    DDX_Text(pDX, IDC_VALUE_MIN, m_strMin);
    DDX_Text(pDX, IDC_VALUE_MAX, m_strMax);
    DDX_Control(pDX, IDC_VALUE_BOOLEAN, m_booleanChoice);
}

BOOL CDlgPropertyValue::OnInitDialog()
{
    m_bTyped = IsOrderedType(m_strType);
    m_strValue = m_strValueResult;
    m_nValueOption = 0;
    if (m_bTyped && SplitRangeText(m_strRangeResult, m_strMin, m_strMax))
        m_nValueOption = 1;
    CDialog::OnInitDialog();

    const bool bBoolean = m_strType.CompareNoCase("Boolean") == 0;
    GetDlgItem(IDC_VALUE_TEXT)->ShowWindow(bBoolean ? SW_HIDE : SW_SHOW);
    m_booleanChoice.ShowWindow(bBoolean ? SW_SHOW : SW_HIDE);
    if (bBoolean) {
        m_booleanChoice.ResetContent();
        const int nFlag = m_pProperty != nullptr ? m_pProperty->GetCustomerFlag() : 0;
        static const char* const kChoices[][2] = {{"True", "False"}, {"1", "0"}, {"Yes", "No"}};
        if (nFlag >= 1 && nFlag <= 3) {
            m_booleanChoice.AddString(kChoices[nFlag - 1][0]);
            m_booleanChoice.AddString(kChoices[nFlag - 1][1]);
        }
        m_booleanChoice.SelectString(-1, m_strValueResult);
    }
    EnableValueControls();
    return TRUE;
}

void CDlgPropertyValue::EnableValueControls()
{
    const bool bRange = m_bTyped && m_nValueOption == 1;
    GetDlgItem(IDC_VALUE_RANGE)->EnableWindow(m_bTyped);
    GetDlgItem(IDC_VALUE_TEXT)->EnableWindow(!bRange);
    GetDlgItem(IDC_VALUE_MIN)->EnableWindow(bRange);
    GetDlgItem(IDC_VALUE_MAX)->EnableWindow(bRange);
}

void CDlgPropertyValue::OnPlainValue()
{
    m_nValueOption = 0;
    EnableValueControls();
}

void CDlgPropertyValue::OnRangeValue()
{
    m_nValueOption = 1;
    EnableValueControls();
}

bool CDlgPropertyValue::CheckTypedValues()
{
    const bool bAccepted = m_nValueOption == 0
                               ? CheckTypedValue(m_strType, m_strValue)
                               : CheckTypedValue(m_strType, m_strMin) && CheckTypedValue(m_strType, m_strMax);
    // The value of an Integer range lies inside it (an empty value counts as 0).
    long nValue = 0;
    const bool bIntegerRange = bAccepted && m_nValueOption == 1 && m_strType.CompareNoCase("Integer") == 0;
    if (!bAccepted || (bIntegerRange && !m_strValue.IsEmpty() && !ParseIntegerValue(m_strValue, &nValue))) {
        AfxMessageBox(ConnwrightWizardString(IDS_VALUE_NOT_ACCEPTED), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!bIntegerRange)
        return true;
    long nMin = 0;
    long nMax = 0;
    ParseIntegerValue(m_strMin, &nMin);
    ParseIntegerValue(m_strMax, &nMax);
    if (nValue < std::min(nMin, nMax) || nValue > std::max(nMin, nMax)) {
        AfxMessageBoxF(MB_OK | MB_ICONEXCLAMATION, ConnwrightWizardString(IDS_VALUE_OUTSIDE_RANGE).GetString(),
                       m_strMin.GetString(), m_strMax.GetString());
        return false;
    }
    return true;
}

void CDlgPropertyValue::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_strValue.Trim();
    m_strMin.Trim();
    m_strMax.Trim();
    if (!m_bTyped)
        m_nValueOption = 0;
    if (m_bTyped) {
        if (!CheckTypedValues())
            return;
    } else if (m_strType.CompareNoCase("Boolean") == 0) {
        const int nChoice = m_booleanChoice.GetCurSel();
        if (nChoice >= 0) {
            m_booleanChoice.GetLBText(nChoice, m_strValue);
            m_booleanChoice.GetLBText(nChoice == 0 ? 1 : 0, m_strOtherValue);
        }
    } else if (m_strType.CompareNoCase("URL") == 0 && !IsUrlValue(m_strValue)) {
        AfxMessageBox(ConnwrightWizardString(IDS_VALUE_NOT_ACCEPTED), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!m_bTyped && m_strValue.IsEmpty()) {
        AfxMessageBox(ConnwrightWizardString(IDS_VALUE_NOT_ACCEPTED), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (m_strType.CompareNoCase("String") == 0 && m_nMaxLength >= 0 && m_strValue.GetLength() > m_nMaxLength) {
        AfxMessageBox(ConnwrightWizardString(IDS_VALUE_TOO_LONG), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_strValueResult = m_strValue;
    m_strRangeResult = m_nValueOption == 1 ? MakeRangeText(m_strMin, m_strMax) : CString();
    EndDialog(IDOK);
}

} // namespace connwright
