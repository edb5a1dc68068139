// The map debugger through the program's main frame, offscreen, against the
// simulated server: attach, two breakpoints set on rows clicked on the
// canvas, the servant's call-backs drained by the frame's own timer (the
// first halt highlighted, the run waiting there until Go, then the
// second), the watch on Source and Destination at a halt, the breakpoint
// list, and detach clearing marks, queue and the server's breakpoints; a
// test run from its dialog with a ".bo" saved and loaded back, the run's
// message in the output pane and its objects in the watch; an attach whose
// first question the server holds is given up in one box, and the map
// closed and the server logged off while that question still runs tell
// nothing more.
#include "mainframefixture.h"

#include <mapwrightclassicapp/cdebugcontroller.h>
#include <mapwrightclassicapp/cdlgbreakpoints.h>
#include <mapwrightclassicapp/cdlgtestrun.h>
#include <mapwrightclassicapp/cdlgwatch.h>
#include <mapwrightclassicapp/cmainframe.h>
#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cmapwrightclassicview.h>
#include <mapwrightclassicapp/coutputview.h>
#include <mapwrightclassicapp/cserverwait.h>

#include <mapwrightclassicdebug/ctestrunworker.h>
#include <mapwrightclassicdebug/testbusobj.h>

#include <mapwrightclassicmodel/cnativemapdocument.h>

#include <suiteapp/csuiteapp.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzorrisantmap.h>
#include <srvlink/crzserver.h>
#include <utilsprior/resourcedll.h>

#include <adapterkit/businessobject.h>

#include <IdlStubs.hh>

#include "mapwrightclassicres.h"

#include <afx/ccombobox.h>
#include <afx/cdoctemplate.h>
#include <idlorb/wire.h>
#include <testsupport/files.h>
#include <testsupport/pump.h>
#include <afx/cmodalscript.h>
#include <afx/msgboxscript.h>

#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace mapwrightclassic;
using simharness::control;

namespace {

constexpr const char* kDebugUser = "debugger";
constexpr const char* kDebugPassword = "debugger-pw";

// The waits serve the window layer's posted messages too, as the frame's
// own loop does.
bool PumpUntil(const std::function<bool()>& done, int nTimeoutMs = 10000)
{
    return testsupport::PumpUntil(done, nTimeoutMs, AfxPumpMessages);
}

void PumpFor(int nMs)
{
    testsupport::PumpFor(nMs, AfxPumpMessages);
}

class DebuggerTest : public apptests::TwoSlotMapFrameTest {
protected:
    void SetUp() override
    {
        OpenTwoSlotMap(kDebugUser, kDebugPassword, {"ClassicWindowDebug", "ClassicIn", "ClassicOut"});
    }

    // A click on the attribute's row on the canvas, then the command.
    void ToggleBreakpointOnTheCanvas(CObjMapBODefAttr* pAttr)
    {
        const CPoint at = m_view->RowRect(pAttr).CenterPoint();
        m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        ASSERT_EQ(m_view->GetSelectedAttr(), pAttr);
        m_frame->SendMessage(WM_COMMAND, ID_DEBUG_TOGGLE_BREAKPOINT);
    }

    CMapDebugSession* Session() const { return m_frame->GetDebugger()->Session(); }
};

} // namespace

