// CDlgSaveSysdeskProject: the console's projects with an incremental search,
// for saving one connector into a project; it asks before a connector of the
// same name in the chosen project is replaced.
#pragma once

#include <connwrightdialogs/connwrightdialogs_export.h>

#include <afx/cbutton.h>
#include <afx/cdialog.h>
#include <afx/clistctrl.h>
#include <afx/cstring.h>

namespace connwright {

class IConnectorDialogHost;

class CONNWRIGHTDIALOGS_EXPORT CDlgSaveSysdeskProject : public CDialog {
public:
    CDlgSaveSysdeskProject(const CString& strConnectorName, IConnectorDialogHost& host, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The chosen project, valid after OK.
    CString m_strProject;

    CListCtrl m_projectList;
    CButton m_btnFindNext;
    CButton m_btnFindPrevious;
    CString m_strSearch;
    CString m_strConnectorName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnChangeSearch();
    afx_msg void OnFindNext();
    afx_msg void OnFindPrevious();
    afx_msg void OnClickList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnFocusList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDoubleClickList(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void CopySelectionToSearch();

    IConnectorDialogHost& m_host;
};

} // namespace connwright
