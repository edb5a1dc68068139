// The map document's logic against the stand-in console and the fixture
// definitions (Order with a list of OrderLine and one Customer; Invoice):
// destination completeness, attribute-path correction, renaming and
// retyping variables, compiling with sub-maps over a cyclic call graph.
#include "docfixture_p.h"
#include "testhostwnd_p.h"

#include <mapwrightdoc/czthbxserver.h>

#include <blockwright/cacteditorsession.h>
#include <blockwright/cactivitydoc.h>
#include <blockwright/ceditorprofile.h>
#include <blockwright/cfragment.h>
#include <blockwright/csessionprofile.h>
#include <blockwright/libutils.h>

#include <qvcommon2/dlgstatus.h>

#include <afx/cmapstringtostring.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace mapwrighttest;
namespace fs = std::filesystem;

// With Blockwright's editing session as Mapwright runs it: our block
// template where the console reports it, the program and state folders in
// the test's own folder.
class MapLogicTest : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        s_host->m_preferences.clear();
        s_host->m_openMaps = nullptr;
        s_host->m_saveAs = nullptr;
        s_host->m_newMap = nullptr;
        s_host->m_compileAll = nullptr;
        ASSERT_TRUE(m_dir.isValid());
        const fs::path folder = m_dir.path().toStdString();
        fs::create_directories(folder / "bin");
        blockwright::SetModuleFolder((folder / "bin").string().c_str());
        setenv("XDG_STATE_HOME", (folder / "state").string().c_str(), 1);
        fs::remove_all(s_root / "activities");
        fs::remove_all(s_root / "plugins");
        fs::create_directories(s_root / "activities");
        fs::copy(fs::path(BLOCKWRIGHT_DATA) / "client_template.xml", s_root / "activities" / "client_template.xml");
        fs::copy(fs::path(BLOCKWRIGHT_DATA) / "plugins", s_root / "plugins");
        ASSERT_TRUE(blockwright::CActEditorSession::InitSession(blockwright::CSessionProfile::HOST_MAPWRIGHT));
    }
    void TearDown() override
    {
        blockwright::CActEditorSession::ExitSession();
        if (m_pFragmentHost != nullptr)
            m_pFragmentHost->DestroyWindow(); // after the session: its frames are the fragments' parent
        blockwright::SetModuleFolder("");
        s_host->m_preferences.clear();
        DocTest::TearDown();
    }

    template <class Var> Var* AddVar(const char* pszName, const char* pszType)
    {
        auto* pVar = new Var;
        pVar->m_strVarName = pszName;
        pVar->m_strBOType = pszType;
        m_doc->m_busObjs.Add(pVar);
        m_doc->SetBusObj(pVar);
        return pVar;
    }

    // An operation of that kind writing the destination path as stored
    // (type as given), reading the sources as stored (each "path:type").
    template <class Operation>
    Operation* AddOp(const char* pszDest, const char* pszType, std::initializer_list<const char*> sources = {},
                     const char* pszCode = "")
    {
        auto* pOperation = new Operation;
        m_doc->InitNewOperation(pOperation);
        pOperation->m_destination.m_strPath = pszDest;
        pOperation->m_destination.m_strAttrType = pszType;
        for (const char* pszSource : sources) {
            const std::string source = pszSource;
            const std::size_t colon = source.find(':');
            COperationBase::BOAttrPath path;
            path.m_strPath = source.substr(0, colon).c_str();
            path.m_strAttrType = source.substr(colon + 1).c_str();
            pOperation->m_sources.Add(path);
        }
        pOperation->m_strReferencedCode = pszCode;
        EXPECT_TRUE(m_doc->AddOperation(pOperation));
        return pOperation;
    }

    // The output lines written since the last call, each once read.
    std::vector<std::string> TakeLines()
    {
        std::vector<std::string> lines;
        for (const std::string& line : s_host->m_lines)
            if (!line.empty())
                lines.push_back(line);
        s_host->m_lines.clear();
        return lines;
    }

    QTemporaryDir m_dir;
    blockwrighttest::CTestHostWnd* m_pFragmentHost = nullptr; // a host window for fragments (deletes itself)

    static std::vector<std::string> Sources(const COperationBase* pOperation)
    {
        std::vector<std::string> paths;
        for (INT_PTR i = 0; i < pOperation->m_sources.GetSize(); ++i)
            paths.emplace_back(pOperation->m_sources[i].m_strPath.GetString());
        return paths;
    }
};

// ---- destination completeness ----

