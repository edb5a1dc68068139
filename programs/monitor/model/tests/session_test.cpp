// The session against the simulated server: connect and its refusals, the
// state pushes from the server's own thread, collaboration commands, a
// server that dies or stops answering, and the failed-event operations.
#include "simharness.h"

#include <adapterkit/businessobject.h>

#include <monitor/ccotree.h>
#include <monitor/ceventinfo.h>
#include <monitor/crzcolobj.h>
#include <monitor/crzconnector.h>
#include <monitor/crzmap.h>
#include <monitor/crzrelationdef.h>
#include <monitor/crzserver.h>
#include <monitor/crzsystem.h>
#include <monitor/qvfolder.h>

#include <afx/cwnd.h>
#include <afx/msgboxscript.h>
#include <afx/winstyles.h>
#include <idlorb/orb.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <QCoreApplication>
#include <QThread>

#include <testsupport/pump.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace monitor;
using simharness::callCount;
using simharness::control;

// SetUp gives this account to the simulated server, so a connect with the same pair is let in and
// one with another password is refused.
constexpr const char* kUser = "operator";
constexpr const char* kPassword = "s3cret";

using testsupport::PumpUntil;

// A std::string makes the checks compare and print characters instead of pointers.
std::string Text(const CString& s)
{
    return s.GetString();
}

// Records every state change the session applied, with the thread it came on.
class Receiver : public CStateReceiver {
public:
    // The name and the object go in at the same index, so a test can match the n-th notice with
    // the object it was applied to.
    void UpdateObjectState(const IdlStubs::DomainMember& record, CRZObj* object) override
    {
        m_names.emplace_back(record.name.in());
        m_objects.push_back(object);
        // Once false the flag stays false, so a single call on another thread is enough to fail
        // the check.
        m_onUiThread = m_onUiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    }
    std::vector<std::string> m_names;
    std::vector<CRZObj*> m_objects;
    bool m_onUiThread = true;
};

// Each test gets a freshly reset simulator, a hidden tree and a session that is not yet connected.
// The session has a tree but no item of its own, so its folders appear at the root of the tree.
class MonitorModelSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The simulator is shared by the tests. Without the reset, faults, scripted answers and
        // call counts of an earlier test would carry over.
        control()->reset();
        control()->setAccount(kUser, kPassword);
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "tree", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr));
        ASSERT_TRUE(m_tree.CreateHidden(&m_frame, 1));
        m_session = std::make_unique<CRZServer>(simharness::servers().serverName().c_str());
        m_session->SetObjectTree(&m_tree);
    }
    void TearDown() override
    {
        // The pointer is still null when SetUp stopped at a failed check. Otherwise the session
        // disconnects and goes while the tree holding its folders exists.
        if (m_session) {
            m_session->disconnect();
            m_session.reset();
        }
        // Undoes a shortened call time-out, which is a setting of the whole process and would
        // reach the next test.
        idlorb::setTimeouts(m_timeouts);
    }
    bool Connect()
    {
        if (!m_session->connect(kUser, kPassword))
            return false;
        // connect can return before the listener is registered. A state pushed in that gap would
        // be missed, so the tests go on only once the session listens.
        return PumpUntil([&] { return m_session->IsListening(); });
    }
    // Gives two entries for each root item: its own name and the name of its first child, or "-"
    // without a child. Six folders with placeholders therefore give 12 entries.
    std::vector<std::string> RootNames()
    {
        std::vector<std::string> names;
        for (HTREEITEM i = m_tree.GetRootItem(); i != nullptr; i = m_tree.GetNextSiblingItem(i)) {
            names.push_back(Text(m_tree.GetItemText(i)));
            HTREEITEM child = m_tree.GetChildItem(i);
            names.push_back(child != nullptr ? Text(m_tree.ObjectOf(child)->GetName()) : "-");
        }
        return names;
    }
    // A repository collaboration with one port, configured or not.
    void MakeCollaboration(const char* name, bool configured)
    {
        // A _ptr does not release anything, so the session keeps its reference. The _var objects
        // below release theirs at the end of the method.
        IdlStubs::IReposSession_ptr repos = m_session->ReposSession();
        IdlStubs::IReposCollaboration_var c = repos->IcreateCollaboration(name, "OrderTemplate");
        IdlStubs::IReposBusObjReference_var port = c->IcreateEmptyBusObjRef("From");
        // This flag is what CRZColObj::Run depends on: with one port not configured nothing is
        // loaded.
        port->IisConfigured(configured);
        port->IconnectorName("SAPConnector");
        c->IaddBusObjRef(port.in());
        // The save comes last, after the port has been added, so the stored collaboration includes
        // it.
        repos->IsaveCollab(c.in());
    }
    void ScriptCollaborations(const std::vector<std::pair<const char*, int>>& list)
    {
        IdlStubs::CollaborationDetailedDescriptionArray all;
        // The length has to be set before an element can be written. New elements may hold
        // arbitrary numbers and flags, so the loop sets those as well as the texts.
        all.length(static_cast<CORBA::ULong>(list.size()));
        for (CORBA::ULong i = 0; i < all.length(); ++i) {
            all[i].collaborationName = CORBA::string_dup(list[i].first);
            all[i].text2 = CORBA::string_dup("1.0.0");
            all[i].wideText3 = idlorb::dupWideUtf8("");
            all[i].state = list[i].second;
            all[i].stateText = idlorb::dupWideUtf8("as read");
            all[i].templateName = CORBA::string_dup("OrderTemplate");
            all[i].number12 = 0;
            all[i].flag13 = false;
            all[i].number18 = 0;
        }
        CORBA::Any a;
        a <<= all;
        // From here on the simulator answers this operation with the scripted list instead of its
        // own collaborations.
        control()->setResult("", "IgetAllCollaborationDescriptions", a, SimControl::AnySeq());
    }

    CWnd m_frame;
    CCOTree m_tree;
    // Declared after the tree and so destroyed before it, should TearDown not have reset it
    // already.
    std::unique_ptr<CRZServer> m_session;
    // Read while the fixture is built, before a test can change the time-outs, so TearDown has the
    // original values to restore.
    idlorb::Timeouts m_timeouts = idlorb::timeouts();
};

