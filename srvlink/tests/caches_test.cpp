// The data manager's caches against the simulated server: collaborations
// listed, created and deleted in the repository, templates created with
// ports, verbs and values, cloned and deleted there, the template list with
// its conversion flags, native maps, related map names and maps by
// signature; and what the benchmark, templates and collaborations read
// through these caches.
#include "simharness.h"

#include <srvlink2/cbmwdata.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/crzbmwizard.h>
#include <srvlink2/crzboref.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzcolobj.h>
#include <srvlink2/crzglobal.h>
#include <srvlink2/crzorrisantmap.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/crztemplate.h>

#include <afx/msgboxscript.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace srvlink2;
using simharness::anyOf;
using simharness::faultOf;

// SetUp registers this pair with the simulated server and then logs in with it, so both uses must
// stay the same or connect fails and no test body runs.
constexpr const char* kUser = "designer";
constexpr const char* kPassword = "c4ches";

using simharness::control;

// Gives an empty string both when the Any holds no string and when the string is null, so a wrong
// argument shows as a failed comparison instead of a std::string built from null. The extracted
// pointer belongs to the Any, which is why the text is copied out before returning.
std::string text(const CORBA::Any& a)
{
    const char* s = nullptr;
    return (a >>= s) && s ? s : "";
}

// A console that lists nothing and whose connection the test sets.
class QuietConsole : public ConsoleLink {
public:
    // The answer comes from m_connected, so a test can change it at any moment without replacing
    // the console.
    bool isConnected() override { return m_connected; }
    std::vector<ZTObject> listMaps(const CString&) override { return {}; }
    std::vector<ZTObject> listProcessTemplates(const CString&) override { return {}; }
    CString getObjectLocation(const CString&, const CString&, long) override { return CString(); }
    void objectDeleted(const CString&, const CString&, long) override {}
    bool m_connected = true;
};

// Gives each test its own data manager, logged in to a server that was just reset. The console and
// the connection probe are process-wide hooks, so the fixture swaps them in SetUp and puts the
// former ones back in TearDown.
class CacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests compare call counts with absolute numbers such as 0 and 1, so nothing from an
        // earlier test may remain in the server's records.
        control()->reset();
        control()->setAccount(kUser, kPassword);
        // The manager is created only after both hooks are in place, so whatever it asks of them
        // from its construction on meets the test's console.
        m_previousConsole = SetConsole(&m_console);
        m_previousProbe = CDataManager::SetConnectionProbe(nullptr);
        m_manager = std::make_unique<CMultiDataManager>();
        // The cast is unchecked and relies on QVOBJ_SERVER naming a server object. The manager
        // keeps ownership, so the pointer must not be deleted here.
        m_server =
            static_cast<CRZServer*>(m_manager->GetObjectA(QVOBJ_SERVER, simharness::servers().serverName().c_str(), 0));
        ASSERT_NE(m_server, nullptr);
        ASSERT_EQ(m_server->connect(kUser, kPassword), 1);
        // A project name is a precondition for collaborations: with an empty one, listing and
        // lookup both give null.
        m_manager->SetCurrentProjectName("Sales", false);
    }

    // Runs even when an ASSERT stopped SetUp, hence the null test on the server. The order
    // matters: the server object belongs to the manager, so it is disconnected before the manager
    // goes, and the hooks are restored last so that the manager is destroyed with the test's
    // console still set.
    void TearDown() override
    {
        m_manager->ReleaseDefs();
        if (m_server != nullptr)
            m_server->disconnect();
        m_manager.reset();
        CDataManager::SetConnectionProbe(m_previousProbe);
        SetConsole(m_previousConsole);
    }

    IdlStubs::IReposSession_ptr session() { return m_server->GetISession(); }

    // A collaboration of the repository made by another client.
    void serverCollaboration(const char* name, const char* templateName = "Tmpl")
    {
        // Goes straight to the session, past the manager, so the cache learns of the collaboration
        // only at its next listing. Tests use this to make server and cache differ.
        IdlStubs::IReposCollaboration_var c = session()->IcreateCollaboration(name, templateName);
        session()->IsaveCollab(c.in());
    }

    // Its address is handed to SetConsole, so the former console has to be back before this member
    // is destroyed with the fixture.
    QuietConsole m_console;
    ConsoleLink* m_previousConsole = nullptr;
    std::function<bool()> m_previousProbe;
    std::unique_ptr<CMultiDataManager> m_manager;
    CRZServer* m_server = nullptr; // owned by m_manager
    // Lives as long as the fixture, so a test's box count covers everything since the fixture was
    // built, not just the last call.
    CMessageBoxScript m_boxes;
};

