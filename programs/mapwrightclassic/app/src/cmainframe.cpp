/*
 * Runs the main window: a workspace pane with the canvas and the server tree above an output pane,
 * and the menu commands that act on them. The handlers reach the document through the active view
 * and look up the panes each time they need them, doing without a pane that is null. Logging on
 * and off is the delicate part, because the document, the application object and the tree are all
 * handed the server object that the data manager frees. The document therefore lets go of it
 * before the call that may free it, and the others are told the outcome afterwards.
 */
#include <mapwrightclassicapp/cmainframe.h>

#include <mapwrightclassicapp/cdebugcontroller.h>
#include <mapwrightclassicapp/cdlgcuecard.h>
#include <mapwrightclassicapp/cdlgfind.h>
#include <mapwrightclassicapp/cmapsheets.h>

#include <mapwrightclassicapp/cdlgopenmap.h>
#include <mapwrightclassicapp/cmapwrightclassicapp.h>
#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cmapwrightclassicview.h>
#include <mapwrightclassicapp/coutputview.h>
#include <mapwrightclassicapp/cpanews.h>
#include <mapwrightclassicapp/cservertreeview.h>
#include <mapwrightclassicapp/cserverwait.h>

#include "mapwrightclassicres.h"

#include <mapwrightclassicdebug/debugmessages.h>

#include <suiteapp/csuiteapp.h>

#include <mapwrightclassicmodel/classicpreferences.h>

#include <qvcommon/clogin.h>
#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzserver.h>
#include <srvlink/reporter.h>
#include <utilsprior/resourcedll.h>

#include <afx/ccmdui.h>
#include <afx/clipboard.h>
#include <afx/cprintinfo.h>
#include <afx/cfiledialog.h>
#include <afx/msgbox.h>

#include <memory>
#include <string>
#include <vector>

namespace mapwrightclassic {

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_FILE_LOGON, OnLogOn)
    ON_COMMAND(ID_FILE_LOGOFF, OnLogOff)
    ON_UPDATE_COMMAND_UI(ID_FILE_LOGOFF, OnUpdateLogOff)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
    ON_COMMAND(ID_FILE_OPEN_MAP, OnOpenMap)
    ON_COMMAND(ID_MAP_CHECK, OnCheck)
    ON_COMMAND(ID_MAP_EXPORT_XML, OnExportXml)
    ON_COMMAND(ID_MAP_DOCUMENTATION, OnDocumentation)
    ON_COMMAND(ID_MAP_COMPILE_ALL, OnCompileAll)
    ON_COMMAND(ID_MAP_FIND, OnFind)
    ON_COMMAND(ID_MAP_LINKS, OnAttributeLinks)
    ON_MESSAGE(WM_MWC_FINDCLOSED, OnFindClosed)
    ON_COMMAND(ID_DEBUG_ATTACH, OnDebugAttach)
    ON_COMMAND(ID_DEBUG_DETACH, OnDebugDetach)
    ON_COMMAND(ID_DEBUG_GO, OnDebugGo)
    ON_COMMAND(ID_DEBUG_STEP_OVER, OnDebugStepOver)
    ON_COMMAND(ID_DEBUG_TOGGLE_BREAKPOINT, OnDebugToggleBreakpoint)
    ON_COMMAND(ID_DEBUG_BREAKPOINTS, OnDebugBreakpoints)
    ON_COMMAND(ID_WATCH_MAP_OBJECTS, OnWatchMapObjects)
    ON_COMMAND(ID_DEBUG_TEST_RUN, OnDebugTestRun)
    ON_COMMAND(ID_WATCH_RETURNED_OBJECTS, OnWatchReturnedObjects)
    ON_MESSAGE(WM_MWC_OUTPUTSTRING, OnOutputString)
    ON_MESSAGE(WM_MWC_TESTRUNDONE, OnTestRunDone)
    ON_WM_TIMER()
    ON_MESSAGE(WM_MWC_DEBUGEVENT, OnDebugEvent)
    ON_MESSAGE(WM_MWC_REFRESHINPUTS, OnRefreshInputs)
    ON_COMMAND(ID_APP_OPTIONS, OnOptions)
    ON_COMMAND(ID_VIEW_WORKSPACE, OnViewWorkspace)
    ON_UPDATE_COMMAND_UI(ID_VIEW_WORKSPACE, OnUpdateViewWorkspace)
    ON_COMMAND(ID_VIEW_XML, OnViewXml)
    ON_UPDATE_COMMAND_UI(ID_VIEW_XML, OnUpdateViewXml)
    ON_COMMAND(ID_VIEW_MESSAGES, OnViewMessages)
    ON_UPDATE_COMMAND_UI(ID_VIEW_MESSAGES, OnUpdateViewMessages)
    ON_COMMAND(ID_MAP_CODE_WINDOW, OnCodeWindow)
    ON_COMMAND(ID_MAP_EDIT_TEST_OBJECT, OnEditTestObject)
    ON_COMMAND(ID_HELP_PAGE, OnHelpPage)
    ON_COMMAND(ID_HELP_API_PAGE, OnHelpApiPage)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() : m_pDebug(std::make_unique<CDebugController>(*this)) {}
