// The simulated server's relationship definitions and roles as a client edits
// them (names refused with 2205 and 2206, data sources, role types and their
// attributes, definitions kept by the session from their first save), the
// structure version of a saved map, the business object references a template
// generates, and domain-state notices pushed from the server's own thread to
// the listeners registered.

#include "simharness.h"

#include <idlorb/orb.h>
#include <idlorb/wire.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using simharness::servers;

namespace {

::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new simharness::SimEnvironment("RelationshipEditServer"));

constexpr char kUser[] = "admin";
constexpr char kPassword[] = "rel-Pa55";

// Every id made here has version 1.0.0, so an id built for a lookup matches the one NewDefinition
// created the definition with. Assigning a const char* to an IDL string member copies the text, so
// the returned id owns its strings and name may be short-lived.
IdlStubs::BOId idOf(const char* name)
{
    IdlStubs::BOId id;
    id.name = name;
    id.version = "1.0.0";
    return id;
}

// The server's refusal of call: its code and text (code -1 when it accepted).
struct Refusal {
    CORBA::Long code = -1;
    std::string text;
};

// Only the server's own exception becomes a Refusal. A CORBA system exception passes through and
// fails the test, so a lost connection can't be taken for a refusal. When call returns normally
// the code stays -1, and a test expecting 2205 then fails showing -1.
Refusal refusalOf(const std::function<void()>& call)
{
    Refusal r;
    try {
        call();
    } catch (const IdlStubs::IQvServerError& e) {
        r.code = e.errorCode;
        r.text = idlorb::toUtf8(e.message.in());
    }
    return r;
}

class RelationshipEdits : public ::testing::Test {
protected:
    // Runs before each test. The reset comes first because the tests share one simulated server
    // and several of them use the name CustomerXref. The account has to be set before
    // IgetRepositorySession logs in with it.
    void SetUp() override
    {
        servers().control()->reset();
        servers().control()->setAccount(kUser, kPassword);
        m_engine = idlorb::bindEngine(servers().serverName());
        m_session = m_engine->IgetRepositorySession(kUser, kPassword);
    }
    // A definition created through the session with the roles named, not saved.
    IdlStubs::IReposRelationshipDefinition_ptr NewDefinition(const char* name, std::vector<const char*> roles)
    {
        // For a name already saved this call throws, and the exception leaves NewDefinition before
        // any role is made. The duplicate-name check in the first test relies on that. Names only
        // created and not yet saved aren't found by the session's lookup.
        IdlStubs::IReposRelationshipDefinition_var def = m_session->IcreateEmptyRelationshipDefinition(idOf(name));
        for (const char* role : roles) {
            // Creating a role doesn't make it part of the definition; IaddRole does. The roles are
            // added in the order of the vector, and the tests find them in that order in the
            // description, so {"Billing", "Shipping"} gives roles[0] and roles[1].
            IdlStubs::IReposRelationshipRole_var r = def->IcreateEmptyRelationshipRole(role);
            def->IaddRole(r.in());
        }
        // _retn gives the reference up to the caller, who must hold it in a _var to have it
        // released. Returning def.in() instead would hand out a reference that def releases on
        // leaving.
        return def._retn();
    }
    IdlStubs::IEngine_var m_engine;
    IdlStubs::IReposSession_var m_session;
};

