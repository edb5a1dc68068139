// CDlgScenarioDefinition: the modal window in which a scenario's
// description and definitions (its declaration block, in the code editor)
// are edited. Reload reads both from the server again; Apply writes both
// and saves the template there; Close ends it. The window lays its controls
// out again when resized.
#pragma once

#include <flowconvertapp/ccodeeditor.h>
#include <flowconvertapp/flowconvertapp_export.h>

#include <afx/cdialog.h>
#include <afx/cstring.h>

namespace flowconvert {

class FLOWCONVERTAPP_EXPORT CDlgScenarioDefinition : public CDialog {
public:
    static constexpr UINT kTemplate = 171;
    static constexpr UINT kDefinitions = 1087;
    static constexpr UINT kDescription = 1003;
    static constexpr UINT kApply = 1069;
    static constexpr UINT kReload = 1070;
    static constexpr UINT kClose = 1071;
    static constexpr int kMinWidth = 360;
    static constexpr int kMinHeight = 300;

    CDlgScenarioDefinition(const CString& strScenario, CWnd* pParentWnd);
    ~CDlgScenarioDefinition() override;

    const CString& GetScenario() const { return m_strScenario; }
    CCodeEditor& GetEditor() { return m_editor; }

    // Both texts read from the server into the window; false after its box.
    bool Load();
    // Both texts written to the server and the template saved there; false
    // after its box.
    bool Apply();

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnApplyButton();
    afx_msg void OnReloadButton();
    afx_msg void OnCloseButton();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CString m_strScenario;
    CCodeEditor m_editor;
};

} // namespace flowconvert
