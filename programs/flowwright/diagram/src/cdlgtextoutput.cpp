/*
 * Shows a titled block of read-only text; m_strTitle and m_strText must be set before the dialog
 * opens, because OnInitDialog copies them into the controls once.
 */
#include <flowwrightdiagram/cdlgtextoutput.h>

#include "diagram_p.h"
#include "flowwrightdiagramres.h"

#include <afx/cedit.h>

namespace flowwright {

CDlgTextOutput::CDlgTextOutput(CWnd* pParent)
    : CDialog(IDD_TEXT_OUTPUT, pParent, ResHandle<kFlowwrightDiagramResources>)
{}

BOOL CDlgTextOutput::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_TEXT_OUTPUT_TITLE, m_strTitle);
    SetDlgItemText(IDC_TEXT_OUTPUT, m_strText);
    if (auto* pEdit = static_cast<CEdit*>(GetDlgItem(IDC_TEXT_OUTPUT)))
        pEdit->SetReadOnly(TRUE);
    return TRUE;
}

} // namespace flowwright
