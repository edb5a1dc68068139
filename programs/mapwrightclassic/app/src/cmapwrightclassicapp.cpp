#include <mapwrightclassicapp/cmapwrightclassicapp.h>

#include <mapwrightclassicapp/cmainframe.h>
#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cmapwrightclassicview.h>
#include <mapwrightclassicapp/cservertreeview.h>
#include <mapwrightclassicapp/cserverwait.h>

#include "apptestfixture_p.h"
#include "mapwrightclassicres.h"

#include <suitedialogs/earlierdialogs.h>
#include <suiteprogramcore/suitelaunch.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzserver.h>
#include <srvlink/keptreports.h>
#include <utilsprior/resourcedll.h>
#include <utilsprior/ztdomdocbase.h>

#include <afx/cwinapp.h>

#include <cstdio>

namespace mapwrightclassic {

namespace {

const suite::SuiteProgram kProgram = [] {
    suite::SuiteProgram program;
    program.pszResourceLibrary = "MapwrightclassicRes.dll";
    program.nTitle = IDS_APP_TITLE;
    program.pszDefaultTitle = "Mapwrightclassic";
    program.pszHelpSet = "Mapwrightclassic";
    program.bHelpAuthorFromSettings = true;
    // The log-on comes after the main window is up; the password is wiped
    // once the start has used it.
    program.ePassword = suite::SuiteProgram::Password::ForStart;
    program.pFixture = &kFixture;
    return program;
}();

// Headless: every box is one line on standard error and takes its default
// answer at once; nothing waits for a person.
int HeadlessBox(const MessageBoxRequest& request)
{
    CString text = request.text;
    text.Replace("\r\n", " ");
    text.Replace('\n', ' ');
    std::fprintf(stderr, "mapwrightclassic: %s\n", text.GetString());
    std::fflush(stderr);
    return AfxGetDefaultMessageBoxAnswer(request.type);
}

} // namespace

CMapwrightclassicApp::CMapwrightclassicApp() : CSuiteApp(suite::EarlierDialogs(), kProgram, m_cmdInfo) {}

CMapwrightclassicApp::~CMapwrightclassicApp() = default;

CMapwrightclassicApp* CMapwrightclassicApp::Get()
{
    return dynamic_cast<CMapwrightclassicApp*>(AfxGetApp());
}

CMapwrightclassicDoc* CMapwrightclassicApp::GetDocument() const
{
    auto* pFrame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    return pFrame != nullptr ? dynamic_cast<CMapwrightclassicDoc*>(pFrame->GetActiveDocument()) : nullptr;
}

const CClassicPreferences& CMapwrightclassicApp::Preferences()
{
    static const CClassicPreferences s_defaults;
    const CMapwrightclassicApp* pApp = Get();
    return pApp != nullptr ? pApp->m_prefs : s_defaults;
}

bool CMapwrightclassicApp::InitProgram()
{
    m_prefs.Read();
    if (!utilsprior::InitXML()) {
        AfxMessageBox(DllLoadString(IDS_XML_START_FAILED), MB_OK | MB_ICONSTOP | MB_TOPMOST);
        m_nConversionResult = 0;
        m_bStartFailed = true;
        return false;
    }
    m_bXmlStarted = true;
    return true;
}

BOOL CMapwrightclassicApp::InitInstance()
{
    // The box mode is chosen before anything can show a box: the command
    // line is read again by the skeleton.
    for (const CString& arg : AfxGetCommandLineArgs())
        if (arg.CompareNoCase("-q") == 0 || arg.CompareNoCase("/q") == 0)
            if (!m_bHeadlessBoxes) {
                m_previousBoxes = AfxSetMessageBoxHandler(HeadlessBox);
                m_bHeadlessBoxes = true;
            }
    const BOOL bStarted = CSuiteApp::InitInstance();
    if (!bStarted || m_bHeadlessDone) {
        // Nothing waits in a message loop: the program ends here.
        if (m_pMainWnd != nullptr && m_pMainWnd->GetSafeHwnd() != nullptr)
            m_pMainWnd->DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

bool CMapwrightclassicApp::CreateMainWindow()
{
    // Headless, without a server there is nothing to convert (the box names
    // the switch): the program ends with a failure. A person's start without
    // one comes up logged off.
    if (m_cmdInfo.m_bHeadless && m_cmdInfo.m_strServer.IsEmpty()) {
        AfxMessageBox(DllLoadString(IDS_NO_SERVER), MB_OK | MB_ICONSTOP);
        m_nConversionResult = 0;
        m_bStartFailed = true;
        return false;
    }
    return OpenSingleDocument(IDR_MAINFRAME, RUNTIME_CLASS(CMapwrightclassicDoc), RUNTIME_CLASS(CMainFrame),
                              RUNTIME_CLASS(CMapwrightclassicView));
}

void CMapwrightclassicApp::ShowMainWindow()
{
    if (m_cmdInfo.m_bHide || m_cmdInfo.m_bHeadless) {
        m_pMainWnd->ShowWindow(SW_HIDE);
    } else {
        m_pMainWnd->ShowWindow(IsPlacementMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        m_pMainWnd->UpdateWindow();
    }
    m_nConversionResult = 0;
    if (m_cmdInfo.m_bHeadless) {
        // Every window is made; the command line runs now, and the program
        // ends without a message loop.
        RunCommandLine();
        LogOff();
        m_bHeadlessDone = true;
    }
}

void CMapwrightclassicApp::StartProgram()
{
    if (!m_bHeadlessDone)
        RunCommandLine();
}

void CMapwrightclassicApp::RunCommandLine()
{
    if (m_cmdInfo.m_strServer.IsEmpty())
        return;
    if (!m_cmdInfo.m_strPassword.IsEmpty())
        LogOn(m_cmdInfo.m_strServer, m_cmdInfo.m_strUser, m_cmdInfo.m_strPassword);
    suite::WipePassword(m_cmdInfo.m_strPassword);
    if (m_pServer == nullptr) {
        CString text;
        text.Format(DllLoadString(IDS_LOGON_FAILED), m_cmdInfo.m_strServer.GetString());
        AfxMessageBox(text, MB_OK | MB_ICONSTOP | MB_TOPMOST);
        m_nConversionResult = 0;
        m_bStartFailed = true;
        if (!m_cmdInfo.m_bHeadless && m_pMainWnd != nullptr)
            m_pMainWnd->PostMessage(WM_CLOSE);
        return;
    }
    // A person's start shows the server's business objects to map.
    if (auto* pFrame = dynamic_cast<CMainFrame*>(m_pMainWnd); pFrame != nullptr && !m_cmdInfo.m_bHeadless)
        if (CServerTreeView* pTree = pFrame->GetServerTree())
            pTree->Fill(m_pServer);
    CMapwrightclassicDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return;
    // A person's window reads the map aside and keeps serving its events; a
    // server that does not answer is given up with one box. Headless there
    // is no window to serve: the map is read here.
    CServerWait wait(m_pServer->name(srvlink::RZ_NAME_FORM));
    const ServerCallRunner run = m_cmdInfo.m_bHeadless ? ServerCallRunner() : wait.Runner();
    if (m_cmdInfo.m_bFile && !m_cmdInfo.m_strMapFile.IsEmpty())
        m_nConversionResult = pDoc->OpenMap(m_cmdInfo.m_strMapFile, true, run);
    else if (!m_cmdInfo.m_strMapName.IsEmpty())
        m_nConversionResult = pDoc->OpenMap(m_cmdInfo.m_strMapName, false, run);
    if (m_nConversionResult != 0 && m_cmdInfo.m_bXml && pDoc->HoldsNativeMap())
        m_nConversionResult = pDoc->ExportXML(m_cmdInfo.m_strXmlPath) ? 1 : 0;
}

bool CMapwrightclassicApp::LogOn(const CString& strServer, const CString& strUser, const CString& strPassword)
{
    srvlink::CDataManager* pDm = srvlink::CDataManager::InitInstance();
    int nLogged = 0;
    {
        // The failure is told in one box of the program's own.
        srvlink::KeptReports quiet;
        nLogged = pDm->LogToServer(strServer.GetString(), strUser.GetString(), strPassword.GetString());
    }
    m_pServer = nLogged != 0 ? pDm->GetServer() : nullptr;
    return m_pServer != nullptr;
}

void CMapwrightclassicApp::LogOff()
{
    if (m_pServer != nullptr) {
        // The log-off frees the server object: the map's definitions let go
        // of it first.
        if (CMapwrightclassicDoc* pDoc = GetDocument())
            pDoc->TakeServer(nullptr);
        srvlink::CDataManager::InitInstance()->Disconnect(false);
    }
    m_pServer = nullptr;
}

int CMapwrightclassicApp::ExitInstance()
{
    LogOff();
    // A headless run changes no preference: it leaves the profile alone.
    if (!m_cmdInfo.m_bHeadless)
        m_prefs.Write();
    if (m_bXmlStarted)
        utilsprior::TermXML();
    m_bXmlStarted = false;
    const int nFramework = CSuiteApp::ExitInstance();
    if (m_bHeadlessBoxes)
        AfxSetMessageBoxHandler(m_previousBoxes);
    m_bHeadlessBoxes = false;
    // Headless, every stop that did not do what was asked is a failure; a
    // person's run fails only when its start did (a log-on refused), not
    // for a map it was not asked to open.
    const bool bFailed = m_cmdInfo.m_bHeadless ? m_nConversionResult == 0 : m_bStartFailed;
    return bFailed && nFramework == 0 ? 1 : nFramework;
}

} // namespace mapwrightclassic
