// The simulated server's relationship instance store over a real ORB:
// seeded instances with several participants per role, business object
// participants known by their key, the edits a relationship instance editor
// sends (create, add, update, deletion with and without deactivation,
// activation) and what the retrievals answer afterwards, activity and its
// reversal by dates, the journal of every call, and injected faults that
// leave the store as it was.
#include "simharness.h"

#include <idlorb/orb.h>
#include <idlorb/wire.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

using simharness::servers;

namespace {

// A wide text for one call: the stubs take the caller's text and free none.
struct Wide {
    // m_value owns the text and frees it. The conversion only lends the pointer, which is enough
    // for Wide(x) written as an argument: the temporary lives until the end of the full
    // expression, so until the call has returned. The pointer must not be stored beyond that.
    explicit Wide(std::string_view text) : m_value(idlorb::dupWideUtf8(text)) {}
    operator const CORBA::WChar*() const { return m_value.in(); }
    CORBA::WString_var m_value;
};

::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new simharness::SimEnvironment("RelInstanceServer"));

constexpr char kUser[] = "ops";
constexpr char kPassword[] = "pw with blanks -r";
constexpr char kRel[] = "CustXref";

std::string field(const std::string& text)
{
    // The length stands in front of the text, so a value may contain any character without being
    // cut short. "Acme" becomes 4, the byte 3 and Acme; an empty text becomes 0 and the byte 3.
    return std::to_string(text.size()) + "\x03" + text; // ASCII: bytes are UTF-16 units
}

// A business object's string form: type, verb Create, the values.
std::string busObj(const std::string& type, const std::vector<std::string>& values)
{
    // The number of values comes last in the header, so a reader knows how many fields follow. The
    // tests treat the first value as the key of a Customer: {"C-4", "Delta"} and {"C-4", "Delta
    // AG"} are the same participant with different contents.
    std::string s = field("BusinessObject") + field("4.2.0.0") + field(type) + field("1.0.0") + field("false") +
                    field("Create") + field("en_US") + field(std::to_string(values.size()));
    for (const std::string& v : values)
        s += field(v);
    return s;
}

IdlStubs::DateDef date(int year, int month, int day, int hour = 0, int minute = 0)
{
    // The braces set the fields not assigned below to zero.
    IdlStubs::DateDef d{};
    d.year = year;
    // The structure counts months from 0 while callers write them from 1: date(2023, 12, 1) is
    // stored as month 11. Year and day are stored as given.
    d.month = month - 1;
    d.day = day;
    d.hour = hour;
    d.minute = minute;
    // string_dup returns a char* that the member takes over and later frees.
    d.timeZone = CORBA::string_dup("GMT");
    return d;
}

// The seed: instance 1 with two SAP customers (one deactivated on Dec 10),
// instance 2 with one, instance 3 only a Siebel participant; dates over two
// weeks of December 2023.
std::string seedLines()
{
    // A record has five fields with tabs between them: instance, role, action, time and value. The
    // actions are 0 for a creation, 1 for a deactivation and 3 for an update. The role line gives
    // SAP the type Customer; Siebel has no such line. Instance 1 thus has four records but two
    // participants, and the whole seed six records for three instances.
    return "# CustXref over two weeks\n"
           "role SAP Customer\n"
           "1\tSAP\t0\t2023-12-01 09:00:00\t" +
           busObj("Customer", {"C-1", "Acme"}) +
           "\n"
           "1\tSAP\t0\t2023-12-02 09:00:00\t" +
           busObj("Customer", {"C-2", "Beta"}) +
           "\n"
           "1\tSAP\t3\t2023-12-05 09:00:00\t" +
           busObj("Customer", {"C-1", "Acme Ltd"}) +
           "\n"
           "1\tSAP\t1\t2023-12-10 09:00:00\t" +
           busObj("Customer", {"C-2", "Beta"}) +
           "\n"
           "2\tSAP\t0\t2023-12-03 09:00:00\t" +
           busObj("Customer", {"C-3", "Gamma"}) +
           "\n"
           "3\tSiebel\t0\t2023-12-14 09:00:00\tS-9\n";
}

