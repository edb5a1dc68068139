/*
 * Asks for a name and a description: OnInitDialog puts the two member strings in the controls and
 * OnOK reads them back, so the members hold edited text only after OK.
 */
#include <flowconvertapp/cdlgcreatescenario.h>

namespace flowconvert {

CDlgCreateScenario::CDlgCreateScenario(CWnd* pParentWnd) : CDialog(kTemplate, pParentWnd) {}

CDlgCreateScenario::~CDlgCreateScenario() = default;

BOOL CDlgCreateScenario::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_editName.SubclassDlgItem(kName, this);
    m_editName.SetLimitText(80);
    m_editName.SetWindowText(m_strName);
    SetDlgItemText(kDescription, m_strDescription);
    // The focus goes to the name.
    m_editName.SetFocus();
    return FALSE;
}

void CDlgCreateScenario::OnOK()
{
    GetDlgItemText(kName, m_strName);
    GetDlgItemText(kDescription, m_strDescription);
    CDialog::OnOK();
}

} // namespace flowconvert
