// The server-only data manager against the simulated server: listing
// definitions skips the server's special ones, disconnecting keeps the
// definitions made in this client, its connection and listings follow the
// server session whatever the console says; and the where-used queries,
// those the server answers and those the caches answer.
#include "simharness.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/chbxdatamanager.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzcolobj.h>
#include <srvlink2/crzconnector.h>
#include <srvlink2/crzexception.h>
#include <srvlink2/crzmap.h>
#include <srvlink2/crzproject.h>
#include <srvlink2/crzrelationdef.h>
#include <srvlink2/crzreposblob.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/crztemplate.h>
#include <srvlink2/idatamanager.h>

#include <afx/msgboxscript.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace srvlink2;
using simharness::anyOf;
using simharness::faultOf;

// The same pair is registered with the simulated server and used by LogOn. It has to be registered
// again after every reset, as the loop over the console cases does.
constexpr const char* kUser = "designer";
constexpr const char* kPassword = "pa55word";

using simharness::control;

// Counts over the whole journal since the last reset, which SetUp makes. Tests therefore compare
// either with an absolute number or with a count taken just before the step they look at.
int callsOf(const char* operation)
{
    SimControl::CallSeq_var j = control()->journal();
    int n = 0;
    for (CORBA::ULong i = 0; i < j->length(); ++i)
        n += std::string(j[i].operation.in()) == operation ? 1 : 0;
    return n;
}

// A null list gives an empty vector, just as an empty list does. Where the difference matters, the
// tests compare the pointer with null themselves.
std::vector<std::string> namesOf(CStringList* list)
{
    std::vector<std::string> out;
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos != nullptr;)
        out.emplace_back(static_cast<const char*>(list->GetNext(pos)));
    return out;
}

// Gives each identity as name and version with a blank between, such as "OrderIn 1.0.0", so one
// comparison covers both.
std::vector<std::string> namesOf(const MapIdentityArray& list)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        out.push_back(std::string(list[i].m_strName) + " " + std::string(list[i].m_strVersion));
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
        // Add takes a CString by non-const reference here, so the text needs a named variable; a
        // literal would not compile.
        CString before = "earlier";
        Add(before);
    }
};

// Adds a working attribute typed type to the definition.
void AddAttr(CRZBusObjDef* def, const char* name, const char* type)
{
    // The definition is marked as loaded first, so that GetAttrs hands out the array as it stands
    // and the attributes added by hand are taken as the definition's own.
    def->SetAttrsLoaded(1);
    CBODefAttrArray* attrs = def->GetAttrs(0);
    // Positions count from 1, so the new attribute gets the present size plus one: with one
    // attribute already there it becomes number 2. The array takes the raw pointer and nothing is
    // deleted here.
    attrs->Add(new CBODefAttr(static_cast<int>(attrs->GetSize()) + 1, name, type));
}

// The data manager is a single shared instance, so the fixture throws it away after each test. A
// test reaches it through InitInstance or LogOn, stores its data straight through the session, and
// then checks what the manager lists and caches.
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
        // A test may already have ended the instance with Disconnect(false), which leaves the
        // shared pointer null.
        if (CHbxDataManager::dataManager != nullptr)
            CHbxDataManager::dataManager->Disconnect(false);
        CDataManager::SetConnectionProbe(m_previousProbe);
    }

    // InitInstance hands back the existing instance if there is one, so a pointer taken before
    // this call is logged on as well. Several tests use that to check the answers without a
    // session first.
    CHbxDataManager* LogOn()
    {
        CHbxDataManager* dm = CHbxDataManager::InitInstance();
        // An EXPECT, because GoogleTest's ASSERT macros return without a value and cannot be used
        // in a function that returns one.
        EXPECT_EQ(dm->LogToServer(simharness::servers().serverName().c_str(), kUser, kPassword), 1);
        return dm;
    }

    // Definitions stored in the repository under these names.
    void StoreDefinitions(std::initializer_list<const char*> names)
    {
        // Needs a manager that is logged on, since it goes through the server's session. The
        // definitions are made behind the manager's back, and its cache learns of them with the
        // next listing.
        CHbxDataManager* dm = CHbxDataManager::InitInstance();
        IdlStubs::IReposSession_ptr session = dm->GetServer()->GetISession();
        for (const char* name : names) {
            IdlStubs::IReposBusObjSpec_var spec = session->IcreateEmptyBusObjSpec(name);
            // Creating gives an empty definition; saving it puts it among the repository's names.
            session->IsaveBO(spec.in());
        }
    }

    // A collaboration of the repository whose ports are bound to these
    // connectors.
    void StoreCollaboration(const char* name, std::initializer_list<const char*> connectors)
    {
        // Goes straight through the session, like StoreDefinitions, and needs a logged-on manager
        // too.
        IdlStubs::IReposSession_ptr session = CHbxDataManager::InitInstance()->GetServer()->GetISession();
        IdlStubs::IReposCollaboration_var c = session->IcreateCollaboration(name, "OrderTemplate");
        int n = 0;
        for (const char* connector : connectors) {
            // Ports are numbered from 1 whatever they are bound to, so the same connector can sit
            // on port1 and port2 of one collaboration.
            const std::string port = "port" + std::to_string(++n);
            IdlStubs::IReposBusObjReference_var ref = c->IcreateEmptyBusObjRef(port.c_str());
            ref->IbusObjType("Order");
            ref->IconnectorName(connector);
            ref->IisConfigured(true);
            c->IaddBusObjRef(ref.in());
        }
        // Saved last, once all the ports have been added.
        session->IsaveCollab(c.in());
    }

    std::function<bool()> m_previousProbe;
    // Takes the message boxes of the whole test, so a count at the end covers every step. Tests
    // that check a single step compare with the count before it.
    CMessageBoxScript m_boxes;
};

