// The server-only data manager against the simulated server: listing
// definitions skips the server's special ones, disconnecting keeps the
// definitions made in this client, its connection and listings follow the
// server session whatever the console says; and the where-used queries,
// those the server answers and those the caches answer.
#include "simharness.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/chbxdatamanager.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzproject.h>
#include <srvlink2/crzserver.h>

#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace srvlink2;
using simharness::anyOf;
using simharness::faultOf;

constexpr const char* kUser = "designer";
constexpr const char* kPassword = "pa55word";

SimControl::Control_ptr control()
{
    return simharness::servers().control();
}

int callsOf(const char* operation)
{
    SimControl::CallSeq_var j = control()->journal();
    int n = 0;
    for (CORBA::ULong i = 0; i < j->length(); ++i)
        n += std::string(j[i].operation.in()) == operation ? 1 : 0;
    return n;
}

std::vector<std::string> namesOf(CStringList* list)
{
    std::vector<std::string> out;
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos != nullptr;)
        out.emplace_back(static_cast<const char*>(list->GetNext(pos)));
    return out;
}

std::vector<std::string> namesOf(const CArray<CString, CString&>& list)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        out.emplace_back(static_cast<const char*>(list[i]));
    return out;
}

// A list that already holds an entry: the queries append.
struct NameList : CArray<CString, CString&> {
    NameList()
    {
        CString before = "earlier";
        Add(before);
    }
};

// Adds a working attribute typed type to the definition.
void AddAttr(CRZBusObjDef* def, const char* name, const char* type)
{
    def->SetAttrsLoaded(1);
    CBODefAttrArray* attrs = def->GetAttrs(0);
    attrs->Add(new CBODefAttr(static_cast<int>(attrs->GetSize()) + 1, name, type));
}

class ServerDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control()->reset();
        control()->setAccount(kUser, kPassword);
        // The console is down throughout: nothing here may depend on it.
        m_previousProbe = CDataManager::SetConnectionProbe([] { return false; });
    }

    void TearDown() override
    {
        if (CHbxDataManager::dataManager != nullptr)
            CHbxDataManager::dataManager->Disconnect(false);
        CDataManager::SetConnectionProbe(m_previousProbe);
    }

    CHbxDataManager* LogOn()
    {
        CHbxDataManager* dm = CHbxDataManager::InitInstance();
        EXPECT_EQ(dm->LogToServer(simharness::servers().serverName().c_str(), kUser, kPassword), 1);
        return dm;
    }

    // Definitions stored in the repository under these names.
    void StoreDefinitions(std::initializer_list<const char*> names)
    {
        CHbxDataManager* dm = CHbxDataManager::InitInstance();
        IdlStubs::IReposSession_ptr session = dm->GetServer()->GetISession();
        for (const char* name : names) {
            IdlStubs::IReposBusObjSpec_var spec = session->IcreateEmptyBusObjSpec(name);
            session->IsaveBO(spec.in());
        }
    }

    // A collaboration of the repository whose ports are bound to these
    // connectors.
    void StoreCollaboration(const char* name, std::initializer_list<const char*> connectors)
    {
        IdlStubs::IReposSession_ptr session = CHbxDataManager::InitInstance()->GetServer()->GetISession();
        IdlStubs::IReposCollaboration_var c = session->IcreateCollaboration(name, "OrderTemplate");
        int n = 0;
        for (const char* connector : connectors) {
            const std::string port = "port" + std::to_string(++n);
            IdlStubs::IReposBusObjReference_var ref = c->IcreateEmptyBusObjRef(port.c_str());
            ref->IbusObjType("Order");
            ref->IconnectorName(connector);
            ref->IisConfigured(true);
            c->IaddBusObjRef(ref.in());
        }
        session->IsaveCollab(c.in());
    }

    std::function<bool()> m_previousProbe;
    CMessageBoxScript m_boxes;
};