TEST_F(RelationshipEdits, TheSessionKeepsADefinitionFromItsFirstSave)
{
    IdlStubs::IReposRelationshipDefinition_var def = NewDefinition("CustomerXref", {"Billing", "Shipping"});
    // Taken before the save on purpose: the same reference is asked again afterwards, which shows
    // that saving the definition changes the state of its roles as well.
    IdlStubs::IReposRelationshipRole_var billing = def->IgetRole("Billing");
    EXPECT_TRUE(billing->isNewObject());
    EXPECT_EQ(refusalOf([&] {
                  // The result goes into a _var even though a refusal is expected, so that a
                  // lookup that did succeed would still release its reference. The other refusal
                  // checks do the same.
                  IdlStubs::IReposRelationshipDefinition_var d =
                      m_session->IgetRelationshipDefinition(idOf("CustomerXref"));
              }).code,
              2100)
        << "found before it was saved";

    m_session->IsaveRel(def.in(), true);
    EXPECT_FALSE(billing->isNewObject());
    IdlStubs::IReposRelationshipDefinition_var found = m_session->IgetRelationshipDefinition(idOf("CustomerXref"));
    // _is_equivalent is true only for references to the same object. The session therefore answers
    // with the very definition that was saved and not with a copy, and later edits through def are
    // seen through found.
    EXPECT_TRUE(found->_is_equivalent(def.in()));
    IdlStubs::RelationshipDefinitionInstanceAttributes_var desc =
        m_session->IgetRelationshipDefinitionDescription(idOf("CustomerXref"));
    // Fatal on purpose: the next lines index roles[0] and roles[1], which must not be read beyond
    // the sequence's length.
    ASSERT_EQ(desc->roles.length(), 2u);
    EXPECT_STREQ(desc->roles[0].name.in(), "Billing");
    EXPECT_STREQ(desc->roles[1].name.in(), "Shipping");
    IdlStubs::RelationshipDefinitionInstanceAttributeArray_var all =
        m_session->IgetRelationshipDefinitionDescriptions();
    EXPECT_EQ(all->length(), 1u);

    // The name is taken now: a second definition of it, or another renamed
    // to it, is refused as a duplicate with the server's text.
    const Refusal created =
        refusalOf([&] { IdlStubs::IReposRelationshipDefinition_var d = NewDefinition("CustomerXref", {}); });
    EXPECT_EQ(created.code, 2205);
    EXPECT_EQ(created.text, "a relationship definition named \"CustomerXref\" exists already");
    // Saved before the rename is tried, so that the clash is between two definitions the session
    // keeps. Its creation succeeds because OrderXref isn't taken.
    IdlStubs::IReposRelationshipDefinition_var other = NewDefinition("OrderXref", {});
    m_session->IsaveRel(other.in(), true);
    EXPECT_EQ(refusalOf([&] { other->IsetName("CustomerXref"); }).code, 2205);
    // A refused rename must change nothing, so the old name is read back.
    CORBA::String_var kept = other->IgetName();
    EXPECT_STREQ(kept.in(), "OrderXref");
    // A free name is accepted, and the lookup below finds the definition under it at once, with no
    // second IsaveRel.
    other->IsetName("OrderXref2");
    EXPECT_NO_THROW(IdlStubs::IReposRelationshipDefinition_var d =
                        m_session->IgetRelationshipDefinition(idOf("OrderXref2")));

    // After the deletion the lookup answers 2100, the same code as before the first save: a
    // deleted name and one that was not yet saved look alike to a client.
    m_session->IdeleteRelationshipDefinition(idOf("CustomerXref"));
    EXPECT_EQ(refusalOf([&] {
                  IdlStubs::IReposRelationshipDefinition_var d =
                      m_session->IgetRelationshipDefinition(idOf("CustomerXref"));
              }).code,
              2100);
}