// A null list and an empty one both give an empty vector, so a test that must tell a failed
// listing from an empty one compares the pointer itself with null. GetNext moves the position on,
// which is why the loop has no step of its own.
std::vector<std::string> namesOf(const CStringList* list)
{
    std::vector<std::string> out;
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos != nullptr;)
        out.emplace_back(list->GetNext(pos).GetString());
    return out;
}

// --- Collaborations. ---

TEST_F(CacheTest, CollaborationsAreListedWithoutTheEmailCollaborationAndListingsOnlyAdd)
{
    // Made out of alphabetical order on purpose for the comparison below: the names come back as
    // Audit, Billing, not in order of creation.
    for (const char* name : {"Billing", "EmailCollaboration", "Audit"})
        serverCollaboration(name);
    CStringList* names = m_manager->RefreshCollaborations(0);
    EXPECT_EQ(namesOf(names), (std::vector<std::string>{"Audit", "Billing"}));
    CDataManager::ObjectMap* cache = m_manager->GetCollaborations(0);
    CRZObj* unused = nullptr;
    EXPECT_FALSE(cache->Lookup("EmailCollaboration", unused));
    EXPECT_EQ(cache->GetCount(), 2);
    CRZColObj* billing = m_manager->GetColObj("Billing");
    ASSERT_NE(billing, nullptr);
    EXPECT_EQ(billing->name(RZ_NAME_FORM), "Billing");

    // Loaded: no listing; forced: only new names are added, cached ones keep their objects.
    const int listings = simharness::callCount("IgetAllCollaborationNames");
    // Saved after the first listing. The unforced refresh must therefore still give two names and
    // leave the call count alone, and only the forced one may bring in the third.
    serverCollaboration("Claims");
    EXPECT_EQ(namesOf(m_manager->RefreshCollaborations(0)), (std::vector<std::string>{"Audit", "Billing"}));
    EXPECT_EQ(simharness::callCount("IgetAllCollaborationNames"), listings);
    EXPECT_EQ(namesOf(m_manager->RefreshCollaborations(1)), (std::vector<std::string>{"Audit", "Billing", "Claims"}));
    // Same pointer as before the forced refresh: callers may hold a cached object across listings.
    EXPECT_EQ(m_manager->GetColObj("Billing"), billing);

    // A failed listing is reported and gives null.
    control()->setFault("IgetAllCollaborationNames", 0, faultOf("IQvServerError"));
    // Null although the cache still holds three collaborations; a failed forced refresh does not
    // fall back on the names already known.
    EXPECT_EQ(m_manager->RefreshCollaborations(1), nullptr);
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_NE(std::string(m_boxes.GetBoxes()[0].text).find("RefreshCollaborations"), std::string::npos);
}

TEST_F(CacheTest, WithoutAProjectNameNoCollaborationIsListedOrFound)
{
    // The collaboration does exist on the server, so the nulls below come from the empty project
    // name and not from an empty repository.
    serverCollaboration("Billing");
    m_manager->SetCurrentProjectName("", false);
    EXPECT_EQ(m_manager->RefreshCollaborations(1), nullptr);
    EXPECT_EQ(m_manager->GetColObj("Billing"), nullptr);
    EXPECT_EQ(simharness::callCount("IgetAllCollaborationNames"), 0);
}