TEST_F(MonitorModelSession, ConnectBuildsFoldersAndOneListener)
{
    ASSERT_TRUE(Connect());
    EXPECT_EQ(RootNames(),
              (std::vector<std::string>{"Collaboration Templates", "DummyTemplate", "Collaboration Objects",
                                        "DummyCollab", "Connectors", "DummyConnector", "Business Objects", "DummyBO",
                                        "Maps", "DummyMap", "Relationships", "DummyRalationship"}));
    // The session has this folder, but it is not among the root items listed above.
    EXPECT_NE(m_session->GetWebGatewaysFolder(), nullptr);
    EXPECT_EQ(control()->listenerCount(), 1);
    EXPECT_EQ(Text(m_session->GetServerVersion()), "4.2.1.0");

    ASSERT_TRUE(m_session->connect(kUser, kPassword)) << "connect binds again";
    // The condition never holds, so this only pumps messages until the limit of 200 runs out,
    // which gives an extra listener time to show up.
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(control()->listenerCount(), 1) << "a second connect adds no listener";
    EXPECT_EQ(RootNames().size(), 12u) << "one set of folders";

    // Disconnecting takes the listener off the server and the folders out of the tree. A repeated
    // call finds nothing to do and still answers 1.
    EXPECT_EQ(m_session->disconnect(), 1);
    EXPECT_EQ(control()->listenerCount(), 0);
    EXPECT_EQ(m_tree.GetRootItem(), nullptr);
    EXPECT_EQ(m_session->disconnect(), 1) << "a second disconnect changes nothing";

    // The disconnect must leave the object reusable: the same session registers one new listener.
    ASSERT_TRUE(Connect()) << "the session connects again after a disconnect";
    EXPECT_EQ(control()->listenerCount(), 1);
}

TEST_F(MonitorModelSession, ConnectUnderTheRootBuildsTheSessionsFolders)
{
    auto* system = new CRZSystem("Pellagor System");
    // The item of the system has to exist first, because the session is inserted below it.
    HTREEITEM root = m_tree.InsertObject(system, nullptr, TVI_FIRST);
    ASSERT_NE(root, nullptr);
    // The log-in's session, owned by its tree item.
    auto* session = new CRZServer(simharness::servers().serverName().c_str());
    session->SetObjectTree(&m_tree);
    // From here the tree item owns the session, so the test must not delete it. Having an item
    // also makes the session build its folders below it and not at the root.
    HTREEITEM item = m_tree.InsertObject(session, root, TVI_LAST);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(session->connect(kUser, kPassword), 1);
    ASSERT_TRUE(PumpUntil([&] { return session->IsListening(); }));
    EXPECT_EQ(m_tree.GetChildItem(root), item);
    std::vector<std::string> below;
    for (HTREEITEM f = m_tree.GetChildItem(item); f != nullptr; f = m_tree.GetNextSiblingItem(f)) {
        below.push_back(Text(m_tree.ObjectOf(f)->GetName()));
        HTREEITEM placeholder = m_tree.GetChildItem(f);
        ASSERT_NE(placeholder, nullptr);
        EXPECT_TRUE(m_tree.ObjectOf(placeholder)->IsDummy());
        // Exactly one placeholder per folder: it marks the folder as unread, and BeginLoad removes
        // it on the first load.
        EXPECT_EQ(m_tree.GetNextSiblingItem(placeholder), nullptr);
    }
    EXPECT_EQ(below, (std::vector<std::string>{"Collaboration Templates", "Collaboration Objects", "Connectors",
                                               "Business Objects", "Maps", "Relationships"}));
    // Each folder calls back into its session to load, so it has to point to the session that
    // built it.
    EXPECT_EQ(session->GetCollaborationObjectsFolder()->GetServer(), session);

    EXPECT_EQ(session->disconnect(), 1);
    EXPECT_EQ(m_tree.GetChildItem(item), nullptr) << "the folders go with the connection";
    EXPECT_EQ(control()->listenerCount(), 0);
    // Deleting the root item deletes what hangs below it, the session included. It is disconnected
    // by then, so no listener is left on the server.
    m_tree.DeleteObjectItem(root);
    EXPECT_EQ(CRZObj::IsLiveObject(session), 0) << "the tree owns the session";
}

TEST_F(MonitorModelSession, ServerVersionsByMajorNumber)
{
    // The major number decides: 4 and the newer 5 pass, 3 is refused, and so is "x4.2", where no
    // number stands at the start.
    const struct {
        const char* version;
        bool passes;
    } cases[] = {{"4.0.0", true}, {"5.1", true}, {"3.5.2", false}, {"x4.2", false}};
    for (const auto& c : cases) {
        // Each round starts with cleared call counts, so the single Iclose expected below belongs
        // to this version alone. The reset also makes it necessary to set the account again.
        control()->reset();
        control()->setAccount(kUser, kPassword);
        control()->setServerFacts(c.version, "JMS", "1 day", "en_US");
        CMessageBoxScript boxes;
        CRZServer session(simharness::servers().serverName().c_str());
        session.SetObjectTree(&m_tree);
        EXPECT_EQ(session.connect(kUser, kPassword), c.passes ? 1 : 0) << c.version;
        if (!c.passes) {
            ASSERT_EQ(boxes.GetCount(), 1) << c.version;
            const std::string text = boxes.GetBoxes()[0].text.GetString();
            // This is string 63417 with its four %s filled in order: program name, program
            // version, server name and server version.
            EXPECT_EQ(text, "Monitor 4.2.1.0 cannot work with the server '" + simharness::servers().serverName() +
                                "' of version " + c.version + ".");
            EXPECT_NE(text.find("4.2.1.0"), std::string::npos) << text;
            // The version is checked with a session already open, so a refusal has to close it
            // again and release each reference it took.
            EXPECT_EQ(callCount("Iclose"), 1) << "the repository session is closed";
            EXPECT_EQ(session.IsConnected(), 0);
            EXPECT_TRUE(CORBA::is_nil(session.Engine())) << "every reference released";
            EXPECT_TRUE(CORBA::is_nil(session.ReposSession()));
            EXPECT_EQ(m_tree.GetRootItem(), nullptr) << "no folders";
            EXPECT_EQ(control()->listenerCount(), 0);
        } else {
            EXPECT_EQ(boxes.GetCount(), 0);
            // Waits for the listener first, so that the disconnect takes down a session that is
            // completely set up.
            PumpUntil([&] { return session.IsListening(); });
            session.disconnect();
        }
    }
}

// The refusal is handled inside connect: it answers 0, shows one box and leaves the tree without
// folders.
TEST_F(MonitorModelSession, WrongPasswordShowsTheServersText)
{
    CMessageBoxScript boxes;
    EXPECT_EQ(m_session->connect(kUser, "guess"), 0);
    ASSERT_EQ(boxes.GetCount(), 1);
    const std::string text = boxes.GetBoxes()[0].text.GetString();
    EXPECT_NE(text.find("Cannot open a session with the server '"), std::string::npos) << text;
    EXPECT_EQ(text.find("guess"), std::string::npos) << "the password is never shown";
    const size_t reason = text.find("'.\r\n\r\n");
    ASSERT_NE(reason, std::string::npos);
    EXPECT_GT(text.size(), reason + 5) << "the server's text follows";
    EXPECT_EQ(m_session->IsConnected(), 0);
    EXPECT_EQ(m_tree.GetRootItem(), nullptr);
}