// Covers what a listing puts in the cache, when the server is asked at all, and what happens to
// objects already cached when the listing is repeated.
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
        // The state is a set of bits. The bound bit marks a definition that stands for one on the
        // server.
        EXPECT_TRUE(def->GetState() & RZ_STATE_BOUND) << name;
    }
    // With 0 as second argument GetBO only looks the name up; with 1, as in later tests, it makes
    // a definition that is missing.
    EXPECT_EQ(dm->GetBO("ControlEvent", 0, 0), nullptr);
    // Listed once: a later unforced call asks the server nothing.
    const int listings = callsOf("IgetAllBusObjSpecNames");
    dm->RefreshBONames(0);
    EXPECT_EQ(callsOf("IgetAllBusObjSpecNames"), listings);
    // A forced listing adds only what is new, keeping the cached objects.
    CRZBusObjDef* order = dm->GetBO("Order", 0, 0);
    StoreDefinitions({"Address"});
    // Names already listed keep their places and the new one goes to the end, which is why Address
    // comes after Order here.
    EXPECT_EQ(namesOf(dm->RefreshBONames(1)), (std::vector<std::string>{"Customer", "Order", "Address"}));
    EXPECT_EQ(dm->GetBO("Order", 0, 0), order);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// Code that takes either data manager through their one interface gets the
// server-only manager's own listings and objects.
TEST_F(ServerDataManagerTest, ThroughTheDataManagerInterfaceItListsAndMakesTheServersObjects)
{
    IDataManager& manager = *LogOn();
    StoreDefinitions({"Order", "ControlEvent"});

    EXPECT_EQ(namesOf(manager.RefreshBONames(1)), (std::vector<std::string>{"Order"}));
    EXPECT_EQ(manager.GetBODefs(0)->GetCount(), 1);
    // The kinds are given as plain numbers converted to the enumeration: 17 finds Order among the
    // definitions, and 20 gives a connector.
    EXPECT_EQ(manager.IsValidObject(static_cast<_E_QvObjType>(17), "Order"), 1);
    // A connector not cached is a new server connector that the caller owns.
    std::unique_ptr<CRZObj> made(manager.GetObjectA(static_cast<_E_QvObjType>(20), "Billing", 1));
    EXPECT_NE(dynamic_cast<CRZConnector*>(made.get()), nullptr);
    EXPECT_EQ(manager.IsUnique(static_cast<_E_QvObjType>(20), "Billing"), 1);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// Refreshing one definition swaps the cached object for a new one that is bound but not loaded.
// Pointers taken before the refresh must not be used after it.
TEST_F(ServerDataManagerTest, RefreshingACachedDefinitionReplacesIt)
{
    CHbxDataManager* dm = LogOn();
    StoreDefinitions({"Order"});
    dm->RefreshBONames(1);
    CRZBusObjDef* before = dm->GetBO("Order", 0, 0);
    // An attribute that the server does not know, added so that its absence afterwards proves the
    // replacement.
    AddAttr(before, "Customer", "Customer");

    EXPECT_EQ(dm->RefreshBODef("Order"), 1);
    CRZBusObjDef* after = dm->GetBO("Order", 0, 0);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetState() & RZ_STATE_BOUND, RZ_STATE_BOUND);
    EXPECT_EQ(after->HasAttrs(), 0); // loads again on next use
    // A name that is not in the cache gives 0.
    EXPECT_EQ(dm->RefreshBODef("Unknown"), 0);
}

// Disconnect(true) ends the session and keeps the instance with the definitions made in this
// client. Disconnect(false) ends the instance as well. The test goes through both in that order.
TEST_F(ServerDataManagerTest, DisconnectingKeepsOnlyTheDefinitionsMadeHere)
{
    CHbxDataManager* dm = LogOn();
    StoreDefinitions({"Order"});
    dm->RefreshBONames(1);
    // Made here and never saved, so the server does not know it. This is the one that has to
    // survive the disconnect.
    CRZBusObjDef* draft = dm->GetBO("Draft", 1, 0);
    ASSERT_NE(draft, nullptr);
    dm->GetProjects(1);
    // Counts taken just before the disconnect, so that exactly one more call of each shows the
    // session being closed in the proper way.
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
    // The same object and not a copy, so pointers to definitions made here stay good across a
    // disconnect that keeps them.
    EXPECT_EQ(dm->GetBO("Draft", 0, 0), draft);
    // The kept definition no longer points at the session that went.
    EXPECT_EQ(draft->GetServer(), nullptr);
    // Without a session the listing is made up of what is left in the cache.
    EXPECT_EQ(namesOf(dm->RefreshBONames(0)), (std::vector<std::string>{"Draft"}));

    // Without keeping, the instance itself goes; the next one is empty.
    dm->Disconnect(false);
    EXPECT_EQ(CHbxDataManager::dataManager, nullptr);
    // The old pointer is dead after Disconnect(false); the manager has to be fetched again.
    CHbxDataManager* fresh = CHbxDataManager::InitInstance();
    EXPECT_EQ(fresh->GetBO("Draft", 0, 0), nullptr);
    EXPECT_TRUE(fresh->GetBODefs(0)->IsEmpty());
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// Runs the four combinations of console and login. The expected values depend on the login alone,
// so a row that fails just when the console flag changes shows an unwanted link to it.
TEST_F(ServerDataManagerTest, ConnectionAndListingsFollowTheSessionNotTheConsole)
{
    struct Case {
        bool consoleUp;
        bool loggedOn;
    };
    const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "console " << c.consoleUp << ", logged on " << c.loggedOn);
        // The flag is copied into the lambda, which the manager keeps in a shared place beyond
        // this statement.
        CDataManager::SetConnectionProbe([up = c.consoleUp] { return up; });
        CHbxDataManager* dm = c.loggedOn ? LogOn() : CHbxDataManager::InitInstance();
        if (c.loggedOn)
            StoreDefinitions({"Order", "ControlEvent"});
        EXPECT_EQ(dm->IsConnected(), c.loggedOn ? 1 : 0);
        const std::vector<std::string> expected =
            c.loggedOn ? std::vector<std::string>{"Order"} : std::vector<std::string>{};
        EXPECT_EQ(namesOf(dm->RefreshBONames(1)), expected);
        EXPECT_EQ(dm->GetProjects(1)->GetCount(), 0);
        // Each row ends the instance, so the next one starts with a manager that knows no
        // definitions and no session.
        dm->Disconnect(false);
        // A session is closed only where there was one. The count is absolute, which works because
        // the reset below clears the journal for the next row.
        EXPECT_EQ(callsOf("Iclose"), c.loggedOn ? 1 : 0);
        EXPECT_EQ(CHbxDataManager::dataManager, nullptr);
        control()->reset();
        // The reset forgets the account, and the next row that logs on needs it.
        control()->setAccount(kUser, kPassword);
    }
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// A listing adds projects that are new but does not take away those that are gone from the server.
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
    // Deleted through the session and not through the manager, as if by another client. The cached
    // object then stays as it is, still marked as bound.
    session->IdeleteProject("Billing");
    dm->GetProjects(1);
    EXPECT_EQ(dm->GetProject("Billing"), billing);
    EXPECT_EQ(billing->GetState() & RZ_STATE_BOUND, RZ_STATE_BOUND);
}

