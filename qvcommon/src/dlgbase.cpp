// The business object instance dialog shell.
#include <qvcommon2/dlgbase.h>
#include <qvcommon2/qvcommon2.h>

#include "qvcommon2res.h"

#include <afx/cdataexchange.h>

// Lends its controls to an instance dialog: the transfer ties the tree, both combo boxes, the edit
// and the static to members, and OnInitDialog then starts with the edit and the static hidden.
CDlgBase::CDlgBase(CWnd* pParent) : CDialog(IDD_QV_BO_INSTANCE, pParent) {}

INT_PTR CDlgBase::DoModal()
{
    CQvResourceSpan span;
    return CDialog::DoModal();
}

void CDlgBase::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_QV_INST_TREE, m_treeInst);
    DDX_Control(pDX, IDC_QV_INST_VERB, m_comboVerb);
    DDX_Control(pDX, IDC_QV_INST_VALUE, m_comboValue);
    DDX_Control(pDX, IDC_QV_INST_EDIT, m_editValue);
    DDX_CBString(pDX, IDC_QV_INST_VERB, m_strVerb);
    DDX_CBString(pDX, IDC_QV_INST_VALUE, m_strValue);
    DDX_Text(pDX, IDC_QV_INST_TEXT, m_strText);
    DDX_Text(pDX, IDC_QV_INST_EDIT, m_strEdit);
    DDX_Control(pDX, IDC_QV_INST_STATIC, m_staticValue);
}

BOOL CDlgBase::OnInitDialog()
{
    CQvResourceSpan span;
    CDialog::OnInitDialog();
    // The base call above must come first, as it runs DoDataExchange, which attaches these members
    // to their windows.
    m_editValue.ShowWindow(SW_HIDE);
    m_staticValue.ShowWindow(SW_HIDE);
    return TRUE;
}
