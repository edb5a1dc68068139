// CNewConnector: the new connector dialog. The user names the connector,
// chooses the broker kind and picks the application property template that
// seeds its connector-specific properties; the highlighted template's
// properties are shown as a tree. The dialog only collects the choice.
#pragma once

#include <connwrightdialogs/connwrightdialogs_export.h>

#include <srvlink2/qvproperty.h>

#include <utils/zttreectrl.h>

#include <afx/cbutton.h>
#include <afx/ccombobox.h>
#include <afx/cdialog.h>
#include <afx/clistctrl.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>

namespace connwright {

class IConnectorDialogHost;

class CONNWRIGHTDIALOGS_EXPORT CNewConnector : public CDialog {
public:
    // pHost answers whether a connector of the name is open already (none:
    // not asked).
    CNewConnector(bool bProjectMode, const CString& strProject, CWnd* pParent = nullptr,
                  IConnectorDialogHost* pHost = nullptr);
    ~CNewConnector() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The folder of the application property templates.
    static CString TemplateFolder();
    // Shows the template of the list's item (-1: the selected one).
    void ShowTemplate(int nItem = -1);

    // The choice, valid after OK.
    CString m_strConnectorName;
    int m_nBrokerIndex = -1;
    CString m_strTemplatePath;

    CComboBox m_brokerChoice;
    CButton m_btnFindNext;
    CButton m_btnFindPrevious;
    CListCtrl m_templateList;
    CString m_strSearch;
    ZTTreeCtrl m_preview;
    bool m_bProjectMode;
    CString m_strProject;
    // The highlighted template's properties (owned).
    srvlink2::QvPropertyList m_templateProperties;
    CStringArray m_templateFiles;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnChangeSearch();
    afx_msg void OnFindNext();
    afx_msg void OnFindPrevious();
    afx_msg void OnClickList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDoubleClickList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnKeyDownList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void InsertProperties(srvlink2::QvPropertyList& list, HTREEITEM hParent);

    IConnectorDialogHost* m_pHost;
};

} // namespace connwright
