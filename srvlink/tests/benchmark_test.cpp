// Benchmark definitions on the simulated server's benchmark store: a
// benchmark stored from a record and read back into a fresh one, what the
// calls carried (from the server's journal), the type numbering, marked
// rows kept off the wire, and server failures as a table.
#include "simharness.h"

#include <srvlink2/cbmwdata.h>
#include <srvlink2/crzbmwizard.h>
#include <srvlink2/crzglobal.h>
#include <srvlink2/crzserver.h>

#include <afx/msgboxscript.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace srvlink2;

// Every reset of the simulated server in these tests is followed by a setAccount with this same
// pair, so that the next connect finds the account.
constexpr const char* kUser = "bench";
constexpr const char* kPassword = "bench-pw";

using simharness::control;

// Turns a journaled property array into plain string pairs. The extraction only lends a pointer
// into the Any, so the texts are copied and the result outlives it. If the Any holds another type,
// the expectation fails, props stays null and the loop yields an empty list.
std::vector<std::pair<std::string, std::string>> PairsOf(const CORBA::Any& a)
{
    const IdlStubs::BenchPropertyArray* props = nullptr;
    EXPECT_TRUE(a >>= props);
    std::vector<std::pair<std::string, std::string>> out;
    for (CORBA::ULong i = 0; props && i < props->length(); ++i)
        out.emplace_back((*props)[i].propertyName.in(), (*props)[i].propertyValue.in());
    return out;
}

CORBA::Long LongOf(const CORBA::Any& a)
{
    // The value returned when the extraction fails; it is none of the type numbers the tests
    // expect, so the caller's comparison fails as well.
    CORBA::Long v = -1;
    EXPECT_TRUE(a >>= v);
    return v;
}

class BenchmarkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first so that neither journal entries nor faults of an earlier test
        // reach this one; the account is set after it and before the connect that uses it.
        control()->reset();
        control()->setAccount(kUser, kPassword);
        m_server = std::make_unique<CRZServer>(simharness::servers().serverName().c_str());
        ASSERT_EQ(m_server->connect(kUser, kPassword), 1);
        // The session registers its domain-state listener on a thread of its
        // own; the tests count the calls that follow, so they start once that
        // call is in (a busy machine may take a while).
        ASSERT_TRUE(m_server->WaitListenerRegistered(20000));
        // The wizard is given a bare pointer and does not own the server. It has to be gone before
        // the server object is replaced or destroyed.
        m_wizard = std::make_unique<CRZBMWizard>(m_server.get());
    }
    void TearDown() override
    {
        // The wizard goes before the disconnect because it was built on the server's pointer. The
        // null check covers a SetUp that ended before the server was made.
        m_wizard.reset();
        if (m_server)
            m_server->disconnect();
    }

    // The record of an edited benchmark: a collaboration, a connector that
    // sends, one of them marked, two business objects, one marked.
    static void Fill(CBMWData& data)
    {
        data.m_strName = "Load1";
        data.m_nBenchType = 2;
        data.m_strBenchTime = "10";
        data.m_strSteadyState = "3";
        data.m_strOutputFile = "/tmp/out.txt";
        data.m_strSamples = "20";
        data.m_strThreads = "4";
        // Set against the default, which is mapped: a record left alone sends TRUE, as the global
        // properties test shows. The round trip therefore proves that the value travelled.
        data.m_nMapped = 0;
        data.m_strMapDirection = "Inbound";
        data.m_aComponents.Add(new Component("OrderCollab", CRZGlobal::COLLABORATION_TYPE, 0, ""));
        auto* pConn = new Component("SAPConnector", CRZGlobal::CONNECTOR_TYPE, 1, "sap.in");
        pConn->m_strPollFrequency = "500";
        data.m_aComponents.Add(pConn);
        auto* pGone = new Component("OldConnector", CRZGlobal::CONNECTOR_TYPE, 0, "");
        // The mark leaves the row in the record. DeleteComp sends such rows for removal and
        // SetCompList leaves them out, so of three components two reach the store.
        pGone->m_nDelete = 1;
        data.m_aComponents.Add(pGone);
        data.m_aBusObjects.Add(new BusObject("Order", "Create", 255, "OrderCollab", "From", "SAPConnector"));
        auto* pOld = new BusObject("Old", "Delete", 1, "", "", "SAPConnector");
        pOld->m_nDelete = 1;
        data.m_aBusObjects.Add(pOld);
        data.m_aWorkloadGens.Add(new WorkloadGen("SAPConnector", "sap.in"));
    }

    // The typical store of an edited benchmark.
    void Store(CBMWData& data)
    {
        // CreateBM comes first because the later calls work on a benchmark that exists under this
        // name. Marked rows are removed before the remaining ones are set, and Save ends the
        // sequence. The ASSERT macros need a function returning void, and a failing one ends Store
        // but not the test that called it.
        ASSERT_EQ(m_wizard->CreateBM(data.m_strName, data.m_nBenchType), 1);
        ASSERT_EQ(m_wizard->SetPs(&data), 1);
        ASSERT_EQ(m_wizard->DeleteComp(&data), 1);
        ASSERT_EQ(m_wizard->SetCompList(&data), 1);
        ASSERT_EQ(m_wizard->DeleteBO(&data), 1);
        ASSERT_EQ(m_wizard->SetBOList(&data), 1);
        ASSERT_EQ(m_wizard->SetGenList(data.m_strName, &data.m_aWorkloadGens), 1);
        ASSERT_EQ(m_wizard->Save(), 1);
    }

    // Members are destroyed in reverse order, so declaring the server before the wizard also lets
    // the wizard go first when TearDown did not run to its end.
    std::unique_ptr<CRZServer> m_server;
    std::unique_ptr<CRZBMWizard> m_wizard;
    // Collects the message boxes shown while the fixture lives, so a test can count them and read
    // the caption of the latest one.
    CMessageBoxScript m_boxes;
};

