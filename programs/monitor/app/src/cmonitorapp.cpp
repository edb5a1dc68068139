// The Monitor's application object: start-up, the ORB, the templates, the
// log-in and the command line's connect, disconnect, the help keys and the
// exit.
#include <monitorapp/cmonitorapp.h>
#include <suitedialogs/earlierdialogs.h>

#include <monitorapp/cmainframe.h>
#include <monitorapp/cmonitordoc.h>
#include <monitorapp/cstatviews.h>
#include <monitorapp/dlgmonitor.h>

#include "apptestfixture_p.h"
#include "monitorres.h"

#include <monitor/cnamedimagelist.h>
#include <monitor/crzobj.h>
#include <monitor/crzserver.h>
#include <monitor/qvfolder.h>

#include <qvcommon/clogin.h>
#include <utils/resourcedll.h>

#include <afx/ccmdui.h>
#include <afx/msgbox.h>
#include <idlorb/orb.h>

#include <IdlStubs.hh>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <unistd.h>

namespace monitor {

// The manager is a _var, so assigning to it releases the reference it held before. It is set to
// nil at the start of a fetch, on Disconnect and in EndSession, so no reference of an ended
// session stays behind.
struct CMonitorApp::OrbRefs {
    IdlStubs::IMonitorManager_var manager;
};

namespace {

CString AppString(UINT nId)
{
    return DllLoadString(nId);
}

// The start: the help author is the user the settings name; a password of
// the command line is kept only until the command line's connect used it.
const suite::SuiteProgram kProgram = [] {
    suite::SuiteProgram program;
    program.pszResourceLibrary = "MonitorRes.dll";
    program.nTitle = IDS_APP_TITLE;
    program.pszDefaultTitle = "Monitor";
    program.nHelpSet = IDS_HELP_NAME;
    program.bHelpAuthorFromSettings = true;
    program.ePassword = suite::SuiteProgram::Password::ForStart;
    program.pFixture = &apptest::kFixture;
    return program;
}();

// String nId with the one "%s" it holds replaced by strName.
CString Formatted(UINT nId, const CString& strName)
{
    CString strText;
    // The resource text itself is the format, so it may hold only the one conversion for a string;
    // a literal per cent sign in it has to be doubled.
    strText.Format(AppString(nId).GetString(), strName.GetString());
    return strText;
}

} // namespace

// ---- templates ----

CMonitorDocTemplate::CMonitorDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                         CRuntimeClass* pViewClass, const CString& strTitleFormat)
    : CSingleDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass),
      m_strTitleFormat(strTitleFormat)
{}

// The name fills the template's format: "%s Server" with "alpha" gives "alpha Server". A format
// without "%s", like that of the first template, ignores the name and gives a fixed title.
CString CMonitorDocTemplate::FormatTitle(const CString& strName) const
{
    CString strTitle;
    strTitle.Format(m_strTitleFormat.GetString(), strName.GetString());
    return strTitle;
}

// ---- the application ----

BEGIN_MESSAGE_MAP(CMonitorApp, suite::CSuiteApp)
    ON_COMMAND(ID_CONNECT, OnCmdConnect)
    ON_UPDATE_COMMAND_UI(ID_CONNECT, OnUpdateConnect)
    ON_COMMAND(ID_DISCONNECT, OnCmdDisconnect)
    ON_UPDATE_COMMAND_UI(ID_DISCONNECT, OnUpdateDisconnect)
    ON_COMMAND(ID_HELP_TOPICS, OnHelpKey)
    ON_COMMAND(57666, OnHelpDocumentation)
    ON_UPDATE_COMMAND_UI(ID_OBJECT_BROWSER, OnUpdateObjectBrowser)
END_MESSAGE_MAP()

CMonitorApp::CMonitorApp()
    : CSuiteApp(suite::EarlierDialogs(), kProgram, m_cmdLine),
      m_refs(std::make_unique<OrbRefs>())
{}