TEST_F(MonitorModelSession, UnknownServerIsNotFound)
{
    CMessageBoxScript boxes;
    // This session has no tree. The failure comes before any folder is built, so none is needed.
    CRZServer session("NoSuchServer");
    EXPECT_EQ(session.connect(kUser, kPassword), 0);
    ASSERT_EQ(boxes.GetCount(), 1);
    EXPECT_NE(std::string(boxes.GetBoxes()[0].text.GetString()).find("NoSuchServer"), std::string::npos);
}

TEST_F(MonitorModelSession, PushesReachTheObjectsOnTheUserInterfaceThreadInOrder)
{
    ASSERT_TRUE(Connect());
    // One collaboration in state 6, so the push to state 4 below is a visible change.
    ScriptCollaborations({{"Orders", 6}});
    IdlStubs::RelationshipDefinitionInstanceAttributes relationship{};
    relationship.name = CORBA::string_dup("CustomerId");
    relationship.versionInfo.version = CORBA::string_dup("1.0.0");
    relationship.dataSource.dbmsType = 1;
    CORBA::Any described;
    described <<= relationship;
    // Describes the relationship "CustomerId", which the repository does not hold, so that a push
    // can bring an object for it.
    control()->setResult("", "IgetRelationshipDefinitionDescription", described, SimControl::AnySeq());
    Receiver receiver;
    // The receiver must be in place before the first push, or its list would miss that notice.
    m_session->SetSystemView(&receiver);
    // The lookup reads the folder, so the object exists before its push arrives and the same
    // pointer can be checked afterwards.
    auto* orders = dynamic_cast<CRZColObj*>(m_session->FindCollaboration("Orders"));
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(orders->GetState(), 6);

    // Kind 1 is a collaboration that is already known, while 6 and 7 are a map and a relationship
    // that the push itself has to bring into the model. The temporary _var frees each text at the
    // end of its statement.
    control()->pushDomainState("Orders", "1.0.0", 1, CORBA::WString_var(idlorb::dupWideUtf8("running")).in(), 4, false);
    control()->pushDomainState("NewMap", "1.0.0", 6, CORBA::WString_var(idlorb::dupWideUtf8("map up")).in(), 4, false);
    control()->pushDomainState("CustomerId", "1.0.0", 7, CORBA::WString_var(idlorb::dupWideUtf8("rel up")).in(), 4,
                               false);
    // Kind 8 concerns no object of the model and must not reach the receiver.
    control()->pushDomainState("Ignored", "1.0.0", 8, CORBA::WString_var(idlorb::dupWideUtf8("")).in(), 4, false);
    ASSERT_TRUE(PumpUntil([&] { return receiver.m_names.size() >= 3; }));
    EXPECT_EQ(receiver.m_names, (std::vector<std::string>{"Orders", "NewMap", "CustomerId"}));
    EXPECT_TRUE(receiver.m_onUiThread);
    EXPECT_EQ(orders->GetState(), 4);
    // -2 is neither an index nor the -1 of a missing image, so an output that was never written
    // would show.
    int image = -2, selected = -2;
    ASSERT_TRUE(m_tree.GetItemImage(orders->GetTreeItem(), image, selected));
    EXPECT_EQ(image, LookupImage("CollaborationEnabled"));

    CRZObj* map = m_session->FindMap("NewMap", 0);
    ASSERT_NE(map, nullptr);
    // Index 1 is the notice for "NewMap": the object handed to the receiver must be the very one
    // the folder finds by name.
    EXPECT_EQ(map, receiver.m_objects[1]);
    EXPECT_EQ(map->GetState(), 4);
    // A map made by a push has to hang in the tree below the maps folder, as one read from the
    // server would.
    EXPECT_EQ(m_tree.GetParentItem(map->GetTreeItem()), m_session->GetMapsFolder()->GetTreeItem());
    CRZObj* rel = m_session->GetRelationshipsFolder()->FindChildLoaded("CustomerId");
    ASSERT_NE(rel, nullptr);
    EXPECT_EQ(rel->GetState(), 4);

    // A delete notice: -1 after a while, the text stays, nothing told.
    control()->pushDomainState("Orders", "1.0.0", 1, CORBA::WString_var(idlorb::dupWideUtf8("gone")).in(), 6, true);
    // With the delete flag set, the state 6 and the text "gone" in the push are not taken over:
    // the state becomes -1 and the old text stays.
    ASSERT_TRUE(PumpUntil([&] { return orders->GetState() == -1; }));
    EXPECT_EQ(Text(orders->GetStateText()), "running");
    // Pushes are applied in order, so by now the notice of kind 8 has been handled too. A count of
    // 3 shows that neither it nor the delete was passed on.
    EXPECT_EQ(receiver.m_names.size(), 3u);
    // The receiver is a local object and the session outlives it, so the session must let go of it
    // here.
    m_session->SetSystemView(nullptr);
}

TEST_F(MonitorModelSession, RunNeedsEveryPortConfigured)
{
    ASSERT_TRUE(Connect());
    MakeCollaboration("Ready", true);
    MakeCollaboration("Unready", false);
    auto* ready = dynamic_cast<CRZColObj*>(m_session->FindCollaboration("Ready"));
    auto* unready = dynamic_cast<CRZColObj*>(m_session->FindCollaboration("Unready"));
    ASSERT_NE(ready, nullptr);
    ASSERT_NE(unready, nullptr);
    EXPECT_EQ(Text(ready->GetDisplayName()), "Ready::OrderTemplate") << "the server's description";
    EXPECT_EQ(ready->GetState(), 6);

    // The unconfigured port stops Run before any call to load the collaboration goes out.
    EXPECT_EQ(unready->Run(), 0);
    EXPECT_EQ(callCount("IloadCollaboration"), 0);
    // Pause looks at the state first: a collaboration that does not run costs no server call.
    EXPECT_EQ(unready->Pause(), 0) << "nothing runs: nothing paused";
    EXPECT_EQ(callCount("Isuspend"), 0);
    // A successful Run takes two calls on the server, the load and then the activation.
    EXPECT_EQ(ready->Run(), 1);
    EXPECT_EQ(callCount("IloadCollaboration"), 1);
    EXPECT_EQ(callCount("Iactivate"), 1);

    // A pause the server refuses is no pause.
    CMessageBoxScript boxes;
    // Makes the server answer the suspend with an error, which Pause must turn into 0 and a box,
    // not into an exception.
    control()->setFault("Isuspend", 0, simharness::faultOf("IQvServerError"));
    EXPECT_EQ(ready->Pause(), 0);
    EXPECT_EQ(boxes.GetCount(), 1) << "the server's error is shown";
}

