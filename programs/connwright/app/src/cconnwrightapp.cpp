#include <connwrightapp/cconnwrightapp.h>
#include <suitedialogs/currentdialogs.h>

#include "apptestfixture_p.h"

#include <connwrightapp/cchildframe.h>
#include <connwrightapp/cmainframe.h>

#include <connwrightcore/connvocab.h>
#include <connwrightcore/connwrightids.h>
#include <connwrightcore/cztserver.h>
#include <connwrightcore/savefilenames.h>
#include <connwrightdoc/cconnwrightdoc.h>
#include <connwrightdoc/cconnwrightview.h>
#include <connwrightdialogs/cdlgfilename.h>
#include <connwrightdialogs/cdlgsaveastofile.h>
#include <connwrightdialogs/cdlgsavesysdeskproject.h>
#include <connwrightdialogs/cnewconnector.h>
#include <connwrightdialogs/connectordialoghost.h>
#include <connwrightimport/clegacyconnectorfile.h>

#include <qvcommon2/dlgopenobj.h>
#include <qvcommon2/qvhelp.h>
#include <qvcommon2/qvsplash.h>
#include <qvcommon2/statuswindow.h>
#include <srvlink/qvobjtype.h>
#include <srvlink2/crzconnectorxml.h>
#include <srvlink2/ztsysdesk.h>
#include <utils/resourcedll.h>
#include <utils/ztdomdocbase.h>

#include <afx/ccmdui.h>
#include <afx/crect.h>
#include <afx/cdoctemplate.h>
#include <afx/cfiledialog.h>
#include <afx/msgbox.h>
#include <toolkit/secmultidoctemplate.h>
#include <afx/winstyles.h>
#include <win/fileapi.h>

#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

using srvlink2::CRZConnectorXML;

namespace connwright {

namespace {

constexpr UINT kHelpIndex = 57666;
constexpr UINT kFileOpen = 57601;

CConnwrightApp* g_pTheApp = nullptr;

// The start: a click or key closes the start-up splash and goes no further;
// the console's log-on needs no password.
const suite::SuiteProgram kProgram = [] {
    suite::SuiteProgram program;
    program.pszResourceLibrary = "ConnwrightRes.dll";
    program.nTitle = IDS_APP_TITLE;
    program.pszDefaultTitle = "Connwright";
    program.pszHelpSet = "Plexmend";
    program.bSplashTakesInput = true;
    program.ePassword = suite::SuiteProgram::Password::Dropped;
    program.pFixture = &apptest::kFixture;
    return program;
}();

void NameBox(UINT nId, const CString& strName, UINT nType = MB_OK)
{
    AfxMessageBox(LoadStringWithName(nId, strName), nType);
}

// Whether the file can be opened for reading; the importer has shown the
// file error of one that cannot.
bool IsReadableFile(const CString& strPath)
{
    return ::access(strPath.GetString(), R_OK) == 0;
}

CString FileFilter(bool bWithRepository)
{
    CString strFilter = DllLoadString(IDS_FILTER_CONFIG) + " (*.cfg)|*.cfg|";
    if (bWithRepository)
        strFilter += DllLoadString(IDS_FILTER_REPOS) + " (*.in; *.out)|*.in; *.out|";
    strFilter += DllLoadString(IDS_FILTER_ALL) + " (*.*)|*.*||";
    return strFilter;
}

// The dialogs' host: the console's projects and connectors through the
// application's server link (the host's, so a test's link stands in), the
// open connectors through the application.
class CServerDialogHost : public IConnectorDialogHost {
public:
    explicit CServerDialogHost(CConnwrightApp& app) : m_app(app) {}

