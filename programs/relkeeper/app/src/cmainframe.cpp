#include <relkeeperapp/cdlgactivity.h>
#include <relkeeperapp/cdlgdeactiveinsts.h>
#include <relkeeperapp/cdlgfind.h>
#include <relkeeperapp/cdlgpassword.h>
#include <relkeeperapp/cdlgretrieverel.h>
#include <relkeeperapp/cdlgrollback.h>
#include <relkeeperapp/cmainframe.h>
#include <relkeeperapp/copenreldlg.h>
#include <relkeeperapp/crkpapp.h>

#include "relkeeperres.h"

#include <relkeepercore/crkpsearch.h>
#include <relkeeperview/crkpview.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzrelinst.h>
#include <srvlink/crzrelservice.h>

#include <afx/ccmdtarget.h>
#include <afx/msgbox.h>

#include <utils/resourcedll.h>

#include <toolkit/sectreectrl.h>

#include <utility>
#include <vector>

namespace relkeeper {

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_COMMAND(ID_RETRIEVE, OnRetrieve)
    ON_COMMAND(ID_SAVE_ALL, OnSaveAll)
    ON_COMMAND(ID_NEW_INSTANCE, OnNewInstance)
    ON_COMMAND(ID_ROLLBACK, OnRollback)
    ON_COMMAND(ID_FIND_BY_VALUE, OnFindByValue)
    ON_COMMAND(ID_FIND_BY_ID, OnFindById)
    ON_COMMAND(ID_DEACTIVATED, OnDeactivatedParticipants)
    ON_COMMAND(ID_ACTIVITY, OnParticipantActivity)
    ON_COMMAND(ID_OPEN_REL, OnOpenRelationship)
    ON_COMMAND(ID_LOGIN, OnLogin)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

CRKPView* CMainFrame::GetRelView() const
{
    return dynamic_cast<CRKPView*>(GetActiveView());
}

void CMainFrame::OnRetrieve()
{
    CRKPView* pView = GetRelView();
    if (pView == nullptr || pView->GetRelDef() == nullptr || pView->IsSaving())
        return;
    CDlgRetrieveRel dialog(pView->GetRelDef(), pView, this);
    dialog.DoModal();
}

void CMainFrame::OnSaveAll()
{
    if (CRKPView* pView = GetRelView(); pView != nullptr && !pView->SaveAll())
        AfxMessageBox(DllLoadString(IDS_SAVE_FAILED), MB_OK | MB_ICONEXCLAMATION);
}

void CMainFrame::OnNewInstance()
{
    if (CRKPView* pView = GetRelView())
        pView->NewInstance();
}

void CMainFrame::OnRollback()
{
    CRKPView* pView = GetRelView();
    if (pView == nullptr || pView->IsSaving())
        return;
    const HTREEITEM hRole = pView->GetTreeCtrl().GetSelectedItem();
    const CRelInstItem* pRecord = pView->RecordOf(hRole);
    if (pRecord == nullptr || pRecord->kind != CRelInstItem::ITEM_ROLE)
        return;
    // The name, not the item: a save first builds the tree anew.
    const CString strRole = pView->GetTreeCtrl().GetItemText(hRole);
    if (!AskToSaveFirst(*pView))
        return;
    CDlgRollback dialog(this);
    if (dialog.DoModal() == IDOK)
        pView->Rollback(strRole, dialog.m_date);
}

void CMainFrame::OnFindByValue()
{
    CRKPView* pView = GetRelView();
    if (pView == nullptr || pView->GetRelService() == nullptr)
        return;
    CDlgFindInstances dialog(this);
    // The selected participant's data to start from.
    const CRelInstItem* pRecord = pView->RecordOf(pView->GetTreeCtrl().GetSelectedItem());
    if (pRecord != nullptr && pRecord->object != nullptr &&
        (pRecord->kind == CRelInstItem::ITEM_PARTICIPANT || pRecord->kind == CRelInstItem::ITEM_ATTRIBUTE))
        dialog.m_strValue = static_cast<srvlink::CRZParticipant*>(pRecord->object)->getPartData();
    if (dialog.DoModal() != IDOK)
        return;
    srvlink::CRZRelInstArray& shown = pView->GetRelService()->GetRelInsts();
    std::vector<srvlink::CRZRelInst*> instances(shown.GetData(), shown.GetData() + shown.GetSize());
    std::vector<int> ids;
    for (const srvlink::CRZParticipant* pFound : FindByValue(instances, dialog.m_strValue))
        ids.push_back(pFound->getInstanceId());
    auto* pList = new CDlgInstsFound(pView, std::move(ids));
    if (!pList->Open(this))
        delete pList;
}

void CMainFrame::OnFindById()
{
    CRKPView* pView = GetRelView();
    if (pView == nullptr)
        return;
    CDlgFindById dialog(this);
    if (dialog.DoModal() == IDOK)
        pView->SelectInstanceById(dialog.m_strId);
}

void CMainFrame::OnDeactivatedParticipants()
{
    CRKPView* pView = GetRelView();
    if (pView == nullptr || pView->GetRelService() == nullptr || pView->IsBusy())
        return;
    // One role item selected: its role.
    SECTreeCtrl& tree = pView->GetTreeCtrl();
    const HTREEITEM hRole = tree.GetFirstSelectedItem();
    const CRelInstItem* pRecord = pView->RecordOf(hRole);
    if (pRecord == nullptr || pRecord->kind != CRelInstItem::ITEM_ROLE || tree.GetNextSelectedItem(hRole) != nullptr)
        return;
    const CString strRole = tree.GetItemText(hRole);
    if (!AskToSaveFirst(*pView))
        return;
    CDlgDeactiveInsts::ShowFor(pView->GetRelService(), strRole, this);
}

void CMainFrame::OnParticipantActivity()
{
    CRKPView* pView = GetRelView();
    if (pView == nullptr || pView->GetRelService() == nullptr || pView->IsBusy())
        return;
    SECTreeCtrl& tree = pView->GetTreeCtrl();
    const HTREEITEM hRole = tree.GetFirstSelectedItem();
    const CRelInstItem* pRecord = pView->RecordOf(hRole);
    if (pRecord == nullptr || pRecord->kind != CRelInstItem::ITEM_ROLE || tree.GetNextSelectedItem(hRole) != nullptr)
        return;
    const CString strRole = tree.GetItemText(hRole);
    if (!AskToSaveFirst(*pView))
        return;
    CDlgFilter dialog;
    if (dialog.DoModal() != IDOK)
        return;
    CDlgFIlterOutput::ShowFor(pView->GetRelService(), strRole, dialog.m_dateFrom, dialog.m_dateTo,
                              dialog.m_bShowDeactivations, this);
}

void CMainFrame::OnOpenRelationship()
{
    CRKPView* pView = GetRelView();
    CRKPApp* pApp = CRKPApp::Get();
    srvlink::CDataManager* pManager = srvlink::CDataManager::dataManager;
    if (pView == nullptr || pApp == nullptr || pManager == nullptr || pManager->GetServer() == nullptr)
        return;
    CStringArray names;
    if (CMapStringToPtr* pDefs = pManager->GetRelationshipDefs(0)) {
        POSITION pos = pDefs->GetStartPosition();
        while (pos != nullptr) {
            CString strName;
            void* pDef = nullptr;
            pDefs->GetNextAssoc(pos, strName, pDef);
            names.Add(strName);
        }
    }
    COpenRelDlg dialog(names, this);
    if (dialog.DoModal() != IDOK || !AskToSaveFirst(*pView))
        return;
    pApp->OpenRelationship(pManager->GetServer(), dialog.m_strName);
}

void CMainFrame::OnLogin()
{
    CRKPApp* pApp = CRKPApp::Get();
    CRKPView* pView = GetRelView();
    if (pApp == nullptr || (pView != nullptr && !AskToSaveFirst(*pView)))
        return;
    CDlgPassword dialog;
    if (dialog.DoModal() != IDOK)
        return;
    // The fields as typed, never joined into a command text and read again
    // (a password may hold a blank or "-r").
    const CString strServer = dialog.m_strServer, strUser = dialog.m_strUser;
    CString strPassword = dialog.m_strPassword;
    const CString strRelationship = dialog.m_strRelationship;
    qvcommon::QvWipeString(dialog.m_strPassword);
    // The frame may go while the log-on serves the window's events: nothing
    // of it is used after this call.
    pApp->LogOnAndOpen(strServer, strUser, strPassword, strRelationship);
    qvcommon::QvWipeString(strPassword);
}

} // namespace relkeeper
