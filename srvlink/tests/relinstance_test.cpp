// Relationship instances, their participants and the relationship instance
// service against the simulated server's relationship store, the retrieval
// under the wait dialog (a quick one, a failing one, one the user stops
// while its worker goes on), and the session's translator with the failures
// it displays and those it lets pass.
#include "simharness.h"

#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzexception.h>
#include <srvlink2/crzrelationdef.h>
#include <srvlink2/crzrelinst.h>
#include <srvlink2/crzrelservice.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/crztranslator.h>
#include <srvlink2/cwaitdialog.h>

#include "srvlinkres.h"

#include <afx/coblist.h>
#include <afx/msgboxscript.h>
#include <idlorb/wire.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTimer>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace srvlink2;
using namespace std::chrono_literals;

constexpr const char* kUser = "operator";
constexpr const char* kPassword = "s3cret";
// Compared word for word with the text of a thrown CRZException and with the message box of a
// failed retrieval, so a change of the service's wording has to be made here as well.
constexpr const char* kCommsText = "The relationship could not be read or changed: the server could not be reached.";

using simharness::control;

// The service's wait: the wait dialog, the window side's reporter being in
// place in this program.
CWaitDialog* WaitDialogOf(CRZRelService* service)
{
    // Null when the service waits with some other kind of reporter. SetUp asserts that it is not
    // null, so the tests may use the result unchecked.
    return dynamic_cast<CWaitDialog*>(service->GetWaitDialog());
}

// Builds a date record in the server's form: months count from 0, so month 0 with day 5 is January
// 5th. Nothing is range-checked, and a wrong month simply becomes a different date.
IdlStubs::DateDef Date(int year, int month0, int day, int hour, int minute, int second)
{
    IdlStubs::DateDef d;
    d.year = year;
    d.month = month0;
    d.day = day;
    d.hour = hour;
    d.minute = minute;
    d.second = second;
    d.reserved = 0;
    // The record's string member takes over the pointer assigned to it and frees it later, so it
    // needs a copy made by string_dup; a bare literal would be released as if it were heap memory.
    d.timeZone = CORBA::string_dup("GMT");
    return d;
}

// One participant record as the server would answer it. Instance id 7 and extra number 3 are fixed
// because the refresh test reads exactly these back; value, date and action vary. The action is a
// number here, 3 for instance being shown as "Update" by the participant.
IdlStubs::ParticipantInstance Record(const char* value, const IdlStubs::DateDef& date, int action = 0)
{
    IdlStubs::ParticipantInstance p;
    p.relationshipName = CORBA::string_dup("CustomerXref");
    p.instanceId = 7;
    p.participantName = CORBA::string_dup("SAP");
    // The value is the one wide string of the record, hence the conversion from UTF-8 where the
    // other texts are plain duplicates.
    p.value = idlorb::dupWideUtf8(value);
    p.dataType = CORBA::string_dup(kSimpleDataType);
    p.auxNumber = 3;
    p.modifiedDate = date;
    p.action = action;
    return p;
}

// --- Participants on their own. ---

TEST(ParticipantTest, DatesActionsAndValues)
{
    CRZParticipant participant("SAP", nullptr, nullptr);
    EXPECT_EQ(participant.getModifiedDate(), CString("")) << "no date yet";

    IdlStubs::DateDef january = Date(2024, 0, 5, 14, 7, 9);
    participant.setModifiedDate(&january);
    EXPECT_EQ(participant.getModifiedDate(), CString("01/05/2024 02:07:09 PM")) << "month 0 is January";

    struct ActionCase {
        const char* text;
        const char* expected;
    };
    // One participant runs through the table, so each case starts from the action left by the case
    // before. "deactivate" comes back as "Deactivate", which shows that case is ignored and the
    // stored spelling is the participant's own. The unknown "Bogus" reads as "Activate".
    const ActionCase actions[] = {
        {"Deactivate", "Deactivate"}, {"deactivate", "Deactivate"}, {"Update", "Update"},
        {"Activate", "Activate"},     {"Bogus", "Activate"},        {"Create", "Create"},
    };
    for (const ActionCase& c : actions) {
        participant.setAction(c.text);
        EXPECT_EQ(participant.getAction(), CString(c.expected)) << c.text;
    }
    // The first 7 is the instance id, the second the action number. Populate accepts an action
    // number without a name, and the participant then answers an empty text while its value is
    // still set.
    participant.Populate("CustomerXref", 7, "4711", nullptr, kSimpleDataType, 7, 0);
    EXPECT_EQ(participant.getAction(), CString("")) << "action 7 has no name";
    EXPECT_EQ(participant.getPartValue(), CString("4711"));
}