TEST_F(BenchmarkTest, StoredBenchmarkReadsBackIntoAFreshRecord)
{
    CBMWData data;
    Fill(data);
    Store(data);
    // Store makes eight wizard calls, and all of them share the one benchmark object fetched by
    // the first.
    EXPECT_EQ(simharness::callCount("IgetBenchmark"), 1) << "the benchmark object is fetched once and kept";
    // Arguments count from 0: IsetType takes the name and then the type, so index 1 is the type.
    EXPECT_EQ(LongOf(simharness::lastArgument("IsetType", 1)), 4) << "wizard type 2 is server type 4";
    EXPECT_EQ(simharness::callCount("IremoveComponent"), 1);

    CObArray list;
    ASSERT_EQ(m_wizard->GetAllBenchMarks(&list), 1);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_STREQ(static_cast<Benchmark*>(list.GetAt(0))->m_strName, "Load1");
    // GetAllBenchMarks fills the list with heap objects that belong to the caller, and the array
    // does not delete its elements.
    delete list.GetAt(0);

    CString strBench("Load1");
    EXPECT_STREQ(m_wizard->GetBenchResult(strBench), "Benchmark Load1 ran with OrderCollab SAPConnector");

    // Only the name is set, as the key for the read. Every other value checked below must come
    // from the server or be a default, which is why Fill mostly uses values that differ from the
    // defaults.
    CBMWData loaded;
    loaded.m_strName = "Load1";
    ASSERT_EQ(m_wizard->GetPs(&loaded), 1);
    // The type went out as 4 and has to come back as 2, so both directions of the numbering are
    // used here.
    EXPECT_EQ(loaded.m_nBenchType, 2);
    EXPECT_STREQ(loaded.m_strBenchTime, "10");
    EXPECT_STREQ(loaded.m_strSteadyState, "3");
    EXPECT_STREQ(loaded.m_strOutputFile, "/tmp/out.txt");
    EXPECT_STREQ(loaded.m_strSamples, "20");
    EXPECT_STREQ(loaded.m_strThreads, "4");
    EXPECT_EQ(loaded.m_nMapped, 0);
    EXPECT_STREQ(loaded.m_strMapDirection, "Inbound");
    ASSERT_EQ(loaded.m_aComponents.GetSize(), 2) << "the marked component was not sent";
    auto* pCollab = static_cast<Component*>(loaded.m_aComponents.GetAt(0));
    auto* pConn = static_cast<Component*>(loaded.m_aComponents.GetAt(1));
    EXPECT_STREQ(pCollab->m_strName, "OrderCollab");
    EXPECT_EQ(pCollab->m_nKind, CRZGlobal::COLLABORATION_TYPE);
    EXPECT_STREQ(pConn->m_strName, "SAPConnector");
    EXPECT_EQ(pConn->m_nSourceFlag, 1);
    EXPECT_STREQ(pConn->m_strInputFile, "sap.in");
    EXPECT_STREQ(pConn->m_strPollFrequency, "500");
    ASSERT_EQ(loaded.m_aWorkloadGens.GetSize(), 1) << "one generator per connector";
    EXPECT_STREQ(static_cast<WorkloadGen*>(loaded.m_aWorkloadGens.GetAt(0))->m_strName, "SAPConnector");
    // Fill added two business objects; the marked one, Old, was never sent, so Order is the only
    // row to come back.
    ASSERT_EQ(loaded.m_aBusObjects.GetSize(), 1);
    auto* pRow = static_cast<BusObject*>(loaded.m_aBusObjects.GetAt(0));
    EXPECT_STREQ(pRow->m_strBusObj, "Order");
    EXPECT_STREQ(pRow->m_strPort, "From");
    EXPECT_STREQ(pRow->m_strComponent, "SAPConnector");
}

