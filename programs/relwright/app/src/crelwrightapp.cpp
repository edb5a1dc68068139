// Relwright's application object: start-up, the console connection and its
// watch, the command line's project and new relationship, the server
// log-on, and the programs it starts.
#include <relwrightapp/crelwrightapp.h>
#include <suitedialogs/currentdialogs.h>

#include <relwrightapp/cmainframe.h>
#include <relwrightapp/crelwrightdoc.h>
#include <relwrightapp/crelwrightview.h>

#include "apptestfixture_p.h"
#include "relwrightids.h"
#include "relwrightres.h"

#include <qvcommon2/clogin.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/keptreports.h>
#include <srvlink2/reporter.h>
#include <srvlink2/ztcommsexception.h>
#include <srvlink2/ztsysdesk.h>
#include <utils/resmodule.h>
#include <utils/utilfunc.h>
#include <utils/ztutilwinregistry.h>

#include <idlorb/orb.h>
#include <suiteprogramcore/canswerwatch.h>

#include <IdlStubs.hh>

#include <QCoreApplication>
#include <QString>
#include <QWidget>

#include <afx/ccmdtarget.h>
#include <afx/ccmdui.h>
#include <afx/cwinapp.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace relwright {

using srvlink2::CDataManager;

namespace {

// The launch commands and the suite's tool codes of their programs.
struct Tool {
    UINT nCommand;
    unsigned nTool;
};
constexpr unsigned kToolRelkeeper = 5;
constexpr Tool kTools[] = {{ID_LAUNCH_RELKEEPER, kToolRelkeeper},
                           {ID_LAUNCH_FLOWWRIGHT, 7},
                           {ID_LAUNCH_MAPWRIGHT, 3},
                           {ID_LAUNCH_BOWRIGHT, 6}};

CString AppString(UINT nId)
{
    return DllLoadString(nId);
}

// The start: the log-on asks for its own password, and before it the help
// author is the user the settings name.
const suite::SuiteProgram kProgram = [] {
    suite::SuiteProgram program;
    program.pszResourceLibrary = "RelwrightRes.dll";
    program.nTitle = IDS_APP_TITLE;
    program.pszDefaultTitle = "Relwright";
    program.pszHelpSet = "Relwright";
    program.bHelpAuthorFromSettings = true;
    program.ePassword = suite::SuiteProgram::Password::Dropped;
    program.pFixture = &apptest::kFixture;
    return program;
}();

} // namespace

BEGIN_MESSAGE_MAP(CRelwrightApp, suite::CSuiteApp)
    ON_COMMAND(ID_CONNECT_SERVER, OnConnectServer)
    ON_UPDATE_COMMAND_UI(ID_CONNECT_SERVER, OnUpdateConnectServer)
    ON_COMMAND(ID_DISCONNECT_SERVER, OnDisconnectServer)
    ON_COMMAND_RANGE(ID_LAUNCH_RELKEEPER, ID_LAUNCH_BOWRIGHT, OnLaunchTool)
    ON_UPDATE_COMMAND_UI_RANGE(ID_LAUNCH_RELKEEPER, ID_LAUNCH_BOWRIGHT, OnUpdateLaunchTool)
    ON_COMMAND(ID_SHOW_HELP, OnHelpKey)
    ON_COMMAND(ID_SHOW_DOCUMENTATION, OnHelpDocumentation)
END_MESSAGE_MAP()

CRelwrightApp::CRelwrightApp() : CSuiteApp(suite::CurrentDialogs(), kProgram, m_cmdLine) {}

CRelwrightApp::~CRelwrightApp() = default;

CRelwrightApp* CRelwrightApp::Get()
{
    return dynamic_cast<CRelwrightApp*>(AfxGetApp());
}

CMainFrame* CRelwrightApp::GetMainFrame() const
{
    return dynamic_cast<CMainFrame*>(m_pMainWnd);
}