TEST(ParticipantTest, RefreshTakesTheLatestRecordAndTheLaterOneOnEqualDates)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, IdlStubs::DateDef>> records;
        const char* expected;
    };
    // In "latest" the newest record stands in the middle, so taking simply the first or the last
    // one fails. In "year beats month" the older record has the higher month, day and hour:
    // comparing any of these before the year would pick "old". "equal" settles the tie in favour
    // of the later position.
    const Case cases[] = {
        {"latest",
         {{"ten", Date(2024, 2, 1, 10, 0, 0)},
          {"noon", Date(2024, 2, 1, 12, 0, 0)},
          {"eleven", Date(2024, 2, 1, 11, 0, 0)}},
         "noon"},
        {"equal", {{"first", Date(2024, 2, 1, 10, 0, 0)}, {"second", Date(2024, 2, 1, 10, 0, 0)}}, "second"},
        {"year beats month", {{"new", Date(2025, 0, 1, 0, 0, 0)}, {"old", Date(2024, 11, 31, 23, 59, 59)}}, "new"},
    };
    for (const Case& c : cases) {
        IdlStubs::RelationshipInstance instance;
        // A sequence must be given its length before its elements may be indexed. All records then
        // carry the name SAP, the participant's own, so the dates alone decide which of them is
        // taken.
        instance.participants.length(static_cast<CORBA::ULong>(c.records.size()));
        for (CORBA::ULong i = 0; i < instance.participants.length(); ++i)
            instance.participants[i] = Record(c.records[i].first, c.records[i].second, 3);
        CRZParticipant participant("SAP", nullptr, nullptr);
        // Set to something other than 0 so that the refresh can be seen to clear it.
        participant.m_nEditMark = 5;
        participant.RefreshParticipant(&instance);
        EXPECT_EQ(participant.getPartData(), CString(c.expected)) << c.name;
        EXPECT_EQ(participant.getAction(), CString("Update")) << c.name;
        EXPECT_EQ(participant.getInstanceId(), 7) << c.name;
        EXPECT_EQ(participant.getExtraNumber(), 3) << c.name;
        EXPECT_EQ(participant.m_nEditMark, 0) << c.name;
    }

    // No records: nothing changes.
    CRZParticipant untouched("SAP", nullptr, nullptr);
    // The refresh with an empty sequence has no record to choose from. It has to leave the earlier
    // value standing and not overwrite it with blanks.
    untouched.setPartData("kept");
    IdlStubs::RelationshipInstance empty;
    untouched.RefreshParticipant(&empty);
    EXPECT_EQ(untouched.getPartData(), CString("kept"));
}

TEST(ParticipantTest, LocalIdsCountUpAndCopyKeepsItsOwnIdentity)
{
    CRZParticipant first("SAP", nullptr, nullptr);
    CRZParticipant second("Siebel", nullptr, nullptr);
    // The test compares two ids made directly one after the other. The absolute numbers depend on
    // how many participants were created earlier in the process, and creating another one between
    // these two would break the check.
    EXPECT_EQ(second.getLocalID(), first.getLocalID() + 1);
    // Masked because the state is a set of bits; others may be set next to the one tested.
    EXPECT_EQ(first.GetState() & RZ_STATE_NEW, RZ_STATE_NEW);

    IdlStubs::DateDef date = Date(2024, 5, 2, 8, 30, 0);
    first.Populate("CustomerXref", 12, "C-1", nullptr, kSimpleDataType, 2, 9);
    first.setModifiedDate(&date);
    // Differs from the mark of first, so that a copied mark would show up in the last check.
    second.m_nEditMark = 4;
    second.Copy(first);
    EXPECT_EQ(second.getPartData(), CString("C-1"));
    EXPECT_EQ(second.getInstanceId(), 12);
    EXPECT_EQ(second.getAction(), CString("Activate"));
    EXPECT_EQ(second.getModifiedDate(), first.getModifiedDate());
    // The formatted dates agree while the pointers differ: the copy holds a record of its own, and
    // a change to the date of one participant does not appear in the other.
    EXPECT_NE(second.getDate(), first.getDate()) << "a copy of the date record";
    EXPECT_EQ(second.name(RZ_NAME_FORM), CString("Siebel")) << "the name is not copied";
    EXPECT_EQ(second.m_nEditMark, 4) << "nor the edit mark";

    CRZRelInst a("CustomerXref", nullptr, 1, 0, nullptr);
    CRZRelInst b("CustomerXref", nullptr, 2, 0, nullptr);
    EXPECT_EQ(b.getLocalID(), a.getLocalID() + 1);
}

// --- The service against the simulated server. ---

// The definition with the roles SAP and Siebel.
class RelDef : public CRZRelationDef {
public:
    // The roles exist before the service is given this definition. Participants read from the
    // server are later matched to them by name, so the two names here have to equal the
    // participant names used in the tests.
    RelDef() : CRZRelationDef(CString("CustomerXref"), CString("/tmp"))
    {
        m_pSap = createRole(CString("SAP"));
        createRole(CString("Siebel"));
    }
    CRZRole* Sap() { return m_pSap; }
    CRZRole* Role(const char* pszName) const
    {
        // Lookup writes to the variable when it finds the key, so the null set here is what an
        // unknown name returns.
        void* pRole = nullptr;
        getRoles(0).Lookup(pszName, pRole);
        return static_cast<CRZRole*>(pRole);
    }

private:
    CRZRole* m_pSap = nullptr;
};

