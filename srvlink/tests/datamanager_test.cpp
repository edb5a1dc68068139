// The data managers against the simulated server: the server-mode log-on
// and its update callback, change notices reaching a tool's window through
// the update worker, the notice text, writing a definition's attributes
// back, and renaming definitions in the cache.
#include "recordingwnd.h"

#include "callbacktestutil.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/ztsysdesk.h>

#include <afx/cwnd.h>
#include <afx/msgboxscript.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using srvlink2test::CRecordingWnd;

using namespace srvlink2;
using cbtest::control;

// SetUp registers this pair on the simulated server, so a log-on with the same two values is
// accepted.
constexpr const char* kUser = "designer";
constexpr const char* kPassword = "pa55word";

// A console that lists a definition's attributes as the server holds them.
class ServerConsole : public ConsoleLink {
public:
    // The pointer is borrowed and may be null when a test needs only the type codes, but listAttrs
    // dereferences it.
    explicit ServerConsole(CRZServer* server) : m_server(server) {}
    std::vector<std::unique_ptr<CBODefAttr>> listAttrs(const CString&, const CString& name) override
    {
        std::vector<std::unique_ptr<CBODefAttr>> out;
        // The specification is fetched anew on each call, so the list shows what has been saved on
        // the server and not edits still held in a CRZBusObjDef. The first argument takes no part
        // in the lookup.
        IdlStubs::IReposBusObjSpec_var spec = m_server->GetISession()->IgetBusObjSpec(name);
        IdlStubs::IReposBusObjSpecAttrEnum_var all = spec->IgetAllAttributes();
        // The bound of 100 ends the loop even if the enumeration never reports its end.
        for (int i = 0; i < 100 && all->IhasMoreElements(); ++i) {
            IdlStubs::IReposBusObjSpecAttr_var attr = all->InextElement();
            CORBA::String_var attrName = attr->Iname();
            // in() only lends the reference, and attr still releases its own at the end of each
            // pass.
            out.push_back(std::make_unique<CBODefAttr>(attrName.in(), nullptr, attr.in(), 0));
        }
        return out;
    }
    ConsoleTypeCodes typeCodes() override { return m_codes; }
    ConsoleTypeCodes m_codes;

private:
    CRZServer* m_server;
};

// Puts a console in place for one test.
class ConsoleScope {
public:
    // SetConsole hands back the console it replaces, and the destructor puts that one back.
    // Declare the scope after its console: locals die in reverse order, so the console is out of
    // use before it is destroyed.
    explicit ConsoleScope(ConsoleLink* console) : m_previous(SetConsole(console)) {}
    ~ConsoleScope() { SetConsole(m_previous); }
    // A copy would restore the previous console a second time, possibly over one installed in
    // between.
    ConsoleScope(const ConsoleScope&) = delete;
    ConsoleScope& operator=(const ConsoleScope&) = delete;

private:
    ConsoleLink* m_previous;
};

// A tool window that records the data manager's messages and the thread
// that handled them.

class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests count journal entries from the beginning, so each needs a server reset before
        // its first call. The account is set after the reset, before a test logs on.
        control()->reset();
        control()->setAccount(kUser, kPassword);
    }
    // Stands in for the real message boxes and counts them, so a test can tell whether a failure
    // was reported.
    CMessageBoxScript boxes;
};

// The journal's calls of operation from index from on.
std::vector<SimControl::Call> callsOf(const char* operation, CORBA::ULong from = 0)
{
    std::vector<SimControl::Call> out;
    // The _var frees the returned sequence, and the matching calls are copied out before that. If
    // from lies at or past the end of the journal, the result is empty.
    SimControl::CallSeq_var j = control()->journal();
    for (CORBA::ULong i = from; i < j->length(); ++i)
        if (std::string(j[i].operation.in()) == operation)
            out.push_back(j[i]);
    return out;
}

