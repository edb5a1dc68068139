// The data manager's relationship members, operations by kind, projects and
// blob entries against the simulated server: a definition copied on the
// server, the global defaults and definition states, objects found, tested
// and deleted by kind and name, projects deleted on the server, and blob
// entries stored in the server's blob store; failed calls.
#include "simharness.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzexception.h>
#include <srvlink2/crzproject.h>
#include <srvlink2/crzrelationdef.h>
#include <srvlink2/crzreposblob.h>
#include <srvlink2/crzrole.h>
#include <srvlink2/crzserver.h>

#include <afx/msgboxscript.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace srvlink2;
using simharness::anyOf;
using simharness::faultOf;

constexpr const char* kUser = "relations";
constexpr const char* kPassword = "r3lcache";
// These ids name the interface the simulated object is made with. The globals test narrows its
// object to that interface before using it, so the id must match the type given to _narrow.
constexpr const char* kDefinitionId = "IDL:IdlStubs/IReposRelationshipDefinition:1.0";
constexpr const char* kGlobalsId = "IDL:IdlStubs/IReposRelationshipDefinitionGlobalDefaults:1.0";

using simharness::control;

// A console that knows no project and that is always connected.
class QuietConsole : public ConsoleLink {
public:
    bool isConnected() override { return true; }
    // Nothing is ever listed, so the relationship definitions the manager holds in these tests are
    // those the tests add. The check for an empty list after a failed copy depends on this.
    std::vector<ZTObject> listRelationships(const CString&) override { return {}; }
    // Each call allocates a new array and keeps no pointer to it, so freeing it falls to the
    // caller.
    CStringArray* listProjects() override { return new CStringArray; }
    CString getObjectLocation(const CString&, const CString&, long) override { return CString(); }
    void objectDeleted(const CString&, const CString&, long) override {}
};

// A role description with storage and a stored procedure.
IdlStubs::RelationshipRoleInstanceAttributes RoleOf(const char* name)
{
    // Each storage and procedure field gets a non-empty value, because the copy test expects those
    // fields to arrive empty and could not otherwise tell clearing from never having been set. The
    // business object is filled in as the part that must survive. string_dup gives each member a
    // string of its own, which also lets the table name be built from a temporary.
    IdlStubs::RelationshipRoleInstanceAttributes role{};
    role.name = CORBA::string_dup(name);
    role.storage.table.owner = CORBA::string_dup("dbo");
    role.storage.table.name = CORBA::string_dup((std::string(name) + "_T").c_str());
    role.storage.instanceIdColumn = CORBA::string_dup("INST_ID");
    role.storage.statusColumn = CORBA::string_dup("STATUS");
    role.storedProcedure.owner = CORBA::string_dup("sp_owner");
    role.storedProcedure.name = CORBA::string_dup("SP");
    role.type.businessObject.name = CORBA::string_dup("Customer");
    role.type.businessObject.version = CORBA::string_dup("1.0.0");
    return role;
}

