// Connwright's windows against the stand-in console (a java process serving
// RMI on 127.0.0.1; project P holds the connector Orders): the connector
// opened from its project through the server link shows the server broker's
// eight tabs; a changed standard value saved to the project reloads equal,
// the console hears objectModified and the modified mark goes; a second open
// of the same project connector is refused with one message.
#include <connwrightapp/cchildframe.h>
#include <connwrightapp/cconnwrightapp.h>
#include <connwrightapp/cmainframe.h>

#include <connwrightdialogs/cdlgsavesysdeskproject.h>
#include <connwrightdialogs/connectordialoghost.h>
#include <connwrightdoc/cconnwrightdoc.h>
#include <connwrightdoc/cconnwrightview.h>
#include <connwrightpages/cassocmapsview.h>
#include <connwrightpages/csuppboview.h>
#include <connwrightpropgrid/cstdpropsview.h>

#include <srvlink2/cdatamanager.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/crzconnectorxml.h>
#include <srvlink2/qvproperty.h>
#include <srvlink2/srvlink2.h>
#include <testsupport/runonapp.h>
#include <testsupport/consoletest.h>
#include <testsupport/standincipher.h>

#include <afx/cmodalscript.h>
#include <afx/msgboxscript.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using connwright::CChildFrame;
using connwright::CConnwrightApp;
using connwright::CConnwrightDoc;
using srvlink2::CRZConnectorXML;

// The application with the save-as question answered by the test.
class ConsoleApp : public CConnwrightApp {
public:
    bool ChooseSaveAsObject(CString& strName, CString& strProject) override
    {
        m_strAskedName = strName;
        m_strAskedProject = strProject;
        strName = m_strNewName;
        return !strName.IsEmpty();
    }
    CString m_strNewName;
    CString m_strAskedName;
    CString m_strAskedProject;
};

ConsoleApp* g_pConsoleApp = nullptr;

void Settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

// Types the text into the value cell of the named row of the window's
// standard properties grid, as a person does.
bool TypeStandard(CChildFrame* pFrame, const char* pszName, const char* pszText)
{
    pFrame->GetTabs().ActivateTab(0);
    auto* pPage = dynamic_cast<connwright::CStdPropsView*>(pFrame->GetPage(0));
    if (pPage == nullptr)
        return false;
    connwright::CStdPropGridCtrl& grid = pPage->GetGrid();
    for (ROWCOL nRow = 1; nRow <= grid.GetRowCount(); ++nRow) {
        if (grid.GetValueRowCol(nRow, 1) != pszName)
            continue;
        grid.SetCurrentCell(nRow, 2);
        if (!grid.StartEditing())
            return false;
        grid.SetEditText(pszText);
        grid.EndEditing();
        return grid.GetValueRowCol(nRow, 2) == pszText;
    }
    return false;
}

// The values the project's fixture connector lacks and a save requires.
bool FillRequired(CChildFrame* pFrame)
{
    return TypeStandard(pFrame, "AdminQueueName", "admin.queue") &&
           TypeStandard(pFrame, "AgentURL", "http://127.0.0.1/agent");
}

class ConnectorConsoleTest : public testsupport::ConsoleTest {
protected:
    static void CloseAll()
    {
        for (CConnwrightDoc* pDoc : g_pConsoleApp->GetDocuments()) {
            pDoc->SetModifiedFlag(FALSE);
            if (auto* pFrame = dynamic_cast<CChildFrame*>(pDoc->GetPageHost()))
                pFrame->QueryClose();
        }
        Settle();
    }
    static void TearDownTestSuite()
    {
        // The data managers talk to the console: they end before it does.
        CloseAll();
        g_pConsoleApp->GetServer().ReleaseProjects();
        g_pConsoleApp->GetServer().Shutdown();
        ConsoleTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        RestoreProject("P");
        ASSERT_EQ(s_console->Command("forget"), "FORGOTTEN");
        ASSERT_TRUE(g_pConsoleApp->GetServer().IsConnected());
    }
    void TearDown() override { CloseAll(); }

