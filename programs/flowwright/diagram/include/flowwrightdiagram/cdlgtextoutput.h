// CDlgTextOutput: a modal dialog showing a title and a read-only text (the
// diagram's component list), both set before DoModal.
#pragma once

#include <flowwrightdiagram/flowwrightdiagram_export.h>

#include <afx/cdialog.h>
#include <afx/cstring.h>

namespace flowwright {

class FLOWWRIGHTDIAGRAM_EXPORT CDlgTextOutput : public CDialog {
public:
    explicit CDlgTextOutput(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    // The text shown (edit 1042) and the title above it (control 1073).
    CString m_strText;
    CString m_strTitle;
};

} // namespace flowwright
