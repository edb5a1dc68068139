/*
 * Asks for a scenario's name and description, to create or to rename as a flag fixed at
 * construction says. OnInitDialog fills the edits from the public members, and the change handler
 * keeps the description within its limit. OnOK checks the name step by step and writes the members
 * only when every check has passed, so a refusal leaves them as they were.
 */
#include <flowwrightdialogs/cdlgcreatescenario.h>

#include "dialogs_p.h"
#include "flowwrightdialogsres.h"

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightmodel/czttemplatedom.h>

#include <srvlink/qvobjtype.h>
#include <utils/utilfunc.h>

#include <afx/cedit.h>
#include <afx/winmsg.h>

namespace flowwright {

BEGIN_MESSAGE_MAP(CDlgCreateScenario, CDialog)
    ON_EN_CHANGE(IDC_SCENARIO_DESCRIPTION, OnDescriptionChanged)
END_MESSAGE_MAP()

CDlgCreateScenario::CDlgCreateScenario(CZTTemplateDOM& dom, bool bCreate, CWnd* pParent)
    : CDialog(IDD_CREATE_SCENARIO, pParent, ResHandle<kFlowwrightDialogsResources>),
      m_dom(dom),
      m_bCreate(bCreate)
{}

CDlgCreateScenario::~CDlgCreateScenario() = default;

BOOL CDlgCreateScenario::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(DialogsString(m_bCreate ? IDS_CREATE_SCENARIO_TITLE : IDS_RENAME_SCENARIO_TITLE));
    if (auto* pName = static_cast<CEdit*>(GetDlgItem(IDC_SCENARIO_NAME))) {
        pName->LimitText(kMaxName);
        pName->SetWindowText(m_strName);
    }
    SetDlgItemText(IDC_SCENARIO_DESCRIPTION, m_strDescription);
    // Applies the limit to the initial text too, without relying on a change notice from setting
    // it.
    OnDescriptionChanged();
    if (CWnd* pDescription = GetDlgItem(IDC_SCENARIO_DESCRIPTION))
        pDescription->EnableWindow(m_bCreate);
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
        pHost->SetHelpWindow(this, m_bCreate ? IDH_CREATE_SCENARIO : IDH_RENAME_SCENARIO);
    if (CWnd* pName = GetDlgItem(IDC_SCENARIO_NAME))
        GotoDlgCtrl(pName);
    // FALSE tells the dialog manager that the focus has been set here; with TRUE it would choose
    // the control itself.
    return FALSE;
}

void CDlgCreateScenario::OnDescriptionChanged()
{
    // Cutting the text sets the edit again, which can raise another change notice; the flag makes
    // that nested call return at once.
    if (m_bCutting)
        return;
    m_bCutting = true;
    ApplyDescriptionLimit(*this, IDC_SCENARIO_DESCRIPTION);
    m_bCutting = false;
}

void CDlgCreateScenario::OnOK()
{
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
        pHost->SetHelpWindow(nullptr, 0);
    CString strName;
    GetDlgItemText(IDC_SCENARIO_NAME, strName);
    // Trimmed before the checks, so a name of blanks counts as empty and " Main " is checked and
    // stored as "Main".
    strName.Trim();
    if (strName.IsEmpty()) {
        DialogsBox(DialogsString(IDS_SCENARIO_NAME_EMPTY));
        return;
    }
    CString strReason;
    if (!CUtilFunc::ValidateName(QVOBJ_COLLAB_TEMPLATE, strName, 0, &strReason)) {
        DialogsBox(DialogsMessage(IDS_SCENARIO_NAME_INVALID, strName, strReason));
        return;
    }
    if (m_dom.ScenarioExists(strName)) {
        DialogsBox(DialogsMessage(IDS_SCENARIO_EXISTS, strName));
        return;
    }
    m_strName = strName;
    GetDlgItemText(IDC_SCENARIO_DESCRIPTION, m_strDescription);
    EndDialog(IDOK);
}

} // namespace flowwright
