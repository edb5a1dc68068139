// CDlgValueString: the console's question for one value (a stored query's
// name): the caller sets the caption, the prompt and, when wanted, the value
// and a password character before the modal run, and takes the value after
// OK. The value's text is all selected when the question opens.
#pragma once

#include <eventwatchapp/eventwatchapp_export.h>

#include <afx/cdialog.h>

namespace eventwatch {

class EVENTWATCHAPP_EXPORT CDlgValueString : public CDialog {
public:
    CDlgValueString(CWnd* pParent, UINT nTemplate);

    CString m_strCaption;
    CString m_strPrompt;
    CString m_strValue;
    char m_cPasswordChar = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};

} // namespace eventwatch