// (role, value text, action) of each participant of an instance, in order.
using Row = std::tuple<std::string, std::string, CORBA::Long>;
// Dates and data types are left out, so that whole instances can be compared with expected rows
// without regard to the server's clock. The strings are copied, so the rows may outlive the
// instance.
std::vector<Row> rowsOf(const IdlStubs::RelationshipInstance& instance)
{
    std::vector<Row> rows;
    for (CORBA::ULong i = 0; i < instance.participants.length(); ++i) {
        const auto& p = instance.participants[i];
        rows.emplace_back(p.participantName.in(), idlorb::toUtf8(p.value.in()), p.action);
    }
    return rows;
}

// Keeps the order of the answer, so a comparison with a list of ids also checks how the instances
// are sorted.
std::vector<CORBA::Long> idsOf(const IdlStubs::RelationshipInstanceArray& instances)
{
    std::vector<CORBA::Long> ids;
    for (CORBA::ULong i = 0; i < instances.length(); ++i)
        ids.push_back(instances[i].instanceId);
    return ids;
}

// The selector decides which of the other arguments count: the tests use 1 for the range of ids, 2
// for a role's participant by value, and 4 for all instances. The defaults fill what a selector
// doesn't need.
IdlStubs::RelReqPkg request(CORBA::Long selector, CORBA::Long from = 0, CORBA::Long to = 0, const char* role = "",
                            const std::string& value = "")
{
    IdlStubs::RelReqPkg r{};
    r.selector = selector;
    r.idRange.fromId = from;
    r.idRange.toId = to;
    r.participant.participantName = role;
    // The member takes over the text made here and frees it with the request.
    r.participant.value = idlorb::dupWideUtf8(value);
    return r;
}

class RelInstances : public ::testing::Test {
protected:
    void SetUp() override
    {
        servers().control()->reset();
        servers().control()->setAccount(kUser, kPassword);
        // The call returns the number of records, so 6 and not the three instances; the comment
        // and role lines aren't counted. An ASSERT that fails in SetUp keeps the test body from
        // running on a store that isn't seeded.
        ASSERT_EQ(servers().control()->setRelationshipInstances(kRel, seedLines().c_str()), 6);
        m_engine = idlorb::bindEngine(servers().serverName());
        m_rel = m_engine->IgetRelationshipServices(kUser, kPassword);
    }
    IdlStubs::RelationshipInstance byId(CORBA::Long id)
    {
        // The _var frees the server's answer when the method returns, so the instance is copied
        // out and the caller gets one of its own.
        IdlStubs::RelationshipInstance_var i = m_rel->IretrieveRelationshipInstanceByID(kRel, id);
        return i.in();
    }
    std::vector<CORBA::Long> deactivatedIds(const char* role)
    {
        // Gives the ids of the instances, not the participants: with C-2 deactivated in instance 1
        // the answer is {1}.
        IdlStubs::RelationshipInstanceArray_var found = m_rel->IretrieveDeactivatedParticipantInstance(kRel, role);
        return idsOf(found.in());
    }
    IdlStubs::IEngine_var m_engine;
    IdlStubs::IRelationshipServices_var m_rel;
};

