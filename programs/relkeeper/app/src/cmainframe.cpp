/*
 * The main window: it passes the commands on to the active CRKPView, shows progress in the status
 * bar and keeps the relationship's name in the caption. The view is looked up anew for each
 * command, and most handlers stop when it is absent or in the wrong state. Commands that would
 * lose pending changes call AskToSaveFirst and go no further when it returns false. Logging on and
 * opening a relationship by name go through CRKPApp. Around modal dialogs and saves, the handlers
 * keep names rather than tree items, because the tree may be rebuilt meanwhile.
 */
#include <relkeeperapp/cdlgactivity.h>
#include <relkeeperapp/cdlgdeactiveinsts.h>
#include <relkeeperapp/cdlgfind.h>
#include <relkeeperapp/cdlgloadbo.h>
#include <relkeeperapp/cdlgpassword.h>
#include <relkeeperapp/cdlgretrieverel.h>
#include <relkeeperapp/cfindbybo.h>
#include <relkeeperapp/cdlgrollback.h>
#include <relkeeperapp/cmainframe.h>
#include <relkeeperapp/copenreldlg.h>
#include <relkeeperapp/crkpapp.h>

#include "relkeeperres.h"

#include <relkeepercore/crkpsearch.h>
#include <relkeeperview/crkpview.h>

#include <adapterkit/businessobject.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzrelationdef.h>
#include <srvlink/crzrelinst.h>
#include <srvlink/crzrelservice.h>
#include <srvlink/crzserver.h>
#include <srvlink/keptreports.h>
#include <srvlink/reporter.h>

#include <afx/afxres.h>
#include <afx/ccmdtarget.h>
#include <afx/cdocument.h>
#include <toolkit/sectreectrl.h>
#include <afx/msgbox.h>

#include <utils/resourcedll.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace relkeeper {

// Lets the framework create the frame from its runtime class, which needs the constructor without
// arguments.
IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_RETRIEVE, OnRetrieve)
    ON_COMMAND(ID_REFRESH, OnRefresh)
    ON_COMMAND(ID_DISCONNECT, OnDisconnect)
    ON_COMMAND(ID_SAVE_ALL, OnSaveAll)
    ON_COMMAND(ID_NEW_INSTANCE, OnNewInstance)
    ON_COMMAND(ID_ROLLBACK, OnRollback)
    ON_COMMAND(ID_FIND_BY_VALUE, OnFindByValue)
    ON_COMMAND(ID_FIND_BY_ID, OnFindById)
    ON_COMMAND(ID_FIND_BY_BO, OnFindByBO)
    ON_COMMAND(ID_DEACTIVATED, OnDeactivatedParticipants)
    ON_COMMAND(ID_ACTIVITY, OnParticipantActivity)
    ON_COMMAND(ID_OPEN_REL, OnOpenRelationship)
    ON_COMMAND(ID_LOGIN, OnLogin)
    ON_COMMAND(ID_CONNECT, OnLogin)
    ON_COMMAND(ID_NEW_PARTICIPANT, OnNewParticipant)
    ON_COMMAND(ID_EDIT_PARTICIPANT_BO, OnEditParticipantBO)
    ON_COMMAND(ID_COPY_PARTICIPANT, OnCopyParticipant)
    ON_COMMAND(ID_PASTE_PARTICIPANT, OnPasteParticipant)
    ON_MESSAGE(WM_RKP_SERVER_STATE, OnServerState)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

// Null when there is no active view or when it is of another class, so callers test the result.
CRKPView* CMainFrame::GetRelView() const
{
    return dynamic_cast<CRKPView*>(GetActiveView());
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // "Relkeeper - <relationship>": the program's title first.
    cs.style &= ~static_cast<LONG>(FWS_PREFIXTITLE);
    return TRUE;
}

