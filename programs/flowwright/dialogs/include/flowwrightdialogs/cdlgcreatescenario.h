// CDlgCreateScenario (template 163): the name and description of a new
// scenario, or the new name of one (rename mode: the description is shown
// only). OK only with a valid name the template has no scenario of.
#pragma once

#include <flowwrightdialogs/flowwrightdialogs_export.h>

#include <afx/cdialog.h>
#include <afx/cstring.h>

namespace flowwright {

class CZTTemplateDOM;

class FLOWWRIGHTDIALOGS_EXPORT CDlgCreateScenario : public CDialog {
public:
    static constexpr int kMaxName = 80;

    CDlgCreateScenario(CZTTemplateDOM& dom, bool bCreate, CWnd* pParent = nullptr);
    ~CDlgCreateScenario() override;

    BOOL OnInitDialog() override;

    // In: what the edits show (rename: the scenario's name); after OK: the
    // accepted name (trimmed) and the description.
    CString m_strName;
    CString m_strDescription;

protected:
    void OnOK() override;
    afx_msg void OnDescriptionChanged();
    DECLARE_MESSAGE_MAP()

private:
    CZTTemplateDOM& m_dom;
    bool m_bCreate;
    bool m_bCutting = false;
};

} // namespace flowwright