TEST_F(MonitorModelSession, StopAsksWithTheQueuedEventsThenUnloads)
{
    ASSERT_TRUE(Connect());
    MakeCollaboration("Orders", true);
    auto* orders = dynamic_cast<CRZColObj*>(m_session->FindCollaboration("Orders"));
    ASSERT_NE(orders, nullptr);
    ASSERT_EQ(orders->Run(), 1);
    // Run does not set the state itself; it arrives as a push. The test waits for it so that Stop
    // finds a running collaboration.
    EXPECT_TRUE(PumpUntil([&] { return orders->GetState() == 4; })) << "the server pushes the active state";
    IdlStubs::MonitorValueSeq counters;
    counters.length(1);
    // Stop looks for this counter by name. Its text "3" becomes the number in the question, "3
    // events are queued ...".
    counters[0].name = CORBA::string_dup("CollabNumOfEventsQueued");
    counters[0].value = CORBA::string_dup("3");
    CORBA::Any a;
    a <<= counters;
    control()->setResult("", "IpollMonitors", a, SimControl::AnySeq());

    CMessageBoxScript boxes;
    // The answer is queued before Stop, because the question comes up inside that call.
    boxes.Answer(IDYES);
    EXPECT_EQ(orders->Stop(), 1);
    ASSERT_EQ(boxes.GetCount(), 1);
    EXPECT_NE(std::string(boxes.GetBoxes()[0].text.GetString()).find("3 events"), std::string::npos);
    // Stop answers 1 once the work has begun, while the unload runs on a thread of its own. Its
    // result can be read only after the join.
    orders->JoinOperation();
    EXPECT_EQ(orders->LastOperationResult(), 1);
    EXPECT_EQ(callCount("IunloadCollaboration"), 1);
    CORBA::Boolean mode = false;
    // The arguments count from 0, so 1 is the one after the collaboration's name. A Boolean in an
    // Any is read through to_boolean, since the type is not distinct enough for a plain
    // extraction.
    ASSERT_TRUE(simharness::lastArgument("IunloadCollaboration", 1) >>= CORBA::Any::to_boolean(mode));
    EXPECT_TRUE(mode);
    // Unloaded, it stays known to the server: stopped (inactive), not deleted.
    EXPECT_TRUE(PumpUntil([&] { return orders->GetState() == 6; })) << "the unload is pushed as the stopped state";

    // Unloaded now: a second stop's unload is refused, answers 0 and the thread ends.
    boxes.Answer(IDYES);
    EXPECT_EQ(m_session->UnloadCollaboration("Orders", 1), 0) << "a collaboration unloaded already";
    // The fault is not tied to one call: both the direct unload and the one made by ShutDown below
    // are refused.
    control()->setFault("IunloadCollaboration", 0, simharness::faultOf("IQvServerError"));
    // Run again, so that the refused unloads concern a loaded collaboration and the 0 comes from
    // the fault.
    ASSERT_EQ(orders->Run(), 1);
    EXPECT_EQ(m_session->UnloadCollaboration("Orders", 1), 0);
    // The refused unload of a shut-down ends its operation thread.
    EXPECT_EQ(orders->ShutDown(), 1);
    // Joining also clears the thread, which is what HasOperationThread checks next.
    orders->JoinOperation();
    EXPECT_FALSE(orders->HasOperationThread());
    EXPECT_EQ(orders->LastOperationResult(), 0) << "the worker's refused unload answers 0";
    EXPECT_EQ(callCount("IunloadCollaboration"), 3);
}

TEST_F(MonitorModelSession, ConnectorsFolderTakesControllerAndAgentStates)
{
    ASSERT_TRUE(Connect());
    for (const char* name : {"SAPConnector", "WebConnector"}) {
        // These connectors exist in the repository only. The engine does not run them until
        // IloadConnector below.
        IdlStubs::IReposConnector_var connector = m_session->ReposSession()->IcreateConnector(name);
        m_session->ReposSession()->IsaveConn(connector.in());
    }
    control()->pushDomainState("SAPConnector", "3.1.0", 2,
                               CORBA::WString_var(idlorb::dupWideUtf8("controller up")).in(), 4, false);
    control()->pushDomainState("SAPConnector", "3.1.0", 3, CORBA::WString_var(idlorb::dupWideUtf8("agent paused")).in(),
                               8, false);
    // Both notices are handled while the connectors folder is still unread. What they carried must
    // not be lost: the state, the texts and the version are expected on the object that the read
    // below creates.
    PumpUntil([] { return false; }, 200); // the pushes find no folder read yet
    auto* sap = dynamic_cast<CRZConnector*>(m_session->FindConnector("SAPConnector"));
    ASSERT_NE(sap, nullptr);
    // The controller sent 4 and the agent sent 8. Only the controller's state counts as the run
    // state, and the agent's adds a line of text.
    EXPECT_EQ(sap->GetState(), 4) << "the agent's state leaves the run state";
    EXPECT_EQ(Text(sap->GetStateText()), "controller up\r\nagent paused");
    EXPECT_EQ(Text(sap->GetVersion()), "3.1.0");
    EXPECT_FALSE(sap->GetAgentStateText().IsEmpty());
    auto* web = dynamic_cast<CRZConnector*>(m_session->FindConnector("WebConnector"));
    ASSERT_NE(web, nullptr);
    // No notice came for this one, so it keeps the -1 of a new object.
    EXPECT_EQ(web->GetState(), -1);
    // Connector names are case-sensitive, so the lower-case spelling finds nothing.
    EXPECT_EQ(m_session->FindConnector("sapconnector"), nullptr);
    EXPECT_EQ(sap->ShutDown(), 0) << "a connector the engine does not run has no agent to shut down";

    // The server tells of every move of the connector it runs.
    m_session->ReposSession()->IloadConnector("SAPConnector");
    // Pause answers for the request only. The new state follows as a push and has to be waited
    // for.
    EXPECT_EQ(sap->Pause(), 1);
    EXPECT_TRUE(PumpUntil([&] { return sap->GetState() == 8; })) << "the controller's pushed state";
    // Only the controller's line changes; the agent's line from the earlier notice stays.
    EXPECT_EQ(Text(sap->GetStateText()), "controller paused\r\nagent paused");
    EXPECT_EQ(sap->Stop(), 1);
    EXPECT_TRUE(PumpUntil([&] { return sap->GetState() == 6; }));
}

