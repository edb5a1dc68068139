#include <flowwrightdiagram/cdlgdiagramsize.h>

#include <flowwrightdiagram/cflowwrightdiagramhost.h>

#include "diagram_p.h"
#include "flowwrightdiagramres.h"

#include <afx/cdataexchange.h>
#include <afx/cedit.h>
#include <afx/winmsg.h>

namespace flowwright {

CDlgDiagramSize::CDlgDiagramSize(bool bReadOnly, CWnd* pParent)
    : CDialog(IDD_DIAGRAM_SIZE, pParent, ResHandle<kFlowwrightDiagramResources>),
      m_bReadOnly(bReadOnly)
{}

void CDlgDiagramSize::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGES_ACROSS_SPIN, m_spinAcross);
    DDX_Control(pDX, IDC_PAGES_DOWN_SPIN, m_spinDown);
    DDX_Text(pDX, IDC_PAGES_ACROSS, m_nPagesAcross);
    DDV_MinMaxInt(pDX, m_nPagesAcross, 1, kMaxPages);
    DDX_Text(pDX, IDC_PAGES_DOWN, m_nPagesDown);
    DDV_MinMaxInt(pDX, m_nPagesDown, 1, kMaxPages);
}

BOOL CDlgDiagramSize::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
        pHost->SetHelpWindow(this, kHelpContextId);
    m_spinAcross.SetRange(1, kMaxPages);
    m_spinDown.SetRange(1, kMaxPages);
    m_spinAcross.SetPos(m_nPagesAcross);
    m_spinDown.SetPos(m_nPagesDown);
    if (m_bReadOnly) {
        for (int nId : {IDC_PAGES_ACROSS, IDC_PAGES_DOWN})
            if (auto* pEdit = static_cast<CEdit*>(GetDlgItem(nId)))
                pEdit->SetReadOnly(TRUE);
        m_spinAcross.EnableWindow(FALSE);
        m_spinDown.EnableWindow(FALSE);
        if (CWnd* pOk = GetDlgItem(IDOK))
            pOk->EnableWindow(FALSE);
    }
    return TRUE;
}

} // namespace flowwright