// Deleting m_pDebug's object needs the full definition of CDebugController, which is included
// here.
CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The base call creates the panes through OnCreateClient, so they exist from here on; a
    // failure there ends the window's creation.
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetWindowText(DllLoadString(IDS_APP_TITLE));
    RegisterCanvasHooks();
    const CRect first = suite::CSuiteApp::FirstWindowRect(900, 650);
    MoveWindow(first.left, first.top, first.Width(), first.Height());
    return 0;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // CreateStatic must come before CreateView, which fills its cells. Any failure returns FALSE
    // and the frame is not created.
    if (!m_splitter.CreateStatic(this, 2, 1) ||
        !m_splitter.CreateView(0, 0, RUNTIME_CLASS(CPaneWS), CSize(0, 480), pContext) ||
        !m_splitter.CreateView(1, 0, RUNTIME_CLASS(COutputView), CSize(0, 120), pContext))
        return FALSE;
    // The workspace row takes what the output pane leaves.
    m_splitter.SetRowInfo(0, 480, 100);
    m_splitter.RecalcLayout();
    // GetActiveDocument answers with the active view's document, so without an active view the
    // handlers for opening, checking and exporting a map would find no document.
    SetActiveView(GetCanvas());
    // The canvas's one cue card (it deletes itself with its window).
    if (CMapwrightclassicView* pCanvas = GetCanvas()) {
        m_pCueCard = new CDlgCuecard(pCanvas, IDS_CUECARD);
        pCanvas->SetCueCard(m_pCueCard);
    }
    // The document writes its lines to the output pane through this function. The pane is looked
    // up for each line, and a line is dropped when there is none. The function holds this frame's
    // pointer, so it must not be called once the frame is gone.
    if (auto* pDoc = pContext != nullptr ? dynamic_cast<CMapwrightclassicDoc*>(pContext->m_pCurrentDoc) : nullptr)
        pDoc->m_output = [this](const CString& text) {
            if (COutputView* pOutput = GetOutput())
                pOutput->AddLine(text);
        };
    return TRUE;
}

// The cast gives null when the pane is not a CPaneWS, and GetCanvas and GetServerTree pass that
// null on to their callers.
CPaneWS* CMainFrame::GetWorkspace() const
{
    return dynamic_cast<CPaneWS*>(m_splitter.GetPane(0, 0));
}

CMapwrightclassicView* CMainFrame::GetCanvas() const
{
    CPaneWS* pWorkspace = GetWorkspace();
    return pWorkspace != nullptr ? pWorkspace->GetMapView() : nullptr;
}

CServerTreeView* CMainFrame::GetServerTree() const
{
    CPaneWS* pWorkspace = GetWorkspace();
    return pWorkspace != nullptr ? pWorkspace->GetServerTree() : nullptr;
}

COutputView* CMainFrame::GetOutput() const
{
    return dynamic_cast<COutputView*>(m_splitter.GetPane(1, 0));
}