TEST_F(MonitorModelSession, KilledServerMakesTheSessionDeadOnce)
{
    ASSERT_TRUE(Connect());
    std::vector<HTREEITEM> disconnects;
    // The handler refers to a local vector, so it has to be taken off the tree again before the
    // test ends.
    m_tree.SetDisconnectHandler([&](HTREEITEM item) { disconnects.push_back(item); });
    // IsServerAlive makes this call, and the server process ends during it, so the session sees
    // the connection break in the middle of a request.
    control()->dieOn("IfreeMemory", 0);
    CMessageBoxScript boxes;
    EXPECT_EQ(m_session->IsServerAlive(), 0);
    EXPECT_TRUE(m_session->IsDead());
    EXPECT_EQ(m_session->IsConnected(), 0);
    const int shown = boxes.GetCount();
    EXPECT_EQ(shown, 1);
    // A dead session must answer 0 without trying the server again, so the two calls together have
    // to stay below 100 ms and show no second box.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(m_session->IsServerAlive(), 0);
    EXPECT_EQ(m_session->LoadCollaboration("Orders"), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100)) << "answered at once";
    EXPECT_EQ(boxes.GetCount(), shown);
    // Waits for a second message that must not come. Waiting for the first one would stop too
    // early to notice a duplicate.
    PumpUntil([&] { return disconnects.size() > 1; }, 300);
    EXPECT_EQ(disconnects.size(), 1u) << "the disconnect message is posted once";
    m_tree.SetDisconnectHandler(nullptr);
    // The server process is shared by the tests, so the next one needs a running server.
    simharness::servers().restartServer();
}

TEST_F(MonitorModelSession, StoppedServerFailsWithinTheCallTimeOut)
{
    ASSERT_TRUE(Connect());
    // Only the call time-out drops to 1000 ms; the connect time-out keeps its value. TearDown puts
    // both back.
    idlorb::setTimeouts({m_timeouts.connectMs, 1000});
    // A paused server keeps its connections open and does not answer, so only the time-out can end
    // the call.
    simharness::servers().pauseServer();
    CMessageBoxScript boxes;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(m_session->IsServerAlive(), 0);
    const auto took = std::chrono::steady_clock::now() - started;
    // Resumed before the checks, so that the disconnect in TearDown and the tests after this one
    // find a server that answers.
    simharness::servers().resumeServer();
    // The limit leaves 2000 ms above the time-out for a slow machine, while a call that waited
    // without a limit would still be caught.
    EXPECT_LT(took, std::chrono::milliseconds(3000));
    EXPECT_TRUE(m_session->IsDead());
}

TEST_F(MonitorModelSession, FailedEventsAndResubmission)
{
    ASSERT_TRUE(Connect());
    // The failed-event operations go through this manager, so it is fetched before the first of
    // them and released after the last.
    ASSERT_EQ(m_session->GetSubmissionManager(), 1);
    CEventTableColumns columns;
    ASSERT_EQ(m_session->GetEventTableColumnNames(columns), 1);
    EXPECT_EQ(Text(columns.m_connector), "connector_name");
    EXPECT_EQ(Text(columns.m_pointOfFailure), "failure_point");
    control()->setFault("IgetEventTableColumnNames", 0, simharness::faultOf("TRANSIENT"));
    {
        CMessageBoxScript boxes;
        // The failure is reported through m_commFailure of the columns, with no box and without
        // marking the session dead, so the caller decides what to show.
        CEventTableColumns unreachable;
        EXPECT_EQ(m_session->GetEventTableColumnNames(unreachable), 0);
        EXPECT_EQ(unreachable.m_commFailure, 1);
        EXPECT_EQ(boxes.GetCount(), 0) << "the dialog says it itself";
        EXPECT_FALSE(m_session->IsDead());
    }
    std::vector<CPointEventType*> rows;
    std::vector<CEventInfo*> events;
    // The events come back as objects the caller owns; the loop at the end of the test deletes
    // them.
    ASSERT_EQ(m_session->QueryFailedEvents(rows, "", "", events), 1);
    ASSERT_GE(events.size(), 3u);
    // "k=v" keys in the server's order; an event without keys has none.
    ASSERT_EQ(events[0]->GetSize(), 2);
    EXPECT_EQ(Text(events[0]->GetAt(0)), "OrderId=A-17");
    // The key holds letters outside ASCII, so it also checks that the wide text from the server
    // arrives as UTF-8.
    EXPECT_EQ(Text(events[0]->GetAt(1)), "Customer=Grüße");
    EXPECT_EQ(Text(events[0]->m_pointOfFailure), "OrderSync");
    EXPECT_EQ(Text(events[0]->m_connector), "SAPConnector");
    EXPECT_EQ(events[0]->m_eventNumber, 101);
    // An event without keys still has its entry in the list, with a size of 0.
    EXPECT_EQ(events[2]->GetSize(), 0);
    CEventInfo* first = events.front();
    // BAD_OPERATION is how an ORB says that the server does not know an operation, as with a
    // server that lacks the flow-trace call. ResubmitEvent then tries IresubmitEvent and passes on
    // its answer.
    control()->setFault("IresubmitEventWithFlowTrace", 0, simharness::faultOf("BAD_OPERATION"));
    EXPECT_EQ(m_session->ResubmitEvent(first->m_pointOfFailure, first->m_connector, first->m_eventNumber), 2)
        << "the server's code";
    EXPECT_EQ(callCount("IresubmitEventWithFlowTrace"), 1);
    EXPECT_EQ(callCount("IresubmitEvent"), 1) << "falls back to the older operation";
    EXPECT_EQ(m_session->ResubmitEventMode2("Nowhere", "NoConnector", 5), 1) << "an event the server does not hold";
    // The session does not remember that the call is unknown: each resubmission tries it first and
    // then falls back, so both counts rise from 1 to 2.
    EXPECT_EQ(callCount("IresubmitEventWithFlowTrace"), 2) << "the flow-trace call stays unknown";
    EXPECT_EQ(callCount("IresubmitEvent"), 2);
    // The event's business object, read whole from the server's string form.
    std::unique_ptr<BusinessObject> bo(
        m_session->GetBusObjOfEvent(first->m_pointOfFailure, first->m_connector, first->m_eventNumber));
    // The unique_ptr owns the object, because GetBusObjOfEvent leaves the delete to its caller.
    ASSERT_NE(bo, nullptr);
    EXPECT_STREQ(bo->getName(), "Order");
    // Each '|' of the text turns into a line break, below a heading line.
    EXPECT_EQ(Text(m_session->FormatBusObjText("Order|Create|A-17")), "Business object dump\nOrder\nCreate\nA-17");
    for (CEventInfo* e : events)
        delete e;
    m_session->ReleaseSubmissionManager();
}

