/*
 * Moves one text between the dialog's edit control and m_strConstant, taken as typed with no
 * validation of its content.
 */
#include <mapwrightclassicapp/cdlgsetconstant.h>

#include "mapwrightclassicres.h"

#include <afx/cdataexchange.h>

namespace mapwrightclassic {

CDlgSetConstant::CDlgSetConstant(CWnd* pParent) : CDialog(IDD_SET_CONSTANT, pParent) {}

void CDlgSetConstant::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CONSTANT_VALUE, m_strConstant);
}

} // namespace mapwrightclassic