// Defined here because m_refs owns an OrbRefs through a unique_ptr, and destroying that needs the
// complete type, which exists only in this source file.
CMonitorApp::~CMonitorApp() = default;

// Gives null when the running application object is of another class, so callers check the result.
CMonitorApp* CMonitorApp::Get()
{
    return dynamic_cast<CMonitorApp*>(AfxGetApp());
}

// Null until the main window exists, and also when it is not a CMainFrame; the session code runs
// in both cases and skips its window work.
CMainFrame* CMonitorApp::GetMainFrame() const
{
    return dynamic_cast<CMainFrame*>(m_pMainWnd);
}

// The server object alone is no proof of a session: it exists from the start of a log-on, before
// the server has answered, so its own state is asked too.
bool CMonitorApp::IsConnected() const
{
    return m_pServer != nullptr && m_pServer->IsConnected();
}

// Returning false ends the start. The order matters: the bitmap folder is derived from the program
// folder, the image lists load from the bitmap folder, and the templates have to be registered
// before CreateMainWindow opens the first of them.
bool CMonitorApp::InitProgram()
{
    // Mixing in the process id gives two programs started within the same second different seeds.
    std::srand(static_cast<unsigned>(std::time(nullptr)) ^ static_cast<unsigned>(::getpid()));
    if (GetProgramFolder().IsEmpty()) {
        AfxMessageBox(AppString(IDS_NO_PROGRAM_PATH), MB_OK | MB_ICONSTOP);
        return false;
    }
    m_strBitmapFolder = GetProgramFolder() + "Bitmap/";
    const std::vector<CString> args = AfxGetCommandLineArgs();
    if (!args.empty()) {
        m_strProgramFileName = args.front();
        // Keeps what follows the last slash: "/opt/bin/Monitor" becomes "Monitor". A name without
        // a slash is kept whole, as ReverseFind then gives -1.
        if (const int slash = m_strProgramFileName.ReverseFind('/'); slash >= 0)
            m_strProgramFileName = m_strProgramFileName.Mid(slash + 1);
    }
    m_pPreferences = std::make_unique<CUserPref>();
    m_pPreferences->LoadPreferences();

    m_pSmallImages = std::make_unique<CNamedImageList>(16, 16);
    m_pLargeImages = std::make_unique<CNamedImageList>(48, 48);
    m_pSmallImages->LoadFromConfig(m_strBitmapFolder, "BOBMP16.CFG");
    m_pLargeImages->LoadFromConfig(m_strBitmapFolder, "BOBMP32.CFG");
    // Only a plain pointer is handed over; m_pSmallImages stays the owner, and ExitInstance has to
    // withdraw the pointer before it frees the list.
    SetAppImageList(m_pSmallImages.get());

    // This template must be added first: GetFirstMonitorTemplate returns the head of the list, and
    // its view is the one shown at start. The templates share document and frame class and differ
    // in view class, which is the key FindDocTemplate searches by.
    AddDocTemplate(new CMonitorDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CMonitorDoc), RUNTIME_CLASS(CMainFrame),
                                           RUNTIME_CLASS(CMonitorView), "System Administrator"));
    AddDocTemplate(new CMonitorDocTemplate(IDR_SYSTEMVIEW, RUNTIME_CLASS(CMonitorDoc), RUNTIME_CLASS(CMainFrame),
                                           RUNTIME_CLASS(DlgMonitor), "%s Server"));
    AddDocTemplate(new CMonitorDocTemplate(IDR_SERVERSTATS, RUNTIME_CLASS(CMonitorDoc), RUNTIME_CLASS(CMainFrame),
                                           RUNTIME_CLASS(DlgServerState), "%s Server Statistics"));
    AddDocTemplate(new CMonitorDocTemplate(IDR_COLLABSTATS, RUNTIME_CLASS(CMonitorDoc), RUNTIME_CLASS(CMainFrame),
                                           RUNTIME_CLASS(DlgCOState), "%s"));
    AddDocTemplate(new CMonitorDocTemplate(IDR_CONNECTORSTATS, RUNTIME_CLASS(CMonitorDoc), RUNTIME_CLASS(CMainFrame),
                                           RUNTIME_CLASS(DlgConnectorStateMonitor), "%s"));
    return true;
}