// Each test gets its own manager, connected to the simulated server under the account registered
// in SetUp. Tests script results and faults through control(), call the manager, then check its
// return value, its cache, the server's call journal and the message boxes.
class RelationCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The account is registered after the reset and before connect, which logs in with the
        // same user and password.
        control()->reset();
        control()->setAccount(kUser, kPassword);
        // SetConsole and SetConnectionProbe return what they replace. Both values are kept so that
        // TearDown can put them back for whichever test runs next.
        m_previousConsole = SetConsole(&m_console);
        m_previousProbe = CDataManager::SetConnectionProbe(nullptr);
        m_manager = std::make_unique<CMultiDataManager>();
        m_server =
            static_cast<CRZServer*>(m_manager->GetObjectA(QVOBJ_SERVER, simharness::servers().serverName().c_str(), 0));
        // A failed assertion here ends SetUp but TearDown still runs, which is why TearDown tests
        // m_server for null before disconnecting.
        ASSERT_NE(m_server, nullptr);
        ASSERT_EQ(m_server->connect(kUser, kPassword), 1);
        m_manager->SetCurrentProjectName("Sales", false);
    }

    void TearDown() override
    {
        // Order matters: cached definitions and blobs are released while the session is still
        // open, and the server object, which came from the manager, is disconnected before the
        // manager goes. The console is restored last because m_console is a member of this fixture
        // and must not stay installed once the fixture is destroyed.
        m_manager->ReleaseDefs();
        m_manager->releaseReposBlobs();
        if (m_server != nullptr)
            m_server->disconnect();
        m_manager.reset();
        CDataManager::SetConnectionProbe(m_previousProbe);
        SetConsole(m_previousConsole);
    }

    // The description the server gives of the copy's source: two roles.
    void scriptSourceDescription(const char* name)
    {
        // Scripts both server calls a copy makes: the description read from the source, then the
        // creation of the new definition. The creation result is a fixed object named Copy,
        // whatever attributes are sent, so tests that care about the attributes must look at the
        // journal.
        IdlStubs::RelationshipDefinitionInstanceAttributes desc{};
        desc.name = CORBA::string_dup(name);
        desc.isStatic = true;
        desc.dataSource.dbmsUrl = CORBA::string_dup("jdbc:oracle:thin:@127.0.0.1:1521:rel");
        desc.dataSource.login.loginName = CORBA::string_dup("relowner");
        desc.dataSource.login.password = CORBA::string_dup("dbpass");
        // The sequence has to be given its length before its elements are assigned; indexing past
        // the length is undefined.
        desc.roles.length(2);
        desc.roles[0] = RoleOf("Billing");
        desc.roles[1] = RoleOf("Shipping");
        control()->setResult("", "IgetRelationshipDefinitionDescription", anyOf(desc), SimControl::AnySeq());
        CORBA::Object_var created = control()->makeRepositoryObject(kDefinitionId, "Copy");
        control()->setResult("", "IcreateRelationshipDefinition", anyOf(created.in()), SimControl::AnySeq());
    }

    QuietConsole m_console;
    ConsoleLink* m_previousConsole = nullptr;
    std::function<bool()> m_previousProbe;
    std::unique_ptr<CMultiDataManager> m_manager;
    // Obtained from m_manager and not owned here, so it must not be used after the manager is
    // reset.
    CRZServer* m_server = nullptr;
    CMessageBoxScript m_boxes;
};

// The local source carries only a name. The two roles and the static flag found on the copy can
// therefore only have come from the description scripted on the server.
TEST_F(RelationCacheTest, ACopyOnTheServerHasTheRolesWithoutStorageOrProcedures)
{
    scriptSourceDescription("Source");
    CRZRelationDef source(CString("Source"), CString());
    CRZRelationDef* copy = m_manager->AddRelationshipDef(&source, "Copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsNew());
    EXPECT_EQ(m_manager->GetRelationshipDef("Copy"), copy);
    EXPECT_EQ(copy->getRoles(0).GetCount(), 2);
    EXPECT_EQ(copy->isStatic(), 1);

    // The source was asked for as (name, "1.0.0"); the server got the
    // description renamed, its roles emptied of tables and procedures.
    const IdlStubs::BOId* asked = nullptr;
    // Extracting to a const pointer leaves the value owned by the Any, so askedAny has to stay
    // alive as long as asked is read. The same holds for sentAny and sent below.
    CORBA::Any askedAny = simharness::lastArgument("IgetRelationshipDefinitionDescription", 0);
    ASSERT_TRUE(askedAny >>= asked);
    EXPECT_STREQ(asked->name.in(), "Source");
    EXPECT_STREQ(asked->version.in(), "1.0.0");
    const IdlStubs::RelationshipDefinitionInstanceAttributes* sent = nullptr;
    CORBA::Any sentAny = simharness::lastArgument("IcreateRelationshipDefinition", 0);
    ASSERT_TRUE(sentAny >>= sent);
    EXPECT_STREQ(sent->name.in(), "Copy");
    EXPECT_STREQ(sent->dataSource.login.password.in(), ""); // the journal keeps no password
    ASSERT_EQ(sent->roles.length(), 2u);
    // For Billing, for example, the table name goes in as Billing_T and must reach the server as
    // an empty string, while the business object name Customer is passed on unchanged.
    for (CORBA::ULong i = 0; i < sent->roles.length(); ++i) {
        const auto& role = sent->roles[i];
        SCOPED_TRACE(role.name.in());
        for (const char* field :
             {role.storage.table.owner.in(), role.storage.table.name.in(), role.storage.instanceIdColumn.in(),
              role.storage.statusColumn.in(), role.storedProcedure.owner.in(), role.storedProcedure.name.in()})
            EXPECT_STREQ(field, "");
        EXPECT_STREQ(role.type.businessObject.name.in(), "Customer");
    }
}

TEST_F(RelationCacheTest, AFailedCopyLeavesNothingCached)
{
    scriptSourceDescription("Source");
    CRZRelationDef source(CString("Source"), CString());
    // The first copy fails asking for the source, the second creating the copy.
    control()->setFault("IgetRelationshipDefinitionDescription", 1, faultOf("IQvServerError"));
    control()->setFault("IcreateRelationshipDefinition", 1, faultOf("IZtServerException"));
    // Attempt 1 stops at the description, so creation is never called. Attempt 2 gets its
    // description, then fails on the first creation call. That is why the creation count after the
    // loop is 1, not 2, and why a third attempt succeeds with both faults used up.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_EQ(m_manager->AddRelationshipDef(&source, "Copy"), nullptr);
        EXPECT_EQ(m_manager->GetRelationshipDef("Copy"), nullptr);
        EXPECT_TRUE(m_manager->RefreshRelationshipDefinitions(0)->IsEmpty());
    }
    EXPECT_EQ(simharness::callCount("IcreateRelationshipDefinition"), 1);
    EXPECT_EQ(m_boxes.GetCount(), 2); // each failure reported
    EXPECT_NE(m_manager->AddRelationshipDef(&source, "Copy"), nullptr);
}

