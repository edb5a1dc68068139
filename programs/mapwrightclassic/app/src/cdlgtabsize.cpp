/*
 * Asks for a tab size and refuses a number outside kMinTabSize to kMaxTabSize; both bounds
 * themselves are accepted.
 */
#include <mapwrightclassicapp/cdlgtabsize.h>

#include "mapwrightclassicres.h"

#include <afx/cdataexchange.h>

namespace mapwrightclassic {

CDlgTabSize::CDlgTabSize(CWnd* pParent) : CDialog(IDD_TAB_SIZE, pParent) {}

void CDlgTabSize::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TAB_SIZE, m_nTabSize);
    DDV_MinMaxInt(pDX, m_nTabSize, kMinTabSize, kMaxTabSize);
}

} // namespace mapwrightclassic
