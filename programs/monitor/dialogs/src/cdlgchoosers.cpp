// The collaboration and connector choosers.
#include <monitordialogs/cdlgchoosers.h>

#include "../res/monitordialogsids.h"
#include "dialogs_p.h"

#include <monitor/crzserver.h>
#include <monitor/qvfolder.h>

#include <afx/cdataexchange.h>
#include <afx/commctrl.h>
#include <afx/msgbox.h>

namespace monitor {

// Lists the components of one session folder and closes with the one named in the edit field,
// provided it can be stopped. One class serves both dialogs: the flag passed up by the two derived
// constructors selects the folder, the control ids and the message. A click copies a row's name
// into the field, and OnOK reads only that field. It calls Listed again, so it judges the states
// at that moment and not those at opening.
BEGIN_MESSAGE_MAP(CDlgChooser, CDialog)
    ON_NOTIFY(NM_CLICK, IDC_COLLAB_LIST, OnClickList)
    ON_NOTIFY(NM_DBLCLK, IDC_COLLAB_LIST, OnDoubleClickList)
    ON_NOTIFY(NM_CLICK, IDC_CONNECTOR_LIST, OnClickList)
    ON_NOTIFY(NM_DBLCLK, IDC_CONNECTOR_LIST, OnDoubleClickList)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CDlgChooser::CDlgChooser(UINT nIDTemplate, bool collaborations, CRZServer* session, CWnd* pParent)
    : CDialog(nIDTemplate, pParent, ResHandle<kMonitorDialogsResources>),
      m_collaborations(collaborations),
      m_session(session),
      m_listId(collaborations ? IDC_COLLAB_LIST : IDC_CONNECTOR_LIST),
      m_editId(collaborations ? IDC_COLLAB_NAME : IDC_CONNECTOR_NAME)
{}

CDlgCollaboration::CDlgCollaboration(CRZServer* session, CWnd* pParent)
    : CDlgChooser(IDD_OPEN_COLLABORATION, true, session, pParent)
{}

CDlgConnector::CDlgConnector(CRZServer* session, CWnd* pParent)
    : CDlgChooser(IDD_OPEN_CONNECTOR, false, session, pParent)
{}

// Without a session or folder the result is empty. State -1 is left out for both kinds, state 11
// for collaborations only. The pointers are borrowed from the folder, and nothing here deletes
// them.
std::vector<CRZObj*> CDlgChooser::Listed() const
{
    std::vector<CRZObj*> all, out;
    if (m_session == nullptr)
        return out;
    QVFolder* folder = m_collaborations ? static_cast<QVFolder*>(m_session->GetCollaborationObjectsFolder())
                                        : static_cast<QVFolder*>(m_session->GetConnectorsFolder());
    if (folder != nullptr)
        folder->GetChildObjects(all);
    for (CRZObj* o : all)
        if (o->GetState() != -1 && (!m_collaborations || o->GetState() != 11))
            out.push_back(o);
    return out;
}

BOOL CDlgChooser::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_nIDHelp = m_collaborations ? 50001 : 50002;
    m_list.SubclassDlgItem(m_listId, this);
    const CString header = DialogString(IDS_CHOOSER_COLUMN);
    m_list.InsertColumn(0, header, LVCFMT_LEFT, header.GetLength() * 6 + 200);
    if (m_session != nullptr) {
        m_list.DeleteAllItems();
        int n = 0;
        for (CRZObj* o : Listed())
            m_list.InsertItem(n++, o->GetName());
        // Selecting the row from code does not run OnClickList, so the edit field is not filled
        // from it.
        if (m_list.GetItemCount() > 0)
            m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    } else if (CWnd* ok = GetDlgItem(IDOK)) {
        ok->EnableWindow(FALSE);
    }
    if (CWnd* edit = GetDlgItem(m_editId))
        edit->SetFocus();
    return FALSE;
}

void CDlgChooser::OnClickList(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    const int item = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (item >= 0)
        SetDlgItemText(m_editId, m_list.GetItemText(item, 0));
}

// The name has to be copied first, because OnOK looks at the edit field and not at the selection.
void CDlgChooser::OnDoubleClickList(NMHDR* pNMHDR, LRESULT* pResult)
{
    OnClickList(pNMHDR, pResult);
    OnOK();
}

void CDlgChooser::OnContextMenu(CWnd*, CPoint) {}

// An empty name or a missing session leaves the dialog open without a message. Names must match
// exactly, including case.
void CDlgChooser::OnOK()
{
    GetDlgItemText(m_editId, m_strName);
    if (m_strName.IsEmpty() || m_session == nullptr)
        return;
    bool shown = false;
    for (CRZObj* o : Listed()) {
        if (o->GetName() != m_strName)
            continue;
        if (o->CanStop()) {
            m_pChosen = o;
            EndDialog(IDOK);
            return;
        }
        // The loop goes on after the message, so a later component of the same name that can be
        // stopped is still chosen.
        AfxMessageBox(o->GetStateText(), MB_OK);
        shown = true;
    }
    // A component that was found but cannot be stopped closes the dialog with its own result; an
    // unknown name keeps it open for another try.
    if (shown) {
        EndDialog(kNotStoppable);
        return;
    }
    AfxMessageBox(DialogString(m_collaborations ? IDS_NOT_FOUND_COLLABORATION : IDS_NOT_FOUND_CONNECTOR), MB_OK);
}

} // namespace monitor
