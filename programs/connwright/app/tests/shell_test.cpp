// Connwright's windows on an application object started to its main frame
// (no console): the connector windows' tabs per broker kind and their
// rebuilding, the titles, the answers of the file saves (every page must
// agree, the modified mark goes only after a written file, Cancel in the
// status window is a failure, Save As keeps the old file and name after a
// failure) and the close question. Connectors encrypt with the stand-in
// cipher. The main window with a connector window is rendered to a PNG.
#include <connwrightapp/cchildframe.h>
#include <connwrightapp/cconnwrightapp.h>
#include <connwrightapp/cmainframe.h>
#include <connwrightpages/csuppboviewbrakko.h>

#include <suiteprogramcore/cinstancelink.h>
#include <connwrightcore/connwrightids.h>
#include <connwrightcore/cztserver.h>
#include <connwrightdoc/cconnwrightdoc.h>
#include <connwrightdoc/cconnwrightview.h>
#include <connwrightdialogs/cdlgfilename.h>
#include <connwrightdialogs/cnewconnector.h>
#include <connwrightpages/cassocmapsview.h>
#include <connwrightpages/crespropview.h>
#include <connwrightpages/pagefactory.h>
#include <connwrightpropgrid/cuserpropsview.h>
#include <connwrightpropgrid/propgridpages.h>
#include <connwrightwizard/cappptemplatewizard.h>

#include "connwrightdialogsres.h"
#include "connwrightpropgridres.h"

#include <connwrighttest/recordinghost.h>

#include <qvcommon2/qvsplash.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/crzconnectorxml.h>
#include <srvlink2/qvproperty.h>
#include <srvlink2/srvlink2.h>
#include <testsupport/runonapp.h>
#include <testsupport/standincipher.h>

#include <afx/cmodalscript.h>
#include <afx/msgboxscript.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>
#include <testsupport/files.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using connwright::CChildFrame;
using connwright::CConnwrightApp;
using connwright::CConnwrightDoc;
using connwright::CConnwrightView;
using srvlink2::CRZConnectorXML;
using TestConnector = testsupport::WithStandInCipher<CRZConnectorXML>;

// The server link with the console's answers scripted: connected or not,
// and nothing reaches a console.
using connwrighttest::ScriptedServer;

// The application with scripted answers in place of the save dialogs.
class TestApp : public CConnwrightApp {
public:
    connwright::CZTServer& GetServer() override { return m_scriptedServer; }
    ScriptedServer m_scriptedServer;

    bool ChooseSaveFile(const CString& /*strName*/, CString& strPath) override
    {
        ++m_nFileQuestions;
        strPath = m_strNextPath;
        return !strPath.IsEmpty();
    }
    bool ChooseSaveAsFile(const CString& strName, CString& strPath, bool& bRename) override
    {
        // The program's own question, answered through a modal script.
        if (m_bRealSaveAs)
            return CConnwrightApp::ChooseSaveAsFile(strName, strPath, bRename);
        ++m_nFileQuestions;
        strPath = m_strNextPath;
        bRename = m_bRename;
        return !strPath.IsEmpty();
    }
    bool ChooseSaveProject(const CString&, CString&) override { return false; }
    bool IsProjectMode() override { return false; }
    bool RunSaveStatus(const CString& /*strMessage*/, const std::function<bool()>& write) override
    {
        return m_bCancelStatus ? false : write();
    }
    // No document can be made while the test says so.
    CConnwrightDoc* OpenDocument(CRZConnectorXML* pConnector, bool bByProject, const CString& strProject) override
    {
        return m_bRefuseDocuments ? nullptr : CConnwrightApp::OpenDocument(pConnector, bByProject, strProject);
    }
    bool m_bRefuseDocuments = false;

    CString m_strNextPath;
    bool m_bRename = false;
    bool m_bCancelStatus = false;
    bool m_bRealSaveAs = false;
    int m_nFileQuestions = 0;
};

TestApp* g_pApp = nullptr;

// A page whose answers the test sets, counting the questions.
class CScriptedPage : public CConnwrightView {
    DECLARE_DYNCREATE(CScriptedPage)
public:
    bool SaveToConnector(CConnwrightDoc*) override
    {
        ++m_nSaves;
        return m_bStores;
    }
    bool ValidatePage(CConnwrightDoc*) override
    {
        ++m_nChecks;
        return m_bValid;
    }
    bool m_bStores = true;
    bool m_bValid = true;
    int m_nSaves = 0;
    int m_nChecks = 0;
};

IMPLEMENT_DYNCREATE(CScriptedPage, CConnwrightView)

void Pump()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

class ShellTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("connwright-shell-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
        g_pApp->m_strNextPath.Empty();
        g_pApp->m_bRename = false;
        g_pApp->m_bCancelStatus = false;
        g_pApp->m_nFileQuestions = 0;
        g_pApp->m_askSaveChanges = [this](const CString&, const CString&, unsigned nOptions) {
            m_options.push_back(nOptions);
            return m_nAnswer;
        };
    }
    void TearDown() override
    {
        for (CConnwrightDoc* pDoc : g_pApp->GetDocuments()) {
            pDoc->SetModifiedFlag(FALSE);
            if (auto* pFrame = Frame(pDoc))
                pFrame->QueryClose();
        }
        Pump();
        g_pApp->m_askSaveChanges = nullptr;
        fs::remove_all(m_folder);
    }

    // The values the pages require before a save: the required standard
    // properties and the data handler of the default JMS events.
    static void FillRequired(CRZConnectorXML* pConnector)
    {
        pConnector->SetStdProperty("AdminQueueName", "admin.queue", false);
        pConnector->SetStdProperty("AgentURL", "http://127.0.0.1/agent", false);
        pConnector->AddDataHandlerProp("MimeType", "text/xml");
        pConnector->AddDataHandlerProp("DHClass", "org.example.XmlHandler");
        pConnector->RemoveState(CConnwrightDoc::kStateModified);
    }
    CConnwrightDoc* Open(const char* pszName, int nBroker, const char* pszProject = "")
    {
        auto* pConnector = new TestConnector(pszName, "", static_cast<CRZConnectorXML::_E_BROKER_TYPE>(nBroker), 0);
        FillRequired(pConnector);
        CString strProject = pszProject;
        pConnector->SetConnProjectName(strProject);
        CConnwrightDoc* pDoc = g_pApp->OpenDocument(pConnector, false, CString());
        Pump();
        return pDoc;
    }
    static CChildFrame* Frame(CConnwrightDoc* pDoc) { return dynamic_cast<CChildFrame*>(pDoc->GetPageHost()); }
    static std::vector<std::string> Labels(CChildFrame* pFrame)
    {
        std::vector<std::string> labels;
        for (int i = 0; i < pFrame->GetPageCount(); ++i)
            labels.emplace_back(pFrame->GetTabLabel(i).GetString());
        return labels;
    }
    // A scripted page in a tab of the document's window, shown once or not.
    CScriptedPage* AddScriptedPage(CConnwrightDoc* pDoc, bool bShown)
    {
        CChildFrame* pFrame = Frame(pDoc);
        CCreateContext context;
        context.m_pCurrentDoc = pDoc;
        auto* pPage = static_cast<CScriptedPage*>(RUNTIME_CLASS(CScriptedPage)->CreateObject());
        if (!pPage->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 1, 1), &pFrame->GetTabs(), 0xEA00 + m_nPages++,
                           &context))
            return nullptr;
        pFrame->GetTabs().AddTab(pPage, "Scripted");
        pPage->m_bInitialised = bShown;
        return pPage;
    }
    // After a repository file naming Orders, Billing and Shipping while
    // pOpen (Billing) was open: pOpen first of three windows, Orders and
    // Shipping unmodified with the server broker's tabs.
    static void ExpectOpenedBeside(CConnwrightDoc* pOpen);
    CString Results() { return g_pApp->GetMainFrame()->GetResultsView().GetText(); }
    CString Path(const char* pszName) { return CString((m_folder / pszName).c_str()); }

    fs::path m_folder;
    std::vector<unsigned> m_options;
    int m_nAnswer = IDCANCEL;
    int m_nPages = 0;
};

const std::vector<std::string> kServerBrokerTabs = {"Standard Properties",
                                                    "Connector-Specific Properties",
                                                    "Supported Business Objects",
                                                    "Associated Maps",
                                                    "Resources",
                                                    "Trace/Log Files",
                                                    "Messaging",
                                                    "Data Handler"};
const std::vector<std::string> kOtherBrokerTabs = {"Standard Properties", "Connector-Specific Properties",
                                                   "Supported Business Objects", "Trace/Log Files", "Data Handler"};