TEST_F(DebuggerTest, TwoBreakpointsHaltInTurnOnTheFramesTimerAndDetachClearsAll)
{
    CMessageBoxScript boxes;
    m_frame->SendMessage(WM_COMMAND, ID_DEBUG_ATTACH);
    ASSERT_NE(Session(), nullptr);
    EXPECT_TRUE(m_frame->GetDebugger()->IsAttached());
    EXPECT_EQ(simharness::answeredCount("IdebugAttach"), 1);
    CObjMapBODefAttr* outId = m_out->GetAttr(0);
    CObjMapBODefAttr* outName = m_out->GetAttr(1);
    ToggleBreakpointOnTheCanvas(outId);
    ToggleBreakpointOnTheCanvas(outName);
    ToggleBreakpointOnTheCanvas(m_in->GetAttr(0)); // a source's row takes none
    EXPECT_EQ(simharness::answeredCount("IdebugSetBreakpoint"), 2);
    EXPECT_EQ(outId->m_nBreakpoint, 1);
    EXPECT_EQ(outName->m_nBreakpoint, 1);
    EXPECT_EQ(m_in->GetAttr(0)->m_nBreakpoint, 0);

    // The breakpoint list shows both, by path.
    std::vector<CString> rows;
    CModalScript dialogs;
    dialogs.NextDialog().Do([&rows](CWnd& wnd) {
        auto& dlg = dynamic_cast<CDlgBreakpoints&>(wnd);
        for (int i = 0; i < dlg.m_list.GetItemCount(); ++i)
            rows.push_back(dlg.m_list.GetItemText(i, 0));
    });
    m_frame->SendMessage(WM_COMMAND, ID_DEBUG_BREAKPOINTS);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], outId->GetPath(false, false));
    EXPECT_EQ(rows[1], outName->GetPath(false, false));

    // A run of the map on a test object of its source.
    m_in->AddVerb("Create", "");
    m_out->AddVerb("Create", "");
    BusinessObject* pIn = m_objects.Get(*m_in, true);
    BusinessObject* pOut = m_objects.Get(*m_out, true);
    ASSERT_NE(pIn, nullptr);
    ASSERT_NE(pOut, nullptr);
    m_doc->Map().NativeMap()->SetVariable("*", m_in->GetVarName(), pIn);
    m_doc->Map().NativeMap()->SetVariable("*", m_out->GetVarName(), pOut);
    IdlStubs::WStringArray scripted;
    scripted.length(1);
    scripted[0] = idlorb::dupWideUtf8(StringFormOf(*pOut).GetString());
    control()->setResult("", "IrunSpecificMap", simharness::anyOf(scripted), SimControl::AnySeq());
    CStringArray inputs;
    inputs.Add(StringFormOf(*pIn));
    ASSERT_TRUE(m_worker.Start(*m_doc->Map().NativeMap(), inputs, "", "ctx", m_frame->GetSafeHwnd()));

    // The first halt, shown by the frame's own timer.
    ASSERT_TRUE(PumpUntil([&] { return Session()->State() == CMapDebugSession::Halted; }));
    EXPECT_EQ(Session()->Highlighted(), outId);
    EXPECT_EQ(outId->m_nBreakpoint, 2);
    EXPECT_EQ(outName->m_nBreakpoint, 1);
    // The variables at the halt, read on the refresh the halt asked for.
    ASSERT_TRUE(PumpUntil([&] { return Session()->Variable(*m_out) != nullptr; }));

    // Watch mode 1: Source and Destination with what each holds.
    std::vector<CString> roots;
    std::vector<CString> entries;
    CModalScript watch;
    watch.NextDialog().Do([&](CWnd& wnd) {
        auto& dlg = dynamic_cast<CDlgWatch&>(wnd);
        for (HTREEITEM hRoot = dlg.m_tree.GetRootItem(); hRoot != nullptr;
             hRoot = dlg.m_tree.GetNextSiblingItem(hRoot)) {
            roots.push_back(dlg.m_tree.GetItemText(hRoot));
            for (HTREEITEM h = dlg.m_tree.GetChildItem(hRoot); h != nullptr; h = dlg.m_tree.GetNextSiblingItem(h))
                entries.push_back(dlg.m_tree.GetItemText(h));
        }
    });
    m_frame->SendMessage(WM_COMMAND, ID_WATCH_MAP_OBJECTS);
    EXPECT_EQ(roots, (std::vector<CString>{"Source", "Destination"}));
    EXPECT_EQ(entries, (std::vector<CString>{"ObjClassicIn: ClassicIn", "ObjClassicOut: ClassicOut"}));

    // The run waits at the halt, timer steps or not, until Go.
    PumpFor(600);
    EXPECT_EQ(Session()->Highlighted(), outId);
    EXPECT_EQ(simharness::answeredCount("IbreakpointEvent"), 1);
    m_frame->SendMessage(WM_COMMAND, ID_DEBUG_GO);
    ASSERT_TRUE(PumpUntil([&] { return Session()->Highlighted() == outName; }));
    EXPECT_EQ(outId->m_nBreakpoint, 1) << "the first halt's mark is back";
    EXPECT_EQ(outName->m_nBreakpoint, 2);
    EXPECT_EQ(simharness::answeredCount("IbreakpointEvent"), 2);
    m_frame->SendMessage(WM_COMMAND, ID_DEBUG_GO);
    ASSERT_TRUE(PumpUntil([&] { return !m_worker.IsRunning(); }, 15000));

    // Detach: every mark, the queue and the server's breakpoints.
    m_frame->SendMessage(WM_COMMAND, ID_DEBUG_DETACH);
    EXPECT_FALSE(m_frame->GetDebugger()->IsAttached());
    EXPECT_EQ(Session()->State(), CMapDebugSession::NoSession);
    EXPECT_EQ(Session()->QueuedCount(), 0u);
    EXPECT_EQ(outId->m_nBreakpoint, 0);
    EXPECT_EQ(outName->m_nBreakpoint, 0);
    EXPECT_EQ(simharness::answeredCount("IdebugClearAllBreakpoints"), 1);
    EXPECT_EQ(simharness::answeredCount("IdebugDetach"), 1);
    EXPECT_EQ(boxes.GetCount(), 0);
    for (const CModalScript* pScript : {&dialogs, &watch})
        for (const MessageBoxRequest& box : pScript->GetBoxes())
            ADD_FAILURE() << "a box: " << box.text.GetString();
}

