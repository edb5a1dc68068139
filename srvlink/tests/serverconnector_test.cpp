// The server connector against the simulated server: a new connector is
// created with its queues, properties, resources and supported business
// objects and read back by another object; a running connector is read and
// written through the engine's object and run; a refresh that fails reports
// and gives back what the connector had; map associations are stored, read
// back and changed; the map service's answers are taken as designed.
#include "propertymodeltestutil.h"
#include "simharness.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzconnector.h>
#include <srvlink2/crzserver.h>

#include <idlorb/wire.h>

#include <afx/msgboxscript.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace srvlink2;
using simharness::anyOf;
using simharness::faultOf;

// SetUp registers this pair as the simulated server's account and then connects with it, so both
// steps have to use the same constants or the login no longer gives 1.
constexpr const char* kUser = "designer";
constexpr const char* kPassword = "d3sign";

using simharness::control;

// The journal's length when the test last marked it: the calls looked at
// are those made since (a reset would forget the repository's connectors).
CORBA::ULong g_mark = 0;

// Moves the start of what callsOf and journalText look at; the journal itself stays as it is. The
// counts that failNext relies on are not affected, since g_mark is private to this file.
void mark()
{
    SimControl::CallSeq_var j = control()->journal();
    g_mark = j->length();
}

// The next call of operation (only that one) fails with fault.
void failNext(const char* operation, const SimControl::Fault& fault)
{
    // A fault is tied to a call number, so the calls made so far plus one is the next one: after
    // two calls of operation, the third fails and a fourth is answered again.
    control()->setFault(operation, simharness::callCount(operation) + 1, fault);
}

// Copies the matching calls out of the journal, so the result outlives the sequence, which the
// _var frees at the end of the function. No match since the mark gives an empty vector, and a test
// must check the size before it indexes.
std::vector<SimControl::Call> callsOf(const char* operation)
{
    std::vector<SimControl::Call> out;
    SimControl::CallSeq_var j = control()->journal();
    for (CORBA::ULong i = g_mark; i < j->length(); ++i)
        if (std::string(j[i].operation.in()) == operation)
            out.push_back(j[i]);
    return out;
}

// Tries a narrow string first, then a wide one converted to UTF-8. An argument of another type,
// such as a boolean, gives an empty string and has to be extracted from the call itself.
std::string text(const CORBA::Any& a)
{
    const char* s = nullptr;
    // The extracted pointer still belongs to the Any, so the text is copied into the returned
    // string and nothing is freed here.
    if ((a >>= s) && s)
        return s;
    const CORBA::WChar* w = nullptr;
    if ((a >>= w) && w)
        return idlorb::toUtf8(w);
    return {};
}

// The given argument of every call of operation, in order.
std::vector<std::string> argumentsOf(const char* operation, CORBA::ULong index)
{
    std::vector<std::string> out;
    // A call with too few arguments adds an empty string instead of being skipped. The list thus
    // has one entry per call, and comparing it with a whole vector also checks how many calls were
    // made.
    for (const SimControl::Call& c : callsOf(operation))
        out.push_back(index < c.args.length() ? text(c.args[index]) : std::string());
    return out;
}

bool contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Joins the text arguments of all calls since the mark, so that one search can show that a value
// appears nowhere. Arguments without text leave a bare line break.
std::string journalText()
{
    std::string all;
    SimControl::CallSeq_var j = control()->journal();
    for (CORBA::ULong i = g_mark; i < j->length(); ++i)
        for (CORBA::ULong a = 0; a < j[i].args.length(); ++a)
            all += text(j[i].args[a]) + "\n";
    return all;
}

QvProperty* find(QvPropertyList& list, const char* name)
{
    return QvProperty::FindPropertyInList(list, name);
}

// Flattens the associations into text that can be compared: the name CustMap, type in and number 1
// under the key Customer become "CustMap|in|1". The std::map sorts by key, so the order in which
// the hash map hands out its entries does not matter.
std::map<std::string, std::string> mapsOf(CRZConnector::MapAssociations& maps)
{
    std::map<std::string, std::string> out;
    CString key;
    NameType value;
    // GetNextAssoc moves pos on and sets it to null after the last entry; an empty map starts with
    // null and skips the loop.
    for (POSITION pos = maps.GetStartPosition(); pos != nullptr;) {
        maps.GetNextAssoc(pos, key, value);
        out[key.GetString()] =
            std::string(value.name) + "|" + value.type.GetString() + "|" + std::to_string(value.number);
    }
    return out;
}

