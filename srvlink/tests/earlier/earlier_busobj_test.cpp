// The earlier generation's business object definitions, connectors,
// configuration and failed-event records against the simulated server: a
// definition reads and writes its attributes, verbs and application
// information on the server (the current generation takes them from the
// console and saves nothing itself), a save that fails in one part is a
// failure, a connector fetches its server objects itself, and a waiting
// failed event carries what it waits for.
#include "simharness.h"

#include <srvlink/cbodefverb.h>
#include <srvlink/ceventinfo.h>
#include <srvlink/crzbusobjdef.h>
#include <srvlink/crzconfig.h>
#include <srvlink/crzconnector.h>
#include <srvlink/crzglobal.h>
#include <srvlink/crzserver.h>
#include <srvlink2/ceventinfo.h>

#include <afx/msgboxscript.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kUser = "designer";
constexpr const char* kPassword = "busobj-pw";

using simharness::callCount;
using simharness::control;

class EarlierBusObj : public ::testing::Test {
protected:
    void SetUp() override
    {
        control()->reset();
        control()->setAccount(kUser, kPassword);
        m_server = std::make_unique<srvlink::CRZServer>(simharness::servers().serverName().c_str());
        ASSERT_EQ(m_server->connect(kUser, kPassword), 1);
    }
    void TearDown() override { m_server->disconnect(); }

    // The names of a definition's attributes as the server holds them now.
    std::vector<std::string> ServerAttributes(const char* name)
    {
        srvlink::CRZBusObjDef fresh(name, m_server.get(), srvlink::RZ_STATE_BOUND);
        std::vector<std::string> names;
        srvlink::CBODefAttrArray* attrs = fresh.GetAttrs(0);
        for (INT_PTR i = 0; i < attrs->GetSize(); ++i)
            names.emplace_back((*attrs)[i]->name(srvlink::RZ_NAME_FORM));
        return names;
    }

    CMessageBoxScript m_boxes;
    std::unique_ptr<srvlink::CRZServer> m_server;
};