TEST_F(RelInstances, SeededInstancesAnswerTheRetrievalsAndTheCount)
{
    IdlStubs::RelationshipInstanceArray_var all = m_rel->IretrieveRelationshipInstances(kRel, request(4));
    // Fatal on failure, since all[0] and all[2] are indexed below.
    ASSERT_EQ(idsOf(all.in()), (std::vector<CORBA::Long>{1, 2, 3}));
    const auto rows = rowsOf(all[0]);
    ASSERT_EQ(rows.size(), 2u) << "two participants of one role";
    // C-1 was created on the 1st and updated on the 5th. An instance shows one row for each
    // participant, with the value and action of the last record, here 3.
    EXPECT_EQ(rows[0], Row("SAP", busObj("Customer", {"C-1", "Acme Ltd"}), 3)) << "the latest record";
    EXPECT_EQ(std::get<2>(rows[1]), 1) << "the deactivated one";
    EXPECT_STREQ(all[0].participants[0].dataType.in(), "Customer");
    // No type was declared for Siebel in the seed, so its participant reports the type for plain
    // values.
    EXPECT_STREQ(all[2].participants[0].dataType.in(), "ZtSimpleDataType");
    EXPECT_EQ(all[0].participants[0].modifiedDate.month, 11) << "December, counted from 0";
    EXPECT_FALSE(all[0].isIdentity);

    struct Case {
        IdlStubs::RelReqPkg request;
        std::vector<CORBA::Long> ids;
    };
    // Both ends of the id range count, so 2 to 3 finds two instances. An upper end at the largest
    // 32-bit value must not overflow and finds all three.
    const Case cases[] = {
        {request(1, 2, 3), {2, 3}},
        {request(1, 1, 2147483647), {1, 2, 3}},
        {request(2, 0, 0, "SAP", busObj("Customer", {"C-3", "Gamma"})), {2}},
        {request(2, 0, 0, "SAP", busObj("Customer", {"C-2", "Beta"})), {}}, // deactivated: not held
        {request(2, 0, 0, "Siebel", "S-9"), {3}},
    };
    for (const Case& c : cases) {
        IdlStubs::RelationshipInstanceArray_var found = m_rel->IretrieveRelationshipInstances(kRel, c.request);
        EXPECT_EQ(idsOf(found.in()), c.ids) << c.request.selector;
        // The count must agree with the retrieval for the same request, also where both are empty.
        // The cast avoids comparing signed with unsigned.
        EXPECT_EQ(m_rel->ICountRelationshipInstances(kRel, c.request), static_cast<CORBA::Long>(c.ids.size()));
    }
    EXPECT_EQ(deactivatedIds("SAP"), (std::vector<CORBA::Long>{1}));

    // Every call is journalled with what it sent: the last count's value is
    // the participant's text.
    const CORBA::Any sent = simharness::lastArgument("ICountRelationshipInstances", 1);
    const IdlStubs::RelReqPkg* pkg = nullptr;
    // The extraction doesn't copy: pkg points into sent, which keeps ownership and must live as
    // long as pkg is used.
    ASSERT_TRUE(sent >>= pkg);
    EXPECT_EQ(idlorb::toUtf8(pkg->participant.value.in()), "S-9");
    // One count for each of the five cases; the retrievals are journalled under their own name.
    EXPECT_EQ(simharness::callCount("ICountRelationshipInstances"), 5);

    ASSERT_EQ(
        servers().control()->setRelationshipInstances("Ident", "identity\n1\tCustomer\t0\t2023-12-01 09:00:00\t1\n"),
        1);
    // The identity line marks the relationship and isn't a record, so the seeding above returned
    // 1.
    IdlStubs::RelationshipInstance_var identity = m_rel->IretrieveRelationshipInstanceByID("Ident", 1);
    EXPECT_TRUE(identity->isIdentity);
}

