#include <relkeeperapp/cmainframe.h>
#include <relkeeperapp/crkpapp.h>
#include <relkeeperapp/crkpdoc.h>

#include "relkeeperres.h"

#include <relkeeperview/crkpview.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzrelationdef.h>
#include <srvlink/crzserver.h>
#include <srvlink/keptreports.h>
#include <srvlink/reporter.h>

#include <suiteappfixture/appfixture.h>
#include <suitedialogs/earlierdialogs.h>

#include <utils/resourcedll.h>

#include <afx/cdoctemplate.h>
#include <toolkit/sectreectrl.h>
#include <afx/msgbox.h>

#include <functional>
#include <istream>
#include <memory>
#include <string>

namespace relkeeper {

namespace {

// The program goes on without its resource library (its texts then English).
const suite::SuiteProgram kProgram = [] {
    suite::SuiteProgram program;
    program.pszResourceLibrary = "RelkeeperRes.dll";
    program.nTitle = IDS_APP_TITLE;
    program.pszDefaultTitle = "Relkeeper";
    program.pszHelpSet = "Relkeeper";
    program.ePassword = suite::SuiteProgram::Password::ForStart;
    return program;
}();

void NoteTree(std::istream&)
{
    CRKPApp* pApp = CRKPApp::Get();
    CMainFrame* pFrame = pApp ? pApp->GetMainFrame() : nullptr;
    if (CRKPView* pView = pFrame ? pFrame->GetRelView() : nullptr)
        appfixture::NoteTreeItems(pView->GetTreeCtrl());
    appfixture::Note("tree", "end");
}

// "expand <n>": the n-th instance (from 0) expanded as a person's click on
// its button does, and its roles and participants; "expanded\t<items below>".
void Expand(std::istream& args)
{
    int nIndex = 0;
    args >> nIndex;
    CRKPApp* pApp = CRKPApp::Get();
    CMainFrame* pFrame = pApp ? pApp->GetMainFrame() : nullptr;
    CRKPView* pView = pFrame ? pFrame->GetRelView() : nullptr;
    if (pView == nullptr)
        return;
    SECTreeCtrl& tree = pView->GetTreeCtrl();
    HTREEITEM hItem = tree.GetRootItem();
    for (int i = 0; i < nIndex && hItem != nullptr; ++i)
        hItem = tree.GetNextSiblingItem(hItem);
    if (hItem == nullptr)
        return;
    tree.ExpandCompletely(hItem);
    int nBelow = 0;
    const std::function<void(HTREEITEM)> count = [&](HTREEITEM h) {
        for (HTREEITEM c = tree.GetChildItem(h); c != nullptr; c = tree.GetNextSiblingItem(c)) {
            ++nBelow;
            count(c);
        }
    };
    count(hItem);
    CString text;
    text.Format("%d", nBelow);
    appfixture::Note("expanded", text);
}

const appfixture::Verb kVerbs[] = {{"tree", NoteTree}, {"expand", Expand}};

CString Text(UINT nId, const char* pszDefault)
{
    const CString text = DllLoadString(nId);
    return text.IsEmpty() ? CString(pszDefault) : text;
}

} // namespace

CRKPApp::CRKPApp() : CSuiteApp(suite::EarlierDialogs(), kProgram, m_cmdLine) {}

CRKPApp::~CRKPApp() = default;

CRKPApp* CRKPApp::Get()
{
    return dynamic_cast<CRKPApp*>(AfxGetApp());
}

CMainFrame* CRKPApp::GetMainFrame() const
{
    return dynamic_cast<CMainFrame*>(m_pMainWnd);
}

bool CRKPApp::CreateMainWindow()
{
    auto* pTemplate = new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CRKPDoc), RUNTIME_CLASS(CMainFrame),
                                             RUNTIME_CLASS(CRKPView));
    AddDocTemplate(pTemplate);
    if (pTemplate->OpenDocumentFile(nullptr) == nullptr || GetMainFrame() == nullptr)
        return false;
    GetMainFrame()->SetWindowText(Text(IDS_APP_TITLE, "Relkeeper"));
    return true;
}