    // The project's connector Orders opened from the console in its window,
    // with the values a save requires filled in.
    static void OpenFilledOrders(CConnwrightDoc*& pDoc, CChildFrame*& pFrame)
    {
        g_pConsoleApp->OpenProjectConnector("P", "Orders");
        Settle();
        pDoc = g_pConsoleApp->FindProjectDocument("Orders", "P");
        ASSERT_NE(pDoc, nullptr);
        pFrame = dynamic_cast<CChildFrame*>(pDoc->GetPageHost());
        ASSERT_NE(pFrame, nullptr);
        ASSERT_TRUE(FillRequired(pFrame));
    }
};

TEST_F(ConnectorConsoleTest, ProjectConnectorSavedBackReloadsEqualAndTheConsoleHearsOfIt)
{
    CMessageBoxScript boxes;
    g_pConsoleApp->OpenProjectConnector("P", "Orders");
    Settle();
    ASSERT_EQ(g_pConsoleApp->GetDocuments().size(), 1u)
        << (boxes.GetCount() ? boxes.GetBoxes()[0].text.GetString() : "");
    CConnwrightDoc* pDoc = g_pConsoleApp->GetDocuments()[0];
    auto* pFrame = dynamic_cast<CChildFrame*>(pDoc->GetPageHost());
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(pFrame->GetPageCount(), 8);
    EXPECT_EQ(pDoc->GetTitle(), "HBX - Orders : P");
    EXPECT_EQ(consoleCalls("listConnectors P"), 1);

    // A standard value typed into the grid, with the required values.
    EXPECT_FALSE(pDoc->IsModified());
    ASSERT_TRUE(FillRequired(pFrame));
    ASSERT_TRUE(TypeStandard(pFrame, "PollFrequency", "20000"));
    CRZConnectorXML* pConnector = pDoc->GetConnector();
    ASSERT_NE(pConnector->FindStdProperty("PollFrequency"), nullptr);
    ASSERT_EQ(pConnector->FindStdProperty("PollFrequency")->GetValue(), "20000");
    pDoc->SetTitle(nullptr);
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(pDoc->GetTitle(), "HBX - Orders* : P");

    ASSERT_TRUE(pFrame->GetPage(0)->OnSaveToProject())
        << g_pConsoleApp->GetMainFrame()->GetResultsView().GetText().GetString();
    EXPECT_FALSE(pDoc->IsModified());
    EXPECT_EQ(pDoc->GetTitle(), "HBX - Orders : P");
    EXPECT_EQ(consoleCalls("objectModified"), 1);
    EXPECT_EQ(consoleCalls("objectNew"), 0);

    CRZConnectorXML reread("", "", CRZConnectorXML::HBX_BROKER, 0);
    CString strPath = (s_root / "P/connectors/Orders.cfg").c_str();
    ASSERT_TRUE(reread.LoadConnectorXML(strPath));
    EXPECT_EQ(reread.GetConnectorName(), "Orders");
    ASSERT_NE(reread.FindStdProperty("PollFrequency"), nullptr);
    EXPECT_EQ(reread.FindStdProperty("PollFrequency")->GetValue(), "20000");
    ASSERT_NE(reread.FindStdProperty("DeliveryTransport"), nullptr);
    EXPECT_EQ(reread.FindStdProperty("DeliveryTransport")->GetValue(), "IDL");
    ASSERT_NE(reread.FindStdProperty("AgentURL"), nullptr);
    EXPECT_EQ(reread.FindStdProperty("AgentURL")->GetValue(), "http://127.0.0.1/agent");
    ASSERT_NE(reread.FindStdProperty("AdminQueueName"), nullptr);
    EXPECT_EQ(reread.FindStdProperty("AdminQueueName")->GetValue(), "admin.queue");
    EXPECT_EQ(boxes.GetCount(), 0);

    // The same project connector again: told once, nothing more opened.
    g_pConsoleApp->OpenProjectConnector("p", "ORDERS");
    EXPECT_EQ(boxes.GetCount(), 1);
    EXPECT_EQ(g_pConsoleApp->GetDocuments().size(), 1u);
}

