// The pending edits of relationship instances and their saving, against the
// simulated server through the relationship service: each change state as
// the server calls it makes (a table, each case on freshly retrieved
// instances), what stays pending when a call fails, and that a failed call
// is not made twice.
#include "rkfixture.h"
#include "simharness.h"

#include <relkeepercore/crkpedits.h>
#include <relkeepercore/cretrievequery.h>

#include <srvlink/crzrelationdef.h>
#include <srvlink/crzrelinst.h>
#include <srvlink/crzrelservice.h>
#include <srvlink/crzrole.h>
#include <srvlink/crzserver.h>

#include <adapterkit/boattrtype.h>
#include <adapterkit/busobjspec.h>
#include <adapterkit/busobjspecdirectory.h>
#include <adapterkit/qvversion.h>

#include <afx/msgboxscript.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace srvlink;
using relkeeper::CRKPEdits;
using simharness::control;

constexpr const char* kUser = "ops";
constexpr const char* kPassword = "pw with blanks -r";
constexpr const char* kRel = "CustXref";

// Instance 1: SAP S-1, Siebel E-1; instance 2: SAP S-2, Siebel E-2 and E-3;
// instance 3: SAP S-4 deactivated.
constexpr const char* kSeed = "1\tSAP\t0\t2023-12-01 09:00:00\tS-1\n"
                              "1\tSiebel\t0\t2023-12-01 09:00:00\tE-1\n"
                              "2\tSAP\t0\t2023-12-02 09:00:00\tS-2\n"
                              "2\tSiebel\t0\t2023-12-02 09:00:00\tE-2\n"
                              "2\tSiebel\t0\t2023-12-03 09:00:00\tE-3\n"
                              "3\tSAP\t0\t2023-12-04 09:00:00\tS-4\n"
                              "3\tSAP\t1\t2023-12-05 09:00:00\tS-4\n";

class RelDef : public CRZRelationDef {
public:
    // Two roles of plain string data, as a server describes them.
    RelDef() : CRZRelationDef(kRel, IdlStubs::IReposRelationshipDefinition::_nil(), nullptr)
    {
        for (const char* name : {"SAP", "Siebel"}) {
            IdlStubs::RelationshipRoleInstanceAttributes desc{};
            desc.name = name;
            desc.type.isStringData = true;
            createRole(desc);
        }
    }
    CRZRole* Role(const char* pszName) const
    {
        void* pRole = nullptr;
        getRoles(0).Lookup(pszName, pRole);
        return static_cast<CRZRole*>(pRole);
    }
};

using rktest::CallsSince;
using rktest::JournalLength;

class RelkeeperEdits : public ::testing::Test {
protected:
    void SetUp() override { Connect(); }
    void TearDown() override { Disconnect(); }

    void Connect()
    {
        control()->reset();
        control()->setAccount(kUser, kPassword);
        ASSERT_EQ(control()->setRelationshipInstances(kRel, kSeed), 7);
        m_def = std::make_unique<RelDef>();
        m_server = std::make_unique<CRZServer>(simharness::servers().serverName().c_str());
        ASSERT_EQ(m_server->connect(kUser, kPassword), 1);
        m_service = m_server->GetRelService(m_def.get(), 1);
        ASSERT_NE(m_service, nullptr);
        m_service->init();
        m_service->SetAll();
        ASSERT_EQ(m_service->IretrieveRelationshipInstance(), 1);
        ASSERT_EQ(m_service->GetRelInsts().GetSize(), 3);
        m_reports.clear();
        m_edits = std::make_unique<CRKPEdits>(
            m_service, CRKPEdits::Report{[this](int id) { m_reports.push_back("keys " + std::to_string(id)); },
                                         [this](const CString& e) { m_reports.push_back("error " + std::string(e)); },
                                         [this] { m_reports.push_back("no participants"); },
                                         [this](int nDone, int nTotal) { m_progress.emplace_back(nDone, nTotal); }});
    }
    void Disconnect()
    {
        m_edits.reset();
        CRZRelInstArray& instances = m_service->GetRelInsts();
        for (INT_PTR i = 0; i < instances.GetSize(); ++i)
            delete instances.GetAt(i);
        instances.RemoveAll();
        m_server->disconnect();
        m_server.reset();
    }