TEST_F(BenchmarkTest, GlobalPropertiesGoInOrderWithMappedAsTextAndEmptyValuesEmpty)
{
    CBMWData data;
    data.m_strName = "B";
    // The default is \"2\"; emptying it shows that an empty value is still sent as a pair with an
    // empty text instead of being dropped.
    data.m_strBenchTime.Empty();
    ASSERT_EQ(m_wizard->CreateBM("B", 0), 1);
    ASSERT_EQ(m_wizard->SetPs(&data), 1);
    // Comparing vectors checks the order of the pairs too. The steady state \"1\", the 50 samples
    // and TRUE are the record's defaults, since the test sets only the name and the time.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"BenchTimeInMinutes", ""}, {"BenchMinutesTillSteadyState", "1"}, {"BenchOutputFile", ""},
        {"NumSamples", "50"},       {"ObjectMapDirection", ""},           {"BenchMapped", "TRUE"}};
    EXPECT_EQ(PairsOf(simharness::lastArgument("IsetGlobalProperty", 1)), expected);

    CString strBench("B");
    CString strLevel("5");
    ASSERT_EQ(m_wizard->SetTraceLevel(strBench, strLevel), 1);
    const std::vector<std::pair<std::string, std::string>> trace = {{"BenchTraceLevel", "5"}};
    // The trace level goes through the same server call but as an array of its own, so the last
    // argument now holds this single pair and none of the six above.
    EXPECT_EQ(PairsOf(simharness::lastArgument("IsetGlobalProperty", 1)), trace);
}

TEST_F(BenchmarkTest, TypesSkipTheServersTypeThree)
{
    const std::pair<int, int> wizardToServer[] = {{0, 1}, {1, 2}, {2, 4}, {3, 5}};
    for (auto [wizard, server] : wizardToServer)
        EXPECT_EQ(CRZBMWizard::ServerTypeOf(wizard), server) << wizard;
    // Going back is not one to one: server types 3 and 4 both become wizard type 2. A benchmark of
    // server type 3 that is read and stored again would therefore go out as 4.
    const std::pair<int, int> serverToWizard[] = {{1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 3}};
    for (auto [server, wizard] : serverToWizard)
        EXPECT_EQ(CRZBMWizard::WizardTypeOf(server), wizard) << server;

    ASSERT_EQ(m_wizard->CreateBM("T", 0), 1);
    // Type 3 is planted directly on the server, because none of the wizard's types 0 to 3 maps to
    // it. The _var releases the object reference at the end of the test.
    IdlStubs::IReposBenchmark_var bm = m_server->GetISession()->IgetBenchmark();
    bm->IsetType("T", 3);
    CBMWData data;
    data.m_strName = "T";
    ASSERT_EQ(m_wizard->GetGlobalPs(&data), 1);
    EXPECT_EQ(data.m_nBenchType, 2);
}