bool CRelwrightApp::CreateMainWindow()
{
    // One document, its frame and its view; the document holds nothing of
    // its own, so a file named on the command line is not opened.
    if (!OpenSingleDocument(IDR_MAINFRAME, RUNTIME_CLASS(CRelwrightDoc), RUNTIME_CLASS(CMainFrame),
                            RUNTIME_CLASS(CRelwrightView)))
        return false;
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame == nullptr)
        return false;
    pFrame->SetWindowText(AppString(IDS_APP_TITLE));
    return true;
}

void CRelwrightApp::StartProgram()
{
    // The console's log-on serves the window's events while it waits: a
    // close meanwhile takes the frame, and nothing of it is touched after.
    const bool bConnected = ConnectConsole();
    if (!IsMainWindowOpen())
        return;
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame == nullptr)
        return;
    if (!bConnected) {
        // The program cannot go on without the console.
        pFrame->PostMessage(WM_CLOSE);
        return;
    }
    pFrame->UpdateProjectMenu();
    HandleCommandLine();
}

int CRelwrightApp::ExitInstance()
{
    m_consoleWatch.Stop();
    if (m_pServer != nullptr)
        Disconnect();
    return CSuiteApp::ExitInstance();
}

bool CRelwrightApp::ConnectConsole()
{
    try {
        srvlink2::ztSysdesk::init("Relwright");
        CDataManager::InitInstance();
        CDataManager::LogToSysdesk();
    } catch (srvlink2::ZtCommsException* e) {
        const CString strText = AppString(IDS_CONSOLE_UNREACHABLE) + " " + e->getMessage();
        delete e;
        AfxMessageBox(strText, MB_OKCANCEL | MB_ICONSTOP);
        return false;
    }
    // The console's watch: a ping once a second, silence told after 2 s;
    // a console back is connected again before the frame hears of it.
    const HWND hMain = m_pMainWnd != nullptr ? m_pMainWnd->GetSafeHwnd() : nullptr;
    m_consoleWatch.Start(
        [hMain](bool bAnswering) { ::PostMessage(hMain, WM_RELWRIGHT_CONSOLE, bAnswering ? 1 : 0, 0); });
    return true;
}

void CRelwrightApp::HandleCommandLine()
{
    apptest::Note("started", m_cmdLine.m_strProject);
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame == nullptr || m_cmdLine.m_strProject.IsEmpty())
        return;
    pFrame->UpdateProjectMenu();
    const int nCommand = pFrame->FindProjectCommand(m_cmdLine.m_strProject);
    if (nCommand >= 0)
        pFrame->SelectProject(static_cast<UINT>(nCommand));
    apptest::Note("opened", nCommand >= 0 ? m_cmdLine.m_strProject : CString());
    if (m_cmdLine.m_bNew)
        pFrame->GetTree().PostMessage(WM_COMMAND, ID_REL_NEW_RELATIONSHIP_KIND, m_cmdLine.NewIsStatic() ? 1 : 0);
}

namespace {

// A server answers a log-on at once or not at all: while it lives, the
// log-on's calls together end within the connect time-out (not the long call
// time-out of the server's operations), so that a stopped server is told
// within seconds. A call that timed out on a kept connection is made once
// more on a new one (bounded by the connect time-out), so the call and the
// connect time-outs are half of it each.
class LogOnTimeouts {
public:
    LogOnTimeouts()
    {
        idlorb::orb();
        m_saved = idlorb::timeouts();
        const unsigned long nCallMs = m_saved.connectMs / 2;
        m_bSet = nCallMs != 0 && (m_saved.callMs == 0 || m_saved.callMs > nCallMs);
        if (m_bSet)
            idlorb::setTimeouts({nCallMs, nCallMs});
    }
    ~LogOnTimeouts()
    {
        if (m_bSet)
            idlorb::setTimeouts(m_saved);
    }
    LogOnTimeouts(const LogOnTimeouts&) = delete;
    LogOnTimeouts& operator=(const LogOnTimeouts&) = delete;

private:
    idlorb::Timeouts m_saved;
    bool m_bSet = false;
};

// How often the server watch asks, how long an answer may take, how long a
// stop waits for a probe under way; and the call time-out of the log-off
// from a server that does not answer.
constexpr auto kServerWatchInterval = std::chrono::milliseconds(1000);
constexpr unsigned long kServerAnswerMs = 2000;
constexpr auto kServerWatchWait = std::chrono::milliseconds(kServerAnswerMs + 250);
constexpr auto kServerWatchStopWait = std::chrono::milliseconds(kServerAnswerMs + 1500);
constexpr unsigned long kSilentLogOffMs = 500;

// Whether the server of that name answers within the time.
bool ServerAnswers(const std::string& strServer, unsigned long nTimeoutMs)
{
    try {
        IdlStubs::IEngine_var engine = idlorb::bindEngine(strServer, false);
        IdlStubs::IEngine_var probe = idlorb::withCallTimeout<IdlStubs::IEngine>(engine.in(), nTimeoutMs);
        return !CORBA::is_nil(probe.in()) && !probe->_non_existent();
    } catch (...) {
        // Unknown, unreachable or silent: it does not answer.
        return false;
    }
}

} // namespace