    CRZRelInst* Instance(int id)
    {
        CRZRelInstArray& instances = m_service->GetRelInsts();
        for (INT_PTR i = 0; i < instances.GetSize(); ++i)
            if (instances.GetAt(i)->getInstanceID() == id)
                return instances.GetAt(i);
        return nullptr;
    }
    static CRZParticipant* Part(CRZRelInst* pInstance, const char* role, const char* value)
    {
        for (INT_PTR i = 0; pInstance && i < pInstance->GetSetOfParts().GetSize(); ++i) {
            auto* p = static_cast<CRZParticipant*>(pInstance->GetSetOfParts().GetAt(i));
            if (p->name(RZ_NAME_FORM) == role && p->getPartData() == value)
                return p;
        }
        return nullptr;
    }
    CRZRelInst* NewInstance()
    {
        auto* pInstance = new CRZRelInst(kRel, m_def.get(), -1, 0, m_service);
        pInstance->m_bPending = CRKPEdits::Created;
        m_service->GetRelInsts().Add(pInstance);
        return pInstance;
    }
    CRZParticipant* NewPart(CRZRelInst* pInstance, const char* role, const char* value)
    {
        auto* p = new CRZParticipant(role, m_def->Role(role), pInstance);
        p->Populate(kRel, pInstance->getInstanceID(), value, nullptr, kSimpleDataType, 0, 0);
        p->m_nEditMark = CRKPEdits::New;
        pInstance->AddParticipant(p);
        return p;
    }
    // The participants the server holds for an instance: "<role> <value> <action>".
    static std::vector<std::string> OnServer(IdlStubs::IRelationshipServices_ptr services, int id)
    {
        IdlStubs::RelationshipInstance_var i = services->IretrieveRelationshipInstanceByID(kRel, id);
        std::vector<std::string> out;
        for (CORBA::ULong p = 0; p < i->participants.length(); ++p)
            out.push_back(std::string(i->participants[p].participantName.in()) + " " +
                          idlorb::toUtf8(i->participants[p].value.in()) + " " +
                          std::to_string(i->participants[p].action));
        return out;
    }

    std::unique_ptr<RelDef> m_def;
    std::unique_ptr<CRZServer> m_server;
    CRZRelService* m_service = nullptr;
    std::unique_ptr<CRKPEdits> m_edits;
    std::vector<std::string> m_reports;
    std::vector<std::pair<int, int>> m_progress;
    CMessageBoxScript m_boxes;
};

