// The earlier generation's relationship definitions and roles as live views
// of the simulated server's: each edit reaches the server at once, in the
// order the server's journal keeps (a role created and added, its storage
// sent, the flags sent and the definition saved by the session), and a
// rename the server refuses as a duplicate reaches the caller with the
// server's own text.
#include "simharness.h"

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzexception.h>
#include <srvlink/crzrelationdef.h>
#include <srvlink/crzrole.h>
#include <srvlink/crzserver.h>

#include <afx/msgboxscript.h>
#include <idlorb/orb.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kRelUser = "operator";
constexpr const char* kRelPassword = "rel-pw";

using simharness::control;

// A definition the server's session keeps (made and saved through it).
void keepDefinition(IdlStubs::IReposSession_ptr session, const char* name)
{
    IdlStubs::BOId id;
    id.name = name;
    id.version = "1.0.0";
    IdlStubs::IReposRelationshipDefinition_var def = session->IcreateEmptyRelationshipDefinition(id);
    session->IsaveRel(def.in(), true);
}

// The relationship operations the server received from index from on.
std::vector<std::string> relationCalls(CORBA::ULong from)
{
    std::vector<std::string> out;
    SimControl::CallSeq_var j = control()->journal();
    for (CORBA::ULong i = from; i < j->length(); ++i) {
        const std::string repo = j[i].repositoryId.in();
        const std::string op = j[i].operation.in();
        if (repo.find("Relationship") != std::string::npos || op.find("Relationship") != std::string::npos ||
            op == "IsaveRel")
            out.push_back(op);
    }
    return out;
}

class EarlierRelation : public ::testing::Test {
protected:
    void SetUp() override
    {
        control()->reset();
        control()->setAccount(kRelUser, kRelPassword);
        m_server = std::make_unique<srvlink::CRZServer>(simharness::servers().serverName().c_str());
        ASSERT_EQ(m_server->connect(kRelUser, kRelPassword), 1);
        m_session = m_server->GetISession();
        keepDefinition(m_session, "CustomerXref");
        keepDefinition(m_session, "OrderXref");
    }
    void TearDown() override { m_server->disconnect(); }
    std::unique_ptr<srvlink::CRZServer> m_server;
    IdlStubs::IReposSession_ptr m_session = nullptr;
    CMessageBoxScript m_boxes;
};