    void GetProjectNames(CStringArray& names) override
    {
        if (!m_app.GetServer().GetProjectNames(names))
            names.RemoveAll();
    }
    void GetConnectorNames(const CString& strProject, CStringArray& names) override
    {
        // The console's current list: asked before a connector is replaced.
        if (!m_app.GetServer().GetConnectorNames(names, strProject, true))
            names.RemoveAll();
    }
    bool IsProjectConnectorOpen(const CString& strName, const CString& strProject) override
    {
        return m_app.FindProjectDocument(strName, strProject) != nullptr;
    }
    bool IsConnectorOpen(const CString& strName, int nBroker) override
    {
        return m_app.FindDocument(strName, nBroker) != nullptr;
    }

private:
    CConnwrightApp& m_app;
};

// Frees what an importer read and the caller did not take.
void DeleteConnectors(std::vector<CRZConnectorXML*>& connectors)
{
    for (CRZConnectorXML* pConnector : connectors)
        delete pConnector;
    connectors.clear();
}

} // namespace

BEGIN_MESSAGE_MAP(CConnwrightApp, suite::CSuiteApp)
    ON_COMMAND(ID_CW_HELP, OnHelpKey)
    ON_COMMAND(kHelpIndex, OnHelpDocumentation)
    ON_COMMAND(kFileOpen, OnFileOpen)
    ON_COMMAND(ID_CW_NEW_CONNECTOR, OnNewConnector)
    ON_COMMAND(ID_CW_OPEN_FROM_PROJECT, OnOpenFromProject)
    ON_UPDATE_COMMAND_UI(ID_CW_OPEN_FROM_PROJECT, OnUpdateOpenFromProject)
    ON_COMMAND(ID_CW_SAVE_ALL_FILES, OnSaveAllToFiles)
    ON_UPDATE_COMMAND_UI(ID_CW_SAVE_ALL_FILES, OnUpdateSaveAllToFiles)
    ON_COMMAND(ID_CW_SAVE_ALL_PROJECTS, OnSaveAllToProjects)
    ON_UPDATE_COMMAND_UI(ID_CW_SAVE_ALL_PROJECTS, OnUpdateSaveAllToProjects)
END_MESSAGE_MAP()

CConnwrightApp::CConnwrightApp() : CSuiteApp(suite::CurrentDialogs(), kProgram, m_cmdLine)
{
    g_pTheApp = this;
    SetConnwrightHost(this);
}

CConnwrightApp::~CConnwrightApp()
{
    if (GetConnwrightHost() == this)
        SetConnwrightHost(nullptr);
    if (g_pTheApp == this)
        g_pTheApp = nullptr;
}

IConnectorDialogHost& CConnwrightApp::GetDialogHost()
{
    if (!m_pDialogHost)
        m_pDialogHost = std::make_unique<CServerDialogHost>(*this);
    return *m_pDialogHost;
}

void CConnwrightApp::ConnectImportsAndDialogs()
{
    if (!m_pImporter)
        m_pImporter = std::make_unique<CLegacyConnectorFile>();
    if (!m_classifyFile) {
        // The older forms in this order: configuration, repository, single connector.
        m_classifyFile = [this](const CString& strPath) -> CString {
            if (m_pImporter->IsConfigFile(strPath))
                return "cfg";
            // A file that cannot be read was told once already.
            if (::access(strPath.GetString(), R_OK) != 0)
                return CString();
            if (m_pImporter->IsReposFile(strPath))
                return "in";
            if (m_pImporter->IsConnectorFile(strPath))
                return "connector";
            return CString();
        };
    }
    if (!m_readConnectorFile) {
        m_readConnectorFile = [this](const CString& strPath, const CString& strKind,
                                     std::vector<CRZConnectorXML*>& connectors) {
            if (strKind == "cfg") {
                // An empty connector of the server broker, new, as the older file fills it.
                auto* pConnector = new CRZConnectorXML("", "", CRZConnectorXML::HBX_BROKER, 260);
                connectors.push_back(pConnector);
                return m_pImporter->ReadConfigFile(strPath, pConnector);
            }
            if (strKind == "in") {
                CArray<CRZConnectorXML*> read;
                const bool bRead = m_pImporter->ReadReposFile(strPath, read);
                for (INT_PTR i = 0; i < read.GetSize(); ++i)
                    connectors.push_back(read[i]);
                return bRead;
            }
            if (strKind == "connector") {
                CRZConnectorXML* pConnector = nullptr;
                const bool bRead = m_pImporter->ReadConnectorFile(strPath, pConnector);
                if (pConnector != nullptr)
                    connectors.push_back(pConnector);
                return bRead;
            }
            return false;
        };
    }
    // The console's watch tells in the results bar that it fell silent and
    // that it answers again.
    GetServer().SetConsoleWatchHandler([this](bool bAnswering) {
        AppendResult(DllLoadString(bAnswering ? IDS_CONSOLE_BACK_LINE : IDS_CONSOLE_SILENT_LINE));
    });
    // A project's connector is read from its file by the importer, whatever its form.
    GetServer().SetConnectorLoader([this](CRZConnectorXML& connector, const CString& strPath) {
        CRZConnectorXML* pConnector = &connector;
        return m_pImporter->LoadConnectorFile(strPath, pConnector);
    });
    if (!m_newConnectorDialog) {
        m_newConnectorDialog = [this](const CString& strProject, NewConnectorChoice& choice) {
            CNewConnector dialog(!strProject.IsEmpty(), strProject, m_pMainWnd, &GetDialogHost());
            if (dialog.DoModal() != IDOK)
                return false;
            choice.m_strName = dialog.m_strConnectorName;
            choice.m_strTemplate = dialog.m_strTemplatePath;
            choice.m_nBrokerType = dialog.m_nBrokerIndex;
            return true;
        };
    }
    if (!m_saveAllDialog) {
        m_saveAllDialog = [this](std::vector<SaveAllRow>& rows, bool bProjects) {
            if (bProjects) {
                CDlgFileName dialog(DllLoadString(IDS_SAVE_ALL_PROJECTS_TITLE),
                                    DllLoadString(IDS_SAVE_ALL_PROJECTS_TEXT), true, m_pMainWnd, &GetDialogHost());
                for (const SaveAllRow& row : rows)
                    dialog.m_connectorToProject.SetAt(row.m_strConnector, row.m_strTarget);
                if (dialog.DoModal() != IDOK)
                    return false;
                for (SaveAllRow& row : rows)
                    dialog.m_connectorToProject.Lookup(row.m_strConnector, row.m_strTarget);
                return true;
            }
            CDlgFileName dialog(CString(), CString(), false, m_pMainWnd, &GetDialogHost());
            for (const SaveAllRow& row : rows)
                dialog.m_fileToConnector.SetAt(row.m_strTarget, row.m_pConnector);
            if (dialog.DoModal() != IDOK)
                return false;
            // Each file back to the row of its connector; a connector left
            // without a file saves nothing at all.
            std::vector<bool> found(rows.size(), false);
            for (POSITION pos = dialog.m_fileToConnector.GetStartPosition(); pos != nullptr;) {
                CString strPath;
                CRZConnectorXML* pConnector = nullptr;
                dialog.m_fileToConnector.GetNextAssoc(pos, strPath, pConnector);
                for (size_t i = 0; i < rows.size(); ++i) {
                    if (rows[i].m_pConnector == pConnector && !found[i]) {
                        rows[i].m_strTarget = strPath;
                        found[i] = true;
                        break;
                    }
                }
            }
            return std::find(found.begin(), found.end(), false) == found.end();
        };
    }
}

CConnwrightApp* CConnwrightApp::GetApp()
{
    return g_pTheApp;
}

CMainFrame* CConnwrightApp::GetMainFrame() const
{
    return dynamic_cast<CMainFrame*>(m_pMainWnd);
}

void CConnwrightApp::InitProfile()
{
    InitSuiteProfile(DllLoadString(IDS_APP_TITLE), "Connwright");
}

BOOL CConnwrightApp::CreateMainFrame()
{
    if (m_pDocTemplate == nullptr) {
        m_pDocTemplate = new SECMultiDocTemplate(IDR_CONNECTOR, RUNTIME_CLASS(CConnwrightDoc),
                                                 RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CConnwrightView));
        AddDocTemplate(m_pDocTemplate);
    }
    auto* pFrame = new CMainFrame;
    if (!LoadMainFrame(pFrame, IDR_MAINFRAME))
        return FALSE;
    // The frame's own size (800 by 600), grown on a larger screen and
    // inside a smaller one.
    MoveToFirstPlace(*pFrame, 800, 600);
    m_server.SetMainWindow(pFrame->GetSafeHwnd());
    return TRUE;
}