TEST_F(CacheTest, ACollaborationCreatedThroughTheCacheIsStoredAndCached)
{
    CRZColObj* created = m_manager->AddColObj("OrderTemplate", "Orders");
    ASSERT_NE(created, nullptr);
    // The manager takes template then name, while the server call takes name then template. These
    // two lines pin the swap, which the compiler cannot notice because both are strings.
    EXPECT_EQ(text(simharness::lastArgument("IcreateCollaboration", 0)), "Orders");
    EXPECT_EQ(text(simharness::lastArgument("IcreateCollaboration", 1)), "OrderTemplate");
    // Read through the session, so this looks at the repository and not at the cached object. The
    // version 1.0.0 appears although the caller gave none.
    IdlStubs::IReposCollaboration_var stored = session()->IgetCollaboration("Orders");
    CORBA::String_var version = stored->Iversion();
    EXPECT_STREQ(version.in(), "1.0.0");
    EXPECT_EQ(m_manager->GetColObj("Orders"), created);
    EXPECT_EQ(created->getTemplateName(), "OrderTemplate");

    // An object of a cached name leaves the cached one in place.
    auto other = std::make_unique<CRZColObj>("Orders", m_server);
    // The unique_ptr keeps ownership because the cache already has this name and does not take the
    // new object. Were it to replace the cached one, both would own the same object.
    m_manager->AddColObj(other.get());
    EXPECT_EQ(m_manager->GetColObj("Orders"), created);

    // A refused creation is reported and caches nothing.
    control()->setFault("IcreateCollaboration", 0, faultOf("IQvServerError"));
    EXPECT_EQ(m_manager->CreateColObj("OrderTemplate", "Refused"), nullptr);
    EXPECT_EQ(m_manager->GetColObj("Refused"), nullptr);
    // Exactly one box so far, so adding the duplicate name above was silent and only the refused
    // creation was reported.
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_NE(std::string(m_boxes.GetBoxes()[0].text).find("Create Collaboration"), std::string::npos);
}

TEST_F(CacheTest, DeletingACollaborationOnTheServerIsRefusedWhileItRuns)
{
    serverCollaboration("Busy");
    m_manager->RefreshCollaborations(1);
    serverCollaboration("Stray"); // after the listing: not cached

    // Not cached: deleted on the server all the same.
    EXPECT_EQ(m_manager->DeleteColObj("Stray", 1), TRUE);
    EXPECT_EQ(simharness::callCount("IdeleteCollaboration"), 1);
    // Asks the repository itself, because a lookup through the manager would say nothing about an
    // object that was never cached.
    EXPECT_THROW(session()->IgetCollaboration("Stray"), IdlStubs::IQvServerError);

    // Running: refused with the collaboration's name, nothing asked of the server.
    CRZColObj* busy = m_manager->GetColObj("Busy");
    ASSERT_NE(busy, nullptr);
    ASSERT_EQ(busy->Run(), 1);
    EXPECT_EQ(m_manager->DeleteColObj("Busy", 1), FALSE);
    ASSERT_EQ(m_boxes.GetCount(), 1);
    const std::string refused = m_boxes.GetBoxes()[0].text.GetString();
    EXPECT_NE(refused.find("Busy"), std::string::npos) << refused;
    EXPECT_NE(refused.find("running or paused"), std::string::npos) << refused;
    // Still 1, the count left by deleting Stray: the running state is tested before any server
    // call is made.
    EXPECT_EQ(simharness::callCount("IdeleteCollaboration"), 1);
    EXPECT_EQ(m_manager->GetColObj("Busy"), busy);
}

