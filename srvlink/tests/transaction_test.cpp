// In-doubt transactions and their steps over the simulated server's
// transaction store: what the items show, the placeholders of failed
// reads, failures that stay silent, server exceptions that reach the
// caller, and the results of removing, executing and listing steps.
#include "simharness.h"

#include <srvlink2/crztransaction.h>

#include <afx/msgboxscript.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace srvlink2;

// The interface names handed to makeRepositoryObject. They choose which kind of object the
// simulated server makes, and so must match the type the helpers below narrow to.
constexpr char kStateId[] = "IDL:IdlStubs/ITransactionState:1.0";
constexpr char kStepId[] = "IDL:IdlStubs/ITransactionStep:1.0";
constexpr char kSession[] = "Session 1";

using simharness::control;

// The business object "Order" with verb "Create" and the specs it reaches,
// in the adapter kit's string form (UTF-8, the tests' native code page).
std::string OrderText()
{
    // Binary mode keeps the stored bytes as they are. If the file can't be opened, the stream
    // yields nothing and the result is an empty string, which shows up later as "<Unavailable>"
    // where a test expects "Order".
    std::ifstream in(std::string(SIM_FIXTURE_DIR) + "/failed_events/order_busobjandspec.bin", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The result is a new reference that the caller owns; obj releases just its own untyped one. Tests
// pass it straight to a CRZTransactionState constructor and do not release it themselves.
IdlStubs::ITransactionState_ptr NewTransaction(const char* name)
{
    CORBA::Object_var obj = control()->makeRepositoryObject(kStateId, name);
    return IdlStubs::ITransactionState::_narrow(obj.in());
}

// A step of the transaction, run on the connector, whose compensation
// object is compensation.
IdlStubs::ITransactionStep_ptr NewStep(const std::string& transaction, const std::string& connector,
                                       const std::string& compensation)
{
    // The object's name carries both parts: "T1" and "SAPConnector" give "T1/SAPConnector", and
    // the step later reports "T1" as its transaction and "SAPConnector" as its connector. A step
    // belongs to a transaction by this name alone, so it may be made before NewTransaction is
    // called.
    CORBA::Object_var obj = control()->makeRepositoryObject(kStepId, (transaction + "/" + connector).c_str());
    IdlStubs::ITransactionStep_var step = IdlStubs::ITransactionStep::_narrow(obj.in());
    // This is an ordinary remote call, so a fault on IsetBusinessObject has to be set after the
    // step is made. The session argument is empty here, which lets a test tell this call from one
    // sent by CRZTransactionStep with its own session name.
    step->IsetBusinessObject(IdlStubs::BO_COMPENSATION_OBJECT, idlorb::InWide::fromUtf8(compensation), "");
    // _retn hands the reference over to the caller. Until then the _var owns it, so an exception
    // from the call above releases it.
    return step._retn();
}

// The step list IgetTransactionSteps fills; deletes what it holds.
struct StepList {
    // The list holds plain pointers and deletes nothing itself; the destructor below does that. A
    // pointer owned elsewhere, or held twice, must be out of the list before this struct goes out
    // of scope.
    CTypedPtrList<CPtrList, CRZTransactionStep*> list;
    ~StepList()
    {
        while (!list.IsEmpty())
            delete list.RemoveHead();
    }
    std::vector<std::string> Connectors() const
    {
        std::vector<std::string> out;
        // GetNext returns the element at pos and moves pos on, to null after the last one, so the
        // loop has no step expression. An empty list starts at null and gives an empty vector.
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
            out.emplace_back(static_cast<const char*>(list.GetNext(pos)->m_strConnector));
        return out;
    }
};

// Every test starts from an empty server and counts the boxes shown: none
// of these classes ever shows one.
class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override { control()->reset(); }
    void TearDown() override { EXPECT_EQ(m_boxes.GetCount(), 0) << "a failure was reported to the user"; }
    // Lives as long as the fixture object, which gtest builds anew for each test. The check in
    // TearDown therefore covers the whole test, including every round of a case loop, and nothing
    // from the test before.
    CMessageBoxScript m_boxes;
};

TEST_F(TransactionTest, StateIsLabelledTransactionWhateverItsNameAndCountsItsSteps)
{
    // The two steps differ in connector but share the transaction name, which is what makes the
    // total below 2.
    IdlStubs::ITransactionStep_var a = NewStep("Order 4711", "SAPConnector", OrderText());
    IdlStubs::ITransactionStep_var b = NewStep("Order 4711", "WebConnector", OrderText());
    CRZTransactionState state(NewTransaction("Order 4711"), kSession);

    // The label is fixed, while IgetTransactionName a few lines down gives the name stored on the
    // server. Code that needs to tell transactions apart can't use name().
    EXPECT_STREQ(state.name(), "Transaction");
    EXPECT_EQ(state.IsState(), 1);
    EXPECT_EQ(state.IsStep(), 0);
    EXPECT_STREQ(state.IgetTransactionName(), "Order 4711");
    EXPECT_EQ(state.IgetTotalSteps(), 2);
    EXPECT_STREQ(state.m_strSessionName, kSession);

    // The base class is neither state nor step: it answers 0 to both questions and has an empty
    // name, so the two derived classes must each set their own.
    CRZTransaction plain(kSession);
    EXPECT_STREQ(plain.name(), "");
    EXPECT_EQ(plain.IsState(), 0);
    EXPECT_EQ(plain.IsStep(), 0);
}

TEST_F(TransactionTest, StepShowsItsCompensationObjectsNameAndVerbAndItsConnector)
{
    // Here just to take the first place in T1, so that the step under test gets sequence number 2.
    // Its empty compensation text is never looked at.
    IdlStubs::ITransactionStep_var first = NewStep("T1", "SAPConnector", "");
    CRZTransactionStep step(NewStep("T1", "WebConnector", OrderText()), kSession);

    // No read has been called on the step yet, so the last IgetBusinessObject in the journal is
    // the constructor's own. Its selector shows which of the step's business objects supplies the
    // name and verb.
    CORBA::Long selector = 0;
    ASSERT_TRUE(simharness::lastArgument("IgetBusinessObject", 0) >>= selector);
    EXPECT_EQ(selector, IdlStubs::BO_COMPENSATION_OBJECT);

    EXPECT_EQ(step.IsStep(), 1);
    EXPECT_EQ(step.IsState(), 0);
    EXPECT_STREQ(step.name(), "Order");
    EXPECT_STREQ(step.GetBOName(), "Order");
    EXPECT_STREQ(step.GetVerb(), "Create");
    EXPECT_STREQ(step.m_strConnector, "WebConnector");
    EXPECT_STREQ(step.m_strLabel, "");
    EXPECT_STREQ(step.IgetTransactionName(), "T1");
    EXPECT_EQ(step.IgetSequenceNumber(), 2);
}

// What a step shows when one of its reads fails: the two reads of the
// constructor are independent of each other.
TEST_F(TransactionTest, FailedReadsShowPlaceholders)
{
    // Columns: what is stored, which read fails and how, then the three texts the step must show.
    // A null faultOperation means that the reads succeed.
    struct Case {
        const char* compensation; // nullptr: the Order fixture
        const char* faultOperation;
        const char* faultKind;
        const char* connector;
        const char* boName;
        const char* verb;
    };
    // The placeholder tells the causes apart. A text that arrives but can't be read as a business
    // object, the empty one included, gives "<Unavailable>"; a CORBA system exception gives
    // "<Error>"; IQvServerError gives "<Server Error>". In the last two rows the connector fails
    // and "Order" and "Create" still appear.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "SAPConnector", "Order", "Create"},
        {"not a business object", nullptr, nullptr, "SAPConnector", "<Unavailable>", "<Unavailable>"},
        {"", nullptr, nullptr, "SAPConnector", "<Unavailable>", "<Unavailable>"},
        {nullptr, "IgetBusinessObject", "TRANSIENT", "SAPConnector", "<Error>", "<Error>"},
        {nullptr, "IgetBusinessObject", "IQvServerError", "SAPConnector", "<Server Error>", "<Server Error>"},
        {nullptr, "IgetConnectorName", "NO_PERMISSION", "<Error>", "Order", "Create"},
        {nullptr, "IgetConnectorName", "IQvServerError", "<Server Error>", "Order", "Create"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.faultOperation ? c.faultOperation : "no fault") + " " +
                     (c.faultKind ? c.faultKind : "") + " " + (c.compensation ? c.compensation : "Order"));
        // Drops the fault and the step of the previous case; without it a fault would carry over
        // into the next round.
        control()->reset();
        IdlStubs::ITransactionStep_ptr ref =
            NewStep("T1", "SAPConnector", c.compensation ? c.compensation : OrderText());
        // Set between making the step and constructing the CRZTransactionStep, because the
        // constructor does the reads. Call number 0 makes every call of the operation fail; a
        // positive number n picks the n-th call.
        if (c.faultOperation)
            control()->setFault(c.faultOperation, 0, simharness::faultOf(c.faultKind));
        CRZTransactionStep step(ref, kSession);
        EXPECT_STREQ(step.m_strConnector, c.connector);
        EXPECT_STREQ(step.name(), c.boName);
        EXPECT_STREQ(step.GetVerb(), c.verb);
    }
}