BOOL CConnwrightApp::InitWindows(const std::vector<CString>& args)
{
    LoadResourceLibrary("ConnwrightRes.dll");
    InitProfile();
    m_cmdLine.ParseArgs(args);
    ConnectImportsAndDialogs();
    return CreateMainFrame();
}

bool CConnwrightApp::HandOverToRunningInstance()
{
    std::string strFolder;
    std::string strError;
    if (!suite::CInstanceLink::PrepareRuntimeFolder("connwright", strFolder, &strError)) {
        std::fprintf(stderr, "connwright: no single-instance link (%s)\n", strError.c_str());
        return false;
    }
    const std::string strPath = suite::CInstanceLink::SocketPath(strFolder);
    if (m_instance.Open(strPath) != suite::CInstanceLink::Role::Secondary)
        return false;
    QvSplash::CloseSplashScreen();
    if (m_cmdLine.m_strProject.IsEmpty()) {
        // Without a project this start runs on its own; the running one comes up.
        suite::CInstanceLink::SendRequest(strPath, "\nopen\n");
        return false;
    }
    const CString strRequest =
        suite::CInstanceLink::BuildRequest(m_cmdLine.m_strProject, m_cmdLine.m_bNew, m_cmdLine.m_strObject);
    if (!suite::CInstanceLink::SendRequest(strPath, strRequest)) {
        std::fprintf(stderr, "connwright: the running Connwright did not take the request\n");
        m_nExitCode = 1;
    }
    return true;
}