bool CMonitorApp::CreateMainWindow()
{
    // Help authoring: the role of the user the settings name ("admin" when
    // none), read by the application base from the shared registered-users
    // section; nothing else.
    m_bHelpAuthorFlag = m_bHelpAuthor ? 1 : 0;
    // The ORB is set up before the window opens. A failure is reported there but does not stop the
    // start, so the window can still appear.
    InitOrbForMonitor();
    CMonitorDocTemplate* pFirst = GetFirstMonitorTemplate();
    // A null path asks for a new, empty document, which leads to CMonitorDoc::OnNewDocument. The
    // frame is checked as well, since an opened document without a CMainFrame is no usable start.
    return pFirst != nullptr && pFirst->OpenDocumentFile(nullptr) != nullptr && GetMainFrame() != nullptr;
}

// Connects at once only when server, user and password were all given; if one is missing, the
// program stays unconnected and the user logs in by the menu. A failed connect does not end the
// program either.
void CMonitorApp::StartProgram()
{
    if (m_cmdLine.m_strServer.IsEmpty() || m_cmdLine.m_strUser.IsEmpty() || m_cmdLine.m_strPassword.IsEmpty())
        return;
    const bool bConnected = ConnectFromCommandLine();
    apptest::Note("connected", bConnected ? "1" : "0");
}

void CMonitorApp::InitOrbForMonitor()
{
    // The old ORB's options are dropped by the ORB layer; the rest go on.
    try {
        idlorb::initOrb(idlorb::filterOrbArguments({"Monitor.exe", "-ORBbackCompat", "1", "-ORBnullString", "1"}),
                        idlorb::loadSettings());
    } catch (const CORBA::SystemException&) {
        AfxMessageBox(AppString(IDS_ORB_FAILED), MB_OK | MB_ICONSTOP);
    }
}

// Takes things down in the reverse order of need: first the session, then the images, then the
// preferences, and the base class last.
int CMonitorApp::ExitInstance()
{
    // The session's end is not the tests' to see.
    StopTestFixture();
    EndSession();
    // Withdrawn before the reset below, or the application-wide pointer would refer to a freed
    // list.
    SetAppImageList(nullptr);
    m_pSmallImages.reset();
    m_pLargeImages.reset();
    // The preferences are still null when InitProgram stopped at the missing program folder.
    if (m_pPreferences != nullptr)
        m_pPreferences->SavePreferences();
    m_pPreferences.reset();
    return CSuiteApp::ExitInstance();
}

CMonitorDocTemplate* CMonitorApp::GetFirstMonitorTemplate() const
{
    POSITION pos = GetFirstDocTemplatePosition();
    return pos != nullptr ? dynamic_cast<CMonitorDocTemplate*>(GetNextDocTemplate(pos)) : nullptr;
}

// Compares the class pointers themselves, so a class derived from pViewClass does not match. Null
// when no template uses that view.
CMonitorDocTemplate* CMonitorApp::FindDocTemplate(CRuntimeClass* pViewClass) const
{
    for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;) {
        auto* pTemplate = dynamic_cast<CMonitorDocTemplate*>(GetNextDocTemplate(pos));
        if (pTemplate != nullptr && pTemplate->m_pViewClass == pViewClass)
            return pTemplate;
    }
    return nullptr;
}

// Walks the templates in the order they were added and looks at the first document of each;
// templates without an open document are passed over.
CMonitorDoc* CMonitorApp::GetFirstDocument() const
{
    for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;) {
        CDocTemplate* pTemplate = GetNextDocTemplate(pos);
        POSITION docPos = pTemplate->GetFirstDocPosition();
        if (docPos != nullptr)
            if (auto* pDoc = dynamic_cast<CMonitorDoc*>(pTemplate->GetNextDoc(docPos)))
                return pDoc;
    }
    return nullptr;
}

