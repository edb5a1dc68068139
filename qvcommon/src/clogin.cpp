// The login dialog.
#include <qvcommon2/clogin.h>
#include <qvcommon2/csearchservers.h>
#include <qvcommon2/qvcommon2.h>

#include "qvcommon2res.h"

#include <afx/afxwin.h>
#include <afx/cdataexchange.h>
#include <utils/ztutilwinregistry.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>

#include <cstring>
#include <strings.h>

void QvWipeString(CString& str)
{
    const int length = str.GetLength();
    if (length > 0) {
        char* p = str.GetBuffer(length);
        explicit_bzero(p, static_cast<size_t>(length));
        str.ReleaseBuffer(0);
    }
    str.Empty();
}

namespace {

// Return or Enter in a combo box of the dialog (its drop-down list closed)
// presses OK, as in the password box: the combo box would keep the key.
class ReturnPressesOk : public QObject {
public:
    ReturnPressesOk(QObject* pParent, CDialog& dialog) : QObject(pParent), m_dialog(dialog) {}

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::KeyPress)
            return false;
        const auto* pKey = static_cast<const QKeyEvent*>(pEvent);
        if ((pKey->key() != Qt::Key_Return && pKey->key() != Qt::Key_Enter) ||
            (pKey->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* pCombo = qobject_cast<QComboBox*>(pWatched);
        if (pCombo == nullptr)
            pCombo = qobject_cast<QComboBox*>(pWatched->parent());
        if (pCombo == nullptr || pCombo->view()->isVisible())
            return false;
        m_dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return true;
    }

private:
    CDialog& m_dialog;
};

void PressOkOnReturn(CComboBox& combo, CDialog& dialog)
{
    auto* pCombo = qobject_cast<QComboBox*>(combo.GetWidget());
    if (pCombo == nullptr)
        return;
    auto* pFilter = new ReturnPressesOk(pCombo, dialog);
    pCombo->installEventFilter(pFilter);
    if (QWidget* pEdit = pCombo->lineEdit())
        pEdit->installEventFilter(pFilter);
}

} // namespace

BEGIN_MESSAGE_MAP(CLogin, CDialog)
    ON_CBN_SELCHANGE(IDC_LOGIN_USER, OnSelchangeUsername)
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_LOGIN_BROWSE, OnZtBrowse)
END_MESSAGE_MAP()

CLogin::CLogin(const CString& strServer, CWnd* pParent) : CDialog(IDD_LOGIN, pParent), m_strFixedServer(strServer)
{
    m_strFixedServer.Trim();
}

CLogin::~CLogin()
{
    QvWipeString(m_strPassword);
}

INT_PTR CLogin::DoModal()
{
    CQvResourceSpan span;
    return CDialog::DoModal();
}

void CLogin::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOGIN_REMEMBER, m_checkRemember);
    DDX_Control(pDX, IDC_LOGIN_PASSWORD, m_editPassword);
    DDX_Control(pDX, IDC_LOGIN_SERVER, m_comboServer);
    DDX_Control(pDX, IDC_LOGIN_USER, m_comboUser);
    DDX_Text(pDX, IDC_LOGIN_PASSWORD, m_strPassword);
    DDV_MaxChars(pDX, m_strPassword, 30);
    DDX_Check(pDX, IDC_LOGIN_REMEMBER, m_bRemember);
    DDX_CBString(pDX, IDC_LOGIN_USER, m_strUser);
    DDV_MaxChars(pDX, m_strUser, 30);
    DDX_CBString(pDX, IDC_LOGIN_SERVER, m_strServer);
}

BOOL CLogin::OnInitDialog()
{
    CDialog::OnInitDialog();
    PressOkOnReturn(m_comboServer, *this);
    PressOkOnReturn(m_comboUser, *this);
    {
        CZTUtilWinRegistry registry(ZT_COMMON_SECTION);
        CStringArray servers;
        registry.GetRegisteredServerNames(servers);
        for (INT_PTR i = 0; i < servers.GetSize(); ++i)
            m_comboServer.AddString(servers[i]);
        // Only the names: a stored password is read and decrypted when its
        // user is chosen, never for the whole list.
        CZTUtilWinRegistry::CUserInfos users;
        registry.GetRegisteredUserNames(users);
        for (INT_PTR i = 0; i < users.GetSize(); ++i) {
            m_comboUser.AddString(users[i]->m_strUserName);
            QvWipeString(users[i]->m_strPassword);
        }
        bool remember = true;
        registry.GetRecentLoginInfo(remember, m_strServer, m_strUser, m_strPassword);
        m_bRemember = remember ? TRUE : FALSE;
    }
    if (!m_strFixedServer.IsEmpty()) {
        m_strServer = m_strFixedServer;
        m_comboServer.EnableWindow(FALSE);
        if (CWnd* browse = GetDlgItem(IDC_LOGIN_BROWSE))
            browse->ShowWindow(SW_HIDE);
    }
    UpdateData(FALSE);
    // An empty value must show empty, not the first listed name it prefixes.
    if (m_strServer.IsEmpty())
        m_comboServer.SetWindowText("");
    if (m_strUser.IsEmpty())
        m_comboUser.SetWindowText("");
    if (m_strUser.IsEmpty())
        m_comboUser.SetFocus();
    else if (m_strPassword.IsEmpty())
        m_editPassword.SetFocus();
    else
        m_comboUser.SetFocus();
    return FALSE;
}

void CLogin::OnSelchangeUsername()
{
    const int index = m_comboUser.GetCurSel();
    if (index < 0)
        return;
    CString user;
    m_comboUser.GetLBText(index, user);
    CZTUtilWinRegistry registry(ZT_COMMON_SECTION);
    CZTUtilWinRegistry::CUserInfo info = registry.GetUserInfo(user);
    m_editPassword.SetWindowText(info.m_strPassword);
    QvWipeString(info.m_strPassword);
}

void CLogin::OnZtBrowse()
{
    CSearchServers finder(this);
    if (finder.DoModal() == IDOK) {
        // Only the server changes: what the user typed elsewhere stays.
        m_strServer = finder.m_strServer;
        m_comboServer.SetWindowText(m_strServer);
    }
}

void CLogin::OnOK()
{
    CQvResourceSpan span;
    if (!UpdateData(TRUE))
        return;
    m_strServer.Trim();
    if (m_strServer.IsEmpty()) {
        AfxMessageBox(QvLoadString(IDS_LOGIN_NO_SERVER), MB_OK);
        return;
    }
    m_strUser.Trim();
    if (m_strUser.IsEmpty()) {
        AfxMessageBox(QvLoadString(IDS_LOGIN_NO_USER), MB_OK);
        return;
    }
    CZTUtilWinRegistry registry(ZT_COMMON_SECTION);
    registry.SetRecentLoginInfo(m_bRemember != FALSE, m_strServer, m_strUser, m_strPassword);
    EndDialog(IDOK);
}

void CLogin::OnCancel()
{
    QvWipeString(m_strPassword);
    CDialog::OnCancel();
}

void CLogin::OnDestroy()
{
    // The password leaves the window with it; the caller has m_strPassword.
    if (m_editPassword.GetSafeHwnd() != nullptr)
        m_editPassword.SetWindowText("");
    CDialog::OnDestroy();
}