TEST_F(RelInstances, EditsChangeTheParticipantTheyName)
{
    // The text C-1 has after the seeded update, not the one it was created with.
    const std::string c1 = busObj("Customer", {"C-1", "Acme Ltd"});
    const std::string c4 = busObj("Customer", {"C-4", "Delta"});
    struct Case {
        const char* what;
        std::function<void()> edit;
        CORBA::Long instance;
        std::vector<Row> rows;
        std::vector<CORBA::Long> deactivated;
    };
    // Applied in order, each on the store the ones before left.
    const Case cases[] = {
        {"add a third SAP customer",
         [&] { IdlStubs::RelationshipInstance_var(m_rel->IaddParticipantInstance(kRel, "SAP", 1, Wide(c4))); },
         1,
         {Row("SAP", c1, 3), Row("SAP", busObj("Customer", {"C-2", "Beta"}), 1), Row("SAP", c4, 0)},
         {1}},
        {"update found by the key, not by the whole value",
         [&] {
             // Wrapping the returned pointer in a temporary _var frees an answer nobody reads. The
             // key C-4 finds the participant although the name differs; it keeps its place in the
             // row order, and its action goes from 0 to 3.
             IdlStubs::RelationshipInstance_var(
                 m_rel->IupdateParticipantInstance(kRel, "SAP", 1, Wide(busObj("Customer", {"C-4", "Delta AG"}))));
         },
         1,
         {Row("SAP", c1, 3), Row("SAP", busObj("Customer", {"C-2", "Beta"}), 1),
          Row("SAP", busObj("Customer", {"C-4", "Delta AG"}), 3)},
         {1}},
        {"delete without deactivation drops it",
         [&] { m_rel->IdeleteASpecificParticipantInstance(kRel, "SAP", 1, Wide(c1), false); },
         1,
         {Row("SAP", busObj("Customer", {"C-2", "Beta"}), 1), Row("SAP", busObj("Customer", {"C-4", "Delta AG"}), 3)},
         {1}},
        {"activation of the deactivated one",
         [&] {
             // The participant stays where it is and gets action 2. No SAP participant is
             // deactivated any more, so the expected list of ids becomes empty.
             IdlStubs::RelationshipInstance_var(
                 m_rel->IactivateParticipantInstance(kRel, "SAP", 1, Wide(busObj("Customer", {"C-2", "Beta"}))));
         },
         1,
         {Row("SAP", busObj("Customer", {"C-2", "Beta"}), 2), Row("SAP", busObj("Customer", {"C-4", "Delta AG"}), 3)},
         {}},
        {"delete with deactivation keeps it as deactivated",
         [&] {
             // Only the key matches here: "x" isn't the stored name. The participant keeps its
             // stored value Gamma and gets action 1, so the value sent serves to find it and isn't
             // written.
             m_rel->IdeleteASpecificParticipantInstance(kRel, "SAP", 2, Wide(busObj("Customer", {"C-3", "x"})), true);
         },
         2,
         {Row("SAP", busObj("Customer", {"C-3", "Gamma"}), 1)},
         {2}},
        {"a plain role's only participant takes a new value",
         [&] {
             // S-10 matches nothing in the instance, but with one participant in the role there is
             // no doubt which is meant. Compare the refusal for C-9 further down, where the role
             // has two.
             IdlStubs::RelationshipInstance_var(m_rel->IupdateParticipantInstance(kRel, "Siebel", 3, Wide("S-10")));
         },
         3,
         {Row("Siebel", "S-10", 3)},
         {2}},
    };
    for (const Case& c : cases) {
        c.edit();
        // Read back through a separate retrieval, so this checks the store and not the answer of
        // the edit.
        EXPECT_EQ(rowsOf(byId(c.instance)), c.rows) << c.what;
        EXPECT_EQ(deactivatedIds("SAP"), c.deactivated) << c.what;
    }

    // A new instance is numbered after the seeded ones; its answer carries
    // the participant's history with the server's date.
    IdlStubs::RelationshipInstance_var created = IdlStubs::RelationshipInstance_var(
        m_rel->IcreateRelationshipInstance(kRel, "SAP", Wide(busObj("Customer", {"C-7", "Eta"}))));
    // The seeded ids are 1 to 3, so the next one is 4.
    EXPECT_EQ(created->instanceId, 4);
    ASSERT_EQ(created->participants.length(), 1u);
    EXPECT_STREQ(created->participants[0].dataType.in(), "Customer") << "the role's type";
    // The seed lies wholly in 2023, so 2024 can only be the server's own date.
    EXPECT_EQ(created->participants[0].modifiedDate.year, 2024);

    // Refusals: the same key twice, a participant none is known by in a
    // role of several, an instance that does not exist.
    const std::vector<std::pair<const char*, std::function<void()>>> refusals = {
        {"same key",
         [&] { IdlStubs::RelationshipInstance_var(m_rel->IaddParticipantInstance(kRel, "SAP", 1, Wide(c4))); }},
        {"ambiguous",
         [&] {
             // Instance 1 holds C-2 and C-4 at this point. C-9 is neither, and with two
             // participants in the role the server can't choose one to update.
             IdlStubs::RelationshipInstance_var(
                 m_rel->IupdateParticipantInstance(kRel, "SAP", 1, Wide(busObj("Customer", {"C-9"}))));
         }},
        {"no instance",
         [&] { IdlStubs::RelationshipInstance_var(m_rel->IaddParticipantInstance(kRel, "SAP", 99, Wide(c4))); }},
    };
    // The refusal for the same key again goes by the key alone: c4 still says Delta while the
    // store has Delta AG, yet both are C-4.
    for (const auto& [what, call] : refusals)
        EXPECT_THROW(call(), IdlStubs::IQvServerError) << what;
    EXPECT_EQ(rowsOf(byId(1)).size(), 2u) << "nothing of the refusals stored";
}

