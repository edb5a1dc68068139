// CDlgCreateTemplate (template 172): the project, name and description of
// a new template. OK only with a project, a valid name that the project
// does not have yet (checked when a server is given) and a description
// without quotes; the chosen project is then the server's current one.
#pragma once

#include <flowwrightdialogs/flowwrightdialogs_export.h>

#include <afx/ccombobox.h>
#include <afx/cdialog.h>
#include <afx/cstring.h>

namespace flowwright {

class CZTServer;

// False, after message 33493, when the text holds an apostrophe or a double
// quote.
FLOWWRIGHTDIALOGS_EXPORT bool CheckNoQuotes(const CString& strText);

class FLOWWRIGHTDIALOGS_EXPORT CDlgCreateTemplate : public CDialog {
public:
    // The longest name.
    static constexpr int kMaxName = 80;

    // pServer: the projects and the existence check; null: neither.
    explicit CDlgCreateTemplate(CZTServer* pServer, CWnd* pParent = nullptr);
    ~CDlgCreateTemplate() override;

    BOOL OnInitDialog() override;

    // After OK: the name (trimmed), the description and the project.
    CString m_strName;
    CString m_strDescription;
    CString m_strProject;

protected:
    void OnOK() override;
    afx_msg void OnDescriptionChanged();
    DECLARE_MESSAGE_MAP()

private:
    CZTServer* m_pServer;
    CComboBox m_projects;
    bool m_bCutting = false;
};

} // namespace flowwright