void CRKPApp::StartProgram()
{
    if (!m_cmdLine.LogsOnFromCommandLine())
        return;
    srvlink::CRZServer* pServer = LogOn(m_cmdLine.m_strServer, m_cmdLine.m_strUser, m_cmdLine.m_strPassword);
    // The log-on served the window's events: the frame may have gone.
    if (pServer == nullptr || !IsMainWindowOpen())
        return;
    OpenRelationship(pServer, m_cmdLine.m_strRelationship);
}

srvlink::CRZServer* CRKPApp::LogOn(const CString& strServer, const CString& strUser, const CString& strPassword)
{
    srvlink::CDataManager* pManager = srvlink::CDataManager::InitInstance();
    auto loggedOn = std::make_shared<int>(0);
    CString text;
    text.Format(Text(IDS_CONNECTING, "Logging on to the server \"%s\"..."), strServer.GetString());
    const std::string server(strServer.GetString()), user(strUser.GetString()), password(strPassword.GetString());
    const srvlink::CallWait ended = srvlink::RunCallWaiting(
        [pManager, server, user, password, loggedOn] {
            // The failure is told in one box of the program's own.
            srvlink::KeptReports quiet;
            *loggedOn = pManager->LogToServer(server.c_str(), user.c_str(), password.c_str());
        },
        0, server.c_str(), Text(IDS_APP_TITLE, "Relkeeper").GetString(), text.GetString());
    m_pServer = ended == srvlink::CallWait::Ended && *loggedOn != 0 ? pManager->GetServer() : nullptr;
    if (m_pServer == nullptr)
        AfxMessageBox(Text(IDS_LOGON_FAILED, "The log-on to the server failed."), MB_OK | MB_ICONEXCLAMATION);
    return m_pServer;
}

bool CRKPApp::LogOnAndOpen(const CString& strServer, const CString& strUser, const CString& strPassword,
                           const CString& strRelationship)
{
    srvlink::CRZServer* pServer = LogOn(strServer, strUser, strPassword);
    if (pServer == nullptr || !IsMainWindowOpen())
        return false;
    return strRelationship.IsEmpty() || OpenRelationship(pServer, strRelationship);
}

bool CRKPApp::OpenRelationship(srvlink::CRZServer* pServer, const CString& strName)
{
    srvlink::CDataManager* pManager = srvlink::CDataManager::InitInstance();
    CMapStringToPtr* pDefs = pManager->GetRelationshipDefs(1);
    void* pDef = nullptr;
    CMainFrame* pFrame = GetMainFrame();
    CRKPView* pView = pFrame ? pFrame->GetRelView() : nullptr;
    if (pDefs == nullptr || !pDefs->Lookup(strName, pDef) || pView == nullptr) {
        CString text;
        text.Format(Text(IDS_NO_RELATIONSHIP, "The server has no relationship \"%s\"."), strName.GetString());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!pView->OpenRelationship(pServer, static_cast<srvlink::CRZRelationDef*>(pDef), FALSE))
        return false;
    // For the test fixture: which relationship, and how many instances it shows.
    int nInstances = 0;
    for (HTREEITEM h = pView->GetTreeCtrl().GetRootItem(); h != nullptr; h = pView->GetTreeCtrl().GetNextSiblingItem(h))
        ++nInstances;
    CString strOpened;
    strOpened.Format("%s\t%d", strName.GetString(), nInstances);
    appfixture::Note("opened", strOpened);
    return true;
}

void CRKPApp::InstallTestFixture()
{
    appfixture::Install("RELKEEPER");
}

void CRKPApp::StartTestFixture()
{
    appfixture::Start(kVerbs);
}

void CRKPApp::StopTestFixture()
{
    appfixture::Stop();
}

int CRKPApp::ExitInstance()
{
    // The view never deletes the server object: the data manager disconnects it.
    srvlink::CDataManager* pManager = srvlink::CDataManager::dataManager;
    if (pManager != nullptr && pManager->IsConnected())
        pManager->Disconnect(false);
    m_pServer = nullptr;
    return CSuiteApp::ExitInstance();
}

} // namespace relkeeper