// Argument 0 returns the held object and asks the server only when there is none; argument 1 asks
// again. The count therefore stays at 1 over two unforced calls and becomes 2 after the forced
// one.
TEST_F(RelationCacheTest, GlobalDefaultsAreHeldUntilForcedAndNoneAfterAnyFailure)
{
    CORBA::Object_var globals = control()->makeRepositoryObject(kGlobalsId, "Globals");
    IdlStubs::IReposRelationshipDefinitionGlobalDefaults_var defaults =
        IdlStubs::IReposRelationshipDefinitionGlobalDefaults::_narrow(globals.in());
    defaults->IsetDbmsURL("jdbc:sqlserver://127.0.0.1:1433");
    control()->setResult("", "IgetRelationshipDefinitionGlobalDefaults", anyOf(globals.in()), SimControl::AnySeq());

    CRZRelGlobalDefaults* first = m_manager->GetRelGlobalDefs(0);
    ASSERT_NE(first, nullptr);
    CString url, login, password;
    long type = 0;
    first->getGlobals(url, login, password, type);
    EXPECT_EQ(url, "jdbc:sqlserver://127.0.0.1:1433");
    EXPECT_EQ(m_manager->GetRelGlobalDefs(0), first);
    EXPECT_EQ(simharness::callCount("IgetRelationshipDefinitionGlobalDefaults"), 1);
    EXPECT_NE(m_manager->GetRelGlobalDefs(1), nullptr);
    EXPECT_EQ(simharness::callCount("IgetRelationshipDefinitionGlobalDefaults"), 2);

    // The information kind too gives none.
    for (CORBA::Long severity : {0, 1}) {
        // The failing call is a forced one made while defaults are already held. It must return
        // null and not fall back on the earlier object, at either severity.
        control()->setFault("IgetRelationshipDefinitionGlobalDefaults", 0, faultOf("IZtServerException", severity));
        EXPECT_EQ(m_manager->GetRelGlobalDefs(1), nullptr) << severity;
    }
}