// A nil reference is a valid argument for both classes. The failure values differ: a step without
// reference gives "<Unavailable>" as transaction name, a state gives an empty string, and both
// give -1 for a number and 0 for an action.
TEST_F(TransactionTest, WithoutReferenceNothingIsAskedAndEveryReadFails)
{
    CRZTransactionStep step(IdlStubs::ITransactionStep::_nil(), kSession);
    EXPECT_STREQ(step.m_strConnector, "<Unavailable>");
    EXPECT_STREQ(step.name(), "<Unavailable>");
    EXPECT_STREQ(step.GetVerb(), "<Unavailable>");
    EXPECT_STREQ(step.IgetTransactionName(), "<Unavailable>");
    EXPECT_EQ(step.IgetSequenceNumber(), -1);
    // The text is filled beforehand to show that a failed read leaves the caller's string alone. A
    // caller must go by the returned 0, since the string may still hold an older value.
    CString text = "kept";
    EXPECT_EQ(step.getBusObjActionObject(&text), 0);
    EXPECT_EQ(step.getBusObjCompensationObjectState(&text), 0);
    EXPECT_EQ(step.getBusObjCompensationObject(&text), 0);
    EXPECT_EQ(step.IgetBusObjCompensationObject(&text), 0);
    EXPECT_EQ(step.setBusObjActionObject(text), 0);
    EXPECT_STREQ(text, "kept");

    CRZTransactionState state(IdlStubs::ITransactionState::_nil(), kSession);
    EXPECT_STREQ(state.IgetTransactionName(), "");
    EXPECT_EQ(state.IgetTotalSteps(), -1);
    EXPECT_EQ(state.IremoveStep(), 0);
    EXPECT_EQ(state.IexecuteStep(), 0);

    // Checked after both objects have been used, so it covers their constructors as well as the
    // calls: not one request was sent.
    SimControl::CallSeq_var journal = control()->journal();
    EXPECT_EQ(journal->length(), 0u);
}