// The instances of an array, deleted with it.
struct Instances {
    // Borrowed: the array itself belongs to someone else and outlives this guard. Just the
    // instances in it are deleted.
    CRZRelInstArray* array;
    ~Instances()
    {
        for (INT_PTR i = 0; i < array->GetSize(); ++i)
            delete array->GetAt(i);
        // The array may live on, as the service's own does, so the deleted pointers are taken out
        // of it.
        array->RemoveAll();
    }
};

// Gives each test a fresh store on the simulated server and a connected session whose relationship
// service is initialised for def. The order in SetUp matters: the account has to exist before
// connect, and the service is obtained from the connected session. The service is a plain pointer
// received from the server object, and the fixture does not delete it.
class RelServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control()->reset();
        control()->setAccount(kUser, kPassword);
        server = std::make_unique<CRZServer>(simharness::servers().serverName().c_str());
        ASSERT_EQ(server->connect(kUser, kPassword), 1);
        service = server->GetRelService(&def, 1);
        ASSERT_NE(service, nullptr);
        ASSERT_FALSE(CORBA::is_nil(service->GetServices()));
        service->init();
        ASSERT_NE(WaitDialogOf(service), nullptr);
    }
    void TearDown() override
    {
        // No worker of a test outlives it (bounded).
        for (int i = 0; i < 500 && CRZRelService::RunningWorkers() > 0; ++i)
            std::this_thread::sleep_for(10ms);
        EXPECT_EQ(CRZRelService::RunningWorkers(), 0);
        {
            // The inner scope makes the guard delete the retrieved instances at its closing brace,
            // while the session is still connected. Without the braces the deletion would come
            // after disconnect.
            Instances cleanup{&service->GetRelInsts()};
        }
        server->disconnect();
    }

    // A new instance on the server with the SAP participant value.
    std::pair<std::unique_ptr<CRZRelInst>, CRZParticipant*> Create(const char* value)
    {
        // The id -1 stands for "not on the server yet"; a successful create replaces it with the
        // server's id.
        auto instance = std::make_unique<CRZRelInst>("CustomerXref", &def, -1, 0, service);
        auto* participant = new CRZParticipant("SAP", def.Sap(), instance.get());
        participant->Populate("CustomerXref", -1, value, nullptr, kSimpleDataType, 0, 0);
        // The participant is handed to the instance, and the plain pointer returned beside it is
        // valid as long as that instance lives. Callers that drop the result lose the local
        // objects at once, while the record on the server stays, which is all they want.
        instance->AddParticipant(participant);
        service->IcreateRelationshipInstance(instance.get(), participant);
        return {std::move(instance), participant};
    }

    // Declared before server and therefore destroyed after it: the service and its instances are
    // given the address of this definition and must not outlive it.
    RelDef def;
    std::unique_ptr<CRZServer> server;
    CRZRelService* service = nullptr;
    CMessageBoxScript boxes;
};

TEST_F(RelServiceTest, SettersPrepareTheRequestThatTheCountSends)
{
    // A reference to the service's own request, so each later setter call shows through it without
    // asking again.
    const IdlStubs::RelReqPkg& request = service->GetRequest();
    // The selector tells the server which part of the request counts: 1 for the id range, 2 for
    // participant name and value, 4 for everything. The fields of the other selections are left as
    // they were, which is why stale values remain readable below.
    service->SetIdRange(5, 9);
    EXPECT_EQ(request.selector, 1);
    EXPECT_EQ(request.idRange.fromId, 5);
    EXPECT_EQ(request.idRange.toId, 9);
    EXPECT_STREQ(request.participant.participantName.in(), "") << "empty after init";

    service->SetPartRange("Customer", "C-42");
    EXPECT_EQ(request.selector, 2);
    service->SetAll();
    EXPECT_EQ(request.selector, 4);
    EXPECT_STREQ(request.participant.participantName.in(), "Customer") << "kept from SetPartRange";
    EXPECT_EQ(idlorb::toUtf8(request.participant.value.in()), "C-42");
    EXPECT_EQ(request.idRange.toId, 9) << "SetAll leaves the range";

    Create("A");
    Create("B");
    Create("C");
    struct Case {
        std::function<void()> set;
        long count;
    };
    // The three instances get the ids 1 to 3. The range 2 to 3 yields two, so both ends are
    // included; "B" matches one instance by value, and "Z" matches none, which is an answer of 0
    // and not a failure.
    const Case cases[] = {
        {[&] { service->SetAll(); }, 3},
        {[&] { service->SetIdRange(2, 3); }, 2},
        {[&] { service->SetPartRange("SAP", "B"); }, 1},
        {[&] { service->SetPartRange("SAP", "Z"); }, 0},
    };
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(service->ICountRelationshipInstances(), c.count);
        const IdlStubs::RelReqPkg* sent = nullptr;
        // Kept in a variable because the extracted pointer refers to memory owned by the Any.
        // Extracting from a temporary would leave it dangling before the checks below.
        CORBA::Any sentAny = simharness::lastArgument("ICountRelationshipInstances", 1);
        ASSERT_TRUE(sentAny >>= sent);
        EXPECT_EQ(sent->selector, request.selector);
        // Argument 0 is the relationship name, argument 1 the request. The name is extracted as a
        // pointer into this Any too.
        const CORBA::Any name = simharness::lastArgument("ICountRelationshipInstances", 0);
        const char* sentName = nullptr;
        ASSERT_TRUE(name >>= sentName);
        EXPECT_STREQ(sentName, "CustomerXref");
    }
    EXPECT_EQ(boxes.GetCount(), 0);
}