TEST_F(BenchmarkTest, MarkedRowsStayOffTheWireAndAllMarkedSendsNothing)
{
    CBMWData data;
    Fill(data);
    ASSERT_EQ(m_wizard->CreateBM("Load1", 0), 1);
    ASSERT_EQ(m_wizard->DeleteComp(&data), 1);
    // The Any is kept in a variable because the extracted array pointer points into it and is used
    // for several lines.
    const CORBA::Any sent = simharness::lastArgument("IremoveComponent", 1);
    const IdlStubs::BenchComponentArray* removed = nullptr;
    ASSERT_TRUE(sent >>= removed);
    ASSERT_EQ(removed->length(), 1u);
    EXPECT_STREQ((*removed)[0].name.in(), "OldConnector");

    // From here all components and business objects are marked, so both Set calls have nothing to
    // send and still return success.
    data.SetDelFlagToAll(0);
    // Empties the journal, so that the creation and the removal above do not count. The wizard
    // lives on with the benchmark object it already holds.
    control()->reset();
    control()->setAccount(kUser, kPassword);
    EXPECT_EQ(m_wizard->SetCompList(&data), 1);
    EXPECT_EQ(m_wizard->SetBOList(&data), 1);
    // Now no component is marked, which is the opposite case: DeleteComp has nothing to remove and
    // must not call the server with an empty array.
    data.UnsetDelFlag(BMW_LIST_COMPONENTS);
    EXPECT_EQ(m_wizard->DeleteComp(&data), 1);
    SimControl::CallSeq_var journal = control()->journal();
    // The names of the journaled calls serve only the failure message, so that an unexpected call
    // can be recognised from the test's output.
    std::string calls;
    for (CORBA::ULong i = 0; i < journal->length(); ++i)
        calls += std::string(" ") + journal[i].operation.in() + " on " + journal[i].objectName.in();
    EXPECT_EQ(journal->length(), 0u) << "no server call for rows that are all marked, or none marked:" << calls;
}