BOOL CMainFrame::OpenRelationship(srvlink::CRZServer* pServer, srvlink::CRZRelationDef* pDef)
{
    CRKPView* pView = GetRelView();
    if (pView == nullptr || pDef == nullptr || !pView->OpenRelationship(pServer, pDef, FALSE))
        return FALSE;
    // The title changes only once the view has opened the relationship. After a failure the
    // caption still names the earlier one.
    if (CDocument* pDoc = GetActiveDocument())
        pDoc->SetTitle(pDef->name(srvlink::RZ_NAME_FORM));
    return TRUE;
}

void CMainFrame::ForgetServer()
{
    // Not its instances: the server object that went took them along.
    if (CRKPView* pView = GetRelView())
        pView->ForgetServer();
    // An empty title makes OnUpdateFrameTitle show the program's title alone.
    if (CDocument* pDoc = GetActiveDocument())
        pDoc->SetTitle("");
}

void CMainFrame::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CDocument* pDoc = GetActiveDocument();
    // For a document titled "Orders" the caption reads "Relkeeper - Orders". With an empty title
    // FALSE is passed on, which leaves "Relkeeper" without a dash.
    CFrameWnd::OnUpdateFrameTitle(bAddToTitle && pDoc != nullptr && !pDoc->GetTitle().IsEmpty());
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 from here makes the creation of the window fail, and the same holds for the
    // bars below.
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The program's title, before the document's in the caption.
    m_strTitle = DllLoadString(IDS_APP_TITLE);
    if (m_strTitle.IsEmpty())
        m_strTitle = "Relkeeper";
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                       CBRS_SIZE_DYNAMIC) ||
        !m_wndToolBar.LoadToolBar(IDR_TOOLBAR))
        return -1;
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    // Both the toolbar and the frame have to allow docking before DockControlBar can place the
    // bar.
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    // One pane, the messages', where the progress shows.
    static const UINT kIndicators[] = {ID_SEPARATOR};
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(kIndicators, 1))
        return -1;
    return 0;
}

void CMainFrame::BeginProgress(const CString& strText, int nMax)
{
    // Without a status bar window there is nowhere to show progress, and the call does nothing.
    if (m_wndStatusBar.GetSafeHwnd() == nullptr)
        return;
    m_nProgress = 0;
    m_wndStatusBar.SetPaneText(0, strText);
    // A maximum of zero or less becomes 1, so the bar never gets an empty range.
    m_wndStatusBar.EnablePaneProgressBar(0, nMax > 0 ? nMax : 1, TRUE);
}

// Counts on from the last position, however it was set: after SetProgressPos(10), a step of 5
// gives 15.
void CMainFrame::StepProgress(int nBy)
{
    SetProgressPos(m_nProgress + nBy);
}

void CMainFrame::SetProgressPos(int nPos)
{
    // The position is kept even while no bar is shown, so later steps still add up.
    m_nProgress = nPos;
    if (m_wndStatusBar.GetSafeHwnd() != nullptr && m_wndStatusBar.IsPaneProgressBarEnabled(0))
        m_wndStatusBar.SetPaneProgress(0, nPos);
}

void CMainFrame::EndProgress()
{
    if (m_wndStatusBar.GetSafeHwnd() == nullptr)
        return;
    m_wndStatusBar.DisablePaneProgressBar(0);
    m_wndStatusBar.SetPaneText(0, "");
}

void CMainFrame::OnRetrieve()
{
    CRKPView* pView = GetRelView();
    if (pView == nullptr || pView->GetRelDef() == nullptr || pView->IsSaving())
        return;
    CDlgRetrieveRel dialog(pView->GetRelDef(), pView, this);
    // The result is not needed, because the dialog's own OnOK has the view run the query.
    dialog.DoModal();
}