TEST_F(CacheTest, AFailedServerDeletionKeepsTheCollaborationCached)
{
    serverCollaboration("Audit");
    serverCollaboration("Billing");
    // No refresh precedes this lookup, so GetColObj loads the listing itself when the cache has
    // not been filled yet.
    CRZColObj* billing = m_manager->GetColObj("Billing");
    ASSERT_NE(billing, nullptr);
    control()->setFault("IdeleteCollaboration", 0, faultOf("IQvServerError"));
    EXPECT_EQ(m_manager->DeleteColObj("Billing", 1), FALSE);
    // The same pointer shows that the object was neither dropped nor built anew: the cache lets go
    // only after the server has agreed.
    EXPECT_EQ(m_manager->GetColObj("Billing"), billing);
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_NE(std::string(m_boxes.GetBoxes()[0].text).find("DeleteColObj"), std::string::npos);

    // Without the server flag only the cache forgets it.
    EXPECT_EQ(m_manager->DeleteColObj("Billing", 0), TRUE);
    // Billing is still in the repository, since its deletion failed there. A null here shows that
    // a lookup in a loaded cache does not list the server again.
    EXPECT_EQ(m_manager->GetColObj("Billing"), nullptr);
    EXPECT_EQ(namesOf(m_manager->RefreshCollaborations(0)), std::vector<std::string>{"Audit"});
}

// --- Templates in the repository. ---

TEST_F(CacheTest, ATemplateIsCreatedWithItsPortsSubscribedVerbsAndValues)
{
    // One port name is a prefix of the other on purpose. A verb key is the port name, a dot and a
    // number, and must match up to the dot; matching by prefix alone would give In both Create and
    // Update, and the count of one verb per port below would fail.
    CRZBORef in("In", nullptr);
    in.SetBOType("Order");
    in.SetRequired(1);
    CRZBORef inbound("Inbound", nullptr);
    inbound.SetBOType("Customer");
    CMapStringToPtr ports;
    // The map holds bare pointers to objects on the stack, so the ports must stay alive until
    // AddTemplate has returned.
    ports.SetAt("In", &in);
    ports.SetAt("Inbound", &inbound);
    CMapStringToString verbs;
    verbs.SetAt("In.1", "Create");
    verbs.SetAt("Inbound.1", "Update"); // not a verb of "In"
    CMapStringToString values;
    values.SetAt("Timeout", "30");

    CRZTemplate* t =
        m_manager->AddTemplate("OrderFlow", "3.0.0", "Orders \xC3\xA9t\xC3\xA9", "Best Effort", ports, verbs, values);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(m_manager->GetTemplate("OrderFlow"), t);
    EXPECT_EQ(t->Iversion(), "3.0.0");
    // The two accented letters are two UTF-8 bytes each and must survive the way to the server and
    // back unchanged.
    EXPECT_EQ(t->Idescription(), "Orders \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(t->ImaxTranLevel(), "Best Effort");

    ASSERT_EQ(t->RefreshPorts(1), 1);
    struct Expected {
        const char* port;
        const char* type;
        int required;
        // Required is 1 only for In, where it was set; Inbound shows the value a port has when
        // nobody sets it.
        const char* verb;
    } expected[] = {{"In", "Order", 1, "Create"}, {"Inbound", "Customer", 0, "Update"}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.port);
        CRZBORef* port = nullptr;
        ASSERT_TRUE(t->GetPorts().Lookup(e.port, port));
        EXPECT_EQ(port->GetBOType(), e.type);
        EXPECT_EQ(port->IsRequired(), e.required);
        EXPECT_EQ(port->IsConfigured(), 0);
        CBODefVerbMap& portVerbs = port->GetVerbs(1);
        EXPECT_EQ(portVerbs.GetCount(), 1);
        CBODefVerb* verb = nullptr;
        ASSERT_TRUE(portVerbs.Lookup(e.verb, verb));
        EXPECT_EQ(verb->IsSubscribesEvents(), 1);
    }
    const CRZTemplate::PropertyMap* stored = t->get_properties(1);
    ASSERT_NE(stored, nullptr);
    ValueDesc value;
    ASSERT_TRUE(stored->Lookup("Timeout", value));
    EXPECT_EQ(value.m_strValue, "30");
}

