// The connection pool collection against the simulated server's user
// database connections (tests/server/fixtures/runtime_entity_config.xml):
// the merge of the pool information, the documents that change and delete
// connections and pools, validation queries, and failures that leave the
// collection as it was. The documents sent are compared with the fixtures
// in fixtures/pools, as the server's journal holds them (no password).
#include "configtestutil.h"

#include <srvlink2/crzdbconnections.h>
#include <srvlink2/crzserver.h>

#include <afx/msgboxscript.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace srvlink2;
using configtest::CallsOf;
using configtest::control;
using configtest::Fixture;
using configtest::TextArgumentsOf;

// Both URLs name connections in the server's fixture and have to match it, since the tests find
// the definitions by them.
constexpr char kOrdersURL[] = "jdbc:veltrane-orrisant:sqlserver://dbhost:1433;DatabaseName=Orders";
constexpr char kWarehouseURL[] = "jdbc:varbase:WAREHOUSE";

class DBPoolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests count the journal's calls from zero, so they rely on a connection that starts
        // with none recorded.
        m_server = configtest::Connect();
        // The collection holds a plain pointer to the server. Its bound state is what lets
        // Refresh(0) load without being forced.
        m_pools = std::make_unique<CRZDBConnections>("DbConnections", m_server.get(), RZ_STATE_BOUND);
    }
    void TearDown() override
    {
        // The collection goes first, because it points to the server that is disconnected next.
        m_pools.reset();
        m_server->disconnect();
    }

    CMessageBoxScript m_boxes;
    std::unique_ptr<CRZServer> m_server;
    std::unique_ptr<CRZDBConnections> m_pools;
};

// Covers three refreshes: the first loads, the second asks nothing, and the third is forced and
// merges changes into the objects already there.
TEST_F(DBPoolsTest, RefreshMergesThePoolInformationOnceAndInPlace)
{
    ASSERT_EQ(m_pools->Refresh(0), 1);
    EXPECT_EQ(m_pools->GetState(), RZ_STATE_LOADED);
    EXPECT_EQ(TextArgumentsOf("IgetRuntimeEntityConfig"), std::vector<std::string>{Fixture("pools/info_query.xml")});
    EXPECT_EQ(CRZDBConnections::PoolInfoQuery(), CString(Fixture("pools/info_query.xml")));
    ASSERT_EQ(m_pools->m_connections.GetCount(), 2);

    CRZDBConnection* orders = m_pools->GetDBConnection(kOrdersURL);
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(orders->GetState(), RZ_STATE_LOADED);
    EXPECT_STREQ(orders->m_strMaxConnections, "10");
    EXPECT_STREQ(orders->m_strUser, "orders");
    EXPECT_STREQ(orders->m_strPassword, "fixture-secret");
    // The collection searches the pools of all its connections, so the caller need not know which
    // connection a pool belongs to.
    QvDBPool* inUse = m_pools->GetDBPool("OrdersPool");
    ASSERT_NE(inUse, nullptr);
    EXPECT_EQ(inUse->m_nMinConnections, 2);
    EXPECT_EQ(inUse->m_bInUse, 1);
    QvDBPool* idle = m_pools->GetDBPool("ReportsPool");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->m_bInUse, 0);
    // Pool names are matched with case, while the connection lookup that follows finds
    // "Varbase:WAREHOUSE" in small letters.
    EXPECT_EQ(m_pools->GetDBPool("reportspool"), nullptr);

    CRZDBConnection* warehouse = m_pools->GetDBConnection("varbase:warehouse");
    ASSERT_NE(warehouse, nullptr);
    EXPECT_STREQ(warehouse->m_strMaxConnections, "UNLIMITED");

    // Loaded and no longer bound: nothing is asked without force.
    EXPECT_EQ(m_pools->Refresh(0), 1);
    EXPECT_EQ(CallsOf("IgetRuntimeEntityConfig").size(), 1u);

    // The server changes a pool and adds one; a forced refresh updates the
    // definitions in place and keeps what the server no longer lists.
    CRZDBConnection* local = new CRZDBConnection("", m_server.get(), RZ_STATE_NEW);
    // This connection is never saved, so the server's answer cannot contain it. It stands for
    // local work that a refresh must not throw away.
    local->SetURL("jdbc:veltrane-orrisant:oracle://ora:1521;SID=LOCAL");
    m_pools->AddConnection(local);
    IdlStubs::IReposSession_ptr session = m_server->GetISession();
    // Sent through the session directly, past the collection, which therefore learns of the change
    // only from the next refresh.
    session->IsetRuntimeEntityConfig(
        "<RuntimeEntities><UserConnectionCache command=\"update\"><UserConnection maxAllocation=\"12\">"
        "<ConnectionConfig><JdbcUrl>jdbc:veltrane-orrisant:sqlserver://dbhost:1433;DatabaseName=Orders</JdbcUrl>"
        "<Username>orders2</Username><Password>x</Password></ConnectionConfig>"
        "<UserConnectionPool name=\"OrdersPool\" minAllocation=\"6\"/>"
        "<UserConnectionPool name=\"AuditPool\" minAllocation=\"1\"/>"
        "</UserConnection></UserConnectionCache></RuntimeEntities>",
        "");
    ASSERT_EQ(m_pools->Refresh(1), 1);
    // The two connections from the server plus the local one.
    EXPECT_EQ(m_pools->m_connections.GetCount(), 3);
    // The same object as before, so pointers handed out earlier survive a refresh. The pool below
    // is compared in the same way.
    EXPECT_EQ(m_pools->GetDBConnection(kOrdersURL), orders);
    EXPECT_STREQ(orders->m_strMaxConnections, "12");
    EXPECT_STREQ(orders->m_strUser, "orders2");
    EXPECT_EQ(m_pools->GetDBPool("OrdersPool"), inUse);
    EXPECT_EQ(inUse->m_nMinConnections, 6);
    // OrdersPool was updated, AuditPool was added, and ReportsPool stays although the update did
    // not mention it.
    EXPECT_EQ(orders->m_pools.GetCount(), 3);
    EXPECT_NE(m_pools->GetDBConnection("DataDirect Oracle:ora:LOCAL"), nullptr);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// A connection is not left without pools: when its last one is deleted, a placeholder takes its