TEST_F(DebuggerTest, TheBreakpointListRemovesOnTheServerToo)
{
    m_frame->SendMessage(WM_COMMAND, ID_DEBUG_ATTACH);
    ASSERT_TRUE(m_frame->GetDebugger()->IsAttached());
    CObjMapBODefAttr* outId = m_out->GetAttr(0);
    CObjMapBODefAttr* outName = m_out->GetAttr(1);
    ToggleBreakpointOnTheCanvas(outId);
    ToggleBreakpointOnTheCanvas(outName);

    struct Case {
        const char* what;
        int nButton;
        int nRowsLeft;
        const char* op; // the server's call it makes
    };
    const Case cases[] = {
        {"remove the first", IDC_BREAKPOINT_REMOVE, 1, "IdebugClearBreakpoint"},
        {"remove all", IDC_BREAKPOINT_REMOVE_ALL, 0, "IdebugClearBreakpoint"},
    };
    int nCleared = 0;
    for (const Case& c : cases) {
        int nRows = -1;
        CModalScript dialogs;
        dialogs.NextDialog().Do([&](CWnd& wnd) {
            auto& dlg = dynamic_cast<CDlgBreakpoints&>(wnd);
            dlg.m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            dlg.SendMessage(WM_COMMAND, MAKEWPARAM(c.nButton, BN_CLICKED),
                            reinterpret_cast<LPARAM>(dlg.GetDlgItem(c.nButton)->GetSafeHwnd()));
            nRows = dlg.m_list.GetItemCount();
        });
        m_frame->SendMessage(WM_COMMAND, ID_DEBUG_BREAKPOINTS);
        EXPECT_EQ(nRows, c.nRowsLeft) << c.what;
        ++nCleared;
        EXPECT_EQ(simharness::answeredCount(c.op), nCleared) << c.what << ": the server was told";
    }
    EXPECT_EQ(outId->m_nBreakpoint, 0);
    EXPECT_EQ(outName->m_nBreakpoint, 0);
}

