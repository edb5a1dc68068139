/*
 * Runs the main window: its toolbars and results bar, the docked browser, and the commands that
 * create, open, import, export, save and delete definitions. Commands take their target from the
 * browser's selection or from the active editor, and ask the data manager of the project concerned
 * for the definition. Closing passes through CloseAllDocuments, which chains the answers of the
 * editor windows' prompts. Notices about definitions created, deleted or updated come in through
 * OnDataObjectNotice and bring the open editors and the managers into line. A console call that
 * fails inside a command is caught in OnCmdMsg and reported in the results bar.
 */
#include <bowrightapp/cmainframe.h>

#include "apptestfixture_p.h"
#include "brtext.h"

#include <bowrightapp/cbobrowser.h>
#include <bowrightapp/cbowrightapp.h>
#include <bowrightapp/cchildframe.h>
#include <bowrightapp/cbowrightview.h>
#include <bowrightapp/dialogs.h>

#include <bowrightdoc/cboimpexp.h>
#include <bowrightdoc/cbowrightdoc.h>
#include <bowrightdoc/cdlgimportfile.h>
#include <bowrightwizard/discoverywizard.h>

#include <bowrightappids.h>

#include <qvcommon2/defmessagebox.h>
#include <srvlink/qvobjtype.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzobj.h>
#include <srvlink2/ztcommsexception.h>
#include <srvlink2/ztsysdesk.h>
#include <utils/resourcedll.h>

#include <afx/ccmdui.h>
#include <afx/cmapstringtoptr.h>
#include <afx/cdocument.h>
#include <afx/cview.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <iterator>
#include <memory>

using srvlink2::CBODefAttr;
using srvlink2::CBODefAttrArray;
using srvlink2::CDataManager;
using srvlink2::CRZBusObjDef;
using srvlink2::CRZObj;
using srvlink2::ztSysdesk;