// A repository connector with supported business objects, a transaction
// level and its configuration in "AppEndConfInfo".
IdlStubs::IReposConnector_ptr MakeConnector(IdlStubs::IReposSession_ptr repos, const char* name, bool configured)
{
    IdlStubs::IReposConnector_var connector = repos->IcreateConnector(name);
    // The flag comes out reversed in GetSupportedBOs: true for "Order" reads "No" there, and false
    // for "Customer" reads "Yes".
    connector->IaddSupportedSpec("Order", true);
    connector->IaddSupportedSpec("Customer", false);
    connector->ImaxTranLevelSupported(2);
    // Without this property the connector exists, but reading its configuration fails, which is
    // the case of the connector "Bare".
    if (configured) {
        IdlStubs::IReposProperty_var configuration = connector->IcreateEmptyProperty("AppEndConfInfo");
        configuration->IaddAttribute("PingFrequency", 5, idlorb::InWide::fromUtf8("20000").in());
        configuration->IaddAttribute("OADAutoRestartAgent", 1, idlorb::InWide::fromUtf8("TRUE").in());
        configuration->IaddAttribute("Custom", 5, idlorb::InWide::fromUtf8("x").in());
        connector->IaddProperty(configuration.in());
    }
    repos->IsaveConn(connector.in());
    // _retn gives the reference to the caller. A plain return of the _var's pointer would hand out
    // a reference that the _var releases on leaving.
    return connector._retn();
}

TEST_F(MonitorModelSession, ConnectorPropertiesResourcesAndAgent)
{
    // A registered session: it knows the standard connector properties.
    CRZServer session(simharness::servers().serverName().c_str(), static_cast<CRZSystem*>(nullptr));
    // This session is a local object outside the fixture, so the test has to disconnect it itself
    // at the end.
    ASSERT_EQ(session.connect(kUser, kPassword), 1);
    IdlStubs::IReposConnector_var stored = MakeConnector(session.ReposSession(), "SAPConnector", true);
    CMessageBoxScript boxes;
    {
        // Lives in a block of its own, so that it is gone before the session it points to
        // disconnects.
        CRZConnector connector("SAPConnector", &session);
        ASSERT_EQ(connector.GetResourceTable().size(), 2u) << "the server's default resources";
        EXPECT_EQ(connector.GetResourceTable()[1].number, 64);
        EXPECT_EQ(connector.GetResourceTable()[1].count, 2);
        // Each pair is a pool's minimum and maximum, so this resource has one pool of 16 to 256
        // and one of 1 to 8.
        EXPECT_EQ(connector.GetResourceTable()[1].pools, (std::vector<std::pair<int, int>>{{16, 256}, {1, 8}}));

        // Not running: the repository's configuration, nothing shown.
        EXPECT_EQ(Text(connector.GetPropertyValue("PingFrequency")), "20000") << "read on first need";
        EXPECT_EQ(boxes.GetCount(), 0);
        // Names the session knows as standard go into one map and the rest into the other, so
        // "PingFrequency" and "Custom" end up apart.
        EXPECT_EQ(connector.GetStandardProperties().count("PingFrequency"), 1u);
        EXPECT_EQ(connector.GetAgentProperties().count("Custom"), 1u);
        EXPECT_TRUE(connector.GetPropertyValue("pingfrequency").IsEmpty()) << "names are case-sensitive";
        // The text "TRUE" counts as true. Another value such as "x" and a property that does not
        // exist both give 0.
        EXPECT_EQ(connector.IsPropertyTrue("OADAutoRestartAgent"), 1);
        EXPECT_EQ(connector.IsPropertyTrue("Custom"), 0);
        EXPECT_EQ(connector.IsPropertyTrue("Missing"), 0);
        EXPECT_EQ(connector.GetMaxTransactionLevel(), 2);
        // EnsureRunning is the call that tells the user: it shows a box when the engine does not
        // run the connector, whereas the getters above stay silent.
        EXPECT_EQ(connector.EnsureRunning(), 0);
        ASSERT_EQ(boxes.GetCount(), 1);
        EXPECT_NE(std::string(boxes.GetBoxes()[0].text.GetString()).find("'SAPConnector' is not running"),
                  std::string::npos);
        EXPECT_EQ(connector.GetSupportedBOs(), (std::map<std::string, CString>{{"Customer", "Yes"}, {"Order", "No"}}));
        EXPECT_EQ(connector.IsMapsLoaded(), 1);
        EXPECT_EQ(callCount("IgetAllToBeDeployedMaps"), 1);
        // With 0 the load keeps what it has already read, so the call count stays at 1.
        EXPECT_EQ(connector.Load(0), 1);
        EXPECT_EQ(callCount("IgetAllToBeDeployedMaps"), 1) << "read once";
        EXPECT_EQ(connector.ShutDown(), 0) << "no agent without a running connector";
        EXPECT_EQ(connector.Run(), 0);

        // Running: the engine's connector, its agent and resources.
        session.ReposSession()->IloadConnector("SAPConnector");
        // The earlier failure is not remembered. The connector asks the engine again and shows no
        // second box.
        EXPECT_EQ(connector.EnsureRunning(), 1) << "a connector started since is found";
        EXPECT_EQ(boxes.GetCount(), 1);
        EXPECT_EQ(connector.BootAgent(), 1);
        EXPECT_EQ(callCount("Irestart"), 1);
        // With 1 the properties are read again although they are loaded, and now from the running
        // connector instead of the repository.
        ASSERT_EQ(connector.LoadProperties(1), 1);
        EXPECT_EQ(callCount("IgetAllProperties"), 1) << "the running connector's own";
        EXPECT_EQ(Text(connector.GetPropertyValue("Custom")), "x");
        IdlStubs::IConnector_var running = session.Engine()->IgetConnector("SAPConnector");
        IdlStubs::IResourceArray resources;
        // Both sequences need their length before their elements can be written; each gets a
        // single one here.
        resources.length(1);
        resources[0].name = CORBA::string_dup("Threads");
        resources[0].value = 8;
        resources[0].allocations.length(1);
        resources[0].allocations[0].className = CORBA::string_dup("Pool");
        resources[0].allocations[0].tag = CORBA::string_dup("t");
        resources[0].allocations[0].minimum = 2;
        resources[0].allocations[0].maximum = 20;
        running->IupdateResources(resources);
        // The connector keeps its own copy of the table, so the change made on the server shows
        // only after this refresh.
        connector.RefreshResources();
        ASSERT_EQ(connector.GetResourceTable().size(), 1u) << "its own resources in place of the defaults";
        EXPECT_EQ(connector.GetResourceTable()[0].number, 8);
        // The minimum 2 and the maximum 20 set above come back as one pair, and the two default
        // resources are gone.
        EXPECT_EQ(connector.GetResourceTable()[0].pools, (std::vector<std::pair<int, int>>{{2, 20}}));
        EXPECT_EQ(connector.Run(), 1);
        EXPECT_EQ(connector.Pause(), 1);
        EXPECT_EQ(connector.Stop(), 1);
        // One call for each of Run, Pause and Stop. The attempts made before the connector ran
        // reached none of these operations.
        EXPECT_EQ(callCount("IStart") + callCount("IPause") + callCount("IStop"), 3);
        EXPECT_EQ(connector.ShutDown(), 1);
        EXPECT_EQ(callCount("Iterminate"), 1);
        // Still the one box of the first EnsureRunning: nothing done while the connector runs
        // shows another.
        EXPECT_EQ(boxes.GetCount(), 1);
    }
    session.disconnect();
}