// Adds nothing to the base. The fixture holds one by value, so each test starts with a manager
// that has no objects from the test before.
class TestManager : public CMultiDataManager {};

// Gives each test a reset simulated server and a connected server object. The tests store a
// connector through saveNew and then mostly work on a second object of the same name, so what they
// see has passed through the repository.
class ServerConnectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        propertymodeltest::UseFixtureInstallation();
        // The account is set after the reset because the reset clears the simulated server's
        // state. The mark returns to 0 with it, so callsOf covers the test's whole journal until
        // mark() is called.
        control()->reset();
        control()->setAccount(kUser, kPassword);
        g_mark = 0;
        // The cast relies on the kind asked for: QVOBJ_SERVER has to yield a CRZServer. The
        // fixture does not delete the object.
        m_server =
            static_cast<CRZServer*>(m_manager.GetObjectA(QVOBJ_SERVER, simharness::servers().serverName().c_str(), 0));
        ASSERT_NE(m_server, nullptr);
        ASSERT_EQ(m_server->connect(kUser, kPassword), 1);
        // Registration of the listener completes separately from connect, so the fixture waits for
        // it; a test body then begins with the session fully set up.
        ASSERT_TRUE(m_server->WaitListenerRegistered(10000));
    }

    // GoogleTest calls this before the fixture's members are destroyed, so the session ends while
    // m_manager still exists.
    void TearDown() override { m_server->disconnect(); }

    // A new connector with a user property and two supported business
    // objects, saved.
    std::unique_ptr<CRZConnector> saveNew(const char* name)
    {
        // RZ_STATE_NEW makes the final Save create the connector in the repository rather than
        // look for a stored one. The tests drop the returned pointer at once and open the stored
        // connector by name.
        auto c = std::make_unique<CRZConnector>(name, m_server, RZ_STATE_NEW);
        // Marked as new so that Save writes it. After AddProperty the raw pointer is not deleted
        // here.
        auto* user = new QvProperty("UserQueue", "QUEUE.IN", QV_TYPE_STRING, "agent restart");
        user->SetState(QV_STATE_NEW);
        c->AddProperty(user);
        auto* other = new QvProperty("UserRetries", "3", QV_TYPE_INTEGER, "agent restart");
        other->SetState(QV_STATE_NEW);
        c->AddProperty(other);
        // The second argument is the no-mapping flag. One object of each sort is stored, Customer
        // with 0 and Order with 1, which lets later tests tell a changed flag from an unchanged
        // one.
        EXPECT_EQ(c->AddBO("Customer", 0), 1);
        EXPECT_EQ(c->AddBO("Order", 1), 1);
        EXPECT_EQ(c->Save(), 1);
        return c;
    }

    TestManager m_manager;
    // Borrowed from m_manager and set in SetUp. Connectors keep working through it, so it must
    // stay connected until the test body has ended.
    CRZServer* m_server = nullptr;
};