// One client id has to show up in three places: GetClientId, the first argument of the
// subscription, and the answer to the server's callback.
TEST_F(DataManagerTest, LogOnSubscribesWithTheClientIdThatTheCallbackAnswers)
{
    CMultiDataManager manager;
    ASSERT_EQ(manager.LogToServer(simharness::servers().serverName().c_str(), kUser, kPassword), 1);
    EXPECT_TRUE(manager.IsWorkerRunning());
    // The lookup runs the other way too, from a server object back to the manager that holds it.
    EXPECT_EQ(CMultiDataManager::GetDataManager(manager.CDataManager::GetServer()), &manager);
    const std::string id(static_cast<const char*>(manager.GetClientId()));

    const auto subscriptions = callsOf("IsubscribeUpdate");
    ASSERT_EQ(subscriptions.size(), 1u);
    const char* sent = nullptr;
    // The extraction fails if the argument is not a string, hence the ASSERT. The text still
    // belongs to the Any, so sent is valid only while subscriptions lives.
    ASSERT_TRUE(subscriptions[0].args[0] >>= sent);
    EXPECT_EQ(std::string(sent), id);

    control()->notifyUpdate("another-client", 1, 12, "Customer", "");
    // The server calls back on its own time, so the test waits until one answered call is recorded
    // before it reads the result.
    const auto answers = cbtest::waitCallbacks("IgetClientID", 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_STREQ(answers[0].outcome.in(), "");
    const char* answered = nullptr;
    ASSERT_TRUE(answers[0].result >>= answered);
    EXPECT_EQ(std::string(answered), id);

    // A second log-on keeps the one worker and the one callback.
    ASSERT_EQ(manager.LogToServer(simharness::servers().serverName().c_str(), kUser, kPassword), 1);
    const auto again = callsOf("IsubscribeUpdate");
    // The journal is not reset between the two log-ons, so the count is cumulative: one
    // subscription from each.
    ASSERT_EQ(again.size(), 2u);
    CORBA::TypeCode_var second = again[1].args[1].type();
    CORBA::TypeCode_var first = again[0].args[1].type();
    EXPECT_TRUE(second->equivalent(first.in()));
    manager.StopAllThreads();
    // Asked without waiting: once StopAllThreads has returned, the worker must no longer count as
    // running.
    EXPECT_FALSE(manager.IsWorkerRunning());
}

TEST_F(DataManagerTest, AServerNoticeReachesTheRegisteredWindowThroughTheWorker)
{
    CMultiDataManager manager;
    ASSERT_EQ(manager.LogToServer(simharness::servers().serverName().c_str(), kUser, kPassword), 1);
    CRecordingWnd all;
    ASSERT_TRUE(all.CreateEx(0, nullptr, "all", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr));
    CRecordingWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr));
    // A null object registers the window for notices about any object, while the window called
    // other below is bound to one object and must stay silent for "Customer".
    manager.UniteObject(nullptr, &all);
    manager.UniteObject(nullptr, &all); // registered once only
    CRZObj unrelated("Unrelated", nullptr, 0);
    manager.UniteObject(&unrelated, &other);

    control()->notifyUpdate("another-client", 1, 12, "Customer", "");
    // The windows belong to this thread, so their messages are handled only while it pumps. A
    // plain wait here would never see the update arrive.
    ASSERT_TRUE(cbtest::pumpUntil([&] { return !all.received.empty(); }));
    // The condition is never true, so this pumps for its whole limit. A second message caused by
    // the double registration would arrive in that time and fail the count below.
    cbtest::pumpUntil([] { return false; }, 200);

    ASSERT_EQ(all.received.size(), 1u);
    EXPECT_EQ(all.received[0].message, WM_DM_UPDATEOBJECT);
    // The notice left the server with type 12, and the window receives kind 17, the kind that the
    // NoticeText tests expect for a business object.
    EXPECT_EQ(all.received[0].kind, 17u);
    EXPECT_EQ(all.received[0].name, "Customer");
    // The test thread created the windows. Equal ids show that the worker passed the notice over
    // instead of running window code on its own thread.
    EXPECT_EQ(all.received[0].thread, std::this_thread::get_id()) << "handled on the windows' thread";
    EXPECT_TRUE(other.received.empty());
    const auto notices = callsOf("InotifyCallback");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_STREQ(notices[0].outcome.in(), "");

    // Taken out of the registry, the window hears nothing more.
    manager.DisbandObject(nullptr, &all);
    control()->notifyUpdate("another-client", 2, 12, "Customer", "");
    // The first notice is still in the journal, so the wait is for two. Once both are recorded,
    // the client has received the second one, and silence in the window is due to the registry
    // alone.
    cbtest::waitCallbacks("InotifyCallback", 2);
    cbtest::pumpUntil([] { return false; }, 300);
    EXPECT_EQ(all.received.size(), 1u);
    manager.StopAllThreads();
}

