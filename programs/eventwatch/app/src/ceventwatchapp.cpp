#include <eventwatchapp/apptestfixture.h>
#include <eventwatchapp/cdlgindoubttrans.h>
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

#include <suitedialogs/earlierdialogs.h>
#include <suiteprogramcore/suitelaunch.h>

#include <afx/cwinapp.h>
#include <afx/msgbox.h>

#include <functional>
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

// The start: the log-on needs the password (from -p or the descriptor),
// which is wiped once the start step has run.
const suite::SuiteProgram& Program()
{
    static const suite::SuiteProgram s_program = [] {
        suite::SuiteProgram program;
        program.pszResourceLibrary = "EventwatchRes.dll";
        program.nTitle = IDS_APP_TITLE;
        program.pszDefaultTitle = "Eventwatch";
        program.pszHelpSet = "Eventwatch";
        program.ePassword = suite::SuiteProgram::Password::ForStart;
        program.pFixture = &apptest::kFixture;
        return program;
    }();
    return s_program;
}

} // namespace

CEventwatchApp::CEventwatchApp() : CSuiteApp(suite::EarlierDialogs(), Program(), m_cmdLine) {}

CEventwatchApp::~CEventwatchApp() = default;

CCmdLine& CEventwatchApp::ResetCommandLine()
{
    // The skeleton keeps the command line's address: a new one in its place.
    std::destroy_at(&m_cmdLine);
    std::construct_at(&m_cmdLine);
    return m_cmdLine;
}

bool CEventwatchApp::InitProgram()
{
    m_prefs.Load();
    return true;
}

bool CEventwatchApp::CreateMainWindow()
{
    bool connected = false;
    if (m_cmdLine.LogsOnFromCommandLine()) {
        if (m_cmdLine.IsLogOnIncomplete()) {
            AfxMessageBox(EventwatchString(IDS_LOGON_INCOMPLETE), MB_OK | MB_ICONEXCLAMATION);
            m_nExitCode = kExitLogOnFailed;
            return false;
        }
        connected = ConnectToServer(m_cmdLine.m_strServer, m_cmdLine.m_strUser, m_cmdLine.m_strPassword);
    } else {
        connected = LogOnWithDialog();
    }
    suite::WipePassword(m_cmdLine.m_strPassword);
    return connected && OpenConsole();
}

bool CEventwatchApp::LogOnWithDialog()
{
    qvcommon::CLogin login;
    login.m_strServer = m_cmdLine.m_strServer;
    login.m_strUser = m_cmdLine.m_strUser;
    login.m_strPassword = m_cmdLine.m_strPassword;
    // The log-on dialog is the main window while it is up (a close of the
    // main window closes it); a scenario drives it through the fixture too.
    m_pMainWnd = &login;
    StartTestFixtureWhenUp();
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
    if (m_cmdLine.LooksUpObject()) {
        const int kind = m_cmdLine.m_nObjectKind;
        const std::string name(m_cmdLine.m_strObjectName.GetString());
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
    if (m_pObject == nullptr && m_cmdLine.m_bWatch) {
        m_pObject = pServer;
        m_nObjectKind = CCmdLine::kServerKind;
    }
    return true;
}

bool CEventwatchApp::OpenConsole()
{
    if (m_pObject == nullptr)
        return false;
    if (!m_cmdLine.m_bWatch) {
        RunInDoubtMode();
        return false;
    }
    m_pConsole = std::make_unique<CEventwatchDlg>(m_pObject, m_nObjectKind, &m_prefs);
    m_pConsole->EnableServerWatch(true);
    if (!m_pConsole->Create(IDD_EVENTWATCH_DIALOG, nullptr)) {
        m_pConsole.reset();
        return false;
    }
    m_pMainWnd = m_pConsole.get();
    return true;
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
    const int index = TransactionLevelIndex(*level);
    if (index == 0) {
        AfxMessageBox(EventwatchFormat(IDS_LEVEL_NONE, pCollab->m_strName), MB_OK | MB_ICONINFORMATION);
    } else if (index > 0) {
        // The in-doubt window is the main window while it is up.
        CDlgInDoubtTrans window(pCollab, index);
        m_pMainWnd = &window;
        StartTestFixtureWhenUp();
        window.DoModal();
        m_pMainWnd = nullptr;
    }
}

int CEventwatchApp::ExitInstance()
{
    // A server the console found silent is not waited for: the process ends
    // without its log-off.
    if (m_pConsole != nullptr) {
        m_bServerSilent = m_pConsole->IsServerSilent();
        if (m_pConsole->GetSafeHwnd() != nullptr)
            m_pConsole->DestroyWindow();
        m_pMainWnd = nullptr;
        m_pConsole.reset();
    }
    srvlink::CDataManager* pManager = srvlink::CDataManager::dataManager;
    if (pManager != nullptr && !m_bServerSilent && pManager->IsConnected())
        pManager->Disconnect(false);
    m_pObject = nullptr;
    const int result = CSuiteApp::ExitInstance();
    return m_nExitCode != 0 ? m_nExitCode : result;
}

} // namespace eventwatch