// Follows one connector through its whole first life: defaults before the save, the calls that the
// save makes, and the same values read back by a second object that shares nothing with the first
// but the name and the server.
TEST_F(ServerConnectorTest, NewConnectorIsCreatedWithItsQueuesAndReadBack)
{
    CMessageBoxScript boxes;
    CRZConnector c("SAPConnector", m_server, RZ_STATE_NEW);
    // One standard property per template, dependants shown by their controller.
    QvPropertyList& std = c.GetStandardProperties(0);
    ASSERT_NE(find(std, "DeliveryTransport"), nullptr);
    ASSERT_NE(find(std, "PollQuantity"), nullptr);
    // Comparing pointers shows that the link leads to the controlling property in this connector's
    // own list, and not just to one with the same name.
    EXPECT_EQ(find(std, "PollQuantity")->IsChildOf("ContainerManagedEvents"), find(std, "ContainerManagedEvents"));
    EXPECT_EQ(std.GetCount(), QvProperty::m_stdProperties.GetCount());
    // The server's default resources until the connector has its own.
    ASSERT_EQ(c.GetResourceCount(), 2);
    // These defaults are what the two changes further down depart from: resource 0 gets the value
    // 7, and class 1 of resource 1 gets the maximum 16. Different indexes are used so that a
    // mix-up would show.
    EXPECT_EQ(c.getResValue(1), 64);
    EXPECT_EQ(c.getMaxAllocValue(1, 0), 256);

    // IDL hides the broker's properties: they are still stored, being the
    // transport's own; PollQuantity hangs on a hidden property and is not.
    EXPECT_EQ(c.SetStdProperty("DeliveryTransport", "IDL"), 1);
    EXPECT_FALSE(find(std, "jms.MessageBrokerName")->IsVisible());
    EXPECT_FALSE(find(std, "PollQuantity")->IsVisible());
    // The result 0 does not mean that the value was dropped: the second object reads the same
    // value back further down.
    EXPECT_EQ(c.SetStdProperty("jms.Password", "broker-secret"), 0);
    c.setResValue(0, 7);
    c.setMaxAllocValue(1, 1, 16);
    // The level is given by name here and read back as the number 3 by GetMaxTranLevel.
    c.SetTransLevel("Stringent");
    auto* user = new QvProperty("UserQueue", "QUEUE.IN", QV_TYPE_STRING, "agent restart");
    user->SetState(QV_STATE_NEW);
    c.AddProperty(user);
    c.AddBO("Customer", 0);
    c.AddBO("Order", 1);
    c.AddBO("Scratch", 0);
    c.DeleteBO("Scratch"); // never on the server: nothing to delete there

    ASSERT_EQ(c.Save(), 1);
    EXPECT_EQ(c.GetState(), RZ_STATE_LOADED);
    EXPECT_EQ(boxes.GetCount(), 0);

    const std::string server = simharness::servers().serverName();
    EXPECT_EQ(argumentsOf("IcreateConnector", 0), std::vector<std::string>{"SAPConnector"});
    // The queue names are built from the server and the connector: for a server S, the listening
    // queue is IC/S/SAPConnector and the sending queue AP/S/SAPConnector.
    EXPECT_EQ(argumentsOf("_set_IlistenQueue", 0), std::vector<std::string>{"IC/" + server + "/SAPConnector"});
    EXPECT_EQ(argumentsOf("_set_IsendQueue", 0), std::vector<std::string>{"AP/" + server + "/SAPConnector"});
    EXPECT_EQ(argumentsOf("IcreateEmptyProperty", 0), std::vector<std::string>{"AppEndConfInfo"});
    const std::vector<std::string> added = argumentsOf("IaddAttribute", 0);
    EXPECT_TRUE(contains(added, "DeliveryTransport"));
    EXPECT_TRUE(contains(added, "jms.MessageBrokerName"));
    EXPECT_TRUE(contains(added, "UserQueue"));
    EXPECT_FALSE(contains(added, "PollQuantity"));
    EXPECT_EQ(argumentsOf("IaddSupportedSpec", 0), (std::vector<std::string>{"Customer", "Order"}));
    std::vector<SimControl::Call> specs = callsOf("IaddSupportedSpec");
    // CORBA needs the to_boolean wrapper to extract a boolean from an Any, because the plain C++
    // type can coincide with that of other basic types. The value sent is the reverse of the flag
    // given to AddBO, so Order with 1 arrives as false.
    CORBA::Boolean required = false;
    ASSERT_TRUE(specs[0].args[1] >>= CORBA::Any::to_boolean(required));
    EXPECT_TRUE(required); // no-mapping flag 0: mapping required
    ASSERT_TRUE(specs[1].args[1] >>= CORBA::Any::to_boolean(required));
    EXPECT_FALSE(required);
    EXPECT_EQ(callsOf("IdeleteSupportedSpec").size(), 0u);
    EXPECT_EQ(callsOf("IsaveConn").size(), 1u);
    // The journal keeps no password value.
    EXPECT_EQ(journalText().find("broker-secret"), std::string::npos);

    // Another object reads it all back from the repository.
    CRZConnector back("SAPConnector", m_server, RZ_STATE_BOUND);
    // The object was made as bound, with just its name; its contents are fetched from the
    // repository when they are first asked for.
    QvPropertyList& stored = back.GetStandardProperties(0);
    ASSERT_NE(find(stored, "DeliveryTransport"), nullptr);
    EXPECT_EQ(find(stored, "DeliveryTransport")->GetValue(), "IDL");
    EXPECT_EQ(find(stored, "jms.Password")->GetValue(), "broker-secret");
    ASSERT_NE(back.GetAppProperty("UserQueue"), nullptr);
    EXPECT_EQ(back.GetAppProperty("UserQueue")->GetValue(), "QUEUE.IN");
    EXPECT_EQ(back.GetMaxTranLevel(), 3);
    EXPECT_EQ(back.getResValue(0), 7);
    EXPECT_EQ(back.getMaxAllocValue(1, 1), 16);
    EXPECT_EQ(back.getResClass(1, 1), "Stack");
    // The entries come back in the order in which they were added, so the head is Customer with
    // flag 0 and the tail Order with flag 1.
    CList<_S_ConnBO*, _S_ConnBO*>& bos = back.GetSupportedBOs(0);
    ASSERT_EQ(bos.GetCount(), 2);
    EXPECT_EQ(bos.GetHead()->name, "Customer");
    EXPECT_EQ(bos.GetHead()->noMapping, 0);
    EXPECT_EQ(bos.GetTail()->name, "Order");
    EXPECT_EQ(bos.GetTail()->noMapping, 1);
    // A loaded entry counts as unchanged; otherwise the next save would send it to the server
    // again.
    EXPECT_EQ(bos.GetTail()->state, static_cast<unsigned>(CONNBO_UNCHANGED));
}