// A tool that never started the console bridge works with servers only:
// connected, and the console lists nothing.
TEST(ConsoleWithoutBridge, CountsAsConnectedAndListsNothing)
{
    // A precondition on the whole process: no earlier test in the same program may have started
    // the bridge, or the answers below would come from somewhere else.
    ASSERT_FALSE(ztSysdesk::IsStarted());
    EXPECT_EQ(CDataManager::IsConnected(), 1);
    // The caller owns the returned array. Without a bridge it is an empty array and not null, so
    // callers can read its size unchecked.
    std::unique_ptr<CStringArray> names(Console().listBONames("Orders"));
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->GetSize(), 0);
    EXPECT_TRUE(Console().listAttrs("Orders", "Customer").empty());
    EXPECT_TRUE(Console().getAppSpecificInfo("Orders", "Customer").IsEmpty());
}

TEST(NoticeText, PartsParseIntoTheirFields)
{
    ServerConsole console(nullptr);
    // The number after "-t" is matched against these codes: 101 gives kind 17, 102 gives 21, 103
    // gives 20, and 105 and 108 both give 22. No server is needed, as parsing asks the console
    // only for its codes.
    console.m_codes = {101, 102, 103, 104, 105, 106, 107, 108};
    ConsoleScope scope(&console);
    struct Case {
        std::string text;
        int action;
        int kind;
        std::string object;
        std::string project;
    };
    // A leading ":A", ":M" or ":D" gives action 0, 1 or 2, and any other start gives -1. Parts may
    // come in any order, and a repeated part overwrites the earlier one, so "-oZ -oW" yields "W".
    // Missing parts leave kind 0 and empty names. Names are cut at 255 characters: the 300 in the
    // last case lose 45, and the "-t101" behind them is still read.
    const Case cases[] = {
        {":D -jP -oA -t102", 2, 21, "A", "P"},
        {"-jP -oA -t101", -1, 17, "A", "P"},
        {":M -jP -oA-t103", 1, 20, "A-t103", "P"},
        {":A -o-t104 -jP", 0, 0, "-t104", "P"},
        // A "-o" inside a value is a part of its own: here an empty name.
        {":A -jP -oB-o -t105", 0, 22, "", "P"},
        {":M -oX -t108 -j", 1, 22, "X", ""},
        {":Q -x -oY", -1, 0, "Y", ""},
        {":A -oZ -oW", 0, 0, "W", ""},
        {":", -1, 0, "", ""},
        {"-o", -1, 0, "", ""},
        {":M -o" + std::string(300, 'n') + " -t101", 1, 17, std::string(255, 'n'), ""},
    };
    for (const Case& c : cases) {
        UpdateObject notice(c.text.c_str());
        EXPECT_EQ(notice.m_nAction, c.action) << c.text;
        EXPECT_EQ(static_cast<int>(notice.m_eType), c.kind) << c.text;
        EXPECT_EQ(std::string(notice.m_strObject), c.object) << c.text;
        EXPECT_EQ(std::string(notice.m_strProject), c.project) << c.text;
        EXPECT_EQ(notice.m_nState, 0) << c.text;
    }
}

TEST(NoticeText, BeforeTheConsoleCodesAreKnownEveryCodeIsABusinessObject)
{
    // Neither text names a usable code, yet both become kind 17. That differs from the notices
    // without "-t" in the test above, which keep kind 0.
    for (const char* text : {":M -oA -t0", ":M -oA -tmap"})
        EXPECT_EQ(static_cast<int>(UpdateObject(text).m_eType), 17) << text;
}

