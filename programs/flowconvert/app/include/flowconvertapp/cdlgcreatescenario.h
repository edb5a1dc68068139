// CDlgCreateScenario: the modal box that asks for the name (at most 80
// characters) and the description of a new scenario; both as entered.
#pragma once

#include <flowconvertapp/flowconvertapp_export.h>

#include <afx/cdialog.h>
#include <afx/cedit.h>
#include <afx/cstring.h>

namespace flowconvert {

class FLOWCONVERTAPP_EXPORT CDlgCreateScenario : public CDialog {
public:
    static constexpr UINT kTemplate = 163;
    static constexpr UINT kName = 1067;
    static constexpr UINT kDescription = 1068;

    explicit CDlgCreateScenario(CWnd* pParentWnd);
    ~CDlgCreateScenario() override;

    CString m_strName;
    CString m_strDescription;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CEdit m_editName;
};

} // namespace flowconvert