// The business objects of a step by selector, in the native code page both
// ways (the texts hold characters outside Latin-1 and outside the BMP).
TEST_F(TransactionTest, BusinessObjectsAreReadBySelectorAndTheActionObjectIsStored)
{
    const std::string action = "Aktion: Grüße € 𝄞";
    const std::string state = "Zustand: Straße";
    const std::string compensation = "Ausgleich: Köln";
    // This compensation text is no business object, so the constructor can only show placeholders.
    // The reads below hand over the raw text and do not depend on that parse.
    IdlStubs::ITransactionStep_ptr ref = NewStep("T1", "SAPConnector", compensation);
    ref->IsetBusinessObject(IdlStubs::BO_ACTION_OBJECT, idlorb::InWide::fromUtf8(action), "");
    ref->IsetBusinessObject(IdlStubs::BO_COMPENSATION_OBJECT_STATE, idlorb::InWide::fromUtf8(state), "");
    CRZTransactionStep step(ref, kSession);

    // Pairs each getter with the text stored under its selector. The three texts differ, so a
    // getter that used the wrong selector would return one of the others and fail.
    struct Read {
        const char* what;
        int (CRZTransactionStep::*read)(CString*);
        std::string expected;
    };
    const Read reads[] = {
        {"action", &CRZTransactionStep::getBusObjActionObject, action},
        {"compensation state", &CRZTransactionStep::getBusObjCompensationObjectState, state},
        {"compensation", &CRZTransactionStep::getBusObjCompensationObject, compensation},
        {"compensation (other name)", &CRZTransactionStep::IgetBusObjCompensationObject, compensation},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.what);
        CString text;
        EXPECT_EQ((step.*r.read)(&text), 1);
        EXPECT_EQ(std::string(static_cast<const char*>(text)), r.expected);
    }

    CString corrected = "Korrigiert: Grüße € 𝄞 again";
    EXPECT_EQ(step.setBusObjActionObject(corrected), 1);
    // The Any needs a name: a string extracted from it still belongs to it, and session would
    // dangle if the Any were a temporary. The selector below is a number and is copied out, so
    // there a temporary will do.
    const CORBA::Any sent = simharness::lastArgument("IsetBusinessObject", 2);
    const char* session = nullptr;
    ASSERT_TRUE(sent >>= session);
    EXPECT_STREQ(session, kSession);
    CORBA::Long selector = 0;
    ASSERT_TRUE(simharness::lastArgument("IsetBusinessObject", 0) >>= selector);
    EXPECT_EQ(selector, IdlStubs::BO_ACTION_OBJECT);
    // Reads the text back from the server, so the conversion is tested in both directions and not
    // just the argument that was sent.
    CString readBack;
    ASSERT_EQ(step.getBusObjActionObject(&readBack), 1);
    EXPECT_STREQ(readBack, corrected);
}