// A destination Dst (Order) filled in part: a submap fills Dst.Buyer (the
// operation below it is not examined), Dst.Lines[0].Price and Dst.Total are
// written; Inv (Invoice) and Out2 (Order) are written nowhere; Ghost has a
// type without definition; a temporary destination is passed over.
TEST_F(MapLogicTest, DestinationCompletenessReportsWhatNoOperationFills)
{
    NewMap("Complete");
    AddVar<CBusObjIn>("Src", "Order");
    AddVar<CBusObjOut>("Dst", "Order");
    AddVar<CBusObjOut>("Inv", "Invoice");
    AddVar<CBusObjOut>("Out2", "Order");
    AddVar<CBusObjOut>("Ghost", "Nowhere");
    auto* pTmp = AddVar<CBusObjTmp>("Tmp", "");
    CBusObjTmp::TmpVarAttr attr;
    attr.m_nIndex = 1;
    attr.m_strAttrType = "String";
    attr.m_strName = "Label";
    pTmp->m_attrs.Add(attr);
    auto* pSubmap = AddOp<COperationSubMap>("Dst.Buyer", "Customer", {"Src.Buyer:Customer"});
    pSubmap->m_destination.m_bBusObj = true;
    AddOp<COperationCopy>("Dst.Buyer.Name", "String", {"Src.Buyer.Name:String"});
    AddOp<COperationCopy>("Dst.Lines[0].Price", "Float", {"Src.Lines[0].Price:Float"});
    AddOp<COperationCopy>("Dst.Total", "Float", {"Src.Total:Float"});
    AddOp<COperationCopy>("Tmp.Label", "String", {"Src.Id:String"})->m_destination.m_bTempVar = true;

    const std::string noDefinition = "\tThe definition of the business object Nowhere cannot be read.";
    const struct {
        std::vector<const char*> preferences;
        std::vector<std::string> lines;
    } cases[] = {
        {{}, {}},
        {{"ValidateVerb"},
         {"\tNo operation sets the verb of Dst.Lines.", "\tNo operation sets the verb of Dst.",
          "\tNo operation sets the verb of Inv.", "\tNo operation sets the verb of Out2."}},
        {{"ValidateKeyAttr"},
         {"\tNo operation writes the key attribute Dst.Id.", "\tNo operation writes the key attribute Inv.Number.",
          "\tNo operation writes the key attribute Out2.Id."}},
        {{"ValidateRequiredAttr"},
         {"\tNo operation writes the required attribute Dst.Id.",
          "\tNo operation writes the required attribute Inv.Number.",
          "\tNo operation writes the required attribute Out2.Id."}},
        {{"ValidateChildBO"},
         {"\tNo operation writes the child business object Out2.Lines.",
          "\tNo operation writes the child business object Out2.Buyer."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preferences.empty() ? "no preference" : c.preferences[0]);
        s_host->m_preferences.clear();
        for (const char* pszName : c.preferences)
            s_host->m_preferences.insert(pszName);
        s_host->m_lines.clear();
        EXPECT_FALSE(m_doc->CheckDestinationCompleteness());
        // Ghost's missing definition is reported under any preference (checked below).
        std::vector<std::string> lines = TakeLines();
        lines.erase(std::remove(lines.begin(), lines.end(), noDefinition), lines.end());
        EXPECT_EQ(lines, c.lines);
    }

    // All four together: one line per finding, the key and the required
    // line of one attribute both; Ghost's missing definition once.
    s_host->m_preferences = {"ValidateVerb", "ValidateKeyAttr", "ValidateRequiredAttr", "ValidateChildBO"};
    s_host->m_lines.clear();
    m_doc->CheckDestinationCompleteness();
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{
                               "\tNo operation sets the verb of Dst.Lines.",
                               "\tNo operation sets the verb of Dst.",
                               "\tNo operation writes the key attribute Dst.Id.",
                               "\tNo operation writes the required attribute Dst.Id.",
                               "\tNo operation sets the verb of Inv.",
                               "\tNo operation writes the key attribute Inv.Number.",
                               "\tNo operation writes the required attribute Inv.Number.",
                               "\tNo operation sets the verb of Out2.",
                               "\tNo operation writes the key attribute Out2.Id.",
                               "\tNo operation writes the required attribute Out2.Id.",
                               "\tNo operation writes the child business object Out2.Lines.",
                               "\tNo operation writes the child business object Out2.Buyer.",
                               "\tThe definition of the business object Nowhere cannot be read.",
                           }));

    // Writing the verb and the key silences their lines.
    AddOp<COperationSetValue>("Dst", "String")->m_destination.m_bVerb = true;
    AddOp<COperationSetValue>("Dst.Id", "String");
    m_doc->RebuildOpMap(); // the verb operation under its identifier "Dst[Verb]"
    s_host->m_preferences = {"ValidateVerb", "ValidateKeyAttr"};
    s_host->m_lines.clear();
    m_doc->CheckDestinationCompleteness();
    const std::vector<std::string> lines = TakeLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "\tNo operation sets the verb of Dst."), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "\tNo operation writes the key attribute Dst.Id."), 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "\tNo operation sets the verb of Dst.Lines."), 1);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// A submap writing Dst.Buyer covers Dst.Buyer.Name and Dst.Buyer[0].Name
// but not Dst.BuyerNo; a destination whose business object no longer
// resolves is reported once.
TEST_F(MapLogicTest, TheSubmapCoversOnlyWhatLiesBelowItsDestination)
{
    NewMap("Submaps");
    AddVar<CBusObjOut>("Dst", "Order");
    AddOp<COperationSubMap>("Dst.Buyer", "Customer")->m_destination.m_bBusObj = true;
    AddOp<COperationCopy>("Dst.Buyer.Name", "String");
    AddOp<COperationCopy>("Dst.Buyer[0].Name", "String");
    AddOp<COperationCopy>("Dst.BuyerNo.Code", "String");
    AddOp<COperationCopy>("Dst.BuyerNo.Other", "String");
    s_host->m_preferences = {"ValidateKeyAttr"};
    s_host->m_lines.clear();
    m_doc->CheckDestinationCompleteness();
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{
                               "\tThe business object Dst.BuyerNo no longer exists in its definitions.",
                               "\tNo operation writes the key attribute Dst.Id.",
                           }));
}

// ---- attribute-path correction ----

