/*
 * Asks for a diagram's size as pages across and down, each from 1 to a limit given by the caller.
 * The base class's OnInitDialog runs DoDataExchange, which ties the spins to their controls and
 * fills in the numbers, so the spins are set up only after it.
 */
#include <suitecomponentdata/cdiagramsizedialog.h>

#include <afx/cdataexchange.h>
#include <afx/cedit.h>
#include <afx/winmsg.h>

namespace suite {

CDiagramSizeDialog::CDiagramSizeDialog(UINT nTemplate, const Controls& controls, int nMostPages, bool bReadOnly,
                                       CWnd* pParentWnd, HINSTANCE (*pfnModule)())
    : CDialog(nTemplate, pParentWnd, pfnModule),
      m_controls(controls),
      m_nMostPages(nMostPages),
      m_bReadOnly(bReadOnly)
{}

CDiagramSizeDialog::~CDiagramSizeDialog() = default;

void CDiagramSizeDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, m_controls.nAcrossSpin, m_spinAcross);
    DDX_Control(pDX, m_controls.nDownSpin, m_spinDown);
    DDX_Text(pDX, m_controls.nAcross, m_nPagesAcross);
    // The check applies to the control exchanged just before it, so it must directly follow that
    // DDX_Text. With a limit of 5, 0 and 6 are refused.
    DDV_MinMaxInt(pDX, m_nPagesAcross, 1, m_nMostPages);
    DDX_Text(pDX, m_controls.nDown, m_nPagesDown);
    DDV_MinMaxInt(pDX, m_nPagesDown, 1, m_nMostPages);
}

BOOL CDiagramSizeDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The spins and the check on OK hold to the same range.
    m_spinAcross.SetRange32(1, m_nMostPages);
    m_spinDown.SetRange32(1, m_nMostPages);
    // Positions follow the ranges, because a spin holds a new position to its current range.
    m_spinAcross.SetPos(m_nPagesAcross);
    m_spinDown.SetPos(m_nPagesDown);
    if (m_bReadOnly) {
        for (int nID : {m_controls.nAcross, m_controls.nDown})
            if (auto* pEdit = dynamic_cast<CEdit*>(GetDlgItem(nID)))
                pEdit->SetReadOnly(TRUE);
        m_spinAcross.EnableWindow(FALSE);
        m_spinDown.EnableWindow(FALSE);
        if (CWnd* pOK = GetDlgItem(IDOK))
            pOK->EnableWindow(FALSE);
    }
    return TRUE;
}

} // namespace suite