TEST_F(RelationCacheTest, OnlyTheActiveStateCountsAsRunning)
{
    // State 6 shows that the state is compared as a whole and not tested as a bit mask: 6 & 4 is
    // non-zero, yet the expected answer is 0.
    const struct {
        CORBA::Long state;
        long expected;
    } cases[] = {{4, 1}, {8, 0}, {6, 0}, {0, 0}};
    for (const auto& c : cases) {
        control()->setResult("", "IgetRelationshipDefinitionState", anyOf(c.state), SimControl::AnySeq());
        EXPECT_EQ(m_manager->IgetRelationshipState("Xref", "1.0.0"), c.expected) << c.state;
    }
    const IdlStubs::BOId* asked = nullptr;
    CORBA::Any askedAny = simharness::lastArgument("IgetRelationshipDefinitionState", 0);
    ASSERT_TRUE(askedAny >>= asked);
    EXPECT_STREQ(asked->name.in(), "Xref");

    // A failure is reported quietly (no box for a system exception) and gives 0.
    control()->setFault("IgetRelationshipDefinitionState", 0, faultOf("TRANSIENT"));
    // The result 0 stands both for a definition that is not active and for a failed call, so a
    // caller cannot tell the two apart from the return value.
    EXPECT_EQ(m_manager->IgetRelationshipState("Xref", "1.0.0"), 0);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(RelationCacheTest, ObjectsAreFoundTestedAndDeletedByKindAndName)
{
    scriptSourceDescription("Source");
    CRZRelationDef source(CString("Source"), CString());
    CRZRelationDef* relation = m_manager->AddRelationshipDef(&source, "Copy");
    ASSERT_NE(relation, nullptr);
    CRZBusObjDef* bo = m_manager->GetBO("Customer", 1, 0);
    ASSERT_NE(bo, nullptr);

    // Each row is checked through GetObjectA and IsValidObject, which must agree. The server row
    // asks for the name Other and still expects m_server, so the name does not select a server.
    // The folder row uses a name that is cached as a relationship, which shows that kinds are not
    // mixed up.
    const struct {
        _E_QvObjType kind;
        const char* name;
        CRZObj* expected;
    } finds[] = {
        {QVOBJ_RELATIONSHIP, "Copy", relation},   {QVOBJ_RELATIONSHIP, "Ghost", nullptr},
        {QVOBJ_BUSINESS_OBJECT, "Customer", bo},  {QVOBJ_BUSINESS_OBJECT, "", nullptr},
        {QVOBJ_SERVER, "Other", m_server},        {QVOBJ_DB_CONNECTIONS, "DbConnections", nullptr},
        {QVOBJ_DB_CONNECTION, "jdbc:x", nullptr}, {QVOBJ_FOLDER, "Copy", nullptr},
    };
    for (const auto& f : finds) {
        SCOPED_TRACE(std::to_string(f.kind) + " " + f.name);
        EXPECT_EQ(m_manager->GetObjectA(f.kind, f.name, 0), f.expected);
        EXPECT_EQ(m_manager->IsValidObject(f.kind, f.name), f.expected ? 1 : 0);
    }
    EXPECT_EQ(m_manager->IsUnique(QVOBJ_RELATIONSHIP, "Copy"), 0);
    EXPECT_EQ(m_manager->IsUnique(QVOBJ_BUSINESS_OBJECT, "Customer"), 0);
    EXPECT_EQ(m_manager->IsUnique(QVOBJ_RELATIONSHIP, "Ghost"), 1);
    // Sales was made the current project name in SetUp, yet the name still counts as free: setting
    // the current name does not add a project to the cache.
    EXPECT_EQ(m_manager->IsUnique(QVOBJ_PROJECT, "Sales"), 1);
    EXPECT_EQ(m_manager->IsUnique(QVOBJ_FOLDER, "Copy"), 1);

    // A project made through the kind is new: deleting it never asks the
    // server; the server's own project is deleted there.
    CRZObj* made = m_manager->GetObjectA(QVOBJ_PROJECT, "Drafts", 0);
    // Unlike a relationship, where the unknown name Ghost gives null, asking for an unknown
    // project by kind creates and caches one. Use GetProject or IsUnique to find out whether a
    // project exists without adding it.
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsNew());
    EXPECT_EQ(m_manager->IsUnique(QVOBJ_PROJECT, "Drafts"), 0);
    EXPECT_EQ(m_manager->DeleteObject(QVOBJ_PROJECT, "Drafts", 1), 1);
    EXPECT_EQ(simharness::callCount("IdeleteProject"), 0);
    EXPECT_EQ(m_manager->GetProject("Drafts"), nullptr);

    EXPECT_EQ(m_manager->DeleteObject(QVOBJ_RELATIONSHIP, "Copy", 0), 1);
    EXPECT_EQ(m_manager->GetRelationshipDef("Copy"), nullptr);
    EXPECT_EQ(m_manager->DeleteObject(QVOBJ_RELATIONSHIP, "Copy", 0), 0); // not cached any more
    EXPECT_EQ(m_manager->DeleteObject(QVOBJ_BUSINESS_OBJECT, "Customer", 0), 1);
    EXPECT_EQ(m_manager->IsUnique(QVOBJ_BUSINESS_OBJECT, "Customer"), 1);
    EXPECT_EQ(m_manager->DeleteObject(QVOBJ_FOLDER, "Copy", 0), 0);
}

TEST_F(RelationCacheTest, DeletingABoundProjectAsksTheServerAndKeepsItWhenRefused)
{
    // The project is first created and saved through the session itself, so the server has
    // something to delete when the manager finally asks.
    IdlStubs::IReposProject_var created = m_server->GetISession()->IcreateProject("Shared");
    created->IsetContent(L"<Project/>");
    m_server->GetISession()->IsavePrj(created.in());
    CRZProject* bound = new CRZProject("Shared", m_server, RZ_STATE_BOUND);
    ASSERT_EQ(m_manager->GetProject("Shared"), nullptr);
    // The console lists no projects, so the bound one is put straight into the manager's map. From
    // here on it is reached through the cache, and after the successful deletion the pointer is
    // not used again.
    m_manager->GetProjects(0)->SetAt("Shared", bound); // as a console listing would add it

    control()->setFault("IdeleteProject", 1, faultOf("IQvServerError"));
    EXPECT_EQ(m_manager->DeleteProject("Shared", 1), 0);
    EXPECT_EQ(m_manager->GetProject("Shared"), bound);
    EXPECT_EQ(m_manager->DeleteProject("Shared", 1), 1);
    EXPECT_EQ(m_manager->GetProject("Shared"), nullptr);
    // The refused call counts as well: one faulted, one accepted.
    EXPECT_EQ(simharness::callCount("IdeleteProject"), 2);
    // A project that is not cached gives 1, whereas deleting an uncached relationship or blob
    // entry gives 0.
    EXPECT_EQ(m_manager->DeleteProject("Shared", 1), 1); // not cached: done already
}