TEST_F(DebuggerTest, ATestRunTakesASavedBoAndListsItsResults)
{
    // The slots' specs, as the test object editor registers them.
    m_in->AddVerb("Create", "");
    m_out->AddVerb("Create", "");
    CTestObjects specs;
    ASSERT_NE(specs.Get(*m_in, true), nullptr);
    BusinessObject* pOut = specs.Get(*m_out, true);
    ASSERT_NE(pOut, nullptr);
    const CString outForm = StringFormOf(*pOut);
    IdlStubs::WStringArray scripted;
    scripted.length(1);
    scripted[0] = idlorb::dupWideUtf8(outForm.GetString());
    control()->setResult("", "IrunSpecificMap", simharness::anyOf(scripted), SimControl::AnySeq());

    const std::string saved = ::testing::TempDir() + "mwc-testrun-saved.bo";
    const std::string again = ::testing::TempDir() + "mwc-testrun-again.bo";
    std::string savedForm;
    bool bLoaded = false;
    bool bRefused = true;
    int nRefusals = 0;
    CMessageBoxScript boxes;
    CModalScript dialogs;
    dialogs.NextDialog()
        .Do([&](CWnd& wnd) {
            auto& dlg = dynamic_cast<CDlgTestRun&>(wnd);
            ASSERT_NE(dlg.TestObject(), nullptr) << "the destination's type preselected";
            EXPECT_STREQ(dlg.TestObject()->getVerb(), "Create");
            savedForm = StringFormOf(*dlg.TestObject()).GetString();
            ASSERT_EQ(dlg.SaveObjectTo(saved.c_str()), 0);
            bLoaded = dlg.LoadObjectFrom(saved.c_str());
            ASSERT_EQ(dlg.SaveObjectTo(again.c_str()), 0);
            // Another type chosen, the same file is refused (one box).
            auto* pTypes = dynamic_cast<CComboBox*>(dlg.GetDlgItem(IDC_TESTRUN_TYPE));
            ASSERT_NE(pTypes, nullptr);
            pTypes->SetCurSel(pTypes->FindStringExact(-1, "ClassicIn"));
            bRefused = !dlg.LoadObjectFrom(saved.c_str());
            nRefusals = static_cast<int>(dialogs.GetBoxes().size()); // the script answers boxes meanwhile
            pTypes->SetCurSel(pTypes->FindStringExact(-1, "ClassicOut"));
            EXPECT_TRUE(dlg.LoadObjectFrom(again.c_str()));
        })
        .SelectString(IDC_TESTRUN_CONTEXT, "EVENT_DELIVERY")
        .Press(IDOK);
    m_frame->SendMessage(WM_COMMAND, ID_DEBUG_TEST_RUN);
    EXPECT_TRUE(bLoaded);
    EXPECT_EQ(std::string(testsupport::ReadFile(saved)), savedForm) << "the plain string form, no line end";
    EXPECT_EQ(testsupport::ReadFile(again), testsupport::ReadFile(saved))
        << "saved, loaded and saved again byte for byte";
    EXPECT_TRUE(bRefused);
    EXPECT_EQ(nRefusals, 1);

    ASSERT_TRUE(PumpUntil(
        [&] { return !m_frame->GetDebugger()->Worker().IsRunning() && !m_frame->GetOutput()->GetLines().empty(); }));
    EXPECT_EQ(simharness::answeredCount("IrunSpecificMap"), 1) << "the run's map call";
    EXPECT_EQ(m_frame->GetOutput()->GetLines().back(), DllLoadString(IDS_TEST_RUN_RESULTS));

    // Watch mode 2: one root per returned object, with the run's context.
    std::vector<CString> roots;
    CString context;
    CModalScript watch;
    watch.NextDialog().Do([&](CWnd& wnd) {
        auto& dlg = dynamic_cast<CDlgWatch&>(wnd);
        for (HTREEITEM h = dlg.m_tree.GetRootItem(); h != nullptr; h = dlg.m_tree.GetNextSiblingItem(h))
            roots.push_back(dlg.m_tree.GetItemText(h));
        dlg.GetDlgItemText(IDC_WATCH_CONTEXT, context);
    });
    m_frame->SendMessage(WM_COMMAND, ID_WATCH_RETURNED_OBJECTS);
    EXPECT_EQ(roots, (std::vector<CString>{"ClassicOut"}));
    EXPECT_EQ(context, "EVENT_DELIVERY");
    ::unlink(saved.c_str());
    ::unlink(again.c_str());
}

// The attach asks whether the map runs compiled; the server holds the
// question past the wait: one box, no debug session. The program then ends
// as it does, the map closed before the log-off, while the question still
// runs; refused in the end, it touches neither and tells nothing.
TEST_F(DebuggerTest, AnAttachGivenUpThenALogOffWhileItsQuestionRunsTellsOneBox)
{
    CMessageBoxScript boxes;
    const long nHeldMs = static_cast<long>(CServerWait::kLimitMs) + 1500;
    control()->setDelay("IgetIsCompiled", nHeldMs);
    control()->setFault("IgetIsCompiled", 0, simharness::faultOf("IQvServerError"));
    QElapsedTimer timer;
    timer.start();
    m_frame->SendMessage(WM_COMMAND, ID_DEBUG_ATTACH);
    EXPECT_LT(timer.elapsed(), static_cast<qint64>(CServerWait::kLimitMs) + 3000);
    ASSERT_EQ(boxes.GetCount(), 1);
    EXPECT_NE(boxes.GetBoxes().back().text.Find("has not answered"), -1) << boxes.GetBoxes().back().text.GetString();
    EXPECT_FALSE(m_frame->GetDebugger()->IsAttached());
    EXPECT_EQ(simharness::callCount("IdebugAttach"), 0);
    ASSERT_EQ(CServerWait::Running(), 1) << "the question still runs";

    m_doc->OnCloseDocument();
    m_doc = nullptr;
    m_frame = nullptr;
    m_dm->Disconnect(false);
    m_dm = nullptr;
    ASSERT_TRUE(PumpUntil([] { return CServerWait::Running() == 0; }, nHeldMs + 10000));
    PumpFor(300);
    control()->setDelay("IgetIsCompiled", 0);
    EXPECT_EQ(boxes.GetCount(), 1) << "the question given up tells nothing more";
    // Logged on again for the fixture's end.
    m_dm = srvlink::CDataManager::InitInstance();
    ASSERT_EQ(m_dm->LogToServer(simharness::servers().serverName().c_str(), kDebugUser, kDebugPassword), 1);
}