// Asks for a server and account, logs on while the window stays alive, and then hands the result
// to the application object, the document and the tree. A cancelled dialog changes nothing, but a
// failed or cancelled log-on leaves all three without a server, even if there was one before.
void CMainFrame::OnLogOn()
{
    CMapwrightclassicApp* pApp = CMapwrightclassicApp::Get();
    qvcommon::CLogin login;
    if (pApp != nullptr) {
        // The dialog starts with the server and user from the command line; the password is not
        // filled in.
        login.m_strServer = pApp->m_cmdInfo.m_strServer;
        login.m_strUser = pApp->m_cmdInfo.m_strUser;
    }
    if (login.DoModal() != IDOK)
        return;
    // The log-on runs off the window thread; the window serves its events
    // meanwhile (the wait dialog paints and can be cancelled).
    const std::string server(login.m_strServer.GetString()), user(login.m_strUser.GetString()),
        password(login.m_strPassword.GetString());
    // The dialog's copy of the password is emptied as soon as the call has its own.
    login.m_strPassword.Empty();
    // The result is shared and the strings are captured by value, so the call does not depend on
    // this method's locals if the user cancels the wait while it is still running.
    auto logged = std::make_shared<int>(0);
    srvlink::CDataManager* pDm = srvlink::CDataManager::InitInstance();
    // A log-on that fails frees the server object the map's definitions
    // were read through: they let go of it before, and take the server
    // logged on to after.
    auto* pDoc = dynamic_cast<CMapwrightclassicDoc*>(GetActiveDocument());
    if (pDoc != nullptr)
        pDoc->TakeServer(nullptr);
    const srvlink::CallWait wait = srvlink::RunCallWaiting(
        [pDm, server, user, password, logged] {
            *logged = pDm->LogToServer(server.c_str(), user.c_str(), password.c_str());
        },
        0, server.c_str(), DllLoadString(IDS_APP_TITLE).GetString());
    // Three things must hold: the call ended and was not given up, it answered with something
    // other than 0, and the data manager now has a server object. The answer in logged is read
    // only after the first has been checked.
    const bool bOn = wait == srvlink::CallWait::Ended && *logged != 0 && pDm->GetServer() != nullptr;
    if (pApp != nullptr)
        pApp->TookServer(bOn ? pDm->GetServer() : nullptr);
    if (pDoc != nullptr)
        pDoc->TakeServer(bOn ? pDm->GetServer() : nullptr);
    if (CServerTreeView* pTree = GetServerTree())
        pTree->Fill(bOn ? pDm->GetServer() : nullptr);
    CString text;
    text.Format(DllLoadString(bOn ? IDS_LOGGED_ON : IDS_LOGON_FAILED), server.c_str());
    if (COutputView* pOutput = GetOutput())
        pOutput->AddLine(text);
    // The same text goes to the output pane in both cases; only a failure also gets a box.
    if (!bOn)
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
}

// Ends the session in a fixed order: the debugger detaches while the server still exists, the
// document lets go of it, and only then is it disconnected. Without a server nothing happens.
void CMainFrame::OnLogOff()
{
    srvlink::CDataManager* pDm = srvlink::CDataManager::InitInstance();
    srvlink::CRZServer* pServer = pDm->GetServer();
    if (pServer == nullptr)
        return;
    // The name is copied now because the closing message needs it after the server object is
    // freed.
    const CString strServer(pServer->name(srvlink::RZ_NAME_FORM));
    // The debug session runs on the session that ends.
    if (m_pDebug != nullptr && m_pDebug->IsAttached())
        m_pDebug->Detach();
    // The map's definitions let go of the server before it is freed.
    auto* pDoc = dynamic_cast<CMapwrightclassicDoc*>(GetActiveDocument());
    if (pDoc != nullptr)
        pDoc->TakeServer(nullptr);
    // The disconnect frees the server object and the data manager.
    pDm->Disconnect(false);
    // From here on pServer and pDm point to freed objects and must not be used; the remaining
    // steps need only strServer.
    if (CMapwrightclassicApp* pApp = CMapwrightclassicApp::Get())
        pApp->TookServer(nullptr);
    // When another window holds the clipboard open, this step is skipped without a message.
    if (OpenClipboard(GetSafeHwnd())) {
        EmptyClipboard();
        CloseClipboard();
    }
    if (CServerTreeView* pTree = GetServerTree())
        pTree->Fill(nullptr);
    CString text;
    text.Format(DllLoadString(IDS_LOGGED_OFF), strServer.GetString());
    if (COutputView* pOutput = GetOutput())
        pOutput->AddLine(text);
}

void CMainFrame::OnUpdateLogOff(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(srvlink::CDataManager::InitInstance()->GetServer() != nullptr);
}

void CMainFrame::OnFilePrintSetup()
{
    // Asked about the printer kept, else about a new one.
    std::shared_ptr<CPrintInfo> pInfo = m_pPrintSetup != nullptr ? m_pPrintSetup : std::make_shared<CPrintInfo>();
    // A cancelled dialog leaves a kept printer as it was. A new CPrintInfo is kept only if the
    // user confirmed or it already names a printer; otherwise it is dropped and the next call
    // starts with a fresh one.
    if (AfxAskPrinter(pInfo.get(), this) != FALSE || pInfo->GetPrinter() != nullptr)
        m_pPrintSetup = pInfo;
}

