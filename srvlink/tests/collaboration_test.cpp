// Collaborations against the simulated server: the run control follows the
// engine's states, the stop thread reports to a tool's window and is
// joined, port bindings reach both collaborations (and a refused one
// changes neither), settings and the transaction-level negotiation,
// debugging and in-doubt transactions, statistics, and failed calls.
#include "callbacktestutil.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzboref.h>
#include <srvlink2/crzcolobj.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/crztransaction.h>

#include <adapterkit/busobjandspecserializer.h>
#include <adapterkit/businessobject.h>

#include <idlorb/wire.h>

#include <afx/cwnd.h>
#include <afx/msgboxscript.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace srvlink2;
using cbtest::control;
using simharness::anyOf;
using simharness::faultOf;

// Account that the simulator is told to accept and that the session logs in with. The loops that
// reset the simulator between cases set it again right after the reset.
constexpr const char* kUser = "operator";
constexpr const char* kPassword = "s3cret";

// Copies the matching entries in journal order, so an index into the result is the rank of the
// call: opens[3] is the fourth IopenSession. The match is by operation name alone, so equally
// named operations of the engine and of the repository session are counted together. The result is
// a snapshot and has to be fetched again after further calls.
std::vector<SimControl::Call> callsOf(const char* operation)
{
    std::vector<SimControl::Call> out;
    SimControl::CallSeq_var j = control()->journal();
    for (CORBA::ULong i = 0; i < j->length(); ++i)
        if (std::string(j[i].operation.in()) == operation)
            out.push_back(j[i]);
    return out;
}

CORBA::ULong journalLength()
{
    // The _var owns the returned sequence and frees it at the end of the scope.
    SimControl::CallSeq_var j = control()->journal();
    return j->length();
}

// Calls in the journal other than those of the given operations.
size_t callsBesides(std::initializer_list<std::string> operations)
{
    SimControl::CallSeq_var j = control()->journal();
    size_t n = 0;
    // The list holds std::string, so find compares text with the journal's C string and not two
    // pointers.
    for (CORBA::ULong i = 0; i < j->length(); ++i)
        n += std::find(operations.begin(), operations.end(), j[i].operation.in()) == operations.end() ? 1 : 0;
    return n;
}

// The journal's operations from the given position on, for a failure's text.
std::string operationsFrom(size_t nFrom)
{
    // A position at or past the journal's end gives an empty text.
    SimControl::CallSeq_var j = control()->journal();
    std::string text;
    for (CORBA::ULong i = static_cast<CORBA::ULong>(nFrom); i < j->length(); ++i)
        text += std::string(j[i].operation.in()) + " ";
    return text;
}

// Extracting a string leaves it owned by the Any, so it is copied into the result and not freed
// here. An Any that holds another type gives an empty string instead of a failure.
std::string stringOf(const CORBA::Any& a)
{
    const char* s = nullptr;
    return (a >>= s) && s ? s : "";
}

