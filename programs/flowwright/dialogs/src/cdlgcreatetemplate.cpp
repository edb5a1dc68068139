/*
 * Collects the project, name and description of a new template, with or without a server behind
 * it. OnOK checks the project, the name, its existence in the project and the description in that
 * order; the first failure shows its message and leaves the dialog open. The public members take
 * the input only after the last check.
 */
#include <flowwrightdialogs/cdlgcreatetemplate.h>

#include "dialogs_p.h"
#include "flowwrightdialogsres.h"

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightserver/cztserver.h>

#include <srvlink/qvobjtype.h>
#include <utils/utilfunc.h>

#include <afx/cedit.h>
#include <afx/winmsg.h>

namespace flowwright {

BEGIN_MESSAGE_MAP(CDlgCreateTemplate, CDialog)
    ON_EN_CHANGE(IDC_TEMPLATE_DESCRIPTION, OnDescriptionChanged)
END_MESSAGE_MAP()

CDlgCreateTemplate::CDlgCreateTemplate(CZTServer* pServer, CWnd* pParent)
    : CDialog(IDD_CREATE_TEMPLATE, pParent, ResHandle<kFlowwrightDialogsResources>),
      m_pServer(pServer)
{}

CDlgCreateTemplate::~CDlgCreateTemplate() = default;

BOOL CDlgCreateTemplate::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_projects.SubclassDlgItem(IDC_PROJECT_SELECTOR, this);
    // Without a server this leaves the selector empty, and OnOK then skips both the project check
    // and the existence check.
    FillProjectSelector(m_projects, m_pServer);
    if (auto* pName = static_cast<CEdit*>(GetDlgItem(IDC_TEMPLATE_NAME))) {
        pName->LimitText(kMaxName);
        pName->SetWindowText(m_strName);
    }
    SetDlgItemText(IDC_TEMPLATE_DESCRIPTION, m_strDescription);
    OnDescriptionChanged();
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
        pHost->SetHelpWindow(this, IDH_CREATE_TEMPLATE);
    if (CWnd* pName = GetDlgItem(IDC_TEMPLATE_NAME))
        GotoDlgCtrl(pName);
    // The focus was placed on the name above, and FALSE keeps the dialog manager from moving it.
    return FALSE;
}

void CDlgCreateTemplate::OnDescriptionChanged()
{
    // Stops the recursion when the limit function replaces the edit's text and so triggers this
    // handler again.
    if (m_bCutting)
        return;
    m_bCutting = true;
    ApplyDescriptionLimit(*this, IDC_TEMPLATE_DESCRIPTION);
    m_bCutting = false;
}

void CDlgCreateTemplate::OnOK()
{
    const CString strProject = SelectedText(m_projects);
    // Without a server there is no project to choose.
    if (m_pServer != nullptr && strProject.IsEmpty()) {
        DialogsBox(DialogsString(IDS_TEMPLATE_NO_PROJECT));
        return;
    }
    CString strName;
    GetDlgItemText(IDC_TEMPLATE_NAME, strName);
    strName.Trim();
    if (strName.IsEmpty()) {
        DialogsBox(DialogsString(IDS_TEMPLATE_NAME_EMPTY));
        return;
    }
    CString strReason;
    if (!CUtilFunc::ValidateName(QVOBJ_COLLAB_TEMPLATE, strName, 0, &strReason)) {
        DialogsBox(DialogsMessage(IDS_TEMPLATE_NAME_INVALID, strName, strReason));
        return;
    }
    if (m_pServer != nullptr) {
        // IsExistingTemplate gets only the name, so the chosen project has to be the current one
        // before the question is asked.
        m_pServer->SetCurrentProjectName(strProject);
        if (m_pServer->IsExistingTemplate(strName)) {
            DialogsBox(DialogsMessage(IDS_TEMPLATE_EXISTS, strName));
            return;
        }
    }
    // Read into a local first, so that a description refused for its quotes does not reach
    // m_strDescription.
    CString strDescription;
    GetDlgItemText(IDC_TEMPLATE_DESCRIPTION, strDescription);
    if (!CheckNoQuotes(strDescription))
        return;
    m_strName = strName;
    m_strDescription = strDescription;
    m_strProject = strProject;
    EndDialog(IDOK);
}

} // namespace flowwright