// Drifted texts and types are corrected in place (generated code dropped,
// custom code kept), the index by destination and the breakpoint follow a
// corrected destination, a vanished attribute is asked about: No keeps the
// operation with its path marked invalid, Yes deletes it.
TEST_F(MapLogicTest, PathCorrectionFollowsTheDefinitions)
{
    NewMap("Drift");
    AddVar<CBusObjIn>("Src", "Order");
    AddVar<CBusObjOut>("Dst", "Order");
    auto* pCopy = AddOp<COperationCopy>("Dst.Id", "String", {"Src.Id:Integer"}, "generated();");
    auto* pCustom = AddOp<COperationCustom>("Dst.Lines.Price", "Float", {"Src.Total:Float"}, "custom();");
    auto* pGone = AddOp<COperationCopy>("Dst.Gone", "String", {"Src.Id:String"});
    auto* pFine = AddOp<COperationCopy>("Dst.Total", "Float", {"Src.Total:Float"}, "kept();");
    ASSERT_TRUE(m_doc->SetBreakpoint("Dst.Lines.Price"));
    m_doc->SetModifiedFlag(FALSE);
    s_host->m_lines.clear();

    m_boxes.Answer(IDNO);
    EXPECT_FALSE(m_doc->CorrectOperationPaths(false));
    const std::string strOrderCopy = std::to_string(pCopy->m_nExecutionOrder);
    const std::string strOrderCustom = std::to_string(pCustom->m_nExecutionOrder);
    const std::string strOrderGone = std::to_string(pGone->m_nExecutionOrder);
    EXPECT_EQ(TakeLines(),
              (std::vector<std::string>{
                  "Operation " + strOrderCopy + " (Dst.Id): the source Src.Id changed its type from Integer to String.",
                  "\tThe operation was corrected.",
                  "Operation " + strOrderCustom + " (Dst.Lines.Price): the destination is now " + "Dst.Lines[0].Price.",
                  "\tThe operation was corrected.",
                  "Operation " + strOrderGone + " (Dst.Gone): the destination Dst.Gone no longer exists.",
              }));
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_EQ(
        m_boxes.GetBoxes()[0].text,
        "The map Drift uses attributes that no longer exist:\n\tDst.Gone\n\nDelete the operations that use them?");
    EXPECT_EQ(pCopy->m_sources[0].m_strAttrType, "String");
    EXPECT_TRUE(pCopy->m_strReferencedCode.IsEmpty());
    EXPECT_EQ(pCustom->m_destination.m_strPath, "Dst.Lines[0].Price");
    EXPECT_TRUE(pCustom->m_destination.m_bMultiple);
    EXPECT_EQ(pCustom->m_strReferencedCode, "custom();");
    EXPECT_EQ(pFine->m_strReferencedCode, "kept();");
    EXPECT_EQ(m_doc->GetOperationByDest("Dst.Lines[0].Price"), pCustom);
    EXPECT_EQ(m_doc->GetOperationByDest("Dst.Lines.Price"), nullptr);
    EXPECT_TRUE(m_doc->IsBreakpointSet("Dst.Lines[0].Price"));
    EXPECT_FALSE(m_doc->IsBreakpointSet("Dst.Lines.Price"));
    EXPECT_FALSE(pGone->m_destination.m_bValid1);
    EXPECT_EQ(m_doc->m_operations.GetSize(), 4);
    EXPECT_TRUE(m_doc->IsModified());

    // Corrected now: only the vanished one is left, and Yes deletes it.
    m_view.m_hints.clear();
    m_boxes.Answer(IDYES);
    EXPECT_FALSE(m_doc->CorrectOperationPaths(false));
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{
                               "Operation " + strOrderGone + " (Dst.Gone): the destination Dst.Gone no longer exists.",
                               "The operations using attributes that no longer exist were deleted.",
                           }));
    EXPECT_EQ(m_doc->GetOperationByDest("Dst.Gone"), nullptr);
    EXPECT_EQ(m_doc->m_operations.GetSize(), 3);
    ASSERT_FALSE(m_view.m_hints.empty());
    EXPECT_EQ(m_view.m_hints.back().text, "Dst.Gone");

    // A map that matches its definitions: no line, no flag, true.
    m_doc->SetModifiedFlag(FALSE);
    EXPECT_TRUE(m_doc->CorrectOperationPaths(false));
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_EQ(m_boxes.GetCount(), 2);
}

// ---- renaming and retyping ----

