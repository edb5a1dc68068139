/*
 * Holds two dialogs that show a text and one in which a person chooses a collaboration. The text
 * dialogs copy their member into the control once, in OnInitDialog, so it has to be set before the
 * dialog opens. The choice dialog takes its names from the server or from the caller, a selection
 * in the list copies one into the name field, and OnOK checks that field against the same names.
 */
#include <eventwatchapp/cdlgindoubttrans.h>
#include <eventwatchapp/csmalldialogs.h>
#include <eventwatchapp/eventtexts.h>

#include "eventwatchres.h"

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzcolobj.h>

#include <afx/ccmdtarget.h>
#include <afx/clistbox.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include <memory>

namespace eventwatch {

CDlgErrorMessage::CDlgErrorMessage(CWnd* pParent) : CDialog(IDD_ERROR_MESSAGE, pParent) {}

BOOL CDlgErrorMessage::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_ERROR_TEXT, m_strMessage);
    return TRUE;
}

CDumpDlg::CDumpDlg(CWnd* pParent) : CDialog(IDD_DUMP, pParent) {}

BOOL CDumpDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_DUMP_TEXT, m_strText);
    return TRUE;
}

BEGIN_MESSAGE_MAP(CDlgSelectCollaboration, CDialog)
    ON_LBN_SELCHANGE(IDC_COLLAB_LIST, OnSelChange)
END_MESSAGE_MAP()

CDlgSelectCollaboration::CDlgSelectCollaboration(CWnd* pParent, bool bListAll)
    : CDialog(IDD_SELECT_COLLABORATION, pParent),
      m_bListAll(bListAll)
{}

BOOL CDlgSelectCollaboration::OnInitDialog()
{
    CDialog::OnInitDialog();
    // With m_bNamesGiven set, the names the caller put into m_names are used and the server is not
    // asked.
    if (!m_bNamesGiven) {
        // The server's collaborations; in active-only mode those whose
        // object is there and neither stopped nor unknown (states 0 and 1).
        auto names = std::make_shared<std::vector<CString>>();
        const bool all = m_bListAll;
        // The lambda holds the shared vector and a copy of the flag, not the dialog, because a
        // cancelled call can run on after the dialog has gone.
        CDlgInDoubtTransMin::RunCall([names, all] {
            srvlink::CDataManager* pManager = srvlink::CDataManager::InitInstance();
            CStringList* pList = pManager != nullptr ? pManager->RefreshCollaborations(1) : nullptr;
            // Without a manager or a list the loop does not run and no names are added; inside it
            // pManager is not null, as the list came from it.
            for (POSITION pos = pList != nullptr ? pList->GetHeadPosition() : nullptr; pos != nullptr;) {
                const CString name = pList->GetNext(pos);
                if (!all) {
                    srvlink::CRZColObj* pCollab = pManager->GetColObj(name);
                    if (pCollab == nullptr || pCollab->GetObjectState() == 0 || pCollab->GetObjectState() == 1)
                        continue;
                }
                names->push_back(name);
            }
        });
        m_names = *names;
    }
    if (auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_COLLAB_LIST))) {
        pList->ResetContent();
        for (const CString& name : m_names)
            pList->AddString(name);
    }
    SetDlgItemText(IDC_COLLAB_NAME, m_strName);
    return TRUE;
}

void CDlgSelectCollaboration::OnSelChange()
{
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_COLLAB_LIST));
    if (pList == nullptr || pList->GetCurSel() < 0)
        return;
    CString name;
    pList->GetText(pList->GetCurSel(), name);
    if (!name.IsEmpty()) {
        m_strName = name;
        SetDlgItemText(IDC_COLLAB_NAME, name);
    }
}

void CDlgSelectCollaboration::OnOK()
{
    CString name;
    GetDlgItemText(IDC_COLLAB_NAME, name);
    name.Trim();
    if (name.IsEmpty()) {
        AfxMessageBox(EventwatchString(IDS_COLLAB_EMPTY), MB_OK | MB_ICONSTOP);
        return;
    }
    // Typing "collabb" finds "CollabB" and stores the listed spelling. For an empty or unknown
    // name CDialog::OnOK is not called, so the dialog stays open.
    for (const CString& listed : m_names) {
        if (listed.CompareNoCase(name) == 0) {
            m_strName = listed;
            CDialog::OnOK();
            return;
        }
    }
    AfxMessageBox(EventwatchFormat(IDS_COLLAB_UNKNOWN, name), MB_OK | MB_ICONSTOP);
}

} // namespace eventwatch