// --- Where-used queries. ---

TEST_F(ServerDataManagerTest, ServerQueriesAppendWhatTheServerAnswersOrNothingAfterAFailure)
{
    // The values index the operations and calls arrays below, so the order has to be the same in
    // all three.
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
    // The two queries differ after a failure. The one for connectors still gives 1, while the one
    // for collaborations gives 0, except for severity 1, which counts as information. In none of
    // the failing rows is anything appended.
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
    // Faults are set by call number, counted from 1 for each operation separately. The second
    // connector row is thus call 2, while the first collaboration row is call 1 again.
    int calls[2] = {0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const char* operation = operations[c.query];
        const int call = ++calls[c.query];
        if (c.faultKind != nullptr)
            control()->setFault(operation, call, faultOf(c.faultKind, c.severity));
        // The boxes add up over the rows, so a report shows as a higher count than before the
        // query.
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
        // The string extracted below belongs to this Any, which therefore has to stay alive while
        // the name is compared.
        CORBA::Any asked = simharness::lastArgument(operation, 0);
        const char* name = nullptr;
        EXPECT_TRUE((asked >>= name) && std::string(name) == "Order");
    }
}

// Without a session both queries give 0 and leave the list alone. This differs from a failed
// connector query with a session, which gives 1.
TEST_F(ServerDataManagerTest, ServerQueriesWithoutASessionGiveNothing)
{
    CHbxDataManager* dm = CHbxDataManager::InitInstance();
    NameList list;
    EXPECT_EQ(dm->find_connectors_support_bo("Order", &list), 0);
    EXPECT_EQ(dm->find_collaborations_using_bo("Order", &list), 0);
    EXPECT_EQ(namesOf(list), std::vector<std::string>{"earlier"});
}

// The answer is put together from the ports of the collaborations. One that uses the connector on
// two ports, like OrderSync, must appear once.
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
    // Names are compared exactly, so "sapconn" finds nothing. No match gives 0 and appends
    // nothing.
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
        // Checked before front() is called, which is undefined for an empty vector.
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.front(), "earlier");
        got.erase(got.begin());
        // The test does not rely on the order of the answers, so they are sorted once the earlier
        // entry has been taken off.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.names);
    }
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// These queries look only at attributes that are already in memory and load nothing. The
// definitions are set up so that each reason for not being found occurs: not loaded, other case,
// unknown, or bound where only local ones are wanted.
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
    // Address refers to itself, yet it is not among the results of the queries for its users
    // below.
    AddAttr(dm->GetBO("Address", 1, 0), "Previous", "Address");
    AddAttr(dm->GetBO("Note", 1, 0), "Where", "address");

    struct UsingCase {
        const char* user;
        const char* used;
        int result;
    };
    // The type must match in case, so neither asking for "address" nor Note's attribute of that
    // type counts. Invoice was never loaded and gives 0. Order uses String because a definition
    // made here starts with one attribute of that type.
    const UsingCase usingCases[] = {
        {"Order", "Address", 1},   {"Order", "address", 0},    {"Note", "Address", 0}, {"Invoice", "Address", 0},
        {"Unknown", "Address", 0}, {"Customer", "Address", 1}, {"Order", "String", 1},
    };
    for (const UsingCase& c : usingCases)
        EXPECT_EQ(dm->is_bo1_using_bo2(c.user, c.used), c.result) << c.user << " uses " << c.used;

    NameList all;
    dm->find_bos_using_bo("Address", &all);
    std::vector<std::string> users = namesOf(all);
    // Sorting starts after the first entry, which has to remain the one that was there before the
    // query.
    std::sort(users.begin() + 1, users.end());
    EXPECT_EQ(users, (std::vector<std::string>{"earlier", "Customer", "Order"}));

    // Only definitions that exist in memory alone.
    NameList locals;
    dm->FindLocalsUsingBO("Address", &locals);
    // Customer also has an Address attribute but is bound to the server, so it is left out here.
    EXPECT_EQ(namesOf(locals), (std::vector<std::string>{"earlier", "Order"}));
    // Asking twice with the same list gives every name twice.
    dm->FindLocalsUsingBO("Address", &locals);
    EXPECT_EQ(namesOf(locals), (std::vector<std::string>{"earlier", "Order", "Order"}));
}

// The attribute types are String, Address, Address, Float, Address. Removing one moves the next
// into its place, so a walk that then steps on would miss the second of the pair. The last one
// checks the end of the array.
TEST_F(ServerDataManagerTest, DeletingDependentAttributesRemovesAdjacentOnes)
{
    // No login is needed, because the deletion works on the cached definition.
    CHbxDataManager* dm = CHbxDataManager::InitInstance();
    CRZBusObjDef* order = dm->GetBO("Order", 1, 0);
    AddAttr(order, "ShipTo", "Address");
    AddAttr(order, "BillTo", "Address");
    AddAttr(order, "Total", "Float");
    AddAttr(order, "Home", "Address");

    NameList names;
    // Here the list is input, the definitions to change, so the entry that the constructor put in
    // has to go.
    names.RemoveAll();
    CString orderName = "Order";
    names.Add(orderName);
    CString type = "Address";
    EXPECT_EQ(dm->DeleteDeptAttrs(&names, type), 1);

    std::vector<std::string> left;
    CBODefAttrArray* attrs = order->GetAttrs(0);
    for (INT_PTR i = 0; i < attrs->GetSize(); ++i)
        left.emplace_back(static_cast<const char*>((*attrs)[i]->m_strType));
    // The String attribute that the definition started with and the Float are left, in their old
    // order.
    EXPECT_EQ(left, (std::vector<std::string>{"String", "Float"}));
    EXPECT_EQ(dm->is_bo1_using_bo2("Order", "Address"), 0);
}

} // namespace