// The pages' classes in tab order, per broker kind.
void ShellTest::ExpectOpenedBeside(CConnwrightDoc* pOpen)
{
    const std::vector<CConnwrightDoc*> docs = g_pApp->GetDocuments();
    ASSERT_EQ(docs.size(), 3u);
    EXPECT_EQ(docs[0], pOpen);
    for (const char* pszName : {"Orders", "Shipping"}) {
        CConnwrightDoc* pDoc = g_pApp->FindDocument(pszName, 0);
        ASSERT_NE(pDoc, nullptr) << pszName;
        EXPECT_FALSE(pDoc->IsModified());
        EXPECT_EQ(Labels(Frame(pDoc)), kServerBrokerTabs);
    }
}

std::vector<CRuntimeClass*> ServerBrokerClasses()
{
    using connwright::EConnectorPage;
    using connwright::GetConnectorPageClass;
    return {connwright::StandardPropertiesPageClass(),           connwright::SpecificPropertiesPageClass(),
            GetConnectorPageClass(EConnectorPage::SupportedBOs), GetConnectorPageClass(EConnectorPage::AssocMaps),
            GetConnectorPageClass(EConnectorPage::Resources),    GetConnectorPageClass(EConnectorPage::LogTrace),
            GetConnectorPageClass(EConnectorPage::Messaging),    GetConnectorPageClass(EConnectorPage::DataHandler)};
}

std::vector<CRuntimeClass*> OtherBrokerClasses()
{
    using connwright::EConnectorPage;
    using connwright::GetConnectorPageClass;
    return {connwright::StandardPropertiesPageClass(), connwright::SpecificPropertiesPageClass(),
            RUNTIME_CLASS(connwright::CSuppBOViewBrakko), GetConnectorPageClass(EConnectorPage::LogTrace),
            GetConnectorPageClass(EConnectorPage::DataHandler)};
}

TEST_F(ShellTest, EachBrokerKindHasItsTabsAndTheFirstIsInFront)
{
    struct Case {
        int nBroker;
        const std::vector<std::string>* pTabs;
        std::vector<CRuntimeClass*> classes;
    };
    const Case cases[] = {{0, &kServerBrokerTabs, ServerBrokerClasses()},
                          {1, &kOtherBrokerTabs, OtherBrokerClasses()},
                          {2, &kOtherBrokerTabs, OtherBrokerClasses()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nBroker);
        CConnwrightDoc* pDoc = Open(("Conn" + std::to_string(c.nBroker)).c_str(), c.nBroker);
        ASSERT_NE(pDoc, nullptr);
        CChildFrame* pFrame = Frame(pDoc);
        ASSERT_NE(pFrame, nullptr);
        EXPECT_EQ(Labels(pFrame), *c.pTabs);
        int nActive = -1;
        EXPECT_TRUE(pFrame->GetTabs().GetActiveTab(nActive));
        EXPECT_EQ(nActive, 0);
        for (int i = 0; i < pFrame->GetPageCount(); ++i) {
            ASSERT_NE(pFrame->GetPage(i), nullptr);
            EXPECT_TRUE(pFrame->GetPage(i)->m_bInitialised) << i;
            EXPECT_EQ(pFrame->GetPage(i)->GetDocument(), pDoc) << i;
            ASSERT_LT(static_cast<size_t>(i), c.classes.size());
            EXPECT_TRUE(pFrame->GetPage(i)->IsKindOf(c.classes[static_cast<size_t>(i)])) << i;
        }
        // The page in front is the frame's active view.
        EXPECT_EQ(pFrame->GetActiveView(), pFrame->GetPage(0));
    }
}

TEST_F(ShellTest, ChangingTheBrokerKindReplacesOnlyTheBrokerPages)
{
    CConnwrightDoc* pDoc = Open("Orders", 0);
    CChildFrame* pFrame = Frame(pDoc);
    ASSERT_NE(pFrame, nullptr);
    CConnwrightView* pStandard = pFrame->GetPage(0);
    CConnwrightView* pSpecific = pFrame->GetPage(1);
    pDoc->SetBrokerType(1);
    pDoc->RebuildPages();
    Pump();
    EXPECT_EQ(Labels(pFrame), kOtherBrokerTabs);
    EXPECT_EQ(pFrame->GetPage(0), pStandard);
    EXPECT_EQ(pFrame->GetPage(1), pSpecific);
    EXPECT_TRUE(pFrame->GetPage(2)->IsKindOf(RUNTIME_CLASS(connwright::CSuppBOViewBrakko)));
    EXPECT_EQ(pDoc->GetTitle().Find("Tornix - Orders"), 0);
    pDoc->SetBrokerType(0);
    pDoc->RebuildPages();
    EXPECT_EQ(Labels(pFrame), kServerBrokerTabs);
}