void CRelwrightApp::StartServerWatch(const CString& strServer)
{
    StopServerWatch();
    const HWND hMain = m_pMainWnd != nullptr ? m_pMainWnd->GetSafeHwnd() : nullptr;
    const std::string server(strServer.GetString());
    m_pServerWatch = std::make_unique<suite::CAnswerWatch>(
        [server] { return ServerAnswers(server, kServerAnswerMs); },
        [hMain](bool bAnswering) { ::PostMessage(hMain, WM_RELWRIGHT_SERVER, bAnswering ? 1 : 0, 0); },
        suite::CAnswerWatch::Timing{kServerWatchInterval, kServerWatchWait, kServerWatchStopWait});
}

void CRelwrightApp::StopServerWatch()
{
    if (m_pServerWatch != nullptr)
        m_pServerWatch->Stop();
    m_pServerWatch.reset();
}

// One log-on to a server, made on a thread of its own so that the window
// answers while the server is slow or stopped: its result, and whether the
// person gave it up (a session it opens then is ended at once).
struct CLogOnCall {
    std::mutex mutex;
    std::condition_variable changed;
    bool bDone = false;
    bool bGivenUp = false;
    bool bLoggedOn = false;
    // Why a failed log-on failed, as the server link tells it.
    CString strReason;

    bool WaitDone(unsigned long nMs)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(nMs), [this] { return bDone; });
    }
};

