// Test runs and debugging of a map kept natively in the simulated server,
// through the map document: a run with a ".bo" input stops at the one
// breakpoint (1524), the destination's values at the stop are read, Go
// ends the run with the server's results; the debugger's life (attach
// bounded in time, a failed attach torn down, teardown with the worker
// joined, breakpoint notices only while attached); a result that does not
// parse; the start-up test run of the command line.
#include "simharness.h"
#include "../testhost_p.h"

#include <mapwrightdoc/busobjspecs.h>
#include <mapwrightdoc/cmapdebugger.h>
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/czthbxserver.h>

#include <tarnlink/cserverdm.h>

#include <srvlink2/cdatamanager.h>
#include <srvlink2/chbxdatamanager.h>
#include <srvlink2/crzrtedebugcontextinfo.h>
#include <srvlink2/crzserver.h>

#include <adapterkit/boattrtype.h>
#include <adapterkit/businessobject.h>
#include <adapterkit/busobjandspecserializer.h>
#include <adapterkit/stringmessage.h>

#include <afx/ccmdui.h>
#include <afx/cuintarray.h>
#include <afx/cwnd.h>
#include <afx/msgbox.h>
#include <afx/msgboxscript.h>
#include <afx/uithread.h>
#include <idlorb/wire.h>
#include <testsupport/pump.h>
#include <utils/busobj.h>
#include <utils/operation.h>

#include <IdlStubs.hh>

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using mapwright::CMapwrightDoc;
using mapwright::CZTHBXServer;
using simharness::control;
using testsupport::PumpUntil;
namespace fs = std::filesystem;

constexpr const char* kUser = "designer";
constexpr const char* kPassword = "s3cret-Pw";
constexpr UINT kBreakpointMessage = 1524;

// The test result window: hands the end of a run and each stop to the
// document, as the test result view does, and records what arrived.
class CResultWnd : public CWnd {
public:
    CMapwrightDoc* m_pDoc = nullptr;
    std::vector<UINT> m_messages;
    std::vector<std::string> m_contexts; // of the stops
    std::vector<long> m_steps;
    bool m_bLastRunShown = false;

protected:
    afx_msg LRESULT OnBreakpoint(WPARAM, LPARAM lParam)
    {
        std::unique_ptr<srvlink2::CRZRTEDebugContextInfo> pRecord(
            reinterpret_cast<srvlink2::CRZRTEDebugContextInfo*>(lParam));
        m_messages.push_back(kBreakpointMessage);
        m_contexts.emplace_back(pRecord->m_strExecContext.GetString());
        m_steps.push_back(pRecord->m_lStep);
        if (m_pDoc != nullptr)
            m_pDoc->TakeDebugBreak(*pRecord);
        return 0;
    }
    afx_msg LRESULT OnRunFinished(WPARAM wParam, LPARAM lParam)
    {
        m_messages.push_back(mapwright::UWM_TEST_RUN_FINISHED);
        if (m_pDoc != nullptr)
            m_bLastRunShown = m_pDoc->TakeTestRunResults(wParam != 0, reinterpret_cast<const CStringArray*>(lParam));
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CResultWnd, CWnd)
    ON_MESSAGE(kBreakpointMessage, OnBreakpoint)
    ON_MESSAGE(mapwright::UWM_TEST_RUN_FINISHED, OnRunFinished)
END_MESSAGE_MAP()

// A command state request that keeps the answer.
class CStateCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn != FALSE;
        m_bEnableChanged = TRUE;
    }
    bool m_bEnabled = false;
};

// The host of these tests: the test tab active, the result window, trace
// lines on, the test input view's loading of test-data files into row 1
// (the first source variable), and the start-up's calls recorded.
class CDebugHost : public mapwrighttest::CTestHost {
public:
    bool IsVerboseTrace() override { return true; }
    int GetActiveTab() override { return m_nActiveTab; }
    bool ActivateTab(int nIndex) override
    {
        m_nActiveTab = nIndex;
        return true;
    }
    CWnd* GetTestResultWnd() override { return m_pResultWnd; }
    bool RunBreakpointDialog(bool& bClearedAll, CStringArray& removed) override
    {
        bClearedAll = m_bDialogClearsAll;
        removed.Copy(m_dialogRemoves);
        return m_bDialogOk;
    }
    void CommitTestInput() override { ++m_nCommits; }
    void LockWindowUpdates(bool bLock) override { m_locks.push_back(bLock); }
    bool LoadTestFiles(const CString& strFiles) override
    {
        CMapwrightDoc* pDoc = CMapwrightDoc::GetDoc();
        std::vector<BusinessObject*> objects;
        const bool bAll = pDoc->LoadTestFileList(strFiles, objects);
        for (BusinessObject* pObject : objects)
            pDoc->SetTestInputBO("Order", pObject); // row 1: the source; a later file replaces it
        return bAll;
    }

    int m_nActiveTab = 3;
    CWnd* m_pResultWnd = nullptr;
    int m_nCommits = 0;
    std::vector<bool> m_locks;
    bool m_bDialogOk = false;
    bool m_bDialogClearsAll = false;
    CStringArray m_dialogRemoves;
};

mapwright::BoSpecAttr TextAttr(const char* pszName)
{
    mapwright::BoSpecAttr attr;
    attr.m_strName = pszName;
    return attr;
}