TEST_F(MonitorModelSession, RepositoryPropertiesFailThenAreReadAgain)
{
    ASSERT_TRUE(Connect());
    IdlStubs::IReposConnector_var stored = MakeConnector(m_session->ReposSession(), "Bare", false);
    CMessageBoxScript boxes;
    // Built directly on the fixture's session and outside the tree, so the test owns it.
    CRZConnector connector("Bare", m_session.get());
    EXPECT_EQ(connector.LoadRepositoryProperties(1), 0) << "a connector without its configuration";
    EXPECT_EQ(boxes.GetCount(), 1) << "the server's error is shown";
    // A failed read must not count as loaded, or the later call with 0 would keep the empty
    // properties instead of reading again.
    EXPECT_EQ(connector.IsPropertiesLoaded(), 0);
    // The connector does not run, so this falls back to the repository and fails for the same
    // missing configuration.
    EXPECT_EQ(connector.LoadProperties(0), 0) << "not running, and the repository fails";

    IdlStubs::IReposProperty_var configuration = stored->IcreateEmptyProperty("AppEndConfInfo");
    configuration->IaddAttribute("PingFrequency", 5, idlorb::InWide::fromUtf8("30000").in());
    stored->IaddProperty(configuration.in());
    // The property is added to the stored connector and saved, so the next read finds it.
    m_session->ReposSession()->IsaveConn(stored.in());
    EXPECT_EQ(connector.LoadRepositoryProperties(0), 1) << "read again after the failure";
    EXPECT_EQ(Text(connector.GetPropertyValue("PingFrequency")), "30000");
    // This session was built without a CRZSystem and has no list of standard names, so even
    // "PingFrequency" is not sorted into the standard map.
    EXPECT_EQ(connector.GetStandardProperties().size(), 0u) << "the log-in's session has no standard properties";
}

TEST_F(MonitorModelSession, NativeMapReadsItsBusinessObjectsAndModuleProperties)
{
    ASSERT_TRUE(Connect());
    IdlStubs::NativeMapInstanceAttributes record{};
    record.name = CORBA::string_dup("OrderToInvoice");
    record.versionInfo.version = CORBA::string_dup("1.0.0");
    record.dlmInfo.identity.name = CORBA::string_dup("OrderToInvoice");
    record.dlmInfo.identity.version = CORBA::string_dup("1.0.0");
    record.dlmInfo.description = idlorb::dupWideUtf8("");
    record.dlmInfo.traceLevel = 3;
    record.dlmInfo.methodName = CORBA::string_dup("OrderToInvoice_map");
    // Two inputs and one output: these become the map's source and destination business objects,
    // in the order of the sequences.
    record.dlmInfo.inputParms.length(2);
    record.dlmInfo.inputParms[0].name = CORBA::string_dup("in1");
    record.dlmInfo.inputParms[0].businessObject.name = CORBA::string_dup("Order");
    record.dlmInfo.inputParms[1].name = CORBA::string_dup("in2");
    record.dlmInfo.inputParms[1].businessObject.name = CORBA::string_dup("Customer");
    record.dlmInfo.outputParms.length(1);
    record.dlmInfo.outputParms[0].name = CORBA::string_dup("out");
    record.dlmInfo.outputParms[0].businessObject.name = CORBA::string_dup("Invoice");
    // Sequence elements come uninitialised: every flag and number is set.
    for (IdlStubs::DLMParmInstanceAttributeArray* parms : {&record.dlmInfo.inputParms, &record.dlmInfo.outputParms})
        for (CORBA::ULong i = 0; i < parms->length(); ++i) {
            (*parms)[i].flag = false;
            (*parms)[i].number = 0;
        }
    IdlStubs::IReposNativeMapDefinition_var stored = m_session->ReposSession()->IcreateNativeMapDefinition(record);
    IdlStubs::IReposNativeMapDLMInfo_var module = stored->IgetDLMInterface();
    // The module's settings are not part of the record. They are a property of its own, added
    // through the module's interface.
    IdlStubs::IReposProperty_var values = module->IcreateEmptyProperty("PropertyValues");
    values->IaddAttribute("DATA_VALIDATION_LEVEL", 5, idlorb::InWide::fromUtf8("2").in());
    values->IaddAttribute("FAIL_ON_INVALID_DATA", 5, idlorb::InWide::fromUtf8("true").in());
    values->IaddAttribute("INSTANCE_REUSE", 5, idlorb::InWide::fromUtf8("false").in());
    module->IaddProperty(values.in());

    CMessageBoxScript boxes;
    // The MapIdentity makes this a native map, which can be read from the repository. Built
    // without one, it would be a Mercator map.
    CRZMap map("OrderToInvoice", m_session.get(), MapIdentity{"OrderToInvoice", "1.0.0", ""});
    // This getter does not start a read, so it gives the default 1. After the read it gives 0,
    // from the "false" stored under INSTANCE_REUSE.
    EXPECT_EQ(map.GetInstanceReuse(), 1) << "by default";
    std::vector<std::string> sources;
    // GetSourceBOs is the call that triggers the read. The getters further down then use what it
    // brought.
    for (const CString& s : map.GetSourceBOs())
        sources.push_back(Text(s));
    EXPECT_EQ(sources, (std::vector<std::string>{"Order", "Customer"})) << "read on first need";
    ASSERT_EQ(map.GetDestinationBOs().size(), 1u);
    EXPECT_EQ(Text(map.GetDestinationBOs()[0]), "Invoice");
    EXPECT_EQ(map.GetTraceLevel(), 3);
    EXPECT_EQ(map.GetDataValidationLevel(), 2);
    EXPECT_EQ(map.GetFailOnInvalidData(), 1);
    EXPECT_EQ(map.GetInstanceReuse(), 0);
    // The count is taken after the first read, so the check holds however many calls that read
    // needed.
    const int reads = callCount("IgetInstanceAttributes");
    EXPECT_EQ(map.Load(0), 1);
    EXPECT_EQ(callCount("IgetInstanceAttributes"), reads) << "both lists filled: not read again";
    EXPECT_EQ(boxes.GetCount(), 0);

    CRZMap copy("Copy", m_session.get(), MapIdentity{"Copy", "1.0.0", ""});
    // Copying must leave the source map as it was, which the next check confirms.
    copy.CopyFrom(map);
    EXPECT_EQ(map.GetSourceBOs().size(), 2u);
    // The folder's object is a different one from the local map above. Only the listed one is
    // reached by the server's pushes, so the states are checked on it.
    CRZObj* listed = m_session->FindMap("OrderToInvoice", 0);
    ASSERT_NE(listed, nullptr) << "the maps folder lists it";
    EXPECT_EQ(listed->Run(), 1);
    EXPECT_TRUE(PumpUntil([&] { return listed->GetState() == 4; })) << "the load is pushed";
    EXPECT_EQ(listed->Stop(), 1);
    EXPECT_TRUE(PumpUntil([&] { return listed->GetState() == 6; }));
    CRZMap missing("Missing", m_session.get(), MapIdentity{"Missing", "1.0.0", ""});
    // Nothing is stored under this name, so the read fails: the map answers 0 and shows the error,
    // where a relationship would raise an exception.
    EXPECT_EQ(missing.Load(1), 0);
    EXPECT_EQ(boxes.GetCount(), 1) << "the server's error";
}