bool CRelwrightApp::LogOn(const CString& strServer, const CString& strUser, const CString& strPassword)
{
    CDataManager* pManager = CDataManager::InitInstance();
    m_bLogOnRefused = false;
    const CString strCaption = AppString(IDS_LOGON_WAIT_TITLE);
    const CString strWait = FormatInserts(AppString(IDS_LOGON_WAIT), {strServer});
    // A log-on given up before still runs on the data manager: it ends
    // within its time-outs and is waited for first (the person may cancel).
    if (const std::shared_ptr<CLogOnCall> pEarlier = m_pLogOnCall; pEarlier != nullptr) {
        const srvlink2::CallWait end = srvlink2::GetReporter().WaitForCall(
            [pEarlier](unsigned long nMs) { return pEarlier->WaitDone(nMs); }, 0, nullptr, strCaption, strWait);
        if (end != srvlink2::CallWait::Ended) {
            apptest::Note("logon", "0");
            return false;
        }
    }
    // The session of the data manager's own server object: the one its
    // log-on connects and a later log-off ends. Its calls run on a thread
    // of their own while the window serves its events under the busy
    // window, which says what the program waits for and can be cancelled.
    auto pCall = std::make_shared<CLogOnCall>();
    m_pLogOnCall = pCall;
    srvlink2::CallWait end = srvlink2::CallWait::Refused;
    {
        CWaitCursor wait;
        end = srvlink2::RunCallWaiting(
            [pCall, pManager, strServer, strUser, strPassword] {
                bool bLoggedOn = false;
                CString strReason;
                std::vector<srvlink2::KeptReports::Report> reports;
                {
                    // The library's reports of the failed calls are not
                    // shown: the log-on's failure is told in one box of
                    // its own, with the reason.
                    srvlink2::KeptReports quiet;
                    try {
                        LogOnTimeouts bounded;
                        bLoggedOn = pManager->LogToServer(strServer, strUser, strPassword) != 0 &&
                                    pManager->GetServer() != nullptr;
                    } catch (srvlink2::ZtCommsException* e) {
                        strReason = e->getMessage();
                        delete e;
                    } catch (...) {}
                    reports = quiet.Take();
                    if (!bLoggedOn) {
                        const CString strKept = CDataManager::GetLastErrorMsg();
                        if (!strKept.IsEmpty())
                            strReason = strKept;
                        else if (strReason.IsEmpty() && !reports.empty())
                            strReason = reports.front().strText;
                    }
                }
                // A log-on that worked still says what it had to say.
                if (srvlink2::KeptReports* pOuter = srvlink2::KeptReports::OfThisThread(); bLoggedOn && pOuter)
                    for (const srvlink2::KeptReports::Report& report : reports)
                        pOuter->Keep(report.strText, report.bApplicationBox ? nullptr : report.strCaption.GetString(),
                                     report.nType);
                std::lock_guard<std::mutex> lock(pCall->mutex);
                pCall->bLoggedOn = bLoggedOn;
                pCall->strReason = strReason;
                pCall->bDone = true;
                // Given up: nobody takes the session it opened.
                if (pCall->bGivenUp && bLoggedOn)
                    pManager->GetServer()->disconnect();
                pCall->changed.notify_all();
            },
            0, nullptr, strCaption, strWait);
    }
    // Begun from the events another wait serves: it never started.
    if (end == srvlink2::CallWait::Refused) {
        m_pLogOnCall.reset();
        apptest::Note("logon", "0");
        return false;
    }
    bool bLoggedOn = false;
    CString strReason;
    {
        std::lock_guard<std::mutex> lock(pCall->mutex);
        strReason = pCall->strReason;
        if (!pCall->bDone)
            pCall->bGivenUp = true;
        else if (end == srvlink2::CallWait::Ended)
            bLoggedOn = pCall->bLoggedOn;
        else if (pCall->bLoggedOn)
            pManager->GetServer()->disconnect(); // ended just as the person cancelled
    }
    if (end == srvlink2::CallWait::Ended && pCall->bDone)
        m_pLogOnCall.reset();
    if (bLoggedOn) {
        m_bServerSilent = false;
        StartServerWatch(strServer);
        m_pServer = pManager->GetServer();
        m_bServerConnected = 1;
        m_strUser = strUser;
        m_strPassword = strPassword;
        if (CMainFrame* pFrame = GetMainFrame())
            pFrame->RefreshAll();
        apptest::Note("logon", "1");
        return true;
    }
    m_pServer = nullptr;
    m_bServerConnected = 0;
    apptest::Note("logon", "0");
    // Cancelled by the person: nothing more to say.
    m_bLogOnRefused = end == srvlink2::CallWait::Ended;
    if (end == srvlink2::CallWait::Ended) {
        CString strText = FormatInserts(AppString(IDS_CONNECT_FAILED), {strServer});
        if (!strReason.IsEmpty())
            strText += "\n" + strReason;
        ::MessageBoxA(m_pMainWnd != nullptr ? m_pMainWnd->GetSafeHwnd() : nullptr, strText,
                      AppString(IDS_CONNECT_CAPTION), MB_OK | MB_ICONSTOP);
    }
    return false;
}

