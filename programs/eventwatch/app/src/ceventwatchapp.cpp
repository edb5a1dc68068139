#include <eventwatchapp/apptestfixture.h>
#include <eventwatchapp/ceventwatchapp.h>
#include <eventwatchapp/ceventwatchdlg.h>
#include <eventwatchapp/eventtexts.h>

#include "eventwatchres.h"

#include <qvcommon/clogin.h>
#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzcolobj.h>
#include <srvlink/crzobj.h>
#include <srvlink/crzserver.h>
#include <srvlink/keptreports.h>
#include <srvlink/reporter.h>

#include <suiteappfixture/appfixture.h>

#include <afx/cwinapp.h>
#include <afx/msgbox.h>

#include <QTimer>

#include <memory>

namespace eventwatch {

namespace {

// Runs work off the window thread while the window serves its events.
bool RunWaiting(const CString& strServer, std::function<void()> work)
{
    const CString text = EventwatchFormat(IDS_CONNECTING, strServer);
    return srvlink::RunCallWaiting(std::move(work), 0, strServer.GetString(),
                                   EventwatchString(IDS_APP_TITLE).GetString(),
                                   text.GetString()) == srvlink::CallWait::Ended;
}

} // namespace

void CEventwatchApp::StartFixtureWhenUp(CWnd* pWindow)
{
    m_pMainWnd = pWindow;
    if (m_bFixtureStarted || !appfixture::IsLogging())
        return;
    // Once the window's modal loop runs, it is up.
    QTimer::singleShot(0, [this] {
        if (m_bFixtureStarted)
            return;
        m_bFixtureStarted = true;
        apptest::Start();
    });
}

CEventwatchApp::CEventwatchApp() : m_pCmdLine(std::make_unique<CCmdLine>()) {}

CCmdLine& CEventwatchApp::ResetCommandLine()
{
    m_pCmdLine = std::make_unique<CCmdLine>();
    return *m_pCmdLine;
}

BOOL CEventwatchApp::InitInstance()
{
    // Without its resource library the program ends at once (exit code 0).
    appfixture::Install("EVENTWATCH");
    if (!LoadResourceLibrary("EventwatchRes.dll"))
        return FALSE;
    InitSuiteProfile(EventwatchString(IDS_APP_TITLE), "Eventwatch");
    const std::vector<CString> args = AfxGetCommandLineArgs();
    ShowStartupSplash(args);
    m_prefs.Load();
    m_pCmdLine->ParseArgs(args);
    // A password on a descriptor replaces one of -p; neither is ever logged.
    suite::ReadPasswordFd(*m_pCmdLine);
    bool connected = false;
    if (m_pCmdLine->LogsOnFromCommandLine()) {
        if (m_pCmdLine->IsLogOnIncomplete()) {
            AfxMessageBox(EventwatchString(IDS_LOGON_INCOMPLETE), MB_OK | MB_ICONEXCLAMATION);
            m_nExitCode = kExitLogOnFailed;
            return FALSE;
        }
        connected = ConnectToServer(m_pCmdLine->m_strServer, m_pCmdLine->m_strUser, m_pCmdLine->m_strPassword);
    } else {
        connected = LogOnWithDialog();
    }
    m_pCmdLine->m_strPassword.Empty();
    if (connected)
        RunConsole();
    return FALSE;
}

bool CEventwatchApp::LogOnWithDialog()
{
    qvcommon::CLogin login;
    login.m_strServer = m_pCmdLine->m_strServer;
    login.m_strUser = m_pCmdLine->m_strUser;
    login.m_strPassword = m_pCmdLine->m_strPassword;
    StartFixtureWhenUp(&login);
    const INT_PTR answer = login.DoModal();
    m_pMainWnd = nullptr;
    if (answer != IDOK)
        return false;
    return ConnectToServer(login.m_strServer, login.m_strUser, login.m_strPassword);
}

bool CEventwatchApp::ConnectToServer(const CString& strServer, const CString& strUser, const CString& strPassword)
{
    srvlink::CDataManager* pManager = srvlink::CDataManager::InitInstance();
    auto loggedOn = std::make_shared<int>(0);
    {
        CWaitCursor wait;
        const std::string server(strServer.GetString()), user(strUser.GetString()), password(strPassword.GetString());
        if (!RunWaiting(strServer, [pManager, server, user, password, loggedOn] {
                // The failure is told in one box of the program's own.
                srvlink::KeptReports quiet;
                *loggedOn = pManager->LogToServer(server.c_str(), user.c_str(), password.c_str());
            }))
            *loggedOn = 0;
    }
    srvlink::CRZServer* pServer = *loggedOn != 0 ? pManager->GetServer() : nullptr;
    if (pServer == nullptr) {
        AfxMessageBox(EventwatchString(IDS_LOGON_FAILED), MB_OK | MB_ICONEXCLAMATION);
        m_nExitCode = kExitLogOnFailed;
        return false;
    }
    // The right to resubmit is checked once, at the log-on.
    auto mayResubmit = std::make_shared<int>(0);
    if (!RunWaiting(strServer,
                    [pServer, mayResubmit] {
                        srvlink::KeptReports quiet;
                        *mayResubmit = pServer->CheckAccessControlForSubmission();
                    }) ||
        *mayResubmit == 0) {
        AfxMessageBox(EventwatchFormat(IDS_NO_SUBMISSION_RIGHT, strUser), MB_OK | MB_ICONEXCLAMATION);
        m_nExitCode = kExitLogOnFailed;
        return false;
    }
    m_pObject = nullptr;
    m_nObjectKind = CCmdLine::kServerKind;
    if (m_pCmdLine->LooksUpObject()) {
        const int kind = m_pCmdLine->m_nObjectKind;
        const std::string name(m_pCmdLine->m_strObjectName.GetString());
        auto found = std::make_shared<srvlink::CRZObj*>(nullptr);
        srvlink::CDataManagerBase* pObjects = pServer->GetDataManager();
        if (pObjects != nullptr && RunWaiting(strServer, [pObjects, kind, name, found] {
                *found = pObjects->GetObjectA(static_cast<_E_QvObjType>(kind), name.c_str(), 0);
            })) {
            m_pObject = *found;
            if (m_pObject != nullptr)
                m_nObjectKind = kind;
        }
    }
    // An object the server does not know leaves the server itself watched, as the server.
    if (m_pObject == nullptr && m_pCmdLine->m_bWatch) {
        m_pObject = pServer;
        m_nObjectKind = CCmdLine::kServerKind;
    }
    return true;
}

void CEventwatchApp::RunConsole()
{
    if (m_pObject == nullptr)
        return;
    if (!m_pCmdLine->m_bWatch) {
        RunInDoubtMode();
        return;
    }
    CEventwatchDlg console(m_pObject, m_nObjectKind, &m_prefs);
    console.EnableServerWatch(true);
    StartFixtureWhenUp(&console);
    apptest::SetConsole(&console);
    console.DoModal();
    apptest::SetConsole(nullptr);
    m_bServerSilent = console.IsServerSilent();
    m_pMainWnd = nullptr;
}

int CEventwatchApp::TransactionLevelIndex(const CString& strLevel)
{
    static const char* const kLevels[] = {"None", "Minimal Effort", "Best Effort", "Stringent"};
    for (int i = 0; i < 4; ++i)
        if (strLevel == kLevels[i])
            return i;
    return -1;
}

void CEventwatchApp::RunInDoubtMode()
{
    auto* pCollab = dynamic_cast<srvlink::CRZColObj*>(m_pObject);
    if (pCollab == nullptr)
        return;
    auto level = std::make_shared<CString>();
    const CString strServer = pCollab->GetServer() != nullptr ? pCollab->GetServer()->m_strName : CString();
    if (!RunWaiting(strServer, [pCollab, level] { *level = pCollab->IgetTranLevel(); }))
        return;
    // A collaboration that keeps no transactions has none in doubt; the
    // other levels' in-doubt transactions are the in-doubt window's.
    if (TransactionLevelIndex(*level) == 0)
        AfxMessageBox(EventwatchFormat(IDS_LEVEL_NONE, pCollab->m_strName), MB_OK | MB_ICONINFORMATION);
}

int CEventwatchApp::ExitInstance()
{
    appfixture::Stop();
    srvlink::CDataManager* pManager = srvlink::CDataManager::dataManager;
    // A server known to be silent is not waited for: the process ends without its log-off.
    if (pManager != nullptr && !m_bServerSilent && pManager->IsConnected())
        pManager->Disconnect(false);
    m_pObject = nullptr;
    const int result = CSuiteApp::ExitInstance();
    return m_nExitCode != 0 ? m_nExitCode : result;
}

} // namespace eventwatch