TEST_F(ServerDataManagerTest, RefreshingNamesListsTheServersDefinitionsButItsSpecialOnes)
{
    CHbxDataManager* dm = LogOn();
    StoreDefinitions({"Order", "ControlEvent", "Customer", "ServerHeartbeat"});

    EXPECT_EQ(namesOf(dm->RefreshBONames(1)), (std::vector<std::string>{"Customer", "Order"}));
    CMapStringToPtr* defs = dm->GetBODefs(0);
    EXPECT_EQ(defs->GetCount(), 2);
    for (const char* name : {"Customer", "Order"}) {
        CRZBusObjDef* def = dm->GetBO(name, 0, 0);
        ASSERT_NE(def, nullptr) << name;
        EXPECT_TRUE(def->GetState() & RZ_STATE_BOUND) << name;
    }
    EXPECT_EQ(dm->GetBO("ControlEvent", 0, 0), nullptr);
    // Listed once: a later unforced call asks the server nothing.
    const int listings = callsOf("IgetAllBusObjSpecNames");
    dm->RefreshBONames(0);
    EXPECT_EQ(callsOf("IgetAllBusObjSpecNames"), listings);
    // A forced listing adds only what is new, keeping the cached objects.
    CRZBusObjDef* order = dm->GetBO("Order", 0, 0);
    StoreDefinitions({"Address"});
    EXPECT_EQ(namesOf(dm->RefreshBONames(1)), (std::vector<std::string>{"Customer", "Order", "Address"}));
    EXPECT_EQ(dm->GetBO("Order", 0, 0), order);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(ServerDataManagerTest, RefreshingACachedDefinitionReplacesIt)
{
    CHbxDataManager* dm = LogOn();
    StoreDefinitions({"Order"});
    dm->RefreshBONames(1);
    CRZBusObjDef* before = dm->GetBO("Order", 0, 0);
    AddAttr(before, "Customer", "Customer");

    EXPECT_EQ(dm->RefreshBODef("Order"), 1);
    CRZBusObjDef* after = dm->GetBO("Order", 0, 0);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetState() & RZ_STATE_BOUND, RZ_STATE_BOUND);
    EXPECT_EQ(after->HasAttrs(), 0); // loads again on next use
    EXPECT_EQ(dm->RefreshBODef("Unknown"), 0);
}

TEST_F(ServerDataManagerTest, DisconnectingKeepsOnlyTheDefinitionsMadeHere)
{
    CHbxDataManager* dm = LogOn();
    StoreDefinitions({"Order"});
    dm->RefreshBONames(1);
    CRZBusObjDef* draft = dm->GetBO("Draft", 1, 0);
    ASSERT_NE(draft, nullptr);
    dm->GetProjects(1);
    const int unsubscribes = callsOf("IunSubscribeUpdate");
    const int closes = callsOf("Iclose");

    dm->Disconnect(true);

    EXPECT_EQ(CHbxDataManager::InitInstance(), dm);
    EXPECT_EQ(dm->IsConnected(), 0);
    EXPECT_EQ(dm->GetServer(), nullptr);
    // The session is closed although the console is down.
    EXPECT_EQ(callsOf("IunSubscribeUpdate"), unsubscribes + 1);
    EXPECT_EQ(callsOf("Iclose"), closes + 1);
    EXPECT_FALSE(dm->IsWorkerRunning());
    EXPECT_EQ(dm->GetBO("Order", 0, 0), nullptr);
    EXPECT_EQ(dm->GetBO("Draft", 0, 0), draft);
    // The kept definition no longer points at the session that went.
    EXPECT_EQ(draft->GetServer(), nullptr);
    EXPECT_EQ(namesOf(dm->RefreshBONames(0)), (std::vector<std::string>{"Draft"}));

    // Without keeping, the instance itself goes; the next one is empty.
    dm->Disconnect(false);
    EXPECT_EQ(CHbxDataManager::dataManager, nullptr);
    CHbxDataManager* fresh = CHbxDataManager::InitInstance();
    EXPECT_EQ(fresh->GetBO("Draft", 0, 0), nullptr);
    EXPECT_TRUE(fresh->GetBODefs(0)->IsEmpty());
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(ServerDataManagerTest, ConnectionAndListingsFollowTheSessionNotTheConsole)
{
    struct Case {
        bool consoleUp;
        bool loggedOn;
    };
    const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "console " << c.consoleUp << ", logged on " << c.loggedOn);
        CDataManager::SetConnectionProbe([up = c.consoleUp] { return up; });
        CHbxDataManager* dm = c.loggedOn ? LogOn() : CHbxDataManager::InitInstance();
        if (c.loggedOn)
            StoreDefinitions({"Order", "ControlEvent"});
        EXPECT_EQ(dm->IsConnected(), c.loggedOn ? 1 : 0);
        const std::vector<std::string> expected =
            c.loggedOn ? std::vector<std::string>{"Order"} : std::vector<std::string>{};
        EXPECT_EQ(namesOf(dm->RefreshBONames(1)), expected);
        EXPECT_EQ(dm->GetProjects(1)->GetCount(), 0);
        dm->Disconnect(false);
        EXPECT_EQ(callsOf("Iclose"), c.loggedOn ? 1 : 0);
        EXPECT_EQ(CHbxDataManager::dataManager, nullptr);
        control()->reset();
        control()->setAccount(kUser, kPassword);
    }
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(ServerDataManagerTest, ProjectsComeFromTheServerAndListingsOnlyAdd)
{
    CHbxDataManager* dm = LogOn();
    IdlStubs::IReposSession_ptr session = dm->GetServer()->GetISession();
    for (const char* name : {"Billing", "Shipping"}) {
        IdlStubs::IReposProject_var project = session->IcreateProject(name);
        session->IsavePrj(project.in());
    }
    CHbxDataManager::ObjectMap* projects = dm->GetProjects(1);
    ASSERT_EQ(projects->GetCount(), 2);
    CRZProject* billing = dm->GetProject("Billing");
    ASSERT_NE(billing, nullptr);
    session->IdeleteProject("Billing");
    dm->GetProjects(1);
    EXPECT_EQ(dm->GetProject("Billing"), billing);
    EXPECT_EQ(billing->GetState() & RZ_STATE_BOUND, RZ_STATE_BOUND);
}