TEST_F(CacheTest, ACloneIsAskedForOnceAndCached)
{
    CMapStringToPtr noPorts;
    CMapStringToString none;
    CRZTemplate* source = m_manager->AddTemplate("Base", "1.0.0", "base", "None", noPorts, none, none);
    ASSERT_NE(source, nullptr);
    CRZTemplate* clone = m_manager->cloneTemplate("Derived", "derived one", source);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(simharness::callCount("Iclone"), 1);
    EXPECT_EQ(text(simharness::lastArgument("Iclone", 0)), "Derived");
    EXPECT_EQ(clone->Idescription(), "derived one");
    EXPECT_EQ(m_manager->GetTemplate("Derived"), clone);
    // The count runs from the start of the test, so it covers AddTemplate as well as
    // cloneTemplate: one Isave for both together.
    EXPECT_EQ(simharness::callCount("Isave"), 1);

    control()->setFault("Iclone", 0, faultOf("IQvServerError"));
    EXPECT_EQ(m_manager->cloneTemplate("Again", "", source), nullptr);
    EXPECT_EQ(m_manager->GetTemplate("Again"), nullptr);
}

TEST_F(CacheTest, TheConvertFlagMarksEveryStructureVersionButTheCurrentOne)
{
    // The names are in alphabetical order so that the index into this table also fits the returned
    // arrays. The versions show a plain text comparison: 3.0.0 is flagged although higher, and
    // 2.0.0 with a trailing blank is flagged too.
    struct Case {
        const char* name;
        const char* structureVersion; // null: never set
        WORD flag;
    } cases[] = {{"A", "2.0.0", 0}, {"B", "1.0.0", 1}, {"C", nullptr, 1}, {"D", "2.0.0 ", 1}, {"E", "3.0.0", 1}};
    for (const Case& c : cases) {
        IdlStubs::IReposCollaborationTemplate_var t = session()->IcreateCollaborationTemplate(c.name);
        if (c.structureVersion)
            t->IsetStructureVersion(c.structureVersion);
    }
    CStringArray names;
    CWordArray flags;
    ASSERT_TRUE(m_manager->GetAllTemplateNamesWithConvertFlag(names, flags));
    ASSERT_EQ(names.GetSize(), 5);
    ASSERT_EQ(flags.GetSize(), 5);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        SCOPED_TRACE(names[i].GetString());
        EXPECT_EQ(names[i], cases[i].name);
        EXPECT_EQ(flags[i], cases[i].flag);
    }

    control()->setFault("IgetAllCollabTemplateNames", 0, faultOf("IQvServerError"));
    EXPECT_FALSE(m_manager->GetAllTemplateNamesWithConvertFlag(names, flags));
    // Both arrays held five entries from the call before, so a failure empties them.
    // GetMapsBySignature behaves the other way and keeps its outputs.
    EXPECT_EQ(names.GetSize(), 0);
    EXPECT_EQ(flags.GetSize(), 0);
}

TEST_F(CacheTest, DeletingATemplateOnTheServer)
{
    CMapStringToPtr noPorts;
    CMapStringToString none;
    ASSERT_NE(m_manager->AddTemplate("Old", "1.0.0", "", "None", noPorts, none, none), nullptr);

    // Unknown: nothing to do, no server call.
    EXPECT_EQ(m_manager->DeleteTemplate("Ghost", 1), TRUE);
    EXPECT_EQ(simharness::callCount("IdeleteCollaborationTemplate"), 0);

    // Refused: reported, and the template stays cached.
    control()->setFault("IdeleteCollaborationTemplate", 1, faultOf("IQvServerError"));
    EXPECT_EQ(m_manager->DeleteTemplate("Old", 1), FALSE);
    EXPECT_NE(m_manager->GetTemplate("Old"), nullptr);
    EXPECT_EQ(m_boxes.GetCount(), 1);

    // The fault was set with a count of 1 and the refused call used it up, so the same request now
    // goes through without clearing anything.
    EXPECT_EQ(m_manager->DeleteTemplate("Old", 1), TRUE);
    EXPECT_EQ(m_manager->GetTemplate("Old"), nullptr);
    EXPECT_THROW(session()->IgetCollaborationTemplate("Old"), IdlStubs::IQvServerError);
}

