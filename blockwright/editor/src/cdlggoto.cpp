/*
 * Lets the user enter a line number and accepts only 1 up to the limit given to the constructor.
 */
#include <blockwright/cdlggoto.h>

#include <afx/cdataexchange.h>

#include "../../res/blockwrightres.h"

namespace blockwright {

namespace {
constexpr UINT kHelpId = 90002;
}

CDlgGoto::CDlgGoto(CWnd* pParent, UINT nMaxLine) : CDialog(IDD_AE_GOTOLINE, pParent), m_nMaxLine(nMaxLine)
{
    m_nIDHelp = kHelpId;
}

void CDlgGoto::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_AE_GOTOLINE, m_nLine);
    // Comes right after DDX_Text because a DDV check applies to the control exchanged last.
    DDV_MinMaxUInt(pDX, m_nLine, 1, m_nMaxLine);
}

} // namespace blockwright
