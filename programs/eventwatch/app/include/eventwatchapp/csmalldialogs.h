// The console's small dialogs: an event's error message, a collaboration's
// diagnostics text, and the choice of a collaboration (every collaboration
// of the server, or only those that are neither stopped nor unknown, the
// name typed or picked and checked against the list).
#pragma once

#include <eventwatchapp/eventwatchapp_export.h>

#include <afx/cdialog.h>

#include <vector>

namespace eventwatch {

class EVENTWATCHAPP_EXPORT CDlgErrorMessage : public CDialog {
public:
    explicit CDlgErrorMessage(CWnd* pParent = nullptr);
    CString m_strMessage;

protected:
    BOOL OnInitDialog() override;
};

class EVENTWATCHAPP_EXPORT CDumpDlg : public CDialog {
public:
    explicit CDumpDlg(CWnd* pParent = nullptr);
    CString m_strText;

protected:
    BOOL OnInitDialog() override;
};

class EVENTWATCHAPP_EXPORT CDlgSelectCollaboration : public CDialog {
public:
    // bListAll: every collaboration, else the active ones only.
    CDlgSelectCollaboration(CWnd* pParent, bool bListAll);
    // The names the list offers (read from the server when the dialog
    // opens unless set before).
    std::vector<CString> m_names;
    bool m_bNamesGiven = false;
    CString m_strName;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSelChange();
    DECLARE_MESSAGE_MAP()

private:
    bool m_bListAll;
};

} // namespace eventwatch
