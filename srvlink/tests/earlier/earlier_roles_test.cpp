// The earlier generation's roles, role types and role attributes as views of
// the simulated server's: each setter reaches the server's role first and
// the local copy changes only once the server took the change; the
// definition's status word follows the edits; refusals reach the caller
// with the server's text and leave the local copy as it was.
#include "simharness.h"

#include <srvlink/crzexception.h>
#include <srvlink/crzrelationdef.h>
#include <srvlink/crzrole.h>
#include <srvlink/crzserver.h>

#include "srvlinkres.h"

#include <afx/msgboxscript.h>
#include <idlorb/orb.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr const char* kRoleUser = "designer";
constexpr const char* kRolePassword = "roles-pw";

using simharness::control;

// A fault raised by the next call of operation only (the server counts an
// operation's calls since its last reset, as its journal does).
void roleFault(const char* operation, const char* kind, const char* message, long code, long severity = 0)
{
    SimControl::CallSeq_var j = control()->journal();
    CORBA::Long calls = 0;
    for (CORBA::ULong i = 0; i < j->length(); ++i)
        if (std::string(j[i].operation.in()) == operation && std::string(j[i].objectName.in()) != "<callback>")
            ++calls;
    SimControl::Fault f;
    f.kind = kind;
    f.message = idlorb::dupWideUtf8(message);
    f.errorCode = code;
    f.severity = severity;
    f.detailCode = 0;
    control()->setFault(operation, calls + 1, f);
}

// The relationship operations the server received from index from on (the
// session's listener registration runs on a thread of its own meanwhile).
std::vector<std::string> roleCalls(CORBA::ULong from)
{
    std::vector<std::string> out;
    SimControl::CallSeq_var j = control()->journal();
    for (CORBA::ULong i = from; i < j->length(); ++i) {
        const std::string repo = j[i].repositoryId.in();
        const std::string op = j[i].operation.in();
        if (std::string(j[i].objectName.in()) != "<callback>" &&
            (repo.find("Relationship") != std::string::npos || op.find("Rel") != std::string::npos))
            out.push_back(op);
    }
    return out;
}

CORBA::ULong journalLength()
{
    return SimControl::CallSeq_var(control()->journal())->length();
}

IdlStubs::BOId relationId(const char* name)
{
    IdlStubs::BOId id;
    id.name = name;
    id.version = "1.0.0";
    return id;
}

class EarlierRoles : public ::testing::Test {
protected:
    void SetUp() override
    {
        control()->reset();
        control()->setAccount(kRoleUser, kRolePassword);
        m_server = std::make_unique<srvlink::CRZServer>(simharness::servers().serverName().c_str());
        ASSERT_EQ(m_server->connect(kRoleUser, kRolePassword), 1);
        m_session = m_server->GetISession();
        IdlStubs::IReposRelationshipDefinition_var def =
            m_session->IcreateEmptyRelationshipDefinition(relationId("ContactXref"));
        m_session->IsaveRel(def.in(), true);
        m_def = std::make_unique<srvlink::CRZRelationDef>("ContactXref", IdlStubs::IReposRelationshipDefinition::_nil(),
                                                          m_server.get());
        m_def->setStatusFlag(0);
        m_role = m_def->createRole(CString("Sap"));
        ASSERT_NE(m_role, nullptr);
    }
    void TearDown() override
    {
        m_def.reset();
        m_server->disconnect();
    }
    // The role as the server holds it now.
    IdlStubs::RelationshipRoleInstanceAttributes served(const char* role = "Sap")
    {
        IdlStubs::RelationshipDefinitionInstanceAttributes_var kept =
            m_session->IgetRelationshipDefinitionDescription(relationId("ContactXref"));
        for (CORBA::ULong i = 0; i < kept->roles.length(); ++i)
            if (std::string(kept->roles[i].name.in()) == role)
                return kept->roles[i];
        ADD_FAILURE() << "the server has no role " << role;
        return IdlStubs::RelationshipRoleInstanceAttributes();
    }
    std::unique_ptr<srvlink::CRZServer> m_server;
    IdlStubs::IReposSession_ptr m_session = nullptr;
    std::unique_ptr<srvlink::CRZRelationDef> m_def;
    srvlink::CRZRole* m_role = nullptr;
    CMessageBoxScript m_boxes;
};

