/*
 * Keeps the tree of projects and definitions in step with the data managers and carries the tree's
 * commands to them, to the main frame and to the open editors. A project fills itself with
 * entities by comparing names, and an entity holds no definition, but looks it up by name through
 * its project's manager each time it needs one. Deletion is the long path: an entity asks, shows
 * the dialog when other definitions use it, tells the console, deletes, then runs the same method
 * on the dependants. The answers travel in m_nBatch as two 16-bit halves. Whether the dialog's
 * details are shown is remembered for the whole process.
 */
#include <bowrightapp/cbobrowser.h>

#include "apptestfixture_p.h"
#include "brtext.h"

#include <bowrightapp/cbowrightapp.h>
#include <bowrightapp/cmainframe.h>

#include <bowrightdoc/cbowrightdoc.h>
#include <bowrightdoc/pendingpaths.h>

#include <bowrightappids.h>

#include <qvcommon2/defmessagebox.h>
#include <srvlink/qvobjtype.h>
#include <srvlink2/agentproperty.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/ztcommsexception.h>
#include <srvlink2/ztsysdesk.h>
#include <utils/resourcedll.h>
#include <utils/ztgrid.h>

#include <gridkit/cgridrange.h>
#include <gridkit/cgridstyle.h>

#include <afx/ccmdui.h>
#include <afx/cdocument.h>
#include <afx/cstringlist.h>
#include <afx/cwinapp.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <memory>
#include <vector>

using srvlink2::CDataManager;
using srvlink2::CRZBusObjDef;
using srvlink2::ztSysdesk;

namespace bowright {

namespace {

// Question icon; Yes, Yes to all, No, Cancel.
constexpr unsigned kDeleteChoices = 0x2C;
constexpr UINT kEnter = 13;

bool IsConnected()
{
    CBowrightApp* pApp = CBowrightApp::GetApp();
    return pApp != nullptr && pApp->IsConnected();
}

CMainFrame* MainFrame()
{
    CBowrightApp* pApp = CBowrightApp::GetApp();
    return pApp != nullptr ? pApp->GetMainFrame() : nullptr;
}

// The answer to the delete question: 0x000C0006 gives 6, Yes.
int Low(int nBatch)
{
    return nBatch & 0xFFFF;
}

// The answer to the dependants dialog: 0x000C0006 gives 12, Yes to all.
int High(int nBatch)
{
    return (nBatch >> 16) & 0xFFFF;
}

// Packs both answers into one number, so Batch(12, 6) is 0x000C0006. The low half is masked so
// that it can't spill into the high one.
int Batch(int nHigh, int nLow)
{
    return (nHigh << 16) | (nLow & 0xFFFF);
}

// The process-wide state of the deletion dialog's details.
bool g_bDetailsShown = false;

} // namespace

// ---- browser ----

BEGIN_MESSAGE_MAP(CBoBrowser, CSysBrowser)
    ON_WM_KEYDOWN()
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
END_MESSAGE_MAP()

CBoBrowser::CBoBrowser()
{
    // The menu over empty space offers Refresh all and Save all.
    m_dwRootOptions = 3;
}

CBoBrowser::~CBoBrowser() = default;

void CBoBrowser::CreateLocalProject()
{
    // The program's own log-in says whether the console is there (the data
    // managers count a program without a console as connected).
    if (IsConnected() || m_pRecycleBin != nullptr)
        return;
    // The base's recycle bin member holds the local project here, and GetLocalProject casts it
    // back. The check above keeps a second call from making another one.
    m_pRecycleBin = new CBoProject(this, CDataManager::LOCAL_PROJECT);
}

CBoProject* CBoBrowser::GetLocalProject() const
{
    return dynamic_cast<CBoProject*>(m_pRecycleBin);
}

void CBoBrowser::OnBatchComplete(UINT nID, UINT /*nCode*/)
{
    // The owners of the changes that went through a deleted definition
    // show their windows again.
    if (nID == kSysCmdDelete)
        OpenPendingOwners();
}

// Brings the project list in line with the console's, then lets the base do its own refresh.
// Without a console the tree stays as it is.
void CBoBrowser::RefreshAll()
{
    if (!IsConnected())
        return;
    CStringArray listed;
    // A failed listing must end here: taken as an empty list, it would mark each project as gone.
    if (!CDataManager::GetAllSysdeskProjectNames(listed, true))
        return;
    auto isListed = [&listed](const CString& strName) {
        for (INT_PTR i = 0; i < listed.GetSize(); ++i)
            if (listed[i] == strName)
                return true;
        return false;
    };
    // Collected first, so that the walk over m_aProjects has ended before a project is deleted.
    std::vector<CSysProject*> gone;
    for (INT_PTR i = 0; i < m_aProjects.GetSize(); ++i)
        if (!isListed(m_aProjects[i]->GetName()))
            gone.push_back(m_aProjects[i]);
    // The first project that refuses ends the deletions; new projects are still added below.
    for (CSysProject* pProject : gone)
        if (!pProject->Delete())
            break;
    for (INT_PTR i = 0; i < listed.GetSize(); ++i)
        if (GetProject(listed[i]) == nullptr)
            AddProject(new CBoProject(this, listed[i]));
    CSysBrowser::RefreshAll();
}

void CBoBrowser::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Enter acts as the Open command. The entities are gathered before the command is sent, and
    // the key does not reach the base.
    if (nChar == kEnter) {
        CollectContextEntities();
        OnCmdMsg(kSysCmdOpen, CN_COMMAND, nullptr, nullptr);
        return;
    }
    CSysBrowser::OnKeyDown(nChar, nRepCnt, nFlags);
}

