/*
 * Asks for one text value, masked if a password character is set; the caller fills the caption,
 * prompt and value members beforehand and reads m_strValue afterwards.
 */
#include <eventwatchapp/cdlgvaluestring.h>

#include "eventwatchres.h"

#include <afx/cedit.h>

namespace eventwatch {

CDlgValueString::CDlgValueString(CWnd* pParent, UINT nTemplate) : CDialog(nTemplate, pParent) {}

BOOL CDlgValueString::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    SetDlgItemText(IDC_VALUE_PROMPT, m_strPrompt);
    SetDlgItemText(IDC_VALUE_EDIT, m_strValue);
    if (auto* pEdit = static_cast<CEdit*>(GetDlgItem(IDC_VALUE_EDIT))) {
        pEdit->SetPasswordChar(m_cPasswordChar);
        pEdit->SetFocus();
        pEdit->SetSel(0, -1);
    }
    // The focus is set here.
    return FALSE;
}

void CDlgValueString::OnOK()
{
    // Read while the edit control still exists; OK is what stores the new value.
    GetDlgItemText(IDC_VALUE_EDIT, m_strValue);
    CDialog::OnOK();
}

} // namespace eventwatch