// "Src" becomes "Input": every path of "Src" is rewritten, in sources and
// destinations, the operation and its breakpoint move to the new
// identifier, and "src" (another variable) is left alone.
TEST_F(MapLogicTest, RenamingAVariableRewritesItsPathsAndMovesTheBreakpoint)
{
    NewMap("Rename");
    auto* pSrc = AddVar<CBusObjIn>("Src", "Order");
    auto* pLower = AddVar<CBusObjIn>("src", "Order");
    AddVar<CBusObjOut>("Out", "Order");
    auto* pFirst = AddOp<COperationCopy>("Out.Id", "String", {"Src.Order.Id:String"});
    auto* pSecond = AddOp<COperationJoin>("Out.Total", "String", {"Src.Order.Id:String", "src.Order.Id:String"});
    auto* pIntoSrc = AddOp<COperationCustom>("Src.Order.Id", "String", {"Src.Order.Id:String"});
    auto* pIntoLower = AddOp<COperationCustom>("src.Order.Id", "String");
    ASSERT_TRUE(m_doc->SetBreakpoint("Src.Order.Id"));
    ASSERT_TRUE(m_doc->SetBreakpoint("src.Order.Id"));
    m_doc->SetModifiedFlag(FALSE);

    CMapStringToString names;
    names.SetAt("Src", "Input");
    m_doc->ApplyVariableChanges(names, CMapStringToString());

    EXPECT_EQ(Sources(pFirst), std::vector<std::string>{"Input.Order.Id"});
    EXPECT_EQ(Sources(pSecond), (std::vector<std::string>{"Input.Order.Id", "src.Order.Id"}));
    EXPECT_EQ(Sources(pIntoSrc), std::vector<std::string>{"Input.Order.Id"});
    EXPECT_EQ(pIntoSrc->m_destination.m_strPath, "Input.Order.Id");
    EXPECT_EQ(pIntoLower->m_destination.m_strPath, "src.Order.Id");
    EXPECT_EQ(m_doc->GetOperationByDest("Input.Order.Id"), pIntoSrc);
    EXPECT_EQ(m_doc->GetOperationByDest("Src.Order.Id"), nullptr);
    EXPECT_EQ(m_doc->GetOperationByDest("src.Order.Id"), pIntoLower);
    EXPECT_TRUE(m_doc->IsBreakpointSet("Input.Order.Id"));
    EXPECT_FALSE(m_doc->IsBreakpointSet("Src.Order.Id"));
    EXPECT_TRUE(m_doc->IsBreakpointSet("src.Order.Id"));
    EXPECT_EQ(m_doc->GetBusObj("Input"), pSrc);
    EXPECT_EQ(m_doc->GetBusObj("Src"), nullptr);
    EXPECT_EQ(m_doc->GetBusObj("src"), pLower);
    EXPECT_EQ(pLower->m_strVarName, "src");
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_TRUE(std::any_of(m_view.m_hints.begin(), m_view.m_hints.end(),
                            [](const RecordedHint& h) { return h.text == "Input"; }));
    EXPECT_TRUE(std::any_of(m_view.m_hints.begin(), m_view.m_hints.end(),
                            [](const RecordedHint& h) { return h.text == "Input.Order.Id"; }));
}

// A new type runs the path correction: an operation whose attribute the new
// type lacks is asked about and deleted on Yes; the index follows.
TEST_F(MapLogicTest, RetypingAVariableCorrectsThePaths)
{
    NewMap("Retype");
    AddVar<CBusObjIn>("Src", "Order");
    AddVar<CBusObjOut>("Out", "Invoice");
    AddOp<COperationCopy>("Out.Note", "String", {"Src.Id:String"});
    auto* pKept = AddOp<COperationCopy>("Out.Number", "Integer", {"Src.Id:String"});
    m_boxes.Answer(IDOK);  // the notice that types changed
    m_boxes.Answer(IDYES); // delete what no longer exists
    CMapStringToString types;
    types.SetAt("Out", "Invoice"); // same attributes: nothing asked beyond the notice
    m_doc->ApplyVariableChanges(CMapStringToString(), types);
    EXPECT_EQ(m_doc->m_operations.GetSize(), 2);
    EXPECT_EQ(m_boxes.GetCount(), 1);

    types.SetAt("Out", "Customer"); // Customer has neither Note nor Number
    m_doc->ApplyVariableChanges(CMapStringToString(), types);
    EXPECT_EQ(m_boxes.GetCount(), 3);
    EXPECT_EQ(m_doc->m_operations.GetSize(), 0);
    EXPECT_EQ(m_doc->GetOperationByDest("Out.Number"), nullptr);
    EXPECT_EQ(m_doc->GetBusObj("Out")->m_strBOType, "Customer");
    (void)pKept;
}

// ---- compiling with sub-maps ----

// The status window of a compile as the user sees it while the document
// hands out the thread's messages: its message and percentage, once per
// change; when told, its Cancel button is pressed at every look.
class CStatusWatch {
public:
    explicit CStatusWatch(bool bPressCancel) : m_bPressCancel(bPressCancel)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Look(); });
        m_timer.start(100);
    }
    static CDlgStatus* Find()
    {
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (pWidget->isVisible())
                if (auto* pDlg = dynamic_cast<CDlgStatus*>(CWnd::FromHandlePermanent(CWnd::GetHandleOf(pWidget))))
                    return pDlg;
        return nullptr;
    }
    std::vector<std::string> m_seen;

private:
    void Look()
    {
        CDlgStatus* pDlg = Find();
        if (pDlg == nullptr)
            return;
        CString strMsg, strPercent;
        pDlg->m_staticMsg.GetWindowText(strMsg);
        pDlg->m_staticPercent.GetWindowText(strPercent);
        const std::string seen = std::string(strMsg.GetString()) + " | " + strPercent.GetString();
        if (m_seen.empty() || m_seen.back() != seen)
            m_seen.push_back(seen);
        if (m_bPressCancel)
            if (auto* pButton = qobject_cast<QAbstractButton*>(pDlg->m_btnCancel.GetWidget()))
                pButton->click();
    }
    bool m_bPressCancel;
    QTimer m_timer;
};