// place, and that takes a second document.
TEST_F(DBPoolsTest, DeletingTheLastPoolSendsTheDeleteThenTheConnectionWithItsPlaceholderPool)
{
    ASSERT_EQ(m_pools->Refresh(1), 1);
    ASSERT_EQ(m_pools->DeleteDBPool("StockPool", 1), 1);

    const std::vector<std::string> sent = TextArgumentsOf("IsetRuntimeEntityConfig");
    // Exactly two, and their order counts: the delete removes the pool, then the connection is
    // sent again with the placeholder.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], Fixture("pools/delete_stockpool.xml"));
    EXPECT_EQ(sent[1], Fixture("pools/insert_update_placeholder.xml"));
    // The journal holds no database password.
    EXPECT_FALSE(configtest::JournalMentions("fixture-secret"));

    CRZDBConnection* warehouse = m_pools->GetDBConnection(kWarehouseURL);
    ASSERT_NE(warehouse, nullptr);
    // Back to loaded and not left modified, so a later save has nothing pending for this
    // connection.
    EXPECT_EQ(warehouse->GetState(), RZ_STATE_LOADED);
    EXPECT_EQ(m_pools->GetDBPool("StockPool"), nullptr);
    QvDBPool* placeholder = m_pools->GetDBPool("DUMMY-Varbase-WAREHOUSE");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->m_bDummy, 1);

    // The server holds the connection with its placeholder pool: a new
    // collection reads it as the placeholder.
    CRZDBConnections fresh("DbConnections", m_server.get(), RZ_STATE_BOUND);
    ASSERT_EQ(fresh.Refresh(1), 1);
    QvDBPool* read = fresh.GetDBPool("DUMMY-Varbase-WAREHOUSE");
    ASSERT_NE(read, nullptr);
    // The flag was not set by this collection's own delete, so it has to be derived from what the
    // server returned.
    EXPECT_EQ(read->m_bDummy, 1);
    EXPECT_EQ(read->m_nMinConnections, 1);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(DBPoolsTest, ANewConnectionIsSentWithAPlaceholderPoolAndDeletedWithAllItsPools)
{
    ASSERT_EQ(m_pools->Refresh(1), 1);
    auto* added = new CRZDBConnection("", m_server.get(), RZ_STATE_NEW);
    added->SetURL("jdbc:veltrane-orrisant:oracle://ora:1521;SID=HR");
    added->m_strUser = "hr";
    added->m_strPassword = "hr-secret";
    added->m_strMaxConnections = "4";
    m_pools->AddConnection(added);
    // The new connection has no pool, so Save adds the placeholder itself. Its name follows from
    // the parts: HR, ora and 1521 give "DUMMY-ORACLESERVER-HR-ora-1521".
    ASSERT_EQ(m_pools->Save(), 1);
    EXPECT_EQ(added->GetState(), RZ_STATE_LOADED);
    EXPECT_NE(m_pools->GetDBPool("DUMMY-ORACLESERVER-HR-ora-1521"), nullptr);
    EXPECT_FALSE(configtest::JournalMentions("hr-secret"));
    // Nothing was marked for deletion: one document only.
    ASSERT_EQ(TextArgumentsOf("IsetRuntimeEntityConfig").size(), 1u);

    ASSERT_EQ(m_pools->DeleteDBConnection("DataDirect Oracle:ora:HR", 1), 1);
    EXPECT_EQ(m_pools->GetDBConnection("DataDirect Oracle:ora:HR"), nullptr);
    // The total is cumulative: one document from the save and one for the delete, which covers the
    // connection and its pools together.
    ASSERT_EQ(TextArgumentsOf("IsetRuntimeEntityConfig").size(), 2u);
    // The definition is already gone, so the second delete finds nothing and returns 0.
    EXPECT_EQ(m_pools->DeleteDBConnection("DataDirect Oracle:ora:HR", 1), 0);

    CRZDBConnections fresh("DbConnections", m_server.get(), RZ_STATE_BOUND);
    ASSERT_EQ(fresh.Refresh(1), 1);
    // Only the two connections of the fixture are left, which shows that the delete took effect on
    // the server and not just in memory.
    EXPECT_EQ(fresh.m_connections.GetCount(), 2);
    EXPECT_EQ(fresh.GetDBConnection("DataDirect Oracle:ora:HR"), nullptr);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(DBPoolsTest, ValidationQueriesMatchTheirDocuments)
{
    EXPECT_EQ(m_pools->ValidateDBConnection(nullptr), 0);
    EXPECT_EQ(m_pools->ValidateURL("jdbc:varbase:X", "u", nullptr), 0);
    EXPECT_EQ(m_pools->ValidateURL(nullptr, "u", "p"), 0);
    // A null argument is refused before anything is sent.
    EXPECT_EQ(CallsOf("IgetRuntimeEntityConfig").size(), 0u);

    // The ampersand must be escaped in the document, or the query would not be well-formed XML.
    EXPECT_EQ(m_pools->ValidateDBConnection("Orders&Reports"), 1);
    EXPECT_EQ(m_pools->ValidateURL("jdbc:veltrane-orrisant:oracle://ora:1521;SID=ORCL", "scott", "p&ss<word>"), 1);
    const std::vector<std::string> sent = TextArgumentsOf("IgetRuntimeEntityConfig");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], Fixture("pools/pool_query.xml"));
    const std::string urlQuery = Fixture("pools/url_query.xml");
    // The query is compared as built, because the journal's copy checked further down lacks the
    // password.
    EXPECT_EQ(CRZDBConnections::URLValidationQuery("jdbc:veltrane-orrisant:oracle://ora:1521;SID=ORCL", "scott",
                                                   "p&ss<word>"),
              CString(urlQuery));
    // As the journal keeps it: the password's text blanked.
    std::string blanked = urlQuery;
    // The fixture holds the password escaped: "p&ss<word>" appears as "p&amp;ss&lt;word&gt;".
    // Searching for the plain form would find nothing, and replace would then throw.
    blanked.replace(blanked.find("p&amp;ss&lt;word&gt;"), std::string("p&amp;ss&lt;word&gt;").size(), "");
    EXPECT_EQ(sent[1], blanked);

    // Whatever the server answers, a call that returned validates.
    control()->setFault("IgetRuntimeEntityConfig", 0, simharness::faultOf("TRANSIENT"));
    EXPECT_EQ(m_pools->ValidateDBConnection("OrdersPool"), 0);
}