// --- Where-used queries. ---

TEST_F(ServerDataManagerTest, ServerQueriesAppendWhatTheServerAnswersOrNothingAfterAFailure)
{
    enum Query { Connectors, Collaborations };
    struct Case {
        const char* label;
        Query query;
        const char* faultKind; // null: the server answers Conn1, Conn2
        CORBA::Long severity;
        int result;
        bool appended;
        bool reported;
    };
    const Case cases[] = {
        {"connectors answered", Connectors, nullptr, 0, 1, true, false},
        {"connectors server error", Connectors, "IQvServerError", 0, 1, false, true},
        {"connectors information", Connectors, "IZtServerException", 1, 1, false, true},
        {"connectors system exception", Connectors, "COMM_FAILURE", 0, 1, false, true},
        {"collaborations answered", Collaborations, nullptr, 0, 1, true, false},
        {"collaborations server error", Collaborations, "IQvServerError", 0, 0, false, true},
        {"collaborations server exception", Collaborations, "IZtServerException", 2, 0, false, true},
        {"collaborations information", Collaborations, "IZtServerException", 1, 1, false, true},
    };
    CHbxDataManager* dm = LogOn();
    IdlStubs::stringSeq answer;
    answer.length(2);
    answer[0] = "Conn1";
    answer[1] = "Conn2";
    const char* operations[] = {"IgetConnsThatSupportSpec", "IgetCollabsThatSupportSpec"};
    for (const char* operation : operations)
        control()->setResult("", operation, anyOf(answer), SimControl::AnySeq());
    int calls[2] = {0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const char* operation = operations[c.query];
        const int call = ++calls[c.query];
        if (c.faultKind != nullptr)
            control()->setFault(operation, call, faultOf(c.faultKind, c.severity));
        const int boxes = m_boxes.GetCount();
        NameList list;
        const int result = c.query == Connectors ? dm->find_connectors_support_bo("Order", &list)
                                                 : dm->find_collaborations_using_bo("Order", &list);
        EXPECT_EQ(result, c.result);
        const std::vector<std::string> expected =
            c.appended ? std::vector<std::string>{"earlier", "Conn1", "Conn2"} : std::vector<std::string>{"earlier"};
        EXPECT_EQ(namesOf(list), expected);
        EXPECT_EQ(m_boxes.GetCount() > boxes, c.reported);
        EXPECT_EQ(callsOf(operation), call);
        CORBA::Any asked = simharness::lastArgument(operation, 0);
        const char* name = nullptr;
        EXPECT_TRUE((asked >>= name) && std::string(name) == "Order");
    }
}