// A call graph with cycles (A -> B -> C -> A, B -> A, C -> Ghost): opening
// A and compiling with sub-maps compiles A, B and C once each, reports the
// map the project does not hold and goes on.
TEST_F(MapLogicTest, CompilingWithSubmapsCompilesEachMapOnceOverACycle)
{
    const fs::path maps = s_root / "Shop" / "maps";
    for (const char* name : {"A", "B", "C"})
        std::ofstream(maps / (std::string(name) + ".xml")) << "<map/>\n";
    std::ofstream(maps / ".calls") << "A -> B\nB -> C\nC -> A\nB -> A\nC -> Ghost\n";
    ASSERT_TRUE(s_host->m_server.RefreshObjects(QVOBJ_MAP)); // as after the console's notices

    NewMap("A");
    AddVar<CBusObjIn>("Src", "Order");
    AddVar<CBusObjOut>("Dst", "Invoice");
    s_console->Command("forget");
    s_host->m_lines.clear();
    EXPECT_TRUE(m_doc->CompileWithSubmaps());
    EXPECT_EQ(m_boxes.GetCount(), 0);
    for (const char* name : {"A", "B", "C"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(consoleCalls(std::string("compileMap Shop ") + name), 1);
    }
    EXPECT_EQ(consoleCalls("compileMap Shop Ghost"), 0);
    const std::vector<std::string> lines = TakeLines();
    const auto mentions = [&](const std::string& text) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_EQ(mentions("Compiling map B..."), 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(mentions("Compiling map C..."), 1);
    EXPECT_EQ(mentions("Compilation successful."), 2); // B and C; A's messages go to the message window
    EXPECT_EQ(mentions("Ghost"), 2);                   // the next map, and that the project does not hold it
    RestoreProject("Shop");
}

// Compiling A -> B -> C: the status window shows each map with its place
// and the progress; Cancel is polled once per map (pressed at every look
// and answered No each time, it asks three times and the walk goes on);
// the window is gone afterwards.
TEST_F(MapLogicTest, CompilingWithSubmapsShowsProgressAndPollsCancelOncePerMap)
{
    const fs::path maps = s_root / "Shop" / "maps";
    for (const char* name : {"A", "B", "C"})
        std::ofstream(maps / (std::string(name) + ".xml")) << "<map/>\n";
    std::ofstream(maps / ".calls") << "A -> B\nB -> C\n";
    ASSERT_TRUE(s_host->m_server.RefreshObjects(QVOBJ_MAP));
    NewMap("A");
    AddVar<CBusObjIn>("Src", "Order");
    AddVar<CBusObjOut>("Dst", "Invoice");
    s_console->Command("forget");
    for (int i = 0; i < 6; ++i)
        m_boxes.Answer(IDNO);
    {
        CStatusWatch watch(true);
        EXPECT_TRUE(m_doc->CompileWithSubmaps());
        EXPECT_EQ(watch.m_seen,
                  (std::vector<std::string>{"Compiling map A (1 of 3)... | 33%", "Compiling map B (2 of 3)... | 67%",
                                            "Compiling map C (3 of 3)... | 100%"}));
    }
    EXPECT_EQ(m_boxes.GetCount(), 3);
    for (const auto& box : m_boxes.GetBoxes())
        EXPECT_EQ(box.text, "Stop the operation?");
    for (const char* name : {"A", "B", "C"})
        EXPECT_EQ(consoleCalls(std::string("compileMap Shop ") + name), 1) << name;
    EXPECT_EQ(CStatusWatch::Find(), nullptr);
    const std::vector<std::string> lines = TakeLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Cancelled by the user."), 0);
    RestoreProject("Shop");
}

// Forty maps: the first step's 2.5 % shows as 5 %; Cancel pressed during
// its poll and confirmed stops the walk after the cancel line, with only
// the open map compiled.
TEST_F(MapLogicTest, CancellingTheCompileWithSubmapsStopsAfterTheFirstMap)
{
    const fs::path maps = s_root / "Shop" / "maps";
    std::ofstream(maps / "A.xml") << "<map/>\n";
    std::ofstream calls(maps / ".calls");
    for (int i = 1; i < 40; ++i) {
        const std::string name = (i < 10 ? "M0" : "M") + std::to_string(i);
        std::ofstream(maps / (name + ".xml")) << "<map/>\n";
        calls << "A -> " << name << "\n";
    }
    calls.close();
    ASSERT_TRUE(s_host->m_server.RefreshObjects(QVOBJ_MAP));
    NewMap("A");
    AddVar<CBusObjIn>("Src", "Order");
    AddVar<CBusObjOut>("Dst", "Invoice");
    s_console->Command("forget");
    s_host->m_lines.clear();
    m_boxes.Answer(IDYES);
    {
        CStatusWatch watch(true);
        EXPECT_FALSE(m_doc->CompileWithSubmaps());
        EXPECT_EQ(watch.m_seen, std::vector<std::string>{"Compiling map A (1 of 40)... | 5%"});
    }
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_EQ(m_boxes.GetBoxes()[0].text, "Stop the operation?");
    EXPECT_EQ(consoleCalls("compileMap Shop A"), 1);
    EXPECT_EQ(consoleCalls("compileMap Shop M"), 0);
    const std::vector<std::string> lines = TakeLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Cancelled by the user.");
    EXPECT_EQ(CStatusWatch::Find(), nullptr);
    RestoreProject("Shop");
}

// Before compiling, the stored map must equal the open one: with
// "SaveMapBeforeCompile" on it is saved without a question; a map the
// project does not hold asks 61534 (even unmodified), a modified one 751;
// only Yes saves and goes on.
TEST_F(MapLogicTest, CompilePreparationSavesOrAsksAsTheMapNeeds)
{
    constexpr const char* kNotInProject =
        "The map is not in the project yet and must be saved before it is compiled.  Save it now?";
    constexpr const char* kModified = "The map was changed.  Save it?";
    const struct {
        bool preference;
        bool inProject;
        bool modified;
        int answer;
        const char* question; // null: none
        UINT buttons;
        bool saved;
        bool result;
    } cases[] = {
        {true, true, true, IDYES, nullptr, 0, true, true},
        {true, false, false, IDYES, nullptr, 0, true, true},
        {false, false, false, IDYES, kNotInProject, MB_YESNO, true, true},
        {false, false, true, IDNO, kNotInProject, MB_YESNO, false, false},
        {false, true, true, IDYES, kModified, MB_YESNOCANCEL, true, true},
        {false, true, true, IDNO, kModified, MB_YESNOCANCEL, false, false},
        {false, true, true, IDCANCEL, kModified, MB_YESNOCANCEL, false, false},
        {false, true, false, IDYES, nullptr, 0, false, true},
    };
    int nCase = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(nCase);
        const std::string name = "Prep" + std::to_string(nCase++);
        NewMap(name.c_str());
        CString strName;
        ASSERT_TRUE(m_doc->AddBusObj("Order", mapwright::ROLE_SOURCE, strName, false));
        ASSERT_TRUE(m_doc->AddBusObj("Invoice", mapwright::ROLE_DESTINATION, strName, false));
        if (c.inProject) {
            ASSERT_TRUE(m_doc->SaveMap(false));
        }
        m_doc->SetModifiedFlag(c.modified);
        if (c.preference)
            s_host->m_preferences.insert("SaveMapBeforeCompile");
        else
            s_host->m_preferences.clear();
        s_console->Command("forget");
        CMessageBoxScript boxes;
        boxes.Answer(c.answer);
        EXPECT_EQ(m_doc->PrepareCompile(), c.result);
        ASSERT_EQ(boxes.GetCount(), c.question != nullptr ? 1 : 0);
        if (c.question != nullptr) {
            EXPECT_EQ(boxes.GetBoxes()[0].text, c.question);
            EXPECT_EQ(boxes.GetBoxes()[0].type & MB_TYPEMASK, c.buttons);
            EXPECT_EQ(boxes.GetBoxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONQUESTION));
        }
        EXPECT_EQ(consoleCalls("objectNew") + consoleCalls("objectModified"), c.saved ? 1 : 0);
        EXPECT_EQ(m_doc->IsModified(), c.modified && !c.saved);
    }
    RestoreProject("Shop");
}