TEST_F(DBPoolsTest, AFailedRefreshLeavesTheCollectionAsItWas)
{
    struct Case {
        const char* label;
        SimControl::Fault fault; // kind "" : the reply below instead
        const char* reply;
        unsigned long state;
        int boxes;
    };
    // The final state tells how far the refresh got. A call that failed ends as refresh failed,
    // while an information, or a reply that cannot be used, leaves the state at refreshing. All
    // five return 0 and show one box.
    const Case cases[] = {
        {"unreachable", simharness::faultOf("TRANSIENT"), nullptr, RZ_STATE_REFRESH_FAILED, 1},
        {"server error", simharness::faultOf("IQvServerError"), nullptr, RZ_STATE_REFRESH_FAILED, 1},
        {"information", simharness::faultOf("IZtServerException", 1), nullptr, RZ_STATE_REFRESHING, 1},
        {"not XML", SimControl::Fault(), "<RuntimeEntities><UserConnection>", RZ_STATE_REFRESHING, 1},
        {"outside entity", SimControl::Fault(),
         "<?xml version=\"1.0\"?><!DOCTYPE RuntimeEntities SYSTEM \"file:///etc/passwd\"><RuntimeEntities/>",
         RZ_STATE_REFRESHING, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets its own connection and collection, so the state and the count of 0 come
        // from that case alone.
        m_server = configtest::Connect();
        m_pools = std::make_unique<CRZDBConnections>("DbConnections", m_server.get(), RZ_STATE_BOUND);
        CMessageBoxScript boxes;
        // A case with a reply lets the call succeed and return unusable text, so the parser is
        // tested and not the error handling of the call.
        if (c.reply)
            control()->setResult("", "IgetRuntimeEntityConfig", simharness::anyOf(c.reply), SimControl::AnySeq());
        else
            control()->setFault("IgetRuntimeEntityConfig", 0, c.fault);
        EXPECT_EQ(m_pools->Refresh(1), 0);
        EXPECT_EQ(m_pools->GetState(), c.state);
        // Nothing may be merged halfway, whatever the point of failure.
        EXPECT_EQ(m_pools->m_connections.GetCount(), 0);
        EXPECT_EQ(boxes.GetCount(), c.boxes);
    }
    // A parse failure is shown in the library's own words.
    CMessageBoxScript boxes;
    EXPECT_EQ(m_pools->ParseData("<oops"), 0);
    ASSERT_EQ(boxes.GetCount(), 1);
    EXPECT_NE(std::string(boxes.GetBoxes()[0].text).find("XML"), std::string::npos);
}

// The number given to setFault picks the call of the operation that fails, counted over the whole
// test. Calls 1 and 2 are the two refused deletes, 3 is the update that the first save gets
// through, 4 is the delete document of that save, and 5 is the update of the second save. An extra
// call in between would shift every later fault.
TEST_F(DBPoolsTest, RefusedDocumentsReportFailureAndKeepWhatWasToBeDeleted)
{
    ASSERT_EQ(m_pools->Refresh(1), 1);
    CMessageBoxScript boxes;

    // A refused pool delete keeps the pool, unmarked.
    control()->setFault("IsetRuntimeEntityConfig", 1, simharness::faultOf("IQvServerError"));
    EXPECT_EQ(m_pools->DeleteDBPool("ReportsPool", 1), 0);
    QvDBPool* reports = m_pools->GetDBPool("ReportsPool");
    ASSERT_NE(reports, nullptr);
    // The mark has to be taken back after the refusal, or the next save would try to delete the
    // pool again.
    EXPECT_EQ(reports->m_bDelete, 0);

    // A refused connection delete keeps the definition and its pools.
    control()->setFault("IsetRuntimeEntityConfig", 2, simharness::faultOf("TRANSIENT"));
    EXPECT_EQ(m_pools->DeleteDBConnection(kOrdersURL, 1), 0);
    ASSERT_NE(m_pools->GetDBConnection(kOrdersURL), nullptr);
    EXPECT_EQ(m_pools->GetDBPool("OrdersPool")->m_bDelete, 0);

    // Save: a refused delete document is a failed save.
    CRZDBConnection* orders = m_pools->GetDBConnection(kOrdersURL);
    orders->MakeModified();
    // Both levels are marked: the collection, so that Save has something to do, and the
    // connection, so that it is among the documents.
    m_pools->MakeModified();
    reports->m_bDelete = 1;
    control()->setFault("IsetRuntimeEntityConfig", 4, simharness::faultOf("IQvServerError"));
    EXPECT_EQ(m_pools->Save(), 0);
    // Two more than before the save: the update that was accepted and the delete that was refused.
    EXPECT_EQ(TextArgumentsOf("IsetRuntimeEntityConfig").size(), 4u);

    // A refused update sends no delete document.
    orders->MakeModified();
    control()->setFault("IsetRuntimeEntityConfig", 5, simharness::faultOf("IQvServerError"));
    EXPECT_EQ(m_pools->Save(), 0);
    // Only one more this time, because the save stops at the refused update. Deleting pools after
    // it would leave the server with half of the change.
    EXPECT_EQ(TextArgumentsOf("IsetRuntimeEntityConfig").size(), 5u);

    // A definition whose parts make no URL is not sent at all.
    orders->MakeModified();
    // A semicolon would end the database name within the URL, so no URL can be built from these
    // parts.
    orders->m_strDatabase = "Orders;Extra";
    EXPECT_EQ(m_pools->Save(), 0);
    EXPECT_EQ(TextArgumentsOf("IsetRuntimeEntityConfig").size(), 5u);
    // One box for each of the four refused documents. The save that sent nothing adds none and
    // reports only through its return value.
    EXPECT_EQ(boxes.GetCount(), 4);

    // No pool of that name: nothing is sent.
    EXPECT_EQ(m_pools->DeleteDBPool("NoSuchPool", 1), 0);
    EXPECT_EQ(TextArgumentsOf("IsetRuntimeEntityConfig").size(), 5u);
}

} // namespace
