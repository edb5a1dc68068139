// Ports over the simulated server: loading once and on demand, saving
// attributes, verbs and maps (read back from the server's journal and its
// store), subscribed verbs, copying a binding, the local rules of state,
// binding and display name, external maps, and failures as a table.
#include "simharness.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzboref.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/nametype.h>

#include <afx/msgboxscript.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace srvlink2;

// SetUp registers this pair as the simulator's account and then logs in with it, so both uses have
// to stay the same.
constexpr const char* kUser = "designer";
constexpr const char* kPassword = "pw-designer";
// Tells the simulator which interface to create. The object is then narrowed to the collaboration
// template, which would give nil for an object of another interface.
constexpr const char* kTemplateId = "IDL:IdlStubs/IReposCollaborationTemplate:1.0";

using simharness::control;

// A copy of the operation names in the order the journal gives them. Attribute reads and writes
// appear in it as "_get_" and "_set_" followed by the attribute's name.
std::vector<std::string> Operations()
{
    SimControl::CallSeq_var j = control()->journal();
    std::vector<std::string> ops;
    for (CORBA::ULong i = 0; i < j->length(); ++i)
        ops.push_back(j[i].operation.in());
    return ops;
}

// Counts exact matches in the whole journal, calls made while preparing the test included. Tests
// therefore take a count first and compare with that count plus the calls they expect.
int CallsOf(const char* operation)
{
    int n = 0;
    for (const std::string& op : Operations())
        n += op == operation ? 1 : 0;
    return n;
}

std::string StringArg(const char* operation, CORBA::ULong index)
{
    const char* s = nullptr;
    // The Any keeps ownership of the string extracted from it, so it has to live until the text
    // has been copied into the result.
    CORBA::Any a = simharness::lastArgument(operation, index);
    a >>= s;
    return idlorb::toStr(s);
}

std::map<std::string, std::string> Pairs(const CMapStringToString& m)
{
    std::map<std::string, std::string> out;
    // GetNextAssoc moves the position on and sets it to null after the last pair. The MFC map has
    // no fixed order; the sorted std::map makes the result comparable as a whole.
    for (POSITION pos = m.GetStartPosition(); pos != nullptr;) {
        CString k, v;
        m.GetNextAssoc(pos, k, v);
        out[k.GetString()] = v.GetString();
    }
    return out;
}

