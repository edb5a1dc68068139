// The dialog in which a server-mode tool asks for the server, the user name
// and the password before it connects. It offers the servers and users
// registered in the shared registry section "Common", restores the last
// login, lets the user search for running servers, and records an accepted
// login there again. The caller reads the public members after IDOK and
// connects by itself.
#pragma once

#include <afx/cbutton.h>
#include <afx/ccombobox.h>
#include <afx/cdialog.h>
#include <afx/cedit.h>
#include <qvcommon2/qvcommon2_export.h>

class QVCOMMON2_EXPORT CLogin : public CDialog {
public:
    // A non-blank server is fixed: the dialog shows it and cannot change it.
    explicit CLogin(const CString& strServer = CString(), CWnd* pParent = nullptr);
    ~CLogin() override;

    // Runs under the library's resources; IDOK or IDCANCEL.
    INT_PTR DoModal() override;

    CString m_strFixedServer;
    CButton m_checkRemember;
    CEdit m_editPassword;
    CComboBox m_comboServer;
    CComboBox m_comboUser;
    CString m_strPassword; // as typed, at most 30 characters
    BOOL m_bRemember = FALSE;
    CString m_strUser;   // trimmed after IDOK, at most 30 characters
    CString m_strServer; // trimmed after IDOK

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnSelchangeUsername();
    afx_msg void OnDestroy();
    afx_msg void OnZtBrowse();
    DECLARE_MESSAGE_MAP()
};

// Overwrites a string's characters before emptying it, so a password does
// not linger in freed memory.
QVCOMMON2_EXPORT void QvWipeString(CString& str);