bool CConnwrightApp::CreateMainWindow()
{
    if (HandOverToRunningInstance())
        return false;
    ConnectImportsAndDialogs();
    return CreateMainFrame() != FALSE;
}

int CConnwrightApp::ExitInstance()
{
    m_instance.Close();
    m_pImporter.reset();
    // Only the data managers this program made are released: no log-on for it.
    m_server.ReleaseProjects();
    m_server.Shutdown();
    const int nBase = CSuiteApp::ExitInstance();
    return m_nExitCode != 0 ? m_nExitCode : nBase;
}

void CConnwrightApp::OnAuthorHelpKey()
{
    if (m_pHelp)
        m_pHelp->AuthorHelpProperty();
}

void CConnwrightApp::StartProgram()
{
    // The first instance takes the later starts' requests; one that runs on
    // its own beside it takes them over when the first ends.
    const HWND hMain = m_pMainWnd->GetSafeHwnd();
    auto post = [hMain](unsigned short nAtom) { ::PostMessage(hMain, WM_CW_OPEN_REQUEST, nAtom, 0); };
    if (m_instance.IsListening())
        m_instance.StartListening(post);
    else
        m_instance.StartStandby(post);
    m_server.InitSecurity();
    apptest::Note("deferred", m_cmdLine.m_strProject);
    if (m_cmdLine.m_strProject.IsEmpty())
        return;
    if (!GetServer().IsConnected() || !GetServer().SetProject(m_cmdLine.m_strProject))
        return;
    // The console's calls serve the window's events while they wait.
    if (!IsMainWindowOpen())
        return;
    if (m_cmdLine.m_bNew)
        NewProjectConnector(m_cmdLine.m_strProject);
    else if (!m_cmdLine.m_strObject.IsEmpty())
        OpenProjectConnector(m_cmdLine.m_strProject, m_cmdLine.m_strObject);
}

void CConnwrightApp::OnOpenRequest(unsigned short nAtom)
{
    CString strText;
    if (nAtom == 0 || !suite::CInstanceLink::TakeRequest(nAtom, strText) || strText.IsEmpty())
        return;
    if (m_pMainWnd != nullptr) {
        if (QWidget* pWidget = m_pMainWnd->GetWidget()) {
            pWidget->raise();
            pWidget->activateWindow();
        }
    }
    CString strNote = strText;
    strNote.Replace('\n', '|');
    apptest::Note("request", strNote);
    // The names were checked when the request came; checked again where they are used.
    suite::InstanceRequest request;
    if (!suite::CInstanceLink::ParseRequest(strText, request, QVOBJ_CONNECTOR))
        return;
    if (request.m_bNew) {
        NewProjectConnector(request.m_strProject);
    } else if (request.m_strObject.IsEmpty()) {
        // A start with a project alone: the window comes up working in it.
        if (GetServer().IsConnected() && GetServer().SetProject(request.m_strProject))
            apptest::Note("project", request.m_strProject);
    } else {
        OpenProjectConnector(request.m_strProject, request.m_strObject);
    }
}

// ---- documents ----

std::vector<CConnwrightDoc*> CConnwrightApp::GetDocuments()
{
    std::vector<CConnwrightDoc*> docs;
    if (m_pDocTemplate == nullptr)
        return docs;
    for (POSITION pos = m_pDocTemplate->GetFirstDocPosition(); pos != nullptr;)
        if (auto* pDoc = dynamic_cast<CConnwrightDoc*>(m_pDocTemplate->GetNextDoc(pos)))
            docs.push_back(pDoc);
    return docs;
}

CConnwrightDoc* CConnwrightApp::FindDocument(const CString& strName, int nBrokerType)
{
    for (CConnwrightDoc* pDoc : GetDocuments()) {
        CRZConnectorXML* pConnector = pDoc->GetConnector();
        if (pConnector != nullptr && pConnector->GetBrokerType() == nBrokerType &&
            pConnector->GetConnectorName().CompareNoCase(strName) == 0)
            return pDoc;
    }
    return nullptr;
}

CConnwrightDoc* CConnwrightApp::FindProjectDocument(const CString& strName, const CString& strProject)
{
    for (CConnwrightDoc* pDoc : GetDocuments()) {
        CRZConnectorXML* pConnector = pDoc->GetConnector();
        if (pConnector != nullptr && pConnector->GetConnectorName().CompareNoCase(strName) == 0 &&
            pConnector->GetConnProjectName().CompareNoCase(strProject) == 0)
            return pDoc;
    }
    return nullptr;
}