TEST_F(RelationshipEdits, DuplicatePartsAreRefusedWith2206)
{
    IdlStubs::IReposRelationshipDefinition_var def = NewDefinition("CustomerXref", {"Billing", "Shipping"});
    IdlStubs::IReposRelationshipRole_var shipping = def->IgetRole("Shipping");
    IdlStubs::RoleBOAttr attr;
    attr.name = "CustomerId";
    attr.isKey = true;
    attr.column.columnName = "";
    attr.column.dataType = "";
    attr.column.length = -1;
    // This first add must succeed, since the third case below adds the same attr again and expects
    // the refusal.
    shipping->IaddBOAttr(attr);

    struct Case {
        const char* what;
        std::function<void()> call;
        const char* text;
    };
    // The calls capture def, shipping and attr by reference and run only in the loop below, so
    // those must outlive the array. Each call is refused and leaves the definition as it was, so
    // no case depends on the one before it.
    const Case cases[] = {
        {"a second role of a name",
         [&] {
             // Both steps lie within the one refusalOf call, so the case holds whether the server
             // refuses at the creation of the role or at IaddRole.
             IdlStubs::IReposRelationshipRole_var again = def->IcreateEmptyRelationshipRole("Billing");
             def->IaddRole(again.in());
         },
         "the relationship \"CustomerXref\" has a role \"Billing\" already"},
        {"a role renamed to a sibling's name", [&] { shipping->IsetName("Billing"); },
         "the relationship \"CustomerXref\" has a role \"Billing\" already"},
        {"an attribute of a name twice", [&] { shipping->IaddBOAttr(attr); },
         "the role \"Shipping\" has an attribute \"CustomerId\" already"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Refusal r = refusalOf(c.call);
        EXPECT_EQ(r.code, 2206);
        // Compares the whole text, since it names both the owner and the part in conflict. r.text
        // is a std::string, so this compares characters and not pointers.
        EXPECT_EQ(r.text, c.text);
    }
    IdlStubs::RelationshipDefinitionInstanceAttributes_var desc = def->IgetInstanceAttributes();
    // Had the second Billing role been kept, the length would be 3. The name check that follows
    // shows that the refused rename left Shipping alone too.
    ASSERT_EQ(desc->roles.length(), 2u) << "a refused role was kept";
    EXPECT_STREQ(desc->roles[1].name.in(), "Shipping");
    // A role may keep its own name.
    EXPECT_NO_THROW(shipping->IsetName("Shipping"));
}

TEST_F(RelationshipEdits, RoleEditsReadBackThroughTheDescription)
{
    IdlStubs::IReposRelationshipDefinition_var def = NewDefinition("CustomerXref", {"Billing"});
    IdlStubs::IReposRelationshipRole_var role = def->IgetRole("Billing");
    IdlStubs::RoleExtraAttributes storage;
    storage.table.owner = "dbo";
    storage.table.name = "BILLING_T";
    storage.instanceIdColumn = "INST_ID";
    storage.statusColumn = "STATUS";
    role->IsetStorage(storage);
    IdlStubs::DbObjectName sproc;
    sproc.owner = "sp_owner";
    sproc.name = "SP_BILLING";
    role->IsetSproc(sproc);
    IdlStubs::RoleType type;
    type.businessObject.name = "Customer";
    type.businessObject.version = "1.0.0";
    type.serverManagedIds = true;
    type.isStringData = false;
    // The attributes list of this RoleType is left empty. The attributes are added one at a time
    // afterwards, and the description reports them under type.attributes.
    role->IsetType(type);
    IdlStubs::RoleBOAttr attr;
    attr.isKey = true;
    attr.column.dataType = "";
    attr.column.length = -1;
    for (const char* name : {"CustomerId", "Region", "Branch"}) {
        // One attr serves for all three calls. Only the name differs, and each call sends the
        // values attr holds at that moment.
        attr.name = name;
        attr.column.columnName = "";
        role->IaddBOAttr(attr);
    }
    // The loop left "Branch" in attr.name, so the name must be set again: IupdateBOAttr picks the
    // attribute to change by the name it is given.
    attr.name = "Region";
    attr.column.columnName = "REGION_COL";
    role->IupdateBOAttr(attr);
    // Removal closes the gap and keeps the order. CustomerId, Region, Branch becomes Region at
    // index 0 and Branch at index 1, as checked below. Removing the same name again finds nothing
    // and is refused with 2100.
    role->IremoveBOAttr("CustomerId");
    EXPECT_EQ(refusalOf([&] { role->IremoveBOAttr("CustomerId"); }).code, 2100);

    IdlStubs::RoleBOAttr_var region = role->IgetRoleBOAttr("Region");
    EXPECT_STREQ(region->column.columnName.in(), "REGION_COL");
    IdlStubs::RelationshipDefinitionInstanceAttributes_var desc = def->IgetInstanceAttributes();
    ASSERT_EQ(desc->roles.length(), 1u);
    // Refers into desc, so it is valid only while desc lives and isn't assigned anew.
    const IdlStubs::RelationshipRoleInstanceAttributes& r = desc->roles[0];
    EXPECT_STREQ(r.storage.table.name.in(), "BILLING_T");
    EXPECT_STREQ(r.storage.instanceIdColumn.in(), "INST_ID");
    EXPECT_STREQ(r.storedProcedure.name.in(), "SP_BILLING");
    EXPECT_STREQ(r.type.businessObject.name.in(), "Customer");
    EXPECT_TRUE(r.type.serverManagedIds);
    ASSERT_EQ(r.type.attributes.length(), 2u);
    EXPECT_STREQ(r.type.attributes[0].name.in(), "Region");
    EXPECT_STREQ(r.type.attributes[1].name.in(), "Branch");

    // A role made from a description starts with all of it, outside the
    // definition until added.
    IdlStubs::RelationshipRoleInstanceAttributes copy = r;
    // copy is a deep copy, so renaming it leaves desc and r untouched. The new name is needed to
    // tell the made role from Billing.
    copy.name = "Shipping";
    IdlStubs::IReposRelationshipRole_var made = def->IcreateRelationshipRole(copy);
    IdlStubs::RelationshipRoleInstanceAttributes_var madeDesc = made->IgetInstanceAttributes();
    EXPECT_STREQ(madeDesc->name.in(), "Shipping");
    EXPECT_STREQ(madeDesc->storage.table.name.in(), "BILLING_T");
    EXPECT_EQ(madeDesc->type.attributes.length(), 2u);
    IdlStubs::RelationshipDefinitionInstanceAttributes_var after = def->IgetInstanceAttributes();
    // Still 1: IcreateRelationshipRole hands back a role but doesn't put it among the definition's
    // roles.
    EXPECT_EQ(after->roles.length(), 1u);
}

TEST_F(RelationshipEdits, ADataSourceTakesOnlyTheValuesMarkedChanged)
{
    IdlStubs::IReposRelationshipDefinition_var def = NewDefinition("CustomerXref", {});
    IdlStubs::RelationshipDefExtra source;
    source.dbmsUrl = "jdbc:oracle:thin:@127.0.0.1:1521:rel";
    // The flags are negative: false means the value beside it is to be taken, true means the
    // stored one stays. The first call sets all four to false so that every value is stored.
    source.dbmsUrlUnchanged = false;
    source.dbmsType = 1;
    source.dbmsTypeUnchanged = false;
    source.login.loginName = "relowner";
    source.login.loginNameUnchanged = false;
    source.login.password = "first";
    source.login.passwordUnchanged = false;
    def->IsetDataSource(source);
    // The values flagged unchanged are altered too, so that a server ignoring the flags would be
    // noticed. dbmsTypeUnchanged and passwordUnchanged are still false from the first call, so
    // type 3 and the second password do count.
    source.dbmsUrl = "jdbc:other";
    source.dbmsUrlUnchanged = true;
    source.dbmsType = 3;
    source.login.loginName = "ignored";
    source.login.loginNameUnchanged = true;
    source.login.password = "second";
    def->IsetDataSource(source);

    // The result mixes both calls: the URL and login name of the first, the type and password of
    // the second. The description read further down has to show the same type as IgetDataSource.
    IdlStubs::RelationshipDefExtra_var kept = def->IgetDataSource();
    EXPECT_STREQ(kept->dbmsUrl.in(), "jdbc:oracle:thin:@127.0.0.1:1521:rel");
    EXPECT_EQ(kept->dbmsType, 3);
    EXPECT_STREQ(kept->login.loginName.in(), "relowner");
    EXPECT_STREQ(kept->login.password.in(), "second");
    IdlStubs::RelationshipDefinitionInstanceAttributes_var desc = def->IgetInstanceAttributes();
    EXPECT_EQ(desc->dataSource.dbmsType, 3);
}

TEST_F(RelationshipEdits, ASavedMapWithAnXmlDocumentHasTheXmlStructureVersion)
{
    struct Case {
        const char* map;
        const CORBA::WChar* document; // null: none set
        const char* version;
    };
    // Each map starts from 1.0.0 and only a document with text in it moves it to 2.0.0. An empty
    // document counts as none, hence the separate cases for L"" and null.
    const Case cases[] = {
        {"WithDocument", L"<Map/>", "2.0.0"},
        {"EmptyDocument", L"", "1.0.0"},
        {"NoDocument", nullptr, "1.0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        IdlStubs::IReposNativeMapDefinition_var map = m_session->IcreateEmptyNativeMapDefinition(c.map, "1.0.0");
        // Set explicitly so that the starting version is known, and a 2.0.0 read later can only
        // come from the server.
        map->IsetStructureVersion("1.0.0");
        // CORBA has no null strings as arguments, so a case without a document must skip the call
        // and can't pass the null on.
        if (c.document)
            map->IsetXMLDoc(c.document, true);
        // The version is read only after the save, through the same map reference and without
        // fetching the map again.
        m_session->IsaveMap(map.in());
        CORBA::String_var version = map->IgetStructureVersion();
        EXPECT_STREQ(version.in(), c.version);
    }
}

TEST_F(RelationshipEdits, ATemplateNumbersTheReferencesItGenerates)
{
    CORBA::Object_var obj =
        servers().control()->makeRepositoryObject("IDL:IdlStubs/IReposCollaborationTemplate:1.0", "OrderSync");
    // _narrow returns a reference of its own, so obj and t each release one.
    IdlStubs::IReposCollaborationTemplate_var t = IdlStubs::IReposCollaborationTemplate::_narrow(obj.in());
    // The result is business object, verb and a number from 1, joined by underscores. The same
    // pair asked for twice gets 1 and then 2, so the references stay distinct. Both calls use one
    // pair, so nothing is shown here about how another pair would be numbered.
    CORBA::String_var first = t->IgenBusObjReference("Order", "Create");
    CORBA::String_var second = t->IgenBusObjReference("Order", "Create");
    EXPECT_STREQ(first.in(), "Order_Create_1");
    EXPECT_STREQ(second.in(), "Order_Create_2");
}

// --- Domain-state notices. ---

// A domain-state listener's servant: records what it gets, after a delay.
class RecordingListener : public POA_IdlStubs::IDomainStateCallback {
public:
    explicit RecordingListener(std::chrono::milliseconds delay) : m_delay(delay) {}
    // Runs on a thread of the ORB while the test waits on its own, hence the mutex around
    // m_members. The sleep comes before the lock, so a slow listener doesn't keep waitFor from
    // looking at the list. The member is copied because the argument is only lent for the length
    // of the call.
    void InotifyCallback(const IdlStubs::DomainMember& member) override
    {
        std::this_thread::sleep_for(m_delay);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_members.push_back(member);
        m_changed.notify_all();
    }
    void InotifyDeleteCallback(const IdlStubs::DomainMember&) override {}
    // Returns as soon as count notices are held, even if they came before the call, because the
    // predicate is tested first. On timeout it returns what there is, possibly fewer or none, so
    // callers must check the size. The copy is made under the lock.
    std::vector<IdlStubs::DomainMember> waitFor(size_t count, std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, timeout, [&] { return m_members.size() >= count; });
        return m_members;
    }

private:
    // Set in the constructor and not changed afterwards, so it is read without the mutex.
    std::chrono::milliseconds m_delay;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<IdlStubs::DomainMember> m_members;
};

// Builds the same value for the same arguments, which lets the test pass an equal listener to
// IremoveListener as it did to IaddListener. An empty memberName admits any member.
IdlStubs::DomainStateListener listenerFor(CORBA::Object_ptr ref, const char* memberName)
{
    IdlStubs::DomainStateListener l;
    l.id.memberName = memberName;
    l.id.memberVersion = "";
    l.id.componentType = IdlStubs::ALL_COMPONENT_TYPES;
    l.id.status = IdlStubs::ALL_STATUS;
    // ref stays the caller's. _narrow makes a new reference, and the callback member takes that
    // over and releases it with the struct.
    l.id.callback = IdlStubs::IDomainStateCallback::_narrow(ref);
    l.label = "test";
    return l;
}

TEST_F(RelationshipEdits, ADomainStateNoticeReachesTheListenersThatAdmitIt)
{
    // The delay is longer than the 1000 ms allowed for the push below: a push that waited for this
    // listener would need at least 1500 ms and fail the check.
    RecordingListener all(std::chrono::milliseconds(1500));
    RecordingListener other(std::chrono::milliseconds(0));
    // The activations are declared after the servants, so they are destroyed first and no servant
    // goes away while still activated.
    idlorb::ServantActivation allActivation(&all);
    idlorb::ServantActivation otherActivation(&other);
    IdlStubs::IDomainStateManager_var manager = m_engine->IgetDomainStateManager();
    manager->IaddListener(listenerFor(allActivation.reference(), ""));
    manager->IaddListener(listenerFor(otherActivation.reference(), "SomeoneElse"));

    // The push returns before the slow listener has answered: the server
    // calls it from a thread of its own.
    const auto started = std::chrono::steady_clock::now();
    servers().control()->notifyDomainState("OrderSync", "1.0.0", 1, IdlStubs::STATUS_PAUSED, L"paused", "");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));

    // The ten seconds are only an upper limit. The wait ends when the notice arrives, about 1.5
    // seconds after the push.
    auto got = all.waitFor(1, std::chrono::seconds(10));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_STREQ(got[0].name.in(), "OrderSync");
    EXPECT_STREQ(got[0].version.in(), "1.0.0");
    EXPECT_EQ(got[0].componentType, 1);
    EXPECT_EQ(got[0].status, IdlStubs::STATUS_PAUSED);
    EXPECT_EQ(idlorb::toUtf8(got[0].statusText.in()), "paused");
    // Here the timeout is expected to run out: the wait lasts the full 300 ms, which gives a
    // notice sent by mistake time to arrive.
    EXPECT_TRUE(other.waitFor(1, std::chrono::milliseconds(300)).empty()) << "a listener of another member";

    // The server journals a call back once it returned: wait for it.
    std::vector<std::string> calls;
    // Up to 100 rounds with 50 ms between them, so about five seconds at most. The first round
    // doesn't sleep, and the loop ends with the first round that finds a call back.
    for (int round = 0; round < 100 && calls.empty(); ++round) {
        if (round > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        SimControl::CallSeq_var j = servers().control()->journal();
        for (CORBA::ULong k = 0; k < j->length(); ++k)
            if (std::string(j[k].objectName.in()) == "<callback>" &&
                std::string(j[k].repositoryId.in()) == "IDL:IdlStubs/IDomainStateCallback:1.0")
                calls.push_back(std::string(j[k].operation.in()) + ":" + j[k].outcome.in());
    }
    // Each entry is the operation, a colon and the outcome, so nothing after the colon is an empty
    // outcome. The vector must hold exactly one entry, so a call to the other listener in that
    // journal would fail here too.
    EXPECT_EQ(calls, (std::vector<std::string>{"InotifyCallback:"}));
    // Both listeners are removed while their activations still exist, so the server isn't left
    // with references to servants that are gone.
    manager->IremoveListener(listenerFor(allActivation.reference(), ""));
    manager->IremoveListener(listenerFor(otherActivation.reference(), "SomeoneElse"));
}

} // namespace
