// The test result grid and view against the simulated server (a real
// omniORB process on 127.0.0.1; offscreen): definitions shown before a run,
// the end of a run (7580) filling the result rows, a run without results
// leaving them, a debugging run stopping at its breakpoint (1524) with the
// destination's row selected under the stop marker and the values at the
// stop, Go ending the run with the server's results and the marker gone,
// and a stop at an operation the map does not hold.
#include "simharness.h"
#include "../../doc/tests/testhost_p.h"

#include <mapwrightui/ctestdestgrid.h>
#include <mapwrightui/ctestdestview.h>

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

#include <afx/cmenu.h>
#include <afx/cmodalscript.h>
#include <afx/cstringarray.h>
#include <afx/msgboxscript.h>
#include <idlorb/wire.h>
#include <utils/busobj.h>
#include <utils/operation.h>
#include <utils/resourcedll.h>

#include <IdlStubs.hh>

#include "testscreens_p.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using mapwright::CMapwrightDoc;
using mapwright::CTestDestGrid;
using mapwright::CTestDestView;
using simharness::control;
namespace fs = std::filesystem;

// The host: the test tab active, the result view as the test result
// window, the input loaded into the source variable.
class CDestHost : public mapwrighttest::CTestHost {
public:
    int GetActiveTab() override { return 3; }
    CWnd* GetTestResultWnd() override { return m_pResultWnd; }
    CWnd* GetMainWnd() override { return m_pMainWnd; }
    CWnd* m_pResultWnd = nullptr;
    CWnd* m_pMainWnd = nullptr;
};

// Records the commands posted to the main window.
class CCommandWnd : public CWnd {
public:
    std::vector<UINT> m_commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        m_commands.push_back(static_cast<UINT>(LOWORD(wParam)));
        return TRUE;
    }
};

mapwright::BoSpecAttr DestTextAttr(const char* pszName)
{
    mapwright::BoSpecAttr attr;
    attr.m_strName = pszName;
    return attr;
}

class TestDestViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_NE(GetResourceDll("MapwrightRes.dll"), 0);
        ASSERT_TRUE(mapwright::AddBusObjSpec("Order", "", {DestTextAttr("Id"), DestTextAttr("Name")}, {"Create"}));
        ASSERT_TRUE(
            mapwright::AddBusObjSpec("Invoice", "", {DestTextAttr("Number"), DestTextAttr("Note")}, {"Create"}));
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(m_session.Start(Server()));
        StoreMap("Orders");
        ASSERT_TRUE(Server().RefreshAll());
        m_doc = std::make_unique<CMapwrightDoc>();
        m_doc->m_bAutoDelete = FALSE;
        ASSERT_TRUE(m_doc->OpenServerMap("Orders"));
        ASSERT_TRUE(m_main.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "results", WS_OVERLAPPEDWINDOW, 0, 0, 800, 320, nullptr, nullptr));
        m_pView = new CTestDestView; // deletes itself with its window
        ASSERT_TRUE(m_pView->Create(nullptr, "result view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 320), &m_parent,
                                    1001, nullptr));
        m_doc->AddView(m_pView);
        m_pView->OnInitialUpdate();
        m_parent.ShowWindow(SW_SHOW);
        m_host.m_pResultWnd = m_pView;
        m_host.m_pMainWnd = &m_main;
    }
    void TearDown() override
    {
        Server().ShutdownDebugger();
        m_parent.DestroyWindow(); // the view goes with it
        m_main.DestroyWindow();
        m_doc.reset();
        m_session.Stop();
    }
    mapwright::CZTHBXServer& Server() { return m_host.m_server; }
    static IdlStubs::IReposSession_ptr Session()
    {
        return srvlink2::CHbxDataManager::dataManager->GetServer()->GetISession();
    }
    // "Order -> Invoice", one custom operation writing Invoice.Number, kept in the server.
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
        ASSERT_TRUE(doc.MakeAttrPath("Invoice.Number", pOperation->m_destination));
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
    CString InvoiceResult(const char* pszNumber)
    {
        std::unique_ptr<BusinessObject> pInvoice(m_doc->CreateBOInstance("Invoice"));
        EXPECT_NE(pInvoice, nullptr);
        pInvoice->setAttrValue("Number", const_cast<char*>(pszNumber), BOAttrType::STRING);
        std::unique_ptr<StringMessage> pMessage(pInvoice->toStringMessage());
        return CString(pMessage->toString());
    }
    // The result list of a run: the Invoice text at the variable's index.
    void FillResults(CStringArray& results, const char* pszNumber)
    {
        const auto* pInvoice = dynamic_cast<const CBusObjOut*>(m_doc->GetBusObj("Invoice"));
        ASSERT_NE(pInvoice, nullptr);
        results.SetSize(pInvoice->m_nIndex + 1);
        results[pInvoice->m_nIndex] = InvoiceResult(pszNumber);
    }
    void ScriptResults(const char* pszNumber)
    {
        CStringArray texts;
        FillResults(texts, pszNumber);
        IdlStubs::WStringArray results;
        results.length(static_cast<CORBA::ULong>(texts.GetSize()));
        for (INT_PTR i = 0; i < texts.GetSize(); ++i)
            results[static_cast<CORBA::ULong>(i)] =
                idlorb::dupWideUtf8(std::string(texts[i].GetString(), texts[i].GetLength()));
        control()->setResult("", "IrunSpecificMap", simharness::anyOf(results), SimControl::AnySeq());
    }
    void ScriptStopValue(const char* pszNumber)
    {
        std::unique_ptr<BusinessObject> pInvoice(m_doc->CreateBOInstance("Invoice"));
        ASSERT_NE(pInvoice, nullptr);
        pInvoice->setAttrValue("Number", const_cast<char*>(pszNumber), BOAttrType::STRING);
        std::unique_ptr<char[]> pText(BusObjAndSpecSerializer::serialize(pInvoice.get()));
        IdlStubs::IRunTimeEntity_var entity =
            srvlink2::CHbxDataManager::dataManager->GetServer()->GetIEngine()->IgetRunTimeEntity("Orders");
        ASSERT_FALSE(CORBA::is_nil(entity.in()));
        entity->IdebugSetVariable("*", "Invoice", idlorb::InWide::fromUtf8(pText.get()));
    }
    CTestDestGrid& Grid() { return m_pView->m_grid; }
    long Row(const char* pszValue) { return Grid().FindRowByValue(pszValue); }
    CString Cell(long nRow, ROWCOL nCol) { return Grid().GetValueRowCol(static_cast<ROWCOL>(nRow), nCol); }
    WORD TreeControl(long nRow) { return Grid().ComposeStyleRowCol(static_cast<ROWCOL>(nRow), 1).GetControl(); }
    void SavePicture(const char* pszName)
    {
        QWidget* pWidget = m_parent.GetWidget();
        ASSERT_NE(pWidget, nullptr);
        pWidget->grab().save(QString::fromStdString(testing::TempDir()) + pszName);
    }

    CDestHost m_host;
    testscreens::CServerSession m_session;
    std::unique_ptr<CMapwrightDoc> m_doc;
    CMessageBoxScript m_boxes;
    CCommandWnd m_main;
    CWnd m_parent;
    CTestDestView* m_pView = nullptr;
};

