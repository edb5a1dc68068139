/*
 * Runs the program from start-up to exit and serves as the host behind which the main frame and
 * the dialogs are reached. Start-up loads the settings, sets up XML and the editor, creates the
 * document with its frame, and only then logs on and opens what the command line names. Host
 * methods that forward to the main frame look it up on each call and do nothing, or return a
 * neutral value, when there is none. Dialog methods write their results back only after the dialog
 * was accepted. The log-on data in m_cmdInfo is shared: the command line fills it, the log-on
 * dialog replaces it, and GetCommandLineLogin hands it out.
 */
#include <mapwrightapp/cmapwrightapp.h>
#include <suitedialogs/currentdialogs.h>

#include "apptestfixture_p.h"

#include <mapwrightapp/cdebuglogin.h>
#include <mapwrightapp/cdlgbreakpt.h>
#include <mapwrightapp/cmainframe.h>
#include <mapwrightapp/cpsoption.h>
#include <mapwrightapp/csmallwnds.h>

#include <mapwrightcanvas/cpsnewmapwizard.h>
#include <mapwrightcanvas/operationdialogs.h>
#include <mapwrightcanvas/cdiagview.h>
#include <mapwrightdialogs/cdlgcreatemapdoc.h>
#include <mapwrightdialogs/cmapdialogs.h>
#include <mapwrightdialogs/cpsaddbusobj.h>
#include <mapwrightdialogs/cpsmapproperties.h>
#include <mapwrightdoc/cgatheredboxes.h>
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/cztmapdocument.h>
#include <mapwrightui/ctestdestview.h>
#include <mapwrightui/ctestsrcview.h>
#include <mapwrighttables/ctableboview.h>
#include <mapwrighttables/ctableview.h>

#include <blockwright/cacteditorsession.h>
#include <qvcommon2/clogin.h>
#include <qvcommon2/dlgcompileall.h>
#include <qvcommon2/dlgopenobj.h>
#include <qvcommon2/qvhelp.h>
#include <qvcommon2/statuswindow.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/srvlink2.h>
#include <utils/resourcedll.h>
#include <utils/ztdomdocbase.h>

#include <afx/ccmdui.h>
#include <afx/cdoctemplate.h>
#include <afx/clipboard.h>
#include <afx/cmenu.h>
#include <afx/msgbox.h>
#include <afx/ccmdtarget.h>

#include <QFileInfo>
#include <QMainWindow>

#include "../res/mapwrightres.h"