TEST_F(CacheTest, ACopyFromAnUnknownOrEmptyTemplateIsNoCopyAndSaysNothing)
{
    CMapStringToPtr noPorts;
    CMapStringToString none;
    ASSERT_NE(m_manager->AddTemplate("Empty", "1.0.0", "", "None", noPorts, none, none), nullptr);
    EXPECT_EQ(m_manager->CopyTemplate("Ghost", "Copy", ""), nullptr);
    EXPECT_EQ(m_manager->CopyTemplate("Empty", "Copy", ""), nullptr); // no document text
    EXPECT_EQ(m_manager->GetTemplate("Copy"), nullptr);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// --- Native maps. ---

TEST_F(CacheTest, NativeMapsAreMadeAndFetchedForTheCallerToOwn)
{
    // The caller owns the result, here and for GetNativeMap; the manager keeps no hold on it. The
    // method name is the map name with _map added, so Invoice gives Invoice_map.
    std::unique_ptr<CRZOrrisantMap> created(m_manager->CreateEmptyNativeMap("Invoice", "1.0.0"));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetZTMethodName(), "Invoice_map");
    EXPECT_EQ(text(simharness::lastArgument("IcreateEmptyNativeMapDefinition", 0)), "Invoice");

    std::unique_ptr<CRZOrrisantMap> fetched(m_manager->GetNativeMap("Invoice", "1.0.0"));
    ASSERT_NE(fetched, nullptr);
    EXPECT_EQ(fetched->GetZTMapName(), "Invoice");
    // The two must be separate objects, since each unique_ptr deletes its own.
    EXPECT_NE(fetched.get(), created.get());

    // An unknown map is reported under the member's name.
    EXPECT_EQ(m_manager->GetNativeMap("Ghost", "1.0.0"), nullptr);
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_NE(std::string(m_boxes.GetBoxes()[0].text).find("GetNativeMap"), std::string::npos);
}

IdlStubs::NativeMapNameArray relatedMaps(std::initializer_list<const char*> names)
{
    IdlStubs::NativeMapNameArray out;
    out.length(static_cast<CORBA::ULong>(names.size()));
    CORBA::ULong i = 0;
    for (const char* n : names) {
        out[i].name = n;
        out[i].version = "1.0.0";
        // The index moves on only in this last assignment, so all three fields go to the same
        // element; a field added later belongs above this line.
        out[i++].structureVersion = "2.0.0";
    }
    return out;
}

TEST_F(CacheTest, RelatedMapNamesShareOneArrayThatEachCallRefills)
{
    control()->setResult("", "IgetRelatedMapNames", anyOf(relatedMaps({"OrderIn", "OrderOut"})), SimControl::AnySeq());
    CStringArray* first = m_manager->GetSomeNativeMapNames("Order", 1);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetSize(), 2);
    EXPECT_EQ((*first)[1], "OrderOut");
    EXPECT_EQ(text(simharness::lastArgument("IgetRelatedMapNames", 0)), "Order");
    // Starts at a value the call does not send, so a failed extraction cannot pass for the
    // expected 1.
    CORBA::Long relation = -1;
    simharness::lastArgument("IgetRelatedMapNames", 1) >>= relation;
    EXPECT_EQ(relation, 1);

    control()->setResult("", "IgetRelatedMapNames", anyOf(relatedMaps({"Refund"})), SimControl::AnySeq());
    CStringArray* second = m_manager->GetSomeNativeMapNames("Refund", 0);
    // The array belongs to the manager and the second call overwrote what the first returned, so a
    // caller who needs the names longer must copy them.
    EXPECT_EQ(second, first);
    ASSERT_EQ(second->GetSize(), 1);
    EXPECT_EQ((*second)[0], "Refund");

    control()->setFault("IgetRelatedMapNames", 0, faultOf("IQvServerError"));
    EXPECT_EQ(m_manager->GetSomeNativeMapNames("Order", 0), nullptr);
}