TEST_F(RelServiceTest, ParticipantChangesComeBackFromTheServer)
{
    auto [instance, sap] = Create("C-1");
    ASSERT_GT(instance->getInstanceID(), 0) << "the server's id";
    EXPECT_EQ(sap->getAction(), CString("Create"));
    EXPECT_EQ(sap->getModifiedDate(), CString("01/01/2024 10:00:00 AM"));

    sap->setPartData("C-2");
    // The participant is refreshed from the server's answer: its action turns from "Create" to
    // "Update" although the test never sets it.
    service->IupdateParticipantInstance(instance.get(), sap);
    EXPECT_EQ(sap->getAction(), CString("Update"));
    EXPECT_EQ(sap->getPartData(), CString("C-2"));

    // Created without a role on purpose to show the contrast further down: when the same
    // participant is read back from the server, it carries the role found by name in the
    // definition.
    auto* siebel = new CRZParticipant("Siebel", nullptr, instance.get());
    siebel->Populate("CustomerXref", instance->getInstanceID(), "S-9", nullptr, kSimpleDataType, 0, 0);
    instance->AddParticipant(siebel);
    service->IaddParticipantInstance(instance.get(), siebel);
    EXPECT_EQ(siebel->getAction(), CString("Create"));

    CObArray ids;
    // The array receives instance ids stored in the pointer slots, not objects. They must be cast
    // back to integers, and neither dereferenced nor deleted.
    service->IretrieveParticipantInstanceByValue("SAP", "C-2", &ids);
    ASSERT_EQ(ids.GetSize(), 1);
    EXPECT_EQ(reinterpret_cast<intptr_t>(ids.GetAt(0)), instance->getInstanceID());

    for (int flag : {0, 1}) {
        // Set back before each pass; otherwise the second pass would find "Deactivate" left over
        // from the first and prove nothing about its flag.
        sap->setAction("Activate");
        service->IdeleteASpecificParticipantInstance(instance.get(), sap, flag);
        EXPECT_EQ(sap->getAction(), CString("Deactivate")) << flag;
    }
    CRZRelInstArray deactivated;
    // Declared after the array and so destroyed before it, which lets it delete the instances that
    // the retrieval below creates, even when an ASSERT leaves the test early.
    Instances cleanup{&deactivated};
    service->IretrieveDeactivatedParticipantInstance("SAP", &deactivated);
    ASSERT_EQ(deactivated.GetSize(), 1);
    const CRZRelInst* found = deactivated[0];
    EXPECT_EQ(found->getInstanceID(), instance->getInstanceID());
    EXPECT_EQ(found->getRelDef(), &def);
    EXPECT_EQ(found->m_bPending, 0);
    // The checks on SAP stand inside a loop and would pass silently if no such participant were
    // there; this flag makes its absence a failure.
    bool sawSap = false;
    for (INT_PTR i = 0; i < const_cast<CRZRelInst*>(found)->GetSetOfParts().GetSize(); ++i) {
        auto* p = static_cast<CRZParticipant*>(const_cast<CRZRelInst*>(found)->GetSetOfParts()[i]);
        if (p->name(RZ_NAME_FORM) == "SAP") {
            sawSap = true;
            EXPECT_EQ(p->getRole(), def.Sap()) << "the definition's role";
            EXPECT_EQ(p->getAction(), CString("Deactivate"));
        } else {
            EXPECT_EQ(p->getRole(), def.Role("Siebel"));
        }
    }
    EXPECT_TRUE(sawSap);

    service->IactivateParticipantInstance(instance.get(), sap);
    EXPECT_EQ(sap->getAction(), CString("Activate"));

    // Activity of SAP between 10:00 and 10:02: the create, the update and the
    // first deactivation; reversing to 10:01 leaves the create and update.
    CRZParticipantArray* activity = service->GetFilteredPrpts();
    service->IretrieveParticipantActivity(DateDef(2024, 0, 1, 10, 0, 0, 0), DateDef(2024, 0, 1, 10, 3, 0, 0), "SAP",
                                          activity);
    ASSERT_EQ(activity->GetSize(), 3);
    EXPECT_EQ(activity->GetAt(0)->getAction(), CString("Create"));
    EXPECT_EQ(activity->GetAt(2)->getAction(), CString("Deactivate"));
    EXPECT_EQ(activity->GetAt(0)->GetServer(), nullptr) << "no instance owns them";
    const IdlStubs::DateDef* sentFrom = nullptr;
    // The Any has to stay alive as long as sentFrom is read, since the pointer leads into it.
    CORBA::Any fromAny = simharness::lastArgument("IretrieveParticipantActivity", 2);
    ASSERT_TRUE(fromAny >>= sentFrom);
    EXPECT_EQ(sentFrom->month, 0) << "sent as given";
    EXPECT_EQ(sentFrom->reserved, 0);
    EXPECT_STRNE(sentFrom->timeZone.in(), "") << "the tool's zone";
    // These participants belong to no instance, so nobody else would delete them.
    for (INT_PTR i = 0; i < activity->GetSize(); ++i)
        delete activity->GetAt(i);

    service->IreverseParticipantActivity("SAP", DateDef(2024, 0, 1, 10, 1, 0, 0));
    CRZParticipantArray* after = service->GetFilteredPrpts();
    EXPECT_NE(after, activity) << "a new array";
    // The window now covers the whole day, so a leftover deactivation or the later activation
    // would be counted as well. Getting 2 shows that everything of SAP after 10:01 is gone.
    service->IretrieveParticipantActivity(DateDef(2024, 0, 1, 0, 0, 0, 0), DateDef(2024, 0, 2, 0, 0, 0, 0), "SAP",
                                          after);
    EXPECT_EQ(after->GetSize(), 2);
    for (INT_PTR i = 0; i < after->GetSize(); ++i)
        delete after->GetAt(i);

    service->IdeleteAllParticipantsInstances(instance.get(), 1);
    // Compared with the count taken just before, so that reloads made earlier in the test do not
    // matter.
    const int reloadsBefore = simharness::callCount("IreloadRelationshipCache");
    service->ReloadRel("CustomerXref");
    EXPECT_EQ(simharness::callCount("IreloadRelationshipCache"), reloadsBefore + 1);
    // Stays at 0 although the service's method for deleting all participants was called above: no
    // request of this name reached the server.
    EXPECT_EQ(simharness::callCount("IdeleteAllParticipantInstances"), 0);
    EXPECT_EQ(boxes.GetCount(), 0);
}