TEST_F(RelInstances, ActivityAndItsReversalGoByTheDates)
{
    // The SAP records in this span are those of the 1st, 2nd, 3rd and 5th. The longer span below
    // adds the deactivation of the 10th, which makes five; the sixth record of the seed belongs to
    // Siebel and isn't counted.
    IdlStubs::ParticipantInstanceArray_var week =
        m_rel->IretrieveParticipantActivity(kRel, "SAP", date(2023, 12, 1), date(2023, 12, 7));
    ASSERT_EQ(week->length(), 4u) << "three creates and the update";
    IdlStubs::ParticipantInstanceArray_var all =
        m_rel->IretrieveParticipantActivity(kRel, "SAP", date(2023, 12, 1), date(2023, 12, 31));
    EXPECT_EQ(all->length(), 5u);

    // Undo what happened from the 4th to the 11th: the update and the
    // deactivation; C-1 is "Acme" again, C-2 active again.
    m_rel->IreverseParticipantActivity(kRel, "SAP", date(2023, 12, 4), date(2023, 12, 11));
    // With the later records gone, each participant shows its creation again, so the actions are
    // back to 0 along with the older value of C-1.
    EXPECT_EQ(rowsOf(byId(1)), (std::vector<Row>{Row("SAP", busObj("Customer", {"C-1", "Acme"}), 0),
                                                 Row("SAP", busObj("Customer", {"C-2", "Beta"}), 0)}));
    EXPECT_TRUE(deactivatedIds("SAP").empty());

    // Back to the 2nd: C-3 (created on the 3rd) leaves instance 2.
    m_rel->IreverseParticipantActivityToDate(kRel, "SAP", date(2023, 12, 2, 12));
    // The instance can still be retrieved after losing its only participant: it answers with no
    // rows and doesn't throw.
    EXPECT_TRUE(rowsOf(byId(2)).empty());
    // C-2 was created on the 2nd at 09:00, which is why the call above gives the hour 12: its
    // creation lies before that moment and stays.
    EXPECT_EQ(rowsOf(byId(1)).size(), 2u);
    EXPECT_EQ(rowsOf(byId(3)).size(), 1u) << "another role is left alone";

    // Argument 2 is the date, after the relationship and the role.
    const CORBA::Any sent = simharness::lastArgument("IreverseParticipantActivityToDate", 2);
    const IdlStubs::DateDef* to = nullptr;
    ASSERT_TRUE(sent >>= to);
    EXPECT_EQ(to->day, 2);
}

TEST_F(RelInstances, InjectedFaultsLeaveTheStoreAsItWas)
{
    struct Case {
        const char* kind;
        bool serverError;
    };
    for (const Case& c : {Case{"IQvServerError", true}, Case{"TRANSIENT", false}}) {
        servers().control()->setFault("IaddParticipantInstance", 0, simharness::faultOf(c.kind));
        // The fault is set for IaddParticipantInstance only, so the retrieval still works and
        // gives the state to compare with.
        const auto before = rowsOf(byId(2));
        try {
            IdlStubs::RelationshipInstance_var(
                m_rel->IaddParticipantInstance(kRel, "SAP", 2, Wide(busObj("Customer", {"C-8"}))));
            // Reached only if the call returned. It records the failure without leaving the test,
            // so the store is still compared below.
            ADD_FAILURE() << c.kind << " not raised";
        } catch (const IdlStubs::IQvServerError&) {
            // Each handler checks that its kind of exception was the one asked for: a TRANSIENT
            // arriving as a server error fails here, and the reverse fails in the other handler.
            EXPECT_TRUE(c.serverError);
        } catch (const CORBA::TRANSIENT&) {
            EXPECT_FALSE(c.serverError);
        }
        EXPECT_EQ(rowsOf(byId(2)), before) << c.kind;
        // Clears the fault for the next round, after which the account and the seed are set up
        // again. m_rel from SetUp stays in use.
        servers().control()->reset();
        servers().control()->setAccount(kUser, kPassword);
        servers().control()->setRelationshipInstances(kRel, seedLines().c_str());
    }
    // A fault on the second call only: the first add goes through.
    servers().control()->setFault("IaddParticipantInstance", 2, simharness::faultOf("IQvServerError"));
    IdlStubs::RelationshipInstance_var(
        m_rel->IaddParticipantInstance(kRel, "SAP", 2, Wide(busObj("Customer", {"C-8"}))));
    EXPECT_THROW(m_rel->IaddParticipantInstance(kRel, "SAP", 2, Wide(busObj("Customer", {"C-9"}))),
                 IdlStubs::IQvServerError);
    // The seeded C-3 and the added C-8; C-9 met the fault and wasn't stored.
    EXPECT_EQ(rowsOf(byId(2)).size(), 2u);

    // A malformed seed is the caller's mistake.
    for (const char* bad :
         {"1\tSAP\t0\n", "1\tSAP\t7\t2023-12-01 09:00:00\tx\n", "1\tSAP\t0\t2023-13-01 09:00:00\tx\n"})
        EXPECT_THROW(servers().control()->setRelationshipInstances(kRel, bad), CORBA::BAD_PARAM) << bad;
}

} // namespace