namespace bowright {

namespace {

constexpr UINT kButtons[] = {57600, 57601, ID_BR_SHOW_BROWSER, 0, ID_BR_CLOSE_ALL, ID_BR_DELETE, 0, 57664};
constexpr UINT kSecondButtons[] = {ID_BR_LOGSCOPE, ID_BR_CONNWRIGHT, ID_BR_CONFSCOPE};
constexpr DWORD kBarStyle = 0x8214;
constexpr DWORD kBarExStyle = 0xF31;
// Yes and No with the question icon; Yes and No.
constexpr unsigned kYesNoQuestion = 0x24;
constexpr unsigned kYesNo = 4;

// A null object and an object without a project both give an empty string.
CString ProjectOf(const CRZObj* pObject)
{
    const char* pszProject = pObject != nullptr ? pObject->GetParentProject() : nullptr;
    return pszProject != nullptr ? CString(pszProject) : CString();
}

CDataManager* ManagerOf(const CRZObj* pObject)
{
    const CString strProject = ProjectOf(pObject);
    // An object without a project gets the manager that InitInstance returns when called without a
    // name.
    return strProject.IsEmpty() ? CDataManager::InitInstance() : CDataManager::InitInstance(strProject.GetString());
}

// Loaded or bound, the same test as in the editor window's discard. The object must not be null.
bool IsStored(const CRZObj* pObject)
{
    return (pObject->GetState() & (srvlink2::RZ_STATE_LOADED | srvlink2::RZ_STATE_BOUND)) != 0;
}

} // namespace

IMPLEMENT_DYNCREATE(CMainFrame, SECMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, suite::CSuiteMainFrame<SECMDIFrameWnd>)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_COMMAND(ID_BR_SHOW_BROWSER, OnShowBrowser)
    ON_COMMAND(ID_BR_CLOSE_ALL, OnCloseAll)
    ON_UPDATE_COMMAND_UI(ID_BR_CLOSE_ALL, OnUpdateCloseAll)
    ON_COMMAND(ID_FILE_NEW, OnNewDefinition)
    ON_UPDATE_COMMAND_UI(ID_FILE_NEW, OnUpdateNewDefinition)
    ON_COMMAND(ID_BR_OPEN_SELECTED, OnOpenSelected)
    ON_COMMAND(ID_BR_OPEN_LOCAL, OnOpenLocal)
    ON_UPDATE_COMMAND_UI(ID_BR_OPEN_LOCAL, OnUpdateOpenLocal)
    ON_UPDATE_COMMAND_UI(ID_BR_OPEN_SELECTED, OnUpdateOpenSelected)
    ON_COMMAND(ID_BR_DELETE, OnDelete)
    ON_UPDATE_COMMAND_UI(ID_BR_DELETE, OnUpdateDelete)
    ON_COMMAND(ID_BR_SECOND_TOOLBAR, OnSecondToolbar)
    ON_COMMAND(ID_BR_DISCOVERY_WIZARD, OnDiscoveryWizard)
    ON_UPDATE_COMMAND_UI(ID_BR_SECOND_TOOLBAR, OnUpdateSecondToolbar)
    ON_UPDATE_COMMAND_UI(ID_BR_ALWAYS_OFF, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(ID_BR_DISABLED, OnUpdateDisabled)
    ON_COMMAND(ID_BR_IMPORT, OnImport)
    ON_COMMAND(ID_BR_EXPORT_PROJECT, OnExportProject)
    ON_COMMAND(ID_BR_EXPORT_PROJECT_LOCAL, OnExportProject)
    ON_UPDATE_COMMAND_UI(ID_BR_EXPORT_PROJECT_LOCAL, OnUpdateExportProjectLocal)
    ON_COMMAND(ID_BR_SAVE_ALL, OnSaveAll)
    ON_COMMAND(ID_BR_EXPORT, OnExport)
    ON_UPDATE_COMMAND_UI(ID_BR_EXPORT, OnUpdateExport)
    ON_MESSAGE(WM_BR_RELOADLOCAL, OnReloadLocal)
    ON_MESSAGE(WM_BR_CONSOLE, OnConsoleChange)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
{
    // The callers show the results bar when they want it seen.
    GetResultsView().SetShowOnAppend(false);
}

CMainFrame::~CMainFrame()
{
    // A wizard's Finish after this has no browser to refresh.
    SetImportedIntoProject({});
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // -1 from the creation message makes the creation of the window fail; the bars below use it
    // the same way.
    if (SECMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_bars.CreateToolBars(
            *this, IDR_BR_MAINFRAME,
            {{kToolbarId, DllLoadString(IDS_BR_TOOLBAR_MAIN), kButtons, static_cast<UINT>(std::size(kButtons))},
             {kSecondToolbarId, DllLoadString(IDS_BR_TOOLBAR_SECOND), kSecondButtons,
              static_cast<UINT>(std::size(kSecondButtons))}}))
        return -1;
    if (!m_bars.Create(*this, kStatusBarId, IDW_BR_RESULTS, CBRS_ALIGN_BOTTOM, DllLoadString(IDS_BR_IDLE)))
        return -1;
    SetTitle(DllLoadString(IDS_BR_FRAME_TITLE));
    return 0;
}

// The mode is remembered between calls: 1 turns on clearing before each line, 0 turns it off, and
// another value keeps the last choice. ExportProject sends its heading with 1, which empties the
// bar, and then the names and the file with 0, which go beneath it.
void CMainFrame::AddResultLine(const CString& strText, int nMode)
{
    // Lines can arrive before the bar has a window; the text is then appended without showing it.
    if (GetResultsView().GetSafeHwnd() != nullptr)
        ShowControlBar(&GetResultsView(), TRUE, FALSE);
    if (nMode == 1)
        m_bClearResults = true;
    else if (nMode == 0)
        m_bClearResults = false;
    if (m_bClearResults)
        GetResultsView().Clear();
    GetResultsView().AppendText(strText);
    apptest::Note("result", strText);
}

void CMainFrame::ShowAndClearResults()
{
    if (GetResultsView().GetSafeHwnd() != nullptr)
        ShowControlBar(&GetResultsView(), TRUE, FALSE);
    GetResultsView().Clear();
}

// ---- the browser ----

CBoBrowser* CMainFrame::GetBrowser()
{
    return m_systemView.GetBrowser();
}

bool CMainFrame::IsBrowserVisible()
{
    // Looks at the bar's own visible style, so a browser hidden by the user counts as not visible
    // although its window still exists.
    return m_systemView.GetSafeHwnd() != nullptr && (m_systemView.GetStyle() & WS_VISIBLE) != 0;
}

void CMainFrame::ShowBrowser()
{
    // The browser is created at the first showing; later calls find the window and only show it
    // again.
    if (m_systemView.GetSafeHwnd() == nullptr) {
        if (!m_systemView.Create(this, "", WS_CHILD | WS_VISIBLE | CBRS_LEFT | kBarStyle, kBarExStyle, IDW_BR_SYSTEM))
            return;
        // Docking is permitted before the bar is docked. It starts on the left and may be moved to
        // the right.
        m_systemView.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
        DockControlBarEx(&m_systemView, AFX_IDW_DOCKBAR_LEFT, 0, 0, 1.0f, 150);
    }
    ShowControlBar(&m_systemView, TRUE, FALSE);
    apptest::Note("browser", "shown");
}

// ---- definitions ----

CRZBusObjDef* CMainFrame::NewDefinition(const CString& strProject, bool bProjectChoice)
{
    CDlgBOName dialog(this, strProject, bProjectChoice);
    if (dialog.DoModal() != IDOK)
        return nullptr;
    CString strChosen = strProject;
    CBowrightApp* pApp = CBowrightApp::GetApp();
    // The dialog's project counts only while connected; otherwise the caller's project is kept.
    if (pApp != nullptr && pApp->IsConnected())
        strChosen = dialog.m_strProject;
    CDataManager* pManager = CDataManager::InitInstance(strChosen.GetString());
    CRZBusObjDef* pDef = pManager != nullptr ? pManager->GetBO(dialog.m_strName, 1, 1) : nullptr;
    if (pDef == nullptr)
        return nullptr;
    // Set before the editor opens, so that it starts with the information in place.
    pDef->SetAppInfo(dialog.m_strAppInfo);
    if (pApp != nullptr)
        pApp->OpenDefinition(pDef);
    apptest::Note("newdefinition", strChosen + "\t" + dialog.m_strName);
    return pDef;
}

// Returns false as soon as one window answers Cancel; the windows closed before it stay closed.
// With bOnlyStored set and bAll not, documents whose definition is not stored are left open, which
// ReloadLocal relies on.
bool CMainFrame::CloseAllDocuments(bool bAll, bool bOnlyStored)
{
    CBowrightApp* pApp = CBowrightApp::GetApp();
    if (pApp == nullptr)
        return true;
    // A copy of the list: closing a window can take its document out of the application's own.
    const std::vector<CBowrightDoc*> docs = pApp->GetOpenDocuments();
    // Counted once at the start, so the last window of several still offers the "to all" buttons.
    const bool bMultiple = docs.size() > 1;
    int nAnswer = CChildFrame::kYes;
    for (CBowrightDoc* pDoc : docs) {
        CView* pView = pDoc->GetFirstView();
        if (pView == nullptr)
            continue;
        if (bOnlyStored && !bAll) {
            const CRZBusObjDef* pDef = pDoc->GetDefinition();
            if (pDef != nullptr && !IsStored(pDef))
                continue;
        }
        auto* pFrame = dynamic_cast<CChildFrame*>(pView->GetParentFrame());
        if (pFrame == nullptr)
            continue;
        // Each answer goes into the next call, which is how "Yes to all" and "No to all" reach the
        // remaining windows.
        nAnswer = pFrame->CloseWithPrompt(bMultiple, nAnswer, true);
        if (nAnswer == CChildFrame::kCancel)
            return false;
    }
    return true;
}

// Asks about the definitions that use this one, takes it out of them, tells the console, and then
// deletes it. True means that it is gone and pDef must not be used again; false means that it
// still exists, after a Cancel or a failed announcement.
bool CMainFrame::DeleteDefinition(CRZBusObjDef* pDef, bool bCloseFirst)
{
    if (pDef == nullptr)
        return false;
    CWaitCursor wait;
    ShowAndClearResults();
    // Copies, because the name is still needed for the last result line, after the definition has
    // been deleted.
    const CString strName = pDef->name(static_cast<unsigned short>(0));
    const CString strProject = ProjectOf(pDef);
    CDataManager* pManager = ManagerOf(pDef);
    CArray<CString, CString&> users;
    pManager->find_bos_using_bo(strName, &users);
    if (users.GetSize() > 0) {
        CDlgDependency dialog(this);
        dialog.m_strList = "\r\n" + DllLoadString(IDS_BR_DEP_USED_BY);
        for (INT_PTR i = 0; i < users.GetSize(); ++i)
            dialog.m_strList += "\r\n    " + users[i];
        dialog.m_strList += "\r\n\r\n";
        dialog.m_strLabel = DllLoadString(IDS_BR_DEP_HEADING);
        dialog.m_strObject = strName;
        dialog.m_strMessage = DllLoadString(IDS_BR_DEP_QUESTION) + strName + DllLoadString(IDS_BR_DEP_QUESTION_END);
        // A Cancel leaves here before a definition has been changed.
        if (dialog.DoModal() != IDOK)
            return false;
        RemoveReferences(users, strName, strProject);
    }
    AddResultLine(BrText(IDS_BR_DELETING, strName), 0);
    // The discard in the editor window passes false: there the window has been dealt with already.
    if (bCloseFirst)
        pManager->CloseBO(strName, nullptr);
    CBowrightApp* pApp = CBowrightApp::GetApp();
    // A definition that is not stored, or one handled while logged out, is deleted without an
    // announcement.
    if (pApp != nullptr && pApp->IsConnected() && IsStored(pDef)) {
        // A console that cannot be told keeps the definition.
        try {
            // Announced before the deletion, so that a failing call can still leave the definition
            // in place.
            ztSysdesk::objectDeleted(strProject, strName, ztSysdesk::OBJECTTYPE_BO);
        } catch (srvlink2::ZtCommsException* e) {
            AddResultLine(BrText(IDS_BR_ANNOUNCE_FAILED, strName) + " " + e->GetMessage(), 0);
            // The exception arrives as a pointer, so the handler that ends it has to delete it.
            delete e;
            return false;
        }
    }
    pManager->DeleteBO(strName, 0);
    AddResultLine(BrText(IDS_BR_DELETED, strName), 0);
    return true;
}

// Takes the attributes of type strName out of each definition named in users. The users are looked
// up in the manager of strProject, the project of the definition being deleted.
void CMainFrame::RemoveReferences(const CArray<CString, CString&>& users, const CString& strName,
                                  const CString& strProject)
{
    CWaitCursor wait;
    CDataManager* pManager = CDataManager::InitInstance(strProject.GetString());
    CBowrightApp* pApp = CBowrightApp::GetApp();
    for (INT_PTR i = 0; i < users.GetSize(); ++i) {
        CRZBusObjDef* pUser = pManager->GetBO(users[i], 1, 1);
        if (pUser == nullptr)
            continue;
        if (CBODefAttrArray* pAttrs = pUser->GetAttrs(0)) {
            // Runs from the end because RemoveAt shifts the later elements down; going forward
            // would skip the one after a removed attribute.
            for (INT_PTR k = pAttrs->GetSize() - 1; k >= 0; --k) {
                CBODefAttr* pAttr = pAttrs->GetAt(k);
                if (pAttr->m_strType != strName)
                    continue;
                // The attributes after it move up one position.
                for (INT_PTR m = 0; m < pAttrs->GetSize(); ++m)
                    if (pAttrs->GetAt(m)->m_nPosition > pAttr->m_nPosition)
                        --pAttrs->GetAt(m)->m_nPosition;
                pAttrs->RemoveAt(k);
                // RemoveAt takes just the pointer out of the array; the attribute itself is freed
                // here, after its position has been used above.
                delete pAttr;
                pUser->MakeModified();
            }
        }
        bool bSaved = false;
        // A user is saved straight to the project when the program is connected, the user is
        // stored and the hook is set. Otherwise bSaved stays false.
        if (pApp != nullptr && pApp->IsConnected() && IsStored(pUser) && pApp->GetEditorDocuments().saveToProject)
            bSaved = pApp->GetEditorDocuments().saveToProject(pUser, pManager->GetCurrentProjectName());
        if (!bSaved)
            pUser->DeleteAttribute(strName);
        // Sent after the change and the save, so that whoever redraws on it sees the attribute
        // gone.
        pManager->SendRefreshMsg(users[i]);
    }
}

// ---- commands ----

void CMainFrame::OnClose()
{
    // A document in print preview: closing only leaves the preview.
    CMDIChildWnd* pChild = MDIGetActive();
    auto* pActive = pChild != nullptr ? dynamic_cast<CBowrightDoc*>(pChild->GetActiveDocument()) : nullptr;
    auto* pEditor = dynamic_cast<CChildFrame*>(pChild);
    // Preview can be known to the editor window or to the document; either one is enough.
    if ((pEditor != nullptr && pEditor->IsInPrintPreview()) ||
        (pActive != nullptr && pActive->IsPrintPreviewActive())) {
        CBowrightView::EndPrintPreview();
        return;
    }
    // Comes before the disconnect, so that an answer of Yes can still save over the connection. A
    // Cancel keeps both the window and the login.
    if (!CloseAllDocuments(false, false))
        return;
    CBowrightApp* pApp = CBowrightApp::GetApp();
    if (pApp != nullptr) {
        if (pApp->IsConnected())
            pApp->Disconnect(false);
        else
            CBowrightApp::ReleaseClipboardObject();
    }
    SECMDIFrameWnd::OnClose();
}

void CMainFrame::OnUpdateCloseAll(CCmdUI* pCmdUI)
{
    CMDIChildWnd* pChild = MDIGetActive();
    pCmdUI->Enable(pChild != nullptr && pChild->GetActiveDocument() != nullptr);
}

void CMainFrame::OnNewDefinition()
{
    // The proposal is the local project unless exactly one project, not a definition, is selected
    // in the visible browser.
    CString strProject = CDataManager::LOCAL_PROJECT;
    CBoBrowser* pBrowser = GetBrowser();
    UINT nCount = 0;
    UINT bEntities = 0;
    if (pBrowser != nullptr && IsBrowserVisible() && pBrowser->GetSelectionInfo(nCount, bEntities) && nCount == 1 &&
        !bEntities && pBrowser->m_aEntities.GetSize() == 1)
        strProject = pBrowser->m_aEntities[0]->GetName();
    CBowrightApp* pApp = CBowrightApp::GetApp();
    CRZBusObjDef* pDef = NewDefinition(strProject, pApp != nullptr && pApp->IsConnected());
    // Refreshes the project of the new definition, which may differ from the one proposed if
    // another was chosen in the dialog.
    if (pDef != nullptr)
        RefreshProjectNode(ProjectOf(pDef));
}

void CMainFrame::RefreshProjectNode(const CString& strProject)
{
    CBoBrowser* pBrowser = GetBrowser();
    if (pBrowser == nullptr)
        return;
    CSysProject* pProject = pBrowser->GetProject(strProject);
    // The local project is not necessarily found by its name, so it is asked for separately.
    if (pProject == nullptr && strProject == CDataManager::LOCAL_PROJECT)
        pProject = pBrowser->GetLocalProject();
    // Called directly rather than posted, so the node has handled the refresh when this returns.
    if (pProject != nullptr)
        pProject->OnCmdMsg(kSysCmdRefresh, CN_COMMAND, nullptr, nullptr);
}

// ---- files and projects ----

void CMainFrame::OnImport()
{
    // The browser's first selected project; an empty name while the bar is
    // shown without one.
    CString strProject;
    CBoBrowser* pBrowser = GetBrowser();
    UINT nCount = 0;
    UINT bEntities = 0;
    // With several projects selected the first one is taken, unlike in OnNewDefinition, which
    // wants exactly one.
    if (pBrowser != nullptr && IsBrowserVisible() && pBrowser->GetSelectionInfo(nCount, bEntities) && nCount > 0 &&
        !bEntities && pBrowser->m_aEntities.GetSize() > 0)
        strProject = pBrowser->m_aEntities[0]->GetName();
    CBOImpExp engine;
    engine.Import(strProject, 1);
    if (!strProject.IsEmpty()) {
        RefreshProjectNode(strProject);
    } else if (pBrowser != nullptr) {
        // The project was chosen in the file dialog: each project shows
        // what came in.
        for (INT_PTR i = 0; i < pBrowser->m_aProjects.GetSize(); ++i)
            pBrowser->m_aProjects[i]->OnCmdMsg(kSysCmdRefresh, CN_COMMAND, nullptr, nullptr);
        // The local project is refreshed on its own, apart from the loop over m_aProjects.
        if (CBoProject* pLocal = pBrowser->GetLocalProject())
            pLocal->OnCmdMsg(kSysCmdRefresh, CN_COMMAND, nullptr, nullptr);
    }
}

// Writes the definitions of one project to a text file and lists their names in the results bar.
// False means that the dialog was cancelled or the export failed; no result line is added then.
bool CMainFrame::ExportProject(const CString& strPreset)
{
    CDlgImportFile dialog(FALSE, "txt", nullptr, OFN_SHOWHELP | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                          DllLoadString(IDS_BR_PROJECT_FILTER), this, TRUE);
    dialog.SetDefaultProject(strPreset.IsEmpty() ? CString(CDataManager::LOCAL_PROJECT) : strPreset, true);
    if (dialog.DoModal() != IDOK)
        return false;
    const CString strPath = dialog.GetPathName();
    // Read back from the dialog, as the preset is a proposal that can be changed there.
    const CString strProject = dialog.GetSelectedProject();
    CDataManager* pManager = CDataManager::InitInstance(strProject.GetString());
    srvlink2::CPointerArray defs;
    CString strNames;
    if (CStringList* pNames = pManager->RefreshBONames(0)) {
        for (POSITION pos = pNames->GetHeadPosition(); pos != nullptr;) {
            const CString strName = pNames->GetNext(pos);
            // A name for which the manager returns no definition is left out of both the file and
            // the list.
            if (CRZBusObjDef* pDef = pManager->GetBO(strName, 0, 0)) {
                defs.Add(pDef);
                // Builds the list with separators between the names: "A", then "A, B".
                strNames += (strNames.IsEmpty() ? "" : ", ") + strName;
            }
        }
    }
    CBOImpExp engine;
    // Zero is success.
    if (engine.Export(defs, strPath, CBowrightView::kExportMode) != 0)
        return false;
    AddResultLine(DllLoadString(IDS_BR_PROJECT_EXPORTED), 1);
    AddResultLine(strNames, 0);
    AddResultLine(BrText(IDS_BR_PROJECT_EXPORTED_TO, dialog.GetFileName()), 0);
    return true;
}

void CMainFrame::OnUpdateExportProjectLocal(CCmdUI* pCmdUI)
{
    // Local definitions are enough to enable the command. Without them it takes a connection and
    // at least one project name; the console is asked last, since && stops at the first condition
    // that fails.
    CMapStringToPtr* pDefs = CDataManager::LocalManager.GetBODefs(0);
    if (pDefs != nullptr && pDefs->GetCount() > 0) {
        pCmdUI->Enable(TRUE);
        return;
    }
    CBowrightApp* pApp = CBowrightApp::GetApp();
    CStringArray names;
    pCmdUI->Enable(pApp != nullptr && pApp->IsConnected() && CDataManager::GetAllSysdeskProjectNames(names, false) &&
                   names.GetSize() > 0);
}

void CMainFrame::OnSaveAll()
{
    CBowrightApp* pApp = CBowrightApp::GetApp();
    if (pApp == nullptr)
        return;
    // Stops at the first file dialog cancelled.
    for (CBowrightDoc* pDoc : pApp->GetOpenDocuments()) {
        CView* pView = pDoc->GetFirstView();
        auto* pFrame = pView != nullptr ? dynamic_cast<CChildFrame*>(pView->GetParentFrame()) : nullptr;
        // A document without a view, or whose view sits in another kind of frame, has no editor
        // commands and is passed over.
        CBowrightView* pCommands = pFrame != nullptr ? pFrame->GetEditorCommands() : nullptr;
        if (pCommands != nullptr && pCommands->OnSave() == 24)
            break;
    }
}

void CMainFrame::OnExport()
{
    CBoBrowser* pBrowser = GetBrowser();
    if (pBrowser == nullptr)
        return;
    // Collected first, because m_aEntities is read right below.
    pBrowser->CollectContextEntities();
    if (pBrowser->m_aEntities.GetSize() > 0)
        pBrowser->m_aEntities[0]->OnCmdMsg(kSysCmdExport, CN_COMMAND, nullptr, nullptr);
}

void CMainFrame::OnUpdateExport(CCmdUI* pCmdUI)
{
    CBowrightApp* pApp = CBowrightApp::GetApp();
    // One visible editor is enough. Without it the browser must be visible with exactly one
    // definition selected; bEntities tells definitions from projects.
    if (pApp != nullptr && pApp->IsAnyEditorVisible()) {
        pCmdUI->Enable(TRUE);
        return;
    }
    CBoBrowser* pBrowser = GetBrowser();
    UINT nCount = 0;
    UINT bEntities = 0;
    pCmdUI->Enable(pBrowser != nullptr && IsBrowserVisible() && pBrowser->GetSelectionInfo(nCount, bEntities) &&
                   nCount == 1 && bEntities);
}

LRESULT CMainFrame::OnReloadLocal(WPARAM, LPARAM)
{
    return ReloadLocal() ? 1 : 0;
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A command (the editors' too: they come through here) whose call to the
    // console fails ends there and is told; the window goes on.
    try {
        return SECMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    } catch (srvlink2::ZtCommsException* e) {
        // The text is built before the exception that holds the message is deleted.
        const CString strText = BrText(IDS_BR_COMMAND_FAILED, e->GetMessage());
        delete e;
        // The framework also sends its updates of menus and buttons through here, again and again;
        // reporting those would fill the results bar with the same failure.
        if (nCode == CN_COMMAND) {
            AddResultLine(strText, 0);
            SetStatusText(strText);
        }
        // TRUE counts the command as handled, so it is not offered to further targets.
        return TRUE;
    }
}

LRESULT CMainFrame::OnConsoleChange(WPARAM wParam, LPARAM)
{
    // Only while logged in: a late word of an ended watch is dropped.
    CBowrightApp* pApp = CBowrightApp::GetApp();
    if (pApp == nullptr || !pApp->IsConnected())
        return 0;
    const CString strText = DllLoadString(wParam != 0 ? IDS_BR_CONSOLE_BACK : IDS_BR_CONSOLE_SILENT);
    SetStatusText(strText);
    AddResultLine(strText, 0);
    apptest::Note("console", wParam != 0 ? "back" : "silent");
    return 0;
}

// Empties the local manager of its stored definitions and keeps those that exist nowhere else.
// With A stored and B new, A is deleted, while B moves to kept and is handed to the application at
// the end. False means that a window was not closed; nothing has been deleted then.
bool CMainFrame::ReloadLocal()
{
    // Must come first: the stored definitions are deleted below, and an open editor would be left
    // showing one.
    if (!CloseAllDocuments(false, true))
        return false;
    CDataManager& manager = CDataManager::LocalManager;
    CMapStringToPtr* pDefs = manager.GetBODefs(1);
    CStringList* pNames = manager.RefreshBONames(0);
    CMapStringToPtr kept(10);
    if (pDefs != nullptr) {
        for (POSITION pos = pDefs->GetStartPosition(); pos != nullptr;) {
            CString strName;
            void* pValue = nullptr;
            pDefs->GetNextAssoc(pos, strName, pValue);
            auto* pDef = static_cast<CRZBusObjDef*>(pValue);
            // The object is freed but its entry stays in the map until the loop is over, so the
            // position used by GetNextAssoc stays valid.
            if (pDef != nullptr && IsStored(pDef))
                delete pDef;
            else if (pDef != nullptr)
                kept.SetAt(strName, pDef);
        }
        // Drops the entries of the kept definitions too; from here until AddObjects the local map
        // kept is what holds on to them.
        pDefs->RemoveAll();
    }
    if (pNames != nullptr)
        pNames->RemoveAll();
    // What the kept ones held expanded may be gone: collapsed, and shown again.
    CBowrightApp* pApp = CBowrightApp::GetApp();
    for (POSITION pos = kept.GetStartPosition(); pos != nullptr;) {
        CString strName;
        void* pValue = nullptr;
        kept.GetNextAssoc(pos, strName, pValue);
        auto* pDef = static_cast<CRZBusObjDef*>(pValue);
        if (CBODefAttrArray* pAttrs = pDef->GetAttrs(0)) {
            for (INT_PTR i = 0; i < pAttrs->GetSize(); ++i) {
                pAttrs->GetAt(i)->m_bOpen = 0;
                // The parent may be one of the definitions just deleted, so the pointer is cleared
                // before the views draw again.
                pAttrs->GetAt(i)->m_pParentDef = nullptr;
            }
        }
        if (CBowrightDoc* pDoc = pApp != nullptr ? pApp->FindDocument(pDef) : nullptr)
            pDoc->RefreshViews();
    }
    if (pApp != nullptr)
        pApp->AddObjects(kept);
    return true;
}

void CMainFrame::OnUpdateNewDefinition(CCmdUI* pCmdUI)
{
    CBowrightApp* pApp = CBowrightApp::GetApp();
    // While connected, a new definition needs at least one project on the console; while logged
    // out, the visible browser is enough.
    if (pApp != nullptr && pApp->IsConnected()) {
        CStringArray names;
        pCmdUI->Enable(CDataManager::GetAllSysdeskProjectNames(names, false) && names.GetSize() > 0);
        return;
    }
    pCmdUI->Enable(IsBrowserVisible());
}

void CMainFrame::OnOpenSelected()
{
    if (CBoBrowser* pBrowser = GetBrowser()) {
        pBrowser->CollectContextEntities();
        // Posted, so this handler returns before the browser starts to open what was collected.
        pBrowser->PostMessage(WM_COMMAND, kSysCmdOpen, 0);
    }
}

void CMainFrame::OnOpenLocal()
{
    CDlgOpenBO dialog(2, this);
    dialog.m_strProject = CDataManager::LOCAL_PROJECT;
    if (dialog.DoModal() != IDOK)
        return;
    CBowrightApp* pApp = CBowrightApp::GetApp();
    for (INT_PTR i = 0; i < dialog.m_aChosen.GetSize(); ++i) {
        CRZBusObjDef* pDef = CDataManager::LocalManager.GetBO(dialog.m_aChosen[i], 1, 1);
        // A name without a definition is skipped and the remaining choices are still opened.
        if (pDef == nullptr || pApp == nullptr)
            continue;
        SetStatusText(BrText(IDS_BR_STATUS_OPENING, dialog.m_aChosen[i]));
        pApp->OpenDefinition(pDef);
        SetStatusText(BrText(IDS_BR_STATUS_OPENED, dialog.m_aChosen[i]));
    }
}

void CMainFrame::OnUpdateOpenLocal(CCmdUI* pCmdUI)
{
    CMapStringToPtr* pDefs = CDataManager::LocalManager.GetBODefs(0);
    pCmdUI->Enable(pDefs != nullptr && pDefs->GetCount() > 0);
}

void CMainFrame::OnUpdateOpenSelected(CCmdUI* pCmdUI)
{
    CBoBrowser* pBrowser = GetBrowser();
    UINT nCount = 0;
    UINT bEntities = 0;
    // Several definitions may be selected here, whereas OnUpdateExport accepts just one.
    pCmdUI->Enable(pBrowser != nullptr && IsBrowserVisible() && pBrowser->GetSelectionInfo(nCount, bEntities) &&
                   nCount > 0 && bEntities);
}

void CMainFrame::OnDelete()
{
    CBoBrowser* pBrowser = GetBrowser();
    if (pBrowser == nullptr)
        return;
    UINT nCount = 0;
    UINT bEntities = 0;
    // The focus decides what is meant: in the browser its selection, elsewhere the definition of
    // the active editor.
    if (CWnd::GetFocus() == pBrowser) {
        if (pBrowser->GetSelectionInfo(nCount, bEntities) && nCount > 0) {
            pBrowser->CollectContextEntities();
            // Selected definitions get the delete command, selected projects the one that deletes
            // their contents.
            pBrowser->PostMessage(WM_COMMAND, bEntities ? kSysCmdDelete : kSysCmdDeleteAll, 0);
        }
        // Leaves even with nothing selected, so that a delete aimed at the browser does not hit
        // the definition in the active editor.
        return;
    }
    CBowrightApp* pApp = CBowrightApp::GetApp();
    CMDIChildWnd* pChild = MDIGetActive();
    auto* pDoc = pChild != nullptr ? dynamic_cast<CBowrightDoc*>(pChild->GetActiveDocument()) : nullptr;
    if (pApp == nullptr || pDoc == nullptr)
        return;
    CRZBusObjDef* pDef = pDoc->GetDefinition();
    if (pDef == nullptr)
        return;
    // The node is looked up as in RefreshProjectNode, with the same second try for the local
    // project.
    CSysProject* pProject = pBrowser->GetProject(ProjectOf(pDef));
    if (pProject == nullptr && ProjectOf(pDef) == CDataManager::LOCAL_PROJECT)
        pProject = pBrowser->GetLocalProject();
    // The deletion runs through the definition's node in the browser; without such a node nothing
    // happens.
    if (CSysEntity* pEntity =
            pProject != nullptr ? pProject->GetEntity(pDef->name(static_cast<unsigned short>(0))) : nullptr)
        pEntity->OnCmdMsg(kSysCmdDelete, CN_COMMAND, nullptr, nullptr);
}

void CMainFrame::OnUpdateDelete(CCmdUI* pCmdUI)
{
    CBoBrowser* pBrowser = GetBrowser();
    UINT nCount = 0;
    UINT bEntities = 0;
    // Follows the same split by focus as OnDelete, with the added condition that the browser is
    // visible.
    if (pBrowser != nullptr && IsBrowserVisible() && CWnd::GetFocus() == pBrowser) {
        pCmdUI->Enable(pBrowser->GetSelectionInfo(nCount, bEntities));
        return;
    }
    CBowrightApp* pApp = CBowrightApp::GetApp();
    pCmdUI->Enable(pApp != nullptr && pApp->IsAnyEditorVisible());
}

// The discovery wizard: a modeless sheet over the main window.
void CMainFrame::OnDiscoveryWizard()
{
    // Set before the wizard opens, so that its Finish finds it. It captures this window, which is
    // why the destructor puts an empty function in its place.
    SetImportedIntoProject([this](const CString& strProject) { RefreshProjectNode(strProject); });
    OpenDiscoveryWizard(this);
}

void CMainFrame::OnSecondToolbar()
{
    // A toggle: the bar is shown when its visible style is off and hidden when it is on.
    if (CControlBar* pBar = GetControlBar(kSecondToolbarId))
        ShowControlBar(pBar, (pBar->GetStyle() & WS_VISIBLE) == 0, FALSE);
}

void CMainFrame::OnUpdateSecondToolbar(CCmdUI* pCmdUI)
{
    CControlBar* pBar = GetControlBar(kSecondToolbarId);
    pCmdUI->SetCheck(pBar != nullptr && (pBar->GetStyle() & WS_VISIBLE) != 0);
}

void CMainFrame::OnUpdateDisabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

// ---- the data managers' notices ----

LRESULT CMainFrame::OnDataObjectNotice(suite::DataNotice eNotice, int nKind, CRZObj* pObject)
{
    auto* pDef = dynamic_cast<CRZBusObjDef*>(pObject);
    // Notices about other kinds, or without a definition, are answered with 1 and otherwise
    // ignored.
    if (nKind != kBusinessObjectKind || pDef == nullptr)
        return 1;
    switch (eNotice) {
    case suite::DataNotice::Created: OnDefinitionCreated(pDef); break;
    case suite::DataNotice::Deleted: OnDefinitionDeleted(pDef); break;
    case suite::DataNotice::Updated: OnDefinitionUpdated(pDef); break;
    }
    return 1;
}

void CMainFrame::OnDefinitionCreated(CRZBusObjDef* pDef)
{
    // A definition announced as created exists on the console, so it is marked as bound and its
    // cache is emptied.
    if (!IsStored(pDef)) {
        pDef->SetState(srvlink2::RZ_STATE_BOUND);
        pDef->ClearCache();
    }
    CBowrightApp* pApp = CBowrightApp::GetApp();
    if (pApp == nullptr)
        return;
    for (CBowrightDoc* pDoc : pApp->GetOpenDocuments()) {
        CRZBusObjDef* pShown = pDoc->GetDefinition();
        if (pShown == nullptr)
            continue;
        srvlink2::CPointerArray contained;
        pShown->GetDependentBos(contained, false);
        for (INT_PTR i = 0; i < contained.GetSize(); ++i)
            if (contained[i] == pDef)
                pDoc->SetModifiedFlag(pShown->IsModified());
    }
}

// Handles a deletion made elsewhere. With no editor open on the definition it is removed without a
// question; otherwise the person may keep it. The console is not told again, unlike in
// DeleteDefinition.
void CMainFrame::OnDefinitionDeleted(CRZBusObjDef* pDef)
{
    const CString strName = pDef->name(static_cast<unsigned short>(0));
    CBowrightApp* pApp = CBowrightApp::GetApp();
    CBowrightDoc* pDoc = pApp != nullptr ? pApp->FindDocument(pDef) : nullptr;
    if (pDoc != nullptr) {
        const CString strText = BrText(IDS_BR_DELETED_ELSEWHERE, strName);
        const CString strCaption = DllLoadString(IDS_BR_DELETED_ELSEWHERE_CAPTION);
        // Whatever is not Yes keeps the definition.
        if (DMessageBox(strText, "", strCaption, nullptr, kYesNo) != kAnswerYes) {
            // Kept open as a definition to be stored anew.
            pDef->SetState(srvlink2::RZ_STATE_MODIFIED);
            // The document is flagged too, so that closing the window asks about saving.
            pDoc->SetModifiedFlag(TRUE);
            pDef->ClearAsIfNew();
            return;
        }
    }
    ShowAndClearResults();
    AddResultLine(BrText(IDS_BR_DELETING, strName), 0);
    CDataManager* pManager = ManagerOf(pDef);
    // Closed before it is deleted. From here on strName is used instead of pDef.
    pManager->CloseBO(strName, nullptr);
    pManager->DeleteObject(static_cast<_E_QvObjType>(kBusinessObjectKind), strName.GetString(), 0);
    AddResultLine(BrText(IDS_BR_DELETED, strName), 0);
}

void CMainFrame::OnDefinitionUpdated(CRZBusObjDef* pDef)
{
    const CString strName = pDef->name(static_cast<unsigned short>(0));
    CBowrightApp* pApp = CBowrightApp::GetApp();
    // The question is put only when an editor shows the definition; otherwise the new version is
    // taken in silently.
    if (pApp != nullptr && pApp->FindDocument(pDef) != nullptr) {
        const CString strText = BrText(IDS_BR_UPDATED_ELSEWHERE, strName + ":" + ProjectOf(pDef));
        // Declining leaves the definition and its state as they were.
        if (DMessageBox(strText, "", DllLoadString(IDS_BR_CAPTION), nullptr, kYesNoQuestion) != kAnswerYes)
            return;
    }
    pDef->SetState(srvlink2::RZ_STATE_BOUND);
    CDataManager* pManager = ManagerOf(pDef);
    pManager->RefreshBODef(strName);
    // Comes after the reread, so that those who redraw on the message find the new content.
    pManager->SendRefreshMsg(strName);
}

} // namespace bowright
