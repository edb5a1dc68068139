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
#include <suiteprogramcore/canswerwatch.h>
#include <suiteserverwatch/serverwatch.h>

#include <utils/resourcedll.h>

#include <afx/cdocument.h>
#include <toolkit/sectreectrl.h>
#include <afx/msgbox.h>

#include <QHeaderView>
#include <QPoint>
#include <QRect>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>
#include <functional>
#include <istream>
#include <iterator>
#include <memory>
#include <string>

namespace relkeeper {

namespace {

// The program's side of the test fixture (below, after its verbs).
extern const appfixture::ProgramFixture kFixture;

// The program goes on without its resource library (its texts then English).
const suite::SuiteProgram kProgram = [] {
    suite::SuiteProgram program;
    program.pszResourceLibrary = "RelkeeperRes.dll";
    program.nTitle = IDS_APP_TITLE;
    program.pszDefaultTitle = "Relkeeper";
    program.pszHelpSet = "Relkeeper";
    program.ePassword = suite::SuiteProgram::Password::ForStart;
    program.pFixture = &kFixture;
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

CRKPView* View()
{
    CRKPApp* pApp = CRKPApp::Get();
    CMainFrame* pFrame = pApp ? pApp->GetMainFrame() : nullptr;
    return pFrame ? pFrame->GetRelView() : nullptr;
}

// "rows": every item of the tree, "row\t<depth>\t<name>\t<value>\t<selected>",
// then "rows\tend".
void NoteRows(std::istream&)
{
    if (CRKPView* pView = View()) {
        SECTreeCtrl& tree = pView->GetTreeCtrl();
        const std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM hFirst, int nDepth) {
            for (HTREEITEM h = hFirst; h != nullptr; h = tree.GetNextSiblingItem(h)) {
                CString strLine;
                strLine.Format("%d\t%s\t%s\t%d", nDepth, tree.GetItemText(h).GetString(),
                               tree.GetItemString(h, 2).GetString(),
                               (tree.GetItemState(h, TVIS_SELECTED) & TVIS_SELECTED) ? 1 : 0);
                appfixture::Note("row", strLine);
                walk(tree.GetChildItem(h), nDepth + 1);
            }
        };
        walk(tree.GetRootItem(), 0);
    }
    appfixture::Note("rows", "end");
}

// "cell <column> <name>/<name>/...": where the cell of the item reached by
// the names of column 0 from the top shows on the screen (scrolled into
// view), "rect\t<x>\t<y>\t<width>\t<height>"; nothing for no such item.
void NoteCell(std::istream& args)
{
    int nCol = 0;
    std::string path;
    args >> nCol >> path;
    CRKPView* pView = View();
    if (pView == nullptr)
        return;
    SECTreeCtrl& tree = pView->GetTreeCtrl();
    HTREEITEM hItem = nullptr;
    HTREEITEM hLevel = tree.GetRootItem();
    for (size_t from = 0; from <= path.size();) {
        const size_t slash = std::min(path.find('/', from), path.size());
        const CString strName(path.substr(from, slash - from).c_str());
        hItem = nullptr;
        for (HTREEITEM h = hLevel; h != nullptr; h = tree.GetNextSiblingItem(h))
            if (tree.GetItemText(h) == strName) {
                hItem = h;
                break;
            }
        if (hItem == nullptr)
            return;
        hLevel = tree.GetChildItem(hItem);
        from = slash + 1;
    }
    auto* pTree = qobject_cast<QTreeWidget*>(tree.GetWidget());
    QTreeWidgetItem* pItem = CTreeCtrl::ItemOf(hItem);
    if (pTree == nullptr || pItem == nullptr)
        return;
    pTree->scrollToItem(pItem);
    const QRect row = pTree->visualItemRect(pItem);
    const int x = pTree->header()->sectionViewportPosition(nCol);
    const QPoint at = pTree->viewport()->mapToGlobal(QPoint(x, row.top()));
    appfixture::NoteRect("rect", at.x(), at.y(), pTree->header()->sectionSize(nCol), row.height());
}

// "pending": "pending\t1" while changes wait to be saved, else "pending\t0".
void NotePending(std::istream&)
{
    CRKPView* pView = View();
    appfixture::Note("pending", pView != nullptr && pView->IsModified() ? "1" : "0");
}

const appfixture::Verb kVerbs[] = {
    {"tree", NoteTree}, {"expand", Expand}, {"rows", NoteRows}, {"cell", NoteCell}, {"pending", NotePending}};

const appfixture::ProgramFixture kFixture{"RELKEEPER", kVerbs, std::size(kVerbs)};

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
    if (!OpenSingleDocument(IDR_MAINFRAME, RUNTIME_CLASS(CRKPDoc), RUNTIME_CLASS(CMainFrame),
                            RUNTIME_CLASS(CRKPView)) ||
        GetMainFrame() == nullptr)
        return false;
    // The program's title alone until a relationship is open; then the
    // framework's "Relkeeper - CustXref".
    if (CDocument* pDoc = GetMainFrame()->GetActiveDocument())
        pDoc->SetTitle("");
    if (CRKPView* pView = GetMainFrame()->GetRelView())
        pView->SetProgress(GetMainFrame());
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
    StopServerWatch();
    if (srvlink::CRZServer* pHeld = pManager->GetServer()) {
        if (pHeld->name(srvlink::RZ_NAME_FORM) == strServer) {
            // A server object that took itself for connected would keep the
            // dead session's references: the log-on again opens a new session
            // (the object, its relationship service and the view's pending
            // edits stay).
            pHeld->abort();
        } else if (CMainFrame* pFrame = GetMainFrame()) {
            // Another server: the object leaves this one with its services,
            // and the view what it showed of it (its edits were asked about).
            if (CRKPView* pView = View())
                pView->ClearInstances();
            pFrame->ForgetServer();
        }
    }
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
    if (m_pServer == nullptr) {
        // A failed log-on takes the data manager's server object along.
        if (CMainFrame* pFrame = GetMainFrame())
            pFrame->ForgetServer();
        AfxMessageBox(Text(IDS_LOGON_FAILED, "The log-on to the server failed."), MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    StartServerWatch(strServer);
    return m_pServer;
}

void CRKPApp::StartServerWatch(const CString& strServer)
{
    m_bServerSilent = false;
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame == nullptr)
        return;
    const HWND hFrame = pFrame->GetSafeHwnd();
    const std::string server(strServer.GetString());
    m_pServerWatch = suite::WatchServer(
        server, [hFrame](bool bAnswering) { ::PostMessage(hFrame, WM_RKP_SERVER_STATE, bAnswering ? 1 : 0, 0); });
}

void CRKPApp::StopServerWatch()
{
    if (m_pServerWatch != nullptr)
        m_pServerWatch->Stop();
    m_pServerWatch.reset();
}

void CRKPApp::OnServerState(bool bAnswering)
{
    if (m_pServerWatch == nullptr || bAnswering == !m_bServerSilent)
        return;
    m_bServerSilent = !bAnswering;
    // One box for the change; a save under way waits on in its busy window.
    AfxMessageBox(bAnswering ? Text(IDS_SERVER_BACK, "The server answers again.")
                             : Text(IDS_SERVER_SILENT, "The server does not answer. A save waits until it answers "
                                                       "again or its calls time out; the changes stay pending."),
                  MB_OK | (bAnswering ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
}

bool CRKPApp::LogOnAndOpen(const CString& strServer, const CString& strUser, const CString& strPassword,
                           const CString& strRelationship)
{
    srvlink::CRZServer* pServer = LogOn(strServer, strUser, strPassword);
    if (pServer == nullptr || !IsMainWindowOpen())
        return false;
    // Without a relationship named, the one shown stays with its pending
    // edits, now on the new session.
    if (strRelationship.IsEmpty()) {
        if (CRKPView* pView = View(); pView != nullptr && pView->GetRelService() != nullptr)
            return pView->Reconnect(pServer) != FALSE;
        return true;
    }
    return OpenRelationship(pServer, strRelationship);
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
    if (!pFrame->OpenRelationship(pServer, static_cast<srvlink::CRZRelationDef*>(pDef)))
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

void CRKPApp::ServerDisconnected()
{
    StopServerWatch();
    m_bServerSilent = false;
    m_pServer = nullptr;
}

int CRKPApp::ExitInstance()
{
    StopServerWatch();
    // The view never deletes the server object: the data manager disconnects it.
    srvlink::CDataManager* pManager = srvlink::CDataManager::dataManager;
    if (pManager != nullptr && pManager->IsConnected())
        pManager->Disconnect(false);
    m_pServer = nullptr;
    return CSuiteApp::ExitInstance();
}

} // namespace relkeeper