// Changes to a loaded connector are collected in the object and sent by Save. The test checks that
// Save works out the net effect and does not replay each step.
TEST_F(ServerConnectorTest, StoredEntriesChangeByDeleteThenAdd)
{
    saveNew("Edits");
    CRZConnector c("Edits", m_server, RZ_STATE_BOUND);
    // Loads the stored entries before the mark. The edits below then start from what the server
    // holds, and the loading calls stay out of the journal part that is checked.
    c.GetSupportedBOs(0);
    mark();
    // Deleted then added with another flag: changed; deleted and added back
    // as it was: unchanged; deleted: deleted.
    EXPECT_EQ(c.DeleteBO("Customer"), 1);
    EXPECT_EQ(c.AddBO("Customer", 1), 1);
    EXPECT_EQ(c.DeleteBO("Order"), 1);
    EXPECT_EQ(c.AddBO("Order", 1), 1);
    // A name that is not in the list and an empty name are both turned down with 0 and leave
    // nothing for Save to send.
    EXPECT_EQ(c.DeleteBO("Missing"), 0);
    EXPECT_EQ(c.AddBO("", 0), 0);
    c.RemoveAppProperty("UserRetries");
    ASSERT_EQ(c.Save(), 1);
    EXPECT_EQ(argumentsOf("IdeleteSupportedSpec", 0), std::vector<std::string>{"Customer"});
    // Customer went from flag 0 to 1 and needs a delete and an add. Order came back with its
    // stored flag 1, so its two steps cancel out and it appears in neither list.
    EXPECT_EQ(argumentsOf("IaddSupportedSpec", 0), std::vector<std::string>{"Customer"});
    EXPECT_EQ(argumentsOf("IdeleteAttribute", 0), std::vector<std::string>{"UserRetries"});
    EXPECT_EQ(c.GetAppProperty("UserRetries"), nullptr);

    // Emptying the object list must leave the user properties alone, so the third object checks
    // both: no supported objects, yet UserQueue is still there.
    c.DeleteAllBOs();
    ASSERT_EQ(c.Save(), 1);
    CRZConnector back("Edits", m_server, RZ_STATE_BOUND);
    EXPECT_EQ(back.GetSupportedBOs(0).GetCount(), 0);
    EXPECT_EQ(back.GetAppProperty("UserRetries"), nullptr);
    EXPECT_NE(back.GetAppProperty("UserQueue"), nullptr);
}

