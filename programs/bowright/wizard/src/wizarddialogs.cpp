// The small dialogs of the wizard: the name filter, the search pattern, the
// object path and the agent's question about a business object's properties.
#include <bowrightwizard/wizardpages.h>

#include "wizard_p.h"

#include <afx/cdataexchange.h>

namespace bowright {

CDlgGetFilterName::CDlgGetFilterName(CWnd* pParent) : CDialog(IDD_WZ_FILTER_NAME, pParent, ResHandle<kWizardResources>)
{}

// Runs in both directions: it fills the control when the dialog opens and reads it back on OK.
// Callers therefore set m_strFilter before DoModal and read it after IDOK.
void CDlgGetFilterName::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBString(pDX, IDC_WZ_FILTER, m_strFilter);
}

CPatternInputDlg::CPatternInputDlg(CWnd* pParent) : CDialog(IDD_WZ_PATTERN, pParent, ResHandle<kWizardResources>) {}

void CPatternInputDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_WZ_TEXT, m_strDescription);
    DDX_Text(pDX, IDC_WZ_PATTERN, m_strPattern);
}

CDlgObjectPath::CDlgObjectPath(CWnd* pParent) : CDialog(IDD_WZ_OBJECT_PATH, pParent, ResHandle<kWizardResources>) {}

// The base call comes first, since it prepares the dialog's controls. The path is put in by hand
// and fully selected, so typing replaces it.
BOOL CDlgObjectPath::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_edit.SubclassDlgItem(IDC_WZ_PATH, this);
    m_edit.SetWindowText(m_strPath);
    m_edit.SetSel(0, -1);
    m_edit.SetPeer(GetDlgItem(IDOK));
    return TRUE;
}

// Reads the edit control before the base call ends the dialog; on Cancel m_strPath keeps its old
// value.
void CDlgObjectPath::OnOK()
{
    m_edit.GetWindowText(m_strPath);
    CDialog::OnOK();
}

CBOPropQuestionDlg::CBOPropQuestionDlg(srvlink2::AgentPropArray& props, const CString& strCaption,
                                       const CString& strText, CWnd* pParent)
    : CDialog(IDD_WZ_BOPROPS, pParent, ResHandle<kWizardResources>),
      m_props(props),
      m_strCaption(strCaption),
      m_strText(strText)
{}

BOOL CBOPropQuestionDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    SetDlgItemText(IDC_WZ_TEXT, m_strText);
    // The grid must be attached to its control before it is set up and given the properties to
    // show.
    m_grid.SubclassDlgItem(IDC_WZ_GRID, this);
    m_grid.Initialize();
    m_grid.SetupGrid();
    m_grid.ShowProperties(&m_props, 0);
    return TRUE;
}

// Values typed into the grid reach m_props only here, so closing with Cancel does not collect
// them.
void CBOPropQuestionDlg::OnOK()
{
    m_grid.CollectValues(&m_props);
    CDialog::OnOK();
}

} // namespace bowright
