// The deploy log-on dialog.
#include <mapwrightapp/cdebuglogin.h>

#include "../res/mapwrightres.h"

#include <afx/cdataexchange.h>
#include <afx/cwnd.h>

namespace mapwright {

BEGIN_MESSAGE_MAP(CDebugLogin, CLogin)
END_MESSAGE_MAP()

CDebugLogin::CDebugLogin() : CLogin(CString(), nullptr)
{
    m_nIDTemplate = IDD_DEBUG_LOGIN;
    m_nIDHelp = IDD_DEBUG_LOGIN;
}

CDebugLogin::~CDebugLogin() = default;

INT_PTR CDebugLogin::DoModal()
{
    // The program's resource chain holds the template; the common dialog's
    // own resource swap would look for it in its library.
    return CDialog::DoModal();
}

void CDebugLogin::DoDataExchange(CDataExchange* pDX)
{
    CLogin::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DEPLOY_FIRST, m_nFirstOption);
    DDX_Check(pDX, IDC_DEPLOY_SECOND, m_nSecondOption);
}

BOOL CDebugLogin::OnInitDialog()
{
    if (CWnd* pFirst = GetDlgItem(IDC_DEPLOY_FIRST))
        pFirst->EnableWindow(m_bFirstEnabled ? TRUE : FALSE);
    if (CWnd* pSecond = GetDlgItem(IDC_DEPLOY_SECOND))
        pSecond->EnableWindow(m_bSecondEnabled ? TRUE : FALSE);
    if (!m_bFirstEnabled && !m_bSecondEnabled) {
        if (CWnd* pGroup = GetDlgItem(IDC_DEPLOY_GROUP))
            pGroup->EnableWindow(FALSE);
    }
    // The common initialisation restores the last log-on remembered; a
    // server the caller gave (the command line's) is kept with its user
    // and password instead.
    CString strServer = m_strServer;
    CString strUser = m_strUser;
    CString strPassword = m_strPassword;
    const BOOL bResult = CLogin::OnInitDialog();
    if (!strServer.IsEmpty()) {
        QvWipeString(m_strPassword);
        m_strServer = strServer;
        m_strUser = strUser;
        m_strPassword = strPassword;
        UpdateData(FALSE);
        if (m_strUser.IsEmpty())
            m_comboUser.SetFocus();
        else if (m_strPassword.IsEmpty())
            m_editPassword.SetFocus();
        else if (CWnd* pOk = GetDlgItem(IDOK))
            pOk->SetFocus();
    }
    QvWipeString(strPassword);
    return bResult;
}

void CDebugLogin::OnOK()
{
    CLogin::OnOK();
}

} // namespace mapwright