// The template only lends its title format. The document that gets the title is the first open one
// and need not have been created by that template, since views are switched within the frame.
void CMonitorApp::SetViewTitle(CRuntimeClass* pViewClass, const CString& strName)
{
    CMonitorDocTemplate* pTemplate = FindDocTemplate(pViewClass);
    CMonitorDoc* pDoc = GetFirstDocument();
    if (pTemplate != nullptr && pDoc != nullptr)
        pDoc->SetTitle(pTemplate->FormatTitle(strName));
}

// The caller gets a reference of its own and has to release it; a nil manager gives nil.
CORBA::Object* CMonitorApp::DuplicateMonitorManager() const
{
    return CORBA::Object::_duplicate(m_refs->manager.in());
}

// Returns true only with a usable manager. The old reference is dropped first, so after a failure
// m_refs holds nil and not the manager of an earlier session.
bool CMonitorApp::FetchMonitorManager()
{
    m_refs->manager = IdlStubs::IMonitorManager::_nil();
    if (m_pServer == nullptr || CORBA::is_nil(m_pServer->Engine()))
        return false;
    try {
        // Part of the log-on: the call waits aside like its others.
        IdlStubs::IEngine_var engine = IdlStubs::IEngine::_duplicate(m_pServer->Engine());
        // The call shares ownership of its result, and the lambda holds its own engine reference.
        // If the wait is given up and this method returns, the call can still finish and write
        // without touching a dead stack frame.
        auto manager = std::make_shared<IdlStubs::IMonitorManager_var>();
        m_pServer->CallAside([engine, manager] { *manager = engine->IgetMonitorManager(); });
        // Messages are handled during the wait, so the session may have been ended or lost by now;
        // m_pServer has to be looked at again before the result is used.
        if (m_pServer == nullptr || m_pServer->IsDead())
            return false;
        m_refs->manager = *manager;
        return !CORBA::is_nil(m_refs->manager.in());
    } catch (const CORBA::SystemException& e) {
        m_pServer->OnCorbaError(e);
    } catch (const IdlStubs::IQvServerError& e) {
        OnServerError(e);
    } catch (const CORBA::UserException&) {}
    return false;
}

// Returns true only for a live session. On a refused log-on the server object is destroyed, which
// enables Connect again; on a loss the object is left to OnConnectionLost. m_strServerName changes
// on success only.
bool CMonitorApp::Connect(const CString& strServer, const CString& strUser, const CString& strPassword)
{
    CMainFrame* pFrame = GetMainFrame();
    // The server object is stored in the member before the log-on begins. That is what lets
    // GiveUpLogOn reach it, and what keeps OnConnect from starting a second log-on during the
    // wait.
    if (m_pServer == nullptr) {
        m_pServer = std::make_unique<CRZServer>(strServer);
        if (pFrame != nullptr)
            m_pServer->SetObjectTree(&pFrame->GetObjectTree());
    }
    // The log-on's calls and its first loading of the folders wait aside:
    // the window answers meanwhile, Disconnect (or closing) gives the
    // log-on up, and no other log-on starts.
    m_bLoggingOn = true;
    const bool bConnected = m_pServer->connect(strUser, strPassword) != 0;
    if (bConnected)
        m_pServer->LoadFirstFolders();
    m_bLoggingOn = false;
    if (!bConnected) {
        m_pServer.reset();
        return false;
    }
    if (m_pServer->IsDead()) {
        // Lost or given up meanwhile: its disconnect comes as the loss's.
        m_pServer->OnConnectionLost();
        return false;
    }
    if (CMonitorDoc* pDoc = GetFirstDocument(); pDoc != nullptr && pFrame != nullptr)
        pDoc->SetObjectTree(&pFrame->GetObjectTree());
    m_strServerName = strServer;
    return true;
}