// ---- validation ----

// Validation of maps built on the fixture definitions: the result and the
// lines that explain it, in their order.
TEST_F(MapLogicTest, ValidationMessagesFollowTheMap)
{
    struct Case {
        const char* name;
        bool autoCorrect;
        std::function<void()> build;
        bool valid;
        std::vector<std::string> lines;
    };
    const auto copy = [this](const char* dest, const char* type, std::initializer_list<const char*> src) {
        return AddOp<COperationCopy>(dest, type, src);
    };
    const Case cases[] = {
        {"valid",
         false,
         [&] { copy("Invoice.Note", "String", {"Order.Id:String"}); },
         true,
         {"The variable numbering is valid.", "No circular dependencies.", "The execution order is valid.",
          "All operations are valid.", "The map is valid."}},
        {"missing type",
         false,
         [this] { AddVar<CBusObjIn>("Ghost", "Nowhere"); },
         false,
         {"The business object type Nowhere of variable Ghost does not exist.", "The map is not valid."}},
        {"gap in the order",
         true,
         [&] {
             copy("Invoice.Note", "String", {"Order.Id:String"});
             copy("Invoice.Number", "Integer", {"Order.Total:Float"})->m_nExecutionOrder = 5;
         },
         true,
         {"The execution order has gaps or repeated numbers.", "The operations were renumbered.",
          "The execution order is valid.", "The map is valid."}},
        {"cycle",
         true,
         [&] {
             copy("Invoice.Note", "String", {"Invoice.Number:Integer"});
             copy("Invoice.Number", "Integer", {"Invoice.Note:String"});
         },
         false,
         {"An operation depends on its own result:", "The execution order is not valid.", "The map is not valid."}},
        {"copy without its source",
         false,
         [&] { copy("Invoice.Note", "String", {}); },
         false,
         {"Operation 1 writing Invoice.Note is not valid:", "Some operations are not valid.", "The map is not valid."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_doc->m_mapDocument.CreateNew(c.name);
        OpenAsProjectMap(*m_doc);
        CString strName;
        ASSERT_TRUE(m_doc->AddBusObj("Order", mapwright::ROLE_SOURCE, strName, false));
        ASSERT_TRUE(m_doc->AddBusObj("Invoice", mapwright::ROLE_DESTINATION, strName, false));
        c.build();
        s_host->m_lines.clear();
        EXPECT_EQ(m_doc->ValidateMap(c.autoCorrect), c.valid);
        const std::vector<std::string> lines = TakeLines();
        auto at = lines.begin();
        for (const std::string& expected : c.lines) {
            at = std::find(at, lines.end(), expected);
            EXPECT_NE(at, lines.end()) << "missing or out of order: " << expected << "\n"
                                       << ::testing::PrintToString(lines);
        }
    }
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// ---- find and replace in operation code ----

// The code Blockwright holds for an operation's fragment, as its view shows it.
std::string FragmentCode(const char* pszName)
{
    blockwright::CFragment* pFragment = blockwright::GetEditorProfile()->FindFragment(pszName);
    if (pFragment == nullptr || pFragment->GetDocument() == nullptr)
        return "<not open>";
    return pFragment->GetDocument()->GetJavaCode(true).GetString();
}

// Search opens through Blockwright's session only the hand-written code
// that holds the text; generated code is passed over; replace all
// replaces in every fragment the session holds, with case as asked.
TEST_F(MapLogicTest, FindAndReplaceGoesThroughBlockwrightsSession)
{
    NewMap("Find");
    AddVar<CBusObjOut>("Dst", "Order");
    // Hand-written code is no longer upgraded automatically.
    AddOp<COperationCustom>("Dst.Id", "String", {}, "String id = price + Price;")->m_bAutoUpgrade = false;
    AddOp<COperationCustom>("Dst.Total", "Float", {}, "float total = 0;")->m_bAutoUpgrade = false;
    AddOp<COperationCopy>("Dst.Lines[0].Price", "Float", {}, "generated(price);");
    AddOp<COperationCustom>("Dst.Lines[0].Qty", "Integer", {}, "int qty = price;")->m_bAutoUpgrade = false;
    using blockwright::CActEditorSession;

    EXPECT_TRUE(m_doc->FindReplaceInOperations("price", true, true, nullptr));
    EXPECT_TRUE(CActEditorSession::IsFragmentOpened("Dst.Id"));
    EXPECT_FALSE(CActEditorSession::IsFragmentOpened("Dst.Total"));
    EXPECT_FALSE(CActEditorSession::IsFragmentOpened("Dst.Lines[0].Price"));
    EXPECT_FALSE(CActEditorSession::IsFragmentOpened("Dst.Lines[0].Qty")); // found in the first already

    m_doc->ReplaceAllInOperations("price", "cost", true);
    EXPECT_EQ(FragmentCode("Dst.Id"), "String id = cost + Price;");
    EXPECT_EQ(FragmentCode("Dst.Lines[0].Qty"), "int qty = cost;");
    EXPECT_FALSE(CActEditorSession::IsFragmentOpened("Dst.Total"));
    EXPECT_FALSE(CActEditorSession::IsFragmentOpened("Dst.Lines[0].Price"));

    // Without case: the remaining "Price" is found (selected), then the
    // next step replaces the selection.
    const CString strReplace = "amount";
    EXPECT_TRUE(m_doc->FindReplaceInOperations("PRICE", false, true, &strReplace));
    EXPECT_EQ(FragmentCode("Dst.Id"), "String id = cost + Price;");
    m_doc->FindReplaceInOperations("PRICE", false, false, &strReplace);
    EXPECT_EQ(FragmentCode("Dst.Id"), "String id = cost + amount;");
    EXPECT_FALSE(m_doc->FindReplaceInOperations("nothing like it", false, true, nullptr));
    EXPECT_TRUE(CActEditorSession::CloseAll(true, true));
}

// ---- new, open and Save As into a project; compile all ----

// The wizard's map without a name is "Untitled" and goes through Save As;
// its variables come from the wizard. Save As into the current project
// saves under the chosen name (the console hears objectNew); the open
// dialog then opens it again from the project.
TEST_F(MapLogicTest, ANewMapIsSavedAsIntoTheProjectAndOpenedAgain)
{
    s_host->m_newMap = [](mapwright::NewMapChoices& choices) {
        choices.m_eDirection = EMapDirection::GEN_TO_APP;
        choices.m_sourceTypes = {"Order"};
        choices.m_destinationTypes = {"Invoice"};
        return true;
    };
    m_doc->OnNewMap();
    ASSERT_TRUE(m_doc->IsMapOpen());
    EXPECT_EQ(m_doc->GetMapName(), "Untitled");
    EXPECT_TRUE(m_doc->NeedsSaveAs());
    EXPECT_EQ(m_doc->GetProjectName(), "Shop");
    EXPECT_TRUE(m_doc->GetMapProperties().m_eMapDirection == EMapDirection::GEN_TO_APP);
    ASSERT_NE(m_doc->GetBusObj("Order"), nullptr);
    ASSERT_NE(m_doc->GetBusObj("Invoice"), nullptr);
    EXPECT_NE(dynamic_cast<CBusObjOut*>(m_doc->GetBusObj("Invoice")), nullptr);

    // Cancelled: nothing saved.
    s_console->Command("forget");
    s_host->m_lines.clear();
    EXPECT_FALSE(m_doc->SaveMap(false));
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"The map was not saved."});
    EXPECT_EQ(consoleCalls("objectNew"), 0);

    std::string presetProject, presetName;
    s_host->m_saveAs = [&](CString& strProject, CString& strName) {
        presetProject = strProject.GetString();
        presetName = strName.GetString();
        strName = "Fresh";
        return true;
    };
    EXPECT_TRUE(m_doc->SaveMap(false));
    EXPECT_EQ(presetProject, "Shop");
    EXPECT_EQ(presetName, "Untitled");
    EXPECT_EQ(m_doc->GetMapName(), "Fresh");
    EXPECT_FALSE(m_doc->NeedsSaveAs());
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_EQ(consoleCalls("objectNew"), 1);
    EXPECT_TRUE(fs::exists(s_root / "Shop" / "maps" / "Fresh.xml"));
    EXPECT_EQ(m_boxes.GetCount(), 0); // the same project: no question

    s_host->m_openMaps = [](CString& strProject, CStringArray& maps) {
        EXPECT_EQ(strProject, "Shop");
        maps.Add("Fresh");
        return true;
    };
    m_doc->OnOpenMap();
    ASSERT_TRUE(m_doc->IsMapOpen());
    EXPECT_EQ(m_doc->GetMapName(), "Fresh");
    EXPECT_EQ(m_doc->GetMapOrigin(), mapwright::ORIGIN_PROJECT);
    EXPECT_NE(m_doc->GetBusObj("Invoice"), nullptr);
    RestoreProject("Shop");
}

// Save As into another project asks first: No changes nothing; Yes saves
// there and opens the map again from that project.
TEST_F(MapLogicTest, SaveAsIntoAnotherProjectAsksAndOpensTheMapFromThere)
{
    fs::copy(s_root / "Shop", s_root / "Depot", fs::copy_options::recursive);
    NewMap("Draft");
    CString strName;
    ASSERT_TRUE(m_doc->AddBusObj("Order", mapwright::ROLE_SOURCE, strName, false));
    ASSERT_TRUE(m_doc->AddBusObj("Invoice", mapwright::ROLE_DESTINATION, strName, false));
    s_host->m_saveAs = [](CString& strProject, CString& strName) {
        strProject = "Depot";
        strName = "Moved";
        return true;
    };
    s_console->Command("forget");
    m_boxes.Answer(IDNO);
    EXPECT_FALSE(m_doc->SaveMapAs(false));
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_EQ(m_boxes.GetBoxes()[0].text, "The map will be saved into another project and opened from there.  Go on?");
    EXPECT_EQ(m_doc->GetMapName(), "Draft");
    EXPECT_EQ(m_doc->GetProjectName(), "Shop");
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_EQ(consoleCalls("objectNew"), 0);

    m_boxes.Answer(IDYES);
    EXPECT_TRUE(m_doc->SaveMapAs(false));
    EXPECT_EQ(consoleCalls("objectNew"), 1);
    EXPECT_TRUE(fs::exists(s_root / "Depot" / "maps" / "Moved.xml"));
    EXPECT_FALSE(fs::exists(s_root / "Shop" / "maps" / "Moved.xml"));
    EXPECT_TRUE(m_doc->IsMapOpen());
    EXPECT_EQ(m_doc->GetMapName(), "Moved");
    EXPECT_EQ(m_doc->GetProjectName(), "Depot");
    EXPECT_EQ(s_host->m_server.GetSysdeskProject(), "Depot");
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_NE(m_doc->GetBusObj("Order"), nullptr);
    fs::remove_all(s_root / "Depot");
}

// A fragment whose host refuses to close it stops the rename, and with it
// the Save As: nothing is saved, the map keeps its name.
TEST_F(MapLogicTest, ARefusedRenameStopsTheSaveAs)
{
    NewMap("Kept");
    CString strName;
    ASSERT_TRUE(m_doc->AddBusObj("Order", mapwright::ROLE_SOURCE, strName, false));
    ASSERT_TRUE(m_doc->AddBusObj("Invoice", mapwright::ROLE_DESTINATION, strName, false));
    auto* pHostWnd = m_pFragmentHost = new blockwrighttest::CTestHostWnd;
    ASSERT_TRUE(blockwright::CActEditorSession::OpenJavaFragment("int a;", false, blockwright::DISPLAY_DESIGN, true, 5,
                                                                 false, pHostWnd, "Label", "", "Invoice.Note"));
    pHostWnd->m_answers[{blockwright::WM_AE_QUERYCLOSE, ""}] = 1;
    s_host->m_saveAs = [](CString&, CString& strName) {
        strName = "Renamed";
        return true;
    };
    s_console->Command("forget");
    s_host->m_lines.clear();
    EXPECT_FALSE(m_doc->SaveMapAs(false));
    const std::vector<std::string> lines = TakeLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "The map was not saved.");
    EXPECT_EQ(m_doc->GetMapName(), "Kept");
    EXPECT_EQ(consoleCalls("objectNew"), 0);
    EXPECT_FALSE(fs::exists(s_root / "Shop" / "maps" / "Renamed.xml"));

    pHostWnd->m_answers.clear();
}

