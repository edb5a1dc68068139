/*
 * Runs the dialog on one reading of the edit, NameTyped, which drives both the OK button and the
 * final check, so the two agree on what counts as empty.
 */
#include <suitenamedialog/cnamedialog.h>

#include <afx/cedit.h>
#include <afx/msgbox.h>

namespace suite {
namespace {

// The longest name the edit takes.
constexpr UINT kNameLimit = 80;

} // namespace

CNameDialog::CNameDialog(UINT nTemplate, UINT nNameEdit, CWnd* pParent, HINSTANCE (*pfnResources)())
    : CDialog(nTemplate, pParent, pfnResources),
      m_nNameEdit(nNameEdit)
{}

CNameDialog::~CNameDialog() = default;

CString CNameDialog::NameTyped()
{
    CString strName;
    GetDlgItemText(m_nNameEdit, strName);
    strName.TrimRight();
    return strName;
}

BOOL CNameDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    m_strName.TrimRight();
    if (auto* pEdit = static_cast<CEdit*>(GetDlgItem(m_nNameEdit))) {
        pEdit->LimitText(kNameLimit);
        pEdit->SetWindowText(m_strName);
        pEdit->SetFocus();
    }
    // Called by hand so that OK starts in the right state for the first name, whether or not
    // setting the text sent EN_CHANGE.
    OnNameChange();
    return FALSE; // the focus is set
}

void CNameDialog::OnNameChange()
{
    if (CWnd* pOk = GetDlgItem(IDOK))
        pOk->EnableWindow(!NameTyped().IsEmpty());
}

void CNameDialog::OnOK()
{
    const CString strName = NameTyped();
    if (strName.IsEmpty()) {
        AfxMessageBox(EmptyNameMessage(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!AcceptName(strName))
        return;
    // Stored only now, so a refused name leaves m_strName as OnInitDialog set it.
    m_strName = strName;
    EndDialog(IDOK);
}

} // namespace suite