// --- Maps and native maps. ---

TEST_F(ServerDataManagerTest, MapsAreTheServersNativeMapsAndDeletingAsksTheServerWhenTold)
{
    CHbxDataManager* dm = LogOn();
    IdlStubs::IReposSession_ptr session = dm->GetServer()->GetISession();
    // The unnamed _var releases this client's reference straight away; the definition on the
    // server is not affected.
    for (const char* name : {"OrderIn", "OrderOut", "Refund"})
        IdlStubs::IReposNativeMapDefinition_var(session->IcreateEmptyNativeMapDefinition(name, "1.0.0"));

    EXPECT_EQ(namesOf(dm->RefreshMaps(0)), (std::vector<std::string>{"OrderIn", "OrderOut", "Refund"}));
    CRZMap* orderIn = dm->GetMap("OrderIn");
    ASSERT_NE(orderIn, nullptr);
    EXPECT_EQ(dm->GetRZMap("OrderIn", "9.9.9"), orderIn); // the version is not looked at
    // The listing above was enough for both lookups, which are answered from the cache.
    EXPECT_EQ(callsOf("IgetAllNativeMapNames"), 1);

    // A new map is made on the server and cached, but only listed names
    // are in the name list; the identities describe the last listing.
    CRZMap* fresh = dm->NewRZMap("Fresh", "3.0.0");
    ASSERT_NE(fresh, nullptr);
    // Three were made by the loop above through the session, the fourth by NewRZMap.
    EXPECT_EQ(callsOf("IcreateEmptyNativeMapDefinition"), 4);
    EXPECT_EQ(dm->GetMap("Fresh"), fresh);
    // 0 means that the name is taken: a map counts as soon as it is cached, even if the name list
    // does not show it.
    EXPECT_EQ(dm->IsUnique(QVOBJ_MAP, "Fresh"), 0);
    EXPECT_EQ(namesOf(dm->RefreshMaps(1)), (std::vector<std::string>{"OrderIn", "OrderOut", "Refund"}));
    EXPECT_EQ(namesOf(*dm->GetAllNativeMapNames()),
              (std::vector<std::string>{"OrderIn 1.0.0", "OrderOut 1.0.0", "Refund 1.0.0", "Fresh 3.0.0"}));

    struct Case {
        const char* name;
        const char* version;
        int fromServer;
        int result;
        int serverDeletes; // IdeleteNativeMap calls so far
    };
    // The deletes are counted over the rows. Refund was stored as 1.0.0, so asking for 2.0.0
    // reaches the server, is refused there and still raises the count to 2.
    const Case cases[] = {
        {"OrderIn", "1.0.0", 0, 1, 0}, // forgotten here only
        {"OrderOut", "1.0.0", 1, 1, 1},
        {"Refund", "2.0.0", 1, 0, 2}, // the server has no such version: reported, nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A map that leaves the cache becomes its holder's.
        std::unique_ptr<CRZMap> held(dm->GetMap(c.name));
        EXPECT_EQ(dm->DeleteMap(c.name, c.version, c.fromServer), c.result);
        EXPECT_EQ(callsOf("IdeleteNativeMap"), c.serverDeletes);
        // The map is still cached exactly when the deletion failed.
        EXPECT_EQ(dm->GetMap(c.name) == held.get(), c.result == 0);
        // After a failed deletion the cache still uses the object, so the pointer is given up and
        // not deleted.
        if (c.result == 0)
            held.release();
    }
    EXPECT_EQ(namesOf(dm->RefreshMaps(0)), (std::vector<std::string>{"Refund"}));
    EXPECT_EQ(m_boxes.GetCount(), 1);
}

// A listing that fails must not count as done, or later unforced calls would go on answering
// without asking the server.
TEST_F(ServerDataManagerTest, AFailedMapListingGivesNoListAndListsAgainNextTime)
{
    CHbxDataManager* dm = LogOn();
    // Applies to the first call only, so the second listing succeeds without the fault being taken
    // back.
    control()->setFault("IgetAllNativeMapNames", 1, faultOf("IQvServerError"));
    EXPECT_EQ(dm->RefreshMaps(0), nullptr);
    EXPECT_EQ(m_boxes.GetCount(), 1);
    EXPECT_NE(dm->RefreshMaps(0), nullptr);
    EXPECT_EQ(callsOf("IgetAllNativeMapNames"), 2);
    // Keeps the instance, so the pointer stays good for the two calls below. Without a session
    // nothing is made and nothing is deleted.
    dm->Disconnect(true);
    EXPECT_EQ(dm->NewRZMap("Late", "1.0.0"), nullptr);
    EXPECT_EQ(dm->DeleteMap("Late", "1.0.0", 1), 0);
}

// --- Dependency data. ---

TEST_F(ServerDataManagerTest, DependencyQueriesAskThisManagersSession)
{
    // Not logged on yet. The query still gives an array, an empty one, and the caller frees it
    // just like a filled one.
    CHbxDataManager* dm = CHbxDataManager::InitInstance();
    DependencyRecordArray* none = dm->FindSuperDepsForBO(QVOBJ_BUSINESS_OBJECT, "Customer");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetSize(), 0);
    FreeDependencyRecords(none);

    LogOn();
    // The server answers with XML text. Each Object element becomes one record, so these two give
    // a size of 2.
    control()->setResult("", "IgetDependency",
                         anyOf("<D><g><Object name='Order' type='12'/><Object name='Invoice' type='12'/></g></D>"),
                         SimControl::AnySeq());
    DependencyRecordArray* users = dm->FindSuperDepsForBO(QVOBJ_BUSINESS_OBJECT, "Customer");
    ASSERT_NE(users, nullptr);
    EXPECT_EQ(users->GetSize(), 2);
    FreeDependencyRecords(users);
    // One call in all: the first query, made without a session, did not reach the server.
    EXPECT_EQ(callsOf("IgetDependency"), 1);
}