// A map the server cannot give (no server here: the facade says so first)
// is reported with its name; nothing opens.
TEST_F(MapLogicTest, AServerMapThatCannotBeLoadedIsReported)
{
    EXPECT_FALSE(m_doc->OpenServerMap("Remote"));
    ASSERT_GE(m_boxes.GetCount(), 1);
    EXPECT_EQ(m_boxes.GetBoxes().back().text, "The map Remote cannot be loaded from the server.");
    EXPECT_FALSE(m_doc->IsMapOpen());
}

// Compile all: each chosen map of each chosen project once, its lines in
// the output window.
TEST_F(MapLogicTest, CompileAllCompilesTheChosenMapsOfEachProject)
{
    for (const char* name : {"A", "B"})
        std::ofstream(s_root / "Shop" / "maps" / (std::string(name) + ".xml")) << "<map/>\n";
    s_host->m_compileAll = [](std::vector<mapwright::ProjectMaps>& chosen) {
        chosen.push_back({"Shop", {"A", "B"}});
        return true;
    };
    s_console->Command("forget");
    s_host->m_lines.clear();
    m_doc->OnCompileAll();
    EXPECT_EQ(consoleCalls("compileMap Shop A"), 1);
    EXPECT_EQ(consoleCalls("compileMap Shop B"), 1);
    const std::vector<std::string> lines = TakeLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Compilation successful."), 2);

    s_host->m_compileAll = nullptr; // cancelled: nothing compiled
    s_console->Command("forget");
    m_doc->OnCompileAll();
    EXPECT_EQ(consoleCalls("compileMap"), 0);
    RestoreProject("Shop");
}

} // namespace