TEST_F(DataManagerTest, WritingAttributesBackAfterARenameCreatesOrdersDeletesAndSaves)
{
    CRZServer server(simharness::servers().serverName().c_str());
    ASSERT_EQ(server.connect(kUser, kPassword), 1);
    // A plain _ptr does not release what it refers to, so the session is merely used here and must
    // not outlive server.
    IdlStubs::IReposSession_ptr session = server.GetISession();
    {
        IdlStubs::IReposBusObjSpec_var spec = session->IcreateEmptyBusObjSpec("Customer");
        CORBA::Long position = 0;
        for (const char* name : {"Name", "Street", "ObjectEventId"}) {
            // Positions on the server start at 0. The new attribute becomes part of the
            // specification only through IaddAttribute, after its type is set.
            IdlStubs::IReposBusObjSpecAttr_var attr = spec->IcreateEmptyAttribute(name, position++);
            attr->IattrType("String");
            spec->IaddAttribute(attr.in());
        }
        session->IsaveBO(spec.in());
    }
    ServerConsole console(&server);
    ConsoleScope scope(&console);
    CRZBusObjDef def("Customer", &server, RZ_STATE_BOUND);
    // The reference returned by the call goes straight to def, with no _var here to release it.
    def.SetOrbPtr(session->IgetBusObjSpec("Customer"));
    // This is the definition's own array, so the edits below change def directly and nothing here
    // frees it.
    CBODefAttrArray* attrs = def.GetAttrs(0);
    ASSERT_EQ(attrs->GetSize(), 3);
    (*attrs)[1]->name("Address");
    (*attrs)[1]->m_strMaxLength = "80";
    // The definition keeps two sets: the array being edited and the one last loaded, which
    // GetAttribute searches. Their difference tells UpdateBOAttributes that "Street" has to go.
    EXPECT_EQ(def.GetAttribute("Address"), nullptr) << "the baseline keeps the loaded name";

    // The length of this snapshot marks where the write-back begins, so the set-up calls above are
    // left out.
    SimControl::CallSeq_var before = control()->journal();
    ASSERT_EQ(def.UpdateBOAttributes(), 1);
    EXPECT_EQ(boxes.GetCount(), 0);

    std::vector<std::string> calls;
    SimControl::CallSeq_var j = control()->journal();
    for (CORBA::ULong i = before->length(); i < j->length(); ++i) {
        const std::string op = j[i].operation.in();
        if (op == "IcreateEmptyAttribute" || op == "IupdateOrdinalPosition" || op == "IdeleteAttribute" ||
            op == "IsaveBO") {
            const char* name = "";
            if (op != "IsaveBO")
                j[i].args[0] >>= name;
            // -1 stands for a call without a position. Position 0 is real and has to be printed,
            // as in "IcreateEmptyAttribute Name 0", so the test below is n >= 0. IsaveBO has
            // neither name nor position and becomes "IsaveBO " with a trailing blank.
            CORBA::Long n = -1;
            if (op != "IsaveBO" && op != "IdeleteAttribute")
                j[i].args[1] >>= n;
            calls.push_back(op + " " + name + (n >= 0 ? " " + std::to_string(n) : std::string()));
        }
    }
    // The order matters: every attribute in the array is created and placed from 0 upwards, then
    // the name that is gone is deleted, and a single save comes last, when the specification is
    // complete.
    const std::vector<std::string> expected = {
        "IcreateEmptyAttribute Name 0",
        "IupdateOrdinalPosition Name 0",
        "IcreateEmptyAttribute Address 1",
        "IupdateOrdinalPosition Address 1",
        "IcreateEmptyAttribute ObjectEventId 2",
        "IupdateOrdinalPosition ObjectEventId 2",
        "IdeleteAttribute Street",
        "IsaveBO ",
    };
    EXPECT_EQ(calls, expected);

    // Reloaded from the server: the new name in the old place.
    attrs = def.GetAttrs(0);
    ASSERT_EQ(attrs->GetSize(), 3);
    const char* names[] = {"Name", "Address", "ObjectEventId"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::string((*attrs)[i]->name(RZ_NAME_FORM)), names[i]);
        // Positions in the definition start at 1 while the server's start at 0, so "Address", sent
        // with 1, comes back with 2.
        EXPECT_EQ((*attrs)[i]->m_nPosition, i + 1);
    }
    EXPECT_EQ(std::string((*attrs)[1]->m_strMaxLength), "80");
    // The reload has also replaced the baseline, so GetAttribute now knows the new name and no
    // longer the old one.
    EXPECT_NE(def.GetAttribute("Address"), nullptr);
    EXPECT_EQ(def.GetAttribute("Street"), nullptr);
}

TEST_F(DataManagerTest, AFailedWriteBackIsReportedAndFails)
{
    CRZServer server(simharness::servers().serverName().c_str());
    ASSERT_EQ(server.connect(kUser, kPassword), 1);
    IdlStubs::IReposSession_ptr session = server.GetISession();
    IdlStubs::IReposBusObjSpec_var spec = session->IcreateEmptyBusObjSpec("Order");
    session->IsaveBO(spec.in());
    ServerConsole console(&server);
    ConsoleScope scope(&console);
    CRZBusObjDef def("Order", &server, RZ_STATE_BOUND);
    // spec releases its own reference at the end of the test, so def is given a duplicate of its
    // own.
    def.SetOrbPtr(IdlStubs::IReposBusObjSpec::_duplicate(spec.in()));
    def.GetAttrs(0)->Add(new CBODefAttr(1, "Id", "String"));

    // Set only after the save above, which has to succeed to put "Order" on the server.
    control()->setFault("IsaveBO", 0, simharness::faultOf("IQvServerError"));
    EXPECT_EQ(def.UpdateBOAttributes(), 0);
    EXPECT_EQ(boxes.GetCount(), 1);
    // An information from the server keeps the success value.
    control()->setFault("IsaveBO", 0, simharness::faultOf("IZtServerException", 1));
    def.GetAttrs(0)->Add(new CBODefAttr(1, "Id", "String"));
    EXPECT_EQ(def.UpdateBOAttributes(), 1);
}

