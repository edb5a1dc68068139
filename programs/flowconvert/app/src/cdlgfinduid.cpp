/*
 * Asks for an identifier: OnOK copies the control to m_strText before the base closes the dialog;
 * after Cancel m_strText is left as it was.
 */
#include <flowconvertapp/cdlgfinduid.h>

#include <afx/cwnd.h>

namespace flowconvert {

CDlgFindUID::CDlgFindUID(CWnd* pParentWnd) : CDialog(kTemplate, pParentWnd) {}

CDlgFindUID::~CDlgFindUID() = default;

BOOL CDlgFindUID::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The focus goes to the identifier.
    if (CWnd* pEdit = GetDlgItem(kText))
        pEdit->SetFocus();
    return FALSE;
}

void CDlgFindUID::OnOK()
{
    GetDlgItemText(kText, m_strText);
    CDialog::OnOK();
}

} // namespace flowconvert