// The result of 1 tells the tree control that the click was handled, so it does no processing of
// its own.
void CBoBrowser::OnRightClick(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    // A right click (or the menu key) on the tree: the base's context menu
    // of the browser, a project or the selected definitions, where the
    // pointer is.
    CPoint point;
    ::GetCursorPos(&point);
    OnContextMenu(this, point);
    *pResult = 1;
}

// ---- project ----

CBoProject::CBoProject(CSysBrowser* pBrowser, const CString& strName) : CSysProject(pBrowser, strName)
{
    m_pManager = CDataManager::InitInstance(strName.GetString());
    m_dwOptions = 0x2F;
}

CBoProject::~CBoProject() = default;

// Compares by name and changes just the differences: with entities A and B and the names B and C,
// A is removed and freed, C is added, and B keeps its object.
void CBoProject::Refresh()
{
    CStringArray names;
    // With a console the names come in an array that is ours to free; without one they are read
    // from a list that is not freed here.
    if (IsConnected()) {
        std::unique_ptr<CStringArray> listed(
            m_pManager->RetrieveObjectNames(static_cast<_E_QvObjType>(kBusinessObjectKind)));
        if (listed)
            names.Append(*listed);
    } else if (CStringList* pCached = m_pManager->RefreshBONames(0)) {
        for (POSITION pos = pCached->GetHeadPosition(); pos != nullptr;)
            names.Add(pCached->GetNext(pos));
    }
    auto isNamed = [&names](const CString& strName) {
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            if (names[i] == strName)
                return true;
        return false;
    };
    std::vector<CString> gone;
    for (INT_PTR i = 0; i < m_aEntities.GetSize(); ++i)
        if (!isNamed(m_aEntities[i]->GetName()))
            gone.push_back(m_aEntities[i]->GetName());
    // RemoveEntity only takes the entity out of the project and hands it back, so it is freed
    // here.
    for (const CString& strName : gone) {
        CSysEntity* pEntity = RemoveEntity(strName);
        if (pEntity == nullptr)
            break;
        delete pEntity;
    }
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        if (GetEntity(names[i]) == nullptr)
            AddEntity(new CBoEntity(this, names[i]));
    if (m_pBrowser != nullptr && m_pBrowser->GetSafeHwnd() != nullptr)
        m_pBrowser->Invalidate();
}

void CBoProject::NewEntity()
{
    CMainFrame* pFrame = MainFrame();
    CRZBusObjDef* pDef = pFrame != nullptr ? pFrame->NewDefinition(GetName(), false) : nullptr;
    // A cancelled or failed creation gives null and adds nothing. The name is looked up first so
    // that the definition does not get a second entity.
    if (pDef != nullptr && GetEntity(pDef->name(static_cast<unsigned short>(0))) == nullptr)
        AddEntity(new CBoEntity(this, pDef->name(static_cast<unsigned short>(0))));
}

void CBoProject::Import()
{
    CBowrightApp* pApp = CBowrightApp::GetApp();
    if (pApp != nullptr && pApp->GetEditorDocuments().importInto)
        pApp->GetEditorDocuments().importInto(GetName());
    Refresh();
}