TEST_F(EarlierRelation, EditsReachTheServerAtOnceAndSaveSavesThere)
{
    srvlink::CRZRelationDef def("CustomerXref", IdlStubs::IReposRelationshipDefinition::_nil(), m_server.get());
    const CORBA::ULong start = SimControl::CallSeq_var(control()->journal())->length();

    srvlink::CRZRole* role = def.createRole(CString("Billing"));
    ASSERT_NE(role, nullptr);
    role->setStorageSpecification("BILLING_T", "dbo", "INST_ID", "STATUS");
    def.isIdentity() = 1;
    EXPECT_EQ(def.Save(), 1);

    EXPECT_EQ(relationCalls(start),
              (std::vector<std::string>{"IgetRelationshipDefinition", "IcreateEmptyRelationshipRole", "IaddRole",
                                        "IgetInstanceAttributes", "IsetName", "IsetStorage", "IsetIsIdentity",
                                        "IsetIsStatic", "IsetIsCached", "IsaveRel"}));
    // What the server holds now.
    IdlStubs::BOId id;
    id.name = "CustomerXref";
    id.version = "1.0.0";
    IdlStubs::RelationshipDefinitionInstanceAttributes_var kept = m_session->IgetRelationshipDefinitionDescription(id);
    ASSERT_EQ(kept->roles.length(), 1u);
    EXPECT_STREQ(kept->roles[0].name.in(), "Billing");
    EXPECT_STREQ(kept->roles[0].storage.table.owner.in(), "dbo");
    EXPECT_STREQ(kept->roles[0].storage.table.name.in(), "BILLING_T");
    EXPECT_STREQ(kept->roles[0].storage.instanceIdColumn.in(), "INST_ID");
    EXPECT_STREQ(kept->roles[0].storage.statusColumn.in(), "STATUS");
    EXPECT_TRUE(kept->isIdentity);

    // A second role of the name is refused before any server call.
    const CORBA::ULong before = SimControl::CallSeq_var(control()->journal())->length();
    EXPECT_THROW(def.createRole(CString("Billing")), srvlink::CRZDuplicateEntityException);
    EXPECT_TRUE(relationCalls(before).empty());
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(EarlierRelation, ARenameTheServerRefusesAsADuplicateCarriesTheServersText)
{
    srvlink::CRZRelationDef def("OrderXref", IdlStubs::IReposRelationshipDefinition::_nil(), m_server.get());
    try {
        def.setName("CustomerXref");
        FAIL() << "the rename was not refused";
    } catch (const srvlink::CRZDuplicateEntityException& e) {
        EXPECT_EQ(std::string(e.getExceptionStr()), "a relationship definition named \"CustomerXref\" exists already");
    }
    EXPECT_STREQ(static_cast<const char*>(def.name(srvlink::RZ_NAME_FORM)), "OrderXref");
    // Another name is taken on the server.
    def.setName("OrderXref2");
    EXPECT_STREQ(static_cast<const char*>(def.name(srvlink::RZ_NAME_FORM)), "OrderXref2");
    IdlStubs::BOId id;
    id.name = "OrderXref2";
    id.version = "1.0.0";
    EXPECT_NO_THROW(IdlStubs::IReposRelationshipDefinition_var found = m_session->IgetRelationshipDefinition(id));
}

// The server-only data manager deletes a definition on the server unless the
// definition's own status word says it is new (made here, never saved): that
// one only leaves the cache, whatever its state; a saved one that runs is
// refused with a message.
TEST_F(EarlierRelation, DeletingADefinitionAsksItsOwnStatusWord)
{
    srvlink::CDataManager& manager = *srvlink::CDataManager::InitInstance();
    ASSERT_EQ(manager.LogToServer(simharness::servers().serverName().c_str(), kRelUser, kRelPassword), 1);
    ASSERT_NE(manager.GetRelationshipDefs(1), nullptr);
    srvlink::CRZRelationDef* listed = manager.GetRelationshipDef("OrderXref");
    ASSERT_NE(listed, nullptr);
    EXPECT_TRUE(listed->isSaved());
    srvlink::CRZRelationDef* fresh = manager.AddRelationshipDef(CString("FreshXref"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->isNew(), 1);
    const int deletes = simharness::callCount("IdeleteRelationshipDefinition");

    // New, even while running: no server call.
    fresh->SetObjectState(static_cast<_E_QvObjState>(3));
    EXPECT_TRUE(manager.DeleteRelationshipDef("FreshXref", 1));
    EXPECT_EQ(manager.GetRelationshipDef("FreshXref"), nullptr);
    // A listed definition whose word is set new goes the same way.
    srvlink::CRZRelationDef* customer = manager.GetRelationshipDef("CustomerXref");
    ASSERT_NE(customer, nullptr);
    customer->setStatusFlag(1);
    EXPECT_TRUE(manager.DeleteRelationshipDef("CustomerXref", 1));
    EXPECT_EQ(simharness::callCount("IdeleteRelationshipDefinition"), deletes);

    // Saved and running: refused with the message, kept.
    const int boxes = m_boxes.GetCount();
    listed->SetObjectState(static_cast<_E_QvObjState>(3));
    EXPECT_FALSE(manager.DeleteRelationshipDef("OrderXref", 1));
    EXPECT_EQ(m_boxes.GetCount(), boxes + 1);
    EXPECT_EQ(manager.GetRelationshipDef("OrderXref"), listed);
    // Saved and stopped: deleted on the server.
    listed->SetObjectState(static_cast<_E_QvObjState>(0));
    EXPECT_TRUE(manager.DeleteRelationshipDef("OrderXref", 1));
    EXPECT_EQ(simharness::callCount("IdeleteRelationshipDefinition"), deletes + 1);
    EXPECT_EQ(manager.GetRelationshipDef("OrderXref"), nullptr);
    manager.Disconnect(false);
}

} // namespace
