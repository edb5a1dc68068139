// CCodeEditor: Flowconvert's Java code editor for the code fields (an
// action's code, a scenario's definitions): the shared code editor with
// this program's words (no boxed types, String, synchronized, transient or
// volatile among the keywords) and its context menu. A text set by the
// program (SetWindowText) is coloured at once.
#pragma once

#include <flowconvertapp/flowconvertapp_export.h>

#include <suitecodeeditor/ccodeeditorbase.h>

#include <afx/cstring.h>

namespace flowconvert {

class FLOWCONVERTAPP_EXPORT CCodeEditor : public suite::CCodeEditorBase {
    DECLARE_DYNAMIC(CCodeEditor)
public:
    CCodeEditor();
    ~CCodeEditor() override;

    // Creates the editor in place of a dialog's placeholder control, with
    // its id and rectangle, read only until a text is loaded.
    bool ReplacePlaceholder(CWnd* pParent, UINT nID);
    // The whole text without its formats, lines ending in "\n"; the user's
    // selection stays.
    CString GetText() const;

protected:
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

} // namespace flowconvert