TEST_F(EarlierBusObj, ANewDefinitionIsCreatedOnTheServerAndASecondSaveUpdatesTheSameSpec)
{
    srvlink::CRZBusObjDef def("Customer", m_server.get(), srvlink::RZ_STATE_NEW);
    def.SetAppInfo("cw:customer");
    def.version("2.1.0");
    def.GetAttrs(0)->Add(new srvlink::CBODefAttr(1, "Name", "String"));
    def.AddVerb("Create", "cw:create");
    const int creates = callCount("IcreateEmptyBusObjSpec");

    ASSERT_EQ(def.Save(), 1);
    EXPECT_EQ(def.GetState(), 0x21UL);
    EXPECT_EQ(callCount("IcreateEmptyBusObjSpec"), creates + 1);
    EXPECT_EQ(ServerAttributes("Customer"), std::vector<std::string>{"Name"});
    {
        srvlink::CRZBusObjDef fresh("Customer", m_server.get(), srvlink::RZ_STATE_BOUND);
        // The attributes' read brings the version and application information.
        ASSERT_EQ(fresh.GetAttrs(0)->GetSize(), 1);
        srvlink::CBODefVerbArray* verbs = fresh.GetVerbs(0);
        ASSERT_EQ(verbs->GetSize(), 1);
        EXPECT_EQ(std::string((*verbs)[0]->name(srvlink::RZ_NAME_FORM)), "Create");
        EXPECT_EQ(std::string(fresh.GetAppInfo()), "cw:customer");
        EXPECT_EQ(std::string(fresh.version()), "2.1.0");
    }

    // The saved definition reads itself back from its spec; a second save
    // writes to the same spec.
    def.GetAttrs(0)->Add(new srvlink::CBODefAttr(2, "Email", "String"));
    ASSERT_EQ(def.Save(), 1);
    EXPECT_EQ(callCount("IcreateEmptyBusObjSpec"), creates + 1);
    EXPECT_EQ(ServerAttributes("Customer"), (std::vector<std::string>{"Name", "Email"}));
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(EarlierBusObj, AttributesLoadedAreNotAskedForAgainUnlessForced)
{
    IdlStubs::IReposBusObjSpec_var spec = m_server->GetISession()->IcreateEmptyBusObjSpec("Order");
    IdlStubs::IReposBusObjSpecAttr_var attr = spec->IcreateEmptyAttribute("Id", 0);
    spec->IaddAttribute(attr.in());

    srvlink::CRZBusObjDef def("Order", m_server.get(), srvlink::RZ_STATE_BOUND);
    ASSERT_EQ(def.RefreshAttrs(0), 1);
    ASSERT_EQ(def.GetAttrs(0)->GetSize(), 1);
    const int fetches = callCount("IgetAllAttributes");
    EXPECT_EQ(def.RefreshAttrs(0), 1);
    EXPECT_EQ(callCount("IgetAllAttributes"), fetches);
    EXPECT_EQ(def.RefreshAttrs(1), 1);
    EXPECT_EQ(callCount("IgetAllAttributes"), fetches + 1);
    // The kept copy holds the server's attribute, the working one does not.
    ASSERT_EQ(def.GetLoadedAttrs()->GetSize(), 1);
    EXPECT_NE((*def.GetLoadedAttrs())[0]->GetServerAttr(), nullptr);
    EXPECT_EQ((*def.GetAttrs(0))[0]->GetServerAttr(), nullptr);

    // A definition the server does not have is not at hand.
    srvlink::CRZBusObjDef missing("NoSuchDefinition", m_server.get(), srvlink::RZ_STATE_BOUND);
    EXPECT_EQ(missing.RefreshAttrs(0), 0);
}

// One part of the save refused by the server: the save fails, though the
// other parts are written.
TEST_F(EarlierBusObj, ASaveThatFailsInOnePartIsAFailure)
{
    struct Case {
        const char* label;
        int failingSave; // which IsaveBO call of the save fails: 1 attributes, 2 verbs
    };
    for (const Case& c : {Case{"attributes", 1}, Case{"verbs", 2}}) {
        SCOPED_TRACE(c.label);
        control()->reset();
        control()->setAccount(kUser, kPassword);
        srvlink::CRZBusObjDef def("Invoice", m_server.get(), srvlink::RZ_STATE_NEW);
        def.GetAttrs(0)->Add(new srvlink::CBODefAttr(1, "Total", "Double"));
        def.AddVerb("Create", "");
        control()->setFault("IsaveBO", c.failingSave, simharness::faultOf("IQvServerError"));
        const int before = m_boxes.GetCount();
        EXPECT_EQ(def.Save(), 0);
        EXPECT_GT(m_boxes.GetCount(), before) << "the refusal is reported";
        EXPECT_EQ(callCount("IsaveBO"), 2) << "the other part is still written";
        m_server->GetISession()->IdeleteBusObjSpec("Invoice");
    }
}

TEST_F(EarlierBusObj, ANewDefinitionWithoutAServerIsNotSaved)
{
    srvlink::CRZBusObjDef def("Orphan", nullptr, srvlink::RZ_STATE_NEW);
    const int creates = callCount("IcreateEmptyBusObjSpec");
    EXPECT_EQ(def.Save(), 0);
    EXPECT_EQ(callCount("IcreateEmptyBusObjSpec"), creates);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(EarlierBusObj, AConnectorFetchesItsRepositoryObjectItself)
{
    m_server->GetISession()->IcreateConnector("OrderFeed");
    srvlink::CRZConnector known("OrderFeed", m_server.get(), srvlink::RZ_STATE_BOUND);
    const int fetches = callCount("IgetConnector");
    EXPECT_EQ(known.get_orb_ptr(), 1);
    EXPECT_GT(callCount("IgetConnector"), fetches);
    EXPECT_EQ(m_boxes.GetCount(), 0);

    // A connector the repository does not have: each look reported (its
    // construction reads its run state), not at hand.
    srvlink::CRZConnector unknown("NoSuchConnector", m_server.get(), srvlink::RZ_STATE_BOUND);
    const int boxes = m_boxes.GetCount();
    EXPECT_EQ(unknown.get_orb_ptr(), 0);
    ASSERT_EQ(m_boxes.GetCount(), boxes + 1);
    EXPECT_NE(std::string(m_boxes.GetBoxes().back().text).find("Connector::get_orb_ptr"), std::string::npos)
        << m_boxes.GetBoxes().back().text;
}

TEST(EarlierEventInfo, AWaitingEventCarriesWhatItWaitsFor)
{
    EXPECT_EQ(srvlink::CRZGlobal::EVENT_STATUS_WAITING, 11);
    IdlStubs::FailedEventDef def;
    def.eventName = CORBA::string_dup("ev1");
    def.connectorName = CORBA::string_dup("OrderFeed");
    def.busObjType = CORBA::string_dup("Order");
    def.verb = CORBA::string_dup("Create");
    def.eventNumber = 7;
    def.keyValueCount = 0;
    def.waitText1 = CORBA::string_dup("Inventory");
    def.waitText2 = CORBA::string_dup("Reserve");
    def.waitNumber = 42;
    struct Case {
        CORBA::Long status;
        const char* text1;
        const char* text2;
        long number;
    };
    for (const Case& c : {Case{11, "Inventory", "Reserve", 42}, Case{2, "", "", 0}, Case{9, "", "", 0}}) {
        SCOPED_TRACE(c.status);
        def.status = c.status;
        srvlink::CEventInfo earlier(&def);
        EXPECT_EQ(std::string(earlier.m_strWaitText1), c.text1);
        EXPECT_EQ(std::string(earlier.m_strWaitText2), c.text2);
        EXPECT_EQ(earlier.m_nWaitNumber, c.number);
        EXPECT_EQ(earlier.m_nNumber10, c.status);
    }
    srvlink::CEventInfo empty;
    EXPECT_TRUE(empty.m_strWaitText1.IsEmpty());
    EXPECT_EQ(empty.m_nWaitNumber, 0);
}

} // namespace