// --- Collaboration templates. ---

IdlStubs::CollabAndDescriptionArray TemplateInfo(std::initializer_list<std::pair<const char*, const wchar_t*>> list)
{
    IdlStubs::CollabAndDescriptionArray out;
    for (const auto& [name, description] : list) {
        const CORBA::ULong n = out.length();
        // Growing a CORBA sequence by its length keeps the elements already in it, so the entries
        // are added one at a time.
        out.length(n + 1);
        out[n].name = CORBA::string_dup(name);
        // Copies the text character by character, with its terminator, since wchar_t and
        // CORBA::WChar need not be the same type and a pointer cannot simply be passed on.
        std::vector<CORBA::WChar> wide(description, description + std::wcslen(description) + 1);
        out[n].description = CORBA::wstring_dup(wide.data());
    }
    return out;
}

// The cached template objects stay the same over repeated listings while their descriptions are
// renewed. After that come creation, deletion and the ways in which a listing fails.
TEST_F(ServerDataManagerTest, TemplateListingsOnlyAddAndKeepTheServersDescriptions)
{
    CHbxDataManager* dm = LogOn();
    control()->setResult("", "IgetCollaborationTemplateInfo",
                         anyOf(TemplateInfo({{"OrderSync", L"Orders"}, {"Billing", L"Bills"}})), SimControl::AnySeq());
    ASSERT_TRUE(dm->RefreshTemplates(0));
    CRZTemplate* orders = dm->GetTemplate("OrderSync");
    ASSERT_NE(orders, nullptr);
    EXPECT_STREQ(orders->Idescription(), "Orders");

    // A later listing keeps the cached objects, also those no longer
    // listed, and takes the new descriptions.
    control()->setResult("", "IgetCollaborationTemplateInfo", anyOf(TemplateInfo({{"Billing", L"Invoices"}})),
                         SimControl::AnySeq());
    ASSERT_TRUE(dm->RefreshTemplates(1));
    EXPECT_EQ(dm->GetTemplate("OrderSync"), orders);
    EXPECT_STREQ(dm->GetTemplate("Billing")->Idescription(), "Invoices");
    EXPECT_EQ(callsOf("IgetCollaborationTemplateInfo"), 2);

    // A new template is made in the repository with its texts; a cached
    // name is created on the server all the same and keeps its object.
    CRZTemplate* added = dm->AddTemplate("Refunds", "2.0.0", "Money back", "MINIMAL", "pkg", "Base");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(dm->GetTemplate("Refunds"), added);
    // Read back through the session and not from the cached object, to check what the server was
    // given.
    IdlStubs::IReposCollaborationTemplate_var stored =
        dm->GetServer()->GetISession()->IgetCollaborationTemplate("Refunds");
    // The parent's version reads 1.0.0 although the template itself was added as 2.0.0, so the two
    // are not mixed up. The String_var frees the string that the call returns.
    EXPECT_STREQ(CORBA::String_var(stored->IparentVersion()).in(), "1.0.0");
    EXPECT_STREQ(CORBA::String_var(stored->Iparent()).in(), "Base");
    EXPECT_EQ(dm->AddTemplate("OrderSync", "1.0.0", "", "", "", ""), orders);
    // One creation for Refunds and one for OrderSync, although the latter was already in the
    // cache.
    EXPECT_EQ(callsOf("IcreateCollaborationTemplate"), 2);
    EXPECT_TRUE(dm->DeleteObject(QVOBJ_COLLAB_TEMPLATE, "Refunds", 1));
    EXPECT_EQ(dm->GetTemplate("Refunds"), nullptr);
    EXPECT_EQ(m_boxes.GetCount(), 0);

    control()->setFault("IgetCollaborationTemplateInfo", 0, faultOf("IQvServerError"));
    // A listing that fails gives false, and so does one without a session after the disconnect
    // below.
    EXPECT_FALSE(dm->RefreshTemplates(1));
    dm->Disconnect(true);
    EXPECT_FALSE(dm->RefreshTemplates(1));
    EXPECT_EQ(dm->AddTemplate("Late", "1.0.0", "", "", "", ""), nullptr);
}

// --- Collaborations. ---

TEST_F(ServerDataManagerTest, CollaborationsAreCreatedAndDeletedOnTheServer)
{
    CHbxDataManager* dm = CHbxDataManager::InitInstance();
    EXPECT_EQ(dm->RefreshCollaborations(1), nullptr); // no session
    LogOn();
    StoreCollaboration("Existing", {});
    CRZColObj* created = dm->CreateColObj("OrderTemplate", "Orders");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(dm->GetColObj("Orders"), created);
    // Orders was cached when it was made, before Existing was listed, so it comes first.
    EXPECT_EQ(namesOf(dm->RefreshCollaborations(1)), (std::vector<std::string>{"Orders", "Existing"}));
    EXPECT_TRUE(dm->DeleteColObj("Orders", 1));
    EXPECT_EQ(callsOf("IdeleteCollaboration"), 1);
    EXPECT_EQ(dm->GetColObj("Orders"), nullptr);
    // Forgotten here only: the server keeps it.
    EXPECT_TRUE(dm->DeleteObject(QVOBJ_COLLABORATION, "Existing", 0));
    EXPECT_EQ(callsOf("IdeleteCollaboration"), 1);
    EXPECT_EQ(namesOf(dm->RefreshCollaborations(1)), std::vector<std::string>{"Existing"});
}

// --- Connectors. ---