// One connector goes through its states in order: stored but not running, held by the engine,
// written to, refused a change, then run, paused, stopped and shut down. The later parts need the
// state that the earlier ones leave.
TEST_F(ServerConnectorTest, RunningConnectorIsReadWrittenAndRun)
{
    saveNew("Running");
    CMessageBoxScript boxes;
    CRZConnector c("Running", m_server, RZ_STATE_BOUND);
    // Not running yet: the run control says so and calls nothing.
    EXPECT_EQ(c.Run(), 0);
    // Asserted rather than expected, because the next line reads the first box.
    ASSERT_EQ(boxes.GetCount(), 1);
    EXPECT_NE(std::string(boxes.GetBoxes()[0].text).find("Running"), std::string::npos);
    EXPECT_EQ(callsOf("IStart").size(), 0u);

    IdlStubs::IReposSession_ptr session = m_server->GetISession();
    // Makes the engine hold the connector. The next Refresh finds that object and reads from it,
    // which is why the refresh has to come after this call.
    session->IloadConnector("Running");
    mark();
    ASSERT_EQ(c.Refresh(1), 1);
    ASSERT_TRUE(c.HasRuntime());
    // Read from the running connector, not from the repository's.
    EXPECT_EQ(callsOf("IgetAllProperties").size(), 1u);
    EXPECT_EQ(callsOf("IgetAllAttributes").size(), 0u);
    // The repository id recorded with the call tells which interface received it: IConnector is
    // the engine's object, IReposConnector the stored one.
    EXPECT_EQ(callsOf("IgetAllProperties")[0].repositoryId.in(), std::string("IDL:IdlStubs/IConnector:1.0"));
    ASSERT_NE(c.GetAppProperty("UserQueue"), nullptr);

    EXPECT_EQ(c.SetAppProperty("UserQueue", "QUEUE.OUT"), 1);
    // Setting the value it already has gives 0, and the save below still sends UserQueue just
    // once.
    EXPECT_EQ(c.SetAppProperty("UserQueue", "QUEUE.OUT"), 0);
    c.RemoveAppProperty("UserRetries");
    ASSERT_EQ(c.Save(), 1);
    EXPECT_EQ(argumentsOf("IsetPropertyValueAndType", 0), std::vector<std::string>{"UserQueue"});
    EXPECT_EQ(argumentsOf("IsetPropertyValueAndType", 1), std::vector<std::string>{"QUEUE.OUT"});
    EXPECT_EQ(argumentsOf("IdeleteProperty", 0), std::vector<std::string>{"UserRetries"});
    // Save does two things here: it updates the resources in the running connector and stores the
    // connector in the repository, once each.
    ASSERT_EQ(callsOf("IupdateResources").size(), 1u);
    EXPECT_EQ(callsOf("IupdateResources")[0].repositoryId.in(), std::string("IDL:IdlStubs/IConnector:1.0"));
    EXPECT_EQ(callsOf("IsaveConn").size(), 1u);

    // A property the running connector cannot change: its own box, and the
    // save fails with the property still to be written.
    failNext("IsetPropertyValueAndType", faultOf("INoRuntimeUpdateException"));
    EXPECT_EQ(c.SetAppProperty("UserQueue", "QUEUE.X"), 1);
    EXPECT_EQ(c.Save(), 0);
    // The last box is looked at because this script already holds the one from the refused Run at
    // the top.
    EXPECT_EQ(boxes.GetBoxes().back().caption, "HBX Message");
    // The state is a set of bits, so only the modified bit is tested. It stays set after the
    // failed save, which lets a later save try again.
    EXPECT_NE(c.GetAppProperty("UserQueue")->GetState() & QV_STATE_MODIFIED, 0u);
    EXPECT_TRUE(c.IsModified());
    mark();

    struct Step {
        int (CRZConnector::*call)();
        const char* operation;
        int objectState; // after RefreshObjectState
    };
    // The rows are a sequence and not independent cases: each operation starts from the state left
    // by the row before. The expected numbers are 3 after Run, 2 after Pause and 1 after Stop.
    const Step steps[] = {
        {&CRZConnector::Run, "IStart", 3},
        {&CRZConnector::Pause, "IPause", 2},
        {&CRZConnector::Stop, "IStop", 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.operation);
        EXPECT_EQ((c.*s.call)(), 1);
        EXPECT_EQ(callsOf(s.operation).size(), 1u);
        // GetObjectState gives the state held in the object; RefreshObjectState has to fetch it
        // from the server first.
        EXPECT_EQ(c.RefreshObjectState(), 1);
        EXPECT_EQ(static_cast<int>(c.GetObjectState()), s.objectState);
    }
    EXPECT_EQ(c.ShutDown(), 1);
    EXPECT_EQ(callsOf("Iterminate").size(), 1u);
    EXPECT_EQ(c.restartConnectorAgent(), 1);
    EXPECT_EQ(callsOf("Irestart").size(), 1u);
}