TEST_F(CacheTest, MapsBySignatureComeFromTheMapService)
{
    IdlStubs::ZuvMapNameTypeArray found;
    found.length(2);
    found[0].mapName = "AtoB";
    found[0].mapType = "native";
    found[0].extraName = "";
    found[1].mapName = "AtoC";
    found[1].mapType = "mercator";
    found[1].extraName = "";
    control()->setResult("mapservice", "IgetMapNames", anyOf(found), SimControl::AnySeq());
    CStringArray sources;
    sources.Add("A");
    CStringArray destinations;
    destinations.Add("B");
    destinations.Add("C");
    CStringArray names;
    CStringArray seconds;
    // A leftover entry: the size of 2 below shows that a successful call clears the output before
    // filling it, otherwise it would be 3.
    names.Add("stale");
    ASSERT_EQ(m_manager->GetMapsBySignature(&sources, &destinations, names, seconds), 1);
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_EQ(names[0], "AtoB");
    EXPECT_EQ(seconds[1], "mercator");
    const IdlStubs::StringArray* sent = nullptr;
    // Kept in a named variable because the extracted sequence stays inside the Any; with a
    // temporary the pointer would dangle after the statement.
    CORBA::Any second = simharness::lastArgument("IgetMapNames", 1);
    ASSERT_TRUE(second >>= sent);
    ASSERT_EQ(sent->length(), 2u);
    EXPECT_STREQ((*sent)[1].in(), "C");

    // A failure leaves both outputs as they were.
    control()->setFault("IgetMapNames", 0, faultOf("IQvServerError"));
    EXPECT_EQ(m_manager->GetMapsBySignature(&sources, &destinations, names, seconds), 0);
    EXPECT_EQ(names.GetSize(), 2);
    EXPECT_EQ(seconds.GetSize(), 2);
}

// --- What reads through the caches. ---

TEST_F(CacheTest, ACollaborationFindsItsTemplatesLevelAndCompensationInTheCache)
{
    CMapStringToPtr noPorts;
    CMapStringToString none;
    CRZTemplate* t = m_manager->AddTemplate("Flow", "1.0.0", "", "Best Effort", noPorts, none, none);
    ASSERT_NE(t, nullptr);
    IdlStubs::IReposProperty_var system = t->get_ptr()->IcreateEmptyProperty("SystemProperties");
    system->IaddAttribute("IsCompensationMissing", 0, idlorb::InWide::fromUtf8("true"));
    // Added on the server's template after the cached one was made, and the collaboration still
    // sees it through the cached template.
    t->get_ptr()->IaddProperty(system.in());

    CRZColObj* flow = m_manager->AddColObj("Flow", "FlowOne");
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->GetTemplate(), t);
    CRange range;
    EXPECT_EQ(flow->GetTransLevelRange(range), 1);
    // The level Best Effort, given to AddTemplate above, yields the range from 2 to 3. The
    // collaboration has no level of its own here, it is found through its template.
    EXPECT_EQ(range.m_nLow, 2);
    EXPECT_EQ(range.m_nHigh, 3);
    EXPECT_EQ(flow->IsCompensationMissing(), 1);

    // A collaboration whose template the cache does not hold has neither.
    CRZColObj* orphan = m_manager->AddColObj("Unknown", "Orphan");
    // Creation succeeds although no template of that name exists, so every user of GetTemplate has
    // to expect null.
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->GetTemplate(), nullptr);
    EXPECT_EQ(orphan->GetTransLevelRange(range), 0);
    EXPECT_EQ(orphan->IsCompensationMissing(), 0);
}

TEST_F(CacheTest, ATemplatesVerbsAndPossibleEventsComeFromTheDefinitions)
{
    CRZBORef port("Orders", nullptr);
    port.SetBOType("PurchaseOrder");
    CMapStringToPtr ports;
    ports.SetAt("Orders", &port);
    CMapStringToString none;
    CRZTemplate* t = m_manager->AddTemplate("Purchasing", "1.0.0", "", "None", ports, none, none);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->RefreshPorts(1), 1);

    // The definition is made by the default data manager with the four standard verbs.
    std::unique_ptr<CStringList> verbs(t->GetAllVerbs());
    ASSERT_NE(verbs, nullptr);
    // The verbs come in the order of the definition, not sorted, and the list belongs to the
    // caller.
    EXPECT_EQ(namesOf(verbs.get()), (std::vector<std::string>{"Create", "Retrieve", "Update", "Delete"}));
    CMapStringToString events;
    ASSERT_EQ(t->get_all_possible_events(&events), 1);
    // One event for each pair of port and verb, keyed as port, dot, verb: one port with four verbs
    // gives 4.
    EXPECT_EQ(events.GetCount(), 4);
    CString unused;
    EXPECT_TRUE(events.Lookup("Orders.Retrieve", unused));
    // The definitions sit in the default data manager, which outlives this test, and not in the
    // fixture's own manager, so they are released here.
    CDataManager::InitInstance()->ReleaseBODefs();
}