// Gives each test a logged-in server, a template "Orders" in the simulator and a local owner
// object for the ports. Tests prepare ports through the stub interfaces, work on them through
// CRZBORef, and then check the simulator directly, so a port's own view is never the sole
// evidence. m_boxes records the message boxes shown meanwhile.
class PortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the account has to be registered before connect uses it, and the
        // template is made after the reset so that it belongs to this test's state.
        control()->reset();
        control()->setAccount(kUser, kPassword);
        m_server = std::make_unique<CRZServer>(simharness::servers().serverName().c_str());
        ASSERT_EQ(m_server->connect(kUser, kPassword), 1);
        // Registration of the listener is waited for separately from connect, for at most ten
        // seconds, so that a test does not begin while it is still under way.
        ASSERT_TRUE(m_server->WaitListenerRegistered(10000));
        CORBA::Object_var obj = control()->makeRepositoryObject(kTemplateId, "Orders");
        m_templateRef = IdlStubs::IReposCollaborationTemplate::_narrow(obj.in());
        m_owner = std::make_unique<CRZObj>("Orders", m_server.get(), RZ_STATE_BOUND);
    }
    void TearDown() override
    {
        // The owner holds a plain pointer to the server, so it goes before the server is
        // disconnected. Ports are locals of the tests and are gone by now, which they must be,
        // since they point to the owner.
        m_owner.reset();
        m_server->disconnect();
        // The probe is set through a static call and would outlast this fixture, so an empty one
        // is put in its place.
        CDataManager::SetConnectionProbe({});
    }

    // A port of the template on the server: bound to SAPConn, type Order,
    // verbs Create (routed to Main) and Delete (no scenario), one map.
    IdlStubs::IReposBusObjReference_ptr ServerPort(const char* name = "Group/Port1")
    {
        // The port is filled completely before it is added to the template. The map's portName
        // repeats the port's own name, which the load test reads back.
        IdlStubs::IReposBusObjReference_var p = m_templateRef->IcreateEmptyBusObjRef(name);
        p->IconnectorName("SAPConn");
        p->IbusObjType("Order");
        p->IisRequired(true);
        p->IisConfigured(true);
        p->IbindingRule("Access::Inbound");
        p->IremotePortName("Remote1");
        AddServerVerb(p.in(), "Create", "Main");
        AddServerVerb(p.in(), "Delete", "");
        IdlStubs::MapsAssociatedArray maps;
        maps.length(1);
        maps[0].auxName = "aux";
        maps[0].auxCode = 3;
        maps[0].portName = name;
        maps[0].direction = 1;
        maps[0].mapName = "OrderIn";
        maps[0].mapType = 2;
        p->IaddMaps(maps);
        m_templateRef->IaddBusObjRef(p.in());
        // Hands the reference to the caller, who has to release it; the tests do so by putting it
        // into a _var.
        return p._retn();
    }
    // The verb subscribes to events exactly when its scenario is not empty, so Create with "Main"
    // does and Delete with "" does not.
    static void AddServerVerb(IdlStubs::IReposBusObjReference_ptr p, const char* verb, const char* scenario)
    {
        IdlStubs::IReposBusObjSpecVerb_var v = p->IcreateEmptyVerb(verb);
        v->IscenarioName(scenario);
        v->IsubscribesEvents(scenario[0] != '\0');
        p->IaddVerb(v.in());
    }
    // Reads the verbs straight from the simulator, as verb name to scenario plus a sign: "Main+"
    // subscribes, a bare "-" is a verb without scenario or subscription. The limit of 100 keeps a
    // faulty enumeration from running forever.
    static std::map<std::string, std::string> ServerVerbs(IdlStubs::IReposBusObjReference_ptr p)
    {
        std::map<std::string, std::string> out;
        IdlStubs::IReposVerbEnum_var e = p->IgetAllVerbs();
        for (int i = 0; i < 100 && e->IhasMoreElements(); ++i) {
            IdlStubs::IReposBusObjSpecVerb_var v = e->InextElement();
            CORBA::String_var n = v->Iname();
            CORBA::String_var s = v->IscenarioName();
            out[n.in()] = std::string(s.in()) + (v->IsubscribesEvents() ? "+" : "-");
        }
        return out;
    }
    std::unique_ptr<CRZBORef> Port(IdlStubs::IReposBusObjReference_ptr p, const char* name = "Group/Port1")
    {
        // A duplicate is passed, so the reference given in stays the caller's to use and release.
        // The name has to match the port on the server, as both defaults do.
        return std::make_unique<CRZBORef>(name, m_owner.get(), IdlStubs::IReposBusObjReference::_duplicate(p));
    }

    // Members are destroyed in reverse order, so the owner, declared after the server it points
    // to, would also go first without TearDown.
    std::unique_ptr<CRZServer> m_server;
    IdlStubs::IReposCollaborationTemplate_var m_templateRef;
    std::unique_ptr<CRZObj> m_owner;
    CMessageBoxScript m_boxes;
};

