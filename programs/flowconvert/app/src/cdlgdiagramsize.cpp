#include <flowconvertapp/cdlgdiagramsize.h>

#include <afx/cdataexchange.h>
#include <afx/cedit.h>
#include <afx/winmsg.h>

namespace flowconvert {

CDlgDiagramSize::CDlgDiagramSize(bool bReadOnly, CWnd* pParentWnd)
    : CDialog(kTemplate, pParentWnd),
      m_bReadOnly(bReadOnly)
{}

CDlgDiagramSize::~CDlgDiagramSize() = default;

void CDlgDiagramSize::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kAcrossSpin, m_spinAcross);
    DDX_Control(pDX, kDownSpin, m_spinDown);
    DDX_Text(pDX, kAcross, m_nPagesAcross);
    DDV_MinMaxInt(pDX, m_nPagesAcross, 1, kMostPages);
    DDX_Text(pDX, kDown, m_nPagesDown);
    DDV_MinMaxInt(pDX, m_nPagesDown, 1, kMostPages);
}

BOOL CDlgDiagramSize::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The spins and the check on OK hold to the same range.
    m_spinAcross.SetRange(1, kMostPages);
    m_spinDown.SetRange(1, kMostPages);
    m_spinAcross.SetPos(m_nPagesAcross);
    m_spinDown.SetPos(m_nPagesDown);
    if (m_bReadOnly) {
        for (UINT nID : {kAcross, kDown})
            if (auto* pEdit = dynamic_cast<CEdit*>(GetDlgItem(nID)))
                pEdit->SetReadOnly(TRUE);
        m_spinAcross.EnableWindow(FALSE);
        m_spinDown.EnableWindow(FALSE);
        if (CWnd* pOK = GetDlgItem(IDOK))
            pOK->EnableWindow(FALSE);
    }
    return TRUE;
}

} // namespace flowconvert
