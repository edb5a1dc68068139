// CTmplPropPageDeclaration: the Java tab of the template definition. One
// code editor with six regions (standard imports, tabular imports, user
// section 1, ports and triggering events, tabular variables, user section
// 2) over the imports grid and the variables grid; the button "Apply
// Tables" puts the grids' edits into the editor. Saving writes the
// template's Imports, Declaration, GeneratedVars and Initialization texts
// and the tables it is rebuilt from next time: import lines typed in the
// user sections move to the imports, the other lines go before (section 1)
// or after (section 2) the declarations.
#pragma once

#include <flowwrightsheet/flowwrightsheet_export.h>

#include <flowwrightsheet/ccodeeditor.h>
#include <flowwrightsheet/ccodeeditorgrid.h>

#include <flowwrightmodel/guirecords.h>

#include <afx/cpropertysheet.h>
#include <afx/cstring.h>

namespace flowwright {

class ITmplPropSheet;

class FLOWWRIGHTSHEET_EXPORT CTmplPropPageDeclaration : public CPropertyPage {
    DECLARE_DYNAMIC(CTmplPropPageDeclaration)
public:
    // The lines shown in the standard imports region (never stored).
    static const char* const kStandardImports;

    CTmplPropPageDeclaration();
    ~CTmplPropPageDeclaration() override;

    void SetSheet(ITmplPropSheet* pSheet) { m_pSheet = pSheet; }

    // bSave false: the page filled from the host's template document;
    // true: the page's texts and tables written to it. Always true.
    bool TransferData(bool bSave);

    // The ports region's text without its markers (empty without one).
    CString GetPortsSectionText() const;
    // Replaces the ports region's text, in the editor too.
    void SetPortsSectionText(const CString& strText);
    // The editor's text made again for the current hide settings, keeping
    // what the user typed.
    void RebuildCodeEditor();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CCodeEditorEx m_editor;
    CImportsGrid m_importsGrid;
    CVariablesGrid m_variablesGrid;
    CTabularImportArray m_imports;
    CTabularVariableArray m_variables;
    bool m_bImportsChanged = false;
    bool m_bVariablesChanged = false;

protected:
    afx_msg void OnImportsChanged();
    afx_msg void OnVariablesChanged();
    afx_msg void OnApplyGrids();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void EnableApplyButton();
    void MarkSheetModified();
    // The index of the first or last region of a kind; -1 when none.
    int FindRegion(int nKind, bool bLast) const;

    ITmplPropSheet* m_pSheet = nullptr;
    // The third user section as read, written back unchanged.
    CString m_strUserSection3;
};

} // namespace flowwright
