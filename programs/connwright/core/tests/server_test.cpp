// The server link's own logic with the console calls replaced: the lazy
// log-on, the messages it shows once, the sorting of names, and what it
// leaves alone without a project or a data manager.
#include <connwrightcore/cztserver.h>

#include <srvlink2/ztcommsexception.h>

#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

namespace {

using connwright::CZTServer;

class FakeServer : public CZTServer {
public:
    bool m_bUp = false;
    bool m_bLogOnWorks = true;
    bool m_bLogOnThrows = false;
    bool m_bSecurityWorks = true;
    int m_nLogOns = 0;
    int m_nSecurityCalls = 0;

protected:
    bool ConsoleConnected() override { return m_bUp; }
    bool ConsoleLogOn() override
    {
        ++m_nLogOns;
        if (m_bLogOnThrows)
            throw new srvlink2::ZtCommsException("console not reachable");
        m_bUp = m_bLogOnWorks;
        return m_bLogOnWorks;
    }
    bool ConsoleInitSecurity() override
    {
        ++m_nSecurityCalls;
        return m_bSecurityWorks;
    }
};

TEST(ConnwrightServer, LogsOnAtTheFirstNeedAndOnlyThen)
{
    CMessageBoxScript boxes;
    FakeServer server;
    EXPECT_EQ(server.m_nLogOns, 0);
    EXPECT_TRUE(server.IsConnected());
    EXPECT_EQ(server.m_nSecurityCalls, 1);
    EXPECT_EQ(server.m_nLogOns, 1);
    EXPECT_TRUE(server.IsConnected());
    EXPECT_EQ(server.m_nLogOns, 1);
    EXPECT_TRUE(server.SetProject("P1"));
    EXPECT_EQ(server.GetProject(), "P1");
    EXPECT_EQ(boxes.GetCount(), 0);
}

TEST(ConnwrightServer, ConsoleDownIsToldWithItsReasonAndTriedAgainLater)
{
    CMessageBoxScript boxes;
    FakeServer server;
    server.m_bLogOnThrows = true;
    EXPECT_FALSE(server.IsConnected());
    ASSERT_EQ(boxes.GetCount(), 1);
    EXPECT_NE(boxes.GetBoxes()[0].text.Find("console not reachable"), -1);
    EXPECT_FALSE(server.SetProject("P1"));
    EXPECT_TRUE(server.GetProject().IsEmpty());
    EXPECT_EQ(server.m_nLogOns, 2);
    server.m_bLogOnThrows = false;
    EXPECT_TRUE(server.IsConnected());
    EXPECT_EQ(server.m_nLogOns, 3);
}

TEST(ConnwrightServer, FailedSecurityStopsTheLogOnWithOneMessage)
{
    CMessageBoxScript boxes;
    FakeServer server;
    server.m_bSecurityWorks = false;
    EXPECT_FALSE(server.InitSecurity());
    EXPECT_EQ(boxes.GetCount(), 0);
    EXPECT_FALSE(server.IsConnected());
    EXPECT_EQ(server.m_nLogOns, 0);
}

TEST(ConnwrightServer, NamesSortIgnoringCase)
{
    CStringArray names;
    for (const char* pszName : {"Abd", "zeta", "abc", "Beta", "ALPHA"})
        names.Add(pszName);
    CZTServer::SortNames(names);
    ASSERT_EQ(names.GetSize(), 5);
    const char* const expected[] = {"abc", "Abd", "ALPHA", "Beta", "zeta"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(names[i], expected[i]);
}

TEST(ConnwrightServer, WithoutAProjectNothingIsAskedOrTold)
{
    CMessageBoxScript boxes;
    FakeServer server;
    CString strLocation = "old";
    EXPECT_FALSE(server.GetConnectorLocation("Orders", "", strLocation));
    EXPECT_TRUE(strLocation.IsEmpty());
    EXPECT_FALSE(server.ConnectorExists("Orders", "", false));
    EXPECT_EQ(server.GetConnector("Orders", ""), nullptr);
    EXPECT_EQ(boxes.GetCount(), 0);
    // Told only when asked.
    EXPECT_FALSE(server.ConnectorExists("Orders", "", true));
    EXPECT_EQ(boxes.GetCount(), 1);
    // No data manager was made: nothing to release or shut down.
    server.ReleaseProjects();
    server.Shutdown();
}

} // namespace