void CConnwrightApp::ActivateDocument(CConnwrightDoc* pDoc)
{
    POSITION pos = pDoc != nullptr ? pDoc->GetFirstViewPosition() : nullptr;
    CView* pView = pos != nullptr ? pDoc->GetNextView(pos) : nullptr;
    auto* pFrame = pView != nullptr ? dynamic_cast<CMDIChildWnd*>(pView->GetParentFrame()) : nullptr;
    if (pFrame == nullptr)
        return;
    if (pFrame->IsIconic())
        pFrame->MDIRestore();
    pFrame->MDIActivate();
}

CConnwrightDoc* CConnwrightApp::OpenDocument(CRZConnectorXML* pConnector, bool bByProject, const CString& strProject)
{
    if (pConnector == nullptr || m_pDocTemplate == nullptr)
        return nullptr;
    for (CConnwrightDoc* pDoc : GetDocuments()) {
        CRZConnectorXML* pOpen = pDoc->GetConnector();
        if (pOpen == nullptr)
            continue;
        const bool bSame = pOpen->GetConnectorName().CompareNoCase(pConnector->GetConnectorName()) == 0;
        const bool bMatch = bByProject ? bSame && !pOpen->GetConnProjectName().IsEmpty() &&
                                             pOpen->GetConnProjectName().CompareNoCase(strProject) == 0
                                       : bSame && pOpen->GetBrokerType() == pConnector->GetBrokerType();
        if (bMatch) {
            ActivateDocument(pDoc);
            return pDoc;
        }
    }
    auto* pDoc = dynamic_cast<CConnwrightDoc*>(m_pDocTemplate->CreateNewDocument());
    if (pDoc == nullptr)
        return nullptr;
    pDoc->Attach(pConnector);
    CFrameWnd* pFrame = m_pDocTemplate->CreateNewFrame(pDoc, nullptr);
    if (pFrame != nullptr) {
        m_pDocTemplate->InitialUpdateFrame(pFrame, pDoc, TRUE);
        pFrame->UpdateWindow();
        if (auto* pChild = dynamic_cast<CChildFrame*>(pFrame))
            pChild->AddPages(pDoc);
    }
    pDoc->SetTitle(nullptr);
    return pDoc;
}

void CConnwrightApp::NewProjectConnector(const CString& strProject)
{
    apptest::Note("newconnector", strProject);
    NewConnectorChoice choice;
    if (!m_newConnectorDialog || !m_newConnectorDialog(strProject, choice))
        return;
    if (CConnwrightDoc* pOpen = FindProjectDocument(choice.m_strName, strProject)) {
        NameBox(IDS_ALREADY_OPEN, pOpen->GetName());
        return;
    }
    auto* pConnector = new CRZConnectorXML(choice.m_strName, choice.m_strTemplate,
                                           static_cast<CRZConnectorXML::_E_BROKER_TYPE>(choice.m_nBrokerType), 12);
    SetStatusText(LoadStringWithName(IDS_OPENING_CONNECTOR, choice.m_strName));
    CString strCopy = strProject;
    pConnector->SetConnProjectName(strCopy);
    if (m_pImporter)
        m_pImporter->ApplyNameAndBroker(pConnector);
    CConnwrightDoc* pDoc = OpenDocument(pConnector, true, strProject);
    if (pDoc == nullptr) {
        delete pConnector;
        SetStatusText(CString());
        NameBox(IDS_CANNOT_CREATE, choice.m_strName);
        return;
    }
    if (pDoc->GetConnector() != pConnector)
        delete pConnector;
    pDoc->SetTitle(nullptr);
    SetStatusText(LoadStringWithName(IDS_OPENED_CONNECTOR, choice.m_strName));
}

void CConnwrightApp::OpenProjectConnector(const CString& strProject, const CString& strName)
{
    apptest::Note("openconnector", strProject + "|" + strName);
    CWaitCursor wait;
    if (!GetServer().IsConnected()) {
        AfxMessageBox(CZTServer::ConsoleFailedText(), MB_OK | MB_ICONERROR);
        return;
    }
    if (CConnwrightDoc* pOpen = FindProjectDocument(strName, strProject)) {
        NameBox(IDS_ALREADY_OPEN, pOpen->GetName());
        return;
    }
    CRZConnectorXML* pConnector = GetServer().GetConnector(strName, strProject);
    if (pConnector == nullptr)
        return;
    SetStatusText(LoadStringWithName(IDS_OPENING_CONNECTOR, strName));
    CString strCopy = strProject;
    pConnector->SetConnProjectName(strCopy);
    if (CConnwrightDoc* pDoc = OpenDocument(pConnector, true, strProject))
        pDoc->SetTitle(nullptr);
    SetStatusText(LoadStringWithName(IDS_OPENED_CONNECTOR, strName));
}