TEST_F(RelationCacheTest, BlobEntriesAreStoredAndCachedUnderTypeAndId)
{
    // The zero in the middle would cut the data short if it were handled as a C string, which the
    // length check of 3 would catch; 255 checks that the highest byte value comes back unchanged.
    IdlStubs::byteArray bytes;
    bytes.length(3);
    bytes[0] = 1;
    bytes[1] = 0;
    bytes[2] = 255;
    CRZReposBlob* blob = m_manager->createReposBlob("Layout", "MapDocument", bytes, "caf\xc3\xa9");
    ASSERT_NE(blob, nullptr);
    // The id is copied out because it is still needed as a key after the entry has been deleted,
    // when blob may no longer be used.
    const CString id = blob->getID();
    EXPECT_FALSE(id.IsEmpty());
    EXPECT_EQ(blob->getComponentType(), "MapDocument");
    EXPECT_EQ(m_manager->getReposBlob("MapDocument", id), blob);
    EXPECT_EQ(m_manager->getReposBlobs()->GetCount(), 1);

    // What the server stored: the bytes and the text, read back.
    IdlStubs::IReposBlob_var stored = m_server->GetISession()->IretrieveReposBlob("MapDocument", id);
    stored->Iretrieve();
    IdlStubs::byteArray_var read = stored->IgetBlob();
    ASSERT_EQ(read->length(), 3u);
    EXPECT_EQ(read[2], 255);
    CORBA::WString_var text = stored->IgetText();
    EXPECT_EQ(idlorb::toUtf8(text.in()), "caf\xc3\xa9");
    // Bytes and text reach the server in a single save.
    EXPECT_EQ(simharness::callCount("Isave"), 1);

    // Another entry of the type has its own id and its own place.
    CRZReposBlob* other = m_manager->createReposBlob("Other", "MapDocument", bytes, "");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, blob);
    EXPECT_EQ(m_manager->getReposBlob("MapDocument", other->getID()), other);
    EXPECT_EQ(m_manager->getReposBlobs()->GetCount(), 2);

    // Forgetting the entry leaves the server's copy.
    EXPECT_EQ(m_manager->deleteReposBlob("MapDocument", id), 1);
    EXPECT_EQ(m_manager->deleteReposBlob("MapDocument", id), 0);
    EXPECT_EQ(m_manager->getReposBlob("MapDocument", id), nullptr);
    EXPECT_EQ(simharness::callCount("Idelete"), 0);
}

TEST_F(RelationCacheTest, AFailedBlobCallCachesNothing)
{
    IdlStubs::byteArray bytes;
    // One attempt per case; each fault hits the first call of its operation
    // that the attempt makes.
    const struct {
        const char* operation;
        CORBA::Long callNumber;
        const char* kind;
        CORBA::Long severity;
    } cases[] = {
        {"IcreateReposBlob", 1, "TRANSIENT", 0},
        {"IsetBlob", 1, "IQvServerError", 0},
        {"Isave", 1, "IZtServerException", 0},
        {"IsetText", 2, "IZtServerException", 1}, // an information: still nothing stored
    };
    // All faults are set before the first attempt, so call numbers run across attempts. Attempt 1
    // fails at creation and attempt 2 at IsetBlob, neither reaching IsetText. Attempt 3 makes the
    // first IsetText call and fails at Isave, so the fault meant for attempt 4 needs call number
    // 2. Changing the order of the cases, or of the calls inside createReposBlob, means working
    // these numbers out again.
    for (const auto& c : cases)
        control()->setFault(c.operation, c.callNumber, faultOf(c.kind, c.severity));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        EXPECT_EQ(m_manager->createReposBlob("Layout", "MapDocument", bytes, "text"), nullptr);
        EXPECT_EQ(m_manager->getReposBlobs()->GetCount(), 0);
    }
    // With every fault used up the same arguments succeed, so the failures came from the faults
    // and not from the empty byte array.
    EXPECT_NE(m_manager->createReposBlob("Layout", "MapDocument", bytes, "text"), nullptr);
}

} // namespace