// Besides the menu's path through the dialog there is ConnectFromCommandLine; both use Connect and
// FetchMonitorManager but treat a missing manager differently.
void CMonitorApp::OnConnect()
{
    // A session, or a log-on that waits for the server, is there already.
    if (m_pServer != nullptr)
        return;
    qvcommon::CLogin dlg(CString(), nullptr);
    if (dlg.DoModal() != IDOK)
        return;
    CWaitCursor wait;
    const bool bConnected = Connect(dlg.m_strServer, dlg.m_strUser, dlg.m_strPassword);
    // Emptied whether or not the log-on succeeded, as the dialog object lives until the end of
    // this method.
    dlg.m_strPassword.Empty();
    if (!bConnected)
        return;
    // A missing manager alone does not stop here: with a live session the monitor view is still
    // shown. Only a session that is gone ends the method.
    if (!FetchMonitorManager() && (m_pServer == nullptr || m_pServer->IsDead()))
        return;
    if (CMainFrame* pFrame = GetMainFrame()) {
        pFrame->SwitchView(RUNTIME_CLASS(DlgMonitor));
        SetViewTitle(RUNTIME_CLASS(DlgMonitor), m_strServerName);
        pFrame->SetStatusText(Formatted(IDS_STATUS_CONNECTED, m_strServerName));
    }
    apptest::Note("connected", "1");
}

// Finds an object by its exact name, case included, and makes it the document's current
// collaboration or connector. The first match wins; false means no document, session, folder or
// match.
bool CMonitorApp::LookUpObject(bool bCollaboration, const CString& strName)
{
    CMonitorDoc* pDoc = GetFirstDocument();
    if (pDoc == nullptr || m_pServer == nullptr)
        return false;
    QVFolder* pFolder = bCollaboration ? static_cast<QVFolder*>(m_pServer->GetCollaborationObjectsFolder())
                                       : static_cast<QVFolder*>(m_pServer->GetConnectorsFolder());
    if (pFolder == nullptr)
        return false;
    // Loaded first, so that the children read next are those the folder has now obtained.
    pFolder->LoadContents();
    std::vector<CRZObj*> objects;
    pFolder->GetChildObjects(objects);
    for (CRZObj* pObject : objects) {
        const int nState = pObject->GetState();
        // Objects in these states are passed over before the name is compared, so one of them
        // cannot hide a later object of the same name. State 11 excludes collaborations only; a
        // connector in it can still be found.
        if (nState == -1 || (bCollaboration && nState == 11))
            continue;
        if (pObject->GetName() == strName) {
            if (bCollaboration)
                pDoc->SetCollaboration(pObject);
            else
                pDoc->SetConnector(pObject);
            return true;
        }
    }
    return false;
}

bool CMonitorApp::ConnectFromCommandLine()
{
    CWaitCursor wait;
    // Moved to a local copy and removed from m_cmdLine before the log-on, whose wait lets other
    // handlers run.
    CString strPassword = m_cmdLine.m_strPassword;
    m_cmdLine.m_strPassword.Empty();
    const bool bConnected = Connect(m_cmdLine.m_strServer, m_cmdLine.m_strUser, strPassword);
    strPassword.Empty();
    if (!bConnected)
        return false;
    // Without a manager no view is chosen; the result then only says whether the session itself
    // still stands.
    if (!FetchMonitorManager())
        return IsConnected();
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame == nullptr)
        return true;
    pFrame->SetStatusText(Formatted(IDS_STATUS_CONNECTED, m_strServerName));
    // The view by -T, written exactly; -N names the collaboration or connector.
    const CString& strType = m_cmdLine.m_strViewType;
    const CString& strName = m_cmdLine.m_strObjectName;
    CMonitorDoc* pDoc = GetFirstDocument();
    if (strType == "SERVER") {
        pFrame->SwitchView(RUNTIME_CLASS(DlgServerState));
        return true;
    }
    if (strType == "COLLABORATION" && !strName.IsEmpty() && LookUpObject(true, strName) && pDoc != nullptr) {
        pFrame->ShowStatistics(pDoc->GetCollaboration());
        return true;
    }
    if (strType == "CONNECTOR" && !strName.IsEmpty() && LookUpObject(false, strName) && pDoc != nullptr) {
        pFrame->ShowStatistics(pDoc->GetConnector());
        return true;
    }
    // The fallback for no type, an unknown one such as "server" in small letters, a missing name
    // or a name that was not found.
    pFrame->SwitchView(RUNTIME_CLASS(DlgMonitor));
    SetViewTitle(RUNTIME_CLASS(DlgMonitor), m_strServerName);
    return true;
}