TEST_F(EarlierRoles, EachEditReachesTheServersRoleAndMarksTheDefinition)
{
    // The earlier definition has no run-time class of its own.
    EXPECT_EQ(m_def->GetRuntimeClass(), RUNTIME_CLASS(srvlink::CRZObj));
    EXPECT_EQ(m_def->getStatusFlag(), 2) << "the new role made the definition modified";
    EXPECT_EQ(m_role->isNew(), 1);
    ASSERT_EQ(m_def->Save(), 1);
    EXPECT_TRUE(m_def->isSaved());
    EXPECT_EQ(m_role->isNew(), 0) << "the server's role is saved with its definition";
    // A rename to its own name sends nothing and changes nothing.
    const CORBA::ULong same = journalLength();
    m_def->setName("ContactXref");
    EXPECT_TRUE(roleCalls(same).empty());
    EXPECT_TRUE(m_def->isSaved());

    const CORBA::ULong start = journalLength();
    m_role->setStoredProcedureSpecification("dbo", "sp_contact");
    srvlink::CRZRoleBO* type = m_role->setRoleBOType("Contact", "2.0.0");
    ASSERT_NE(type, nullptr);
    srvlink::CRZRoleBOAttr* key = type->addBOAttr("ContactId", 1);
    srvlink::CRZRoleBOAttr* aux = type->addBOAttr("Phone", 0);
    ASSERT_NE(key, nullptr);
    ASSERT_NE(aux, nullptr);
    key->setColumnInfo("CONTACT_ID", "ignored", 99);
    EXPECT_EQ(aux->setKey(1), 1);
    EXPECT_EQ(roleCalls(start),
              (std::vector<std::string>{"IsetSproc", "IsetType", "IaddBOAttr", "IgetRoleBOAttr", "IaddBOAttr",
                                        "IgetRoleBOAttr", "IupdateBOAttr", "IupdateBOAttr"}));
    EXPECT_EQ(m_def->getStatusFlag(), 2);

    IdlStubs::RelationshipRoleInstanceAttributes kept = served();
    EXPECT_STREQ(kept.storedProcedure.owner.in(), "dbo");
    EXPECT_STREQ(kept.storedProcedure.name.in(), "sp_contact");
    EXPECT_STREQ(kept.type.businessObject.name.in(), "Contact");
    EXPECT_STREQ(kept.type.businessObject.version.in(), "2.0.0");
    ASSERT_EQ(kept.type.attributes.length(), 2u);
    EXPECT_STREQ(kept.type.attributes[0].name.in(), "ContactId");
    EXPECT_STREQ(kept.type.attributes[0].column.columnName.in(), "CONTACT_ID");
    EXPECT_STREQ(kept.type.attributes[0].column.dataType.in(), "") << "the type argument is not sent";
    EXPECT_EQ(kept.type.attributes[0].column.length, -1);
    EXPECT_TRUE(kept.type.attributes[1].isKey);
    EXPECT_EQ(key->getColumnName(), CString("CONTACT_ID"));
    EXPECT_EQ(aux->isKey(), 1);

    // Neither the managed flag nor an attribute's setters make the
    // definition modified; removing an attribute does.
    ASSERT_EQ(m_def->Save(), 1);
    m_role->setZTManaged(1);
    EXPECT_TRUE(served().type.serverManagedIds);
    EXPECT_EQ(m_role->getZTManaged(), 1);
    EXPECT_EQ(key->setKey(1), 1);
    EXPECT_TRUE(m_def->isSaved());
    type->removeBOAttr(aux);
    EXPECT_EQ(served().type.attributes.length(), 1u);
    EXPECT_EQ(type->getAuxiliaryAttributes().GetCount(), 0);
    EXPECT_EQ(m_def->getStatusFlag(), 2);

    // A string-data type replaces the business object type on both sides.
    ASSERT_NE(m_role->setStringDataType(), nullptr);
    EXPECT_TRUE(served().type.isStringData);
    EXPECT_EQ(dynamic_cast<srvlink::CRZRoleBO*>(m_role->getRoleType()), nullptr);
    m_role->removeRoleType();
    EXPECT_EQ(m_role->getRoleType(), nullptr);
    EXPECT_FALSE(served().type.isStringData);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// What a refused edit leaves: the server's text in the exception, the local
// copy as it was.
TEST_F(EarlierRoles, ARefusedEditChangesNothingHere)
{
    srvlink::CRZRoleBO* type = m_role->setRoleBOType("Contact", "1.0.0");
    srvlink::CRZRoleBOAttr* attr = type->addBOAttr("ContactId", 1);
    attr->setColumnInfo("CONTACT_ID", "", 0);
    ASSERT_EQ(m_def->Save(), 1);

    struct Case {
        const char* name;
        const char* operation;
        std::function<void()> edit;
        std::function<void()> unchanged;
    };
    const Case cases[] = {
        {"a new type", "IsetType", [&] { m_role->setRoleBOType("Order", "1.0.0"); },
         [&] {
             auto* kept = dynamic_cast<srvlink::CRZRoleBO*>(m_role->getRoleType());
             ASSERT_NE(kept, nullptr);
             EXPECT_EQ(kept, type);
             EXPECT_EQ(kept->getBusinessObjectName(), CString("Contact"));
         }},
        {"string data", "IsetType", [&] { m_role->setStringDataType(); },
         [&] { EXPECT_EQ(m_role->getRoleType(), type); }},
        {"a column name", "IupdateBOAttr", [&] { attr->setColumnInfo("OTHER_ID", "", 0); },
         [&] { EXPECT_EQ(attr->getColumnName(), CString("CONTACT_ID")); }},
        {"an attribute name", "IupdateBOAttr", [&] { attr->setName("Id"); },
         [&] { EXPECT_EQ(attr->name(), CString("ContactId")); }},
        {"a stored procedure", "IsetSproc", [&] { m_role->setStoredProcedureSpecification("dbo", "sp_x"); },
         [&] {
             CString owner, name;
             m_role->getStoredProcedureSpecification(owner, name);
             EXPECT_EQ(name, CString(""));
         }},
        {"a new attribute", "IaddBOAttr", [&] { type->addBOAttr("Email", 0); },
         [&] { EXPECT_EQ(type->getAuxiliaryAttributes().GetCount(), 0); }},
        {"a removed attribute", "IremoveBOAttr", [&] { type->removeBOAttr(attr); },
         [&] { EXPECT_EQ(type->getKeyAttributes().GetCount(), 1); }},
        {"a removed role", "IremoveRole", [&] { m_def->deleteRole("Sap"); },
         [&] { EXPECT_EQ(m_def->getRoles(0).GetCount(), 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        roleFault(c.operation, "IQvServerError", "the repository is locked", 2100);
        try {
            c.edit();
            ADD_FAILURE() << "the edit was not refused";
        } catch (const srvlink::CRZException& e) {
            EXPECT_EQ(std::string(e.getExceptionStr()), "the repository is locked");
        }
        c.unchanged();
        EXPECT_TRUE(m_def->isSaved()) << "a refused edit does not make the definition modified";
    }
    // A key flag the server refuses answers 0 and shows nothing; the
    // server's own refusal of an unknown attribute name does the same to a
    // rename.
    roleFault("IupdateBOAttr", "IQvServerError", "locked", 2100);
    EXPECT_EQ(attr->setKey(0), 0);
    EXPECT_EQ(attr->isKey(), 1);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(EarlierRoles, RolesFromAnotherRoleAndRenamesGoThroughTheServer)
{
    m_role->setStorageSpecification("SAP_T", "dbo", "IID", "ST");
    m_role->setRoleBOType("Contact", "1.0.0")->addBOAttr("ContactId", 1);

    // From a source role: the type travels, the storage does not.
    srvlink::CRZRole* copy = m_def->createRole(CString("Siebel"), m_role);
    ASSERT_NE(copy, nullptr);
    IdlStubs::RelationshipRoleInstanceAttributes kept = served("Siebel");
    EXPECT_STREQ(kept.type.businessObject.name.in(), "Contact");
    EXPECT_EQ(kept.type.attributes.length(), 1u);
    EXPECT_STREQ(kept.storage.table.name.in(), "");
    auto* copiedType = dynamic_cast<srvlink::CRZRoleBO*>(copy->getRoleType());
    ASSERT_NE(copiedType, nullptr);
    EXPECT_EQ(copiedType->getKeyAttributes().GetCount(), 1);

    // A second role of a name the server holds is refused there with its
    // text, and nothing is kept here.
    try {
        m_def->createRole(CString("Siebel"), m_role);
        FAIL() << "the duplicate role was kept";
    } catch (const srvlink::CRZDuplicateEntityException& e) {
        EXPECT_EQ(std::string(e.getExceptionStr()), "the relationship \"ContactXref\" has a role \"Siebel\" already");
    }
    EXPECT_EQ(m_def->getRoles(0).GetCount(), 2);

    // A rename: the server's role takes the name and the map its new key.
    copy->setName("Crm");
    void* held = nullptr;
    EXPECT_TRUE(m_def->getRoles(0).Lookup("Crm", held));
    EXPECT_EQ(held, copy);
    EXPECT_STREQ(served("Crm").type.businessObject.name.in(), "Contact");
    // A rename to a name held here is refused before any server call.
    const CORBA::ULong before = journalLength();
    EXPECT_THROW(copy->setName("Sap"), srvlink::CRZDuplicateEntityException);
    EXPECT_TRUE(roleCalls(before).empty());
    // One the server refuses leaves the role and the map as they were, and
    // the server's role under its old name.
    roleFault("IsetName", "IQvServerError", "the name is reserved", 2206);
    try {
        copy->setName("Erp");
        FAIL() << "the rename was not refused";
    } catch (const srvlink::CRZDuplicateEntityException& e) {
        EXPECT_EQ(std::string(e.getExceptionStr()), "the name is reserved");
    }
    EXPECT_STREQ(static_cast<const char*>(copy->name(srvlink::RZ_NAME_FORM)), "Crm");
    EXPECT_TRUE(m_def->getRoles(0).Lookup("Crm", held));
    EXPECT_FALSE(m_def->getRoles(0).Lookup("Erp", held));
    EXPECT_STREQ(served("Crm").name.in(), "Crm");

    // A role deleted here is deleted on the server; an unknown one is
    // refused before any server call.
    EXPECT_EQ(m_def->deleteRole("Crm"), 1);
    EXPECT_EQ(served().name.in(), std::string("Sap"));
    IdlStubs::RelationshipDefinitionInstanceAttributes_var after =
        m_session->IgetRelationshipDefinitionDescription(relationId("ContactXref"));
    EXPECT_EQ(after->roles.length(), 1u);
    EXPECT_THROW(m_def->deleteRole("Crm"), srvlink::CRZException);
}

TEST_F(EarlierRoles, TheDataSourceFlagsWhatChangedAndSaveKeepsTheStatusOnAnInformation)
{
    srvlink::DBMSProperties props;
    props.m_strURL = "jdbc:one";
    props.m_nType = 2;
    props.m_strLogin = "rel";
    props.m_strPassword = "first";
    m_def->setDBMSProperties(props);
    // Someone else changes the login on the server; a change of the URL
    // alone leaves the login the server holds.
    IdlStubs::IReposRelationshipDefinition_var def = m_session->IgetRelationshipDefinition(relationId("ContactXref"));
    IdlStubs::RelationshipDefExtra_var other = def->IgetDataSource();
    other->login.loginName = "admin";
    other->dbmsUrlUnchanged = other->dbmsTypeUnchanged = other->login.passwordUnchanged = true;
    other->login.loginNameUnchanged = false;
    def->IsetDataSource(other.in());
    props.m_strURL = "jdbc:two";
    m_def->setDBMSProperties(props);
    IdlStubs::RelationshipDefExtra_var now = def->IgetDataSource();
    EXPECT_STREQ(now->dbmsUrl.in(), "jdbc:two");
    EXPECT_EQ(now->dbmsType, 3) << "the server counts types from 1";
    EXPECT_STREQ(now->login.loginName.in(), "admin");
    EXPECT_STREQ(now->login.password.in(), "first");
    EXPECT_EQ(m_def->getDBMSUrl(), CString("jdbc:two"));

    // An information in place of the save's answer is shown, counts as
    // done and keeps the status word.
    roleFault("IsaveRel", "IZtServerException", "saved with warnings", 7, 1);
    const int status = m_def->getStatusFlag();
    EXPECT_EQ(m_def->Save(), 1);
    EXPECT_EQ(m_def->getStatusFlag(), status);
    EXPECT_EQ(m_boxes.GetCount(), 1);
    // A refusal is shown and fails.
    roleFault("IsaveRel", "IQvServerError", "no room", 2100);
    EXPECT_EQ(m_def->Save(), 0);
    EXPECT_EQ(m_def->getStatusFlag(), status);
}

} // namespace
