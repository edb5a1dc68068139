/*
 * Shows a text in a 9-point monospaced font with a separate line and an optional caption; the
 * strings must be set before the dialog opens, as OnInitDialog copies them once.
 */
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
    if (CWnd* pText = GetDlgItem(kText); pText != nullptr && m_font.CreatePointFont(90, "Monospace"))
        pText->SetFont(&m_font);
    SetDlgItemText(kText, m_strText);
    SetDlgItemText(kLine, m_strLine);
    return TRUE;
}

} // namespace flowconvert