TEST_F(ServerDataManagerTest, ConnectorsAreServerConnectorsListedOnceUnlessForced)
{
    CHbxDataManager* dm = CHbxDataManager::InitInstance();
    EXPECT_EQ(dm->RefreshConnectors(0), nullptr); // no session
    LogOn();
    IdlStubs::IReposSession_ptr session = dm->GetServer()->GetISession();
    for (const char* name : {"SapConnector", "WebConnector", "MailConnector"}) {
        IdlStubs::IReposConnector_var c = session->IcreateConnector(name);
        session->IsaveConn(c.in());
    }
    const std::vector<std::string> all{"MailConnector", "SapConnector", "WebConnector"};
    // The order of the list is not part of what is checked, so both sides are compared sorted.
    auto sorted = [](CStringList* list) {
        std::vector<std::string> names = namesOf(list);
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(sorted(dm->RefreshConnectors(0)), all);
    EXPECT_EQ(sorted(dm->RefreshConnectors(0)), all);
    // The second call was unforced and was answered without the server.
    EXPECT_EQ(callsOf("IgetAllConnectorNames"), 1);
    CRZConnector* sap = dm->GetConnector("SapConnector");
    ASSERT_NE(sap, nullptr);
    EXPECT_EQ(sap->GetState() & RZ_STATE_BOUND, RZ_STATE_BOUND);
    EXPECT_EQ(dm->GetObjectA(QVOBJ_CONNECTOR, "SapConnector", 0), sap);
    EXPECT_EQ(dm->IsUnique(QVOBJ_CONNECTOR, "SapConnector"), 0);
    EXPECT_EQ(dm->IsUnique(QVOBJ_CONNECTOR, "Other"), 1);
    // Asked for with refresh, a connector that is not cached is new and
    // the caller's.
    std::unique_ptr<CRZObj> other(dm->GetObjectA(QVOBJ_CONNECTOR, "Other", 1));
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->IsNew());
    EXPECT_EQ(dm->GetConnector("Other"), nullptr);

    struct Case {
        const char* name;
        int onServer;
        BOOL result;
        int serverDeletes; // IdeleteConnector calls so far
        bool cachedAfter;
    };
    // The number counts server calls and not rows. Unknown and SapConnector make none,
    // WebConnector makes the first and MailConnector the second, which fails. Reordering the rows
    // would move the fault to another connector.
    control()->setFault("IdeleteConnector", 2, faultOf("IQvServerError"));
    const Case cases[] = {
        {"Unknown", 1, TRUE, 0, false},
        {"SapConnector", 0, TRUE, 0, false},
        {"WebConnector", 1, TRUE, 1, false},
        {"MailConnector", 1, FALSE, 2, true}, // refused by the server
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dm->DeleteObject(QVOBJ_CONNECTOR, c.name, c.onServer), c.result);
        EXPECT_EQ(callsOf("IdeleteConnector"), c.serverDeletes);
        EXPECT_EQ(dm->GetConnector(c.name) != nullptr, c.cachedAfter);
    }
    // SapConnector still exists on the server, but an unforced listing does not fetch it again.
    EXPECT_EQ(namesOf(dm->RefreshConnectors(0)), std::vector<std::string>{"MailConnector"});
    EXPECT_EQ(m_boxes.GetCount(), 1);

    // A connector created in the repository is cached as a server connector.
    CRZConnector* added = dm->AddConnector("FtpConnector", "4.2.0", 2, nullptr, nullptr, nullptr);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(dm->GetConnector("FtpConnector"), added);
    // The three from the loop and this one. The connector Other was made in memory only and adds
    // no call.
    EXPECT_EQ(callsOf("IcreateConnector"), 4);
}