void CMainFrame::OnOpenMap()
{
    srvlink::CDataManager* pDm = srvlink::CDataManager::InitInstance();
    srvlink::CRZServer* pServer = pDm->GetServer();
    if (pServer == nullptr) {
        AfxMessageBox(DllLoadString(IDS_NOT_LOGGED_ON), MB_OK | MB_ICONSTOP);
        return;
    }
    // The list and the map are read aside: the window keeps serving its
    // events, and a server that does not answer is given up with one box.
    CServerWait wait(pServer->name(srvlink::RZ_NAME_FORM));
    // The entries are shared with the call, so they live as long as it may add to them. If the
    // wait fails, the method ends before the dialog is shown.
    auto pMaps = std::make_shared<std::vector<CDlgOpenMap::Entry>>();
    if (!wait.Run([pDm, pMaps] {
            if (srvlink::MapIdentityArray* pNames = pDm->GetAllNativeMapNames())
                for (INT_PTR i = 0; i < pNames->GetSize(); ++i)
                    pMaps->push_back({pNames->GetAt(i).m_strName, pNames->GetAt(i).m_strVersion});
        }))
        return;
    CDlgOpenMap dlg(std::move(*pMaps), this);
    if (dlg.DoModal() != IDOK)
        return;
    // The document reads the map through the same wait that read the list. Only the chosen name is
    // passed on.
    if (auto* pDoc = dynamic_cast<CMapwrightclassicDoc*>(GetActiveDocument()))
        pDoc->OpenMap(dlg.m_strChosen, false, wait.Runner());
}

void CMainFrame::OnCheck()
{
    if (auto* pDoc = dynamic_cast<CMapwrightclassicDoc*>(GetActiveDocument()))
        pDoc->CheckMappingActions();
}

void CMainFrame::OnExportXml()
{
    auto* pDoc = dynamic_cast<CMapwrightclassicDoc*>(GetActiveDocument());
    // Without a document that holds a native map, the command ends without a message.
    if (pDoc == nullptr || !pDoc->HoldsNativeMap())
        return;
    // The map's title supplies the file name first offered, in the form ExportName gives it.
    const CString name = CMapwrightclassicDoc::ExportName(pDoc->Map().Title());
    CFileDialog dlg(FALSE, "xml", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "XML map documents (*.xml)|*.xml|All files (*)|*||", this);
    if (dlg.DoModal() != IDOK)
        return;
    pDoc->ExportXML(dlg.GetPathName());
}

void CMainFrame::OnViewWorkspace()
{
    if (CPaneWS* pWorkspace = GetWorkspace())
        pWorkspace->ToggleWorkspace();
}

void CMainFrame::OnUpdateViewWorkspace(CCmdUI* pCmdUI)
{
    CPaneWS* pWorkspace = GetWorkspace();
    // A missing workspace counts as not shown, so the menu item is then unchecked.
    pCmdUI->SetCheck(pWorkspace != nullptr && pWorkspace->IsWorkspaceShown());
}

void CMainFrame::OnViewXml()
{
    if (CPaneWS* pWorkspace = GetWorkspace())
        pWorkspace->ToggleXmlView();
    // The frame is laid out again after the toggle, as it is for the messages view.
    RecalcLayout();
}

void CMainFrame::OnUpdateViewXml(CCmdUI* pCmdUI)
{
    CPaneWS* pWorkspace = GetWorkspace();
    pCmdUI->SetCheck(pWorkspace != nullptr && pWorkspace->IsXmlViewShown());
}

void CMainFrame::OnViewMessages()
{
    if (CPaneWS* pWorkspace = GetWorkspace())
        pWorkspace->ToggleMessagesView();
    RecalcLayout();
}

void CMainFrame::OnUpdateViewMessages(CCmdUI* pCmdUI)
{
    CPaneWS* pWorkspace = GetWorkspace();
    pCmdUI->SetCheck(pWorkspace != nullptr && pWorkspace->IsMessagesViewShown());
}

void CMainFrame::OnOptions()
{
    // The options as stored; stored again only after OK, and then also
    // the running program's (a drop takes its keys from them at once, and
    // the run's end writes them: the ones read at the start would undo
    // the change).
    CClassicPreferences prefs;
    prefs.Read();
    CPSOptions sheet(prefs, this);
    if (sheet.DoModal() != IDOK)
        return;
    // A cancelled sheet has returned before this, leaving the stored options and m_prefs as they
    // were.
    prefs.Write();
    if (CMapwrightclassicApp* pApp = CMapwrightclassicApp::Get())
        pApp->m_prefs = prefs;
}

} // namespace mapwrightclassic