namespace mapwright {

namespace {

constexpr UINT kAppTitle = 57344;
constexpr UINT kHelpIndex = 57666;

// The suite's tool codes of the programs the tools menu starts.
constexpr unsigned kToolSysdesk = 1;
constexpr unsigned kToolMapwright = 3;
constexpr unsigned kToolRelwright = 4;
constexpr unsigned kToolBowright = 6;
constexpr unsigned kToolFlowwright = 7;

// Ties a profile name to a flag of the application by member pointer, so loading, saving and
// looking up a preference all run over one table.
struct PreferenceEntry {
    const char* pszName;
    bool CMapwrightApp::*pFlag;
    int nDefault;
};

// A preference added here is loaded, saved and found by GetPreference with no further code. The
// names are the keys of the stored profile, so renaming one makes a saved value fall back to its
// default.
constexpr PreferenceEntry kPreferences[] = {
    {"OpenMapValidation", &CMapwrightApp::m_bOpenMapValidation, 1},
    {"CloseMapBeforeDelete", &CMapwrightApp::m_bCloseMapBeforeDelete, 1},
    {"DisplayDeleteMapWarning", &CMapwrightApp::m_bDisplayDeleteMapWarning, 1},
    {"SaveMapBeforeCompile", &CMapwrightApp::m_bSaveMapBeforeCompile, 1},
    {"AutoAdjustExecOrder", &CMapwrightApp::m_bAutoAdjustExecOrder, 0},
    {"ShowFullAttrPath", &CMapwrightApp::m_bShowFullAttrPath, 0},
    {"ShowBoVarName", &CMapwrightApp::m_bShowBoVarName, 1},
    {"ValidateVerb", &CMapwrightApp::m_bValidateVerb, 0},
    {"ValidateKeyAttr", &CMapwrightApp::m_bValidateKeyAttr, 0},
    {"ValidateRequiredAttr", &CMapwrightApp::m_bValidateRequiredAttr, 0},
    {"ValidateChildBO", &CMapwrightApp::m_bValidateChildBO, 0},
};

// nIndex is the place in both m_keyMap and kDefaultKeyMap, so each index used here must be valid
// in both arrays.
struct KeyEntry {
    const char* pszName;
    int nIndex;
};
constexpr KeyEntry kKeys[] = {{"Copy_Key", KEY_COPY}, {"Split_Key", KEY_SPLIT}, {"Custom_Key", KEY_CUSTOM}};

// Set by the constructor and cleared by the destructor; GetApp returns null outside that span.
CMapwrightApp* g_pTheApp = nullptr;

// The start: the password of the command line is kept for the deploy's log-on.
const suite::SuiteProgram kProgram = [] {
    suite::SuiteProgram program;
    program.pszResourceLibrary = "MapwrightRes.dll";
    program.nTitle = kAppTitle;
    program.pszDefaultTitle = "Mapwright";
    program.nHelpSet = IDS_HELP_APP_NAME;
    program.ePassword = suite::SuiteProgram::Password::Kept;
    program.pFixture = &apptest::kFixture;
    return program;
}();

// The document's start-up test run (log on, open the server map, load the
// test data): 1 when the map was opened, 0 when not, -1 when the document
// offers no test run (start-up then goes on as without the test switches).
template <class Doc>
int RunStartupTest(Doc& doc, const CString& strServer, const CString& strUser, const CString& strPassword,
                   const CString& strMap, const CString& strTestData)
{
    // The check depends on Doc, which is why this is a template: the branch not taken is then
    // dropped, and the call need not compile for a document class without the method. In an
    // ordinary function both branches would have to compile.
    if constexpr (requires { doc.RunStartupServerTest(strServer, strUser, strPassword, strMap, strTestData); })
        return doc.RunStartupServerTest(strServer, strUser, strPassword, strMap, strTestData) ? 1 : 0;
    else
        return -1;
}

} // namespace

BEGIN_MESSAGE_MAP(CMapwrightApp, suite::CSuiteApp)
    ON_COMMAND(ID_LOGON, OnLogOn)
    ON_UPDATE_COMMAND_UI(ID_LOGON, OnUpdateLogOn)
    ON_COMMAND(ID_LOGOFF, OnLogOff)
    ON_UPDATE_COMMAND_UI(ID_LOGOFF, OnUpdateLogOff)
    ON_COMMAND(ID_TOOL_SYSDESK, OnLaunchSysdesk)
    ON_COMMAND(ID_TOOL_MAPWRIGHT, OnLaunchMapwright)
    ON_COMMAND(ID_TOOL_FLOWWRIGHT, OnLaunchFlowwright)
    ON_COMMAND(ID_TOOL_BOWRIGHT, OnLaunchBowright)
    ON_COMMAND(ID_TOOL_RELWRIGHT, OnLaunchRelwright)
    ON_COMMAND(kHelpIndex, OnHelpKey)
    ON_COMMAND(ID_HELP_DOCUMENTATION, OnHelpDocumentation)
    ON_COMMAND(ID_DELETE_MAPS, OnDeleteMaps)
    ON_COMMAND(57600, OnFileNew)
    ON_COMMAND(57601, OnFileOpen)
END_MESSAGE_MAP()

CMapwrightApp::CMapwrightApp() : CSuiteApp(suite::CurrentDialogs(), kProgram, m_cmdInfo)
{
    g_pTheApp = this;
    SetMapwrightHost(this);
}

CMapwrightApp::~CMapwrightApp()
{
    // Both registrations are cleared only if they still point here, so destroying this object does
    // not unregister another one that has taken its place since.
    if (GetMapwrightHost() == this)
        SetMapwrightHost(nullptr);
    if (g_pTheApp == this)
        g_pTheApp = nullptr;
}

CMapwrightApp* CMapwrightApp::GetApp()
{
    return g_pTheApp;
}

CMainFrame* CMapwrightApp::GetMainFrame() const
{
    // Gives null before the main window exists and also when it is some other kind of window, so
    // callers test the result before using it.
    return dynamic_cast<CMainFrame*>(m_pMainWnd);
}

CWnd* CMapwrightApp::GetMainWnd()
{
    return m_pMainWnd;
}

void CMapwrightApp::InitProfile()
{
    // The order matters: the library is loaded before the title is read from the resources, and
    // the profile is named before LoadProfileSettings reads from it.
    LoadResourceLibrary("MapwrightRes.dll");
    InitSuiteProfile(CMiscUtils::LoadResString(kAppTitle), "Mapwright");
    LoadProfileSettings();
}

void CMapwrightApp::LoadProfileSettings()
{
    LoadPreferences();
    // The hidden words of -x are settings of their own, with the words as defaults.
    m_cmdInfo.SetHiddenWords(GetProfileString("Settings", "TraceWords", CCmdLineInfoMap::kDefaultTraceWords),
                             GetProfileString("Settings", "EagerSaveWord", CCmdLineInfoMap::kDefaultEagerSaveWord));
}

BOOL CMapwrightApp::CreateDocumentAndFrame()
{
    // Registered formats are identified by name: as in Win32, registering the same name again
    // gives the same number, so these strings must stay as they are for data to be recognised
    // between running programs.
    m_nObjectFormat = RegisterClipboardFormat("CF_RZOBJ");
    m_nAttributeFormat = RegisterClipboardFormat("CF_MAP_BOATTR");
    // The document reaches its table, result, variable table and canvas views by these.
    CMapwrightDoc::SetViewClasses(RUNTIME_CLASS(CTableView), RUNTIME_CLASS(CTestDestView), RUNTIME_CLASS(CTableBoView),
                                  RUNTIME_CLASS(CDiagView));
    // Both InitWindows and CreateMainWindow come through here; the test keeps a second call from
    // adding a second template for the same document type.
    if (GetFirstDocTemplatePosition() == nullptr)
        AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CMapwrightDoc), RUNTIME_CLASS(CMainFrame),
                                              RUNTIME_CLASS(CMapwrightView)));
    // Creating the document and its frame is left to the shell command, so the view classes and
    // the template have to be in place by now.
    return AfxProcessShellCommand(this, m_cmdInfo);
}