// A tool's window that records the state-change messages it receives.
class CStateWnd : public CWnd {
public:
    // WPARAM carries the kind of object and LPARAM the address of the collaboration object. The
    // tests compare that address and do not follow it, because the object may be gone by then.
    std::vector<std::pair<WPARAM, LPARAM>> notices;

protected:
    afx_msg LRESULT OnStateChanged(WPARAM wParam, LPARAM lParam)
    {
        notices.emplace_back(wParam, lParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// Without this entry the message would pass to CWnd's own handling and notices would stay empty.
BEGIN_MESSAGE_MAP(CStateWnd, CWnd)
    ON_MESSAGE(WM_DM_STATECHANGE, OnStateChanged)
END_MESSAGE_MAP()

// The data manager of the test's session: it knows the collaborations the
// test made.
class TestManager : public CMultiDataManager {
public:
    // Plain pointers to objects that the fixture's m_objects owns. A test that starts over clears
    // both containers.
    std::map<std::string, CRZColObj*> collaborations;
    CRZColObj* GetColObj(const char* pszName) override
    {
        // A null name is looked up as an empty one, since a std::string key cannot be built from
        // null. A name that was not registered gives null.
        auto it = collaborations.find(pszName ? pszName : "");
        return it == collaborations.end() ? nullptr : it->second;
    }
};

// The texts may be empty but not null: makeCollaboration reads the first character of connector to
// decide whether the port is bound.
struct PortSpec {
    const char* name;
    const char* type;
    const char* connector; // bound when not empty
    bool subscribes;       // one verb routed to a scenario
};

// Gives each test a connected session, a window that receives the state changes, and a script that
// collects message boxes. A test first stores a collaboration with makeCollaboration, then wraps
// it with object, and checks the outcome through storedPort, engineState and the journal, which
// don't depend on what the tool's object remembers.
class CollaborationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first: it drops faults scripted earlier, and the account set after it is
        // the one that connect uses.
        control()->reset();
        control()->setAccount(kUser, kPassword);
        // The session belongs to the test's data manager.
        m_server =
            static_cast<CRZServer*>(m_manager.GetObjectA(QVOBJ_SERVER, simharness::servers().serverName().c_str(), 0));
        ASSERT_NE(m_server, nullptr);
        ASSERT_EQ(m_server->connect(kUser, kPassword), 1);
        // The listener's registration runs on its own thread: done before
        // the tests read the journal.
        ASSERT_TRUE(m_server->WaitListenerRegistered(10000));
        ASSERT_TRUE(m_wnd.CreateEx(0, nullptr, "tool", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
        // From here on the window gets the notices that the tests wait for; it has to exist before
        // it is registered.
        m_manager.UniteObject(CDataManager::s_allObjects, &m_wnd);
    }

    void TearDown() override
    {
        // The order matters. The window is withdrawn from the manager before it is destroyed, so
        // no notice goes to a dead window, and the objects go before the disconnect, because their
        // destruction can still involve the server.
        m_manager.DisbandObject(CDataManager::s_allObjects, &m_wnd);
        m_wnd.DestroyWindow();
        m_objects.clear();
        m_server->disconnect();
    }

    // A collaboration of the repository with these ports, saved.
    void makeCollaboration(const char* name, std::initializer_list<PortSpec> ports)
    {
        // The session is used as a plain _ptr and not released here, while the collaboration,
        // ports and verbs are held in _var and released on leaving their scope.
        IdlStubs::IReposSession_ptr session = m_server->GetISession();
        IdlStubs::IReposCollaboration_var c = session->IcreateCollaboration(name, "OrderTemplate");
        c->Iversion("3.1");
        for (const PortSpec& p : ports) {
            IdlStubs::IReposBusObjReference_var port = c->IcreateEmptyBusObjRef(p.name);
            port->IbusObjType(p.type);
            port->IconnectorName(p.connector);
            // Both flags follow the connector: "SAPConnector" gives a configured, required port,
            // while an empty name gives neither flag, which storedPort later shows as "||0".
            port->IisConfigured(*p.connector != '\0');
            port->IisRequired(*p.connector != '\0');
            // A port counts as subscribing in these tests when it has this verb. The others get no
            // verb at all, and the binding rules treat the two kinds differently.
            if (p.subscribes) {
                IdlStubs::IReposBusObjSpecVerb_var verb = port->IcreateEmptyVerb("Create");
                verb->IsubscribesEvents(true);
                verb->IscenarioName("Main");
                port->IaddVerb(verb.in());
            }
            c->IaddBusObjRef(port.in());
        }
        // Saving comes last, when all ports are attached.
        session->IsaveCollab(c.in());
    }

    // The collaboration object of the tool, known to the data manager.
    CRZColObj& object(const char* name)
    {
        // The vector holds pointers, so a reference returned earlier stays valid when the vector
        // grows. It ends when m_objects is cleared.
        m_objects.push_back(std::make_unique<CRZColObj>(name, m_server));
        m_manager.collaborations[name] = m_objects.back().get();
        return *m_objects.back();
    }

    // A port as the server keeps it: "connector|remote port|configured".
    std::string storedPort(const char* collaboration, const char* port)
    {
        // Reads the collaboration through the repository session and not through the tool's
        // object, so a binding that changed the object alone would be noticed.
        IdlStubs::IReposCollaboration_var c = m_server->GetISession()->IgetCollaboration(collaboration);
        IdlStubs::IReposBusObjRefEnum_var all = c->IgetAllBusObjRefs();
        while (all->IhasMoreElements()) {
            IdlStubs::IReposBusObjReference_var p = all->InextElement();
            CORBA::String_var n = p->IbusObjName();
            if (std::string(n.in()) != port)
                continue;
            CORBA::String_var connector = p->IconnectorName(), remote = p->IremotePortName();
            return std::string(connector.in()) + "|" + remote.in() + "|" + (p->IisConfigured() ? "1" : "0");
        }
        return "<none>";
    }

    // The engine's state of a loaded collaboration, as another client reads it.
    CORBA::Long engineState(const char* name)
    {
        // Needs a loaded collaboration. The IgetCollaboration and IgetState made here land in the
        // journal too, which matters to a test that counts them.
        IdlStubs::ICollaboration_var c = m_server->GetIEngine()->IgetCollaboration(name);
        IdlStubs::ICollaborationState_var s = c->IgetState();
        return s->IcollaborationStateValue();
    }

    // Scripts the transaction-level negotiation with collaborations and
    // connectors to answer the range low..high.
    void scriptRange(CORBA::Long low, CORBA::Long high)
    {
        // Builds a scripted range object whose two attributes answer low and high. With low above
        // high, as in 2..1, no level fits and the negotiation has nothing in common to offer.
        CORBA::Object_var range = control()->makeObject("IDL:IdlStubs/IRange:1.0", "range");
        control()->setResult("range", "_get_minValue", anyOf(low), SimControl::AnySeq());
        control()->setResult("range", "_get_maxValue", anyOf(high), SimControl::AnySeq());
        // The unchecked narrow gives the typed reference without asking the object for its type,
        // so no extra remote call is made.
        IdlStubs::IRange_var typed = IdlStubs::IRange::_unchecked_narrow(range.in());
        for (const char* op : {"InegotiateTranRangeWithCollab", "InegotiateTranRangeWithConn"})
            control()->setResult("", op, anyOf(typed.in()), SimControl::AnySeq());
    }

    CRZServer* m_server = nullptr; // owned by m_manager
    TestManager m_manager;
    CStateWnd m_wnd;
    // Declared after the manager and the window, so it is destroyed before them.
    std::vector<std::unique_ptr<CRZColObj>> m_objects;
    // Collects the boxes of the whole test. A test that declares a script of its own counts the
    // boxes from that point on there.
    CMessageBoxScript m_boxes;
};

// --- Run control. ---

TEST_F(CollaborationTest, RunPauseResumeAndStopFollowTheEngine)
{
    makeCollaboration("Orders", {{"Out", "Order", "SAPConnector", true}});
    CRZColObj& c = object("Orders");
    EXPECT_EQ(c.getTemplateName(), "OrderTemplate");
    EXPECT_EQ(c.IcollaborationState(), CRZColObj::STATE_STOPPED); // not loaded
    EXPECT_EQ(static_cast<int>(c.GetObjectState()), 1);
    EXPECT_EQ(c.CanConfigure(), 1);

    // One transition and what it must leave behind. The engine's value and the object state are
    // two numberings: engine 1 is object state 3, engine 0 is object state 2.
    struct Step {
        const char* action;
        std::function<int()> call;
        CORBA::Long engine;
        int objectState;
    };
    // The order is part of the test: each step starts from the state the one before it left, so
    // the second and fourth show that a repeated request succeeds without a change.
    const Step steps[] = {
        {"run loads and activates", [&] { return c.Run(); }, 1, 3},
        {"run on a running one does nothing", [&] { return c.Run(); }, 1, 3},
        {"pause suspends", [&] { return c.Pause(); }, 0, 2},
        {"pause on a paused one does nothing", [&] { return c.Pause(); }, 0, 2},
        {"run on a paused one resumes", [&] { return c.Run(); }, 1, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.action);
        EXPECT_EQ(s.call(), 1);
        // The state is checked twice, directly at the engine and through the object, so a value
        // merely remembered by the object cannot pass for a real change.
        EXPECT_EQ(engineState("Orders"), s.engine);
        EXPECT_EQ(c.IcollaborationState(), s.engine);
        EXPECT_EQ(static_cast<int>(c.GetObjectState()), s.objectState);
        EXPECT_EQ(c.CanConfigure(), 0);
    }
    // Three calls of Run give one load and one resume: the first loads, the second finds it
    // running, the third resumes the paused one.
    EXPECT_EQ(callsOf("IloadCollaboration").size(), 1u);
    EXPECT_EQ(callsOf("Iresume").size(), 1u);

    // The stop unloads on its thread (the session asks the engine for the
    // collaboration, then unloads it); meanwhile the object counts as
    // stopped and calls nothing.
    control()->setDelay("IunloadCollaboration", 300);
    // Returns while the delayed unload is still going on. The checks that follow rely on that
    // delay to see the object in the middle of stopping.
    EXPECT_EQ(c.Stop(), 1);
    // Stays 1 while the stop is under way and is 0 again once the thread has ended and been
    // joined.
    EXPECT_EQ(c.is_dead(), 1);
    // What the stop thread calls, and the server's own notices of the earlier
    // state changes to this client (they may still be under way).
    const auto others = [] {
        // Evaluated anew at each use, so the two results can be compared. The listed operations
        // may turn up at any moment from other threads and would make the comparison depend on
        // timing.
        return callsBesides({"IgetCollaboration", "IunloadCollaboration", "IgetClientID", "InotifyCallback"});
    };
    const size_t before = others();
    const size_t nJournal = journalLength();
    EXPECT_EQ(c.IcollaborationState(), CRZColObj::STATE_STOPPED);
    EXPECT_EQ(c.CanConfigure(), 1);
    EXPECT_EQ(c.Stop(), 1); // a stop under way: nothing more
    // Equal counts show that neither the state query nor the second Stop reached the server; on a
    // difference the text lists what was called since.
    EXPECT_EQ(others(), before) << operationsFrom(nJournal);

    // The notice comes as a window message, so the test has to pump messages to receive it. The
    // assertion stops the test before notices[0] is read from an empty list.
    ASSERT_TRUE(cbtest::pumpUntil([&] { return !m_wnd.notices.empty(); }, 10000));
    ASSERT_EQ(m_wnd.notices.size(), 1u);
    EXPECT_EQ(m_wnd.notices[0].first, static_cast<WPARAM>(QVOBJ_COLLABORATION));
    EXPECT_EQ(m_wnd.notices[0].second, reinterpret_cast<LPARAM>(&c));
    // The thread ends right after its notice; a finished thread is joined.
    EXPECT_TRUE(cbtest::pumpUntil([&] { return c.IsStopThreadRunning() == 0; }, 5000));
    EXPECT_EQ(c.is_dead(), 0);
    auto unloads = callsOf("IunloadCollaboration");
    ASSERT_EQ(unloads.size(), 1u);
    CORBA::Boolean unload = false;
    // A CORBA boolean needs the to_boolean wrapper to be taken out of an Any, because it may share
    // its C++ type with other CORBA types.
    ASSERT_TRUE(unloads[0].args[1] >>= CORBA::Any::to_boolean(unload));
    EXPECT_TRUE(unload);
    EXPECT_EQ(c.IcollaborationState(), CRZColObj::STATE_STOPPED);
    EXPECT_EQ(static_cast<int>(c.GetObjectState()), 1);

    // Shut down hands the engine the flag false.
    control()->setDelay("IunloadCollaboration", 0);
    // The same object can be run again after a stop; the first notice stays in the list, so the
    // next wait is for a second one.
    ASSERT_EQ(c.Run(), 1);
    EXPECT_EQ(engineState("Orders"), 1);
    EXPECT_EQ(c.ShutDown(), 1);
    ASSERT_TRUE(cbtest::pumpUntil([&] { return m_wnd.notices.size() == 2; }, 10000));
    unloads = callsOf("IunloadCollaboration");
    ASSERT_EQ(unloads.size(), 2u);
    // The variable still holds true from the first unload, so the false expected below can come
    // from nothing but this extraction.
    ASSERT_TRUE(unloads[1].args[1] >>= CORBA::Any::to_boolean(unload));
    EXPECT_FALSE(unload);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(CollaborationTest, AnObjectDestroyedWhileStoppingJoinsItsStopThread)
{
    makeCollaboration("Orders", {});
    // Made directly and not through object(), so the test decides when it is destroyed and the
    // data manager does not know it.
    auto c = std::make_unique<CRZColObj>("Orders", m_server);
    ASSERT_EQ(c->Run(), 1);
    control()->setDelay("IunloadCollaboration", 500);
    ASSERT_EQ(c->Stop(), 1);
    EXPECT_EQ(c->IsStopThreadRunning(), 1);
    // Kept for comparing addresses after the object is gone; it must not be dereferenced.
    CRZColObj* gone = c.get();
    c.reset(); // waits for the thread, which no longer tells anyone
    auto unloads = callsOf("IunloadCollaboration");
    ASSERT_EQ(unloads.size(), 1u);
    // The unload was delayed, so finding it finished right after reset() shows that the destructor
    // waited for it.
    EXPECT_TRUE(unloads[0].finished);
    // The condition is never true, so this pumps messages for the whole time and gives a late
    // notice the chance to arrive before the list is checked.
    cbtest::pumpUntil([] { return false; }, 300);
    for (const auto& notice : m_wnd.notices)
        EXPECT_NE(notice.second, reinterpret_cast<LPARAM>(gone));
}

TEST_F(CollaborationTest, RunWithAnUnboundPortIsRefusedWithoutCallingTheEngine)
{
    // One port is bound and one is not: a single unbound port is enough to refuse the run and to
    // give object state 0.
    makeCollaboration("Orders", {{"In", "Order", "SAPConnector", false}, {"Out", "Order", "", false}});
    CRZColObj& c = object("Orders");
    EXPECT_EQ(static_cast<int>(c.GetObjectState()), 0);
    EXPECT_EQ(c.Run(), 0);
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_NE(std::string(m_boxes.GetBoxes()[0].text).find("Orders"), std::string::npos);
    EXPECT_TRUE(callsOf("IloadCollaboration").empty());
}

// The object state follows the engine's value; names as the tools show them.
TEST_F(CollaborationTest, EngineValuesGiveTheObjectStateAndTheirNames)
{
    makeCollaboration("Orders", {});
    CORBA::Object_var runtime = control()->makeObject("IDL:IdlStubs/ICollaboration:1.0", "scripted");
    CORBA::Object_var state = control()->makeObject("IDL:IdlStubs/ICollaborationState:1.0", "scriptedState");
    // Two scripted objects form a chain: the engine's IgetCollaboration answers the first, its
    // IgetState answers the second, and that one's attribute gives the value under test. No
    // collaboration is run, so any number can be tried.
    IdlStubs::ICollaboration_var typedRuntime = IdlStubs::ICollaboration::_unchecked_narrow(runtime.in());
    IdlStubs::ICollaborationState_var typedState = IdlStubs::ICollaborationState::_unchecked_narrow(state.in());
    // The engine's answer only: the repository session has an operation of the same name.
    control()->setResult(simharness::servers().serverName().c_str(), "IgetCollaboration", anyOf(typedRuntime.in()),
                         SimControl::AnySeq());
    control()->setResult("scripted", "IgetState", anyOf(typedState.in()), SimControl::AnySeq());
    struct Case {
        CORBA::Long engine;
        int objectState;
        const char* name;
    };
    // Several values share an object state: 1 and 2 both give 3, while 0 and 3 both give 2 though
    // their names differ. The last two, "Not Loaded" and a number without a name, give 0.
    const Case cases[] = {{-1, 1, "Stopped"},  {0, 2, "Paused"},         {1, 3, "Running"}, {2, 3, "Running"},
                          {3, 2, "TimerWait"}, {-9999, 0, "Not Loaded"}, {4, 0, "Unknown"}};
    // An answer has to be in place before the object below is constructed.
    control()->setResult("scriptedState", "_get_IcollaborationStateValue", anyOf(CORBA::Long(-1)),
                         SimControl::AnySeq());
    CRZColObj c("Orders", m_server);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.engine);
        // The answer changes under one and the same object, so a state kept from the previous case
        // would fail here.
        control()->setResult("scriptedState", "_get_IcollaborationStateValue", anyOf(k.engine), SimControl::AnySeq());
        EXPECT_EQ(c.IcollaborationState(), k.engine);
        EXPECT_EQ(static_cast<int>(c.GetObjectState()), k.objectState);
        EXPECT_EQ(CRZColObj::get_state_name(static_cast<CRZColObj::STATE>(k.engine)), k.name);
    }
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// --- Port binding. ---

TEST_F(CollaborationTest, APortToPortBindingUpdatesBothCollaborations)
{
    makeCollaboration("Orders", {{"Out", "Order", "", true}});
    makeCollaboration("Billing", {{"In", "Order", "", true}});
    makeCollaboration("Archive", {{"Store", "Order", "", false}});
    CRZColObj& orders = object("Orders");
    CRZColObj& billing = object("Billing");
    // Not used directly, but registered so that the data manager can find Archive as a target.
    object("Archive");
    scriptRange(0, 3);

    // After the port come the previous partner's port and collaboration, then the new target's
    // collaboration and port; note that the two pairs are in opposite order. Empty strings for the
    // previous partner mean the port was unbound.
    EXPECT_EQ(orders.BindInternaly(orders.GetPort("Out"), "", "", "Billing", "In"), 1);
    EXPECT_EQ(storedPort("Orders", "Out"), "Billing|In|1");
    EXPECT_EQ(storedPort("Billing", "In"), "Orders|Out|1");
    // The call was made on Orders, yet the tool's object for Billing has to show the new partner
    // as well.
    EXPECT_EQ(billing.GetPort("In")->GetConnectorName(), "Orders");

    // Billing's port moves to Archive: Orders lets go of it first, and each
    // side names the other's port.
    EXPECT_EQ(billing.BindInternaly(billing.GetPort("In"), "Out", "Orders", "Archive", "Store"), 1);
    EXPECT_EQ(storedPort("Orders", "Out"), "||0");
    EXPECT_EQ(storedPort("Billing", "In"), "Archive|Store|1");
    EXPECT_EQ(storedPort("Archive", "Store"), "Billing|In|1");

    // An empty target unbinds the port and its previous partner.
    EXPECT_EQ(billing.BindInternaly(billing.GetPort("In"), "Store", "Archive", "", ""), 1);
    EXPECT_EQ(storedPort("Billing", "In"), "||0");
    EXPECT_EQ(storedPort("Archive", "Store"), "||0");
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(CollaborationTest, ARefusedBindingLeavesBothCollaborationsAsTheyWere)
{
    // Each case attempts to move Orders' port Out away from Billing's port In. The low and high
    // values are the range answered during that attempt, not during the first binding.
    struct Case {
        const char* why;
        const char* target;
        const char* targetPort;
        CORBA::Long low, high;
        bool running;
        const char* boxText; // a word of the box shown
    };
    const Case cases[] = {
        {"no such target port", "Billing", "Missing", 0, 3, false, "Missing"},
        {"no common transaction level", "Billing", "Spare", 2, 1, false, "transaction level"},
        {"unknown target collaboration", "Nowhere", "In", 0, 3, false, "Nowhere"},
        {"target port subscribes and another of its ports is bound here", "Billing", "Twin", 0, 3, false, "Twin"},
        {"the collaboration runs", "Billing", "Spare", 0, 3, true, "stopped"},
        {"connector already used by a subscribing port of the type", "SAPConnector", "", 0, 3, false, "SAPConnector"},
    };
    // Every case rebuilds the repository and the objects, so one that did change something could
    // not spoil the next.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        control()->reset();
        control()->setAccount(kUser, kPassword);
        m_objects.clear();
        m_manager.collaborations.clear();
        makeCollaboration("Orders", {{"Out", "Order", "", true}, {"Side", "Order", "SAPConnector", true}});
        makeCollaboration("Billing",
                          {{"In", "Order", "", true}, {"Spare", "Order", "", false}, {"Twin", "Order", "", true}});
        CRZColObj& orders = object("Orders");
        object("Billing");
        scriptRange(0, 3);
        // Made under the wide range 0..3, so that there is a binding to preserve; the case's own
        // range is scripted after it.
        ASSERT_EQ(orders.BindInternaly(orders.GetPort("Out"), "", "", "Billing", "In"), 1);
        if (k.running) {
            // Possible because both ports are bound by now, Out to Billing and Side to its
            // connector.
            ASSERT_EQ(orders.Run(), 1);
        }
        scriptRange(k.low, k.high);
        // A fresh script per case starts the count at zero, so the one box expected belongs to the
        // refused attempt.
        CMessageBoxScript boxes;

        // Names the existing partner, In of Billing, as the one to be left. A binding that
        // released it before checking the target would show in the stored ports below.
        EXPECT_EQ(orders.BindInternaly(orders.GetPort("Out"), "In", "Billing", k.target, k.targetPort), 0);
        ASSERT_EQ(boxes.GetCount(), 1);
        EXPECT_NE(std::string(boxes.GetBoxes()[0].text).find(k.boxText), std::string::npos)
            << boxes.GetBoxes()[0].text.GetString();
        // Both ends of the old binding are checked, and Spare too, since a refusal after a partial
        // change could have left one of them altered.
        EXPECT_EQ(storedPort("Orders", "Out"), "Billing|In|1");
        EXPECT_EQ(storedPort("Billing", "In"), "Orders|Out|1");
        EXPECT_EQ(storedPort("Billing", "Spare"), "||0");
    }
}

TEST_F(CollaborationTest, PortLookupsAndListings)
{
    makeCollaboration("Orders", {{"A", "Order", "SAPConnector", true},
                                 {"B", "Order", "SAPConnector", false},
                                 {"C", "Invoice", "", false},
                                 {"D", "Order", "", true}});
    CRZColObj& c = object("Orders");
    EXPECT_EQ(c.GetPort("B")->GetBOType(), "Order");
    EXPECT_EQ(c.GetPort("Z"), nullptr);
    // A and B share the connector; the first port in order is returned.
    EXPECT_EQ(c.GetPortAttached("SAPConnector"), c.GetPort("A"));
    EXPECT_EQ(c.GetPortAttached(""), nullptr); // also with an unbound port
    CList<CRZObj*, CRZObj*> all, orders;
    // A null type lists all four ports, while "Order" leaves out C, whose type is Invoice.
    EXPECT_EQ(c.FindConnections(&all, nullptr), 1);
    EXPECT_EQ(c.FindConnections(&orders, "Order"), 1);
    EXPECT_EQ(all.GetCount(), 4);
    EXPECT_EQ(orders.GetCount(), 3);
    CStringArray connectors;
    c.find_bounded_connectors("Order", connectors);
    // Two ports use the connector, but its name is listed once.
    ASSERT_EQ(connectors.GetSize(), 1);
    EXPECT_EQ(connectors[0], "SAPConnector");
    // Two subscribing ports of a type never share a partner; a port that
    // subscribes nothing may.
    EXPECT_EQ(c.can_boref_connector_bind(c.GetPort("B"), "SAPConnector"), 1);
    // D subscribes to the same type as A, which already uses this connector, so it is refused here
    // and accepted for another connector. B is accepted because it subscribes to nothing.
    EXPECT_EQ(c.can_boref_connector_bind(c.GetPort("D"), "SAPConnector"), 0);
    EXPECT_EQ(c.can_boref_connector_bind(c.GetPort("D"), "OtherConnector"), 1);
    EXPECT_EQ(c.is_all_boref_bound(), 0);
}

// --- Settings. ---

TEST_F(CollaborationTest, SystemPropertiesAreReadAsStoredAndWrittenToTheRunningCollaboration)
{
    makeCollaboration("Orders", {});
    CRZColObj& c = object("Orders");
    // Defaults while nothing is stored (the misses are no failures to show).
    CMessageBoxScript quiet;
    EXPECT_EQ(c.GetRecoveryMode(), "Always");
    EXPECT_EQ(c.GetImplicitDBTransaction(), 1);

    struct Case {
        const char* attribute;
        const char* stored;
        std::function<int()> read;
        int expected;
    };
    // The readers below write into this variable through a reference, so it must outlive the
    // table.
    int count = 0;
    // The two flags read differently: "True" does not switch on SuspendOnCriticalError, which
    // takes "true", while "TRUE" is accepted for the bracketing flag. The thread count takes the
    // leading digits, "12abc" giving 12 and "x" giving 0. The readers return -100 for a failed
    // read, which no case expects.
    const Case cases[] = {
        {"SuspendOnCriticalError", "True", [&] { return c.IsuspendOnCriticalError(); }, 0},
        {"SuspendOnCriticalError", "true", [&] { return c.IsuspendOnCriticalError(); }, 1},
        {"ImplicitDBTransactionBracketing", "TRUE", [&] { return c.GetImplicitDBTransaction(); }, 1},
        {"ImplicitDBTransactionBracketing", "no", [&] { return c.GetImplicitDBTransaction(); }, 0},
        {"MaxNumThreads", "12abc", [&] { return c.IGetMaxThreads(count) ? count : -100; }, 12},
        {"MaxNumThreads", "x", [&] { return c.IGetMaxThreads(count) ? count : -100; }, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.attribute) + "=" + k.stored);
        ASSERT_EQ(c.update_property("SystemProperty", k.attribute, k.stored), 1);
        EXPECT_EQ(k.read(), k.expected);
    }

    // With the collaboration running, a changed setting goes to the engine as well as to storage.
    // The single IsetSystemProperty found below also shows that the updates made before the run
    // sent none.
    ASSERT_EQ(c.Run(), 1);
    EXPECT_EQ(c.SetRecoveryMode("Never"), 1);
    EXPECT_EQ(c.GetRecoveryMode(), "Never");
    auto sent = callsOf("IsetSystemProperty");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(stringOf(sent[0].args[0]), "RecoveryMode");
    // A negative count is stored and read back unchanged; the figure from get_max_threads stays
    // 20, independent of it.
    EXPECT_EQ(c.ISetMaxThreads(-3), 1);
    EXPECT_EQ(c.IGetMaxThreads(count), 1);
    EXPECT_EQ(count, -3);
    EXPECT_EQ(c.get_max_threads(), 20);

    // Without a group name the property is stored among the user's: get_properties shows it and
    // get_standard_properties stays empty.
    EXPECT_EQ(c.update_property("Region", "EMEA"), 1);
    const CMapStringToString& user = c.get_properties(0);
    CString region;
    EXPECT_TRUE(user.Lookup("Region", region));
    EXPECT_EQ(region, "EMEA");
    EXPECT_EQ(c.get_standard_properties(0).GetCount(), 0);
    EXPECT_EQ(quiet.GetCount(), 0);
}

TEST_F(CollaborationTest, NegotiationLowersTheLevelIntoTheCommonRange)
{
    makeCollaboration("Orders", {});
    CRZColObj& c = object("Orders");
    ASSERT_EQ(c.IsetTranLevel(3), 1);
    EXPECT_EQ(c.IgetTranLevel(), "Stringent");
    scriptRange(0, 2);
    CRange range;
    // Level 3 lies above 0..2, so it is lowered to 2, and the result 0 tells that it changed. One
    // box names the old and the new level.
    EXPECT_EQ(c.negotiate_tran_level(0, "SAPConnector", &range), 0);
    EXPECT_EQ(range.m_nHigh, 2);
    EXPECT_EQ(c.IgetTranLevel(), "Best Effort");
    ASSERT_EQ(m_boxes.GetCount(), 1);
    const std::string text = m_boxes.GetBoxes()[0].text.GetString();
    EXPECT_NE(text.find("Stringent"), std::string::npos) << text;
    EXPECT_NE(text.find("Best Effort"), std::string::npos) << text;

    // Inside the range: nothing shown or set.
    scriptRange(1, 3);
    // Level 2 already lies within 1..3, so the result is 1 and the box count stays at one.
    EXPECT_EQ(c.negotiate_tran_level(1, "Billing", &range), 1);
    EXPECT_EQ(m_boxes.GetCount(), 1);
    scriptRange(3, 1);
    // 3..1 is an empty range: the result is -1 and the level is left as it was.
    EXPECT_EQ(c.negotiate_tran_level(1, "Billing", &range), -1);
    EXPECT_EQ(c.IgetTranLevel(), "Best Effort");
    EXPECT_EQ(CRZColObj::GetTranLevelName(7), "Unknown");
}

// --- Debugging, in-doubt transactions, diagnostics. ---

TEST_F(CollaborationTest, SettingAVariableWhileDebuggingReachesTheServer)
{
    // Opened as binary so that the serialized bytes are not translated on the way in.
    std::ifstream in(std::string(SIM_FIXTURE_DIR) + "/failed_events/order_busobjandspec.bin", std::ios::binary);
    std::ostringstream file;
    file << in.rdbuf();
    std::unique_ptr<BusinessObject> bo(BusObjAndSpecSerializer::deSerialize(file.str().c_str()));
    ASSERT_TRUE(bo);

    makeCollaboration("Orders", {});
    CRZColObj& c = object("Orders");
    // Attaching needs a loaded collaboration; the next test shows the same call answering 0
    // without one.
    ASSERT_EQ(c.Run(), 1);
    EXPECT_EQ(c.Iattach("Main", IdlStubs::IDebuggerCallback::_nil()), 1);
    EXPECT_EQ(c.IisAttached(), 1);
    EXPECT_EQ(c.IsetVariable("Main", "order", bo.get()), 1);
    auto sets = callsOf("IdebugSetVariable");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(stringOf(sets[0].args[0]), "Main");
    EXPECT_EQ(stringOf(sets[0].args[1]), "order");

    CStringArray names;
    // The leftover entry shows that the list is replaced and not appended to.
    names.Add("stale");
    c.IgetAllVariables("Main", names);
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_EQ(names[0], "order");
    // The caller owns the returned object, so it goes straight into a unique_ptr.
    std::unique_ptr<BusinessObject> back(c.IgetVariable("Main", "order"));
    ASSERT_TRUE(back);
    // The serializer hands over a character array to be freed with delete[], hence the array form
    // of unique_ptr. Comparing the two texts covers the whole object that went to the server and
    // back.
    std::unique_ptr<char[]> sent(BusObjAndSpecSerializer::serialize(bo.get()));
    std::unique_ptr<char[]> read(BusObjAndSpecSerializer::serialize(back.get()));
    EXPECT_STREQ(read.get(), sent.get());
    EXPECT_EQ(c.Idetach(), 1);
    EXPECT_EQ(c.IisAttached(), 0);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(CollaborationTest, EngineOperationsOfACollaborationNotLoadedCallNothing)
{
    makeCollaboration("Orders", {});
    CRZColObj& c = object("Orders");
    // Holds null: IsetVariable must answer 0 here without needing an object.
    std::unique_ptr<BusinessObject> none;
    // Taken after the setup, whose own calls are thereby left out of the check below.
    const CORBA::ULong before = journalLength();
    // The different result types are turned into a long, so that one loop can expect 0 from all of
    // them.
    const std::pair<const char*, std::function<long()>> cases[] = {
        {"Iattach", [&] { return c.Iattach("Main", IdlStubs::IDebuggerCallback::_nil()); }},
        {"Idetach", [&] { return c.Idetach(); }},
        {"IisAttached", [&] { return c.IisAttached(); }},
        {"IsetBreakpoint", [&] { return c.IsetBreakpoint("Main", "", 4); }},
        {"IclearBreakpoint", [&] { return c.IclearBreakpoint("Main", "", 4); }},
        {"IgetVariable", [&] { return c.IgetVariable("Main", "order") != nullptr ? 1L : 0L; }},
        {"IsetVariable", [&] { return c.IsetVariable("Main", "order", none.get()); }},
        {"Iactivate", [&] { return c.Iactivate(); }},
        {"IstartTime", [&] { return c.IstartTime().IsEmpty() ? 0L : 1L; }},
    };
    for (const auto& [name, call] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(), 0);
    }
    CStringArray names;
    names.Add("stale");
    c.IgetAllVariables("Main", names);
    // The list is emptied even though there is nothing to ask for, so no old names remain.
    EXPECT_EQ(names.GetSize(), 0);
    // Only the engine's "not loaded" answers were asked for.
    SimControl::CallSeq_var j = control()->journal();
    for (CORBA::ULong i = before; i < j->length(); ++i)
        EXPECT_STREQ(j[i].operation.in(), "IgetCollaboration");
    EXPECT_EQ(m_boxes.GetCount(), 0);

    CString text;
    // Unlike the operations above, which stay silent, asking for diagnostics tells the user that
    // the collaboration is not loaded.
    EXPECT_EQ(c.GetDiagnostics(text), 0);
    EXPECT_EQ(m_boxes.GetCount(), 1); // "not loaded"
}

TEST_F(CollaborationTest, StatisticsOfACollaborationNotLoadedAreNotAvailable)
{
    makeCollaboration("Orders", {});
    CRZColObj& c = object("Orders");
    const std::pair<const char*, std::function<long()>> statistics[] = {
        {"IworkerCount", [&] { return c.IworkerCount(); }},
        {"IactiveWorkerCount", [&] { return c.IactiveWorkerCount(); }},
        {"IworkCount", [&] { return c.IworkCount(); }},
        {"IcompletedWorkCount", [&] { return c.IcompletedWorkCount(); }},
        {"IexecutionTimehigh", [&] { return c.IexecutionTimehigh(); }},
        {"IexecutionTimelow", [&] { return c.IexecutionTimelow(); }},
        {"IidleTimehigh", [&] { return c.IidleTimehigh(); }},
        {"IidleTimelow", [&] { return c.IidleTimelow(); }},
        {"IelapsedTimehigh", [&] { return c.IelapsedTimehigh(); }},
        {"IelapsedTimelow", [&] { return c.IelapsedTimelow(); }},
    };
    // A second round shows that the answer holds when asked again and that the first one started
    // no state query.
    for (int round = 0; round < 2; ++round)
        for (const auto& [name, call] : statistics) {
            SCOPED_TRACE(name);
            EXPECT_EQ(call(), CRZColObj::STAT_NOT_AVAILABLE);
        }
    EXPECT_TRUE(callsOf("IgetState").empty());

    // Loaded and running: the engine's figures.
    ASSERT_EQ(c.Run(), 1);
    // Matched to the table above by position, so the two must keep the same order. All ten figures
    // differ, so a swapped pair such as idle time high 8 and low 500 would be noticed.
    const long engine[] = {4, 2, 7, 5, 3, 250, 8, 500, 11, 750};
    for (size_t i = 0; i < std::size(statistics); ++i) {
        SCOPED_TRACE(statistics[i].first);
        EXPECT_EQ(statistics[i].second(), engine[i]);
    }
    EXPECT_EQ(c.IstartTime(), "2024-01-02 03:04:05");
    EXPECT_EQ(c.get_max_threads(), 20);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(CollaborationTest, InDoubtTransactionsOfAnOpenSessionAreListedAfterAskingToForceIt)
{
    makeCollaboration("Orders", {});
    CRZColObj& c = object("Orders");
    ASSERT_EQ(c.Run(), 1);
    // Creating these is enough for the simulated server to list them; the variables themselves are
    // not used again.
    CORBA::Object_var t1 = control()->makeRepositoryObject("IDL:IdlStubs/ITransactionState:1.0", "T1");
    CORBA::Object_var t2 = control()->makeRepositoryObject("IDL:IdlStubs/ITransactionState:1.0", "T2");
    IdlStubs::ICollaboration_var engineSide = m_server->GetIEngine()->IgetCollaboration("Orders");
    engineSide->IopenSession("monitor", false); // another tool holds a session

    CTypedPtrList<CPtrList, CRZTransactionState*> list;
    // Declining the question gives 0 and an empty list, after a single refused attempt to open the
    // session.
    m_boxes.Answer(IDNO);
    EXPECT_EQ(c.IGetInDoubtTransactions(&list, "tool"), 0);
    EXPECT_EQ(list.GetCount(), 0);
    // Agreeing leads to a second attempt with the force flag. The journal then holds four
    // openings: one by the other tool, one refused before the no, one refused before the yes, and
    // the forced one.
    m_boxes.Answer(IDYES);
    ASSERT_EQ(c.IGetInDoubtTransactions(&list, "tool"), 1);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetHead()->IgetTransactionName(), "T1");
    EXPECT_EQ(list.GetHead()->m_strSessionName, "tool");
    EXPECT_EQ(m_boxes.GetCount(), 2);
    auto opens = callsOf("IopenSession");
    ASSERT_EQ(opens.size(), 4u); // the other tool's, refused, refused, forced
    CORBA::Boolean forced = false;
    ASSERT_TRUE(opens[3].args[1] >>= CORBA::Any::to_boolean(forced));
    EXPECT_TRUE(forced);
    // Closing by name reaches the engine; closing with an empty name makes no call, so the count
    // stays at one.
    c.ICloseSession("tool");
    EXPECT_EQ(callsOf("IcloseSession").size(), 1u);
    c.ICloseSession("");
    EXPECT_EQ(callsOf("IcloseSession").size(), 1u);
    // The list holds plain pointers, so the entries have to be deleted by the caller.
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

// --- Failed calls. ---

TEST_F(CollaborationTest, FailedCallsGiveTheirFailureValuesAndReport)
{
    // Results of different types are compared as text, so one table can hold numbers and strings.
    struct Case {
        const char* operation;
        const char* kind;
        CORBA::Long severity;
        std::function<std::string(CRZColObj&)> call;
        const char* expected;
        int boxes;
    };
    auto num = [](long v) { return std::to_string(v); };
    // The severity decides the outcome: the IZtServerException of severity 1 shows its box but
    // diagnostics still give 1, while severity 0 makes Pause give 0. A failed negotiation gives
    // -99, distinct from the -1 for an empty range.
    const Case cases[] = {
        {"IgetState", "TRANSIENT", 0, [&](CRZColObj& c) { return num(c.IworkerCount()); }, "-99", 1},
        {"IRunDiagnostics", "IQvServerError", 0,
         [&](CRZColObj& c) {
             CString t;
             return num(c.GetDiagnostics(t));
         },
         "0", 1},
        {"IRunDiagnostics", "IZtServerException", 1,
         [&](CRZColObj& c) {
             CString t;
             return num(c.GetDiagnostics(t));
         },
         "1", 1},
        {"IsaveCollab", "IQvServerError", 0, [&](CRZColObj& c) { return num(c.Isave()); }, "0", 1},
        {"IgetTranLevel", "TRANSIENT", 0, [&](CRZColObj& c) { return std::string(c.IgetTranLevel()); }, "Unknown", 1},
        {"IgetAllBusObjRefs", "IQvServerError", 0, [&](CRZColObj& c) { return num(c.refresh_borefs(1)); }, "0", 1},
        {"InegotiateTranRangeWithConn", "IQvServerError", 0,
         [&](CRZColObj& c) {
             CRange r;
             return num(c.negotiate_tran_level(0, "SAPConnector", &r));
         },
         "-99", 1},
        {"Isuspend", "IZtServerException", 0, [&](CRZColObj& c) { return num(c.Pause()); }, "0", 1},
        {"_get_Iversion", "IQvServerError", 0, [&](CRZColObj& c) { return std::string(c.Iversion()); }, "", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.operation) + " " + k.kind);
        control()->reset();
        control()->setAccount(kUser, kPassword);
        m_objects.clear();
        m_manager.collaborations.clear();
        makeCollaboration("Orders", {});
        CRZColObj& c = object("Orders");
        ASSERT_EQ(c.Run(), 1);
        // Read successfully once before the fault is set, so the empty version expected in the
        // last case comes from the failure and not from a missing value.
        ASSERT_EQ(c.Iversion(), "3.1");
        // Set after the run, so that the fault strikes the call under test and not the
        // preparation.
        control()->setFault(k.operation, 0, faultOf(k.kind, k.severity));
        CMessageBoxScript boxes;
        EXPECT_EQ(k.call(c), k.expected);
        EXPECT_EQ(boxes.GetCount(), k.boxes);
        control()->reset(); // no fault for the object's destruction
    }
}

} // namespace