// Shows which failures the classes turn into return values: two CORBA system exceptions and
// IQvServerError. IZtServerException is treated differently; the next test covers it.
TEST_F(TransactionTest, FailuresOfSystemAndServerErrorsAreSilentAndGiveTheFailureValue)
{
    const char* kinds[] = {"TRANSIENT", "OBJECT_NOT_EXIST", "IQvServerError"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        control()->reset();
        CRZTransactionState state(NewTransaction("T1"), kSession);
        // Both objects are built before the faults are set. The step's constructor calls
        // IgetBusinessObject itself and would otherwise meet the fault first.
        CRZTransactionStep step(NewStep("T1", "SAPConnector", OrderText()), kSession);
        for (const char* op : {"IgetTransactionName", "IgetTotalSteps", "IgetSequenceNumber", "IgetBusinessObject",
                               "IsetBusinessObject"})
            control()->setFault(op, 0, simharness::faultOf(kind));

        EXPECT_STREQ(state.IgetTransactionName(), "");
        EXPECT_EQ(state.IgetTotalSteps(), -1);
        EXPECT_EQ(step.IgetSequenceNumber(), -1);
        // The one result here that depends on the kind of failure: the step words it as a
        // placeholder, while the state returns an empty string for all three kinds.
        EXPECT_STREQ(step.IgetTransactionName(), std::string(kind) == "IQvServerError" ? "<Server Error>" : "<Error>");
        CString text = "kept";
        EXPECT_EQ(step.getBusObjActionObject(&text), 0);
        EXPECT_EQ(step.getBusObjCompensationObject(&text), 0);
        EXPECT_STREQ(text, "kept");
        EXPECT_EQ(step.setBusObjActionObject(text), 0);
    }
}

// Server exceptions are the caller's, informations included: every
// operation lets them through.
TEST_F(TransactionTest, ServerExceptionsReachTheCaller)
{
    struct Case {
        const char* operation;
        std::function<void(CRZTransactionState&, CRZTransactionStep&)> call;
    };
    // Declared before the cases because two of the lambdas hold a reference to it. It also deletes
    // any steps a listing leaves behind.
    StepList steps;
    const Case cases[] = {
        {"IgetTransactionName", [](CRZTransactionState& s, CRZTransactionStep&) { s.IgetTransactionName(); }},
        {"IgetTotalSteps", [](CRZTransactionState& s, CRZTransactionStep&) { s.IgetTotalSteps(); }},
        {"IremoveStep", [](CRZTransactionState& s, CRZTransactionStep&) { s.IremoveStep(); }},
        {"IexecuteStep", [](CRZTransactionState& s, CRZTransactionStep&) { s.IexecuteStep(); }},
        {"IgetTransactionSteps",
         [&steps](CRZTransactionState& s, CRZTransactionStep&) { s.IgetTransactionSteps(&steps.list); }},
        {"InextElement",
         [&steps](CRZTransactionState& s, CRZTransactionStep&) { s.IgetTransactionSteps(&steps.list); }},
        {"IgetConnectorName", [](CRZTransactionState&, CRZTransactionStep& t) { t.IgetConnectorName(); }},
        {"IgetSequenceNumber", [](CRZTransactionState&, CRZTransactionStep& t) { t.IgetSequenceNumber(); }},
        {"IgetBusinessObject",
         [](CRZTransactionState&, CRZTransactionStep& t) {
             CString text;
             t.getBusObjActionObject(&text);
         }},
        {"IsetBusinessObject",
         [](CRZTransactionState&, CRZTransactionStep& t) {
             CString text = "x";
             t.setBusObjActionObject(text);
         }},
    };
    // Severity 1, an information, must throw just as severity 2 does. With ten operations this
    // makes twenty rounds, each on a freshly reset server.
    for (CORBA::Long severity : {2, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.operation) + " severity " + std::to_string(severity));
            control()->reset();
            CRZTransactionState state(NewTransaction("T1"), kSession);
            CRZTransactionStep step(NewStep("T1", "SAPConnector", OrderText()), kSession);
            // The constructors must come first: a fault on IgetBusinessObject or IgetConnectorName
            // would otherwise throw outside EXPECT_THROW and end the test.
            control()->setFault(c.operation, 0, simharness::faultOf("IZtServerException", severity));
            EXPECT_THROW(c.call(state, step), IdlStubs::IZtServerException);
        }
    }

    // Also out of the constructor of a step.
    control()->reset();
    IdlStubs::ITransactionStep_ptr ref = NewStep("T1", "SAPConnector", OrderText());
    control()->setFault("IgetBusinessObject", 0, simharness::faultOf("IZtServerException", 2));
    EXPECT_THROW({ CRZTransactionStep step(ref, kSession); }, IdlStubs::IZtServerException);
}