class DebugRunTest : public ::testing::Test {
protected:
    // The adapter kit's specs of the two types, as the test screens would
    // have registered them.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(mapwright::AddBusObjSpec("Order", "", {TextAttr("Id"), TextAttr("Name")}, {"Create"}));
        ASSERT_TRUE(mapwright::AddBusObjSpec("Invoice", "", {TextAttr("Number"), TextAttr("Note")}, {"Create"}));
    }
    void SetUp() override
    {
        control()->reset();
        control()->setAccount(kUser, kPassword);
        m_previousProbe = srvlink2::CDataManager::SetConnectionProbe([] { return false; });
        Server().SetNativeMode(true);
        ASSERT_TRUE(Server().LogToServer(ServerName(), kUser, kPassword));
        AddSpec("Order", {"Id", "Name"});
        AddSpec("Invoice", {"Number", "Note"});
        ASSERT_TRUE(m_wnd.CreateEx(0, nullptr, "test results", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
        m_host.m_pResultWnd = &m_wnd;
        StoreMap("Orders");
        ASSERT_TRUE(Server().RefreshAll()); // the caches see the new definitions and the map
        m_doc = std::make_unique<CMapwrightDoc>();
        m_doc->m_bAutoDelete = FALSE;
        m_doc->AddView(&m_view);
        m_wnd.m_pDoc = m_doc.get();
        m_folder = fs::path(std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp") / "debugrun";
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        Server().ShutdownDebugger();
        // A set-up that failed early made no document.
        if (m_doc != nullptr) {
            m_doc->RemoveView(&m_view);
            m_doc.reset();
        }
        m_wnd.DestroyWindow();
        tarnlink::CServerDM::GetServerDM()->Disconnect();
        srvlink2::CDataManager::SetConnectionProbe(m_previousProbe);
        fs::remove_all(m_folder);
    }

    static CString ServerName() { return simharness::servers().serverName().c_str(); }
    CZTHBXServer& Server() { return m_host.m_server; }
    static IdlStubs::IReposSession_ptr Session()
    {
        return srvlink2::CHbxDataManager::dataManager->GetServer()->GetISession();
    }
    static void AddSpec(const char* pszName, std::initializer_list<const char*> attributes)
    {
        IdlStubs::IReposBusObjSpec_var spec = Session()->IcreateEmptyBusObjSpec(pszName);
        CORBA::Long nPosition = 0;
        for (const char* pszAttr : attributes) {
            IdlStubs::IReposBusObjSpecAttr_var attr = spec->IcreateEmptyAttribute(pszAttr, nPosition++);
            attr->IattrType("String");
            spec->IaddAttribute(attr.in());
        }
        spec->IcreateVerb("Create");
        Session()->IsaveBO(spec.in());
    }
    // A map "Order -> Invoice" with one custom operation writing the
    // Invoice, kept in the server and run by its engine.
    void StoreMap(const char* pszName)
    {
        CMapwrightDoc doc;
        doc.m_mapDocument.CreateNew(pszName);
        ASSERT_TRUE(doc.ReadModel());
        doc.m_bMapOpen = true;
        doc.m_nMapOrigin = mapwright::ORIGIN_SERVER;
        CString strVar;
        ASSERT_TRUE(doc.AddBusObj("Order", mapwright::ROLE_SOURCE, strVar, false));
        ASSERT_TRUE(doc.AddBusObj("Invoice", mapwright::ROLE_DESTINATION, strVar, false));
        auto* pOperation = new COperationCustom;
        doc.InitNewOperation(pOperation);
        ASSERT_TRUE(doc.MakeAttrPath("Invoice", pOperation->m_destination));
        pOperation->m_strReferencedCode = "invoice.setNumber(order.getId());\n";
        pOperation->m_bAutoUpgrade = false;
        ASSERT_TRUE(doc.AddOperation(pOperation));
        doc.WriteModel(true);
        CString strText;
        doc.m_mapDocument.GetDOM().PrintDocumentToString(strText, true);
        IdlStubs::IReposNativeMapDefinition_var definition =
            Session()->IcreateEmptyNativeMapDefinition(pszName, "1.0.0");
        definition->IsetXMLDoc(idlorb::InWide::fromUtf8(std::string(strText.GetString(), strText.GetLength())), false);
        IdlStubs::NativeMapName id;
        id.name = CORBA::string_dup(pszName);
        id.version = CORBA::string_dup("1.0.0");
        id.structureVersion = CORBA::string_dup("");
        definition->IloadMap(id);
    }
    // An Invoice with that number, in the string form of a test run's result.
    CString InvoiceResult(const char* pszNumber)
    {
        std::unique_ptr<BusinessObject> pInvoice(m_doc->CreateBOInstance("Invoice"));
        EXPECT_NE(pInvoice, nullptr);
        pInvoice->setAttrValue("Number", const_cast<char*>(pszNumber), BOAttrType::STRING);
        std::unique_ptr<StringMessage> pMessage(pInvoice->toStringMessage());
        return CString(pMessage->toString());
    }
    void ScriptResults(const std::vector<CString>& texts)
    {
        IdlStubs::WStringArray results;
        results.length(static_cast<CORBA::ULong>(texts.size()));
        for (size_t i = 0; i < texts.size(); ++i)
            results[static_cast<CORBA::ULong>(i)] =
                idlorb::dupWideUtf8(std::string(texts[i].GetString(), texts[i].GetLength()));
        control()->setResult("", "IrunSpecificMap", simharness::anyOf(results), SimControl::AnySeq());
    }
    // What the engine's map holds in Invoice at every stop.
    void ScriptStopValue(const char* pszNumber)
    {
        std::unique_ptr<BusinessObject> pInvoice(m_doc->CreateBOInstance("Invoice"));
        ASSERT_NE(pInvoice, nullptr);
        pInvoice->setAttrValue("Number", const_cast<char*>(pszNumber), BOAttrType::STRING);
        std::unique_ptr<char[]> pText(BusObjAndSpecSerializer::serialize(pInvoice.get()));
        ASSERT_NE(pText, nullptr);
        IdlStubs::IRunTimeEntity_var entity =
            srvlink2::CHbxDataManager::dataManager->GetServer()->GetIEngine()->IgetRunTimeEntity("Orders");
        ASSERT_FALSE(CORBA::is_nil(entity.in()));
        entity->IdebugSetVariable("*", "Invoice", idlorb::InWide::fromUtf8(pText.get()));
    }
    // A ".bo" input file holding an Order with that id.
    CString WriteOrderFile(const char* pszFile, const char* pszId)
    {
        std::unique_ptr<BusinessObject> pOrder(m_doc->CreateBOInstance("Order"));
        EXPECT_NE(pOrder, nullptr);
        pOrder->setAttrValue("Id", const_cast<char*>(pszId), BOAttrType::STRING);
        const CString strPath((m_folder / pszFile).c_str());
        EXPECT_TRUE(m_doc->SaveTestData(strPath, pOrder.get()));
        return strPath;
    }
    std::string Number(const char* pszVar)
    {
        BusinessObject* pObject = m_doc->GetTestResultBO(pszVar);
        if (pObject == nullptr)
            return "<none>";
        const auto* pszValue = static_cast<const char*>(pObject->getAttrValue("Number"));
        return pszValue != nullptr ? pszValue : "<null>";
    }
    // Whether the document enables the command (routed through its message map).
    bool Enabled(UINT nId)
    {
        CStateCmdUI state;
        state.m_nID = nId;
        state.DoUpdate(m_doc.get(), TRUE);
        return state.m_bEnabled;
    }
    bool LinesHold(const std::string& text) const
    {
        for (const std::string& line : m_host.m_lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    CDebugHost m_host;
    CResultWnd m_wnd;
    std::function<bool()> m_previousProbe;
    std::unique_ptr<CMapwrightDoc> m_doc;
    mapwrighttest::CRecordingView m_view;
    CMessageBoxScript m_boxes;
    fs::path m_folder;
};

// The run stops at the breakpoint, the destination's values at the stop
// are read, Go ends the run with the server's results and the stop marker
// goes.
TEST_F(DebugRunTest, ARunStopsAtTheBreakpointAndGoEndsItWithTheResults)
{
    ASSERT_TRUE(m_doc->OpenServerMap("Orders"));
    COperationBase* pOperation = m_doc->GetOperationByDest(m_doc->GetOperations()[0]->GetUniqueIdentifier());
    ASSERT_NE(pOperation, nullptr);
    const CString strDest = pOperation->GetUniqueIdentifier();
    ASSERT_TRUE(m_doc->SetDebugBreakpoint(strDest)); // no session yet: the document only
    EXPECT_EQ(simharness::callCount("IdebugSetBreakpoint"), 0);

    ASSERT_TRUE(m_host.LoadTestFiles(WriteOrderFile("order.bo", "A-17")));
    ScriptStopValue("at the stop");
    const auto* pInvoice = dynamic_cast<const CBusObjOut*>(m_doc->GetBusObj("Invoice"));
    ASSERT_NE(pInvoice, nullptr);
    std::vector<CString> results(static_cast<size_t>(pInvoice->m_nIndex) + 1);
    results[static_cast<size_t>(pInvoice->m_nIndex)] = InvoiceResult("INV-9");
    ScriptResults(results);

    m_view.m_hints.clear();
    ASSERT_TRUE(m_doc->RunTest());
    EXPECT_EQ(m_host.m_nCommits, 1);
    EXPECT_TRUE(m_doc->IsDebugAttached());
    // The breakpoint went to the session as the operation's id number.
    EXPECT_EQ(simharness::callCount("IdebugSetBreakpoint"), 1);
    CORBA::Long nSent = -1;
    simharness::lastArgument("IdebugSetBreakpoint", 1) >>= nSent;
    EXPECT_EQ(nSent, pOperation->m_nUniqueId);

    // The stop; the input went to the server in its string form.
    ASSERT_TRUE(PumpUntil([&] { return !m_wnd.m_messages.empty(); }));
    const IdlStubs::WStringArray* pSent = nullptr;
    CORBA::Any sentArg = simharness::lastArgument("IrunSpecificMap", 2);
    ASSERT_TRUE(sentArg >>= pSent);
    ASSERT_GE(pSent->length(), 1u);
    EXPECT_NE(idlorb::toUtf8((*pSent)[0].in()).find("A-17"), std::string::npos);
    ASSERT_EQ(m_wnd.m_messages, std::vector<UINT>{kBreakpointMessage});
    EXPECT_EQ(m_wnd.m_steps, std::vector<long>{pOperation->m_nUniqueId});
    EXPECT_EQ(m_doc->m_strDebugContextId, m_wnd.m_contexts[0].c_str());
    EXPECT_EQ(m_doc->m_strDebugStopDest, strDest);
    EXPECT_EQ(Number("Invoice"), "at the stop");
    EXPECT_TRUE(m_doc->CanDebugContinue());
    EXPECT_FALSE(m_doc->CanStartDebug());

    // Go: the run ends with the server's results, the marker goes.
    m_view.m_hints.clear();
    m_doc->OnDebugGo();
    ASSERT_TRUE(PumpUntil([&] { return m_wnd.m_messages.size() == 2; }));
    EXPECT_EQ(m_wnd.m_messages.back(), mapwright::UWM_TEST_RUN_FINISHED);
    EXPECT_TRUE(m_wnd.m_bLastRunShown);
    EXPECT_EQ(Number("Invoice"), "INV-9");
    EXPECT_TRUE(m_doc->m_strDebugStopDest.IsEmpty());
    const mapwrighttest::RecordedHint markerGone{mapwright::HINT_DEBUGGER, 1, strDest.GetString()};
    ASSERT_FALSE(m_view.m_hints.empty());
    EXPECT_EQ(m_view.m_hints.front(), markerGone);
    EXPECT_EQ(simharness::callCount("IdebugGo"), 1);

    // Ending the session detaches; the worker is joined.
    EXPECT_TRUE(m_doc->EndDebugging());
    EXPECT_FALSE(m_doc->IsDebugAttached());
    EXPECT_EQ(Server().GetDebugger().GetState(), CZTHBXServer::CMapDebugger::STATE_NO_SESSION);
    EXPECT_TRUE(Server().GetDebugger().JoinTestRuns(5000));
    // The password never reached the output window.
    for (const std::string& line : m_host.m_lines)
        EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// A run the server fails: the failure's box is shown on the window thread
// (the worker shows nothing), the result window hears of the failure, and
// the session the run attached is ended, so a later edit of the map is no
// edit of a map being debugged.
TEST_F(DebugRunTest, AFailedRunIsShownOnTheWindowThreadAndLeavesNoSessionAttached)
{
    ASSERT_TRUE(m_doc->OpenServerMap("Orders"));
    ASSERT_TRUE(m_host.LoadTestFiles(WriteOrderFile("order.bo", "F-1")));
    control()->setFault("IrunSpecificMap", 0, simharness::faultOf("IQvServerError"));
    struct Shown {
        std::string text;
        bool bOnWindowThread;
    };
    std::mutex mutex;
    std::vector<Shown> shown;
    MessageBoxHandler previous = AfxSetMessageBoxHandler([&](const MessageBoxRequest& request) {
        std::lock_guard<std::mutex> lock(mutex);
        shown.push_back({request.text.GetString(), AfxIsUiThread()});
        return IDOK;
    });
    ASSERT_TRUE(m_doc->RunTest());
    const bool bFinished = PumpUntil([&] { return !m_wnd.m_messages.empty(); });
    EXPECT_TRUE(Server().GetDebugger().JoinTestRuns(5000));
    {
        std::lock_guard<std::mutex> lock(mutex);
        ASSERT_TRUE(bFinished);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].text.find("IQvServerError from the test"), std::string::npos) << shown[0].text;
        EXPECT_TRUE(shown[0].bOnWindowThread);
    }
    EXPECT_EQ(m_wnd.m_messages, std::vector<UINT>{mapwright::UWM_TEST_RUN_FINISHED});
    EXPECT_FALSE(m_wnd.m_bLastRunShown);
    EXPECT_TRUE(LinesHold("The test run failed or returned no results.")) << ::testing::PrintToString(m_host.m_lines);
    EXPECT_FALSE(m_doc->IsDebugAttached());
    EXPECT_EQ(Server().GetDebugger().GetState(), CZTHBXServer::CMapDebugger::STATE_NO_SESSION);
    EXPECT_EQ(simharness::callCount("IdebugDetach"), 1);

    // An edit afterwards: no "being debugged" box, no run ended again.
    m_host.m_lines.clear();
    m_doc->SetModifiedFlag(TRUE);
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(shown.size(), 1u);
    }
    EXPECT_EQ(m_wnd.m_messages.size(), 1u);
    EXPECT_FALSE(LinesHold("The test run failed")) << ::testing::PrintToString(m_host.m_lines);
    AfxSetMessageBoxHandler(std::move(previous));
}

// A result text that does not parse is reported and the run is not shown
// as a success; the objects replaced by later runs are freed (the
// sanitizer build sees a leak otherwise).
TEST_F(DebugRunTest, AResultThatDoesNotParseIsReportedNeverShownAsSuccess)
{
    ASSERT_TRUE(m_doc->OpenServerMap("Orders"));
    ASSERT_TRUE(m_host.LoadTestFiles(WriteOrderFile("first.bo", "1")));
    ASSERT_TRUE(m_host.LoadTestFiles(WriteOrderFile("second.bo", "2"))); // replaces the first input
    const auto* pInvoice = dynamic_cast<const CBusObjOut*>(m_doc->GetBusObj("Invoice"));
    ASSERT_NE(pInvoice, nullptr);
    std::vector<CString> results(static_cast<size_t>(pInvoice->m_nIndex) + 1);
    results[static_cast<size_t>(pInvoice->m_nIndex)] = InvoiceResult("good");
    ScriptResults(results);
    ASSERT_TRUE(m_doc->RunTest());
    ASSERT_TRUE(PumpUntil([&] { return m_wnd.m_messages.size() == 1; }));
    EXPECT_TRUE(m_wnd.m_bLastRunShown);
    EXPECT_EQ(Number("Invoice"), "good");

    m_host.m_lines.clear();
    results[static_cast<size_t>(pInvoice->m_nIndex)] = "not a business object";
    ScriptResults(results);
    ASSERT_TRUE(m_doc->RunTest());
    ASSERT_TRUE(PumpUntil([&] { return m_wnd.m_messages.size() == 2; }));
    EXPECT_FALSE(m_wnd.m_bLastRunShown);
    EXPECT_EQ(Number("Invoice"), "<none>");
    EXPECT_TRUE(LinesHold("cannot be read as a business object")) << ::testing::PrintToString(m_host.m_lines);
    ASSERT_FALSE(m_host.m_lines.empty());

    // A ";" list naming a file of another kind says so.
    m_host.m_lines.clear();
    EXPECT_FALSE(
        m_host.LoadTestFiles(WriteOrderFile("third.bo", "3") + ";" + CString((m_folder / "notes.txt").c_str())));
    EXPECT_TRUE(LinesHold("notes.txt")) << ::testing::PrintToString(m_host.m_lines);
    EXPECT_EQ(std::string(static_cast<const char*>(m_doc->GetTestInputBO("Order")->getAttrValue("Id"))), "3");
}

// A run held in a server that stops answering: the output says so within
// seconds and the server's calls then fail at once instead of holding the
// window thread (the type check of a validation goes on without them); when
// the server answers again that is said too, and the run ends with its
// results.
TEST_F(DebugRunTest, AHeldRunTellsWhenTheServerStopsAndAnswersAgain)
{
    ASSERT_TRUE(m_doc->OpenServerMap("Orders"));
    ASSERT_TRUE(m_host.LoadTestFiles(WriteOrderFile("held.bo", "H-1")));
    const auto* pInvoice = dynamic_cast<const CBusObjOut*>(m_doc->GetBusObj("Invoice"));
    ASSERT_NE(pInvoice, nullptr);
    std::vector<CString> results(static_cast<size_t>(pInvoice->m_nIndex) + 1);
    results[static_cast<size_t>(pInvoice->m_nIndex)] = InvoiceResult("held");
    ScriptResults(results);
    control()->setDelay("IrunSpecificMap", 6000);
    ASSERT_TRUE(m_doc->RunTest());
    ASSERT_TRUE(PumpUntil([] { return simharness::callCount("IrunSpecificMap") == 1; }));
    m_host.m_lines.clear();

    simharness::servers().pauseServer();
    QElapsedTimer stopped;
    stopped.start();
    const bool bSaid = PumpUntil([&] { return LinesHold("does not answer"); }, 8000);
    const qint64 nSaidMs = stopped.elapsed();
    const bool bSilent = Server().IsServerSilent();
    QElapsedTimer call;
    call.start();
    const bool bExists = Server().BusObjExists("Invoice", true);
    const qint64 nCallMs = call.elapsed();
    m_host.m_lines.push_back("-- checked");
    CString strMissing;
    const bool bTypesPassed = m_doc->CheckBusObjTypes(strMissing);
    const bool bEndedEarly = !m_wnd.m_messages.empty();
    // Whatever was seen, the server goes on and the run ends before the
    // checks, so that nothing of it outlives the test.
    simharness::servers().resumeServer();
    // The watch asks again once its probe of the stopped server has ended,
    // which a loaded machine can hold for a while.
    const bool bBack = PumpUntil([&] { return LinesHold("answers again"); }, 20000);
    const bool bEnded = PumpUntil([&] { return m_wnd.m_messages.size() == 1; }, 15000);

    EXPECT_TRUE(bSaid) << ::testing::PrintToString(m_host.m_lines);
    EXPECT_LT(nSaidMs, 6000);
    EXPECT_TRUE(bSilent);
    EXPECT_FALSE(bExists);
    EXPECT_LT(nCallMs, 1000);
    EXPECT_TRUE(bTypesPassed);
    EXPECT_TRUE(strMissing.IsEmpty()) << strMissing.GetString();
    EXPECT_TRUE(LinesHold("were not checked")) << ::testing::PrintToString(m_host.m_lines);
    EXPECT_FALSE(bEndedEarly) << ::testing::PrintToString(m_host.m_lines);
    EXPECT_TRUE(bBack) << ::testing::PrintToString(m_host.m_lines);
    EXPECT_FALSE(Server().IsServerSilent());
    ASSERT_TRUE(bEnded);
    EXPECT_TRUE(m_wnd.m_bLastRunShown);
    EXPECT_EQ(Number("Invoice"), "held");
}

// A server that stops while no test run is held: the watch of the log-on
// says so within seconds, the window thread's server calls (a type check,
// the map list, opening a server map) then return at once instead of
// waiting for the ORB's call time-out, the opening saying it failed; once
// the server answers again that is said too and the calls go through.
TEST_F(DebugRunTest, AServerThatStopsWithNoRunHeldIsToldAndItsCallsReturnAtOnce)
{
    ASSERT_TRUE(Server().IsServerWatched());
    ASSERT_TRUE(Server().BusObjExists("Invoice", true));
    m_host.m_lines.clear();
    const int nBoxesBefore = m_boxes.GetCount();

    simharness::servers().pauseServer();
    QElapsedTimer stopped;
    stopped.start();
    const bool bSaid = PumpUntil([&] { return LinesHold("does not answer"); }, 8000);
    const qint64 nSaidMs = stopped.elapsed();
    const bool bSilent = Server().IsServerSilent();
    QElapsedTimer call;
    call.start();
    const bool bExists = Server().BusObjExists("Invoice", true);
    CStringArray names;
    const bool bListed = Server().GetMapNames(names);
    const bool bOpened = m_doc->OpenServerMap("Orders");
    const qint64 nCallMs = call.elapsed();
    const int nBoxesSilent = m_boxes.GetCount() - nBoxesBefore;
    // Whatever was seen, the server goes on before the checks.
    simharness::servers().resumeServer();
    // The watch asks again once its probe of the stopped server has ended,
    // which a loaded machine can hold for a while.
    const bool bBack = PumpUntil([&] { return LinesHold("answers again"); }, 20000);

    EXPECT_TRUE(bSaid) << ::testing::PrintToString(m_host.m_lines);
    EXPECT_LT(nSaidMs, 6000);
    EXPECT_TRUE(LinesHold("calls to it fail at once until it responds")) << ::testing::PrintToString(m_host.m_lines);
    EXPECT_FALSE(LinesHold("the test run waits"));
    EXPECT_TRUE(bSilent);
    EXPECT_FALSE(bExists);
    EXPECT_FALSE(bListed);
    EXPECT_FALSE(bOpened);
    EXPECT_EQ(nBoxesSilent, 1); // the opening says it failed
    EXPECT_LT(nCallMs, 1000);
    EXPECT_TRUE(bBack) << ::testing::PrintToString(m_host.m_lines);
    EXPECT_FALSE(Server().IsServerSilent());
    EXPECT_TRUE(Server().BusObjExists("Invoice", true));
    names.RemoveAll();
    EXPECT_TRUE(Server().GetMapNames(names));
    EXPECT_TRUE(names.GetSize() == 1 && names[0] == "Orders");
    EXPECT_TRUE(m_doc->OpenServerMap("Orders"));
}

// Log-off and exit from a server that stopped end within seconds (the
// log-off's calls get a short time-out instead of the ORB's call time-out),
// also when the watch has not seen the stop yet; the watch's thread is gone
// afterwards and nothing it would have said arrives later.
TEST_F(DebugRunTest, LogOffAndExitFromAStoppedServerAreBounded)
{
    enum class End { LogOff, Disconnect, Destroy };
    struct Case {
        const char* pszName;
        bool bToldFirst;
        End end;
    };
    const Case cases[] = {
        {"log-off once told", true, End::LogOff},
        {"log-off right after the stop", false, End::LogOff},
        {"closing the program once told", true, End::Disconnect},
        {"the facade destroyed at exit", true, End::Destroy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The last case ends a facade of its own, as the program's exit does.
        std::unique_ptr<CZTHBXServer> pOwn;
        CZTHBXServer* pServer = &Server();
        if (c.end == End::Destroy) {
            pOwn = std::make_unique<CZTHBXServer>();
            pOwn->SetNativeMode(true);
            pServer = pOwn.get();
        }
        if (c.end == End::Destroy || !tarnlink::CServerDM::GetServerDM()->IsConnected()) {
            ASSERT_TRUE(pServer->LogToServer(ServerName(), kUser, kPassword));
            // The session is whole before the server stops: its domain-state
            // listener registered (a registration still under way is given
            // srvlink's own join time at log-off).
            ASSERT_TRUE(srvlink2::CHbxDataManager::dataManager->GetServer()->WaitListenerRegistered(5000));
        }
        ASSERT_TRUE(pServer->IsServerWatched());
        m_host.m_lines.clear();
        const int nBoxesBefore = m_boxes.GetCount();

        simharness::servers().pauseServer();
        const bool bTold = !c.bToldFirst || PumpUntil([&] { return pServer->IsServerSilent(); }, 8000);
        QElapsedTimer timer;
        timer.start();
        if (c.end == End::LogOff)
            pServer->DisconnectServer();
        else if (c.end == End::Disconnect)
            pServer->Disconnect();
        else
            pOwn.reset();
        const qint64 nEndMs = timer.elapsed();
        const bool bConnected = tarnlink::CServerDM::GetServerDM()->IsConnected();
        const bool bWatched = c.end != End::Destroy && pServer->IsServerWatched();
        const int nBoxes = m_boxes.GetCount() - nBoxesBefore;
        simharness::servers().resumeServer();
        // The stopped watch says nothing more, and leaves no flag set.
        m_host.m_lines.clear();
        PumpUntil([] { return false; }, 2500);

        EXPECT_TRUE(bTold);
        EXPECT_LT(nEndMs, 8000);
        EXPECT_FALSE(bConnected);
        EXPECT_FALSE(bWatched);
        EXPECT_EQ(nBoxes, 0); // nothing for the person to dismiss on the way out
        if (c.end != End::Destroy) {
            EXPECT_FALSE(Server().IsServerSilent());
            EXPECT_FALSE(LinesHold("answers again")) << ::testing::PrintToString(m_host.m_lines);
        }
    }
    // The server still serves a new log-on afterwards.
    ASSERT_TRUE(Server().LogToServer(ServerName(), kUser, kPassword));
    EXPECT_TRUE(Server().BusObjExists("Invoice", true));
}

// The debugger's life: a session ended while a run waits at a stop lets
// the run end (its worker sends the end and is joined in bounded time);
// an attach the engine does not confirm fails in bounded time, tears the
// session down, and a stop notice the server sends then reaches no window.
TEST_F(DebugRunTest, TheDebuggerAttachesInBoundedTimeAndTearsDownInOrder)
{
    ASSERT_TRUE(m_doc->OpenServerMap("Orders"));
    CZTHBXServer::CMapDebugger& debugger = Server().GetDebugger();
    m_wnd.m_pDoc = nullptr; // records only

    CUIntArray breakpoints;
    breakpoints.Add(5);
    ASSERT_TRUE(Server().StartDebugSession("Orders", &m_wnd, &breakpoints));
    EXPECT_TRUE(Server().IsDebugSessionActive("Orders"));
    ScriptResults({});
    CStringArray inputs;
    ASSERT_TRUE(debugger.StartTestRun(inputs, "", "", &m_wnd));
    ASSERT_TRUE(PumpUntil([&] { return !m_wnd.m_messages.empty(); }));
    EXPECT_EQ(m_wnd.m_steps, std::vector<long>{5});
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(debugger.EndSession());
    EXPECT_EQ(debugger.GetState(), CZTHBXServer::CMapDebugger::STATE_NO_SESSION);
    EXPECT_TRUE(debugger.JoinTestRuns(10000));
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_EQ(m_wnd.m_messages, (std::vector<UINT>{kBreakpointMessage, mapwright::UWM_TEST_RUN_FINISHED}));
    EXPECT_EQ(debugger.RunningTestRuns(), 0);

    // The engine takes the attachment but does not confirm it; it sends a
    // stop to the servant at once.
    SimControl::AnySeq stop;
    stop.length(8);
    for (CORBA::ULong i = 0; i < 7; ++i)
        stop[i] <<= "early";
    stop[7] <<= CORBA::Long(5);
    control()->setCallback("IdebugAttach", 1, "IbreakpointEvent", stop);
    control()->setFault("IdebugIsAttached", 0, simharness::faultOf("IQvServerError"));
    timer.restart();
    EXPECT_FALSE(Server().StartDebugSession("Orders", &m_wnd, &breakpoints));
    EXPECT_LT(timer.elapsed(), CZTHBXServer::CMapDebugger::s_nAttachTimeoutMs);
    EXPECT_EQ(debugger.GetState(), CZTHBXServer::CMapDebugger::STATE_MAP_CHOSEN); // torn down, map kept
    EXPECT_FALSE(Server().IsDebugSessionActive("Orders"));
    // The server made its call back; the window heard nothing of it.
    ASSERT_TRUE(PumpUntil([] {
        SimControl::CallSeq_var journal = control()->journal();
        for (CORBA::ULong i = 0; i < journal->length(); ++i)
            if (std::string(journal[i].operation.in()) == "IbreakpointEvent" &&
                std::string(journal[i].objectName.in()) == "<callback>" && journal[i].finished)
                return true;
        return false;
    }));
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(m_wnd.m_messages.size(), 2u);

    // A map the engine does not know: false, nothing started.
    EXPECT_FALSE(Server().StartDebugSession("Missing", &m_wnd, nullptr));
    EXPECT_FALSE(debugger.IsAttached());
    EXPECT_EQ(debugger.RunningTestRuns(), 0);
}

// The debugger commands' states: start (32867) only on the test tab with
// no session, Go (32877) and Step Over (32868) only on the test tab with
// one; 40065 unless a session is attached to the open map; 40066 and 40067
// while one is.
TEST_F(DebugRunTest, TheDebuggerCommandsAreEnabledByTabAndSession)
{
    ASSERT_TRUE(m_doc->OpenServerMap("Orders"));
    struct Row {
        bool bMapOpen;
        int nTab;
        bool bAttached;
        std::vector<bool> expected; // 32867, 32877, 32868, 40065, 40066, 40067
    };
    const std::vector<Row> rows = {
        {true, 3, false, {true, false, false, true, false, false}},
        {true, 0, false, {false, false, false, true, false, false}},
        {false, 3, false, {false, false, false, true, false, false}},
        {true, 3, true, {false, true, true, false, true, true}},
        {true, 0, true, {false, false, false, false, true, true}},
        {false, 3, true, {false, false, false, true, false, false}},
    };
    const UINT ids[] = {32867, 32877, 32868, 40065, 40066, 40067};
    for (size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        if (row.bAttached != Server().IsDebugSessionActive("Orders")) {
            if (row.bAttached)
                ASSERT_TRUE(Server().StartDebugSession("Orders", &m_wnd, nullptr));
            else
                ASSERT_TRUE(Server().EndDebugSession("Orders"));
        }
        m_doc->m_bMapOpen = row.bMapOpen;
        m_host.m_nActiveTab = row.nTab;
        for (size_t c = 0; c < std::size(ids); ++c)
            EXPECT_EQ(Enabled(ids[c]), row.expected[c]) << "row " << r << ", command " << ids[c];
        m_doc->m_bMapOpen = true;
    }
    for (UINT nAlways : {32785u, 32786u, 40019u})
        EXPECT_TRUE(Enabled(nAlways)) << nAlways;
}

// Breakpoints: set while a session is attached they reach the server;
// Clear All asks first (No keeps them, Yes clears the document's only,
// with a notice each); the list dialog removes what it removed.
TEST_F(DebugRunTest, ClearAllAsksAndTheListDialogRemovesItsBreakpoints)
{
    ASSERT_TRUE(m_doc->OpenServerMap("Orders"));
    const CString strDest = m_doc->GetOperations()[0]->GetUniqueIdentifier();
    EXPECT_FALSE(Enabled(32869));
    EXPECT_FALSE(m_doc->SetDebugBreakpoint("Order")); // no operation writes it
    ASSERT_TRUE(Server().StartDebugSession("Orders", &m_wnd, nullptr));
    ASSERT_TRUE(m_doc->SetDebugBreakpoint(strDest));
    EXPECT_EQ(simharness::callCount("IdebugSetBreakpoint"), 1);
    EXPECT_TRUE(Enabled(32869));

    m_boxes.Answer(IDNO);
    m_view.m_hints.clear();
    m_doc->OnCmdMsg(32869, CN_COMMAND, nullptr, nullptr);
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_TRUE(m_doc->IsBreakpointSet(strDest));
    m_boxes.Answer(IDYES);
    m_doc->OnCmdMsg(32869, CN_COMMAND, nullptr, nullptr);
    EXPECT_FALSE(m_doc->IsBreakpointSet(strDest));
    EXPECT_EQ(m_view.m_hints,
              (std::vector<mapwrighttest::RecordedHint>{{mapwright::HINT_BREAKPOINT, 1, strDest.GetString()}}));
    EXPECT_EQ(simharness::callCount("IdebugClearBreakpoint"), 0); // the server keeps its own
    EXPECT_FALSE(Enabled(32869));

    // The list dialog: cancelled changes nothing; OK removes what it names.
    ASSERT_TRUE(m_doc->SetBreakpoint(strDest));
    m_host.m_dialogRemoves.Add(strDest);
    m_doc->OnCmdMsg(32810, CN_COMMAND, nullptr, nullptr);
    EXPECT_TRUE(m_doc->IsBreakpointSet(strDest));
    m_host.m_bDialogOk = true;
    m_view.m_hints.clear();
    m_doc->OnCmdMsg(32810, CN_COMMAND, nullptr, nullptr);
    EXPECT_FALSE(m_doc->IsBreakpointSet(strDest));
    EXPECT_EQ(m_view.m_hints.size(), 1u);
    m_host.m_bDialogOk = false;
    m_host.m_dialogRemoves.RemoveAll();
}

// The command line's start-up test run: log-on, the map from the server,
// the input file in row 1, the test tab; the run shows the server's values.
TEST_F(DebugRunTest, TheStartupTestRunOpensTheMapLoadsTheInputAndRuns)
{
    const CString strFile = WriteOrderFile("startup.bo", "S-1");
    Server().Disconnect();
    tarnlink::CServerDM::GetServerDM()->Disconnect();
    m_host.m_nActiveTab = 0;
    ASSERT_TRUE(m_doc->RunStartupServerTest(ServerName(), kUser, kPassword, "Orders", strFile));
    EXPECT_TRUE(m_doc->IsMapOpen());
    EXPECT_EQ(m_doc->GetMapOrigin(), mapwright::ORIGIN_SERVER);
    EXPECT_EQ(m_host.m_nActiveTab, 3);
    EXPECT_EQ(m_host.m_locks, (std::vector<bool>{true, false}));
    BusinessObject* pInput = m_doc->GetTestInputBO("Order");
    ASSERT_NE(pInput, nullptr);
    EXPECT_STREQ(static_cast<const char*>(pInput->getAttrValue("Id")), "S-1");

    const auto* pInvoice = dynamic_cast<const CBusObjOut*>(m_doc->GetBusObj("Invoice"));
    ASSERT_NE(pInvoice, nullptr);
    std::vector<CString> results(static_cast<size_t>(pInvoice->m_nIndex) + 1);
    results[static_cast<size_t>(pInvoice->m_nIndex)] = InvoiceResult("from the server");
    ScriptResults(results);
    ASSERT_TRUE(m_doc->RunTest());
    ASSERT_TRUE(PumpUntil([&] { return !m_wnd.m_messages.empty(); }));
    EXPECT_EQ(Number("Invoice"), "from the server");

    // A map the server does not have: 928, false.
    m_host.m_lines.clear();
    CMapwrightDoc other;
    EXPECT_FALSE(other.RunStartupServerTest(ServerName(), kUser, kPassword, "Missing", strFile));
    EXPECT_FALSE(other.IsMapOpen());
    for (const std::string& line : m_host.m_lines)
        EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
}

} // namespace
