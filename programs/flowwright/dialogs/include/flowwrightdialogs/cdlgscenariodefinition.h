// CDlgScenarioDefinition (template 171): a scenario's description, its
// variables (a variables grid) and its Java text (a code editor with the
// generated declarations of the variables, read only, and the user
// section). Save writes the declarations and the GUI definition into the
// template document, Reload shows them again, Copy Variables puts the
// grid's edits into the editor; Close ends the dialog without saving.
#pragma once

#include <flowwrightdialogs/flowwrightdialogs_export.h>

#include <flowwrightsheet/ccodeeditor.h>
#include <flowwrightsheet/ccodeeditorgrid.h>

#include <flowwrightmodel/guirecords.h>

#include <afx/cdialog.h>
#include <afx/cstring.h>

namespace flowwright {

class FLOWWRIGHTDIALOGS_EXPORT CDlgScenarioDefinition : public CDialog {
public:
    // The smallest size of the dialog.
    static constexpr int kMinWidth = 400;
    static constexpr int kMinHeight = 500;

    explicit CDlgScenarioDefinition(const CString& strScenario, CWnd* pParent = nullptr);
    ~CDlgScenarioDefinition() override;

    BOOL OnInitDialog() override;

    // Button 1070 (and the opening): the definition read from the document.
    void LoadDefinition();
    // Button 1069: the definition written to the document.
    void SaveDefinition();
    // Button 1065: the grid's declarations put into the editor.
    void CopyVariables();

    CCodeEditorEx m_editor;
    CVariablesGrid m_variablesGrid;
    CTabularVariableArray m_variables;
    bool m_bVariablesChanged = false;

protected:
    afx_msg void OnSave();
    afx_msg void OnDescriptionChanged();
    afx_msg void OnCopyVariables();
    afx_msg void OnReload();
    afx_msg void OnClose();
    afx_msg void OnVariablesChanged();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void EnableCopyButton();
    int FindRegion(int nKind, bool bLast) const;

    CString m_strScenario;
    bool m_bCutting = false;
};

} // namespace flowwright