bool CBoProject::ExportAll()
{
    CBowrightApp* pApp = CBowrightApp::GetApp();
    if (pApp != nullptr && pApp->GetEditorDocuments().exportProject)
        pApp->GetEditorDocuments().exportProject(GetName());
    return true;
}

// ---- entity ----

CBoEntity::CBoEntity(CSysProject* pProject, const CString& strName) : CSysEntity(pProject, strName)
{
    if (auto* pBoProject = dynamic_cast<CBoProject*>(pProject))
        m_pManager = pBoProject->GetDataManager();
    m_dwOptions = 31;
}

CBoEntity::~CBoEntity() = default;

CRZBusObjDef* CBoEntity::GetDefinition() const
{
    return m_pManager != nullptr ? m_pManager->GetBO(GetName(), 1, 1) : nullptr;
}

// Save is offered only while the definition is open in a document with unsaved changes.
void CBoEntity::OnUpdateSave(CCmdUI* pCmdUI)
{
    CBowrightApp* pApp = CBowrightApp::GetApp();
    CBowrightDoc* pDoc = pApp != nullptr ? pApp->FindDocument(GetDefinition()) : nullptr;
    pCmdUI->Enable(pDoc != nullptr && pDoc->IsModified());
}

void CBoEntity::Open()
{
    if (CBowrightApp* pApp = CBowrightApp::GetApp())
        pApp->OpenDefinition(GetDefinition());
}

bool CBoEntity::Save()
{
    CBowrightApp* pApp = CBowrightApp::GetApp();
    CBowrightDoc* pDoc = pApp != nullptr ? pApp->FindDocument(GetDefinition()) : nullptr;
    // Without an open document there is nothing to save, which counts as success.
    if (pDoc == nullptr)
        return true;
    EditorDocuments& editors = pApp->GetEditorDocuments();
    if (pDoc->IsModified() && editors.save)
        editors.save(pDoc);
    return true;
}

void CBoEntity::SaveAs()
{
    CBowrightApp* pApp = CBowrightApp::GetApp();
    if (pApp != nullptr && pApp->GetEditorDocuments().saveAs)
        pApp->GetEditorDocuments().saveAs(GetDefinition());
}

bool CBoEntity::Export()
{
    CBowrightApp* pApp = CBowrightApp::GetApp();
    return pApp != nullptr && pApp->GetEditorDocuments().exportDefinition &&
           pApp->GetEditorDocuments().exportDefinition(GetDefinition());
}