TEST(DefinitionCache, ANewDefinitionHasTheEventIdAndTheDefaultVerbs)
{
    CMultiDataManager manager;
    // The second argument decides what happens on a miss: 0 only looks and leaves the cache empty,
    // 1 creates the definition.
    EXPECT_EQ(manager.GetBO("Order", 0, 0), nullptr);
    EXPECT_EQ(manager.GetBODefs(0)->GetCount(), 0);
    CRZBusObjDef* def = manager.GetBO("Order", 1, 0);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->GetState(), RZ_STATE_MODIFIED);
    ASSERT_EQ(def->GetAttrs(0)->GetSize(), 1);
    EXPECT_STREQ((*def->GetAttrs(0))[0]->name(RZ_NAME_FORM), "ObjectEventId");
    ASSERT_NE(def->GetAttribute("ObjectEventId"), nullptr);
    // Were they one object, renaming the entry in the array would rename the baseline as well, and
    // the write-back could not find the old name.
    EXPECT_NE(def->GetAttribute("ObjectEventId"), (*def->GetAttrs(0))[0]) << "two attributes, not one";
    std::vector<std::string> verbs;
    for (INT_PTR i = 0; i < def->GetVerbs(0)->GetSize(); ++i)
        verbs.emplace_back((*def->GetVerbs(0))[i]->name(RZ_NAME_FORM));
    EXPECT_EQ(verbs, (std::vector<std::string>{"Create", "Retrieve", "Update", "Delete"}));
    // Asking again with 1 returns the cached definition and does not replace it, so pointers held
    // by callers stay good.
    EXPECT_EQ(manager.GetBO("Order", 1, 0), def);
    EXPECT_EQ(manager.RefreshBONames(0)->GetCount(), 1);
}

TEST(DefinitionCache, ARenamedDefinitionLeavesItsOldKey)
{
    CMultiDataManager manager;
    CRZBusObjDef* def = manager.GetBO("Order", 1, 0);
    manager.RenameNew("Purchase", def);
    void* found = nullptr;
    // Both the map of definitions and the list of names have to drop the old key, and each is
    // checked on its own.
    EXPECT_FALSE(manager.GetBODefs(0)->Lookup("Order", found));
    ASSERT_TRUE(manager.GetBODefs(0)->Lookup("Purchase", found));
    EXPECT_EQ(found, def);
    EXPECT_EQ(manager.RefreshBONames(0)->Find("Order"), nullptr);
    EXPECT_NE(manager.RefreshBONames(0)->Find("Purchase"), nullptr);
    // Released once: a definition under two keys would be freed twice.
    manager.ReleaseBODefs();
    EXPECT_EQ(manager.GetBODefs(0)->GetCount(), 0);
}

TEST(DefinitionCache, RenameAndReplaceLeavesAPlaceholderUnderTheOldName)
{
    // Instances are kept by project name, so the same name returns the same manager. The test does
    // not own it and never deletes it.
    CDataManager* manager = CDataManager::InitInstance("Sales");
    ASSERT_EQ(CDataManager::InitInstance("Sales"), manager);
    CRZBusObjDef* def = manager->GetBO("Order", 1, 0);
    EXPECT_STREQ(def->GetParentProject(), "Sales");
    // RenameAndReplace takes the position of the old name in the names list, so it has to be
    // looked up before the rename.
    POSITION pos = manager->RefreshBONames(0)->Find("Order");
    ASSERT_NE(pos, nullptr);
    def->RenameAndReplace("Purchase", "", pos);

    void* found = nullptr;
    ASSERT_TRUE(manager->GetBODefs(0)->Lookup("Purchase", found));
    EXPECT_EQ(found, def);
    ASSERT_TRUE(manager->GetBODefs(0)->Lookup("Order", found));
    // The old key stays in the map but leads to another object, while the names list checked next
    // no longer shows it.
    EXPECT_NE(found, def);
    EXPECT_EQ(manager->RefreshBONames(0)->Find("Order"), nullptr);
    // The instance outlives this test, so definitions left in it would turn up in the next test
    // that asks for "Sales".
    manager->ReleaseBODefs();
}

} // namespace