bool CConnwrightApp::OpenReadConnector(CRZConnectorXML* pConnector, const CString& strPath)
{
    // The same connector open already: replaced only when the person agrees.
    if (CConnwrightDoc* pOpen = FindDocument(pConnector->GetConnectorName(), pConnector->GetBrokerType())) {
        if (AfxMessageBox(LoadStringWithName(IDS_ALREADY_OPEN, pOpen->GetName()), MB_YESNO) != IDYES) {
            delete pConnector;
            return false;
        }
        pOpen->SetModifiedFlag(FALSE);
        if (CConnwrightPageHost* pPages = pOpen->GetPageHost())
            pPages->QueryClose();
    }
    CConnwrightDoc* pDoc = OpenDocument(pConnector, false, CString());
    if (pDoc == nullptr)
        return false;
    pDoc->SetFilePath(strPath);
    pDoc->SetModifiedFlag(FALSE);
    return true;
}

bool CConnwrightApp::OpenConnectorFile(const CString& strPath, const CString& strKind)
{
    if (strKind == "XML") {
        auto* pConnector = new CRZConnectorXML("", "", CRZConnectorXML::HBX_BROKER, 12);
        CString strCopy = strPath;
        if (!pConnector->LoadConnectorXML(strCopy)) {
            delete pConnector;
            return false;
        }
        return OpenReadConnector(pConnector, strPath);
    }
    if (strKind != "cfg" && strKind != "in" && strKind != "connector")
        return false;
    std::vector<CRZConnectorXML*> connectors;
    const bool bRead = m_readConnectorFile && m_readConnectorFile(strPath, strKind, connectors);
    if (strKind == "cfg") {
        if (!bRead || connectors.size() != 1) {
            DeleteConnectors(connectors);
            return false;
        }
        return OpenReadConnector(connectors.front(), strPath);
    }
    if (strKind == "connector") {
        if (!bRead || connectors.empty()) {
            DeleteConnectors(connectors);
            // An unreadable file was told by its file error.
            if (IsReadableFile(strPath))
                AfxMessageBox(DllLoadString(IDS_NO_CONNECTOR_IN_FILE), MB_OK);
            return false;
        }
        // One connector: any further ones are not the file's.
        for (size_t i = 1; i < connectors.size(); ++i)
            delete connectors[i];
        connectors.resize(1);
    } else if (!bRead) {
        DeleteConnectors(connectors);
        if (IsReadableFile(strPath))
            AfxMessageBox(DllLoadString(IDS_REPOS_FILE_UNREADABLE), MB_OK);
        return false;
    }
    // A repository file: from the last connector to the first; those open
    // already are told and left out.
    bool bOpened = false;
    for (auto it = connectors.rbegin(); it != connectors.rend(); ++it) {
        CRZConnectorXML* pConnector = *it;
        if (CConnwrightDoc* pOpen = FindDocument(pConnector->GetConnectorName(), pConnector->GetBrokerType())) {
            NameBox(IDS_ALREADY_OPEN, pOpen->GetName());
            delete pConnector;
            continue;
        }
        if (CConnwrightDoc* pDoc = OpenDocument(pConnector, false, CString())) {
            pDoc->SetModifiedFlag(FALSE);
            bOpened = true;
        }
    }
    return strKind == "in" || bOpened;
}

void CConnwrightApp::RemoveDeletedObject(const CString& strName, const CString& strProject, int nKind, int nBrokerType)
{
    for (CConnwrightDoc* pDoc : GetDocuments()) {
        CRZConnectorXML* pConnector = pDoc->GetConnector();
        if (pConnector == nullptr || pConnector->GetBrokerType() != nBrokerType ||
            pConnector->GetConnProjectName().CompareNoCase(strProject) != 0)
            continue;
        if (nKind == QVOBJ_BUSINESS_OBJECT)
            pConnector->DeleteBO(strName);
        else if (nKind == QVOBJ_MAP)
            pConnector->DeleteMap(strName);
    }
}

void CConnwrightApp::OnFileOpen()
{
    CFileDialog dialog(TRUE, ".cfg", nullptr, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, FileFilter(true), m_pMainWnd);
    const CString strTitle = DllLoadString(IDS_OPEN_TITLE);
    dialog.m_ofn.lpstrTitle = strTitle.GetString();
    if (dialog.DoModal() != IDOK)
        return;
    const CString strPath = dialog.GetPathName();
    bool bIsXml = false;
    CString strKind;
    if (ZTDOMDocBase::IsXMLFile(strPath, bIsXml, false) && bIsXml)
        strKind = "XML";
    else if (m_classifyFile)
        strKind = m_classifyFile(strPath);
    if (strKind.IsEmpty()) {
        // A file that cannot be read has had its file error already: one message.
        if (IsReadableFile(strPath))
            AfxMessageBox(DllLoadString(IDS_UNKNOWN_FILE), MB_OK);
        return;
    }
    OpenConnectorFile(strPath, strKind);
}