TEST_F(ShellTest, TitleShowsBrokerNameModifiedMarkAndProject)
{
    struct Case {
        int nBroker;
        const char* pszProject;
        bool bModified;
        const char* pszTitle;
    };
    const Case cases[] = {
        {0, "P1", true, "HBX - Orders* : P1"}, {0, "P1", false, "HBX - Orders : P1"},    {0, "", true, "HBX - Orders*"},
        {1, "P1", true, "Tornix - Orders*"},   {2, "P1", false, "Halvex - Orders : P1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszTitle);
        CConnwrightDoc* pDoc = Open("Orders", c.nBroker, c.pszProject);
        ASSERT_NE(pDoc, nullptr);
        pDoc->SetModifiedFlag(c.bModified);
        EXPECT_EQ(pDoc->GetTitle(), c.pszTitle);
        EXPECT_EQ(pDoc->IsModified() != FALSE, c.bModified);
        // Renaming in another case changes nothing.
        EXPECT_TRUE(pDoc->Rename("ORDERS"));
        EXPECT_EQ(pDoc->GetName(), "Orders");
        pDoc->SetModifiedFlag(FALSE);
        Frame(pDoc)->QueryClose();
        Pump();
    }
}

TEST_F(ShellTest, FileSaveSucceedsOnlyWhenEveryShownPageAgreesAndTheFileIsWritten)
{
    CConnwrightDoc* pDoc = Open("Orders", 0);
    ASSERT_NE(pDoc, nullptr);
    auto* pView = Frame(pDoc)->GetPage(0);
    const CString strPath = Path("orders.cfg");
    pDoc->SetFilePath(strPath);

    // A shown page that cannot store its values: nothing written, still modified.
    CScriptedPage* pRefusing = AddScriptedPage(pDoc, true);
    ASSERT_NE(pRefusing, nullptr);
    pRefusing->m_bStores = false;
    pDoc->SetModifiedFlag(TRUE);
    EXPECT_FALSE(pView->OnFileSave());
    EXPECT_EQ(pRefusing->m_nSaves, 1) << Results().GetString();
    EXPECT_FALSE(fs::exists(strPath.GetString()));
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_NE(Results().Find("was not saved"), -1);

    // A page never shown is not asked.
    pRefusing->m_bInitialised = false;
    // Cancel in the status window: a failure, nothing written.
    g_pApp->m_bCancelStatus = true;
    EXPECT_FALSE(pView->OnFileSave());
    EXPECT_EQ(pRefusing->m_nSaves, 1);
    EXPECT_FALSE(fs::exists(strPath.GetString()));
    EXPECT_TRUE(pDoc->IsModified());
    g_pApp->m_bCancelStatus = false;

    // A file that cannot be written: still modified.
    pDoc->SetFilePath(Path("missing/folder/orders.cfg"));
    EXPECT_FALSE(pView->OnFileSave());
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_NE(pDoc->GetTitle().Find('*'), -1);

    // Written: the modified mark goes, without a question (the file is known).
    pDoc->SetFilePath(strPath);
    {
        CMessageBoxScript boxes;
        EXPECT_TRUE(pView->OnFileSave()) << Results().GetString() << Results().GetString();
    }
    EXPECT_TRUE(fs::exists(strPath.GetString()));
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(pDoc->GetTitle(), "HBX - Orders");
    EXPECT_EQ(g_pApp->m_nFileQuestions, 0);
    EXPECT_NE(Results().Find("was saved to its file"), -1);

    // What was written reads back as the same connector.
    TestConnector reread("", "", CRZConnectorXML::HBX_BROKER, 0);
    CString strCopy = strPath;
    EXPECT_TRUE(reread.LoadConnectorXML(strCopy));
    EXPECT_EQ(reread.GetConnectorName(), "Orders");
}

TEST_F(ShellTest, EveryPageIsCheckedAndOneRefusalStopsTheSave)
{
    CConnwrightDoc* pDoc = Open("Orders", 0);
    CScriptedPage* pFirst = AddScriptedPage(pDoc, true);
    CScriptedPage* pSecond = AddScriptedPage(pDoc, false);
    ASSERT_NE(pSecond, nullptr);
    pFirst->m_bValid = false;
    EXPECT_FALSE(pDoc->ValidatePages());
    EXPECT_EQ(pFirst->m_nChecks, 1);
    EXPECT_EQ(pSecond->m_nChecks, 1);

    g_pApp->m_strNextPath = Path("orders.cfg");
    pDoc->SetModifiedFlag(TRUE);
    EXPECT_FALSE(Frame(pDoc)->GetPage(0)->OnFileSave());
    EXPECT_EQ(g_pApp->m_nFileQuestions, 0);
    EXPECT_EQ(pFirst->m_nSaves, 0);
    EXPECT_FALSE(fs::exists(g_pApp->m_strNextPath.GetString()));
    EXPECT_NE(Results().Find("a page refused"), -1);

    // Accepted: the first save asks for the file and keeps it.
    pFirst->m_bValid = true;
    EXPECT_TRUE(Frame(pDoc)->GetPage(0)->OnFileSave());
    EXPECT_EQ(g_pApp->m_nFileQuestions, 1);
    EXPECT_EQ(pDoc->GetFilePath(), g_pApp->m_strNextPath);
    EXPECT_EQ(pFirst->m_nSaves, 1);
    EXPECT_EQ(pSecond->m_nSaves, 0);
}

TEST_F(ShellTest, SaveAsKeepsTheOldFileAndNameAfterAFailedSave)
{
    CConnwrightDoc* pDoc = Open("Orders", 0);
    const CString strOldPath = Path("orders.cfg");
    pDoc->SetFilePath(strOldPath);
    pDoc->SetModifiedFlag(TRUE);
    CConnwrightView* pView = Frame(pDoc)->GetPage(0);

    g_pApp->m_strNextPath = Path("missing/Renamed.cfg");
    g_pApp->m_bRename = true;
    EXPECT_FALSE(pView->OnSaveAsFile());
    EXPECT_EQ(pDoc->GetFilePath(), strOldPath);
    EXPECT_EQ(pDoc->GetName(), "Orders");
    EXPECT_EQ(pDoc->GetConnector()->GetConnectorName(), "Orders");
    EXPECT_EQ(pDoc->GetTitle(), "HBX - Orders*");

    g_pApp->m_strNextPath = Path("Renamed.cfg");
    EXPECT_TRUE(pView->OnSaveAsFile());
    EXPECT_EQ(pDoc->GetFilePath(), g_pApp->m_strNextPath);
    EXPECT_EQ(pDoc->GetName(), "Renamed");
    EXPECT_EQ(pDoc->GetTitle(), "HBX - Renamed");
    EXPECT_TRUE(fs::exists(g_pApp->m_strNextPath.GetString()));
}

TEST_F(ShellTest, CloseQuestionKeepsTheWindowOnCancelAndAsksNothingWhenUnchanged)
{
    CConnwrightDoc* pDoc = Open("Orders", 2);
    EXPECT_TRUE(Frame(pDoc)->QueryClose());
    Pump();
    EXPECT_TRUE(m_options.empty());
    EXPECT_TRUE(g_pApp->GetDocuments().empty());

    pDoc = Open("Orders", 2);
    pDoc->SetModifiedFlag(TRUE);
    m_nAnswer = IDCANCEL;
    EXPECT_FALSE(Frame(pDoc)->QueryClose());
    Pump();
    ASSERT_EQ(g_pApp->GetDocuments().size(), 1u);
    EXPECT_TRUE(pDoc->IsModified());
    // Without the console only a save to a file is offered (Yes, No, Cancel).
    EXPECT_EQ(m_options, (std::vector<unsigned>{3}));

    // A save that fails keeps the window too.
    m_nAnswer = IDYES;
    g_pApp->m_strNextPath = Path("missing/orders.cfg");
    EXPECT_FALSE(Frame(pDoc)->QueryClose());
    Pump();
    EXPECT_EQ(g_pApp->GetDocuments().size(), 1u);

    m_nAnswer = IDNO;
    EXPECT_TRUE(Frame(pDoc)->QueryClose());
    Pump();
    EXPECT_TRUE(g_pApp->GetDocuments().empty());
}

TEST_F(ShellTest, SaveAllToFilesGivesEveryBrokerKindItsFileAndWritesThemAll)
{
    const fs::path before = fs::current_path();
    fs::current_path(m_folder);
    std::vector<CConnwrightDoc*> docs = {Open("Orders", 0), Open("Orders", 1), Open("Orders", 2)};
    for (CConnwrightDoc* pDoc : docs)
        pDoc->SetModifiedFlag(TRUE);

    // The table cancelled: nothing is written.
    {
        CModalScript script;
        g_pApp->SaveAllToFiles();
        ASSERT_EQ(script.GetDialogs().size(), 1u);
        EXPECT_EQ(script.GetDialogs()[0].result, IDCANCEL);
    }
    EXPECT_FALSE(fs::exists(m_folder / "Orders.cfg"));

    const auto table = g_pApp->m_saveAllDialog;
    std::vector<connwright::SaveAllRow> shown;
    g_pApp->m_saveAllDialog = [&shown](std::vector<connwright::SaveAllRow>& rows, bool bProjects) {
        EXPECT_FALSE(bProjects);
        shown = rows;
        return true;
    };
    g_pApp->SaveAllToFiles();
    g_pApp->m_saveAllDialog = table;
    fs::current_path(before);

    const char* const files[] = {"Orders.cfg", "Orders_Tornix.cfg", "Orders_Halvex.cfg"};
    ASSERT_EQ(shown.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(files[i]);
        EXPECT_EQ(shown[i].m_strConnector, "Orders");
        EXPECT_EQ(fs::path(shown[i].m_strTarget.GetString()), m_folder / files[i]);
        EXPECT_TRUE(fs::exists(m_folder / files[i]));
        EXPECT_EQ(docs[i]->GetFilePath(), shown[i].m_strTarget);
        EXPECT_FALSE(docs[i]->IsModified());
    }
    EXPECT_NE(Results().Find("All connectors were saved."), -1);
}

// A second start's request: a text without both line feeds, or without a
// project, opens nothing; either way its entry in the table goes. A request
// for a new connector opens the new connector of that project.
TEST_F(ShellTest, OpenRequestsOpenOnlyWhatAWellFormedRequestNames)
{
    std::vector<CString> asked;
    const auto dialog = g_pApp->m_newConnectorDialog;
    g_pApp->m_newConnectorDialog = [&asked](const CString& strProject, connwright::NewConnectorChoice& choice) {
        asked.push_back(strProject);
        choice.m_strName = "Fresh";
        choice.m_nBrokerType = 0;
        return true;
    };
    for (const char* pszText : {"P1", "\nnew\n", "P1\nnew", "../x\nnew\n"}) {
        SCOPED_TRACE(pszText);
        const unsigned short nAtom = suite::CInstanceLink::AddRequest(pszText);
        ASSERT_NE(nAtom, 0);
        g_pApp->GetMainWnd()->SendMessage(WM_CW_OPEN_REQUEST, nAtom, 0);
        CString strLeft;
        EXPECT_FALSE(suite::CInstanceLink::TakeRequest(nAtom, strLeft));
    }
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(g_pApp->GetDocuments().empty());

    const unsigned short nAtom = suite::CInstanceLink::AddRequest("P1\nnew\n");
    g_pApp->GetMainWnd()->SendMessage(WM_CW_OPEN_REQUEST, nAtom, 0);
    g_pApp->m_newConnectorDialog = dialog;
    Pump();
    EXPECT_EQ(asked, (std::vector<CString>{"P1"}));
    ASSERT_EQ(g_pApp->GetDocuments().size(), 1u);
    CConnwrightDoc* pDoc = g_pApp->GetDocuments()[0];
    EXPECT_EQ(pDoc->GetTitle(), "HBX - Fresh* : P1");
    EXPECT_EQ(Labels(Frame(pDoc)), kServerBrokerTabs);
    // The broker kind's name is the connector's standard property.
    const srvlink2::QvProperty* pBroker = pDoc->GetConnector()->FindStdProperty("BrokerType");
    ASSERT_NE(pBroker, nullptr);
    EXPECT_EQ(pBroker->GetValue(), "HBX");
}

// A lost console connection keeps the windows, so that they can be saved to files.
TEST_F(ShellTest, LostConnectionKeepsTheWindowsOpen)
{
    CConnwrightDoc* pDoc = Open("Orders", 0, "P1");
    CMessageBoxScript boxes;
    g_pApp->GetMainWnd()->SendMessage(srvlink2::WM_RZ_SERVER_DISCONNECTED, 2, 0);
    Pump();
    EXPECT_EQ(boxes.GetCount(), 1);
    ASSERT_EQ(g_pApp->GetDocuments().size(), 1u);
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_NE(Results().Find("connection to the console was lost"), -1);
    EXPECT_NE(g_pApp->GetMainWnd()->GetSafeHwnd(), nullptr);
}

// Saving into a project: the message broker's connectors are files only,
// and a connector without a project that is given none stays modified.
TEST_F(ShellTest, ProjectSavesRefusedBeforeAnythingIsWritten)
{
    g_pApp->m_scriptedServer.m_bUp = true;
    CConnwrightDoc* pBroker = Open("Queue", 1, "P1");
    pBroker->SetModifiedFlag(TRUE);
    EXPECT_FALSE(Frame(pBroker)->GetPage(0)->OnSaveToProject());
    EXPECT_NE(Results().Find("can be saved to a file only"), -1);
    EXPECT_TRUE(pBroker->IsModified());

    CConnwrightDoc* pLoose = Open("Loose", 0);
    pLoose->SetModifiedFlag(TRUE);
    EXPECT_FALSE(Frame(pLoose)->GetPage(0)->OnSaveToProject());
    EXPECT_TRUE(pLoose->IsModified());
    EXPECT_EQ(pLoose->GetTitle(), "HBX - Loose*");

    // Not connected: one message, nothing else.
    g_pApp->m_scriptedServer.m_bUp = false;
    CMessageBoxScript boxes;
    EXPECT_FALSE(Frame(pLoose)->GetPage(0)->OnSaveToProject());
    EXPECT_EQ(boxes.GetCount(), 1);
}

// The close question is the standard Yes, No and Cancel (not the shared
// box's buttons of its own, labelled for another question): connected, Yes
// saves a server-broker window to its project and an application-server
// window to a file.
TEST_F(ShellTest, CloseQuestionIsYesNoCancelAndYesSavesWhereTheConnectorBelongs)
{
    g_pApp->m_scriptedServer.m_bUp = true;
    CConnwrightDoc* pServer = Open("Orders", 0, "P1");
    CConnwrightDoc* pApplication = Open("Orders", 2, "P1");
    pServer->SetModifiedFlag(TRUE);
    pApplication->SetModifiedFlag(TRUE);
    m_nAnswer = IDCANCEL;
    EXPECT_FALSE(Frame(pServer)->QueryClose());
    EXPECT_FALSE(Frame(pApplication)->QueryClose());
    EXPECT_EQ(m_options, (std::vector<unsigned>{3, 3}));

    m_nAnswer = IDYES;
    g_pApp->GetMainFrame()->GetResultsView().Clear();
    g_pApp->m_strNextPath = Path("orders-app.cfg");
    EXPECT_TRUE(Frame(pApplication)->QueryClose());
    Pump();
    EXPECT_TRUE(fs::exists(Path("orders-app.cfg").GetString()));
    g_pApp->m_strNextPath = Path("orders-server.cfg");
    Frame(pServer)->QueryClose();
    Pump();
    EXPECT_FALSE(fs::exists(Path("orders-server.cfg").GetString())) << "Yes went to a file, not to the project";
    EXPECT_NE(Results().Find("Storing the standard properties"), -1) << Results().GetString();
    g_pApp->m_scriptedServer.m_bUp = false;
}

// An XML file opens as a connector of its own; opening it again asks, and
// No keeps the open window and drops what was read.
TEST_F(ShellTest, OpeningAFileAgainAsksAndNoKeepsTheOpenWindow)
{
    CConnwrightDoc* pDoc = Open("Orders", 0);
    const CString strPath = Path("orders.cfg");
    pDoc->SetFilePath(strPath);
    ASSERT_TRUE(Frame(pDoc)->GetPage(0)->OnFileSave());
    pDoc->SetModifiedFlag(FALSE);
    Frame(pDoc)->QueryClose();
    Pump();
    ASSERT_TRUE(g_pApp->GetDocuments().empty());

    ASSERT_TRUE(g_pApp->OpenConnectorFile(strPath, "XML"));
    Pump();
    ASSERT_EQ(g_pApp->GetDocuments().size(), 1u);
    CConnwrightDoc* pOpened = g_pApp->GetDocuments()[0];
    EXPECT_EQ(pOpened->GetFilePath(), strPath);
    EXPECT_FALSE(pOpened->IsModified());
    EXPECT_EQ(pOpened->GetTitle(), "HBX - Orders");
    EXPECT_EQ(Labels(Frame(pOpened)), kServerBrokerTabs);

    CMessageBoxScript boxes;
    boxes.Answer(IDNO);
    EXPECT_FALSE(g_pApp->OpenConnectorFile(strPath, "XML"));
    Pump();
    EXPECT_EQ(boxes.GetCount(), 1);
    ASSERT_EQ(g_pApp->GetDocuments().size(), 1u);
    EXPECT_EQ(g_pApp->GetDocuments()[0], pOpened);

    // Not a connector file at all.
    std::FILE* pFile = std::fopen(Path("notes.cfg").GetString(), "w");
    ASSERT_NE(pFile, nullptr);
    std::fputs("[something]\nkey=value\n", pFile);
    std::fclose(pFile);
    EXPECT_FALSE(g_pApp->OpenConnectorFile(Path("notes.cfg"), "XML"));
    EXPECT_EQ(g_pApp->GetDocuments().size(), 1u);
}

// A repository file of three connectors, one of them open already: two
// windows more and one message. The file is read through the importer's hook.
TEST_F(ShellTest, RepositoryFileOpensTheConnectorsNotOpenYet)
{
    CConnwrightDoc* pOpen = Open("Billing", 0);
    std::vector<CString> kinds;
    const auto importer = g_pApp->m_readConnectorFile;
    g_pApp->m_readConnectorFile = [&kinds](const CString&, const CString& strKind,
                                           std::vector<CRZConnectorXML*>& connectors) {
        kinds.push_back(strKind);
        for (const char* pszName : {"Orders", "Billing", "Shipping"})
            connectors.push_back(new TestConnector(pszName, "", CRZConnectorXML::HBX_BROKER, 12));
        return true;
    };
    CMessageBoxScript boxes;
    EXPECT_TRUE(g_pApp->OpenConnectorFile(Path("all.in"), "in"));
    Pump();
    EXPECT_EQ(kinds, (std::vector<CString>{"in"}));
    EXPECT_EQ(boxes.GetCount(), 1);
    ASSERT_NO_FATAL_FAILURE(ExpectOpenedBeside(pOpen));

    // A file the importer cannot read: one message, nothing opened.
    std::ofstream(Path("broken.in").GetString()) << "no header\n";
    std::ofstream(Path("none.con").GetString()) << "no block\n";
    g_pApp->m_readConnectorFile = [](const CString&, const CString&, std::vector<CRZConnectorXML*>&) { return false; };
    EXPECT_FALSE(g_pApp->OpenConnectorFile(Path("broken.in"), "in"));
    EXPECT_FALSE(g_pApp->OpenConnectorFile(Path("none.con"), "connector"));
    EXPECT_EQ(boxes.GetCount(), 3);
    EXPECT_EQ(g_pApp->GetDocuments().size(), 3u);
    g_pApp->m_readConnectorFile = importer;
}

// The older files of the import's tests and of this folder.
std::string LegacyFixture(const char* pszName)
{
    const std::string strName = pszName;
    return strName.size() > 4 && strName.compare(strName.size() - 4, 4, ".cfg") == 0
               ? std::string(CONNWRIGHT_APP_FIXTURES) + "/legacy/" + strName
               : std::string(CONNWRIGHT_IMPORT_FIXTURES) + "/legacy/" + strName;
}

using testsupport::ReadFile;

// Where two texts part, with a little of each around it ("" when equal).
std::string WhereTheyDiffer(const std::string& a, const std::string& b)
{
    if (a == b)
        return std::string();
    size_t nAt = 0;
    while (nAt < a.size() && nAt < b.size() && a[nAt] == b[nAt])
        ++nAt;
    const size_t nFrom = nAt > 60 ? nAt - 60 : 0;
    return "at " + std::to_string(nAt) + ":\n" + a.substr(nFrom, 160) + "\n---\n" + b.substr(nFrom, 160);
}

// A value of the connector, standard or connector-specific; "<none>" when neither.
std::string ValueOf(CRZConnectorXML& connector, const char* pszName, bool* pEncrypted = nullptr)
{
    srvlink2::QvProperty* pProperty = connector.FindStdProperty(pszName);
    if (pProperty == nullptr || pProperty->GetValue().IsEmpty())
        if (srvlink2::QvProperty* pApp = connector.FindAppProperty(pszName))
            pProperty = pApp;
    if (pProperty == nullptr)
        return "<none>";
    if (pEncrypted != nullptr)
        *pEncrypted = pProperty->IsEncrypted();
    return pProperty->GetValue().GetString();
}

// Opens a file through the program's File Open command, the file chosen by the script.
void FileOpen(CModalScript& script, const std::string& strPath)
{
    script.ChooseFile(strPath.c_str());
    g_pApp->GetMainWnd()->SendMessage(WM_COMMAND, 57601, 0);
    Pump();
}

// The stand-in cipher in place of the console's encryption for a test.
class CipherScope {
public:
    CipherScope() : m_pPrevious(srvlink2::SetConsole(&m_cipher)) {}
    ~CipherScope() { srvlink2::SetConsole(m_pPrevious); }
    testsupport::StandInCipherConsole m_cipher;

private:
    srvlink2::ConsoleLink* m_pPrevious;
};

// File Open on the older configuration files: the importer's file kinds,
// the connector's window with its broker's tabs, the renamed and decrypted
// properties; Save As a file through the program's question writes XML that
// reloads equal, the values encrypted again under the file's install id.
TEST_F(ShellTest, OlderConfigFileOpensAndSavesAsXmlThatReloadsEqual)
{
    struct Case {
        const char* pszFile;
        const char* pszTitle;
        const std::vector<std::string>* pTabs;
        const char* pszBrokerName;
        const char* pszTransport;
        const char* pszUser;
    };
    const Case cases[] = {
        {"queue.cfg", "Tornix - Queue", &kOtherBrokerTabs, "QM.QUEUE", "JMS", "queue"},
        // Without a repository folder the XML still tells the message broker.
        {"queue-norepository.cfg", "Tornix - Queue", &kOtherBrokerTabs, "QM.QUEUE", "JMS", "queue"},
        {"orders.cfg", "HBX - Orders", &kServerBrokerTabs, "QM.ORDERS", "JMS", "orders"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszFile);
        CipherScope cipher;
        CModalScript script;
        const std::string strPath = LegacyFixture(c.pszFile);
        FileOpen(script, strPath);
        ASSERT_EQ(g_pApp->GetDocuments().size(), 1u);
        CConnwrightDoc* pDoc = g_pApp->GetDocuments()[0];
        EXPECT_EQ(Labels(Frame(pDoc)), *c.pTabs);
        EXPECT_EQ(pDoc->GetTitle(), c.pszTitle);
        EXPECT_FALSE(pDoc->IsModified());
        EXPECT_EQ(pDoc->GetFilePath(), strPath.c_str());
        CRZConnectorXML& connector = *pDoc->GetConnector();
        EXPECT_EQ(ValueOf(connector, "BrokerType"),
                  std::string(c.pszTitle).substr(0, std::string(c.pszTitle).find(' ')));
        EXPECT_EQ(ValueOf(connector, "DeliveryTransport"), c.pszTransport);
        // Renamed for the JMS transport and decrypted with the file's install id.
        EXPECT_EQ(ValueOf(connector, "jms.MessageBrokerName"), c.pszBrokerName);
        EXPECT_EQ(ValueOf(connector, "jms.UserName"), c.pszUser);
        EXPECT_EQ(ValueOf(connector, "QueueManagerPassword"), "<none>");
        bool bEncrypted = false;
        EXPECT_EQ(ValueOf(connector, "jms.Password", &bEncrypted), "secret");
        EXPECT_TRUE(bEncrypted);
        EXPECT_EQ(connector.GetLogging()->fileName,
                  pDoc->GetBrokerType() == 1 ? "/var/log/queue.log" : "/var/log/orders.log");
        if (pDoc->GetBrokerType() == 1)
            EXPECT_EQ(connector.GetSupportedBOsBrakko()->GetCount(), 2);
        else
            EXPECT_EQ(connector.GetSupportedBOs()->GetCount(), 2);
        if (pDoc->GetBrokerType() == 0) {
            QWidget* pMain = g_pApp->GetMainWnd()->GetWidget();
            pMain->resize(1200, 680);
            Pump();
            const std::string picture = (fs::temp_directory_path() / "connwright-older-cfg.png").string();
            EXPECT_TRUE(pMain->grab().save(QString::fromStdString(picture), "PNG"));
            std::printf("rendered %s\n", picture.c_str());
        }
        // The install id is never shown.
        for (const MessageBoxRequest& box : script.GetBoxes())
            EXPECT_EQ(box.text.Find("IID-7"), -1) << box.text.GetString();

        // Save As through the program's question.
        const CString strXml = Path("saved.cfg");
        script.ChooseFile(strXml);
        g_pApp->m_bRealSaveAs = true;
        const bool bSaved = Frame(pDoc)->GetPage(0)->OnSaveAsFile();
        g_pApp->m_bRealSaveAs = false;
        ASSERT_TRUE(bSaved) << Results().GetString();
        EXPECT_EQ(pDoc->GetFilePath(), strXml);
        EXPECT_FALSE(pDoc->IsModified());
        const std::string strText = ReadFile(strXml.GetString());
        EXPECT_EQ(strText.find(">secret<"), std::string::npos);
        EXPECT_NE(strText.find(testsupport::StandInCipher::Seal("secret", "IID-7").GetString()), std::string::npos);

        // Reloaded (the broker kind told by the file) and written again,
        // byte for byte the same file.
        CRZConnectorXML reloaded("", "", CRZConnectorXML::HBX_BROKER, 0);
        CString strCopy = strXml;
        ASSERT_TRUE(reloaded.LoadConnectorXML(strCopy));
        EXPECT_EQ(reloaded.GetBrokerType(), pDoc->GetBrokerType());
        EXPECT_EQ(ValueOf(reloaded, "jms.Password"), "secret");
        EXPECT_EQ(ValueOf(reloaded, "jms.MessageBrokerName"), c.pszBrokerName);
        CString strAgain = Path("again.cfg");
        ASSERT_TRUE(reloaded.SaveConnectorXML(strAgain, reloaded.GetBrokerType() == 0));
        // The document's reader names the message broker "TORNIX"; names of
        // broker kinds compare without regard to case.
        std::string strAgainText = ReadFile(strAgain.GetString());
        if (const size_t nAt = strAgainText.find(">TORNIX<"); nAt != std::string::npos)
            strAgainText.replace(nAt, 8, ">Tornix<");
        EXPECT_EQ(WhereTheyDiffer(strAgainText, strText), "");

        pDoc->SetModifiedFlag(FALSE);
        Frame(pDoc)->QueryClose();
        Pump();
    }
}

// The repository file of the import's tests (three connectors, one of them
// open already) through File Open: two windows more and one message; a
// modified window whose close is cancelled stays.
TEST_F(ShellTest, RepositoryFileFixtureOpensTheConnectorsNotOpenYet)
{
    CConnwrightDoc* pOpen = Open("Billing", 1);
    CipherScope cipher;
    CModalScript script;
    FileOpen(script, LegacyFixture("three.in"));
    int nAlreadyOpen = 0;
    for (const MessageBoxRequest& box : script.GetBoxes())
        nAlreadyOpen += box.text.Find("Billing is open already") >= 0 ? 1 : 0;
    EXPECT_EQ(nAlreadyOpen, 1);
    ASSERT_NO_FATAL_FAILURE(ExpectOpenedBeside(pOpen));

    CConnwrightDoc* pOrders = g_pApp->FindDocument("Orders", 0);
    pOrders->SetModifiedFlag(TRUE);
    m_nAnswer = IDCANCEL;
    EXPECT_FALSE(Frame(pOrders)->QueryClose());
    Pump();
    EXPECT_EQ(g_pApp->GetDocuments().size(), 3u);
    EXPECT_EQ(g_pApp->FindDocument("Orders", 0), pOrders);
    EXPECT_TRUE(pOrders->IsModified());
}

// A file of no connector form: one message, nothing opened.
TEST_F(ShellTest, FileOpenRefusesAFileOfNoConnectorForm)
{
    const CString strPath = Path("notes.txt");
    std::ofstream(strPath.GetString()) << "[something]\nkey=value\n";
    CModalScript script;
    FileOpen(script, strPath.GetString());
    ASSERT_EQ(script.GetBoxes().size(), 1u);
    EXPECT_NE(script.GetBoxes()[0].text.Find("no connector configuration file"), -1);
    EXPECT_TRUE(g_pApp->GetDocuments().empty());
}

// New connectors of the message broker and the application server keep the
// server broker's default repository "<REMOTE>" until a file is written:
// the file then reads back as the kind it was written as.
TEST_F(ShellTest, NewConnectorsReadBackAsTheirBrokerKind)
{
    for (int nBroker : {0, 1, 2}) {
        SCOPED_TRACE(nBroker);
        CConnwrightDoc* pDoc = Open(("Kind" + std::to_string(nBroker)).c_str(), nBroker);
        ASSERT_NE(pDoc, nullptr);
        const CString strPath = Path(("kind" + std::to_string(nBroker) + ".xml").c_str());
        pDoc->SetFilePath(strPath);
        pDoc->SetModifiedFlag(TRUE);
        ASSERT_TRUE(Frame(pDoc)->GetPage(0)->OnFileSave()) << Results().GetString();
        TestConnector reread("", "", CRZConnectorXML::HBX_BROKER, 0);
        CString strRead = strPath;
        ASSERT_TRUE(reread.LoadConnectorXML(strRead));
        EXPECT_EQ(reread.GetBrokerType(), nBroker);
        // The element that tells the kind is written all the same.
        EXPECT_NE(ReadFile(strPath.GetString()).find("<tns:name>RepositoryDirectory</tns:name>"), std::string::npos);
    }
}

// A new connector no document can take is told once, by name, and leaves
// no window; the same connector open already is brought to the front.
TEST_F(ShellTest, NewConnectorThatNoDocumentTakesIsToldOnce)
{
    auto previous = g_pApp->m_newConnectorDialog;
    g_pApp->m_newConnectorDialog = [](const CString&, connwright::NewConnectorChoice& choice) {
        choice.m_strName = "Fresh";
        choice.m_nBrokerType = 0;
        return true;
    };
    {
        CMessageBoxScript boxes;
        g_pApp->m_bRefuseDocuments = true;
        g_pApp->GetMainWnd()->SendMessage(WM_COMMAND, ID_CW_NEW_CONNECTOR, 0);
        g_pApp->m_bRefuseDocuments = false;
        Pump();
        ASSERT_EQ(boxes.GetCount(), 1);
        EXPECT_EQ(boxes.GetBoxes()[0].text, "The connector Fresh could not be created.");
        EXPECT_TRUE(g_pApp->GetDocuments().empty());
    }
    {
        CMessageBoxScript boxes;
        g_pApp->GetMainWnd()->SendMessage(WM_COMMAND, ID_CW_NEW_CONNECTOR, 0);
        g_pApp->GetMainWnd()->SendMessage(WM_COMMAND, ID_CW_NEW_CONNECTOR, 0);
        Pump();
        EXPECT_EQ(boxes.GetCount(), 0);
        ASSERT_EQ(g_pApp->GetDocuments().size(), 1u);
        EXPECT_EQ(g_pApp->GetDocuments()[0]->GetName(), "Fresh");
    }
    g_pApp->m_newConnectorDialog = previous;
}

// A file that cannot be read is told once, by its file error: neither the
// unknown-form message nor the repository messages follow it.
TEST_F(ShellTest, UnreadableFileIsToldOnce)
{
    const std::string strMissing = (m_folder / "gone" / "orders.in").string();
    {
        CModalScript script;
        FileOpen(script, strMissing);
        ASSERT_EQ(script.GetBoxes().size(), 1u);
        EXPECT_EQ(script.GetBoxes()[0].text.Find("no connector configuration file"), -1);
        EXPECT_TRUE(g_pApp->GetDocuments().empty());
    }
    for (const char* pszKind : {"in", "connector"}) {
        SCOPED_TRACE(pszKind);
        CMessageBoxScript boxes;
        EXPECT_FALSE(g_pApp->OpenConnectorFile(strMissing.c_str(), pszKind));
        ASSERT_EQ(boxes.GetCount(), 1);
        EXPECT_EQ(boxes.GetBoxes()[0].text.Find("repository file could not be read"), -1);
        EXPECT_EQ(boxes.GetBoxes()[0].text.Find("holds no connector"), -1);
    }
}

// Save all to files through the program's table: a file edited in the
// table goes back to the window of its connector.
TEST_F(ShellTest, SaveAllToFilesTakesTheTablesFilesBackToTheirWindows)
{
    CConnwrightDoc* pOrders = Open("Orders", 0);
    CConnwrightDoc* pQueue = Open("Orders", 1);
    pOrders->SetFilePath(Path("orders.cfg"));
    pQueue->SetFilePath(Path("first.cfg"));
    CModalScript script;
    script.NextDialog().Do([this](CWnd& wnd) {
        auto& dialog = static_cast<connwright::CDlgFileName&>(wnd);
        for (ROWCOL nRow = 1; nRow <= dialog.m_grid.GetRowCount(); ++nRow)
            if (dialog.m_grid.GetValueRowCol(nRow, 1) == "Orders(Tornix)")
                dialog.m_grid.SetValueRange(CGridRange(nRow, 2), Path("queue.cfg"));
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    g_pApp->SaveAllToFiles();
    ASSERT_EQ(script.GetDialogs().size(), 1u);
    EXPECT_EQ(script.GetDialogs()[0].result, IDOK);
    EXPECT_EQ(pOrders->GetFilePath(), Path("orders.cfg"));
    EXPECT_EQ(pQueue->GetFilePath(), Path("queue.cfg"));
    EXPECT_TRUE(fs::exists(m_folder / "orders.cfg"));
    EXPECT_TRUE(fs::exists(m_folder / "queue.cfg"));
    EXPECT_FALSE(fs::exists(m_folder / "first.cfg"));
}

// "New connector" through the program's dialog: the connector of the name,
// broker kind and template chosen opens in its window with the broker's
// name as its standard value; the same name and broker
// kind again is refused in the dialog.
TEST_F(ShellTest, NewConnectorCommandOpensTheConnectorChosenInTheDialog)
{
    // The application property templates of the dialogs' installation.
    const CString strHome = HomeDirectory();
    HomeDirectory() = CONNWRIGHT_DIALOGS_HOME;
    auto choose = [](CModalScript& script) {
        script.NextDialog()
            .SetText(IDC_CONNECTOR_NAME, "Fresh")
            .Do([](CWnd& wnd) {
                auto& dialog = static_cast<connwright::CNewConnector&>(wnd);
                for (int i = 0; i < dialog.m_templateList.GetItemCount(); ++i)
                    if (dialog.m_templateList.GetItemText(i, 0) == "Orders.xml")
                        dialog.m_templateList.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED,
                                                           LVIS_SELECTED | LVIS_FOCUSED);
            })
            .Select(IDC_BROKER_KIND, 1)
            .Press(IDOK);
    };
    {
        CModalScript script;
        choose(script);
        g_pApp->GetMainWnd()->SendMessage(WM_COMMAND, ID_CW_NEW_CONNECTOR, 0);
        Pump();
        ASSERT_EQ(script.GetDialogs().size(), 1u);
        EXPECT_EQ(script.GetDialogs()[0].result, IDOK);
        EXPECT_TRUE(script.GetBoxes().empty());
    }
    ASSERT_EQ(g_pApp->GetDocuments().size(), 1u);
    CConnwrightDoc* pDoc = g_pApp->GetDocuments()[0];
    EXPECT_EQ(pDoc->GetTitle(), "Tornix - Fresh*");
    EXPECT_EQ(Labels(Frame(pDoc)), kOtherBrokerTabs);
    EXPECT_EQ(ValueOf(*pDoc->GetConnector(), "BrokerType"), "Tornix");
    EXPECT_EQ(pDoc->GetConnector()->GetConnectorName(), "Fresh");

    // Open already with that name and broker kind: told in the dialog, which stays.
    {
        CModalScript script;
        choose(script);
        g_pApp->GetMainWnd()->SendMessage(WM_COMMAND, ID_CW_NEW_CONNECTOR, 0);
        Pump();
        ASSERT_EQ(script.GetDialogs().size(), 1u);
        EXPECT_EQ(script.GetDialogs()[0].result, IDCANCEL);
        EXPECT_EQ(script.GetBoxes().size(), 1u);
    }
    EXPECT_EQ(g_pApp->GetDocuments().size(), 1u);
    HomeDirectory() = strHome;
}

TEST_F(ShellTest, StatusLineShowsTheIdleTextWhenEmpty)
{
    g_pApp->SetStatusText("Opening connector Orders...");
    EXPECT_EQ(g_pApp->GetMainFrame()->GetStatusText(), "Opening connector Orders...");
    g_pApp->SetStatusText(CString());
    EXPECT_EQ(g_pApp->GetMainFrame()->GetStatusText(), "Ready");

    // What it said of a connector window goes when the window closes.
    CConnwrightDoc* pDoc = Open("Orders", 2);
    g_pApp->SetStatusText("Connector Orders is open.");
    EXPECT_TRUE(Frame(pDoc)->QueryClose());
    Pump();
    EXPECT_EQ(g_pApp->GetMainFrame()->GetStatusText(), "Ready");
}

TEST_F(ShellTest, SplashShowsOnlyForAStartWithoutArguments)
{
    CConnwrightApp::ShowStartupSplash({"connwright", "-jP"});
    EXPECT_EQ(QvSplash::c_pSplashWnd, nullptr);
    CConnwrightApp::ShowStartupSplash({"connwright"});
    EXPECT_NE(QvSplash::c_pSplashWnd, nullptr);
    QvSplash::CloseSplashScreen();
    Pump();
}

TEST_F(ShellTest, ConnectorWindowIsRendered)
{
    // A main frame whose client holds the window's full size (a smaller
    // client gets a window that fits it).
    QWidget* pMain = g_pApp->GetMainWnd()->GetWidget();
    ASSERT_NE(pMain, nullptr);
    pMain->resize(1200, 800);
    Pump();
    CConnwrightDoc* pDoc = Open("Orders", 0, "P1");
    pDoc->SetModifiedFlag(TRUE);
    g_pApp->GetMainFrame()->GetResultsView().Clear();
    g_pApp->GetMainFrame()->GetResultsView().AppendText("Connector Orders was saved to its file.");
    // The window takes the size of its resource strings.
    QWidget* pSubWindow = Frame(pDoc)->GetWidget()->parentWidget();
    ASSERT_NE(pSubWindow, nullptr);
    EXPECT_EQ(pSubWindow->width(), CChildFrame::kDefaultWidth);
    EXPECT_EQ(pSubWindow->height(), CChildFrame::kDefaultHeight);
    Pump();
    const std::string picture = (fs::temp_directory_path() / "connwright-connector.png").string();
    EXPECT_TRUE(pMain->grab().save(QString::fromStdString(picture), "PNG"));
    std::printf("rendered %s\n", picture.c_str());
}

// The template wizard of the main frame: one at a time; when it ends it
// tells the frame, which destroys and deletes it.
TEST_F(ShellTest, TemplateWizardLivesFromItsCommandToItsEnd)
{
    connwright::CMainFrame* pMain = g_pApp->GetMainFrame();
    ASSERT_EQ(pMain->GetTemplateWizard(), nullptr);
    pMain->SendMessage(WM_COMMAND, ID_CW_TEMPLATE_WIZARD, 0);
    connwright::CAppTemplateWizard* pWizard = pMain->GetTemplateWizard();
    ASSERT_NE(pWizard, nullptr);
    EXPECT_NE(pWizard->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(pWizard->IsWizard());
    pMain->SendMessage(WM_COMMAND, ID_CW_TEMPLATE_WIZARD, 0);
    EXPECT_EQ(pMain->GetTemplateWizard(), pWizard);

    // Cancel ends it; the frame hears of it and lets it go.
    pWizard->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(pWizard->HasEnded());
    Pump();
    EXPECT_EQ(pMain->GetTemplateWizard(), nullptr);
    // A new command makes a new one.
    pMain->SendMessage(WM_COMMAND, ID_CW_TEMPLATE_WIZARD, 0);
    EXPECT_NE(pMain->GetTemplateWizard(), nullptr);
    pMain->SendMessage(WM_CW_WIZARD_CLOSED, 0, 0);
    EXPECT_EQ(pMain->GetTemplateWizard(), nullptr);
}

// ---- the real pages in the window: what the pages' own tests prove in
// detail, shown here as the window's pages and the window's save ----

// A page of the window made active through its tab, as its class.
template <class Page> Page* ShowPage(CChildFrame* pFrame, int nIndex)
{
    pFrame->GetTabs().ActivateTab(nIndex);
    Pump();
    auto* pPage = dynamic_cast<Page*>(pFrame->GetPage(nIndex));
    return pPage != nullptr && pFrame->GetActiveView() == pPage ? pPage : nullptr;
}

template <class Grid> void TypeCell(Grid& grid, ROWCOL nRow, ROWCOL nCol, const char* pszText)
{
    grid.SetCurrentCell(nRow, nCol);
    ASSERT_TRUE(grid.StartEditing()) << nRow << "," << nCol;
    grid.SetEditText(pszText);
    grid.EndEditing();
}

TEST_F(ShellTest, SpecificPageOfTheWindowEncryptsAndTheWindowsSaveKeepsItSealed)
{
    using connwright::CAppPropGridCtrl;
    auto* pConnector = new TestConnector("Orders", "", CRZConnectorXML::HBX_BROKER, 0);
    FillRequired(pConnector);
    pConnector->AddUserProperty(
        new srvlink2::QvProperty("Host", "orders.example.org", srvlink2::QV_TYPE_STRING, "agent restart"), nullptr,
        false);
    pConnector->RemoveState(CConnwrightDoc::kStateModified);
    CConnwrightDoc* pDoc = g_pApp->OpenDocument(pConnector, false, CString());
    ASSERT_NE(pDoc, nullptr);
    CChildFrame* pFrame = Frame(pDoc);
    auto* pPage = ShowPage<connwright::CUserPropsView>(pFrame, 1);
    ASSERT_NE(pPage, nullptr);
    CAppPropGridCtrl& grid = pPage->GetGrid();
    CModalScript script;

    // A property beside the first row and a child of it, through the name dialog.
    grid.SetCurrentCell(1, 1);
    script.NextDialog().SetText(IDC_PROPERTY_NAME, "Broker").Press(IDOK);
    grid.NewProperty(false);
    ASSERT_EQ(grid.GetValueRowCol(1, 1), "Broker");
    grid.SetCurrentCell(1, 1);
    script.NextDialog().SetText(IDC_PROPERTY_NAME, "Token").Press(IDOK);
    grid.NewProperty(true);
    ASSERT_EQ(grid.GetValueRowCol(2, 1), "Token");
    srvlink2::QvProperty* pBroker = pConnector->FindAppProperty("Broker");
    ASSERT_NE(pBroker, nullptr);
    ASSERT_EQ(pBroker->GetChildren().GetCount(), 1);
    srvlink2::QvProperty* pToken = pBroker->GetChildren().GetHead();

    // A value, then encryption on (the kit's check box): masked, nothing to copy.
    TypeCell(grid, 2, 2, "tok-123");
    grid.SetValueRange(CGridRange(2, 3), "1");
    grid.OnModifyCell(2, 3);
    EXPECT_TRUE(pToken->IsEncrypted());
    EXPECT_EQ(grid.ComposeStyleRowCol(2, 2).GetControl(), connwright::kCtrlPassword);
    grid.SelectRange(CGridRange(2, 2));
    grid.Copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text().trimmed().toStdString(), "");

    // Off with a wrongly retyped value: message 595, still encrypted.
    script.NextDialog().SetText(IDC_VERIFY_VALUE, "tok-124").Press(IDOK);
    grid.SetValueRange(CGridRange(2, 3), "0");
    grid.OnModifyCell(2, 3);
    ASSERT_EQ(script.GetBoxes().size(), 1u);
    EXPECT_EQ(script.GetBoxes()[0].text, "The value typed is not the property's value. The value stays encrypted.");
    EXPECT_TRUE(pToken->IsEncrypted());
    EXPECT_TRUE(pDoc->IsModified());

    // The window's save (from the standard page): every page agrees, the
    // file holds the value sealed and reads back as the same tree.
    const CString strPath = Path("orders.xml");
    pDoc->SetFilePath(strPath);
    ASSERT_TRUE(pFrame->GetPage(0)->OnFileSave()) << Results().GetString();
    EXPECT_FALSE(pDoc->IsModified());
    const std::string text = ReadFile(strPath.GetString());
    EXPECT_EQ(text.find("tok-123"), std::string::npos);
    TestConnector reread("", "", CRZConnectorXML::HBX_BROKER, 0);
    CString strRead = strPath;
    ASSERT_TRUE(reread.LoadConnectorXML(strRead));
    srvlink2::QvProperty* pReread = reread.FindAppProperty("Broker");
    ASSERT_NE(pReread, nullptr);
    ASSERT_EQ(pReread->GetChildren().GetCount(), 1);
    EXPECT_EQ(pReread->GetChildren().GetHead()->GetName(), "Token");
    EXPECT_EQ(pReread->GetChildren().GetHead()->GetValue(), "tok-123");
    EXPECT_TRUE(pReread->GetChildren().GetHead()->IsEncrypted());
    EXPECT_NE(text.find(testsupport::StandInCipher::Seal("tok-123", reread.GetInstallID()).GetString()),
              std::string::npos);
}

// The checks of the broker pages in the window: each case prepares the
// connector or types into its page, then the window's save answers; a
// refusal leaves no file and is told (a box or a results line).
TEST_F(ShellTest, WindowsSaveCountsTheChecksOfTheBrokerPages)
{
    struct Case {
        const char* pszName;
        std::function<void(CRZConnectorXML&)> prepare;
        std::function<void(CChildFrame*)> act;
        int nAnswer; // the answer to a question, 0 when none is asked
        bool bSaved;
        const char* pszTold; // the box or results line that tells, or null
    };
    auto typeDegree = [](const char* pszDegree) {
        return [pszDegree](CChildFrame* pFrame) {
            auto* pPage = ShowPage<connwright::CResPropView>(pFrame, 4);
            ASSERT_NE(pPage, nullptr);
            TypeCell(pPage->m_grid, 1, 2, pszDegree);
        };
    };
    auto sameLogAndTrace = [](CRZConnectorXML& connector) {
        for (srvlink2::_S_ConnLogTrace* pSettings : {connector.GetLogging(), connector.GetTracing()}) {
            pSettings->toFile = 1;
            pSettings->fileName = "/var/log/orders.log";
            pSettings->maxSize = 5;
        }
    };
    // The queue transport as the pages' fixture file holds it (the test
    // installation's rules do not list it: a value read is kept).
    auto queueTransport = [](CRZConnectorXML& connector) {
        CString strPath = CONNWRIGHT_PAGES_FIXTURES "/pages.cfg";
        ASSERT_TRUE(connector.LoadConnectorXML(strPath));
    };
    auto nothing = [](CRZConnectorXML&) {};
    auto none = [](CChildFrame*) {};
    const Case cases[] = {
        {"degree 100", nothing, typeDegree("100"), 0, false, "The parallel process degree cannot be more than 99."},
        {"degree 10", nothing, typeDegree("10"), 0, true, nullptr},
        {"QX with an empty port", queueTransport, none, 0, false, "Messaging: enter the port."},
        {"one log and trace file, No", sameLogAndTrace, none, IDNO, false,
         "Log file name and Trace file name are same."},
        {"one log and trace file, Yes", sameLogAndTrace, none, IDYES, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        auto* pConnector = new TestConnector("Orders", "", CRZConnectorXML::HBX_BROKER, 0);
        c.prepare(*pConnector);
        if (HasFatalFailure())
            return;
        FillRequired(pConnector);
        pConnector->RemoveState(CConnwrightDoc::kStateModified);
        CConnwrightDoc* pDoc = g_pApp->OpenDocument(pConnector, false, CString());
        ASSERT_NE(pDoc, nullptr);
        CChildFrame* pFrame = Frame(pDoc);
        c.act(pFrame);
        const CString strPath = Path("checked.xml");
        fs::remove(strPath.GetString());
        pDoc->SetFilePath(strPath);
        pDoc->SetModifiedFlag(TRUE);
        CMessageBoxScript boxes;
        if (c.nAnswer != 0)
            boxes.Answer(c.nAnswer);
        EXPECT_EQ(pFrame->GetPage(0)->OnFileSave(), c.bSaved)
            << Results().GetString() << (boxes.GetCount() > 0 ? boxes.GetBoxes()[0].text.GetString() : "");
        EXPECT_EQ(fs::exists(strPath.GetString()), c.bSaved);
        EXPECT_EQ(pDoc->IsModified(), !c.bSaved);
        if (c.nAnswer != 0) {
            ASSERT_GE(boxes.GetCount(), 1);
            EXPECT_NE(boxes.GetBoxes()[0].text.Find("Log file name and Trace file name are the same"), -1);
        }
        if (c.pszTold != nullptr) {
            bool bTold = Results().Find(c.pszTold) != -1;
            for (const MessageBoxRequest& box : boxes.GetBoxes())
                bTold = bTold || box.text == c.pszTold;
            EXPECT_TRUE(bTold) << Results().GetString();
        }
        if (std::string(c.pszName) == "degree 10") {
            TestConnector reread("", "", CRZConnectorXML::HBX_BROKER, 0);
            CString strRead = strPath;
            ASSERT_TRUE(reread.LoadConnectorXML(strRead));
            EXPECT_EQ(reread.getResValue(0), 10);
            EXPECT_EQ(reread.getMaxAllocValue(0, 0), 7);
            EXPECT_EQ(reread.getMaxAllocValue(0, 1), 3);
            EXPECT_EQ(reread.getMinAllocValue(0, 0), 1);
        }
        pDoc->SetModifiedFlag(FALSE);
        pFrame->QueryClose();
        Pump();
    }
}

// The maps page of the window: a business object switched on without a map
// refuses the window's save with a results line naming it.
TEST_F(ShellTest, MapsPageOfTheWindowRefusesASwitchedOnRowWithoutAMap)
{
    auto* pConnector = new TestConnector("Orders", "", CRZConnectorXML::HBX_BROKER, 0);
    FillRequired(pConnector);
    pConnector->AddBO("Invoice", 0);
    pConnector->RemoveState(CConnwrightDoc::kStateModified);
    CConnwrightDoc* pDoc = g_pApp->OpenDocument(pConnector, false, CString());
    ASSERT_NE(pDoc, nullptr);
    CChildFrame* pFrame = Frame(pDoc);
    auto* pPage = ShowPage<connwright::CAssocMapsView>(pFrame, 3);
    ASSERT_NE(pPage, nullptr);
    connwright::CAssocMapsGrid& grid = pPage->m_grid;
    ASSERT_EQ(grid.GetRowCount(), 1u);
    ASSERT_EQ(grid.GetValueRowCol(1, 1), "Invoice");
    grid.SetValueRange(CGridRange(1, 2), "");
    grid.SetValueRange(CGridRange(1, 4), "1");
    grid.OnModifyCell(1, 4);
    const CString strPath = Path("maps.xml");
    pDoc->SetFilePath(strPath);
    EXPECT_FALSE(pFrame->GetPage(0)->OnFileSave());
    EXPECT_FALSE(fs::exists(strPath.GetString()));
    EXPECT_NE(Results().Find("The business object Invoice is to use a map"), -1) << Results().GetString();
    EXPECT_TRUE(pDoc->IsModified());
}

// Every page of a server-broker and of a message-broker window in its tab:
// the page fills the tab (its window is as large as the tab's client).
TEST_F(ShellTest, EveryPageFillsItsTab)
{
    for (int nBroker : {0, 1}) {
        SCOPED_TRACE(nBroker);
        CConnwrightDoc* pDoc = Open(nBroker == 0 ? "Orders" : "Queue", nBroker);
        CChildFrame* pFrame = Frame(pDoc);
        ASSERT_NE(pFrame, nullptr);
        QWidget* pMain = g_pApp->GetMainWnd()->GetWidget();
        pMain->resize(1200, 680);
        Pump();
        for (int i = 0; i < pFrame->GetPageCount(); ++i) {
            pFrame->GetTabs().ActivateTab(i);
            Pump();
            EXPECT_EQ(pFrame->GetActiveView(), pFrame->GetPage(i)) << i;
            QWidget* pPage = pFrame->GetPage(i)->GetWidget();
            ASSERT_NE(pPage, nullptr);
            EXPECT_TRUE(pPage->isVisible()) << i;
            // The tab's client: the page takes nearly all of the window's width.
            EXPECT_GT(pPage->width(), pFrame->GetWidget()->width() - 40) << i;
            EXPECT_GT(pPage->height(), pFrame->GetWidget()->height() / 2) << i;
            const std::string picture = (fs::temp_directory_path() / ("connwright-tab-" + std::to_string(nBroker) +
                                                                      "-" + std::to_string(i) + ".png"))
                                            .string();
            EXPECT_TRUE(pMain->grab().save(QString::fromStdString(picture), "PNG"));
        }
        pDoc->SetModifiedFlag(FALSE);
        pFrame->QueryClose();
        Pump();
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The standard properties of the connector documents' tests.
    HomeDirectory() = CONNWRIGHT_STD_HOME;
    return testsupport::RunTestsOnApp(argc, argv, "connwright", g_pApp);
}
