// Connwright's windows against the stand-in console (a java process serving
// RMI on 127.0.0.1; project P holds the connector Orders): the connector
// opened from its project through the server link shows the server broker's
// eight tabs; a changed standard value saved to the project reloads equal,
// the console hears objectModified and the modified mark goes; a second open
// of the same project connector is refused with one message.
#include <connwrightapp/cchildframe.h>
#include <connwrightapp/cconnwrightapp.h>

#include <connwrightdoc/cconnwrightdoc.h>
#include <connwrightdoc/cconnwrightview.h>

#include <srvlink2/crzconnectorxml.h>
#include <srvlink2/qvproperty.h>
#include <srvlink2/srvlink2.h>
#include <testsupport/consoletest.h>

#include <afx/msgboxscript.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

using connwright::CChildFrame;
using connwright::CConnwrightApp;
using connwright::CConnwrightDoc;
using srvlink2::CRZConnectorXML;

CConnwrightApp* g_pConsoleApp = nullptr;

void Settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

class ConnectorConsoleTest : public testsupport::ConsoleTest {
protected:
    static void TearDownTestSuite()
    {
        // The data managers talk to the console: they end before it does.
        for (CConnwrightDoc* pDoc : g_pConsoleApp->GetDocuments()) {
            pDoc->SetModifiedFlag(FALSE);
            if (auto* pFrame = dynamic_cast<CChildFrame*>(pDoc->GetPageHost()))
                pFrame->QueryClose();
        }
        Settle();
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

    // A standard value changed (as the standard properties page stores it).
    CRZConnectorXML* pConnector = pDoc->GetConnector();
    pConnector->SetStdProperty("PollFrequency", "20000", true);
    ASSERT_NE(pConnector->FindStdProperty("PollFrequency"), nullptr);
    ASSERT_EQ(pConnector->FindStdProperty("PollFrequency")->GetValue(), "20000");
    pDoc->SetTitle(nullptr);
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(pDoc->GetTitle(), "HBX - Orders* : P");

    ASSERT_TRUE(pFrame->GetPage(0)->OnSaveToProject());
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
    EXPECT_EQ(boxes.GetCount(), 0);

    // The same project connector again: told once, nothing more opened.
    g_pConsoleApp->OpenProjectConnector("p", "ORDERS");
    EXPECT_EQ(boxes.GetCount(), 1);
    EXPECT_EQ(g_pConsoleApp->GetDocuments().size(), 1u);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    QApplication qapp(argc, argv);
    // The standard properties of the connector documents' tests.
    HomeDirectory() = CONNWRIGHT_STD_HOME;
    CConnwrightApp app;
    g_pConsoleApp = &app;
    if (!app.InitWindows({"connwright"})) {
        std::fprintf(stderr, "the main frame could not be created\n");
        return 1;
    }
    app.GetMainWnd()->ShowWindow(SW_SHOWNORMAL);
    const int nResult = RUN_ALL_TESTS();
    app.GetMainWnd()->DestroyWindow();
    return nResult;
}
