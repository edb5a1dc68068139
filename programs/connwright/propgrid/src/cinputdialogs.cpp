/*
 * Handles user input in three modal dialogs whose templates and texts come from this library's
 * resources. The name dialog leaves its flow to its base class and supplies only the message for
 * an empty name and the naming check. The other two carry their text in m_strValue, which is
 * loaded into the controls at start and written back in OnOK, so a cancelled dialog leaves it as
 * it was. In the memory size dialog, edit, spin and unit list act on one another, and
 * m_bInitialising keeps the code's own writes from being handled as typing.
 */
#include <connwrightpropgrid/cinputdialogs.h>

#include "connwrightpropgridres.h"
#include "propgrid_p.h"

#include <utils/utilfunc.h>

#include <afx/ccombobox.h>
#include <afx/cedit.h>
#include <afx/cspinbuttonctrl.h>
#include <afx/commctrl.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

namespace connwright {

// ---- new property name ----

BEGIN_MESSAGE_MAP(CDlgNewProperty, suite::CNameDialog)
    ON_EN_CHANGE(IDC_PROPERTY_NAME, OnNameChange)
END_MESSAGE_MAP()

CDlgNewProperty::CDlgNewProperty(CWnd* pParent)
    : CNameDialog(IDD_NEW_PROPERTY, IDC_PROPERTY_NAME, pParent, ResHandle<propgrid::kPropGridResources>)
{}

CString CDlgNewProperty::EmptyNameMessage() const
{
    return propgrid::String(IDS_NO_PROPERTY_NAME);
}

bool CDlgNewProperty::AcceptName(const CString& strName)
{
    if (CUtilFunc::ValidateConnectorPropertyName(strName, 0, nullptr))
        return true;
    AfxMessageBox(propgrid::Message(IDS_BAD_PROPERTY_NAME, {strName}), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// ---- value typed again ----

CDlgVerify::CDlgVerify(CWnd* pParent) : CDialog(IDD_VERIFY_VALUE, pParent, ResHandle<propgrid::kPropGridResources>) {}

BOOL CDlgVerify::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (auto* pEdit = static_cast<CEdit*>(GetDlgItem(IDC_VERIFY_VALUE))) {
        pEdit->SetWindowText(m_strValue);
        pEdit->SetFocus();
        pEdit->SetSel(0, -1);
    }
    // FALSE keeps the focus set above; TRUE would let the dialog manager move it to its own
    // default control.
    return FALSE;
}

void CDlgVerify::OnOK()
{
    // The text must be read while the control still exists. Nothing is compared here, so the
    // caller has to judge the value.
    GetDlgItemText(IDC_VERIFY_VALUE, m_strValue);
    EndDialog(IDOK);
}

// ---- memory size ----

BEGIN_MESSAGE_MAP(CInput, CDialog)
    ON_EN_CHANGE(IDC_MEMORY_NUMBER, OnNumberUpdate)
    ON_CBN_SELCHANGE(IDC_MEMORY_UNIT, OnUnitChange)
    ON_NOTIFY(UDN_DELTAPOS, IDC_MEMORY_SPIN, OnSpinStep)
END_MESSAGE_MAP()

CInput::CInput(const CString& strValue, CWnd* pParent) : CDialog(IDD_MEMORY_SIZE, pParent), m_strValue(strValue) {}

INT_PTR CInput::DoModal()
{
    // The constructor passes no resource handle, unlike the other two dialogs; this object lives
    // until the modal loop has returned.
    propgrid::CPropGridResources resources;
    m_bInitialising = true;
    return CDialog::DoModal();
}

bool CInput::ReadMemorySize(const CString& strValue, CString& strNumber, int& nUnit)
{
    // The order matters: "m" is tried first and "k" only when no number text precedes an "m".
    // "512m" gives "512" and unit 1, "64k" gives "64" and unit 0. The outputs stay untouched on
    // false.
    for (const auto& [ch, unit] : {std::pair<char, int>{'m', 1}, std::pair<char, int>{'k', 0}}) {
        const int nAt = strValue.Find(ch);
        if (nAt < 0)
            continue;
        CString strBefore = strValue.Left(nAt);
        strBefore.Trim();
        if (!strBefore.IsEmpty()) {
            strNumber = strBefore;
            nUnit = unit;
            return true;
        }
    }
    return false;
}

CString CInput::CorrectNumber(const CString& strText, bool& bBeep)
{
    bBeep = false;
    if (strText.IsEmpty())
        return strText;
    // Length is tested before the value, so even "00012" becomes "1023" with a beep, while "1024"
    // is cut to "1023" silently further down.
    if (strText.GetLength() >= 5) {
        bBeep = true;
        return "1023";
    }
    int nValue = 0;
    if (!propgrid::ParseInt32(strText, nValue) || nValue < kMinimum)
        return "1";
    if (nValue > kMaximum)
        return "1023";
    return strText;
}

CComboBox* CInput::Units()
{
    return static_cast<CComboBox*>(GetDlgItem(IDC_MEMORY_UNIT));
}

CSpinButtonCtrl* CInput::Spin()
{
    return static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_MEMORY_SPIN));
}