// The supported business objects of a project connector in its window:
// the names come from the console, a chosen name leaves the other rows'
// choices; in the maps page an object switched on without a map refuses
// the save to the project, which leaves the console's file alone.
TEST_F(ConnectorConsoleTest, ProjectBusinessObjectsComeFromTheConsoleAndAnUnmappedSwitchRefusesTheSave)
{
    CMessageBoxScript boxes;
    CConnwrightDoc* pDoc = nullptr;
    CChildFrame* pFrame = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenFilledOrders(pDoc, pFrame));

    pFrame->GetTabs().ActivateTab(2);
    Settle();
    auto* pBOs = dynamic_cast<connwright::CSuppBOView*>(pFrame->GetPage(2));
    ASSERT_NE(pBOs, nullptr);
    EXPECT_EQ(pFrame->GetActiveView(), pBOs);
    connwright::CSuppBOGrid& grid = pBOs->m_wndGrid;
    ASSERT_TRUE(grid.m_bProjectMode);
    ASSERT_EQ(grid.GetRowCount(), 2u);
    EXPECT_EQ(grid.GetCellText(1, 1), "Customer");
    auto choices = [&](ROWCOL nRow) { return std::string(grid.ComposeStyleRowCol(nRow, 1).GetChoiceList()); };
    EXPECT_EQ(choices(2), "Invoice\nPayment\n");
    EXPECT_EQ(choices(1), "Customer\nInvoice\nPayment\n");
    ASSERT_TRUE(grid.SetValueRange(CGridRange(2, 1), "Payment"));
    grid.OnModifyCell(2, 1);
    ASSERT_EQ(grid.GetRowCount(), 3u);
    EXPECT_EQ(choices(1), "Customer\nInvoice\n");
    EXPECT_EQ(choices(3), "Invoice\n");

    // The maps page (the connector's objects until the next save): Customer
    // switched on without a map.
    const auto before = fs::last_write_time(s_root / "P/connectors/Orders.cfg");
    pFrame->GetTabs().ActivateTab(3);
    Settle();
    auto* pMaps = dynamic_cast<connwright::CAssocMapsView*>(pFrame->GetPage(3));
    ASSERT_NE(pMaps, nullptr);
    connwright::CAssocMapsGrid& maps = pMaps->m_grid;
    ASSERT_EQ(maps.GetRowCount(), 1u);
    ASSERT_EQ(maps.GetValueRowCol(1, 1), "Customer");
    maps.SetValueRange(CGridRange(1, 2), "");
    maps.SetValueRange(CGridRange(1, 4), "1");
    maps.OnModifyCell(1, 4);
    EXPECT_FALSE(pFrame->GetPage(0)->OnSaveToProject());
    const CString strResults = g_pConsoleApp->GetMainFrame()->GetResultsView().GetText();
    EXPECT_NE(strResults.Find("The business object Customer is to use a map"), -1) << strResults.GetString();
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(consoleCalls("objectModified"), 0);
    EXPECT_EQ(fs::last_write_time(s_root / "P/connectors/Orders.cfg"), before);
}

// Save as another connector of the project: the document shows the new
// connector, written at the place the console gives and announced as new;
// the old connector's file is left as it was.
TEST_F(ConnectorConsoleTest, SaveAsANewConnectorOfTheProjectIsAnnouncedAsNew)
{
    CMessageBoxScript boxes;
    CConnwrightDoc* pDoc = nullptr;
    CChildFrame* pFrame = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenFilledOrders(pDoc, pFrame));
    const auto before = fs::last_write_time(s_root / "P/connectors/Orders.cfg");

    // The new connector's file gets a key of its own: the stand-in cipher gives it.
    testsupport::StandInCipherConsole cipher;
    struct Restore {
        srvlink2::ConsoleLink* pPrevious;
        ~Restore() { srvlink2::SetConsole(pPrevious); }
    } restore{srvlink2::SetConsole(&cipher)};
    g_pConsoleApp->m_strNewName = "  Invoices ";
    ASSERT_TRUE(pFrame->GetPage(0)->OnSaveAsToProject())
        << (boxes.GetCount() > 0 ? boxes.GetBoxes().back().text.GetString() : "no box");
    EXPECT_EQ(g_pConsoleApp->m_strAskedName, "Orders");
    EXPECT_EQ(g_pConsoleApp->m_strAskedProject, "P");
    EXPECT_EQ(pDoc->GetName(), "Invoices");
    EXPECT_EQ(pDoc->GetTitle(), "HBX - Invoices : P");
    EXPECT_EQ(pDoc->GetConnector()->GetConnProjectName(), "P");
    EXPECT_EQ(consoleCalls("objectNew"), 1);
    EXPECT_TRUE(fs::exists(s_root / "P/connectors/Invoices.xml"));
    EXPECT_EQ(fs::last_write_time(s_root / "P/connectors/Orders.cfg"), before);
    EXPECT_EQ(boxes.GetCount(), 0);
    EXPECT_EQ(cipher.m_nKeysGenerated, 1);
}