TEST_F(ServerDataManagerTest, CopyingAConnectorTakesItsStoredSettingsAndKeepsTheSource)
{
    CHbxDataManager* dm = LogOn();
    IdlStubs::IReposSession_ptr session = dm->GetServer()->GetISession();
    {
        // The inner block lets go of this reference before the manager starts working with the
        // connector.
        IdlStubs::IReposConnector_var stored = session->IcreateConnector("SapConnector");
        stored->Iversion("3.1.0");
        stored->ImaxTranLevelSupported(3);
        stored->IaddSupportedSpec("Order", true);
        session->IsaveConn(stored.in());
    }
    // Found without a call of RefreshConnectors before it.
    CRZConnector* source = dm->GetConnector("SapConnector");
    ASSERT_NE(source, nullptr);

    CRZConnector* copy = dm->AddConnector("SapCopy", source, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(dm->GetConnector("SapCopy"), copy);
    // The caller's source is still the cached, living object.
    EXPECT_EQ(dm->GetConnector("SapConnector"), source);
    EXPECT_STREQ(source->name(RZ_NAME_FORM), "SapConnector");
    EXPECT_EQ(callsOf("IdeleteConnector"), 0);

    const std::string server = simharness::servers().serverName();
    // Fetched from the repository, so the checks below look at what was stored and not at the copy
    // held in memory.
    IdlStubs::IReposConnector_var made = session->IgetConnector("SapCopy");
    EXPECT_STREQ(CORBA::String_var(made->Iversion()).in(), "3.1.0");
    EXPECT_EQ(made->ImaxTranLevelSupported(), 3);
    EXPECT_TRUE(made->IisMapped("Order"));
    EXPECT_EQ(std::string(CORBA::String_var(made->IlistenQueue()).in()), "IC/" + server + "/SapCopy");
    // For a server S the sending queue is AP/SapCopy/S, with the connector before the server. That
    // is the reverse of the listening queue and of the sending queue that a new CRZConnector
    // writes when it is saved.
    EXPECT_EQ(std::string(CORBA::String_var(made->IsendQueue()).in()), "AP/SapCopy/" + server);

    // A source the server does not hold has no settings to copy: no
    // connector with made-up ones is created.
    std::unique_ptr<CRZObj> unsaved(dm->GetObjectA(QVOBJ_CONNECTOR, "Unsaved", 1));
    ASSERT_NE(unsaved, nullptr);
    EXPECT_EQ(dm->AddConnector("UnsavedCopy", static_cast<CRZConnector*>(unsaved.get()), nullptr), nullptr);
    EXPECT_EQ(dm->GetConnector("UnsavedCopy"), nullptr);
    // The source stored by the test and SapCopy; the attempt for UnsavedCopy adds none.
    EXPECT_EQ(callsOf("IcreateConnector"), 2);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// --- Relationship definitions. ---

IdlStubs::RelationshipDefinitionInstanceAttributes RelationDescription(const char* name,
                                                                       std::initializer_list<const char*> roles)
{
    // Builds the record that the server would send for one definition. All the roles refer to the
    // same business object, since the tests look at their number and not at their types.
    IdlStubs::RelationshipDefinitionInstanceAttributes desc;
    desc.name = CORBA::string_dup(name);
    desc.versionInfo.version = CORBA::string_dup("1.2.0");
    desc.versionInfo.versionFlag = false;
    desc.isIdentity = true;
    desc.isStatic = false;
    desc.isCached = false;
    desc.dataSource.dbmsType = 1;
    // Every flag set: the record is copied whole on its way to the server.
    desc.dataSource.dbmsUrlUnchanged = false;
    desc.dataSource.dbmsTypeUnchanged = false;
    desc.dataSource.login.loginNameUnchanged = false;
    desc.dataSource.login.passwordUnchanged = false;
    // A CORBA sequence has to be given its length before its elements may be indexed.
    desc.roles.length(static_cast<CORBA::ULong>(roles.size()));
    CORBA::ULong i = 0;
    for (const char* role : roles) {
        desc.roles[i].name = CORBA::string_dup(role);
        desc.roles[i].type.businessObject.name = CORBA::string_dup("Customer");
        desc.roles[i].type.businessObject.version = CORBA::string_dup("1.0.0");
        desc.roles[i].type.serverManagedIds = true;
        desc.roles[i].type.isStringData = false;
        ++i;
    }
    return desc;
}

TEST_F(ServerDataManagerTest, RelationshipDefinitionsComeFromTheServerWithTheirRoles)
{
    CHbxDataManager* dm = CHbxDataManager::InitInstance();
    EXPECT_EQ(dm->RefreshRelationshipDefinitions(0), nullptr); // no session
    LogOn();
    IdlStubs::RelationshipDefinitionInstanceAttributeArray listed;
    listed.length(2);
    listed[0] = RelationDescription("CustomerXref", {"Billing", "Shipping"});
    listed[1] = RelationDescription("OrderXref", {});
    control()->setResult("", "IgetRelationshipDefinitionDescriptions", anyOf(listed), SimControl::AnySeq());
    EXPECT_EQ(namesOf(dm->RefreshRelationshipDefinitions(0)), (std::vector<std::string>{"CustomerXref", "OrderXref"}));
    CRZRelationDef* customer = dm->GetRelationshipDef("CustomerXref");
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(customer->getRoles(0).GetCount(), 2);
    EXPECT_FALSE(customer->IsNew());
    dm->RefreshRelationshipDefinitions(0);
    EXPECT_EQ(callsOf("IgetRelationshipDefinitionDescriptions"), 1);

    // A new definition is made empty on the server; a cached name throws.
    CORBA::Object_var created =
        control()->makeRepositoryObject("IDL:IdlStubs/IReposRelationshipDefinition:1.0", "Fresh");
    control()->setResult("", "IcreateEmptyRelationshipDefinition", anyOf(created.in()), SimControl::AnySeq());
    CRZRelationDef* fresh = dm->AddRelationshipDef("Fresh");
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsNew());
    EXPECT_EQ(dm->GetRelationshipDef("Fresh"), fresh);
    // OrderXref came with the listing, so its name is taken. Unlike AddTemplate, which hands back
    // the cached object, this throws.
    EXPECT_THROW(dm->AddRelationshipDef("OrderXref"), CRZDuplicateEntityException);

    // Only a definition the server holds is deleted there.
    control()->setResult("", "IdeleteRelationshipDefinition", CORBA::Any(), SimControl::AnySeq());
    struct Case {
        const char* name;
        int onServer;
        BOOL result;
        int serverDeletes;
    };
    // Fresh is still new, so it goes from the cache without a server call even when one is asked
    // for. OrderXref is told to go here only. CustomerXref is the one row that reaches the server.
    const Case cases[] = {
        {"Unknown", 1, FALSE, 0}, {"Fresh", 1, TRUE, 0}, {"OrderXref", 0, TRUE, 0}, {"CustomerXref", 1, TRUE, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dm->DeleteObject(QVOBJ_RELATIONSHIP, c.name, c.onServer), c.result);
        EXPECT_EQ(callsOf("IdeleteRelationshipDefinition"), c.serverDeletes);
        EXPECT_EQ(dm->GetRelationshipDef(c.name), nullptr);
    }
    // Unforced, so the server is not asked; the prepared answer would bring CustomerXref and
    // OrderXref back.
    EXPECT_EQ(namesOf(dm->RefreshRelationshipDefinitions(0)), std::vector<std::string>{});
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// --- Projects, generic operations and blobs. ---

TEST_F(ServerDataManagerTest, NewProjectsAreNeverDeletedOnTheServerAndBlobsAreCachedOnce)
{
    CHbxDataManager* dm = LogOn();
    IdlStubs::IReposSession_ptr session = dm->GetServer()->GetISession();
    IdlStubs::IReposProject_var stored = session->IcreateProject("Billing");
    session->IsavePrj(stored.in());
    dm->GetProjects(1);

    // The last argument makes a project that is not cached yet. It is put in the cache, and its
    // name counts as taken from then on.
    CRZProject* made = dm->GetProject("Draft", 0, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsNew());
    EXPECT_EQ(dm->GetObjectA(QVOBJ_PROJECT, "Draft", 0), made);
    EXPECT_EQ(dm->IsUnique(QVOBJ_PROJECT, "Draft"), 0);
    // The deletion asks for the server as well, but a project that was never saved is not there,
    // so no call is made.
    EXPECT_EQ(dm->DeleteProject("Draft", 1), 1);
    EXPECT_EQ(callsOf("IdeleteProject"), 0);
    EXPECT_EQ(dm->DeleteObject(QVOBJ_PROJECT, "Billing", 1), 1);
    EXPECT_EQ(callsOf("IdeleteProject"), 1);
    EXPECT_EQ(dm->GetProject("Billing"), nullptr);
    EXPECT_EQ(dm->IsUnique(QVOBJ_PROJECT, "Billing"), 1);

    IdlStubs::byteArray data;
    // The bytes are not set, as the test does not look at the contents.
    data.length(3);
    CRZReposBlob* blob = dm->createReposBlob("Layout", "Mapwright", data, "text");
    ASSERT_NE(blob, nullptr);
    // Copied before the blob is deleted, because the id is used for a second attempt when the blob
    // no longer exists.
    const CString id = blob->getID();
    EXPECT_EQ(dm->getReposBlobs()->GetCount(), 1);
    EXPECT_EQ(dm->getReposBlob("Mapwright", id), blob);
    EXPECT_EQ(dm->deleteReposBlob("Mapwright", id), 1);
    // The blob is already gone, so the same id now gives 0.
    EXPECT_EQ(dm->deleteReposBlob("Mapwright", id), 0);
    EXPECT_EQ(callsOf("IcreateReposBlob"), 1);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// --- Refusing to delete what runs. ---

TEST_F(ServerDataManagerTest, DeletingWhatRunsIsRefusedWithAMessageAndDeletesNothing)
{
    CHbxDataManager* dm = LogOn();
    IdlStubs::IReposSession_ptr session = dm->GetServer()->GetISession();
    // The generic delete names version "2.0.0" of a map.
    IdlStubs::IReposNativeMapDefinition_var(session->IcreateEmptyNativeMapDefinition("OrderMap", "2.0.0"));
    for (const char* name : {"SapConnector", "WebConnector"}) {
        IdlStubs::IReposConnector_var stored = session->IcreateConnector(name);
        session->IsaveConn(stored.in());
        // Run and Pause need an object in the engine, which storing the connector alone does not
        // give.
        session->IloadConnector(name); // the engine holds it, not started yet
    }
    IdlStubs::RelationshipDefinitionInstanceAttributeArray listed;
    listed.length(1);
    listed[0] = RelationDescription("CustomerXref", {"Billing"});
    control()->setResult("", "IgetRelationshipDefinitionDescriptions", anyOf(listed), SimControl::AnySeq());
    control()->setResult("", "IdeleteRelationshipDefinition", CORBA::Any(), SimControl::AnySeq());
    dm->RefreshRelationshipDefinitions(0);
    CRZRelationDef* relation = dm->GetRelationshipDef("CustomerXref");
    ASSERT_NE(relation, nullptr);
    CORBA::Object_var relationObject =
        control()->makeRepositoryObject("IDL:IdlStubs/IReposRelationshipDefinition:1.0", "CustomerXref");
    IdlStubs::IReposRelationshipDefinition_var relationRef =
        IdlStubs::IReposRelationshipDefinition::_narrow(relationObject.in());
    // The definition came from a listing and not from its own server object. With this reference
    // its run, stop and state calls have something to reach. The _var keeps the reference until
    // the test ends.
    relation->setServerInterfacePtr(relationRef.in());

    // Each object is set going (and later stopped) on the server through its
    // own calls, and its state read back from there.
    struct Case {
        const char* what;
        _E_QvObjType kind;
        const char* name;
        bool pause;
        // The state is refreshed through the concrete class, so each row has its own cast, which
        // has to match the row's kind.
        std::function<int(CRZObj*)> readState;
        const char* serverDelete;
        const char* message;
    };
    // For connectors the message covers running and paused alike, so both states are tried.
    // WebConnector is paused without having been run first.
    const Case cases[] = {
        {"running map", QVOBJ_MAP, "OrderMap", false,
         [](CRZObj* o) { return static_cast<CRZMap*>(o)->RefreshObjectState(); }, "IdeleteNativeMap",
         "The map OrderMap is running. Stop it before deleting it."},
        {"running connector", QVOBJ_CONNECTOR, "SapConnector", false,
         [](CRZObj* o) { return static_cast<CRZConnector*>(o)->RefreshObjectState(); }, "IdeleteConnector",
         "The connector SapConnector is running or paused. Stop it before deleting it."},
        {"paused connector", QVOBJ_CONNECTOR, "WebConnector", true,
         [](CRZObj* o) { return static_cast<CRZConnector*>(o)->RefreshObjectState(); }, "IdeleteConnector",
         "The connector WebConnector is running or paused. Stop it before deleting it."},
        {"running relationship", QVOBJ_RELATIONSHIP, "CustomerXref", false,
         [](CRZObj* o) { return static_cast<CRZRelationDef*>(o)->RefreshObjectState(); },
         "IdeleteRelationshipDefinition",
         "The relationship CustomerXref is running. Stop it before deleting or renaming it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRZObj* object = dm->GetObjectA(c.kind, c.name, 0);
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(c.pause ? object->Pause() : object->Run());
        // Brings the new state into the cached object before the deletion is tried.
        ASSERT_TRUE(c.readState(object));
        const int boxesBefore = m_boxes.GetCount();
        const int deletesBefore = callsOf(c.serverDelete);

        EXPECT_EQ(dm->DeleteObject(c.kind, c.name, 1), 0);
        // Asserted, since the next line reads the last box.
        ASSERT_EQ(m_boxes.GetCount(), boxesBefore + 1);
        EXPECT_STREQ(m_boxes.GetBoxes().back().text, c.message);
        EXPECT_EQ(callsOf(c.serverDelete), deletesBefore);
        // The refusal keeps the very same object in the cache, so the pointer can be used to stop
        // it below.
        EXPECT_EQ(dm->GetObjectA(c.kind, c.name, 0), object);
        EXPECT_EQ(dm->IsUnique(c.kind, c.name), 0);

        // Stopped, the same object goes, on the server too.
        ASSERT_TRUE(object->Stop());
        // Read again after the stop, so that the object no longer holds the running state when it
        // is deleted.
        ASSERT_TRUE(c.readState(object));
        EXPECT_EQ(dm->DeleteObject(c.kind, c.name, 1), 1);
        EXPECT_EQ(callsOf(c.serverDelete), deletesBefore + 1);
        EXPECT_EQ(dm->IsUnique(c.kind, c.name), 1);
        // The second deletion succeeds without a message, so the count is still the one from the
        // refusal.
        EXPECT_EQ(m_boxes.GetCount(), boxesBefore + 1);
        if (c.kind == QVOBJ_MAP)
            delete object; // a map that leaves the cache is its holder's
    }
}