TEST_F(RelServiceTest, FailuresAreThrownAndNothingIsApplied)
{
    struct Case {
        const char* kind;
        long severity;
        const char* thrown; // null: no CRZException (a notice is ignored)
    };
    // Both communication failures become one CRZException with the common text, while a server
    // exception keeps its own text. Severity 8 is swallowed by the create. IQvServerError is not
    // converted and arrives as itself, which is why it has a catch of its own below.
    const Case cases[] = {
        {"TRANSIENT", 0, kCommsText},
        {"COMM_FAILURE", 0, kCommsText},
        {"IZtServerException", 2, "IZtServerException from the test"},
        {"IZtServerException", 1, "IZtServerException from the test"},
        {"IZtServerException", 8, nullptr},
        {"IQvServerError", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.severity));
        // Clears the failure scripted by the case before, so each pass meets exactly one.
        control()->reset();
        control()->setFault("IcreateRelationshipInstance", 0, simharness::faultOf(c.kind, c.severity));
        CRZRelInst instance("CustomerXref", &def, -1, 0, service);
        auto* participant = new CRZParticipant("SAP", nullptr, &instance);
        participant->Populate("CustomerXref", -1, "C-1", nullptr, kSimpleDataType, 0, 0);
        // A refresh would reset the mark to 0, so a 2 that survives proves that the participant
        // was not touched. The id -1 does the same for the instance, even in the case where the
        // failure is ignored.
        participant->m_nEditMark = 2;
        instance.AddParticipant(participant);
        bool serverError = false;
        CString thrown;
        try {
            service->IcreateRelationshipInstance(&instance, participant);
        } catch (const CRZException& e) {
            thrown = e.getExceptionStr();
        } catch (const IdlStubs::IQvServerError&) {
            serverError = true;
        }
        if (c.thrown)
            EXPECT_EQ(thrown, CString(c.thrown));
        else
            EXPECT_TRUE(thrown.IsEmpty());
        EXPECT_EQ(serverError, std::string(c.kind) == "IQvServerError");
        EXPECT_EQ(instance.getInstanceID(), -1) << "unchanged";
        EXPECT_EQ(participant->m_nEditMark, 2) << "not refreshed";
    }

    // The changes that do not ignore the notice kind throw it too.
    control()->reset();
    // The same severity 8 that the create lets pass is thrown by the update, so callers cannot
    // rely on one treatment for all changes.
    control()->setFault("IupdateParticipantInstance", 0, simharness::faultOf("IZtServerException", 8));
    CRZRelInst instance("CustomerXref", &def, 3, 0, service);
    auto* participant = new CRZParticipant("SAP", nullptr, &instance);
    instance.AddParticipant(participant);
    EXPECT_THROW(service->IupdateParticipantInstance(&instance, participant), CRZException);
    EXPECT_EQ(boxes.GetCount(), 0) << "the service shows nothing of its own";
}