TEST_F(ServerDataManagerTest, ServerQueriesWithoutASessionGiveNothing)
{
    CHbxDataManager* dm = CHbxDataManager::InitInstance();
    NameList list;
    EXPECT_EQ(dm->find_connectors_support_bo("Order", &list), 0);
    EXPECT_EQ(dm->find_collaborations_using_bo("Order", &list), 0);
    EXPECT_EQ(namesOf(list), std::vector<std::string>{"earlier"});
}

TEST_F(ServerDataManagerTest, CollaborationsUsingAConnectorAreListedOnceEach)
{
    CHbxDataManager* dm = LogOn();
    StoreCollaboration("OrderSync", {"SAPConn", "SAPConn"});
    StoreCollaboration("Billing", {"WebConn", "SAPConn"});
    StoreCollaboration("Audit", {"WebConn"});
    struct Case {
        const char* connector;
        int result;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"SAPConn", 1, {"Billing", "OrderSync"}},
        {"WebConn", 1, {"Audit", "Billing"}},
        {"sapconn", 0, {}},
        {"NoConn", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connector);
        NameList list;
        EXPECT_EQ(dm->find_collaborations_using_connector(c.connector, &list), c.result);
        std::vector<std::string> got = namesOf(list);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.front(), "earlier");
        got.erase(got.begin());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.names);
    }
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(ServerDataManagerTest, DefinitionsUsingADefinitionComeFromTheCacheAsItStands)
{
    CHbxDataManager* dm = LogOn();
    StoreDefinitions({"Invoice", "Customer"});
    dm->RefreshBONames(1);
    // Invoice is bound and never loaded; Customer bound and given an
    // attribute by hand; the others are made here.
    AddAttr(dm->GetBO("Customer", 0, 0), "Home", "Address");
    CRZBusObjDef* order = dm->GetBO("Order", 1, 0);
    AddAttr(order, "ShipTo", "Address");
    AddAttr(order, "BillTo", "Address");
    AddAttr(dm->GetBO("Address", 1, 0), "Previous", "Address");
    AddAttr(dm->GetBO("Note", 1, 0), "Where", "address");

    struct UsingCase {
        const char* user;
        const char* used;
        int result;
    };
    const UsingCase usingCases[] = {
        {"Order", "Address", 1},   {"Order", "address", 0},    {"Note", "Address", 0}, {"Invoice", "Address", 0},
        {"Unknown", "Address", 0}, {"Customer", "Address", 1}, {"Order", "String", 1},
    };
    for (const UsingCase& c : usingCases)
        EXPECT_EQ(dm->is_bo1_using_bo2(c.user, c.used), c.result) << c.user << " uses " << c.used;

    NameList all;
    dm->find_bos_using_bo("Address", &all);
    std::vector<std::string> users = namesOf(all);
    std::sort(users.begin() + 1, users.end());
    EXPECT_EQ(users, (std::vector<std::string>{"earlier", "Customer", "Order"}));

    // Only definitions that exist in memory alone.
    NameList locals;
    dm->FindLocalsUsingBO("Address", &locals);
    EXPECT_EQ(namesOf(locals), (std::vector<std::string>{"earlier", "Order"}));
    // Asking twice with the same list gives every name twice.
    dm->FindLocalsUsingBO("Address", &locals);
    EXPECT_EQ(namesOf(locals), (std::vector<std::string>{"earlier", "Order", "Order"}));
}

TEST_F(ServerDataManagerTest, DeletingDependentAttributesRemovesAdjacentOnes)
{
    CHbxDataManager* dm = CHbxDataManager::InitInstance();
    CRZBusObjDef* order = dm->GetBO("Order", 1, 0);
    AddAttr(order, "ShipTo", "Address");
    AddAttr(order, "BillTo", "Address");
    AddAttr(order, "Total", "Float");
    AddAttr(order, "Home", "Address");

    NameList names;
    names.RemoveAll();
    CString orderName = "Order";
    names.Add(orderName);
    CString type = "Address";
    EXPECT_EQ(dm->DeleteDeptAttrs(&names, type), 1);

    std::vector<std::string> left;
    CBODefAttrArray* attrs = order->GetAttrs(0);
    for (INT_PTR i = 0; i < attrs->GetSize(); ++i)
        left.emplace_back(static_cast<const char*>((*attrs)[i]->m_strType));
    EXPECT_EQ(left, (std::vector<std::string>{"String", "Float"}));
    EXPECT_EQ(dm->is_bo1_using_bo2("Order", "Address"), 0);
}

} // namespace