TEST_F(RelkeeperEdits, EachChangeStateIsSavedAsItsServerCalls)
{
    struct Case {
        const char* name;
        std::function<int()> edit; // the instance to look at afterwards
        std::vector<std::string> calls;
        std::vector<std::string> server; // that instance on the server afterwards
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {"new instance with two participants: created with the first, the second added",
         [&] {
             CRZRelInst* i = NewInstance();
             NewPart(i, "SAP", "S-9");
             NewPart(i, "Siebel", "E-9");
             return 4;
         },
         {"IcreateRelationshipInstance SAP", "IaddParticipantInstance Siebel"},
         {"SAP S-9 0", "Siebel E-9 0"},
         {}},
        {"modified (1)",
         [&] {
             CRZParticipant* p = Part(Instance(1), "Siebel", "E-1");
             p->setPartData("E-1b");
             CRKPEdits::MarkModified(p);
             return 1;
         },
         {"IupdateParticipantInstance Siebel"},
         {"SAP S-1 0", "Siebel E-1b 3"},
         {}},
        {"deleted (3): deactivate flag 0",
         [&] {
             CRKPEdits::MarkDeleted(Instance(2), Part(Instance(2), "Siebel", "E-2"));
             return 2;
         },
         {"IdeleteASpecificParticipantInstance Siebel 0"},
         {"SAP S-2 0", "Siebel E-3 0"},
         {}},
        {"deactivated (4): flag 1",
         [&] {
             EXPECT_TRUE(m_edits->MarkDeactivated(Part(Instance(2), "Siebel", "E-3")));
             return 2;
         },
         {"IdeleteASpecificParticipantInstance Siebel 1"},
         {"SAP S-2 0", "Siebel E-2 0", "Siebel E-3 1"},
         {}},
        {"to be reactivated (5)",
         [&] {
             Part(Instance(3), "SAP", "S-4")->m_nEditMark = CRKPEdits::Reactivate;
             return 3;
         },
         {"IactivateParticipantInstance SAP"},
         {"SAP S-4 2"},
         {}},
        {"new then deactivated (6) in a stored instance: added, then deactivated",
         [&] {
             CRZParticipant* p = NewPart(Instance(1), "Siebel", "E-7");
             EXPECT_TRUE(m_edits->MarkDeactivated(p));
             EXPECT_EQ(p->m_nEditMark, CRKPEdits::NewDeactivated);
             return 1;
         },
         {"IaddParticipantInstance Siebel", "IdeleteASpecificParticipantInstance Siebel 1"},
         {"SAP S-1 0", "Siebel E-1 0", "Siebel E-7 1"},
         {}},
        {"a new instance whose first participant was deactivated keeps the deactivation",
         [&] {
             CRZRelInst* i = NewInstance();
             m_edits->MarkDeactivated(NewPart(i, "SAP", "S-8"));
             NewPart(i, "Siebel", "E-8");
             return 4;
         },
         {"IcreateRelationshipInstance SAP", "IdeleteASpecificParticipantInstance SAP 1",
          "IaddParticipantInstance Siebel"},
         {"SAP S-8 1", "Siebel E-8 0"},
         {}},
        {"deleted instance: every participant deleted, last first",
         [&] {
             Instance(2)->m_bPending = CRKPEdits::Removed;
             return 2;
         },
         {"IdeleteASpecificParticipantInstance Siebel 0", "IdeleteASpecificParticipantInstance Siebel 0",
          "IdeleteASpecificParticipantInstance SAP 0"},
         {},
         {}},
        {"a participant added and deleted before the save leaves nothing to save",
         [&] {
             CRZParticipant* p = NewPart(Instance(1), "Siebel", "E-6");
             EXPECT_TRUE(CRKPEdits::MarkDeleted(Instance(1), p));
             delete p;
             EXPECT_FALSE(m_edits->IsModified());
             return 1;
         },
         {},
         {"SAP S-1 0", "Siebel E-1 0"},
         {}},
        {"a new participant without its value is refused",
         [&] {
             NewPart(Instance(1), "Siebel", "");
             return 1;
         },
         {},
         {"SAP S-1 0", "Siebel E-1 0"},
         {"keys 1"}},
        {"a new instance without participants cannot be saved",
         [&] {
             NewInstance();
             return 1;
         },
         {},
         {"SAP S-1 0", "Siebel E-1 0"},
         {"no participants"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Disconnect();
        Connect();
        const int id = c.edit();
        const size_t mark = JournalLength();
        m_edits->SaveAll();
        EXPECT_EQ(CallsSince(mark), c.calls);
        EXPECT_EQ(OnServer(m_service->GetServices(), id), c.server);
        EXPECT_EQ(m_reports, c.reports);
        const bool refused = !c.reports.empty();
        EXPECT_EQ(m_edits->IsModified(), refused) << "saved: nothing pending";
    }
}

TEST_F(RelkeeperEdits, WhatFailedStaysPendingAndIsNotCalledTwice)
{
    // The deactivation after the add fails: the participant waits as
    // deactivated; the next save only deactivates it.
    CRZParticipant* p = NewPart(Instance(1), "Siebel", "E-7");
    m_edits->MarkDeactivated(p);
    control()->setFault("IdeleteASpecificParticipantInstance", 1, simharness::faultOf("IQvServerError"));
    size_t mark = JournalLength();
    EXPECT_FALSE(m_edits->SaveAll());
    EXPECT_EQ(CallsSince(mark), (std::vector<std::string>{"IaddParticipantInstance Siebel",
                                                          "IdeleteASpecificParticipantInstance Siebel 1"}));
    ASSERT_EQ(m_reports.size(), 1u);
    EXPECT_EQ(m_reports[0].rfind("error ", 0), 0u);
    ASSERT_EQ(Part(Instance(1), "Siebel", "E-7"), p) << "kept in its instance";
    EXPECT_EQ(p->m_nEditMark, CRKPEdits::Deactivated);
    EXPECT_TRUE(m_edits->IsModified());

    // Each instance told done, failed or not, up to all three.
    EXPECT_EQ(m_progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));

    mark = JournalLength();
    EXPECT_TRUE(m_edits->SaveAll());
    EXPECT_EQ(CallsSince(mark), std::vector<std::string>{"IdeleteASpecificParticipantInstance Siebel 1"});
    EXPECT_EQ(Part(Instance(1), "Siebel", "E-7"), nullptr);
    EXPECT_EQ(OnServer(m_service->GetServices(), 1),
              (std::vector<std::string>{"SAP S-1 0", "Siebel E-1 0", "Siebel E-7 1"}));
    EXPECT_FALSE(m_edits->IsModified());

    // A refused update is told and stays modified; the other participant of
    // the instance still goes.
    CRZParticipant* sap = Part(Instance(2), "SAP", "S-2");
    CRZParticipant* e2 = Part(Instance(2), "Siebel", "E-2");
    sap->setPartData("S-2b");
    CRKPEdits::MarkModified(sap);
    CRKPEdits::MarkDeleted(Instance(2), e2);
    control()->setFault("IupdateParticipantInstance", 0, simharness::faultOf("IQvServerError"));
    m_reports.clear();
    mark = JournalLength();
    EXPECT_FALSE(m_edits->SaveAll());
    EXPECT_EQ(CallsSince(mark), (std::vector<std::string>{"IupdateParticipantInstance SAP",
                                                          "IdeleteASpecificParticipantInstance Siebel 0"}));
    EXPECT_EQ(m_reports.size(), 1u);
    EXPECT_EQ(sap->m_nEditMark, CRKPEdits::Modified);
    EXPECT_EQ(Part(Instance(2), "Siebel", "E-2"), nullptr);
}

// A definition of two string attributes, Id the key, for the queries.
void EnterQueryCustomer()
{
    if (getTheBusObjSpecDirectory()->find("RkQueryCustomer"))
        return;
    auto* spec = new BusObjSpec();
    char* name = new char[sizeof "RkQueryCustomer"];
    std::strcpy(name, "RkQueryCustomer");
    spec->setName(name);
    spec->setMyVer(new QvVersion(1, 0, 0));
    auto* list = new BOAttrType[2];
    list[0].setAttrib("Id", 5, "String", true, false, false, nullptr, 40, nullptr, "1.0.0", "1", nullptr);
    list[1].setAttrib("Name", 5, "String", false, false, false, nullptr, 40, nullptr, "1.0.0", "1", nullptr);
    spec->setAttrList(list);
    spec->setAttrCount(2);
    spec->addVerbsList(new charStr("Create", nullptr));
    getTheBusObjSpecDirectory()->insert(spec);
}

const IdlStubs::RelReqPkg* SentRequest(const char* operation, CORBA::Any& holder)
{
    holder = simharness::lastArgument(operation, 1);
    const IdlStubs::RelReqPkg* pkg = nullptr;
    return (holder >>= pkg) ? pkg : nullptr;
}

TEST_F(RelkeeperEdits, QueriesSendWhatTheRetrievalAsksFor)
{
    // Counting all instances asks for the ids 1 to 2147483647.
    relkeeper::CRetrieveQuery all;
    all.nKind = relkeeper::CRetrieveQuery::All;
    ASSERT_TRUE(all.PrepareCount(*m_service));
    EXPECT_EQ(m_service->ICountRelationshipInstances(), 3);
    CORBA::Any holder;
    const IdlStubs::RelReqPkg* sent = SentRequest("ICountRelationshipInstances", holder);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->selector, 1);
    EXPECT_EQ(sent->idRange.fromId, 1);
    EXPECT_EQ(sent->idRange.toId, 2147483647);
    ASSERT_TRUE(all.Prepare(*m_service));
    EXPECT_EQ(m_service->GetRequest().selector, 4) << "retrieving all is its own request";

    // By a business object value: the string form of an object holding the
    // values typed (an empty one left unset) is sent and finds its instance.
    EnterQueryCustomer();
    const CString strValue = relkeeper::BusinessObjectValue("RkQueryCustomer", {{"Id", "C-7"}, {"Name", ""}});
    ASSERT_FALSE(strValue.IsEmpty());
    EXPECT_GE(strValue.Find("C-7"), 0);
    EXPECT_TRUE(relkeeper::BusinessObjectValue("NoSuchType", {{"Id", "C-7"}}).IsEmpty());
    const std::string seed = std::string(kSeed) + "5\tKunde\t0\t2023-12-06 09:00:00\t" + strValue.GetString() + "\n";
    ASSERT_EQ(control()->setRelationshipInstances(kRel, seed.c_str()), 8);
    relkeeper::CRetrieveQuery byValue;
    byValue.nKind = relkeeper::CRetrieveQuery::ByValue;
    byValue.strRole = "Kunde";
    byValue.strValue = strValue;
    ASSERT_TRUE(byValue.Prepare(*m_service));
    const INT_PTR before = m_service->GetRelInsts().GetSize();
    ASSERT_EQ(m_service->IretrieveRelationshipInstance(), 1);
    ASSERT_EQ(m_service->GetRelInsts().GetSize(), before + 1);
    EXPECT_EQ(m_service->GetRelInsts().GetAt(before)->getInstanceID(), 5);
    sent = SentRequest("IretrieveRelationshipInstances", holder);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->selector, 2);
    EXPECT_STREQ(sent->participant.participantName.in(), "Kunde");
    EXPECT_EQ(idlorb::toUtf8(sent->participant.value.in()), std::string(strValue.GetString()));

    relkeeper::CRetrieveQuery none;
    EXPECT_FALSE(none.Prepare(*m_service));
}

TEST(RelkeeperIdRange, TextsAreReadAsWholeNumbersAndAReversedRangeIsNoticed)
{
    struct Case {
        const char *low, *high;
        int nLow, nHigh;
        bool reversed;
    };
    const Case cases[] = {
        {"5", "", 5, 0, true},
        {"", "", 0, 0, false},
        {"12", "340", 12, 340, false},
        {"x1", "7", 0, 7, false},
    };
    for (const Case& c : cases) {
        const relkeeper::IdRangeText r = relkeeper::ReadIdRange(c.low, c.high);
        EXPECT_EQ(r.nLow, c.nLow) << c.low;
        EXPECT_EQ(r.nHigh, c.nHigh) << c.high;
        EXPECT_EQ(r.bReversed, c.reversed) << c.low << "/" << c.high;
    }
}

} // namespace