// Runs action once the wait dialog is on screen (bounded polls).
class WhenShown {
public:
    // The retrieval blocks its caller while the dialog is up, so the action has to come from a
    // timer that fires in the event loop run during the wait. Create the object before the
    // retrieval and keep it until that returns: the lambda uses its members, and destroying the
    // timer ends the connection.
    WhenShown(CWaitDialog* dialog, std::function<void()> action)
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, dialog, action = std::move(action)] {
            // After 500 polls of 10 ms the action runs even if the dialog was never seen.
            if (dialog->IsWindowVisible() || ++m_polls > 500) {
                // Stopped before the action, so that an event loop run inside the action cannot
                // start it a second time.
                m_timer.stop();
                action();
            }
        });
        m_timer.start(10);
    }

private:
    QTimer m_timer;
    int m_polls = 0;
};

// Presses the button through its widget, so the dialog's own click handling runs as for a user.
// The function returns void because the ASSERT macros need that; a failed one leaves this helper,
// not the calling test.
void ClickStop(CWaitDialog* dialog)
{
    CWnd* stop = dialog->GetDlgItem(IDC_WAIT_STOP);
    ASSERT_NE(stop, nullptr);
    auto* button = qobject_cast<QAbstractButton*>(stop->GetWidget());
    ASSERT_NE(button, nullptr);
    button->click();
}

// Waits up to about 5 seconds and tells whether all workers ended. It sleeps without handling
// events, so whatever a worker posted to the window side is still queued afterwards.
bool WaitForWorkers()
{
    for (int i = 0; i < 500 && CRZRelService::RunningWorkers() > 0; ++i)
        std::this_thread::sleep_for(10ms);
    return CRZRelService::RunningWorkers() == 0;
}

TEST_F(RelServiceTest, RetrievalUnderTheWaitDialogAccumulates)
{
    Create("A");
    Create("B");
    service->SetAll();
    EXPECT_EQ(service->IretrieveRelationshipInstance(), 1);
    EXPECT_FALSE(WaitDialogOf(service)->IsWindowVisible());
    service->SetPartRange("SAP", "B");
    EXPECT_EQ(service->IretrieveRelationshipInstance(), 1);
    CRZRelInstArray& found = service->GetRelInsts();
    // The first retrieval brings A and B, the second B again: results are appended and not checked
    // for duplicates. The third entry is therefore a second object for id 2.
    ASSERT_EQ(found.GetSize(), 3) << "both retrievals' instances";
    EXPECT_EQ(found[2]->getInstanceID(), 2);
    ASSERT_EQ(found[2]->GetSetOfParts().GetSize(), 1);
    auto* part = static_cast<CRZParticipant*>(found[2]->GetSetOfParts()[0]);
    EXPECT_EQ(part->getPartValue(), CString("B"));
    EXPECT_EQ(part->getRole(), def.Sap());

    // A slow answer shows the dialog until the worker delivers.
    control()->setDelay("IretrieveRelationshipInstances", 300);
    service->SetIdRange(1, 1);
    EXPECT_EQ(service->IretrieveRelationshipInstance(), 1);
    EXPECT_EQ(found.GetSize(), 4);
    EXPECT_FALSE(WaitDialogOf(service)->IsWindowVisible());
    EXPECT_EQ(boxes.GetCount(), 0);
}

TEST_F(RelServiceTest, WorkerFailuresAreShownOnceTheWaitIsOver)
{
    struct Case {
        const char* kind;
        long severity;
        const char* text;
        const char* caption; // null: the application's
    };
    // Unlike the create, the retrieval shows severity 8 instead of swallowing it. Severities 8 and
    // 1 are captioned as information and 2 as an error. INoRuntimeUpdateException is reported with
    // the communication text.
    const Case cases[] = {
        {"TRANSIENT", 0, kCommsText, nullptr},
        {"IZtServerException", 2, "IZtServerException from the test", "Error"},
        {"IZtServerException", 8, "IZtServerException from the test", "Information"},
        {"IZtServerException", 1, "IZtServerException from the test", "Information"},
        {"IQvServerError", 0, "IQvServerError from the test", "Error"},
        {"INoRuntimeUpdateException", 0, kCommsText, nullptr},
    };
    service->SetAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        control()->setFault("IretrieveRelationshipInstances", 0, simharness::faultOf(c.kind, c.severity));
        const int before = boxes.GetCount();
        EXPECT_EQ(service->IretrieveRelationshipInstance(), 0);
        // Has to be an ASSERT, since back() on an empty list of boxes would be undefined.
        ASSERT_EQ(boxes.GetCount(), before + 1);
        const MessageBoxRequest box = boxes.GetBoxes().back();
        EXPECT_EQ(box.text, CString(c.text));
        EXPECT_EQ(box.caption, CString(c.caption ? c.caption : AfxGetAppName()));
        EXPECT_EQ(service->GetRelInsts().GetSize(), 0);
    }
}