// Returns true only when the definition was deleted. On entry m_nBatch holds answers already
// given, and on most ways out it is written back with the new ones.
bool CBoEntity::Delete()
{
    int nLow = Low(m_nBatch);
    int nHigh = High(m_nBatch);
    // A batch that was cancelled at the delete question ends here, before anything is looked up or
    // asked.
    if (nLow == kAnswerCancel)
        return false;
    CRZBusObjDef* pDef = GetDefinition();
    if (pDef == nullptr)
        return false;
    // A copy, because the name is still needed after the definition is deleted and the entity has
    // left its project.
    const CString strName = GetName();
    if (nLow != kAnswerYesToAll) {
        const char* pszProject = pDef->GetParentProject();
        const bool bLocal = pszProject != nullptr && CDataManager::LOCAL_PROJECT == pszProject;
        const CString strText =
            bLocal ? BrText(IDS_BR_DELETE_LOCAL, strName, strName) : BrText(IDS_BR_DELETE_CONSOLE, strName);
        const int nAnswer = DMessageBox(strText, "", BrText(IDS_BR_DELETING, strName), nullptr, kDeleteChoices);
        // An answer other than Yes, Yes to all or No counts as Cancel.
        nLow = nAnswer == kAnswerYes || nAnswer == kAnswerYesToAll ? nAnswer
                                                                   : (nAnswer == kAnswerNo ? kAnswerNo : kAnswerCancel);
        // Stored before the return, since No and Cancel differ for whoever gets this batch next:
        // with 7 the question is asked again, with 2 the method returns at once.
        m_nBatch = Batch(nHigh, nLow);
        if (nLow == kAnswerNo || nLow == kAnswerCancel)
            return false;
    }
    // Those that use it, directly or through others, go with it.
    srvlink2::CPointerArray users;
    pDef->GetSuperDependentBos(users, false);
    // Names are kept, not pointers, because deleting one dependant can delete others in this list.
    // The definition itself is left out.
    CStringArray dependants;
    for (INT_PTR i = 0; i < users.GetSize(); ++i)
        if (auto* pUser = static_cast<CRZBusObjDef*>(users[i]); pUser != nullptr && pUser != pDef)
            dependants.Add(CString(pUser->name(static_cast<unsigned short>(0))));
    // The dialog is skipped when nothing uses the definition, or when an earlier Yes to all is in
    // the high half.
    if (dependants.GetSize() > 0 && nHigh != kAnswerYesToAll) {
        CConfirmBODeletionDlg dialog(strName, dependants);
        const INT_PTR nAnswer = dialog.DoModal();
        if (nAnswer != kAnswerYes && nAnswer != kAnswerYesToAll) {
            m_nBatch = Batch(kAnswerCancel, nLow);
            return false;
        }
        nHigh = static_cast<int>(nAnswer);
    }
    m_pManager->CloseBO(strName, nullptr);
    // The console is told before the local deletion, so that a failure can still leave the
    // definition and its entity in place.
    if (IsConnected()) {
        const char* pszProject = pDef->GetParentProject();
        try {
            ztSysdesk::objectDeleted(pszProject != nullptr ? CString(pszProject) : GetName(), strName,
                                     ztSysdesk::OBJECTTYPE_BO);
        } catch (srvlink2::ZtCommsException* e) {
            // The console was not told: the definition stays, and says so.
            if (CMainFrame* pFrame = MainFrame())
                pFrame->AddResultLine(BrText(IDS_BR_ANNOUNCE_FAILED, strName) + " " + e->GetMessage(), 0);
            // The exception is thrown as a pointer, so the handler frees it, after its message has
            // been read.
            delete e;
            // The answers outlive the failure, so a Yes to all still holds for the rest of the
            // batch.
            m_nBatch = Batch(nHigh, nLow);
            return false;
        }
    }
    // Needs the definition itself, so it comes before DeleteBO; from there on only the name is
    // used.
    ForgetPendingDefinition(pDef);
    m_pManager->DeleteBO(strName, 0);
    apptest::Note("deleted", strName);
    // Kept in a local, so that the loop below does not depend on the member once this entity is
    // out of the project.
    CSysProject* pProject = m_pProject;
    // The entity handed back is this object, so it must not be freed while its own method runs.
    // For dependants, the loop below frees them after their Delete has returned.
    if (pProject != nullptr)
        pProject->RemoveEntity(strName);
    // The dependants, asked nothing more.
    for (INT_PTR i = 0; i < dependants.GetSize() && pProject != nullptr; ++i) {
        // Already deleted by an earlier round. If B uses this definition and C uses B, both are
        // listed; deleting B takes C along, and C is then skipped here.
        if (m_pManager->GetBO(dependants[i], 0, 0) == nullptr)
            continue;
        auto* pEntity = dynamic_cast<CBoEntity*>(pProject->GetEntity(dependants[i]));
        if (pEntity == nullptr || pEntity->m_hItem == nullptr)
            continue;
        // 0x000C000C answers both questions with Yes to all, and the nested call sets the same
        // value for its own dependants.
        pEntity->m_nBatch = Batch(kAnswerYesToAll, kAnswerYesToAll);
        // The result is not needed: a dependant that could not be deleted is still in the project,
        // and the check below then keeps it from being freed.
        pEntity->Delete();
        // Taken out of its project, it is ours to free.
        if (!pProject->HasEntity(pEntity))
            delete pEntity;
    }
    // Yes to all followed by Yes in the dialog gives 0x0006000C: an entity that gets this skips
    // the delete question, but still shows the dialog for its own dependants.
    m_nBatch = Batch(nHigh, nLow);
    return true;
}

// ---- the deletion dialog ----

CConfirmBODeletionDlg::CConfirmBODeletionDlg(const CString& strName, const CStringArray& dependants, CWnd* pParent)
    : CDialog(IDD_BR_CONFIRM_DELETE, pParent),
      m_strName(strName)
{
    m_dependants.Copy(dependants);
}

CConfirmBODeletionDlg::~CConfirmBODeletionDlg() = default;

bool CConfirmBODeletionDlg::AreDetailsShown()
{
    return g_bDetailsShown;
}

void CConfirmBODeletionDlg::ResetDetailsState()
{
    // The next dialog opens collapsed again.
    g_bDetailsShown = false;
}

