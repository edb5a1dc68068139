// The two small dialogs of the relationship tree and the storage settings:
// the index inside a role attribute's path (0 to 25), and the project's
// global storage defaults (database URL, login, masked password, type).
#pragma once

#include <relwrighttrees/relwrighttrees_export.h>

#include <afx/ccombobox.h>
#include <afx/cdialog.h>
#include <afx/cspinbuttonctrl.h>
#include <afx/cstring.h>

namespace relwright {

class RELWRIGHTTREES_EXPORT CDlgChangeIndex : public CDialog {
public:
    static constexpr int kMaxIndex = 25;

    explicit CDlgChangeIndex(CWnd* pParent = nullptr);
    ~CDlgChangeIndex() override;

    // Runs the dialog with strIndex; true after OK with the new index in it.
    static bool Ask(CWnd* pParent, CString& strIndex);
    // Whether the text is an index the dialog takes: a whole number 0 to 25.
    static bool IsIndex(const CString& strText);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Takes only an index of 0 to 25; any other text is said and kept in
    // the edit.
    void OnOK() override;

    CSpinButtonCtrl m_spinIndex;
    CString m_strIndex;
};

class RELWRIGHTTREES_EXPORT CGlobalDefaults : public CDialog {
public:
    CGlobalDefaults(const CString& strURL, const CString& strLogin, const CString& strPassword, int nDBMSType,
                    CWnd* pParent = nullptr);
    ~CGlobalDefaults() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Edits the current project's global relationship and saves it at once
    // after OK; false when nothing was saved.
    static bool EditProjectDefaults(CWnd* pParent);

    int m_nDBMSType = 0;
    CString m_strLogin;
    CString m_strPassword;
    CString m_strURL;
    CComboBox m_typeList;
};

} // namespace relwright