// Refresh has to be all or nothing. Different calls within it are made to fail in turn, and after
// each failure the objects, properties, resources and state from the last good load must still be
// there.
TEST_F(ServerConnectorTest, FailedRefreshReportsAndKeepsWhatItHad)
{
    saveNew("Fragile");
    CRZConnector c("Fragile", m_server, RZ_STATE_BOUND);
    ASSERT_EQ(c.Refresh(1), 1);
    ASSERT_EQ(c.GetSupportedBOs(0).GetCount(), 2);
    ASSERT_NE(c.GetAppProperty("UserQueue"), nullptr);
    const unsigned long state = c.GetState();

    struct Case {
        const char* operation;
        const char* kind;
        CORBA::Long severity;
    };
    // The severities 2 and 4 make the refresh fail, while severity 1 further down counts as
    // information and lets it succeed.
    const Case cases[] = {
        {"_get_ImaxTranLevelSupported", "IQvServerError", 0},
        {"IgetAllAttributes", "IZtServerException", 2},
        {"IgetAllResources", "IQvServerError", 0},
        {"IisMapped", "IQvServerError", 0},
        {"IgetAllToBeDeployedMaps", "IZtServerException", 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.operation);
        mark();
        // Just one call fails, so the next row starts with a server that answers again.
        failNext(k.operation, faultOf(k.kind, k.severity));
        // A new script for each case, so the expected count is 1 every time and does not grow with
        // the rows.
        CMessageBoxScript boxes;
        EXPECT_EQ(c.Refresh(1), 0);
        ASSERT_EQ(boxes.GetCount(), 1);
        EXPECT_NE(std::string(boxes.GetBoxes()[0].text).find("Refresh()"), std::string::npos);
        EXPECT_EQ(c.GetState(), state);
        EXPECT_EQ(c.GetSupportedBOs(0).GetCount(), 2);
        ASSERT_NE(c.GetAppProperty("UserQueue"), nullptr);
        EXPECT_EQ(c.GetAppProperty("UserQueue")->GetValue(), "QUEUE.IN");
        EXPECT_EQ(c.getResValue(1), 64);
    }

    // An information answer keeps the success value.
    failNext("IgetAllToBeDeployedMaps", faultOf("IZtServerException", 1));
    CMessageBoxScript boxes;
    EXPECT_EQ(c.Refresh(1), 1);
    EXPECT_EQ(c.GetState(), RZ_STATE_LOADED);

    // A connector loaded for the first time that fails stays to be loaded.
    CRZConnector fresh("Fragile", m_server, RZ_STATE_BOUND);
    const unsigned long before = fresh.GetState();
    failNext("IgetAllSupportedBusObjSpecs", faultOf("IQvServerError"));
    // The failed load gives an empty list and leaves the state as it was. The same call two lines
    // below therefore loads again and finds both objects.
    EXPECT_EQ(fresh.GetSupportedBOs(0).GetCount(), 0);
    EXPECT_EQ(fresh.GetState(), before);
    EXPECT_EQ(fresh.GetSupportedBOs(0).GetCount(), 2);
}