// The return value is 1 when the server carried out the action and 0 otherwise. A connection
// failure and a refusal both give 0, so a caller can't tell them apart and has to ask
// IgetTotalSteps.
TEST_F(TransactionTest, RemoveAndExecuteReportWhetherTheServerDidIt)
{
    struct Case {
        const char* operation;
        int (CRZTransactionState::*act)();
    };
    const Case cases[] = {
        {"IremoveStep", &CRZTransactionState::IremoveStep},
        {"IexecuteStep", &CRZTransactionState::IexecuteStep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        control()->reset();
        // A single step makes the count tell the whole story: 1 after the failed call, 0 after the
        // one that worked.
        IdlStubs::ITransactionStep_var only = NewStep("T1", "SAPConnector", OrderText());
        CRZTransactionState state(NewTransaction("T1"), kSession);

        // A failure of the connection first: the step stays.
        control()->setFault(c.operation, 1, simharness::faultOf("TRANSIENT"));
        EXPECT_EQ((state.*c.act)(), 0);
        EXPECT_EQ(state.IgetTotalSteps(), 1);

        // The fault was set for call 1, so this second call goes through without a reset.
        EXPECT_EQ((state.*c.act)(), 1);
        const CORBA::Any sent = simharness::lastArgument(c.operation, 0);
        const char* session = nullptr;
        ASSERT_TRUE(sent >>= session);
        EXPECT_STREQ(session, kSession);
        EXPECT_EQ(state.IgetTotalSteps(), 0);

        // Nothing left: the server refuses, and the caller that repeats
        // until a failure stops here.
        EXPECT_EQ((state.*c.act)(), 0);
    }
}

TEST_F(TransactionTest, ListingStepsEmptiesTheListAndAppendsInTheServersOrder)
{
    // The _var lets go of its reference at the end of each round; the step itself stays in the
    // simulated server's store, where the listing finds it.
    for (const char* connector : {"A", "B", "C"})
        IdlStubs::ITransactionStep_var step = NewStep("T1", connector, OrderText());
    // A step of another transaction, which must not turn up in the listing of T1.
    IdlStubs::ITransactionStep_var other = NewStep("T2", "Other", OrderText());
    CRZTransactionState state(NewTransaction("T1"), kSession);

    // An item the caller already holds: taken out of the list, not deleted.
    auto held = std::make_unique<CRZTransactionStep>(IdlStubs::ITransactionStep::_nil(), "earlier");
    // The list goes from held, held to A, B, C. If the old entries stayed, this struct would
    // delete held twice and the unique_ptr a third time; if the listing deleted them, the use of
    // held further down would touch freed memory.
    StepList steps;
    steps.list.AddTail(held.get());
    steps.list.AddTail(held.get());

    EXPECT_EQ(state.IgetTransactionSteps(&steps.list), 1);
    EXPECT_EQ(steps.Connectors(), (std::vector<std::string>{"A", "B", "C"}));
    for (POSITION pos = steps.list.GetHeadPosition(); pos != nullptr;) {
        CRZTransactionStep* step = steps.list.GetNext(pos);
        // The new steps take over the session name of the state that listed them.
        EXPECT_STREQ(step->m_strSessionName, kSession);
        EXPECT_STREQ(step->name(), "Order");
    }
    EXPECT_STREQ(held->name(), "<Unavailable>");

    // A state without reference still empties the list.
    CRZTransactionState empty(IdlStubs::ITransactionState::_nil(), kSession);
    StepList none;
    none.list.AddTail(held.get());
    // The return value is 0, yet the list has been emptied. It has to be, since none would
    // otherwise delete held, which the unique_ptr owns.
    EXPECT_EQ(empty.IgetTransactionSteps(&none.list), 0);
    EXPECT_TRUE(none.list.IsEmpty());
}

TEST_F(TransactionTest, ListingThatFailsPartWayReportsFailureAndKeepsWhatItRead)
{
    struct Case {
        const char* operation;
        // Counts calls of the operation since the reset, starting at 1.
        CORBA::Long callNumber;
        const char* kind;
        std::vector<std::string> kept;
    };
    // The listing asks IhasMoreElements before each InextElement. A failure in the second
    // InextElement leaves just A; a failure in the third IhasMoreElements comes after A and B were
    // read and leaves both.
    const Case cases[] = {
        {"IgetTransactionSteps", 1, "TRANSIENT", {}},
        {"IgetTransactionSteps", 1, "IQvServerError", {}},
        {"InextElement", 2, "OBJECT_NOT_EXIST", {"A"}},
        {"IhasMoreElements", 3, "IQvServerError", {"A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + c.kind);
        control()->reset();
        for (const char* connector : {"A", "B", "C"})
            IdlStubs::ITransactionStep_var step = NewStep("T1", connector, OrderText());
        CRZTransactionState state(NewTransaction("T1"), kSession);
        control()->setFault(c.operation, c.callNumber, simharness::faultOf(c.kind));
        StepList steps;
        // A result of 0 does not mean an empty list: the steps read before the failure are in it
        // and are the caller's to delete.
        EXPECT_EQ(state.IgetTransactionSteps(&steps.list), 0);
        EXPECT_EQ(steps.Connectors(), c.kept);
    }
}

// Copies and assignments each hold their own reference: every one still
// works after the others are gone (a reference released twice, or one
// shared without being duplicated, fails here or under the sanitizer).
TEST_F(TransactionTest, CopiesHoldTheirOwnReference)
{
    IdlStubs::ITransactionStep_var stepRef = NewStep("T1", "SAPConnector", OrderText());
    auto state = std::make_unique<CRZTransactionState>(NewTransaction("T1"), kSession);
    // The constructor takes over the reference it is given, and stepRef releases its own at the
    // end of the test, so the step needs a duplicate.
    auto step = std::make_unique<CRZTransactionStep>(IdlStubs::ITransactionStep::_duplicate(stepRef.in()), kSession);

    CRZTransactionState stateCopy(*state);
    // Starts with a nil reference and another session name, so the assignment has to replace both
    // to pass the checks below.
    CRZTransactionState stateAssigned(IdlStubs::ITransactionState::_nil(), "other");
    stateAssigned = *state;
    // A second name for the same object, which makes the next line a self-assignment. An operator=
    // that released its reference before duplicating the source's would be left with a dead one.
    const CRZTransactionState& same = stateAssigned;
    stateAssigned = same;
    CRZTransactionStep stepCopy(*step);
    CRZTransactionStep stepAssigned(IdlStubs::ITransactionStep::_nil(), "other");
    stepAssigned = *step;
    // The originals go before anything is checked, so the calls below can succeed only through
    // references the copies hold themselves.
    state.reset();
    step.reset();

    for (CRZTransactionState* s : {&stateCopy, &stateAssigned}) {
        EXPECT_STREQ(s->IgetTransactionName(), "T1");
        EXPECT_STREQ(s->m_strSessionName, kSession);
        EXPECT_STREQ(s->name(), "Transaction");
    }
    for (CRZTransactionStep* s : {&stepCopy, &stepAssigned}) {
        EXPECT_STREQ(s->IgetTransactionName(), "T1");
        EXPECT_STREQ(s->name(), "Order");
        EXPECT_STREQ(s->GetVerb(), "Create");
        EXPECT_STREQ(s->m_strConnector, "SAPConnector");
    }

    // Deleted as the base class, a step is destroyed whole.
    std::unique_ptr<CRZTransaction> item = std::make_unique<CRZTransactionStep>(stepCopy);
    item.reset();
    // The deleted item was a copy of stepCopy. This call goes to the server again and shows that
    // deleting the copy did not release stepCopy's reference.
    EXPECT_STREQ(stepCopy.IgetConnectorName(), "SAPConnector");
}

} // namespace