void CConnwrightApp::OnNewConnector()
{
    NewConnectorChoice choice;
    if (!m_newConnectorDialog || !m_newConnectorDialog(CString(), choice))
        return;
    auto* pConnector = new CRZConnectorXML(choice.m_strName, choice.m_strTemplate,
                                           static_cast<CRZConnectorXML::_E_BROKER_TYPE>(choice.m_nBrokerType), 12);
    if (m_pImporter)
        m_pImporter->ApplyNameAndBroker(pConnector);
    CConnwrightDoc* pDoc = OpenDocument(pConnector, false, CString());
    if (pDoc == nullptr) {
        // No document took the connector: it goes, and the person is told.
        delete pConnector;
        NameBox(IDS_CANNOT_CREATE, choice.m_strName);
        return;
    }
    // The same connector open already was brought to the front instead.
    if (pDoc->GetConnector() != pConnector)
        delete pConnector;
    pDoc->SetTitle(nullptr);
}

void CConnwrightApp::OnOpenFromProject()
{
    CWaitCursor wait;
    if (!GetServer().IsConnected()) {
        AfxMessageBox(CZTServer::ConsoleFailedText(), MB_OK | MB_ICONERROR);
        return;
    }
    CDlgOpenObj dialog(QVOBJ_CONNECTOR, m_pMainWnd);
    if (dialog.DoModal() != IDOK)
        return;
    for (INT_PTR i = 0; i < dialog.m_aSelected.GetSize(); ++i) {
        const CString strName = dialog.m_aSelected[i];
        if (CConnwrightDoc* pOpen = FindDocument(strName, CRZConnectorXML::HBX_BROKER)) {
            NameBox(IDS_ALREADY_OPEN, pOpen->GetName());
            continue;
        }
        OpenProjectConnector(dialog.m_strProject, strName);
    }
}

void CConnwrightApp::OnUpdateOpenFromProject(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsProjectMode());
}

namespace {

constexpr char kNoProject[] = "<None>";

bool SavesToProjects(const CConnwrightDoc* pDoc)
{
    return pDoc->GetBrokerType() == CRZConnectorXML::HBX_BROKER ||
           pDoc->GetBrokerType() == CRZConnectorXML::HALVEX_BROKER;
}

CConnwrightView* FirstView(CConnwrightDoc* pDoc)
{
    POSITION pos = pDoc->GetFirstViewPosition();
    return pos != nullptr ? dynamic_cast<CConnwrightView*>(pDoc->GetNextView(pos)) : nullptr;
}

} // namespace

void CConnwrightApp::SaveAllToFiles()
{
    ClearResults();
    std::error_code error;
    const CString strFolder = std::filesystem::current_path(error).c_str();
    const std::vector<CConnwrightDoc*> docs = GetDocuments();
    std::vector<SaveFileEntry> entries;
    for (CConnwrightDoc* pDoc : docs) {
        if (!pDoc->ValidatePages()) {
            AppendResult(LoadStringWithName(IDS_NOT_SAVED_INVALID, pDoc->GetName()));
            return;
        }
        entries.push_back({pDoc->GetName(), pDoc->GetBrokerType(), pDoc->GetFilePath()});
    }
    const std::vector<CString> names = ProposeSaveFileNames(entries, strFolder);
    std::vector<SaveAllRow> rows;
    for (size_t i = 0; i < docs.size(); ++i)
        rows.push_back({docs[i]->GetName(), names[i], docs[i]->GetConnector()});
    if (!m_saveAllDialog || !m_saveAllDialog(rows, false) || rows.size() != docs.size())
        return;
    ClearResults();
    AppendResult(DllLoadString(IDS_SAVING_ALL));
    for (size_t i = 0; i < docs.size(); ++i) {
        docs[i]->SetFilePath(rows[i].m_strTarget);
        if (CConnwrightView* pView = FirstView(docs[i]))
            pView->SaveToFile(rows[i].m_strTarget, docs[i]);
    }
    AppendResult(DllLoadString(IDS_SAVED_ALL));
}