void CRelwrightApp::Disconnect()
{
    m_bServerConnected = 0;
    // A server known silent, or silent now, is not waited for.
    const bool bSilent =
        m_pServer != nullptr && (m_bServerSilent || (m_pServerWatch != nullptr && !m_pServerWatch->AnswersNow()));
    StopServerWatch();
    m_bServerSilent = false;
    // The server session ends; the console link stays (the data manager's
    // Disconnect would end that one). The data manager keeps the object.
    if (m_pServer != nullptr) {
        const idlorb::Timeouts saved = idlorb::timeouts();
        if (bSilent)
            idlorb::setTimeouts({kSilentLogOffMs, kSilentLogOffMs});
        m_pServer->disconnect();
        if (bSilent)
            idlorb::setTimeouts(saved);
    }
    m_pServer = nullptr;
    m_strUser.Empty();
    suite::WipePassword(m_strPassword);
}

bool CRelwrightApp::ConnectServer()
{
    // The password the settings held for the last log-on's user before the
    // dialog records what is entered (a refused one is not kept).
    CZTUtilWinRegistry registry(ZT_COMMON_SECTION);
    bool bRemember = true;
    CString strRecentServer, strRecentUser, strKnown;
    registry.GetRecentLoginInfo(bRemember, strRecentServer, strRecentUser, strKnown);
    QvWipeString(strKnown);
    strKnown = registry.GetUserInfo(strRecentUser).m_strPassword;

    CLogin dlg(CString(), m_pMainWnd);
    const bool bEntered = dlg.DoModal() == IDOK;
    const bool bLoggedOn = bEntered && LogOn(dlg.m_strServer, dlg.m_strUser, dlg.m_strPassword);
    // A password the server refused is not offered again: the user's
    // earlier one comes back when it was another, else none.
    if (bEntered && !bLoggedOn && m_bLogOnRefused && dlg.m_bRemember) {
        CString strKeep = dlg.m_strUser == strRecentUser && strKnown != dlg.m_strPassword ? strKnown : CString();
        registry.SetRecentLoginInfo(true, dlg.m_strServer, dlg.m_strUser, strKeep);
        QvWipeString(strKeep);
    }
    // The entered password lives on only in a session that took it.
    QvWipeString(dlg.m_strPassword);
    QvWipeString(strKnown);
    return bLoggedOn;
}

void CRelwrightApp::OnConnectServer()
{
    ConnectServer();
}

void CRelwrightApp::OnUpdateConnectServer(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bServerConnected == 0);
}

void CRelwrightApp::OnDisconnectServer()
{
    CMainFrame* pFrame = GetMainFrame();
    if (m_pServer == nullptr || pFrame == nullptr || !pFrame->CanReleaseTree())
        return;
    pFrame->DestroyBOPalette();
    if (CRelwrightView* pView = pFrame->GetRelView())
        pView->ClearTree();
    Disconnect();
    apptest::Note("logoff", "1");
}

void CRelwrightApp::OnProgramNotStarted(unsigned nTool, const CString& strProgram, const CString& /*strPath*/)
{
    AfxMessageBox(
        FormatInserts(AppString(nTool == kToolRelkeeper ? IDS_NO_RELKEEPER : IDS_NOT_INSTALLED), {strProgram}),
        MB_OK | MB_ICONINFORMATION);
}

int CRelwrightApp::StartRelkeeper(const CString& strRelationship)
{
    if (m_pServer == nullptr || !m_pServer->is_connected() || strRelationship.IsEmpty())
        return -1;
    const std::vector<std::string> args = {std::string("-r") + strRelationship.GetString(),
                                           std::string("-s") + m_pServer->name(srvlink2::RZ_NAME_FORM).GetString(),
                                           std::string("-u") + m_strUser.GetString()};
    return LaunchTool(kToolRelkeeper, args, m_strPassword);
}

void CRelwrightApp::OnLaunchTool(UINT nId)
{
    LaunchToolOfCommand(nId, kTools);
}

void CRelwrightApp::OnUpdateLaunchTool(CCmdUI* pCmdUI)
{
    for (const Tool& tool : kTools)
        if (tool.nCommand == pCmdUI->m_nID)
            pCmdUI->Enable(IsProgramInstalled(suite::ToolProgram(tool.nTool)));
}

} // namespace relwright