TEST_F(PortTest, APortLoadsOnceOnDemandAndAgainWhenForced)
{
    IdlStubs::IReposBusObjReference_var ref = ServerPort();
    auto port = Port(ref.in());
    EXPECT_EQ(port->GetState(), RZ_STATE_NOT_LOADED);
    EXPECT_EQ(port->GetServer(), m_server.get());

    // One read of this attribute stands for one refresh. The count rises by one on the first
    // access, stays for Refresh(0) on a loaded port and rises again for Refresh(1).
    const int before = CallsOf("_get_IconnectorName");
    EXPECT_STREQ(port->GetBOType(), "Order"); // empty type: refreshed with force
    EXPECT_EQ(CallsOf("_get_IconnectorName"), before + 1);
    EXPECT_EQ(port->GetState(), RZ_STATE_LOADED);
    EXPECT_EQ(port->Refresh(0), 1);
    EXPECT_EQ(CallsOf("_get_IconnectorName"), before + 1);
    EXPECT_EQ(port->Refresh(1), 1);
    EXPECT_EQ(CallsOf("_get_IconnectorName"), before + 2);

    EXPECT_STREQ(port->GetConnectorName(), "SAPConn");
    EXPECT_EQ(port->IsRequired(), 1);
    EXPECT_EQ(port->IsConfigured(), 1);
    EXPECT_STREQ(port->GetBindingRule(), "Access::Inbound");
    EXPECT_EQ(port->GetBindingType(), CRZBORef::BINDING_ACCESS_INBOUND);
    EXPECT_STREQ(port->GetRemotePortName(), "Remote1");
    // The display name joins the connector and the part of the port's name after the slash:
    // "Group/Port1" on SAPConn gives "SAPConn - Port1".
    EXPECT_STREQ(port->get_display_name(), "SAPConn - Port1");
    CBODefVerbMap& verbs = port->GetVerbs(0);
    ASSERT_EQ(verbs.GetCount(), 2);
    CBODefVerb* create = nullptr;
    ASSERT_TRUE(verbs.Lookup("Create", create));
    EXPECT_STREQ(create->GetScenario(), "Main");
    EXPECT_EQ(create->IsSubscribesEvents(), 1);
    ASSERT_EQ(port->GetMaps().GetSize(), 1);
    EXPECT_STREQ(port->GetMaps()[0]->mapName.in(), "OrderIn");
    EXPECT_STREQ(port->GetMaps()[0]->portName.in(), "Group/Port1");
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(PortTest, SaveWritesAttributesVerbsAndMapsBack)
{
    IdlStubs::IReposBusObjReference_var ref = ServerPort();
    auto port = Port(ref.in());
    ASSERT_EQ(port->Refresh(0), 1);
    port->AttachConnector("OracleConn");
    EXPECT_EQ(port->GetState(), RZ_STATE_MODIFIED);
    port->SetBOType("Invoice");
    // The other binding type has no rule text, so the save sends an empty rule in place of
    // "Access::Inbound".
    port->SetBindingType(CRZBORef::BINDING_OTHER);
    port->SetRemotePortName("Remote2");
    // Three different changes for one save: Update is new and must be created, Delete exists and
    // gets a scenario, Create exists and must be deleted.
    port->SetVerb("Update", "Main");
    port->SetVerb("Delete", "Cleanup");
    port->RemoveVerb("Create");
    // The arguments are auxiliary name and code, map name, direction and type. The port name is
    // not among them; the record that is sent carries the port's own.
    port->AddMap("aux2", 4, "InvoiceOut", 2, 1);
    ASSERT_EQ(port->Save(), 1);
    EXPECT_FALSE(port->IsModified());

    // What the journal says was sent.
    EXPECT_EQ(StringArg("_set_IconnectorName", 0), "OracleConn");
    EXPECT_EQ(StringArg("_set_IbusObjType", 0), "Invoice");
    EXPECT_EQ(StringArg("_set_IbindingRule", 0), "");
    EXPECT_EQ(StringArg("_set_IremotePortName", 0), "Remote2");
    // ServerPort created its verbs through the same operation, so this has to be the argument of
    // the latest call.
    EXPECT_EQ(StringArg("IcreateEmptyVerb", 0), "Update");
    EXPECT_EQ(StringArg("IdeleteVerb", 0), "Create");
    const IdlStubs::MapsAssociatedArray* sent = nullptr;
    CORBA::Any mapsArg = simharness::lastArgument("IaddMaps", 0);
    ASSERT_TRUE(mapsArg >>= sent);
    ASSERT_EQ(sent->length(), 1u); // only the record the server does not hold
    EXPECT_STREQ((*sent)[0].mapName.in(), "InvoiceOut");
    EXPECT_STREQ((*sent)[0].portName.in(), "Group/Port1");
    EXPECT_EQ((*sent)[0].direction, 2);

    // What the server now holds.
    CORBA::String_var connector = ref->IconnectorName();
    EXPECT_STREQ(connector.in(), "OracleConn");
    // Delete had neither scenario nor subscription before. "Cleanup+" shows that giving it a
    // scenario through SetVerb also subscribed it.
    EXPECT_EQ(ServerVerbs(ref.in()), (std::map<std::string, std::string>{{"Delete", "Cleanup+"}, {"Update", "Main+"}}));
    IdlStubs::MapsAssociatedArray_var held = ref->IgetMaps();
    EXPECT_EQ(held->length(), 2u);
    // Once the server has deleted the verb, the port's own map drops it too. Until then it stays
    // there, marked as deleted.
    CBODefVerb* removed = nullptr;
    EXPECT_FALSE(port->GetVerbs(0).Lookup("Create", removed));

    // A second save sends no copies of the maps.
    port->SetRequired(0);
    ASSERT_EQ(port->Save(), 1);
    held = ref->IgetMaps();
    EXPECT_EQ(held->length(), 2u);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(PortTest, SubscribedVerbsAreReadFromTheServerAndCopiedWithTheBinding)
{
    IdlStubs::IReposBusObjReference_var ref = ServerPort();
    // This scenario is not empty, so the verb subscribes on the server, yet it must be left out of
    // the result just as Delete is, which has no scenario. Archive and Create remain.
    AddServerVerb(ref.in(), "Retrieve", "<NoNe>");
    AddServerVerb(ref.in(), "Archive", "Nightly");
    auto port = Port(ref.in());
    ASSERT_EQ(port->Refresh(0), 1);
    CMapStringToString subscribed;
    port->get_subscribed_verbs(subscribed);
    EXPECT_EQ(Pairs(subscribed), (std::map<std::string, std::string>{{"Archive", "Nightly"}, {"Create", "Main"}}));

    IdlStubs::IReposBusObjReference_var emptyRef = m_templateRef->IcreateEmptyBusObjRef("Other");
    auto target = Port(emptyRef.in(), "Other");
    // The copy reaches the server at once: the checks below read the simulator and no Save comes
    // between. Just the two subscribed verbs of the source go over.
    EXPECT_EQ(target->copy(*port), 1);
    CORBA::String_var connector = emptyRef->IconnectorName();
    EXPECT_STREQ(connector.in(), "Group/Port1"); // the other port's name, as bindings between ports go
    EXPECT_TRUE(emptyRef->IisConfigured());
    EXPECT_EQ(ServerVerbs(emptyRef.in()),
              (std::map<std::string, std::string>{{"Archive", "Nightly+"}, {"Create", "Main+"}}));
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// The local rules: no server call is needed for any of these.
TEST_F(PortTest, StateBindingAndDisplayNameFollowTheirRules)
{
    // A port made without a server reference starts as new and not loaded, and both Save and
    // Refresh return 0 for it.
    CRZBORef port("Group/Port1", m_owner.get());
    EXPECT_EQ(port.GetState(), RZ_STATE_NEW | RZ_STATE_NOT_LOADED);
    EXPECT_EQ(port.Save(), 0);
    EXPECT_EQ(port.Refresh(1), 0);

    // The steps run in order on one port and each builds on the one before. "configure" shows
    // SAPConn again although "unconfigure" had hidden it, so the connector's name is kept
    // meanwhile. "attach null" does clear it. Unconfiguring also drops the required flag, and
    // configuring sets it again.
    struct Step {
        const char* what;
        std::function<void()> apply;
        int required;
        int configured;
        unsigned long state;
        const char* display;
    } steps[] = {
        {"required", [&] { port.SetRequired(1); }, 1, 0, RZ_STATE_MODIFIED, "(Port1)"},
        {"attach", [&] { port.AttachConnector("SAPConn"); }, 1, 1, RZ_STATE_MODIFIED, "SAPConn - Port1"},
        {"unconfigure", [&] { port.SetConfigured(0); }, 0, 0, RZ_STATE_MODIFIED, "(Port1)"},
        {"configure", [&] { port.SetConfigured(1); }, 1, 1, RZ_STATE_MODIFIED, "SAPConn - Port1"},
        {"attach null", [&] { port.AttachConnector(nullptr); }, 0, 0, RZ_STATE_MODIFIED, "(Port1)"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Clears the modified bit left by the step before, so that the state checked below is this
        // step's own doing.
        port.SetState(0);
        s.apply();
        EXPECT_EQ(port.IsRequired(), s.required);
        EXPECT_EQ(port.IsConfigured(), s.configured);
        EXPECT_EQ(port.GetState(), s.state);
        EXPECT_STREQ(port.get_display_name(), s.display);
    }
    EXPECT_STREQ(port.GetConnectorName(), "");

    struct Rule {
        const char* rule;
        CRZBORef::Binding type;
    } rules[] = {{"Access::Inbound", CRZBORef::BINDING_ACCESS_INBOUND},
                 {"access::inbound", CRZBORef::BINDING_OTHER},
                 {"", CRZBORef::BINDING_OTHER},
                 {"Access::Outbound", CRZBORef::BINDING_OTHER}};
    // The rule is compared with exact case, so "access::inbound" counts as other. Setting a rule
    // returns 1 but does not mark the port as modified, unlike the steps above.
    for (const Rule& r : rules) {
        port.SetState(0);
        EXPECT_EQ(port.SetBindingRule(r.rule), 1);
        EXPECT_EQ(port.GetBindingType(), r.type) << r.rule;
        EXPECT_EQ(port.GetState(), 0ul);
    }
    port.SetBindingType(CRZBORef::BINDING_ACCESS_INBOUND);
    EXPECT_STREQ(port.GetBindingRule(), "Access::Inbound");

    // Verbs: a new one marks verb and port; the same again changes nothing.
    port.SetState(0);
    port.SetVerb("Create", "Main");
    CBODefVerb* verb = nullptr;
    ASSERT_TRUE(port.GetVerbs(0).Lookup("Create", verb));
    EXPECT_EQ(verb->GetState() & (RZ_STATE_NEW | RZ_STATE_MODIFIED), RZ_STATE_NEW | RZ_STATE_MODIFIED);
    EXPECT_EQ(verb->IsSubscribesEvents(), 1);
    EXPECT_TRUE(port.IsModified());
    // Both states are cleared first, so that a mark set by the repeated call would show.
    port.SetState(0);
    verb->SetState(0);
    port.SetVerb("Create", "Main");
    EXPECT_EQ(port.GetState(), 0ul);
    EXPECT_EQ(verb->GetState(), 0ul);
    // The verb is marked and not destroyed, which is why the pointer looked up earlier may still
    // be read here.
    port.RemoveVerb("Create");
    EXPECT_EQ(verb->GetState(), RZ_STATE_DELETED);
    EXPECT_TRUE(port.IsModified());
}

TEST_F(PortTest, ExternalMapsAreFoundByDirection)
{
    IdlStubs::IReposBusObjReference_var ref = m_templateRef->IcreateEmptyBusObjRef("P");
    auto port = Port(ref.in(), "P");
    port->AddMap("a", 0, "InOne", 1, 2);
    port->AddMap("a", 0, "OutOne", 2, 2);
    port->AddMap("a", 0, "OutTwo", 2, 1);
    // Filled beforehand to show that the call overwrites it even when it finds nothing.
    NameType found("stale", "stale", 0);
    struct Case {
        long kind;
        int result;
        const char* name;
        std::vector<std::string> all;
    } cases[] = {{1, 1, "InOne", {"InOne"}}, {2, 1, "", {"OutOne", "OutTwo"}}, {0, 0, "", {}}};
    // With one map of the direction its name is returned. With two, as for direction 2, the result
    // is still 1 but the name is empty, and just the list tells them apart. Direction 0 matches
    // none and gives 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(port->AreThereExternalMaps(found, c.kind), c.result);
        EXPECT_STREQ(found.name, c.name);
        EXPECT_STREQ(found.type, "");
        // The list receives heap objects that the caller has to delete, done here by the
        // unique_ptr. They come in the order the maps were added. An empty list is still a
        // success; a null list gives 0.
        CList<NameType*, NameType*> list;
        EXPECT_EQ(port->GetExternalMaps(&list, c.kind), 1);
        std::vector<std::string> names;
        while (!list.IsEmpty()) {
            std::unique_ptr<NameType> n(list.RemoveHead());
            names.push_back(n->name.GetString());
        }
        EXPECT_EQ(names, c.all);
    }
    EXPECT_EQ(port->GetExternalMaps(nullptr, 1), 0);
    CRZBORef bare("Q", m_owner.get());
    bare.AddMap("a", 0, "X", 1, 1); // no server reference: not taken
    EXPECT_EQ(bare.GetMaps().GetSize(), 0);
}

// Each failure: what the port reports and what it keeps.
TEST_F(PortTest, FailuresAreReportedAndKeepWhatThePortHolds)
{
    // Compared by address further down, not by text, so it has to be this one array wherever the
    // table uses it.
    static const char kInformation[] = "information";
    struct Case {
        const char* operation;
        long callNumber; // 0: every call (the setup's own calls count too)
        SimControl::Fault fault;
        std::function<void(CRZBORef&, IdlStubs::IReposBusObjReference_ptr)> check;
        const char* context; // named in the box; null: no box; kInformation: an information box
    } cases[] = {
        {"_get_IisRequired", 0, simharness::faultOf("IQvServerError"),
         [](CRZBORef& p, IdlStubs::IReposBusObjReference_ptr) {
             EXPECT_EQ(p.Refresh(1), 0);
             EXPECT_STREQ(p.GetConnectorName(), ""); // nothing of a partial read is taken
             EXPECT_TRUE(p.GetState() & RZ_STATE_NOT_LOADED);
             EXPECT_EQ(p.GetVerbs(0).GetCount(), 2); // verbs and maps still loaded
             EXPECT_EQ(p.GetMaps().GetSize(), 1);
         },
         "Refresh"},
        {"_set_IbusObjType", 0, simharness::faultOf("TRANSIENT"),
         [](CRZBORef& p, IdlStubs::IReposBusObjReference_ptr) {
             ASSERT_EQ(p.Refresh(0), 1);
             p.SetVerb("Update", "Main");
             // ServerPort already set this attribute and added verbs, so the counts before the
             // save are needed to tell its calls apart.
             const int added = CallsOf("IaddVerb");
             const int required = CallsOf("_set_IisRequired");
             EXPECT_EQ(p.Save(), 0);
             EXPECT_EQ(CallsOf("_set_IisRequired"), required); // the rest of the setters skipped
             EXPECT_EQ(CallsOf("IaddVerb"), added + 1);        // the verbs still saved
             EXPECT_TRUE(p.IsModified());
         },
         "Set Attributes"},
        {"IaddVerb", 3, simharness::faultOf("IQvServerError"),
         [](CRZBORef& p, IdlStubs::IReposBusObjReference_ptr ref) {
             // ServerPort made the first two IaddVerb calls, for Create and Delete. The third is
             // the one in the first Save and fails; the second Save makes the fourth, which
             // passes.
             ASSERT_EQ(p.Refresh(0), 1);
             p.SetVerb("Update", "Main");
             EXPECT_EQ(p.Save(), 0);
             CBODefVerb* v = nullptr;
             ASSERT_TRUE(p.GetVerbs(0).Lookup("Update", v));
             // The new mark must survive the failure, since the next save goes by it to add the
             // verb again.
             EXPECT_TRUE(v->IsNew());
             EXPECT_EQ(p.Save(), 1); // added by the next save
             EXPECT_FALSE(v->IsNew());
             EXPECT_EQ(ServerVerbs(ref).count("Update"), 1u);
         },
         "Adding Verb to BORef (Port)"},
        {"IdeleteVerb", 0, simharness::faultOf("IQvServerError"),
         [](CRZBORef& p, IdlStubs::IReposBusObjReference_ptr ref) {
             ASSERT_EQ(p.Refresh(0), 1);
             p.RemoveVerb("Create");
             EXPECT_EQ(p.Save(), 0);
             // After a failed delete the verb stays in the port's map with its deleted mark, and
             // the server still has it.
             CBODefVerb* v = nullptr;
             ASSERT_TRUE(p.GetVerbs(0).Lookup("Create", v));
             EXPECT_EQ(v->GetState() & RZ_STATE_DELETED, RZ_STATE_DELETED);
             EXPECT_EQ(ServerVerbs(ref).count("Create"), 1u);
         },
         "Deleting verb"},
        {"IgetAllVerbs", 0, simharness::faultOf("OBJECT_NOT_EXIST"),
         [](CRZBORef& p, IdlStubs::IReposBusObjReference_ptr) {
             p.RefreshVerbs(1); // the box names the context; nothing was read
         },
         "CRZBORef::RefreshVerbs()"}, // the context "... failed" says it once
        {"IgetMaps", 0, simharness::faultOf("IQvServerError"),
         [](CRZBORef& p, IdlStubs::IReposBusObjReference_ptr) {
             // Failing to read the maps does not fail the refresh, which still returns 1; m_bDead
             // is what records the error.
             EXPECT_EQ(p.Refresh(1), 1);
             EXPECT_STREQ(p.GetConnectorName(), "SAPConn"); // the binding stays
             EXPECT_EQ(p.m_bDead, 1);
         },
         ""},
        {"IgetMaps", 0, simharness::faultOf("IZtServerException", 1),
         [](CRZBORef& p, IdlStubs::IReposBusObjReference_ptr) {
             EXPECT_EQ(p.Refresh(1), 1);
             EXPECT_EQ(p.m_bDead, 0); // an information is a success
         },
         kInformation},
        {"IaddMaps", 0, simharness::faultOf("IQvServerError"),
         [](CRZBORef& p, IdlStubs::IReposBusObjReference_ptr) {
             ASSERT_EQ(p.Refresh(0), 1);
             p.SetBOType("Invoice");
             p.AddMap("a", 0, "New", 1, 1);
             // Here the same kind of failure does fail the call, and the port stays modified so
             // that its changes are not taken as saved.
             EXPECT_EQ(p.Save(), 0);
             EXPECT_STREQ(p.GetConnectorName(), "SAPConn");
             EXPECT_EQ(p.m_bDead, 1);
             EXPECT_TRUE(p.IsModified());
         },
         ""},
        {"_set_IconnectorName", 0, simharness::faultOf("TRANSIENT"),
         [](CRZBORef& p, IdlStubs::IReposBusObjReference_ptr) {
             CRZBORef other("Other", nullptr);
             // The copy returns 1 although setting the connector failed and no box appears. A
             // caller can see the failure in m_bDead alone.
             EXPECT_EQ(p.copy(other), 1); // silent
             EXPECT_EQ(p.m_bDead, 1);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + c.fault.kind.in());
        // Each case gets a reset simulator with its own template and port, so none builds on what
        // another left. The login and the owner object from SetUp are kept.
        control()->reset();
        control()->setAccount(kUser, kPassword);
        CORBA::Object_var obj = control()->makeRepositoryObject(kTemplateId, "Orders");
        m_templateRef = IdlStubs::IReposCollaborationTemplate::_narrow(obj.in());
        IdlStubs::IReposBusObjReference_var ref = ServerPort();
        auto port = Port(ref.in());
        // Set after ServerPort has run: with call number 0 a fault on _set_IbusObjType would
        // otherwise already hit the preparation.
        control()->setFault(c.operation, c.callNumber, c.fault);
        // The boxes add up over the whole table, so each case compares with the count before it.
        const int before = m_boxes.GetCount();
        // An ASSERT inside a check leaves just that function; the box checks below and the
        // remaining cases still run.
        c.check(*port, ref.in());
        if (c.context == nullptr) {
            EXPECT_EQ(m_boxes.GetCount(), before);
            continue;
        }
        ASSERT_EQ(m_boxes.GetCount(), before + 1);
        if (c.context == kInformation) {
            EXPECT_STREQ(m_boxes.GetBoxes().back().caption, "HBX Info");
            continue;
        }
        // With the context "Refresh" the text must contain "command Refresh failed". With an empty
        // context it must contain "command  failed", with two blanks.
        const std::string text = m_boxes.GetBoxes().back().text.GetString();
        EXPECT_NE(text.find(std::string("command ") + c.context + " failed"), std::string::npos) << text;
        EXPECT_EQ(text.find("failed failed"), std::string::npos) << text;
    }
}

} // namespace
