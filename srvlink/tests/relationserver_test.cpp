// Relationship definitions in server mode against the simulated server's
// definitions and roles: what a bound definition reads, starting and
// stopping it, its state, reverting the cached flag, renaming and untyping
// a role on the server, and the server's global defaults; failed calls.
#include "simharness.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzexception.h>
#include <srvlink2/crzrelationdef.h>
#include <srvlink2/crzrole.h>
#include <srvlink2/crzserver.h>

#include <afx/msgboxscript.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace srvlink2;

// The account set on the simulated server and the login in SetUp both use these two constants, so
// they cannot drift apart.
constexpr const char* kUser = "operator";
constexpr const char* kPassword = "s3cret";
// The repository id picks the kind of object the simulation makes. It has to name the interface
// that the reference is narrowed to afterwards, since narrowing to another one gives nil.
constexpr const char* kDefinitionId = "IDL:IdlStubs/IReposRelationshipDefinition:1.0";
constexpr const char* kGlobalsId = "IDL:IdlStubs/IReposRelationshipDefinitionGlobalDefaults:1.0";

using simharness::control;

// Every test gets a simulated server put back to its start and a connection of its own, so
// objects, faults and call counts do not carry over.
class RelationServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control()->reset();
        control()->setAccount(kUser, kPassword);
        // The probe answers yes without looking at any connection.
        CDataManager::SetConnectionProbe([] { return true; });
        m_server = std::make_unique<CRZServer>(simharness::servers().serverName().c_str());
        ASSERT_EQ(m_server->connect(kUser, kPassword), 1);
        // The wait keeps a test from starting before the listener is registered. A fatal failure
        // in SetUp skips the test body but still runs TearDown, which can rely on m_server because
        // it was assigned earlier.
        ASSERT_TRUE(m_server->WaitListenerRegistered(10000));
    }
    void TearDown() override
    {
        m_server->disconnect();
        // The probe is a static setting, so it is emptied here to keep it from reaching later
        // tests.
        CDataManager::SetConnectionProbe({});
    }

    // A server definition with a data source, flags and two roles.
    IdlStubs::IReposRelationshipDefinition_ptr NewDefinition(const char* name)
    {
        CORBA::Object_var obj = control()->makeRepositoryObject(kDefinitionId, name);
        // The _var types release their references at the end of the scope, on an early exit as
        // well.
        IdlStubs::IReposRelationshipDefinition_var def = IdlStubs::IReposRelationshipDefinition::_narrow(obj.in());
        IdlStubs::RelationshipDefinitionInstanceAttributes desc{};
        // A string member frees what it is given as a plain char pointer, so it gets a copy made
        // by string_dup.
        desc.name = CORBA::string_dup(name);
        desc.isIdentity = true;
        desc.isStatic = true;
        // Cached is the one flag that starts out false, so reverting it has to turn it on.
        desc.isCached = false;
        desc.dataSource.dbmsUrl = CORBA::string_dup("jdbc:oracle:thin:@127.0.0.1:1521:rel");
        desc.dataSource.dbmsType = 1;
        desc.dataSource.login.loginName = CORBA::string_dup("relowner");
        desc.dataSource.login.password = CORBA::string_dup("dbpass");
        // The description carries no roles at this point; they are added one by one below.
        def->IsetInstanceAttributes(desc);
        for (const char* roleName : {"Billing", "Shipping"}) {
            IdlStubs::IReposRelationshipRole_var role = def->IcreateEmptyRelationshipRole(roleName);
            IdlStubs::RelationshipRoleInstanceAttributes roleDesc{};
            roleDesc.name = CORBA::string_dup(roleName);
            roleDesc.storage.table.owner = CORBA::string_dup("dbo");
            // The table name is built from the role, as in Billing_T, so a test can tell whose
            // storage it has read.
            roleDesc.storage.table.name = CORBA::string_dup((std::string(roleName) + "_T").c_str());
            roleDesc.storage.instanceIdColumn = CORBA::string_dup("INST_ID");
            roleDesc.storage.statusColumn = CORBA::string_dup("STATUS");
            roleDesc.storedProcedure.owner = CORBA::string_dup("sp_owner");
            roleDesc.storedProcedure.name = CORBA::string_dup("SP");
            roleDesc.type.businessObject.name = CORBA::string_dup("Customer");
            roleDesc.type.businessObject.version = CORBA::string_dup("1.0.0");
            roleDesc.type.serverManagedIds = true;
            roleDesc.type.isStringData = false;
            // A CORBA sequence starts empty, and its length has to be set before an element is
            // reached by index.
            roleDesc.type.attributes.length(1);
            roleDesc.type.attributes[0].name = CORBA::string_dup("Id");
            roleDesc.type.attributes[0].isKey = true;
            roleDesc.type.attributes[0].column.columnName = CORBA::string_dup("ID");
            roleDesc.type.attributes[0].column.dataType = CORBA::string_dup("VARCHAR");
            roleDesc.type.attributes[0].column.length = 20;
            // The role is filled before it is added to the definition.
            role->IsetInstanceAttributes(roleDesc);
            def->IaddRole(role.in());
        }
        // Gives the reference to the caller without releasing it. The caller has to put it into a
        // _var, as the tests do.
        return def._retn();
    }

    std::unique_ptr<CRZServer> m_server;
    CMessageBoxScript m_boxes;
};