BOOL CConfirmBODeletionDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString strTitle;
    GetWindowText(strTitle);
    // The title and the text come from the dialog resource with "%s" where the name belongs.
    strTitle.Replace("%s", m_strName);
    SetWindowText(strTitle);
    if (CWnd* pText = GetDlgItem(IDC_BR_CONFIRM_TEXT)) {
        CString strText;
        pText->GetWindowText(strText);
        strText.Replace("%s", m_strName);
        pText->SetWindowText(strText);
    }
    // Moved out of sight but not hidden or destroyed, so it can still send its command, which
    // OnCommand treats like the link's.
    if (CWnd* pToggle = GetDlgItem(IDC_BR_CONFIRM_TOGGLE))
        pToggle->SetWindowPos(nullptr, -100, -100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (auto* pGrid = dynamic_cast<ZTGrid*>(GetDlgItem(IDC_BR_CONFIRM_GRID))) {
        CRect rect;
        pGrid->GetClientRect(&rect);
        pGrid->SetColCount(1);
        pGrid->SetRowCount(static_cast<ROWCOL>(m_dependants.GetSize()));
        // Column 0 is the row header. Row 0 stays as the heading, so dependant i goes to row i +
        // 1, the first on white and the second on grey.
        pGrid->HideCols(0, 0);
        pGrid->SetColWidth(1, 1, rect.Width() - 5);
        pGrid->SetStyleRange(
            CGridRange(0, 1),
            CGridStyle().SetValue(BrText(IDS_BR_DEPENDANTS_HEADER, m_strName)).SetInterior(RGB(158, 244, 200)));
        for (INT_PTR i = 0; i < m_dependants.GetSize(); ++i) {
            const auto nRow = static_cast<ROWCOL>(i + 1);
            pGrid->SetStyleRange(CGridRange(nRow, 1),
                                 CGridStyle()
                                     .SetValue(m_dependants[i])
                                     .SetInterior(i % 2 == 0 ? RGB(255, 255, 255) : RGB(213, 213, 213)));
        }
    }
    if (CWnd* pLink = GetDlgItem(IDC_BR_CONFIRM_LINK)) {
        if (!g_bDetailsShown) {
            // Opened as it was last left: collapsed the first time.
            pLink->SetWindowText("");
            // The caption just emptied has no '>', so this call takes the collapsing branch, which
            // sets the size, the flag and the new caption.
            ToggleDetails();
        } else {
            pLink->SetWindowText(DllLoadString(IDS_BR_DETAILS_HIDE) + " <<");
        }
    }
    return TRUE;
}

void CConfirmBODeletionDlg::ToggleDetails()
{
    CWnd* pLink = GetDlgItem(IDC_BR_CONFIRM_LINK);
    CString strText;
    if (pLink != nullptr)
        pLink->GetWindowText(strText);
    // The caption is the state: " >>" means collapsed, so the dialog expands; " <<" or an empty
    // text makes it collapse. The text for hiding the details must therefore not contain '>' in
    // any language.
    if (strText.Find('>') < 0) {
        strText = DllLoadString(IDS_BR_DETAILS_SHOW) + " >>";
        SetWindowPos(nullptr, 0, 0, kWidth, kCollapsedHeight, SWP_NOMOVE | SWP_NOZORDER);
        m_bExpanded = false;
    } else {
        strText = DllLoadString(IDS_BR_DETAILS_HIDE) + " <<";
        SetWindowPos(nullptr, 0, 0, kWidth, kExpandedHeight, SWP_NOMOVE | SWP_NOZORDER);
        m_bExpanded = true;
    }
    // Remembered at each toggle, however the dialog is closed afterwards.
    g_bDetailsShown = m_bExpanded;
    if (pLink != nullptr) {
        pLink->SetWindowText(strText);
        pLink->Invalidate();
    }
}

BOOL CConfirmBODeletionDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nId = LOWORD(wParam);
    switch (nId) {
    case IDC_BR_CONFIRM_LINK:
    case IDC_BR_CONFIRM_TOGGLE: ToggleDetails(); return TRUE;
    // These buttons have the answers as their ids, so DoModal returns the number that
    // CBoEntity::Delete compares and stores.
    case kAnswerYes:
    case kAnswerYesToAll:
    case kAnswerCancel: EndDialog(static_cast<int>(nId)); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
    }
}

void CConfirmBODeletionDlg::OnOK()
{
    // The base would end the dialog with IDOK, which is 1, and CBoEntity::Delete would take that
    // for a refusal.
    EndDialog(kAnswerYes);
}

} // namespace bowright