TEST_F(CacheTest, TheBenchmarkFollowsBindingsOfCollaborationsMadeThroughTheCache)
{
    IdlStubs::IReposConnector_var ledger = session()->IcreateConnector("Ledger");
    session()->IsaveConn(ledger.in());
    IdlStubs::IReposConnector_var sap = session()->IcreateConnector("SAP");
    session()->IsaveConn(sap.in());
    ASSERT_NE(m_manager->AddColObj("T", "Front"), nullptr);
    ASSERT_NE(m_manager->AddColObj("T", "Back"), nullptr);
    struct Port {
        const char* owner;
        const char* name;
        const char* bound; // "" not configured
        const char* rule;
    } ports[] = {{"Front", "ToLedger", "Ledger", ""},
                 {"Front", "ToBack", "Back", ""},
                 {"Front", "Loose", "", "Access::Inbound"},
                 {"Back", "ToSAP", "SAP", "Access::Inbound"}};
    // The ports are added through the session after the cache has its objects, so the wizard has
    // to pick up bindings made behind the cache.
    for (const Port& p : ports) {
        IdlStubs::IReposCollaboration_var c = session()->IgetCollaboration(p.owner);
        IdlStubs::IReposBusObjReference_var r = c->IcreateEmptyBusObjRef(p.name);
        r->IbusObjType("Order");
        r->IconnectorName(p.bound);
        // Configured follows from a non-empty binding, so only Loose is left unconfigured, and it
        // therefore adds no component below.
        r->IisConfigured(*p.bound != '\0');
        r->IbindingRule(p.rule);
        c->IaddBusObjRef(r.in());
    }

    CRZBMWizard wizard(m_server);
    CObArray components;
    ASSERT_EQ(wizard.GetConns("Front", &components), 1);
    std::vector<std::pair<std::string, int>> got;
    for (INT_PTR i = 0; i < components.GetSize(); ++i) {
        auto* c = static_cast<Component*>(components[i]);
        got.emplace_back(c->m_strName.GetString(), c->m_nKind);
    }
    // Front gives Ledger and Back, and because Back is itself a collaboration its own binding SAP
    // is followed too. Each entry carries its kind, which tells connectors from collaborations.
    const std::vector<std::pair<std::string, int>> expected = {{"Ledger", CRZGlobal::CONNECTOR_TYPE},
                                                               {"Back", CRZGlobal::COLLABORATION_TYPE},
                                                               {"SAP", CRZGlobal::CONNECTOR_TYPE}};
    EXPECT_EQ(got, expected);

    // The inbound port without maps proposes its own business object.
    CObArray details;
    ASSERT_EQ(wizard.GetColDetail("Front", &details), 1);
    // Only Loose qualifies: the other two ports of Front have no inbound rule, and ToSAP has one
    // but belongs to Back.
    ASSERT_EQ(details.GetSize(), 1);
    auto* bo = static_cast<BusObject*>(details[0]);
    EXPECT_EQ(bo->m_strBusObj, "Order");
    EXPECT_EQ(bo->m_strPort, "Loose");
    EXPECT_EQ(bo->m_strCollaboration, "Front");
    // A CObArray holds bare pointers and does not delete its elements, so the caller frees both
    // the components and the details.
    for (INT_PTR i = 0; i < components.GetSize(); ++i)
        delete components[i];
    for (INT_PTR i = 0; i < details.GetSize(); ++i)
        delete details[i];
}

} // namespace