void CMonitorApp::GiveUpLogOn()
{
    if (!m_bLoggingOn || m_pServer == nullptr)
        return;
    // Its wait ends at once; its calls end on their own within their
    // time-outs, and a session they open is closed.
    m_pServer->MarkDead();
    m_pServer->CancelCall();
}

// During a log-on this only gives it up; Connect, which is still waiting further up the stack,
// does the rest. Otherwise the window is led away from the session first and the server goes last.
void CMonitorApp::Disconnect()
{
    if (m_pServer == nullptr)
        return;
    if (m_bLoggingOn) {
        GiveUpLogOn();
        return;
    }
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame != nullptr) {
        // The idle view replaces any statistics view before the server goes, and poll mode 0 is
        // set while the session still exists.
        pFrame->SwitchView(RUNTIME_CLASS(CMonitorView));
        pFrame->SetPollMode(0);
    }
    if (CMonitorDoc* pDoc = GetFirstDocument()) {
        // The document holds bare pointers to the session's objects and reads through them, so
        // they are cleared before the server is disconnected.
        pDoc->SetCollaboration(nullptr);
        pDoc->SetConnector(nullptr);
        pDoc->SetTitle(AppString(IDS_DOC_TITLE));
    }
    m_refs->manager = IdlStubs::IMonitorManager::_nil();
    m_pServer->SetSystemView(nullptr);
    m_pServer->disconnect();
    RetireServer();
    if (pFrame != nullptr)
        pFrame->SetStatusText(AppString(IDS_STATUS_NOT_CONNECTED));
    apptest::Note("disconnected", "1");
}

// The exit's counterpart of Disconnect: it leaves frame, document and status text alone. The
// manager is released even when there is no server.
void CMonitorApp::EndSession()
{
    m_refs->manager = IdlStubs::IMonitorManager::_nil();
    if (m_pServer == nullptr)
        return;
    m_pServer->SetSystemView(nullptr);
    m_pServer->DeleteWebGatewaysFolder();
    m_pServer->disconnect();
    RetireServer();
}

// Ends the ownership of the current server. While m_nServerUsers is above zero, code further up
// the stack may still be inside the object, so it is parked in m_retiredServers; otherwise it is
// destroyed here. Either way m_pServer is null afterwards.
void CMonitorApp::RetireServer()
{
    if (m_nServerUsers > 0)
        m_retiredServers.push_back(std::move(m_pServer));
    m_pServer.reset();
}

// With two users the first call only lowers the count to 1; the second brings it to 0 and destroys
// the parked servers. A call at zero does nothing, so the count cannot go negative.
void CMonitorApp::EndServerUse()
{
    if (m_nServerUsers > 0 && --m_nServerUsers == 0)
        m_retiredServers.clear();
}

void CMonitorApp::OnCmdConnect()
{
    OnConnect();
}

// Tests for the object, not for IsConnected, so the command is also disabled while a log-on is
// waiting.
void CMonitorApp::OnUpdateConnect(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pServer == nullptr);
}

void CMonitorApp::OnCmdDisconnect()
{
    Disconnect();
}

// Enabled during a log-on as well, since Disconnect is then the way to give it up.
void CMonitorApp::OnUpdateDisconnect(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pServer != nullptr);
}

void CMonitorApp::OnUpdateObjectBrowser(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

CString CMonitorApp::GetVersionText() const
{
    CString strVersion;
    strVersion.Format(AppString(IDS_ABOUT_VERSION).GetString(), CRZServer::GetToolVersion());
    return strVersion;
}

} // namespace monitor