void CMainFrame::OnRefresh()
{
    CRKPView* pView = GetRelView();
    if (pView == nullptr || pView->GetRelDef() == nullptr || pView->GetServer() == nullptr ||
        !pView->IsCommandEnabled(CRKPView::kCmdRefresh))
        return;
    // The name is copied now because the definition may be replaced below, while both the lookup
    // and the message still need it.
    const CString strName = pView->GetRelDef()->name(srvlink::RZ_NAME_FORM);
    if (!AskToSaveFirst(*pView))
        return;
    // The instances go before the definitions are asked for anew (they
    // point at the definition they were made for).
    pView->ClearInstances();
    srvlink::CRZRelationDef* pDef = pView->GetRelDef();
    // The definitions are fetched again only when the data manager serves the same server as the
    // view. Otherwise the view is refreshed with the definition it has.
    if (srvlink::CDataManager* pManager = srvlink::CDataManager::dataManager;
        pManager != nullptr && pManager->GetServer() == pView->GetServer()) {
        void* pFound = nullptr;
        CMapStringToPtr* pDefs = pManager->GetRelationshipDefs(1);
        // Null when the definitions could not be had or no longer contain the name.
        pDef = pDefs != nullptr && pDefs->Lookup(strName, pFound) ? static_cast<srvlink::CRZRelationDef*>(pFound)
                                                                  : nullptr;
    }
    // The message is for a relationship that was not found. A refresh that fails with a definition
    // at hand is not reported here.
    if (!pView->Refresh(pDef) && pDef == nullptr) {
        CString text;
        text.Format("The server has no relationship \"%s\" any more.", strName.GetString());
        if (CDocument* pDoc = GetActiveDocument())
            pDoc->SetTitle("");
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
}

void CMainFrame::OnDisconnect()
{
    CRKPView* pView = GetRelView();
    if (pView == nullptr || !pView->IsCommandEnabled(CRKPView::kCmdDisconnect) || !AskToSaveFirst(*pView))
        return;
    // Fetched before ForgetServer, after which the view is no longer asked for it.
    srvlink::CRZServer* pServer = pView->GetServer();
    // What uses the server object's services lets go of them first: its
    // disconnect deletes them.
    if (CDlgDeactiveInsts* pOpen = CDlgDeactiveInsts::Current())
        pOpen->DestroyWindow();
    // ForgetServer does not clear the instances itself, so they go first, while the server object
    // is still connected.
    pView->ClearInstances();
    ForgetServer();
    if (CRKPApp* pApp = CRKPApp::Get())
        pApp->ServerDisconnected();
    // The server object stays its maker's (the data manager's, for the next
    // log-on); its session is closed off the window thread, a close the
    // server does not answer given up after the call's time-out.
    const std::string strPeer(pServer->name(srvlink::RZ_NAME_FORM).GetString());
    // The call captures the server pointer by value and nothing of the frame, since a close that
    // was given up may still be running after this function has returned.
    srvlink::RunCallWaiting(
        [pServer] {
            srvlink::KeptReports quiet;
            pServer->disconnect();
        },
        0, strPeer.c_str(), "Relkeeper", "Disconnecting...");
}

void CMainFrame::OnSaveAll()
{
    // The view tells what failed, in one box.
    if (CRKPView* pView = GetRelView())
        pView->SaveAll();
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
    // The first selected item's role.
    const HTREEITEM hRole = pView->GetTreeCtrl().GetFirstSelectedItem();
    const CRelInstItem* pRecord = pView->RecordOf(hRole);
    if (pRecord == nullptr || pRecord->kind != CRelInstItem::ITEM_ROLE)
        return;
    // The name, not the item: a save first builds the tree anew.
    const CString strRole = pView->GetTreeCtrl().GetItemText(hRole);
    // The question comes before the date is asked for, so a user who cancels it never sees the
    // rollback dialog.
    if (!AskToSaveFirst(*pView))
        return;
    // The dialog fills m_date in its OnOK, so the date is read only after IDOK.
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
    // The record of an attribute item also points to a participant, so the cast holds for both
    // kinds and the search can start from either.
    if (pRecord != nullptr && pRecord->object != nullptr &&
        (pRecord->kind == CRelInstItem::ITEM_PARTICIPANT || pRecord->kind == CRelInstItem::ITEM_ATTRIBUTE))
        dialog.m_strValue = static_cast<srvlink::CRZParticipant*>(pRecord->object)->getPartData();
    if (dialog.DoModal() != IDOK)
        return;
    // The search covers the instances already retrieved. Nothing is asked of the server here.
    srvlink::CRZRelInstArray& shown = pView->GetRelService()->GetRelInsts();
    std::vector<srvlink::CRZRelInst*> instances(shown.GetData(), shown.GetData() + shown.GetSize());
    std::vector<int> ids;
    for (const srvlink::CRZParticipant* pFound : FindByValue(instances, dialog.m_strValue))
        ids.push_back(pFound->getInstanceId());
    // An opened list stays on screen after this handler ends. It is deleted here only when it
    // could not be opened.
    auto* pList = new CDlgInstsFound(pView, std::move(ids));
    if (!pList->Open(this))
        delete pList;
}

void CMainFrame::OnFindByBO()
{
    if (CRKPView* pView = GetRelView())
        FindInstancesByBusinessObject(*pView, this);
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

namespace {

// The role of the one selected role item, once the pending changes were
// offered to be saved; false when the command does not go on (another
// selection, a call running, the question cancelled).
bool SelectedRoleToAsk(CRKPView* pView, CString& strRole)
{
    // A running call stops the command before the user is asked anything.
    if (pView == nullptr || pView->GetRelService() == nullptr || pView->IsBusy())
        return false;
    SECTreeCtrl& tree = pView->GetTreeCtrl();
    const HTREEITEM hRole = tree.GetFirstSelectedItem();
    const CRelInstItem* pRecord = pView->RecordOf(hRole);
    // Exactly one role item is needed here, whereas OnRollback takes the first of several selected
    // items.
    if (pRecord == nullptr || pRecord->kind != CRelInstItem::ITEM_ROLE || tree.GetNextSelectedItem(hRole) != nullptr)
        return false;
    // The name, not the item: a save first builds the tree anew.
    strRole = tree.GetItemText(hRole);
    return AskToSaveFirst(*pView);
}

} // namespace

void CMainFrame::OnDeactivatedParticipants()
{
    CRKPView* pView = GetRelView();
    CString strRole;
    // A true result also means that pView is not null. The service is fetched only now, after any
    // save has finished.
    if (SelectedRoleToAsk(pView, strRole))
        CDlgDeactiveInsts::ShowFor(pView->GetRelService(), strRole, this);
}

void CMainFrame::OnParticipantActivity()
{
    CRKPView* pView = GetRelView();
    CString strRole;
    // Pending changes are settled before the filter dialog opens, so cancelling the filter does
    // not undo a save already made.
    if (!SelectedRoleToAsk(pView, strRole))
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
    // Passes 0 where OnRefresh passes 1 to have the definitions fetched anew. A null result leaves
    // the list of names empty.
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
    // The save question comes after a relationship was chosen, so cancelling the list asks nothing
    // about pending changes.
    if (dialog.DoModal() != IDOK || !AskToSaveFirst(*pView))
        return;
    pApp->OpenRelationship(pManager->GetServer(), dialog.m_strName);
}

void CMainFrame::OnLogin()
{
    CRKPApp* pApp = CRKPApp::Get();
    CRKPView* pView = GetRelView();
    // Without a view there is nothing to save, and the log-on goes ahead.
    if (pApp == nullptr || (pView != nullptr && !AskToSaveFirst(*pView)))
        return;
    CDlgPassword dialog;
    if (dialog.DoModal() != IDOK)
        return;
    // The fields as typed, never joined into a command text and read again
    // (a password may hold a blank or "-r").
    const CString strServer = dialog.m_strServer, strUser = dialog.m_strUser;
    // The password exists twice for a moment, here and in the dialog. The dialog's text is wiped
    // before the log-on starts, and this copy after it.
    CString strPassword = dialog.m_strPassword;
    const CString strRelationship = dialog.m_strRelationship;
    qvcommon::QvWipeString(dialog.m_strPassword);
    // The frame may go while the log-on serves the window's events: nothing
    // of it is used after this call.
    pApp->LogOnAndOpen(strServer, strUser, strPassword, strRelationship);
    // A local variable, so wiping it is valid even if the frame is gone by now.
    qvcommon::QvWipeString(strPassword);
}

void CMainFrame::OnNewParticipant()
{
    CRKPView* pView = GetRelView();
    if (pView == nullptr || !pView->IsRetrieved())
        return;
    // The selection first: each new item changes the tree.
    SECTreeCtrl& tree = pView->GetTreeCtrl();
    std::vector<HTREEITEM> roles;
    for (HTREEITEM h = tree.GetFirstSelectedItem(); h != nullptr; h = tree.GetNextSelectedItem(h))
        roles.push_back(h);
    // With role A, role B, a participant and role C selected in that order, A and B get a new
    // participant and C does not.
    for (HTREEITEM hRole : roles) {
        // The record is looked up in each pass and not beforehand, since the item added in the
        // pass before has changed the tree.
        const CRelInstItem* pRecord = pView->RecordOf(hRole);
        // The first item that is no role ends the command.
        if (pRecord == nullptr || pRecord->kind != CRelInstItem::ITEM_ROLE)
            break;
        pView->NewParticipant(hRole);
    }
}

void CMainFrame::OnEditParticipantBO()
{
    CRKPView* pView = GetRelView();
    srvlink::CRZParticipant* pParticipant = pView != nullptr ? pView->FirstSelectedParticipant() : nullptr;
    // A participant that is not null proves that the view exists, so IsSaving can be called on it.
    if (pParticipant == nullptr || pParticipant->getPartDataObj() == nullptr || pView->IsSaving())
        return;
    CDlgLoadBO dialog(pView, pView->GetServer(), 0, this);
    dialog.m_pParticipant = pParticipant;
    const INT_PTR nAnswer = dialog.DoModal();
    // Taken over whatever the answer was, so the object is deleted on Cancel as well. The view
    // gets it by reference and must not keep that reference past the call.
    const std::unique_ptr<BusinessObject> pEdited(dialog.m_pWorkBO);
    if (nAnswer == IDOK && pEdited != nullptr)
        pView->TakeEditedBusinessObject(*pEdited);
}

void CMainFrame::OnCopyParticipant()
{
    CRKPView* pView = GetRelView();
    // Exactly one participant item.
    if (pView != nullptr && pView->IsRetrieved() && pView->GetTreeCtrl().GetSelectedCount() == 1)
        pView->CopyParticipant(pView->GetTreeCtrl().GetFirstSelectedItem());
}

void CMainFrame::OnPasteParticipant()
{
    CRKPView* pView = GetRelView();
    if (pView == nullptr || !pView->IsRetrieved())
        return;
    // Unlike OnCopyParticipant, which does nothing when the count is wrong, this tells the user
    // what to select.
    if (pView->GetTreeCtrl().GetSelectedCount() != 1) {
        AfxMessageBox("Select the one role or participant to paste onto.", MB_OK | MB_ICONSTOP);
        return;
    }
    pView->PasteParticipant(pView->GetTreeCtrl().GetFirstSelectedItem());
}

// Any wParam other than zero is passed on as true. Without a program object the message is still
// answered with 0.
LRESULT CMainFrame::OnServerState(WPARAM wParam, LPARAM)
{
    if (CRKPApp* pApp = CRKPApp::Get())
        pApp->OnServerState(wParam != 0);
    return 0;
}

} // namespace relkeeper
