/*
 * Asks for a line number from 1 to m_nLineCount, with the number shown at the start selected for
 * typing over.
 */
#include <mapwrightclassicapp/cgoto.h>

#include "mapwrightclassicres.h"

#include <afx/cdataexchange.h>
#include <afx/winmsg.h>

namespace mapwrightclassic {

CGoto::CGoto(CWnd* pParent, int nLineCount) : CDialog(IDD_GOTO_LINE, pParent), m_nLineCount(nLineCount) {}

void CGoto::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_GOTO_LINE, m_nLine);
    DDV_MinMaxInt(pDX, m_nLine, 1, m_nLineCount);
}

BOOL CGoto::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The number is typed over at once.
    if (CWnd* pEdit = GetDlgItem(IDC_GOTO_LINE)) {
        pEdit->SetFocus();
        pEdit->SendMessage(EM_SETSEL, 0, -1);
    }
    // FALSE tells Windows that the focus has been set here; TRUE would move it to the dialog's
    // first control.
    return FALSE;
}

} // namespace mapwrightclassic