TEST_F(MonitorModelSession, RelationshipLoadRaisesOnFailure)
{
    ASSERT_TRUE(Connect());
    IdlStubs::RelationshipDefinitionInstanceAttributes record{};
    record.name = CORBA::string_dup("CustomerId");
    record.versionInfo.version = CORBA::string_dup("1.0.0");
    record.isIdentity = true;
    record.dataSource.dbmsUrl = CORBA::string_dup("jdbc:relations");
    record.dataSource.dbmsType = 2;
    record.dataSource.login.loginName = CORBA::string_dup("rel");
    record.dataSource.login.password = CORBA::string_dup("");
    IdlStubs::IReposRelationshipDefinition_var stored =
        m_session->ReposSession()->IcreateRelationshipDefinition(record);
    // Stored before the folder is first used, so the folder's read from the server already finds
    // it.
    m_session->ReposSession()->IsaveRel(stored.in(), true);

    auto* relationship =
        dynamic_cast<CRZRelationDef*>(m_session->GetRelationshipsFolder()->FindChildLoaded("CustomerId"));
    ASSERT_NE(relationship, nullptr) << "read from the server's descriptions";
    EXPECT_EQ(relationship->Load(0), 1);
    EXPECT_EQ(relationship->Run(), 1);
    EXPECT_TRUE(PumpUntil([&] { return relationship->GetState() == 4; })) << "the start is pushed";
    EXPECT_EQ(relationship->IsIdentity(), 1);
    EXPECT_EQ(relationship->GetSettingNumber(), 1);
    EXPECT_EQ(Text(relationship->GetDataSourceText()), "jdbc:relations");

    // A lost connection gives a fixed message, so it can be compared word for word. For an error
    // raised by the server the text is the server's own, and only its presence is checked.
    const struct {
        const char* fault;
        std::string message;
    } cases[] = {{"TRANSIENT", "Unable to communicate with the server"}, {"IQvServerError", ""}};
    CMessageBoxScript boxes;
    for (const auto& c : cases) {
        // The next read only.
        control()->setFault("IgetInstanceAttributes", callCount("IgetInstanceAttributes") + 1,
                            simharness::faultOf(c.fault));
        try {
            relationship->Load(0);
            // ADD_FAILURE notes the miss and lets the loop go on, while FAIL would leave the test
            // before the second row.
            ADD_FAILURE() << c.fault << ": no exception";
        } catch (const CRZException& e) {
            if (!c.message.empty())
                EXPECT_EQ(Text(e.GetMessage()), c.message);
            else
                EXPECT_FALSE(e.GetMessage().IsEmpty()) << "the server's text";
        }
    }
    EXPECT_EQ(boxes.GetCount(), 0) << "nothing shown: the caller handles the failure";
    // A single TRANSIENT during the load does not mark the session as dead, so it remains usable.
    EXPECT_FALSE(m_session->IsDead());
    // The fault was set for one read only. The same object loads again, so a failed load must
    // leave it in a usable state.
    EXPECT_EQ(relationship->Load(0), 1);
}

TEST_F(MonitorModelSession, RelationshipNoticeBeforeTheFolderIsReadMakesOneObject)
{
    ASSERT_TRUE(Connect());
    IdlStubs::RelationshipDefinitionInstanceAttributes record{};
    record.name = CORBA::string_dup("OrderId");
    record.versionInfo.version = CORBA::string_dup("1.0.0");
    record.dataSource.dbmsType = 1;
    IdlStubs::IReposRelationshipDefinition_var stored =
        m_session->ReposSession()->IcreateRelationshipDefinition(record);
    m_session->ReposSession()->IsaveRel(stored.in(), true);
    Receiver receiver;
    m_session->SetSystemView(&receiver);
    // The folder still has its placeholder when this notice arrives. Handling it reads the folder,
    // and that read already creates "OrderId"; the notice must then find that object and not add
    // another.
    control()->pushDomainState("OrderId", "1.0.0", 7, CORBA::WString_var(idlorb::dupWideUtf8("up")).in(), 4, false);
    ASSERT_TRUE(PumpUntil([&] { return receiver.m_names.size() == 1; }));
    // The receiver is local to this test, so the session has to drop it before the receiver goes.
    m_session->SetSystemView(nullptr);
    QVFolderRelationships* folder = m_session->GetRelationshipsFolder();
    // Counts the tree items, not the folder's index: the index holds one object per name and would
    // hide a duplicate.
    std::vector<CRZObj*> children;
    for (HTREEITEM i = m_tree.GetChildItem(folder->GetTreeItem()); i != nullptr; i = m_tree.GetNextSiblingItem(i))
        children.push_back(m_tree.ObjectOf(i));
    ASSERT_EQ(children.size(), 1u) << "the folder's read made it; the notice adds no second one";
    EXPECT_EQ(children[0], folder->FindChildLoaded("OrderId"));
    // The index, the tree and the notice must all lead to the same object, or a state would be set
    // on one and shown on another.
    EXPECT_EQ(children[0], receiver.m_objects[0]);
    EXPECT_EQ(children[0]->GetState(), 4);
}

} // namespace
