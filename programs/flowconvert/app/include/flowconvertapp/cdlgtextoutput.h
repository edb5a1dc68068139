// CDlgTextOutput: the modal box that shows a text the user can read, select
// and copy but not change (the identifiers a scenario's diagrams use more
// than once), under a caption and a line of its own.
#pragma once

#include <flowconvertapp/flowconvertapp_export.h>

#include <afx/cdialog.h>
#include <afx/cgdiobject.h>
#include <afx/cstring.h>

namespace flowconvert {

class FLOWCONVERTAPP_EXPORT CDlgTextOutput : public CDialog {
public:
    static constexpr UINT kTemplate = 165;
    static constexpr UINT kText = 1042;
    static constexpr UINT kLine = 1073;

    explicit CDlgTextOutput(CWnd* pParentWnd);
    ~CDlgTextOutput() override;

    // The window's caption (the template's when empty), the text shown and
    // the line above it; all empty at first.
    CString m_strCaption;
    CString m_strText;
    CString m_strLine;

protected:
    BOOL OnInitDialog() override;

private:
    // A font of fixed pitch, so that the columns of the text line up.
    CFont m_font;
};

} // namespace flowconvert