TEST_F(RelationServerTest, ABoundDefinitionReadsItsSettingsAndRunsOnTheServer)
{
    IdlStubs::IReposRelationshipDefinition_var ref = NewDefinition("CustomerXref");
    CRZRelationDef def("CustomerXref", ref.in(), m_server.get());
    // A definition bound to a server object counts as new yet not modified, although its settings
    // have just been filled in.
    EXPECT_TRUE(def.IsNew());
    EXPECT_FALSE(def.IsModified());
    EXPECT_EQ(def.GetServer(), m_server.get());
    EXPECT_STREQ(def.getDBMSUrl(), "jdbc:oracle:thin:@127.0.0.1:1521:rel");
    EXPECT_STREQ(def.getLoginName(), "relowner");
    EXPECT_STREQ(def.getLoginPassword(), "dbpass");
    EXPECT_EQ(def.getDBMSType(), 0); // the server counts from 1
    EXPECT_EQ(def.isIdentity(), 1);
    EXPECT_EQ(def.isStatic(), 1);
    EXPECT_EQ(def.isCached(), 0);
    EXPECT_EQ(def.GetObjectState(), static_cast<_E_QvObjState>(0));

    // The state is asked for again after each command and compared then: 3 after starting and 2
    // after stopping, against 0 at the beginning.
    EXPECT_EQ(def.Run(), 1);
    EXPECT_EQ(def.RefreshObjectState(), 1);
    EXPECT_EQ(def.GetObjectState(), static_cast<_E_QvObjState>(3));
    EXPECT_EQ(def.Stop(), 1);
    EXPECT_EQ(def.RefreshObjectState(), 1);
    EXPECT_EQ(def.GetObjectState(), static_cast<_E_QvObjState>(2));

    def.RevertCached();
    EXPECT_EQ(def.isCached(), 1);
    // Asks the server itself, so the new flag was stored there and not only in the definition.
    EXPECT_TRUE(ref->IgetIsCached());
    EXPECT_EQ(m_boxes.GetCount(), 0);

    // The server's description of a role: storage, procedure and type.
    IdlStubs::RelationshipDefinitionInstanceAttributes_var desc = ref->IgetInstanceAttributes();
    // Stops the test if the roles are missing, as the next lines index into them.
    ASSERT_EQ(desc->roles.length(), 2u);
    CRZRole* role = def.createRole(desc->roles[0]);
    EXPECT_FALSE(def.IsModified());
    CString table, owner, idColumn, statusColumn;
    role->getStorageSpecification(table, owner, idColumn, statusColumn);
    EXPECT_STREQ(table, "Billing_T");
    auto* type = dynamic_cast<CRZRoleBO*>(role->getRoleType());
    ASSERT_NE(type, nullptr);
    EXPECT_STREQ(type->getBusinessObjectName(), "Customer");
    EXPECT_EQ(desc->roles[0].type.attributes.length(), 1u);
    EXPECT_EQ(type->getAuxiliaryAttributes().GetCount(), 0);
    // The one attribute was marked as a key, so it has to land in the key map and leave the
    // auxiliary one empty.
    EXPECT_EQ(type->getKeyAttributes().GetCount(), 1);
    EXPECT_EQ(role->getZTManaged(), 1);
    // The uniqueness of role names also holds for roles that come from a server description.
    EXPECT_THROW(def.createRole(desc->roles[0]), CRZDuplicateEntityException);

    // Built from the description alone: the same settings, no server calls.
    CRZRelationDef described("CustomerXref", "1.0.0", desc.in(), m_server.get());
    EXPECT_EQ(described.getDBMSType(), 0);
    EXPECT_EQ(described.isIdentity(), 1);
    EXPECT_EQ(described.isStatic(), 1);
    EXPECT_STREQ(described.getLoginPassword(), "dbpass");
    // Unlike the definition bound to a reference, this one does not count as new.
    EXPECT_FALSE(described.IsNew());
}

