#include <flowconvertapp/cdlgtextoutput.h>

#include <afx/cwnd.h>

namespace flowconvert {

CDlgTextOutput::CDlgTextOutput(CWnd* pParentWnd) : CDialog(kTemplate, pParentWnd) {}

CDlgTextOutput::~CDlgTextOutput() = default;

BOOL CDlgTextOutput::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    SetDlgItemText(kText, m_strText);
    SetDlgItemText(kLine, m_strLine);
    return TRUE;
}

} // namespace flowconvert