TEST_F(TestDestViewTest, BeforeAnyRunTheRowsComeFromTheDefinitionWithoutValues)
{
    m_pView->LoadResults();
    ASSERT_TRUE(m_pView->m_bLoaded);
    // The destination's top row, its verb row and its two attributes.
    ASSERT_EQ(Grid().GetRowCount(), 4u);
    EXPECT_EQ(Grid().GetRowValue(1), "Invoice");
    EXPECT_EQ(Cell(1, 3), "<no value>");
    const long nNumber = Row("Invoice.Number");
    ASSERT_GT(nNumber, 0);
    EXPECT_EQ(Cell(nNumber, 3), "");
    // The operation that writes it, in the operation column.
    EXPECT_FALSE(Cell(nNumber, 4).IsEmpty());
    EXPECT_EQ(Cell(Row("Invoice.Note"), 4), "");
    EXPECT_FALSE(Grid().HasResults());
    EXPECT_FALSE(m_pView->m_saveButton.IsWindowEnabled());
    // Editing never starts.
    EXPECT_FALSE(Grid().OnStartEditing(static_cast<ROWCOL>(nNumber), 3));
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// The end of a run: 1 answered, the results stored and shown; a run
// without results leaves them.
TEST_F(TestDestViewTest, TheEndOfARunFillsTheResultsAndARunWithoutResultsLeavesThem)
{
    m_pView->LoadResults();
    CStringArray results;
    FillResults(results, "INV-9");
    EXPECT_EQ(m_pView->SendMessage(mapwright::UWM_TEST_RUN_FINISHED, 1, reinterpret_cast<LPARAM>(&results)), 1);
    BusinessObject* pStored = m_doc->GetTestResultBO("Invoice");
    ASSERT_NE(pStored, nullptr);
    EXPECT_EQ(Grid().GetRowData(1), pStored);
    ASSERT_GT(Row("Invoice.Number"), 0);
    EXPECT_EQ(Cell(Row("Invoice.Number"), 3), "INV-9");
    EXPECT_EQ(Cell(1, 3), "");
    EXPECT_TRUE(Grid().HasResults());
    EXPECT_TRUE(m_pView->m_saveButton.IsWindowEnabled());
    SavePicture("testdestview-results.png");

    CStringArray empty;
    for (WPARAM nSucceeded : {WPARAM{1}, WPARAM{0}}) {
        EXPECT_EQ(m_pView->SendMessage(mapwright::UWM_TEST_RUN_FINISHED, nSucceeded, reinterpret_cast<LPARAM>(&empty)),
                  1);
        EXPECT_EQ(m_pView->SendMessage(mapwright::UWM_TEST_RUN_FINISHED, nSucceeded, 0), 1);
    }
    EXPECT_EQ(m_doc->GetTestResultBO("Invoice"), pStored);
    EXPECT_EQ(Cell(Row("Invoice.Number"), 3), "INV-9");
    EXPECT_TRUE(m_pView->m_saveButton.IsWindowEnabled());
}

// A stop at an operation the map does not hold: the debugger is told to go
// on and the grid stays as it was; the record is the view's (freed).
TEST_F(TestDestViewTest, AStopAtAnUnknownOperationLetsTheDebuggerGoOn)
{
    m_pView->LoadResults();
    const UINT nRows = static_cast<UINT>(Grid().GetRowCount());
    auto* pRecord = new srvlink2::CRZRTEDebugContextInfo;
    pRecord->m_strExecContext = "ctx-1";
    pRecord->m_lStep = 987654;
    EXPECT_EQ(m_pView->SendMessage(srvlink2::WM_RTE_BREAKPOINT, 0, reinterpret_cast<LPARAM>(pRecord)), 1);
    ASSERT_TRUE(testscreens::PumpUntil([&] { return !m_main.m_commands.empty(); }, 5000));
    EXPECT_EQ(m_main.m_commands, std::vector<UINT>{mapwright::ID_TEST_DEBUG_GO});
    EXPECT_EQ(Grid().GetRowCount(), nRows);
    EXPECT_TRUE(m_doc->m_strDebugStopDest.IsEmpty());
}

// The debugging run: the stop selects the destination's row under the
// stop marker (with the breakpoint) and shows the values at the stop; Go
// ends the run with the server's results and the marker gone.
TEST_F(TestDestViewTest, ADebugRunStopsOnTheDestinationRowAndGoShowsTheResultsWithoutTheMarker)
{
    m_pView->LoadResults();
    COperationBase* pOperation = m_doc->GetOperations()[0];
    ASSERT_NE(pOperation, nullptr);
    const CString strDest = pOperation->GetUniqueIdentifier();
    // The breakpoint set on the grid's row.
    const long nDestRow = Row(strDest.GetString());
    ASSERT_GT(nDestRow, 0) << strDest.GetString();
    ASSERT_TRUE(Grid().SetBreakpointAtRow(static_cast<ROWCOL>(nDestRow)));
    EXPECT_TRUE(m_doc->IsBreakpointSet(strDest));
    const int nDepth = Grid().GetRowLevel(static_cast<ROWCOL>(nDestRow));
    EXPECT_EQ(TreeControl(nDestRow), mapwright::DESTGRID_IDC_BREAKPOINT + nDepth);

    std::unique_ptr<BusinessObject> pOrder(m_doc->CreateBOInstance("Order"));
    pOrder->setAttrValue("Id", const_cast<char*>("A-17"), BOAttrType::STRING);
    m_doc->SetTestInputBO("Order", pOrder.release());
    ScriptStopValue("at the stop");
    ScriptResults("INV-9");

    ASSERT_TRUE(m_doc->RunTest());
    ASSERT_TRUE(testscreens::PumpUntil([&] { return !m_doc->m_strDebugStopDest.IsEmpty(); }));
    EXPECT_EQ(m_doc->m_strDebugStopDest, strDest);
    EXPECT_FALSE(m_doc->m_strDebugContextId.IsEmpty());
    const long nStopRow = Row(strDest.GetString());
    ASSERT_GT(nStopRow, 0);
    EXPECT_EQ(Cell(nStopRow, 3), "at the stop");
    EXPECT_EQ(TreeControl(nStopRow), mapwright::DESTGRID_IDC_BREAKPOINT_STOP + nDepth);
    EXPECT_TRUE(Grid().IsCellSelected(static_cast<ROWCOL>(nStopRow), 3));
    EXPECT_FALSE(Grid().IsCellSelected(1, 3));
    SavePicture("testdestview-stop.png");

    m_doc->OnDebugGo();
    ASSERT_TRUE(testscreens::PumpUntil([&] {
        return m_doc->m_strDebugStopDest.IsEmpty() && Row(strDest.GetString()) > 0 &&
               Cell(Row(strDest.GetString()), 3) == "INV-9";
    }));
    const long nEndRow = Row(strDest.GetString());
    // The breakpoint stays; the stop marker went.
    EXPECT_EQ(TreeControl(nEndRow), mapwright::DESTGRID_IDC_BREAKPOINT + nDepth);
    EXPECT_TRUE(Grid().HasResults());
    EXPECT_TRUE(m_doc->EndDebugging());
    EXPECT_TRUE(Server().GetDebugger().JoinTestRuns(5000));
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

} // namespace

namespace {

// The columns share the drawing area's width (each truncated; the last one
// a unit short).
TEST_F(TestDestViewTest, FittingTheColumnsSharesTheGridWidth)
{
    m_pView->LoadResults();
    const int nWidth = Grid().GetGridRect().Width();
    ASSERT_GT(nWidth, 0);
    ASSERT_TRUE(Grid().FitColumns());
    const int kExpected[] = {nWidth * 3 / 10,   nWidth / 10,     nWidth * 15 / 100,
                             nWidth * 15 / 100, nWidth * 2 / 10, nWidth / 10 - 1};
    for (ROWCOL nCol = 1; nCol <= 6; ++nCol)
        EXPECT_NEAR(Grid().GetColWidth(nCol), kExpected[nCol - 1], 1) << nCol;
    EXPECT_EQ(Grid().SendMessage(7597, 0, 0), 1);
}

// Laid out while hidden (the test tab not shown), the grid learns its size
// only when shown; its columns are fitted to that size, not to the old one.
TEST_F(TestDestViewTest, ColumnsLaidOutWhileHiddenFitTheGridOnceShown)
{
    m_pView->LoadResults();
    m_parent.ShowWindow(SW_HIDE);
    m_parent.MoveWindow(0, 0, 1100, 420);
    m_pView->MoveWindow(0, 0, 1100, 420);
    m_parent.ShowWindow(SW_SHOW);
    testscreens::PumpUntil([] { return false; }, 200);
    const int nWidth = Grid().GetGridRect().Width();
    ASSERT_GT(nWidth, 1000);
    const int kExpected[] = {nWidth * 3 / 10,   nWidth / 10,     nWidth * 15 / 100,
                             nWidth * 15 / 100, nWidth * 2 / 10, nWidth / 10 - 1};
    for (ROWCOL nCol = 1; nCol <= 6; ++nCol)
        EXPECT_NEAR(Grid().GetColWidth(nCol), kExpected[nCol - 1], 1) << nCol;
}

} // namespace

namespace {

// The context menus by row kind: breakpoint items for attribute rows that
// an operation writes (the one that applies), expand and collapse for
// business-object rows, save for a top row with a result; row 0 has none.
TEST_F(TestDestViewTest, TheContextMenuFollowsTheRowKindAndItsState)
{
    m_pView->LoadResults();
    const CString strDest = m_doc->GetOperations()[0]->GetUniqueIdentifier();
    const auto nDest = static_cast<ROWCOL>(Row(strDest.GetString()));
    const auto nNote = static_cast<ROWCOL>(Row("Invoice.Note"));
    ASSERT_GT(nDest, 0u);
    ASSERT_GT(nNote, 0u);
    using E = testscreens::MenuItem;
    struct Case {
        const char* pszName;
        std::function<void()> prepare;
        ROWCOL nRow;
        E set, clear, save, expand, collapse;
    };
    const Case cases[] = {
        {"written attribute", [] {}, nDest, E::Enabled, E::Greyed, E::Absent, E::Absent, E::Absent},
        {"with its breakpoint", [&] { ASSERT_TRUE(Grid().SetBreakpointAtRow(nDest)); }, nDest, E::Greyed, E::Enabled,
         E::Absent, E::Absent, E::Absent},
        {"attribute nothing writes", [] {}, nNote, E::Greyed, E::Greyed, E::Absent, E::Absent, E::Absent},
        {"expanded top row without a result", [] {}, 1, E::Absent, E::Absent, E::Absent, E::Greyed, E::Enabled},
        {"collapsed top row without a result", [&] { Grid().CollapseRow(1); }, 1, E::Absent, E::Absent, E::Absent,
         E::Enabled, E::Greyed},
        {"expanded top row with a result",
         [&] {
             CStringArray results;
             FillResults(results, "INV-3");
             m_pView->SendMessage(mapwright::UWM_TEST_RUN_FINISHED, 1, reinterpret_cast<LPARAM>(&results));
         },
         1, E::Absent, E::Absent, E::Enabled, E::Greyed, E::Enabled},
    };
    for (const Case& c : cases) {
        c.prepare();
        CMenu menu;
        CMenu* pPopup = Grid().PrepareContextMenu(c.nRow, menu);
        ASSERT_NE(pPopup, nullptr) << c.pszName;
        EXPECT_EQ(testscreens::MenuItemState(pPopup, 40020), c.set) << c.pszName;
        EXPECT_EQ(testscreens::MenuItemState(pPopup, 40021), c.clear) << c.pszName;
        EXPECT_EQ(testscreens::MenuItemState(pPopup, 40051), c.save) << c.pszName;
        EXPECT_EQ(testscreens::MenuItemState(pPopup, 40054), c.expand) << c.pszName;
        EXPECT_EQ(testscreens::MenuItemState(pPopup, 40055), c.collapse) << c.pszName;
    }
    CMenu none;
    EXPECT_EQ(Grid().PrepareContextMenu(0, none), nullptr);
    EXPECT_EQ(Grid().PrepareContextMenu(Grid().GetRowCount() + 1, none), nullptr);

    // A right click shows the menu at the row; its command reaches the grid.
    const ROWCOL nRows = Grid().GetRowCount();
    CModalScript script;
    script.ChooseMenuItem(40055);
    Grid().OnRButtonClickedRowCol(1, 2, 0, CPoint(5, 5));
    ASSERT_EQ(script.GetMenus().size(), 1u);
    EXPECT_TRUE(testscreens::PumpUntil([&] { return Grid().GetRowCount() < nRows; }, 2000));
    EXPECT_FALSE(Grid().IsRowExpanded(1));
}

// Values are copied from the current cell; nothing to copy without one.
// The view passes Copy on to the grid and never cuts, clears or pastes.
TEST_F(TestDestViewTest, CopyTakesTheCurrentCellsValue)
{
    m_pView->LoadResults();
    CStringArray results;
    FillResults(results, "INV-42");
    m_pView->SendMessage(mapwright::UWM_TEST_RUN_FINISHED, 1, reinterpret_cast<LPARAM>(&results));
    EXPECT_FALSE(Grid().CanCopyCurrent());
    const auto nNumber = static_cast<ROWCOL>(Row("Invoice.Number"));
    ASSERT_GT(nNumber, 0u);
    ASSERT_TRUE(Grid().SetCurrentCell(nNumber, 3));
    Grid().ClearSelection();
    ASSERT_TRUE(Grid().CanCopyCurrent());
    QGuiApplication::clipboard()->clear();
    m_pView->SendMessage(WM_COMMAND, 57634, 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text().trimmed(), QString("INV-42"));
}

// Double clicks: on the operation cell of a row nothing writes, nothing
// happens; below the last row the columns are fitted again.
TEST_F(TestDestViewTest, DoubleClicksEditOperationsOrRefitTheColumns)
{
    m_pView->LoadResults();
    const auto nNote = static_cast<ROWCOL>(Row("Invoice.Note"));
    EXPECT_FALSE(Grid().EditRowOperation(nNote, 4));
    Grid().OnLButtonDblClkRowCol(nNote, 4, 0, CPoint(0, 0));
    EXPECT_EQ(m_host.m_nDialogs, 0);
    EXPECT_EQ(m_boxes.GetCount(), 0);

    for (ROWCOL nCol = 1; nCol <= 6; ++nCol)
        Grid().SetColWidth(nCol, nCol, 30);
    const CRect last = Grid().CalcRectFromRowCol(Grid().GetRowCount(), 1);
    const CRect area = Grid().GetGridRect();
    ASSERT_LT(last.bottom + 10, area.bottom) << "room below the last row";
    Grid().DoLButtonDblClk(0, CPoint(last.left + 5, last.bottom + 8));
    EXPECT_NEAR(Grid().GetColWidth(1), area.Width() * 3 / 10, 1);
    // The fonts of the standard and header styles follow their strings.
    EXPECT_GT(Grid().StandardStyle().GetFont().GetSize(), 0);
    EXPECT_NE(Grid().ComposeStyleRowCol(0, 1).GetFont().GetSize(), Grid().StandardStyle().GetFont().GetSize());
}

// The find window's request selects the attribute's row (an empty one
// selects nothing); the document's refresh clears and reloads the grid.
TEST_F(TestDestViewTest, TheFindRequestSelectsTheRowAndARefreshReloads)
{
    m_pView->LoadResults();
    const long nNumber = Row("Invoice.Number");
    ASSERT_GT(nNumber, 0);
    EXPECT_EQ(m_pView->SendMessage(7581, reinterpret_cast<WPARAM>("Invoice.Number"), 0), TRUE);
    EXPECT_TRUE(Grid().IsCellSelected(static_cast<ROWCOL>(nNumber), 3));
    EXPECT_EQ(m_pView->SendMessage(7581, reinterpret_cast<WPARAM>(""), 0), FALSE);

    Grid().CollapseRow(1);
    ASSERT_EQ(Grid().GetRowCount(), 1u);
    EXPECT_EQ(m_pView->SendMessage(mapwright::WM_DM_REFRESHMSG, 0, 0), 0);
    EXPECT_TRUE(m_pView->m_bLoaded);
    EXPECT_EQ(Grid().GetRowCount(), 4u);
}

} // namespace