// The connector deleted by another client while its window shows it
// unchanged: answering No keeps the window as an unsaved connector of no
// project; Yes closes it.
TEST_F(ConnectorConsoleTest, ConnectorDeletedElsewhereStaysAsAnUnsavedConnectorOnNo)
{
    CMessageBoxScript boxes;
    g_pConsoleApp->OpenProjectConnector("P", "Orders");
    Settle();
    CConnwrightDoc* pDoc = g_pConsoleApp->FindProjectDocument("Orders", "P");
    ASSERT_NE(pDoc, nullptr);
    CRZConnectorXML* pConnector = pDoc->GetConnector();
    // As the data manager's notice names it.
    pConnector->SetParentProject("P");
    pConnector->name("Orders");

    boxes.Answer(IDNO);
    g_pConsoleApp->GetMainWnd()->SendMessage(srvlink2::WM_DM_DELETEOBJECT, 20, reinterpret_cast<LPARAM>(pConnector));
    Settle();
    EXPECT_EQ(boxes.GetCount(), 1);
    ASSERT_EQ(g_pConsoleApp->GetDocuments().size(), 1u);
    EXPECT_EQ(pDoc->GetConnector(), pConnector);
    EXPECT_TRUE(pConnector->GetConnProjectName().IsEmpty());
    EXPECT_EQ(pConnector->GetState() & CConnwrightDoc::kStateBound, 0u);
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(pDoc->GetTitle(), "HBX - Orders*");
}

// The dialogs' host answers from the console through the server link; the
// project question of a connector without a project lists the console's
// projects and asks before a connector of the same name is replaced.
TEST_F(ConnectorConsoleTest, DialogsReachTheConsoleThroughTheProgram)
{
    CStringArray projects;
    g_pConsoleApp->GetDialogHost().GetProjectNames(projects);
    bool bFound = false;
    for (INT_PTR i = 0; i < projects.GetSize(); ++i)
        bFound = bFound || projects[i] == "P";
    EXPECT_TRUE(bFound);
    CStringArray connectors;
    g_pConsoleApp->GetDialogHost().GetConnectorNames("P", connectors);
    bFound = false;
    for (INT_PTR i = 0; i < connectors.GetSize(); ++i)
        bFound = bFound || connectors[i] == "Orders";
    EXPECT_TRUE(bFound);
    EXPECT_FALSE(g_pConsoleApp->GetDialogHost().IsProjectConnectorOpen("Orders", "P"));

    CModalScript script;
    script.NextDialog().Do([](CWnd& wnd) {
        auto& dialog = static_cast<connwright::CDlgSaveSysdeskProject&>(wnd);
        for (int i = 0; i < dialog.m_projectList.GetItemCount(); ++i)
            if (dialog.m_projectList.GetItemText(i, 0) == "P")
                dialog.m_projectList.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    script.Answer(IDYES);
    CString strProject;
    EXPECT_TRUE(g_pConsoleApp->ChooseSaveProject("Orders", strProject));
    EXPECT_EQ(strProject, "P");
    // P holds an Orders already: asked once before it is replaced.
    ASSERT_EQ(script.GetBoxes().size(), 1u);
    EXPECT_NE(script.GetBoxes()[0].text.Find("Orders"), -1);
}

} // namespace

int main(int argc, char** argv)
{
    // The standard properties of the connector documents' tests.
    HomeDirectory() = CONNWRIGHT_STD_HOME;
    return testsupport::RunTestsOnApp(argc, argv, "connwright", g_pConsoleApp);
}