TEST_F(RelServiceTest, StopLeavesALateWorkerWhoseAnswerOrFailureIsDropped)
{
    Create("A");
    service->SetAll();
    struct Case {
        const char* name;
        const char* fault; // null: the late worker gets its answer
    };
    const Case cases[] = {
        {"late answer", nullptr}, {"late failure", "TRANSIENT"}, {"late server error", "IQvServerError"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The worker answers after 600 ms at the earliest, and the limit checked below is 550 ms.
        // A retrieval that waited for its worker in spite of Stop would exceed the limit.
        control()->setDelay("IretrieveRelationshipInstances", 600);
        if (c.fault)
            control()->setFault("IretrieveRelationshipInstances", 0, simharness::faultOf(c.fault));
        CWaitDialog* dialog = WaitDialogOf(service);
        // Armed before the retrieval, which does not return until the dialog has been stopped or
        // the answer has arrived.
        WhenShown stop(dialog, [&] { ClickStop(dialog); });
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(service->IretrieveRelationshipInstance(), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 550ms) << "Stop did not wait for the worker";
        EXPECT_FALSE(dialog->IsWindowVisible());
        EXPECT_FALSE(service->GetWorker().joinable()) << "given up";
        EXPECT_FALSE(CORBA::is_nil(service->GetServices())) << "the session got a new reference";

        ASSERT_TRUE(WaitForWorkers());
        // Anything the late worker posted is delivered now. Without this step the two checks for
        // "nothing happened" would pass merely because the events had not been handled yet.
        QCoreApplication::processEvents();
        EXPECT_EQ(service->GetRelInsts().GetSize(), 0) << "the late answer was dropped";
        EXPECT_EQ(boxes.GetCount(), 0) << "the late failure shows nothing";
        // Removes delay and failure for the next case and empties the server's store, so A is gone
        // after the first pass. The account is set up again afterwards.
        control()->reset();
        control()->setAccount(kUser, kPassword);
    }

    // The next retrieval works as before.
    Create("B");
    // The request still selects everything. One instance comes back, the new B, because the resets
    // have removed A.
    EXPECT_EQ(service->IretrieveRelationshipInstance(), 1);
    EXPECT_EQ(service->GetRelInsts().GetSize(), 1);
}

// --- The translator. ---

// An attribute of the list, owned by the test.
struct Attrs {
    // Holds the attributes, while the list has bare pointers to the same objects. Moving a
    // unique_ptr into the vector does not move its object, so the pointers in the list stay valid
    // as long as this struct lives.
    std::vector<std::unique_ptr<CRZBusObjAttr>> owned;
    CObList list;
    Attrs& Add(const char* bo, const char* attr, std::vector<std::pair<const char*, int>> delimiters = {})
    {
        auto a = std::make_unique<CRZBusObjAttr>();
        a->SetBOName(bo);
        // Differs from the object's name so that the test can tell which of the two is sent. For
        // the same reason the type is given in lower case: the request is expected to carry
        // "STRING".
        a->SetBODefName(CString(bo) + "Def");
        a->SetBODefVer("1.0.0");
        a->SetAttrName(attr);
        a->SetType("string");
        CObList d;
        // The local list is just the carrier that passes the delimiters to the attribute; this
        // helper does not delete them.
        for (auto& [text, position] : delimiters)
            d.AddTail(new CRZDelimiter(text, position));
        a->SetDelimiters(&d);
        list.AddTail(a.get());
        owned.push_back(std::move(a));
        return *this;
    }
};

// Takes over the connected session of the relationship tests; the translator is then fetched from
// its server object.
class TranslatorTest : public RelServiceTest {};

TEST_F(TranslatorTest, TransformationsSendTheAttributesAndAnswerTheCodeText)
{
    CRZTranslator* translator = server->IGetTranslator();
    ASSERT_NE(translator, nullptr);
    EXPECT_EQ(server->IGetTranslator(), translator) << "one per session";

    Attrs three, one, none;
    three.Add("Order", "Name", {{",", 3}, {";", 7}}).Add("Order", "Street").Add("Order", "City");
    one.Add("Customer", "Address");
    // The two delimiters of Name are joined to ",;" and placed after its value. Street has none,
    // so City follows it directly.
    EXPECT_EQ(translator->Ijoin(&three.list, &one.list),
              CString("Customer.set(\"Address\", Order.getString(\"Name\") + \",;\" + Order.getString(\"Street\") + "
                      "Order.getString(\"City\"));"));
    // Refers to the sequence inside the translator, which the next transformation rebuilds, so it
    // must not be used beyond that call.
    const IdlStubs::TranslatorBOAttr& first = translator->GetSourceAttrs()[0];
    EXPECT_STREQ(first.busObjId.name.in(), "OrderDef");
    EXPECT_STREQ(first.busObjId.version.in(), "1.0.0");
    EXPECT_STREQ(first.attrType.in(), "STRING");
    EXPECT_EQ(translator->GetSourceAttrs()[1].delimiters.length(), 0u) << "no delimiters";

    // The position in the Name line is 3, that of its first delimiter; the 7 of the second is not
    // used. Street and City have no delimiters and get position 1.
    EXPECT_EQ(translator->Isplit(&one.list, &three.list),
              CString("Order.set(\"Name\", ZuvString.split(Customer.getString(\"Address\"), \"\", 3));\n"
                      "Order.set(\"Street\", ZuvString.split(Customer.getString(\"Address\"), \"\", 1));\n"
                      "Order.set(\"City\", ZuvString.split(Customer.getString(\"Address\"), \"\", 1));"));
    EXPECT_EQ(translator->GetSourceAttrs().length(), 1u) << "rebuilt: one element after three";
    EXPECT_EQ(translator->Icopy(&none.list, &one.list), CString("Customer.set(\"Address\", null);"))
        << "an empty source, the destination still sent";
    EXPECT_EQ(translator->CallSubMap(&one.list, &one.list, "SubMap", "Native", "true"),
              CString("if (true) ZuvMapService.runMap(\"SubMap\", \"Native\", Customer.get(\"Address\"), Customer, "
                      "\"Address\");"));

    struct Level {
        const char* from;
        const char* to;
        int level;
    };
    const Level levels[] = {
        {"STRING", "STRING", 0}, {"INTEGER", "STRING", 1}, {"INTEGER", "FLOAT", 1}, {"DATE", "INTEGER", 2}};
    for (const Level& l : levels)
        EXPECT_EQ(translator->ConversionLevel(l.from, l.to), l.level) << l.from << " " << l.to;
    EXPECT_EQ(boxes.GetCount(), 0);
}

TEST_F(TranslatorTest, FailuresAreDisplayedOrPassToTheCaller)
{
    CRZTranslator* translator = server->IGetTranslator();
    ASSERT_NE(translator, nullptr);
    Attrs one;
    one.Add("Customer", "Address");
    using Op = std::function<CString()>;
    // The first text names the server operation to be failed, so it has to match the interface:
    // the last one is IcallSubMap, although the translator's method is called CallSubMap.
    const std::pair<const char*, Op> operations[] = {
        {"Icopy", [&] { return translator->Icopy(&one.list, &one.list); }},
        {"Isplit", [&] { return translator->Isplit(&one.list, &one.list); }},
        {"Ijoin", [&] { return translator->Ijoin(&one.list, &one.list); }},
        {"IcallSubMap", [&] { return translator->CallSubMap(&one.list, &one.list, "a", "b", "c"); }},
    };
    struct Case {
        const char* kind;
        bool shown;  // displayed, empty answer
        bool passes; // reaches the caller
    };
    const Case cases[] = {
        {"TRANSIENT", true, false},
        {"IQvServerError", true, false},
        {"IZtServerException", false, true},
        {"INoRuntimeUpdateException", false, true},
    };
    for (const auto& [opName, op] : operations) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(opName) + " " + c.kind);
            control()->reset();
            control()->setFault(opName, 0, simharness::faultOf(c.kind));
            const int before = boxes.GetCount();
            bool passed = false;
            // A start value that no transformation returns: an empty answer below must have come
            // from the translator.
            CString answer("untouched");
            try {
                answer = op();
            } catch (const CORBA::UserException&) {
                passed = true;
            }
            EXPECT_EQ(passed, c.passes);
            if (c.shown) {
                EXPECT_EQ(answer, CString(""));
                EXPECT_EQ(boxes.GetCount(), before + 1);
            } else {
                EXPECT_EQ(boxes.GetCount(), before);
            }
        }
    }

    // The conversion level is not guarded.
    control()->reset();
    // Both kinds scripted here are displayed by the four transformations above. From the level
    // query they reach the caller, who has to be ready to catch them.
    control()->setFault("IconversionLevel", 0, simharness::faultOf("TRANSIENT"));
    EXPECT_THROW(translator->ConversionLevel("STRING", "INTEGER"), CORBA::TRANSIENT);
    control()->setFault("IconversionLevel", 0, simharness::faultOf("IQvServerError"));
    EXPECT_THROW(translator->ConversionLevel("STRING", "INTEGER"), IdlStubs::IQvServerError);
}

} // namespace