// Each failure is reported in a box and turns into the failure value; an
// information keeps the success value. A read that fails changes nothing.
TEST_F(BenchmarkTest, ServerFailuresAsATable)
{
    // Which rows a failed read must leave as they were.
    enum Keeps { None, BusObjects, Rows };
    // One row of the table: the fault to raise in one server call, the wizard call that runs into
    // it, and the return value, box caption and kept rows that must follow. In the
    // IZtServerException rows severity 1 leads to an information box and 2 to an error box.
    struct Case {
        const char* what;
        const char* operation;
        const char* kind;
        CORBA::Long severity;
        int expected;
        const char* caption;
        // None checks nothing of the record, BusObjects checks the time and the business object
        // row, and Rows checks the component row as well.
        Keeps keeps;
        std::function<int(CRZBMWizard&, CBMWData&)> run;
    };
    auto setStatus = [](CRZBMWizard& w, CBMWData&) {
        CString strBench("Load1");
        return w.SetStatus(strBench, 2);
    };
    auto getGlobals = [](CRZBMWizard& w, CBMWData& d) { return w.GetGlobalPs(&d); };
    auto getComponents = [](CRZBMWizard& w, CBMWData& d) { return w.GetAllComponents(&d); };
    auto save = [](CRZBMWizard& w, CBMWData&) { return w.Save(); };
    auto create = [](CRZBMWizard& w, CBMWData&) { return w.CreateBM("New", 1); };
    // GetBenchResult returns a text, not a number. An empty text counts as failure and becomes 0,
    // so that the call fits the table's expected column.
    auto result = [](CRZBMWizard& w, CBMWData&) {
        CString strBench("Load1");
        return w.GetBenchResult(strBench).IsEmpty() ? 0 : 1;
    };
    // An information keeps the 1 of SetStatus, which has nothing to bring back. The same
    // information in a read gives 0, because the call ended without the data that the record
    // needs.
    const Case cases[] = {
        {"information from IsetStatus", "IsetStatus", "IZtServerException", 1, 1, "HBX Info", None, setStatus},
        {"server error from IsetStatus", "IsetStatus", "IQvServerError", 0, 0, "HBX Error", None, setStatus},
        {"server exception from IsetStatus", "IsetStatus", "IZtServerException", 2, 0, "HBX Error", None, setStatus},
        {"system exception from Isave", "Isave", "BAD_OPERATION", 0, 0, "CORBA Error", None, save},
        {"no benchmark object", "IgetBenchmark", "IQvServerError", 0, 0, "HBX Error", None, save},
        {"information instead of the global properties", "IgetGlobalProperty", "IZtServerException", 1, 0, "HBX Info",
         Rows, getGlobals},
        {"information instead of the type", "IgetType", "IZtServerException", 1, 0, "HBX Info", Rows, getGlobals},
        {"server error listing components", "IgetAllComponents", "IQvServerError", 0, 0, "HBX Error", Rows,
         getComponents},
        {"server error reading an input file", "IgetComponentProperty", "IQvServerError", 0, 0, "HBX Error", Rows,
         getComponents},
        {"server error listing business objects", "IgetAllBO", "IQvServerError", 0, 0, "HBX Error", BusObjects,
         getComponents},
        {"server error creating", "Icreate", "IQvServerError", 0, 0, "HBX Error", None, create},
        {"server error reading the result", "IgetBenchOutputFile", "IQvServerError", 0, 0, "HBX Error", None, result},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new server object, session and wizard, so no fault, journal entry or
        // held benchmark object carries over. The old wizard goes first, then its session, and
        // only then is the simulated server reset.
        m_wizard.reset();
        m_server->disconnect();
        control()->reset();
        control()->setAccount(kUser, kPassword);
        m_server = std::make_unique<CRZServer>(simharness::servers().serverName().c_str());
        ASSERT_EQ(m_server->connect(kUser, kPassword), 1);
        m_wizard = std::make_unique<CRZBMWizard>(m_server.get());
        // The server gets a complete benchmark first, so that the fault set below is the only
        // reason for a call to fail.
        CBMWData stored;
        Fill(stored);
        Store(stored);
        // Store has already made the wizard fetch and keep its benchmark object. Save would not
        // ask for it again, and a fault on IgetBenchmark would never be met.
        if (std::string(c.operation) == "IgetBenchmark")
            m_wizard = std::make_unique<CRZBMWizard>(m_server.get()); // holds no benchmark object yet

        // This record differs from the stored one in its rows and in its time, \"2\" by default
        // against the stored \"10\", so a read that overwrote any of them would show.
        CBMWData data;
        data.m_strName = "Load1";
        data.m_aComponents.Add(new Component("Kept", CRZGlobal::CONNECTOR_TYPE, 0, ""));
        data.m_aBusObjects.Add(new BusObject("KeptBO", "Create", 255, "", "", "Kept"));
        const int boxesBefore = m_boxes.GetCount();
        // Store has set a type already, so the count is compared with its value here and not with
        // zero.
        const int setTypesBefore = simharness::callCount("IsetType");
        // Set only after Store, whose own calls would otherwise run into the fault.
        control()->setFault(c.operation, 0, simharness::faultOf(c.kind, c.severity));
        EXPECT_EQ(c.run(*m_wizard, data), c.expected);
        // Exactly one box for each failure. This is an ASSERT because the next line reads the last
        // box and needs one to exist.
        ASSERT_EQ(m_boxes.GetCount(), boxesBefore + 1);
        EXPECT_STREQ(m_boxes.GetBoxes().back().caption, c.caption);
        EXPECT_EQ(simharness::callCount("IsetType"), setTypesBefore)
            << "no type is set for a benchmark that was not created";
        if (c.keeps != None) {
            EXPECT_STREQ(data.m_strBenchTime, "2") << "a failed read leaves the record";
            ASSERT_EQ(data.m_aBusObjects.GetSize(), 1);
            EXPECT_STREQ(static_cast<BusObject*>(data.m_aBusObjects.GetAt(0))->m_strBusObj, "KeptBO");
        }
        if (c.keeps == Rows) {
            ASSERT_EQ(data.m_aComponents.GetSize(), 1);
            EXPECT_STREQ(static_cast<Component*>(data.m_aComponents.GetAt(0))->m_strName, "Kept");
        }
    }
}

TEST_F(BenchmarkTest, DeletingMarkedBenchmarksStopsAtTheFirstFailure)
{
    for (const char* name : {"A", "B", "C"})
        ASSERT_EQ(m_wizard->CreateBM(name, 0), 1);
    CBMWData data;
    for (const char* name : {"A", "B", "C"}) {
        auto* p = new Benchmark(name, 0, 0, 0);
        p->m_nDelete = 1;
        data.m_aBenchmarks.Add(p);
    }
    // The 2 picks the second Idelete: A is deleted, B fails, and the loop inside DeleteBM must end
    // there, which leaves two calls in the journal and not three.
    control()->setFault("Idelete", 2, simharness::faultOf("IQvServerError"));
    EXPECT_EQ(m_wizard->DeleteBM(&data), 0);
    EXPECT_EQ(simharness::callCount("Idelete"), 2);
    CObArray list;
    ASSERT_EQ(m_wizard->GetAllBenchMarks(&list), 1);
    ASSERT_EQ(list.GetSize(), 2) << "A is gone, B failed, C was not tried";
    EXPECT_STREQ(static_cast<Benchmark*>(list.GetAt(0))->m_strName, "B");
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        delete list.GetAt(i);
}

} // namespace