void CConnwrightApp::SaveAllToProjects()
{
    if (!GetServer().IsConnected()) {
        AfxMessageBox(CZTServer::ConsoleFailedText(), MB_OK | MB_ICONERROR);
        return;
    }
    std::vector<CConnwrightDoc*> docs;
    std::vector<SaveAllRow> rows;
    for (CConnwrightDoc* pDoc : GetDocuments()) {
        if (!SavesToProjects(pDoc))
            continue;
        if (!pDoc->ValidatePages()) {
            AppendResult(LoadStringWithName(IDS_NOT_SAVED_INVALID, pDoc->GetName()));
            return;
        }
        const CString strProject = pDoc->GetConnector()->GetConnProjectName();
        docs.push_back(pDoc);
        rows.push_back(
            {pDoc->GetName(), strProject.IsEmpty() ? CString(kNoProject) : strProject, pDoc->GetConnector()});
    }
    if (!m_saveAllDialog || !m_saveAllDialog(rows, true) || rows.size() != docs.size())
        return;
    ClearResults();
    for (size_t i = 0; i < docs.size(); ++i)
        if (rows[i].m_strTarget.CompareNoCase(kNoProject) != 0 && !rows[i].m_strTarget.IsEmpty())
            docs[i]->WriteToProject(docs[i]->GetConnector(), rows[i].m_strTarget, nullptr);
}

void CConnwrightApp::OnUpdateSaveAllToFiles(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!GetDocuments().empty());
}

void CConnwrightApp::OnUpdateSaveAllToProjects(CCmdUI* pCmdUI)
{
    bool bAny = false;
    for (CConnwrightDoc* pDoc : GetDocuments())
        bAny = bAny || SavesToProjects(pDoc);
    pCmdUI->Enable(IsProjectMode() && bAny);
}

// ---- host ----

void CConnwrightApp::AppendResult(const CString& strLine)
{
    apptest::Note("result", strLine);
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->GetResultsView().AppendText(strLine);
}

void CConnwrightApp::ClearResults()
{
    if (CMainFrame* pFrame = GetMainFrame()) {
        pFrame->ShowControlBar(&pFrame->GetResultsView(), TRUE, FALSE);
        pFrame->GetResultsView().Clear();
    }
}

void CConnwrightApp::SetStatusText(const CString& strText)
{
    if (CMainFrame* pFrame = GetMainFrame())
        pFrame->SetStatusText(strText);
}

bool CConnwrightApp::IsProjectMode()
{
    return srvlink2::ztSysdesk::isSysdeskMode();
}

bool CConnwrightApp::ChooseSaveFile(const CString& strName, CString& strPath)
{
    CFileDialog dialog(FALSE, "*.cfg", strName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, FileFilter(false), m_pMainWnd);
    const CString strTitle = DllLoadString(IDS_SAVE_TITLE);
    dialog.m_ofn.lpstrTitle = strTitle.GetString();
    if (dialog.DoModal() != IDOK)
        return false;
    strPath = dialog.GetPathName();
    return true;
}

bool CConnwrightApp::ChooseSaveAsFile(const CString& strName, CString& strPath, bool& bRename)
{
    // The read-only option shows: it asks whether the connector takes the file's name.
    CDlgSaveAsToFile dialog(FALSE, "*.cfg", strName, OFN_OVERWRITEPROMPT, FileFilter(false), m_pMainWnd);
    const CString strTitle = DllLoadString(IDS_SAVE_AS_TITLE);
    dialog.m_ofn.lpstrTitle = strTitle.GetString();
    if (dialog.DoModal() != IDOK)
        return false;
    strPath = dialog.GetPathName();
    bRename = dialog.GetReadOnlyPref() != FALSE;
    return true;
}

bool CConnwrightApp::ChooseSaveProject(const CString& strName, CString& strProject)
{
    CDlgSaveSysdeskProject dialog(strName, GetDialogHost(), m_pMainWnd);
    if (dialog.DoModal() != IDOK || dialog.m_strProject.IsEmpty())
        return false;
    strProject = dialog.m_strProject;
    return true;
}

bool CConnwrightApp::ChooseSaveAsObject(CString& strName, CString& strProject)
{
    CDlgSaveAsObj dialog(QVOBJ_CONNECTOR, m_pMainWnd);
    dialog.m_pszInitialName = strName.GetString();
    dialog.m_pszDefaultProject = strProject.GetString();
    if (dialog.DoModal() != IDOK)
        return false;
    strName = dialog.m_strName;
    strProject = dialog.m_strProject;
    return true;
}

bool CConnwrightApp::RunSaveStatus(const CString& strMessage, const std::function<bool()>& write)
{
    CStatusWindow status(m_pMainWnd, true, false);
    status.SetTitle("%s", DllLoadString(IDS_SAVE_ALL_PROJECTS_TITLE).GetString());
    status.SetMsg("%s", strMessage.GetString());
    // Cancel answers failure: nothing is written and the connector stays modified.
    if (!status.ProcessWindowMessages() || status.GetCanceled())
        return false;
    return write();
}

} // namespace connwright