// UpdateMaps compares the wanted associations with those held and sends only the difference. The
// steps build on each other, as each starts from what the previous one stored.
TEST_F(ServerConnectorTest, MapAssociationsAreStoredReadAndChanged)
{
    saveNew("Mapper");
    CRZConnector c("Mapper", m_server, RZ_STATE_BOUND);
    ASSERT_TRUE(c.GetMapps(0).IsEmpty());

    struct Entry {
        const char* key;
        const char* map;
        const char* type;
        // 1 sends the association to the server, 0 keeps it in this object alone.
        int stored;
    };
    struct Step {
        std::vector<Entry> wanted;
        int result;
        std::vector<std::string> deletedAttributes; // in this step
        std::map<std::string, std::string> readBack;
    };
    // In the first step Item has the flag 0, so the object holds three associations and the
    // repository two. In the second, CustMap is deleted by its map name, but Order has no map and
    // is deleted as <None>&Order.
    const Step steps[] = {
        // From none: the stored ones are written; one not stored stays here only.
        {{{"Customer", "CustMap", "in", 1}, {"Order", "<None>", "out", 1}, {"Item", "ItemMap", "in", 0}},
         1,
         {},
         {{"Customer", "CustMap|in|1"}, {"Order", "<None>|out|1"}}},
        // Changed, removed (the map-less one by its key) and added.
        {{{"Customer", "CustMap2", "in", 1}, {"Invoice", "InvMap", "out", 1}},
         1,
         {"CustMap", "<None>&Order"},
         {{"Customer", "CustMap2|in|1"}, {"Invoice", "InvMap|out|1"}}},
        // Unchanged: nothing to do.
        {{{"Customer", "CustMap2", "in", 1}, {"Invoice", "InvMap", "out", 1}},
         1,
         {},
         {{"Customer", "CustMap2|in|1"}, {"Invoice", "InvMap|out|1"}}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const Step& s = steps[i];
        mark();
        CRZConnector::MapAssociations wanted;
        for (const Entry& e : s.wanted) {
            NameType value(e.map, e.type, e.stored);
            wanted.SetAt(e.key, value);
        }
        EXPECT_EQ(c.UpdateMaps(&wanted), s.result);
        EXPECT_EQ(argumentsOf("IdeleteAttribute", 0), s.deletedAttributes);
        // Has to come before the reading with 1 below, which fetches from the server again and so
        // drops an association held here only: after the first step 3 entries here, 2 there.
        EXPECT_EQ(mapsOf(c.GetMapps(0)).size(), s.wanted.size());
        EXPECT_EQ(mapsOf(c.GetMapps(1)), s.readBack);
    }
    // The first store made the property; the map-less association is
    // stored under its key.
    CRZConnector other("Mapper", m_server, RZ_STATE_BOUND);
    EXPECT_EQ(mapsOf(other.GetMapps(0)).size(), 2u);

    // A write the server refuses fails the update.
    failNext("IaddAttrWithDescription", faultOf("IQvServerError"));
    CMessageBoxScript boxes;
    CRZConnector::MapAssociations wanted;
    NameType value("NewMap", "in", 1);
    wanted.SetAt("Customer", value);
    EXPECT_EQ(c.UpdateMaps(&wanted), 0);
    EXPECT_GE(boxes.GetCount(), 1);
    EXPECT_EQ(c.DeleteMap("Unknown"), 0);
}

// The server's answers are set by the test, so the checks concern how they are turned into
// NameType objects: which records are left out, how names are trimmed and who owns the results.
TEST_F(ServerConnectorTest, MapServiceAnswersAreTakenAsDesigned)
{
    saveNew("Asker");
    CRZConnector c("Asker", m_server, RZ_STATE_BOUND);
    auto record = [](const char* name, const char* type, bool flag, const char* bo) {
        IdlStubs::ZuvMapAttributes r;
        // Assigning a duplicated string to a CORBA struct member hands it over, and the struct
        // frees it. The caller's literal is never freed.
        r.mapName = CORBA::string_dup(name);
        r.mapType = CORBA::string_dup(type);
        r.mapFlag = flag;
        r.businessObjectName = CORBA::string_dup(bo);
        r.businessObjectFlag = false;
        return r;
    };
    struct ImplicitCase {
        const char* name;
        bool flag;
        const char* expected; // null: no map
    };
    // The trailing blank of "ToSap " is cut off, and a name that is empty after trimming counts as
    // no map. With the flag set there is no map either, even under a good name.
    const ImplicitCase implicit[] = {
        {"ToSap ", false, "ToSap"},
        {"", false, nullptr},
        {"   ", false, nullptr},
        {"ToSap", true, nullptr},
    };
    CStringArray sources;
    sources.Add("Customer");
    CStringArray destinations;
    destinations.Add("SapCustomer");
    for (const ImplicitCase& k : implicit) {
        SCOPED_TRACE(k.name);
        control()->setResult("", "IgetImplicitMap", anyOf(record(k.name, "native", k.flag, "Customer")),
                             SimControl::AnySeq());
        // The result is the caller's to delete, and null when there is no map.
        std::unique_ptr<NameType> map(c.GetImplicitMap(sources, destinations));
        if (k.expected == nullptr) {
            EXPECT_EQ(map, nullptr);
        } else {
            ASSERT_NE(map, nullptr);
            EXPECT_EQ(map->name, k.expected);
            EXPECT_EQ(map->type, "native");
        }
    }
    EXPECT_EQ(argumentsOf("IgetImplicitMap", 0).back(), "Asker");

    IdlStubs::ZuvMapArray same;
    same.length(3);
    same[0] = record("A", "t1", true, "x");
    same[1] = record("B", " ", false, "y"); // no type: left out
    same[2] = record("C", "t3", false, "z");
    control()->setResult("", "IgetSameSrcBOsMaps", anyOf(same), SimControl::AnySeq());
    // Filled with NameType objects that the caller owns. They are removed and deleted after each
    // query, so that the next count starts from an empty list.
    CList<NameType*, NameType*> out;
    EXPECT_EQ(c.IgetSameSrcBOsMaps("Customer", &out), 1);
    ASSERT_EQ(out.GetCount(), 2);
    EXPECT_EQ(out.GetHead()->name, "A");
    // The flag that rules a record out for GetImplicitMap does not do so here: A has it set, is
    // kept and gets the number 1.
    EXPECT_EQ(out.GetHead()->number, 1);
    EXPECT_EQ(out.GetTail()->name, "C");
    while (!out.IsEmpty())
        delete out.RemoveHead();

    IdlStubs::ZuvMapNameTypeArray byDestination;
    byDestination.length(1);
    byDestination[0].mapName = CORBA::string_dup("OnlyMap");
    byDestination[0].mapType = CORBA::string_dup("native");
    byDestination[0].extraName = CORBA::string_dup("");
    control()->setResult("", "IgetMapsForConnectorDestBO", anyOf(byDestination), SimControl::AnySeq());
    NameType first;
    // Copies the first map found into the caller's object, while GetMapsByDestination below adds a
    // new object to the list for the same answer.
    EXPECT_EQ(c.IsThereMapsByDestination("SapCustomer", &first), 1);
    EXPECT_EQ(first.name, "OnlyMap");
    EXPECT_EQ(c.GetMapsByDestination("SapCustomer", &out), 1);
    ASSERT_EQ(out.GetCount(), 1);
    delete out.RemoveHead();

    CMessageBoxScript boxes;
    failNext("IgetMapsForConnectorDestBO", faultOf("IQvServerError"));
    EXPECT_EQ(c.IsThereMapsByDestination("SapCustomer", &first), 0);
    ASSERT_EQ(boxes.GetCount(), 1);
    EXPECT_NE(std::string(boxes.GetBoxes()[0].text).find("IgetMapsForConnectorDestBO"), std::string::npos);
}

// A connector that was never saved has nothing to fetch, so Refresh succeeds without a call. The
// rest checks the rules for property values on the same object.
TEST_F(ServerConnectorTest, NewConnectorAnswersWithoutTheServerAndPropertyRules)
{
    CRZConnector c("Offline", m_server, RZ_STATE_NEW);
    mark();
    EXPECT_EQ(c.Refresh(1), 1);
    SimControl::CallSeq_var journal = control()->journal();
    EXPECT_EQ(journal->length(), g_mark);

    struct TrueCase {
        const char* value;
        int expected;
    };
    // Only the word true counts, in upper or lower case; "yes" and an empty value are false, as is
    // a property that does not exist.
    const TrueCase cases[] = {{"TRUE", 1}, {"true", 1}, {"", 0}, {"yes", 0}};
    for (const TrueCase& k : cases) {
        SCOPED_TRACE(k.value);
        QvProperty* p = find(c.GetStandardProperties(0), "DuplicateEventElimination");
        ASSERT_NE(p, nullptr);
        p->SetValue(k.value);
        CString name = "DuplicateEventElimination";
        EXPECT_EQ(c.isStdPropertyValueTrue(name), k.expected);
    }
    CString missing = "NoSuchProperty";
    EXPECT_EQ(c.isStdPropertyValueTrue(missing), 0);
    EXPECT_EQ(c.ValidateStdProperty("NoSuchProperty", "x"), 0);
    // The property takes 12 but not 25: values are checked against what it allows and not just for
    // being numbers.
    EXPECT_EQ(c.ValidateStdProperty("jms.NumConcurrentRequests", "25"), 0);
    EXPECT_EQ(c.ValidateStdProperty("jms.NumConcurrentRequests", "12"), 1);
    EXPECT_EQ(c.SetStdProperty("", "x"), 0);
    // With a type constant instead of a text this is another overload, which sets the property's
    // type. It gives 0, although the type has changed afterwards.
    EXPECT_EQ(c.SetStdProperty("DeliveryTransport", QV_TYPE_TEXT), 0);
    EXPECT_EQ(find(c.GetStandardProperties(0), "DeliveryTransport")->GetType(), QV_TYPE_TEXT);
}

} // namespace