BOOL CMapwrightApp::InitWindows(const std::vector<CString>& args)
{
    InitProfile();
    // The arguments are parsed after InitProfile because that sets the hidden words of -x from the
    // profile; parsed earlier, they would not be matched against the words configured there.
    m_cmdInfo.ParseArgs(args);
    // A password that cannot be read ends the start here, before a document or window is created.
    if (!suite::ReadPasswordFd(m_cmdInfo))
        return FALSE;
    return CreateDocumentAndFrame();
}

bool CMapwrightApp::InitProgram()
{
    LoadProfileSettings();
    // Without XML the program does not start at all: the failure is told in a box, and false is
    // returned before the editor is touched.
    if (!InitXML()) {
        CMiscUtils::MessageBox(IDS_XML_INIT_FAILED, MB_OK | MB_ICONSTOP);
        return false;
    }
    // A failed editor start does not stop the program. The result is kept so that ExitInstance
    // ends the editor only if it was started.
    m_bEditorStarted = blockwright::EditorInit();
    return true;
}

bool CMapwrightApp::CreateMainWindow()
{
    return CreateDocumentAndFrame() != FALSE;
}

void CMapwrightApp::ShowMainWindow()
{
    m_pMainWnd->ShowWindow(IsPlacementMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    m_pMainWnd->UpdateWindow();
}

namespace {

// The map file named on the command line, opened as File Open opens one
// (into the current project). A file that cannot be opened is refused with
// the reason: missing, a folder, unreadable, or holding no map.
void OpenCommandLineMapFile(CMapwrightDoc& doc, CWnd* pMainWnd, const CString& strFile)
{
    const QFileInfo info(QString::fromLocal8Bit(strFile.GetString()));
    // The path is made absolute, so that neither the import nor the refusal message depends on the
    // current folder. It is converted from the local 8-bit encoding for Qt and back again for the
    // document.
    const CString strPath = info.absoluteFilePath().toLocal8Bit().constData();
    CString strMapName;
    CString strVersion;
    UINT nReason = 0;
    // The tests run from the general to the particular and the first that fails gives the reason.
    // A folder exists, so it must be caught before the file tests, and the content is looked at
    // only once the file is known to be readable. A file that can be read but yields an empty map
    // name counts as no map.
    if (!info.exists())
        nReason = IDS_MAP_FILE_MISSING;
    else if (info.isDir())
        nReason = IDS_MAP_FILE_FOLDER;
    else if (!info.isReadable())
        nReason = IDS_MAP_FILE_UNREADABLE;
    else if (!CZTMapDocument::PeekFile(strPath, strMapName, strVersion) || strMapName.IsEmpty())
        nReason = IDS_MAP_FILE_NOT_MAP;
    if (nReason != 0) {
        CString strMessage = CMiscUtils::LoadResString(IDS_MAP_FILE_REFUSED);
        strMessage.Replace("%1", strPath);
        strMessage.Replace("%2", CMiscUtils::LoadResString(nReason));
        CMiscUtils::MessageBoxText(pMainWnd, strMessage, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    doc.ImportMapFile(strPath, CMapwrightDoc::GetServer().GetSysdeskProject());
}

} // namespace

void CMapwrightApp::StartProgram()
{
    // The console bridge's VM (a third of the start-up's time), the log-ons
    // and the map to open come once the main window has been painted: the
    // window shows at once and tells their progress in its status line.
    // So does the initial update of the views of the tab window, which is
    // hidden until a map opens.
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->CompleteInitialUpdate();
    // Comes before the log-ons below, since LogToSysdesk works through the same server object.
    m_server.InitSysdesk();
    if (IsVerboseTrace())
        AddOutputLine(CMiscUtils::LoadResString(IDS_TRACE_START));

    const CCmdLineInfoMap& cmd = m_cmdInfo;
    // All three parts are needed: with a server and a user but no password, no server log-on is
    // tried at start-up.
    const bool bCredentials = !cmd.m_strServer.IsEmpty() && !cmd.m_strUser.IsEmpty() && !cmd.m_strPassword.IsEmpty();
    // A test run needs a map name and test data besides the credentials. With credentials and a
    // map name alone, the normal log-on and the opening of the project map take place instead.
    const bool bTestRun = bCredentials && !cmd.m_strTestDataFiles.IsEmpty() && !cmd.m_strMapName.IsEmpty();
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    // One log-on: a test run logs on itself.
    int nTestRun = -1;
    if (bTestRun && pDoc != nullptr)
        nTestRun = RunStartupTest(*pDoc, cmd.m_strServer, cmd.m_strUser, cmd.m_strPassword, cmd.m_strMapName,
                                  cmd.m_strTestDataFiles);
    // Only -1, no test run made, leads to a log-on here. After a result of 0 the test run has had
    // its own attempt, so the server is not asked a second time, but the steps for opening a map
    // below still run.
    if (nTestRun < 0 && bCredentials)
        LogToServer(cmd.m_strServer, cmd.m_strUser, cmd.m_strPassword);
    const bool bTestRunDone = nTestRun == 1;

    // Both forms end in the same attempt, as LogToSysdesk ignores its arguments. If the server
    // log-on above left the program in native mode the result is false, and neither the project
    // map nor a new map is opened below.
    const bool bSysdesk = cmd.m_nNumber != -1 && !cmd.m_strText.IsEmpty() ? LogToSysdesk(cmd.m_strText, cmd.m_nNumber)
                                                                          : LogToSysdesk(CString(), -1);
    blockwright::CActEditorSession::InitSession(3);
    // The project named on the command line is the console's current one
    // also when the map opened from the server for a test run: saving it
    // offers that project.
    if (!cmd.m_strProject.IsEmpty())
        m_server.SetSysdeskProject(cmd.m_strProject);
    if (!bTestRunDone) {
        // A map name takes precedence over a request for a new map, and a map file suppresses the
        // new map as well, because the file is to become the open map. Both actions need the
        // console, hence the test of bSysdesk.
        if (bSysdesk && pDoc != nullptr) {
            if (!cmd.m_strMapName.IsEmpty())
                pDoc->OpenProjectMap(cmd.m_strMapName, cmd.m_strProject);
            else if (cmd.m_bNewMap && cmd.m_strMapFile.IsEmpty())
                pDoc->OnNewMap();
        }
        // Needs no log-on, so a map file opens even when both log-ons failed. It is passed over if
        // a map is open by now, for example one opened by name just above.
        if (!cmd.m_strMapFile.IsEmpty() && pDoc != nullptr && !pDoc->IsMapOpen())
            OpenCommandLineMapFile(*pDoc, m_pMainWnd, cmd.m_strMapFile);
    }
}

int CMapwrightApp::ExitInstance()
{
    // Ends things in the reverse order of their start: the session begun in StartProgram, then the
    // editor and XML from InitProgram, and the base class last.
    blockwright::CActEditorSession::ExitSession();
    if (m_bEditorStarted)
        blockwright::EditorTerminate();
    TermXML();
    return CSuiteApp::ExitInstance();
}

void CMapwrightApp::LoadPreferences()
{
    // Any stored number other than 0 counts as set. A stored 2 is read as true and written back as
    // 1 by SavePreferences.
    for (const PreferenceEntry& entry : kPreferences)
        this->*entry.pFlag = GetProfileInt("Preferences", entry.pszName, entry.nDefault) != 0;
    for (const KeyEntry& key : kKeys)
        m_keyMap[key.nIndex] =
            static_cast<DWORD>(GetProfileInt("Preferences", key.pszName, static_cast<int>(kDefaultKeyMap[key.nIndex])));
}

void CMapwrightApp::SavePreferences()
{
    for (const PreferenceEntry& entry : kPreferences)
        WriteProfileInt("Preferences", entry.pszName, this->*entry.pFlag ? 1 : 0);
    for (const KeyEntry& key : kKeys)
        WriteProfileInt("Preferences", key.pszName, static_cast<int>(m_keyMap[key.nIndex]));
}

// Returns whether the log-on worked and has by then told the user about any failure, so callers
// need not report it again. The status line is set at the start and cleared on every outcome.
bool CMapwrightApp::LogToServer(const CString& strServer, const CString& strUser, const CString& strPassword)
{
    CMainFrame* pFrame = GetMainFrame();
    CString strStatus;
    // The resource text must hold exactly one string placeholder, since Format is given just the
    // server name. The same holds for IDS_LOGON_FAILED below.
    strStatus.Format(CMiscUtils::LoadResString(IDS_LOGGING_ON), strServer.GetString());
    if (pFrame != nullptr)
        pFrame->SetStatusText(strStatus);
    // The password never reaches the trace.
    if (IsVerboseTrace()) {
        CString strTrace = CMiscUtils::LoadResString(IDS_TRACE_LOGON);
        strTrace.Replace("%1", strServer);
        strTrace.Replace("%2", strUser);
        AddOutputLine(strTrace);
    }
    bool bDone = false;
    // A failed log-on is told in one box, with its reason; the server
    // link's own reports of the failed calls are not shown beside it.
    CGatheredBoxes reports;
    {
        // The inner block closes the status window before any box is shown; otherwise it would
        // still stand there while the user reads the result.
        CStatusWindow status(m_pMainWnd, false, false);
        // Passed as an argument to a fixed format, so a percent sign in the server name is not
        // taken for a placeholder.
        status.SetMsg("%s", strStatus.GetString());
        // Without a map the program works with the server it logs on to;
        // an open map keeps the back end its document chose (a project
        // map its console), whether the log-on works or not.
        const CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
        const bool bMapOpen = pDoc != nullptr && pDoc->IsMapOpen();
        // With a map open, the mode is left alone and the log-on is tried directly. Without one, a
        // refused switch to native mode skips the log-on, and the attempt counts as failed.
        bDone = (bMapOpen || m_server.SetNativeMode(true)) && m_server.LogToServer(strServer, strUser, strPassword);
    }
    if (bDone) {
        reports.ShowKept();
    } else if (m_server.WasServerCallGivenUp()) {
        // The person gave the log-on up in its busy window: nothing to tell.
        reports.End();
    } else {
        reports.End();
        CString strMessage;
        strMessage.Format(CMiscUtils::LoadResString(IDS_LOGON_FAILED), strServer.GetString());
        // The reason the server link kept (never with the password in it).
        CString strReason = srvlink2::CDataManager::GetLastErrorMsg();
        // The first gathered report stands in when the server link kept no reason. It is read
        // after End, so ending the gathering must not discard what was gathered. With neither, the
        // message is shown without a reason.
        if (strReason.IsEmpty())
            strReason = reports.GetFirst();
        if (!strReason.IsEmpty())
            strMessage += "\n" + strReason;
        CMiscUtils::MessageBoxText(m_pMainWnd, strMessage, MB_OK);
    }
    if (pFrame != nullptr)
        pFrame->SetStatusText(CString());
    return bDone;
}

bool CMapwrightApp::LogToSysdesk(const CString& /*strText*/, int /*nNumber*/)
{
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame != nullptr)
        pFrame->SetStatusText(CMiscUtils::LoadResString(IDS_LOGGING_ON_SYSDESK));
    // In native mode the server connection is what the program works with.
    const bool bDone = m_server.IsNativeMode() ? false : m_server.LogToSysdesk();
    if (pFrame != nullptr)
        pFrame->SetStatusText(CString());
    return bDone;
}

void CMapwrightApp::OnProgramNotStarted(unsigned /*nTool*/, const CString& /*strProgram*/, const CString& strPath)
{
    CMiscUtils::MessageBoxF(m_pMainWnd, IDS_LAUNCH_FAILED, strPath, MB_OK | MB_ICONEXCLAMATION);
}

void CMapwrightApp::OnLogOn()
{
    CLogin dialog("", nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    // Kept before the attempt and whatever its result, so GetCommandLineLogin hands out the data
    // entered last, even after a failed log-on.
    m_cmdInfo.m_strServer = dialog.m_strServer;
    m_cmdInfo.m_strUser = dialog.m_strUser;
    m_cmdInfo.m_strPassword = dialog.m_strPassword;
    LogToServer(m_cmdInfo.m_strServer, m_cmdInfo.m_strUser, m_cmdInfo.m_strPassword);
}

void CMapwrightApp::OnUpdateLogOn(CCmdUI* pCmdUI)
{
    // Always offered: the facade cannot tell a session with a server that
    // was stopped or started again from a live one without asking it, and a
    // log-on replaces the session it has.
    pCmdUI->Enable(TRUE);
}

void CMapwrightApp::OnLogOff() {}

void CMapwrightApp::OnUpdateLogOff(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_server.IsConnected());
}

void CMapwrightApp::OnLaunchSysdesk()
{
    LaunchTool(kToolSysdesk);
}

void CMapwrightApp::OnLaunchMapwright()
{
    LaunchTool(kToolMapwright);
}

void CMapwrightApp::OnLaunchFlowwright()
{
    LaunchTool(kToolFlowwright);
}

void CMapwrightApp::OnLaunchBowright()
{
    LaunchTool(kToolBowright);
}

void CMapwrightApp::OnLaunchRelwright()
{
    LaunchTool(kToolRelwright);
}

// Deleting needs the console log-on first. Cancelling the dialog or refusing the confirmation
// deletes nothing, though a map closed beforehand stays closed.
void CMapwrightApp::OnDeleteMaps()
{
    if (!m_server.LogOnSysdesk(true))
        return;
    CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
    if (m_bCloseMapBeforeDelete && pDoc != nullptr && !pDoc->CloseMap(true))
        return;
    // These two strings are named variables because the dialog is given pointers into them; they
    // have to live until DoModal has returned.
    const CString strCaption = CMiscUtils::LoadResString(IDS_DELETE_MAPS_CAPTION);
    const CString strOk = CMiscUtils::LoadResString(IDS_DELETE_MAPS_OK);
    CDlgOpenObj dialog(QVOBJ_MAP, m_pMainWnd);
    dialog.m_pszCaption = strCaption.GetString();
    dialog.m_pszOKText = strOk.GetString();
    dialog.m_bSingleSelect = false;
    if (dialog.DoModal() != IDOK)
        return;
    if (CMiscUtils::MessageBox(IDS_DELETE_MAPS_CONFIRM, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    CWaitCursor wait;
    for (INT_PTR i = 0; i < dialog.m_aSelected.GetSize(); ++i) {
        const CString& strMap = dialog.m_aSelected[i];
        // The open map is recognised by name and project together, since a map of the same name in
        // another project is a different one.
        if (pDoc != nullptr && pDoc->IsMapOpen() && pDoc->GetMapName() == strMap &&
            pDoc->GetProjectName() == dialog.m_strProject) {
            const int nAnswer =
                CMiscUtils::MessageBoxF(m_pMainWnd, IDS_DELETE_OPEN_MAP, strMap, MB_YESNOCANCEL | MB_ICONQUESTION);
            // Cancel ends the whole run, No skips just this map. With A, B and C selected and B
            // open, Cancel at B leaves A deleted and B and C in place, while No goes on to C.
            if (nAnswer == IDCANCEL)
                break;
            if (nAnswer != IDYES)
                continue;
            pDoc->CloseMap(false);
        }
        // A failed deletion becomes a line in the output window and the loop continues, so one bad
        // map does not hold up the others.
        CString strLine = CMiscUtils::LoadResString(
            m_server.DeleteMap(strMap, dialog.m_strProject.GetString()) ? IDS_MAP_DELETED : IDS_MAP_DELETE_FAILED);
        strLine.Replace("%1", strMap);
        AddOutputLine(strLine);
    }
}

// ---- host ----

bool CMapwrightApp::GetPreference(const CString& strName)
{
    // Compares without regard to case and returns the flag as it is in memory, which may differ
    // from the stored profile until SavePreferences runs. An unknown name gives false, the same as
    // a preference that is switched off.
    for (const PreferenceEntry& entry : kPreferences)
        if (strName.CompareNoCase(entry.pszName) == 0)
            return this->*entry.pFlag;
    return false;
}

void CMapwrightApp::AddOutputLine(const CString& strLine)
{
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->AddOutputLine(strLine);
}

void CMapwrightApp::ClearOutput()
{
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->ClearOutput();
}

void CMapwrightApp::ShowOutputWindow(bool bShow)
{
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->ShowOutputWindow(bShow);
}

void CMapwrightApp::ShowCompileMessages(blockwright::CCompileMessages* pMessages)
{
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->AddCompileMessages(pMessages);
}

void CMapwrightApp::ShowMapWorkspace(bool bShow)
{
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->ShowMapWorkspace(bShow);
}

void CMapwrightApp::ResetMapWorkspace()
{
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->PrepareMapWorkspace();
}

void CMapwrightApp::ShowTestTabs(bool bShow)
{
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->ShowTestTabs(bShow);
}

int CMapwrightApp::GetActiveTab()
{
    CMainFrame* pFrame = GetMainFrame();
    // Without a frame the answer is -1, which cannot be mistaken for the first tab at 0.
    return pFrame != nullptr ? pFrame->GetActiveTab() : -1;
}

bool CMapwrightApp::ActivateTab(int nIndex)
{
    CMainFrame* pFrame = GetMainFrame();
    return pFrame != nullptr && pFrame->SetActiveTab(nIndex);
}

void CMapwrightApp::OnSysdeskConnected()
{
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->OnConnected();
}

void CMapwrightApp::OnSysdeskDisconnected()
{
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->OnDisconnected();
}

void CMapwrightApp::CommitTestInput()
{
    CMainFrame* pFrame = GetMainFrame();
    if (CTestSrcView* pView = pFrame != nullptr ? pFrame->GetTestSrcView() : nullptr)
        pView->CommitCurrentCell();
}

bool CMapwrightApp::LoadTestFiles(const CString& strFiles)
{
    CMainFrame* pFrame = GetMainFrame();
    CTestSrcView* pView = pFrame != nullptr ? pFrame->GetTestSrcView() : nullptr;
    if (pView == nullptr)
        return false;
    // The result says only that there was a view to take the list; true does not mean that each
    // file could be loaded.
    pView->ApplyTestDataList(strFiles);
    return true;
}

CWnd* CMapwrightApp::GetTestResultWnd()
{
    CMainFrame* pFrame = GetMainFrame();
    return pFrame != nullptr ? pFrame->GetTestDestView() : nullptr;
}

void CMapwrightApp::LockWindowUpdates(bool bLock)
{
    CMainFrame* pFrame = GetMainFrame();
    QMainWindow* pWindow = pFrame != nullptr ? pFrame->GetMainWindow() : nullptr;
    if (pWindow == nullptr)
        return;
    // Qt does not count these calls: after two locks a single unlock lets the window paint again,
    // so nested users would end each other's lock.
    pWindow->setUpdatesEnabled(!bLock);
    if (!bLock)
        pWindow->update();
}

void CMapwrightApp::SendToDescendants(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    // The last argument makes the message go down through all levels of child windows, not just
    // the direct children. The main window itself does not receive it.
    if (m_pMainWnd != nullptr)
        m_pMainWnd->SendMessageToDescendants(nMessage, wParam, lParam, TRUE);
}

int CMapwrightApp::RunOperationDialog(COperationBase* pOperation)
{
    // A runner that has been set replaces the real dialog entirely, and its result is returned
    // unchanged.
    if (m_operationDialogRunner)
        return m_operationDialogRunner(pOperation);
    // The namespace has to be written out: inside the class the bare name would find this method,
    // which takes one argument, and hide the free function.
    return mapwright::RunOperationDialog(pOperation, m_pMainWnd);
}

// Returns the command number of the chosen item, or 0 when the menu was dismissed, could not be
// loaded or has no main window to belong to. The point is in screen coordinates, as TrackPopupMenu
// expects.
UINT CMapwrightApp::TrackOperationMenu(const MenuItemState* pItems, int nItems, POINT point)
{
    CMenu menu;
    if (m_pMainWnd == nullptr || !menu.LoadMenu(IDR_OPERATION_MENU))
        return 0;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return 0;
    // Items are matched by command number, not position, so the order of pItems does not matter.
    // Menu items that are not listed keep the state they have in the resource.
    for (int i = 0; i < nItems; ++i)
        pPopup->EnableMenuItem(pItems[i].nId, MF_BYCOMMAND | (pItems[i].bEnabled ? MF_ENABLED : MF_GRAYED));
    // The chosen item comes back to the document, which carries it out.
    return static_cast<UINT>(
        pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, m_pMainWnd));
}

DWORD CMapwrightApp::GetDropKeyMask(int nDropKind)
{
    // Only these three kinds have an entry loaded from the profile; any other value goes to the
    // base class and never indexes m_keyMap.
    switch (nDropKind) {
    case KEY_COPY:
    case KEY_SPLIT:
    case KEY_CUSTOM: return m_keyMap[nDropKind];
    default: return CMapwrightHost::GetDropKeyMask(nDropKind);
    }
}

void CMapwrightApp::ActivateCanvasPane()
{
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->ActivateCanvasPane();
}

bool CMapwrightApp::ChooseProjectMaps(CString& strProject, CStringArray& maps)
{
    CDlgOpenObj dialog(QVOBJ_MAP, m_pMainWnd);
    // The dialog gets a pointer into the caller's string, so strProject must not be changed until
    // DoModal has returned; the new value is assigned after that.
    dialog.m_pszDefaultProject = strProject.GetString();
    if (dialog.DoModal() != IDOK)
        return false;
    strProject = dialog.m_strProject;
    maps.Copy(dialog.m_aSelected);
    return true;
}

bool CMapwrightApp::ChooseSaveAsMap(CString& strProject, CString& strName)
{
    CDlgSaveAsObj dialog(QVOBJ_MAP, m_pMainWnd);
    dialog.m_pszDefaultProject = strProject.GetString();
    dialog.m_pszInitialName = strName.GetString();
    if (dialog.DoModal() != IDOK)
        return false;
    strProject = dialog.m_strProject;
    strName = dialog.m_strName;
    return true;
}

bool CMapwrightApp::RunNewMapWizard(NewMapChoices& choices)
{
    CPSNewMapWizard wizard(m_pMainWnd);
    // A wizard ends with ID_WIZFINISH when finished, not with IDOK; testing for IDOK would treat a
    // completed wizard as cancelled.
    if (wizard.DoModal() != ID_WIZFINISH)
        return false;
    choices.m_strName = wizard.m_namePage.m_strMapName;
    choices.m_eDirection = wizard.m_namePage.m_direction;
    // The lists are emptied first so that types from an earlier use of the same structure do not
    // mix with the new ones.
    choices.m_sourceTypes.clear();
    choices.m_destinationTypes.clear();
    for (INT_PTR i = 0; i < wizard.m_sourcePage.m_boNames.GetSize(); ++i)
        choices.m_sourceTypes.push_back(wizard.m_sourcePage.m_boNames[i]);
    for (INT_PTR i = 0; i < wizard.m_destPage.m_boNames.GetSize(); ++i)
        choices.m_destinationTypes.push_back(wizard.m_destPage.m_boNames[i]);
    return true;
}

bool CMapwrightApp::ChooseMapsToCompile(std::vector<ProjectMaps>& chosen)
{
    CDlgCompileAll dialog(QVOBJ_MAP, m_pMainWnd);
    // Any way of closing the dialog other than Cancel counts as acceptance. The list may then be
    // empty, in which case the result is true with nothing chosen.
    if (dialog.DoModal() == IDCANCEL)
        return false;
    chosen.clear();
    for (INT_PTR i = 0; i < dialog.m_aCompile.GetSize(); ++i) {
        // The cast is unchecked, so m_aCompile must hold nothing but CCompileArray entries. They
        // are read while the dialog that supplies them still exists.
        const auto* pProject = static_cast<const CCompileArray*>(dialog.m_aCompile[i]);
        ProjectMaps project;
        project.m_strProject = pProject->m_strProject;
        for (INT_PTR k = 0; k < pProject->m_aNames.GetSize(); ++k)
            project.m_maps.push_back(pProject->m_aNames[k]);
        chosen.push_back(std::move(project));
    }
    return true;
}

void CMapwrightApp::ShowOptionsSheet()
{
    CPSOption sheet(IDS_OPTIONS_SHEET_CAPTION, m_pMainWnd);
    sheet.DoModal();
}

void CMapwrightApp::ShowPropertiesSheet(bool bWithBusObjPage, const CString& strVarName)
{
    CPSMapProperties sheet(m_pMainWnd, bWithBusObjPage, strVarName);
    sheet.DoModal();
}

void CMapwrightApp::ShowAddBusObjSheet(CBusObjTmp* pTemporary)
{
    // The second argument is true exactly when no temporary object is given, so the sheet can tell
    // the two uses apart.
    CPSAddBusObj sheet(m_pMainWnd, pTemporary == nullptr, pTemporary);
    sheet.DoModal();
}

bool CMapwrightApp::ChooseVariablesToDelete(CStringArray& names)
{
    CDlgDelBo dialog(m_pMainWnd);
    if (dialog.DoModal() != IDOK)
        return false;
    names.Copy(dialog.m_result);
    return true;
}

bool CMapwrightApp::ChooseServerMaps(CStringArray& maps)
{
    CDlgServerMaps dialog(m_pMainWnd);
    if (dialog.DoModal() != IDOK)
        return false;
    maps.Copy(dialog.m_result);
    return true;
}

bool CMapwrightApp::RunDeployLogin(DeployLogin& login)
{
    CDebugLogin dialog;
    dialog.m_strServer = login.m_strServer;
    dialog.m_strUser = login.m_strUser;
    dialog.m_strPassword = login.m_strPassword;
    // The dialog holds the two choices as numbers: true goes in as 1, and any number other than 0
    // comes back as true. The two enabled flags are passed in only and are not read back.
    dialog.m_nFirstOption = login.m_bFirst ? 1 : 0;
    dialog.m_nSecondOption = login.m_bSecond ? 1 : 0;
    dialog.m_bFirstEnabled = login.m_bFirstEnabled;
    dialog.m_bSecondEnabled = login.m_bSecondEnabled;
    if (dialog.DoModal() != IDOK)
        return false; // the dialog wipes its copy of the password
    login.m_strServer = dialog.m_strServer;
    login.m_strUser = dialog.m_strUser;
    login.m_strPassword = dialog.m_strPassword;
    login.m_bFirst = dialog.m_nFirstOption != 0;
    login.m_bSecond = dialog.m_nSecondOption != 0;
    return true;
}

bool CMapwrightApp::RunBreakpointDialog(bool& bClearedAll, CStringArray& removed)
{
    CDlgBreakpt dialog;
    if (dialog.DoModal() != IDOK)
        return false;
    bClearedAll = dialog.m_bClearedAll;
    removed.Copy(dialog.m_removed);
    return true;
}

bool CMapwrightApp::GetCommandLineLogin(CString& strServer, CString& strUser, CString& strPassword)
{
    // Only the server name decides whether there is log-on data; the user and password may still
    // come back empty. On false the three arguments are left as they were.
    if (m_cmdInfo.m_strServer.IsEmpty())
        return false;
    strServer = m_cmdInfo.m_strServer;
    strUser = m_cmdInfo.m_strUser;
    strPassword = m_cmdInfo.m_strPassword;
    return true;
}

int CMapwrightApp::RunDocumentationDialog(DocumentationOptions& options)
{
    // Qualified for the same reason as in RunOperationDialog: the method of the same name would
    // hide the free function.
    return mapwright::RunDocumentationDialog(m_pMainWnd, options);
}

} // namespace mapwright