BOOL CInput::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_bInitialising = true;
    CComboBox* pUnits = Units();
    if (pUnits != nullptr && pUnits->GetCount() == 0) {
        // The unit numbers of ReadMemorySize serve as list indexes, so kilobytes must be entry 0
        // and megabytes entry 1.
        pUnits->AddString(propgrid::String(IDS_UNIT_KILOBYTES));
        pUnits->AddString(propgrid::String(IDS_UNIT_MEGABYTES));
    }
    if (CSpinButtonCtrl* pSpin = Spin()) {
        pSpin->SetBuddy(GetDlgItem(IDC_MEMORY_NUMBER));
        pSpin->SetRange32(kMinimum, kMaximum);
    }
    if (pUnits != nullptr)
        pUnits->SetCurSel(0);
    CString strNumber;
    int nUnit = 0;
    if (ReadMemorySize(m_strValue, strNumber, nUnit)) {
        int nValue = 0;
        if (propgrid::ParseInt32(strNumber, nValue) && Spin() != nullptr)
            Spin()->SetPos(nValue);
        // Written after SetPos, so the edit ends up showing the number as stored.
        SetDlgItemText(IDC_MEMORY_NUMBER, strNumber);
        if (pUnits != nullptr)
            pUnits->SetCurSel(nUnit);
    }
    m_bInitialising = false;
    return TRUE;
}

void CInput::OnNumberUpdate()
{
    if (m_bInitialising)
        return;
    CString strText;
    GetDlgItemText(IDC_MEMORY_NUMBER, strText);
    bool bBeep = false;
    const CString strCorrected = CorrectNumber(strText, bBeep);
    if (bBeep)
        propgrid::Beep(640, 40);
    if (strCorrected != strText) {
        m_bInitialising = true; // the write-back is no typing of its own
        SetDlgItemText(IDC_MEMORY_NUMBER, strCorrected);
        m_bInitialising = false;
    }
}

void CInput::OnUnitChange()
{
    if (CSpinButtonCtrl* pSpin = Spin())
        pSpin->SetRange32(kMinimum, kMaximum);
    m_bInitialising = true;
    SetDlgItemText(IDC_MEMORY_NUMBER, "1");
    m_bInitialising = false;
}

void CInput::OnSpinStep(NMHDR* pNotify, LRESULT* pResult)
{
    const auto* pStep = reinterpret_cast<const NMUPDOWN*>(pNotify);
    CComboBox* pUnits = Units();
    // The notification arrives before the position changes, so the target is computed here: 1023
    // plus 1 in kilobytes gives 1024 and selects megabytes, 1 minus 1 in megabytes gives 0 and
    // selects kilobytes.
    const int nTarget = pStep->iPos + pStep->iDelta;
    if (pUnits != nullptr) {
        const int nUnit = pUnits->GetCurSel();
        if (pStep->iDelta > 0 && nTarget > kMaximum && nUnit == 0) {
            // Selecting by code sends no CBN_SELCHANGE, so OnUnitChange does not run and reset the
            // number to 1.
            pUnits->SetCurSel(1);
            if (CSpinButtonCtrl* pSpin = Spin())
                pSpin->SetRange32(kMinimum, kMaximum);
        } else if (pStep->iDelta < 0 && nTarget < kMinimum && nUnit > 0) {
            pUnits->SetCurSel(nUnit - 1);
            if (CSpinButtonCtrl* pSpin = Spin())
                pSpin->SetRange32(kMinimum, kMaximum);
        }
    }
    *pResult = 0; // the step itself always goes ahead
}

void CInput::OnOK()
{
    CString strNumber;
    GetDlgItemText(IDC_MEMORY_NUMBER, strNumber);
    CString strUnit;
    CComboBox* pUnits = Units();
    if (pUnits != nullptr && pUnits->GetCurSel() >= 0)
        pUnits->GetLBText(pUnits->GetCurSel(), strUnit);
    // The unit's list text is appended as it stands, so it must contain the letter by which
    // ReadMemorySize recognises the unit next time.
    m_strValue = strNumber + strUnit;
    EndDialog(IDOK);
}

} // namespace connwright