TEST_F(RelationServerTest, FailedCallsAreReportedAndChangeNothing)
{
    IdlStubs::IReposRelationshipDefinition_var ref = NewDefinition("CustomerXref");
    CRZRelationDef def("CustomerXref", ref.in(), m_server.get());

    // The number of the call that fails (the constructor asked for the state once).
    struct Case {
        const char* operation;
        int callNumber;
        const char* kind;
        std::function<int()> call;
    } cases[] = {
        {"Istart", 1, "IQvServerError", [&] { return def.Run(); }},
        {"Istop", 1, "TRANSIENT", [&] { return def.Stop(); }},
        {"IgetState", 2, "IQvServerError", [&] { return def.RefreshObjectState(); }},
        {"IsetIsCached", 1, "IQvServerError",
         [&] {
             // Reverting is judged by the flag, so the call hands that back. It starts at 0 and
             // has to be 0 still after the failure.
             def.RevertCached();
             return def.isCached();
         }},
    };
    for (const Case& c : cases) {
        control()->setFault(c.operation, c.callNumber, simharness::faultOf(c.kind));
        const int before = m_boxes.GetCount();
        EXPECT_EQ(c.call(), 0) << c.operation;
        // Each failure shows exactly one box, whether the server reported an error or the call
        // itself broke down.
        EXPECT_EQ(m_boxes.GetCount(), before + 1) << c.operation;
    }
    // The failed change did not reach the server either.
    EXPECT_FALSE(ref->IgetIsCached());

    // An information from the server keeps the success value.
    control()->setFault("Istart", 2, simharness::faultOf("IZtServerException", 1));
    // This is the second Istart, since the failing case above made the first. An information is
    // not an error, so the result stays 1.
    EXPECT_EQ(def.Run(), 1);

    // No server definition: nothing is called, nothing shown.
    CRZRelationDef local(CString("Local"), CString("/nowhere"));
    const int before = m_boxes.GetCount();
    // The result is the same 0 as for a failed call; only the missing box tells the two apart.
    EXPECT_EQ(local.Run(), 0);
    EXPECT_EQ(local.Stop(), 0);
    EXPECT_EQ(local.RefreshObjectState(), 0);
    EXPECT_EQ(m_boxes.GetCount(), before);
}

TEST_F(RelationServerTest, RolesAreRenamedAndUntypedOnTheServer)
{
    IdlStubs::IReposRelationshipDefinition_var ref = NewDefinition("CustomerXref");
    CRZRelationDef def("CustomerXref", ref.in(), m_server.get());
    IdlStubs::IReposRelationshipRole_var serverRole = def.getIRole("Billing");
    ASSERT_FALSE(CORBA::is_nil(serverRole.in()));
    // Built directly and not through createRole, so the test deletes it itself further down.
    CRZRole* role = new CRZRole("Billing", &def, serverRole.in());
    CString table, owner, idColumn, statusColumn;
    role->getStorageSpecification(table, owner, idColumn, statusColumn);
    EXPECT_STREQ(table, "Billing_T");
    // The role took its storage from the server but not its type, although the server has one. The
    // next line therefore sets a type, so that there is something to remove.
    EXPECT_EQ(role->getRoleType(), nullptr);
    role->setRoleBOType("Customer", "1.0.0");

    def.renameRole("Billing", "Invoicing", role);
    // Asks the server by the new name, which shows that the role can be found under it and not
    // just that its label changed.
    IdlStubs::IReposRelationshipRole_var moved = ref->IgetRole("Invoicing");
    CORBA::String_var renamed = moved->IgetName();
    EXPECT_STREQ(renamed.in(), "Invoicing");
    EXPECT_THROW(ref->IgetRole("Billing"), IdlStubs::IQvServerError);

    // A failed untyping keeps the type; a good one empties it on the server.
    control()->setFault("IsetType", 1, simharness::faultOf("IQvServerError"));
    EXPECT_THROW(role->removeRoleType(), CRZException);
    // The type is kept until the server has agreed, so after a failure both sides still match and
    // the call can be repeated, as the next line does.
    EXPECT_NE(role->getRoleType(), nullptr);
    role->removeRoleType();
    EXPECT_EQ(role->getRoleType(), nullptr);
    // Read through the reference from before the renaming, which still leads to the same role.
    IdlStubs::RelationshipRoleInstanceAttributes_var after = serverRole->IgetInstanceAttributes();
    EXPECT_STREQ(after->type.businessObject.name.in(), "");
    EXPECT_EQ(after->type.attributes.length(), 0u);
    delete role;

    // A failed read while the definition is bound becomes CRZException.
    control()->setFault("IgetInstanceAttributes", 0, simharness::faultOf("TRANSIENT"));
    EXPECT_THROW(CRZRelationDef("Broken", ref.in(), m_server.get()), CRZException);
    // Failures in this test have to come as exceptions. Any message box counts as an error, and
    // its text is printed to show which one it was.
    for (const auto& box : m_boxes.GetBoxes())
        ADD_FAILURE() << box.text;
}

TEST_F(RelationServerTest, GlobalDefaultsKeepTheServersTypeAndOnlyWhatWasStored)
{
    CORBA::Object_var obj = control()->makeRepositoryObject(kGlobalsId, "Globals");
    IdlStubs::IReposRelationshipDefinitionGlobalDefaults_var ref =
        IdlStubs::IReposRelationshipDefinitionGlobalDefaults::_narrow(obj.in());
    ref->IsetDbmsURL("jdbc:a");
    ref->IsetDbmsType(1);
    CRZRelGlobalDefaults globals(ref.in());
    CString url, login, password;
    // A start value that differs from the expected one, so the check below fails if the type is
    // never filled in.
    long type = -1;
    globals.getGlobals(url, login, password, type);
    EXPECT_STREQ(url, "jdbc:a");
    // The type passes unchanged in both directions here, 1 read as 1 and 3 stored as 3, while a
    // bound definition turns the server's 1 into 0.
    EXPECT_EQ(type, 1);

    globals.setGlobals("jdbc:b", "user", "pw", 3);
    globals.getGlobals(url, login, password, type);
    EXPECT_STREQ(password, "pw");
    EXPECT_EQ(ref->IgetDbmsType(), 3);
    // The journal keeps no password.
    const CORBA::Any journalledArgument = simharness::lastArgument("IsetDbmsPassword", 0);
    // The extracted text still belongs to the Any, so that object has to live as long as this
    // pointer is used.
    const char* journalled = nullptr;
    EXPECT_TRUE(journalledArgument >>= journalled);
    EXPECT_STREQ(journalled, "");

    control()->setFault("Isave", 0, simharness::faultOf("IQvServerError"));
    // The failure is placed in the final saving step, and the caller learns of it as CRZException.
    EXPECT_THROW(globals.setGlobals("jdbc:c", "other", "pw2", 2), CRZException);
    globals.getGlobals(url, login, password, type);
    // The values from the last successful call are kept: url and type are those of the second set,
    // not of the one that failed.
    EXPECT_STREQ(url, "jdbc:b");
    EXPECT_EQ(type, 3);
}

} // namespace
