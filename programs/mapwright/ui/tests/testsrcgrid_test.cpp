// The test input grid against the simulated server (a real omniORB process
// on 127.0.0.1; offscreen): top rows from a map's source variables with new
// objects stored in the document, the verb and attribute rows of a fixture
// business object, a ".bo" file loaded into row 1 (alone and from a ";"
// list), a file of another type leaving the row alone, typed values
// reaching the object, the selection of an identifier, child objects and
// container entries added and removed (the removed ones destroyed), and
// the context menus with their greyed items.
#include "simharness.h"
#include "../../doc/tests/testhost_p.h"

#include <mapwrightui/ctestsrcgrid.h>

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/czthbxserver.h>

#include <tarnlink/cserverdm.h>

#include <srvlink2/cdatamanager.h>
#include <srvlink2/chbxdatamanager.h>
#include <srvlink2/crzserver.h>

#include <adapterkit/boattrtype.h>
#include <adapterkit/businessobject.h>
#include <adapterkit/busobjcontainer.h>

#include <afx/cmenu.h>
#include <afx/cmodalscript.h>
#include <afx/winmsg.h>

#include <afx/msgboxscript.h>
#include <utils/resourcedll.h>
#include <utils/busobj.h>

#include <IdlStubs.hh>

#include "testscreens_p.h"

#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

using mapwright::CMapwrightDoc;
using mapwright::CTestSrcGrid;
namespace fs = std::filesystem;

class TestSrcGridTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_NE(GetResourceDll("MapwrightRes.dll"), 0); }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(m_session.Start(m_host.m_server));
        ASSERT_TRUE(m_host.m_server.RefreshAll());
        m_doc = std::make_unique<CMapwrightDoc>();
        m_doc->m_bAutoDelete = FALSE;
        m_doc->AddView(&m_view);
        m_doc->m_mapDocument.CreateNew("Orders");
        ASSERT_TRUE(m_doc->ReadModel());
        m_doc->m_bMapOpen = true;
        m_doc->m_nMapOrigin = mapwright::ORIGIN_SERVER;
        CString strVar;
        ASSERT_TRUE(m_doc->AddBusObj("Order", mapwright::ROLE_SOURCE, strVar, false));
        ASSERT_TRUE(m_doc->AddBusObj("Invoice", mapwright::ROLE_DESTINATION, strVar, false));
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "test input", WS_OVERLAPPEDWINDOW, 0, 0, 600, 300, nullptr, nullptr));
        ASSERT_TRUE(m_grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 300), &m_parent, 1063));
        m_grid.OnGridInitialUpdate();
        m_parent.ShowWindow(SW_SHOW);
        m_folder = fs::path(std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp") / "testsrcgrid";
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        m_grid.DestroyWindow();
        m_parent.DestroyWindow();
        m_doc->RemoveView(&m_view);
        m_doc.reset();
        m_session.Stop();
        fs::remove_all(m_folder);
    }
    CString WriteFile(const char* pszFile, const char* pszType, const char* pszAttr, const char* pszValue)
    {
        std::unique_ptr<BusinessObject> pObject(m_doc->CreateBOInstance(pszType));
        EXPECT_NE(pObject, nullptr);
        pObject->setAttrValue(pszAttr, const_cast<char*>(pszValue), BOAttrType::STRING);
        const CString strPath((m_folder / pszFile).c_str());
        EXPECT_TRUE(m_doc->SaveTestData(strPath, pObject.get()));
        return strPath;
    }
    std::string InputValue(const char* pszAttr)
    {
        BusinessObject* pObject = m_doc->GetTestInputBO("Order");
        if (pObject == nullptr)
            return "<none>";
        const auto* pszValue = static_cast<const char*>(pObject->getAttrValue(pszAttr));
        return pszValue != nullptr ? pszValue : "<null>";
    }
    long Row(const char* pszValue) { return m_grid.FindRowByValue(pszValue); }

    mapwrighttest::CTestHost m_host;
    testscreens::CServerSession m_session;
    std::unique_ptr<CMapwrightDoc> m_doc;
    mapwrighttest::CRecordingView m_view;
    CMessageBoxScript m_boxes;
    CWnd m_parent;
    CTestSrcGrid m_grid;
    fs::path m_folder;
};

TEST_F(TestSrcGridTest, ReloadBuildsTheSourceRowWithItsVerbAndAttributesFromANewStoredObject)
{
    ASSERT_TRUE(m_grid.Reload());
    // One source variable: the top row, its verb and its two attributes.
    ASSERT_EQ(m_grid.GetRowCount(), 4u);
    BusinessObject* pStored = m_doc->GetTestInputBO("Order");
    ASSERT_NE(pStored, nullptr);
    EXPECT_EQ(m_grid.GetRowData(1), pStored);
    EXPECT_EQ(m_grid.GetRowValue(1), "Order");
    EXPECT_EQ(m_grid.GetValueRowCol(1, 2), "Order");
    EXPECT_TRUE(m_grid.IsRowExpanded(1));
    EXPECT_EQ(m_grid.GetRowValue(2), "Order[Verb]");
    EXPECT_EQ(m_grid.GetValueRowCol(2, 3), "Create");
    EXPECT_EQ(m_grid.GetRowValue(3), "Order.Id");
    EXPECT_EQ(m_grid.GetRowValue(4), "Order.Name");
    EXPECT_EQ(m_grid.GetValueRowCol(3, 2), "String");
    EXPECT_EQ(m_grid.GetParentRow(4), 1u);
    EXPECT_EQ(m_grid.GetRowLevel(4), 1);
    // The destination is no input.
    EXPECT_EQ(Row("Invoice"), -1);
}

TEST_F(TestSrcGridTest, AFileLoadsIntoRowOneAndAFileOfAnotherTypeLeavesTheRowAsItWas)
{
    ASSERT_TRUE(m_grid.Reload());
    const CString strOrder = WriteFile("order.bo", "Order", "Id", "A-17");
    const CString strInvoice = WriteFile("invoice.bo", "Invoice", "Number", "9");
    ASSERT_TRUE(m_grid.LoadTestData(1, strOrder, FALSE));
    EXPECT_EQ(InputValue("Id"), "A-17");
    EXPECT_EQ(m_grid.GetRowData(1), m_doc->GetTestInputBO("Order"));
    m_grid.ExpandRow(1);
    EXPECT_EQ(m_grid.GetValueRowCol(static_cast<ROWCOL>(Row("Order.Id")), 3), "A-17");

    BusinessObject* pBefore = m_doc->GetTestInputBO("Order");
    EXPECT_TRUE(m_grid.LoadTestData(1, strInvoice, TRUE));
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_NE(std::string(m_boxes.GetBoxes()[0].text.GetString()).find("of type Order"), std::string::npos);
    EXPECT_EQ(m_doc->GetTestInputBO("Order"), pBefore);
    EXPECT_EQ(InputValue("Id"), "A-17");
}

TEST_F(TestSrcGridTest, AListLoadsThePathsIntoTheTopRowsInOrderAndReportsAWrongFileTypeInTheOutput)
{
    ASSERT_TRUE(m_grid.Reload());
    const CString strFirst = WriteFile("first.bo", "Order", "Id", "first");
    const CString strSecond = WriteFile("second.bo", "Order", "Id", "second");
    // The second path has no row: read and ignored.
    m_grid.ApplyTestDataList(strFirst + ";" + strSecond);
    EXPECT_EQ(InputValue("Id"), "first");
    EXPECT_TRUE(m_grid.IsRowExpanded(1));
    EXPECT_EQ(m_grid.GetValueRowCol(static_cast<ROWCOL>(Row("Order.Id")), 3), "first");

    m_host.m_lines.clear();
    m_grid.ApplyTestDataList(CString((m_folder / "notes.txt").c_str()));
    EXPECT_EQ(InputValue("Id"), "first");
    bool bReported = false;
    for (const std::string& line : m_host.m_lines)
        bReported = bReported || line.find("notes.txt") != std::string::npos;
    EXPECT_TRUE(bReported);
}

TEST_F(TestSrcGridTest, ATypedValueReachesTheObjectAndClearingItLeavesTheIgnoreValue)
{
    ASSERT_TRUE(m_grid.Reload());
    const auto nRow = static_cast<ROWCOL>(Row("Order.Name"));
    ASSERT_TRUE(m_grid.SetCurrentCell(nRow, 3));
    ASSERT_TRUE(m_grid.StartEditing());
    m_grid.SetEditText("Smith");
    ASSERT_TRUE(m_grid.CommitCurrentCell());
    EXPECT_EQ(InputValue("Name"), "Smith");

    ASSERT_TRUE(m_grid.SetCurrentCell(nRow, 3));
    ASSERT_TRUE(m_grid.StartEditing());
    m_grid.SetEditText("");
    ASSERT_TRUE(m_grid.CommitCurrentCell());
    EXPECT_EQ(InputValue("Name"), "<null>");
    // The name and type columns are never edited.
    ASSERT_TRUE(m_grid.SetCurrentCell(nRow, 1));
    EXPECT_FALSE(m_grid.StartEditing());
}

TEST_F(TestSrcGridTest, SelectingAnIdentifierExpandsItsAncestorsAndAnUnknownOneLeavesNoCurrentCell)
{
    ASSERT_TRUE(m_grid.Reload());
    m_grid.CollapseAll();
    ASSERT_EQ(m_grid.GetRowCount(), 1u);
    EXPECT_TRUE(m_grid.SelectPath("Order.Name", TRUE, FALSE));
    EXPECT_EQ(m_grid.GetRowCount(), 4u);
    EXPECT_TRUE(m_grid.IsCellSelected(static_cast<ROWCOL>(Row("Order.Name")), 3));

    EXPECT_FALSE(m_grid.SelectPath("Order.Missing", TRUE, FALSE));
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    EXPECT_FALSE(m_grid.GetCurrentCell(nRow, nCol));
}

TEST_F(TestSrcGridTest, TheGenericRowComesLastAndGoesWithItsObject)
{
    ASSERT_TRUE(m_grid.Reload());
    ASSERT_TRUE(m_grid.ChangeGenericBO("Invoice"));
    const ROWCOL nGeneric = m_grid.FindGenericRow();
    ASSERT_EQ(nGeneric, m_grid.GetRowCount());
    EXPECT_EQ(m_grid.GetRowData(nGeneric), m_doc->GetTestBO());
    EXPECT_EQ(m_grid.GetValueRowCol(nGeneric, 1), "Invoice (generic)");
    // The same type again changes nothing.
    BusinessObject* pGeneric = m_doc->GetTestBO();
    ASSERT_TRUE(m_grid.ChangeGenericBO("Invoice"));
    EXPECT_EQ(m_doc->GetTestBO(), pGeneric);
    m_grid.ExpandRow(nGeneric);
    ASSERT_TRUE(m_grid.ChangeGenericBO(""));
    EXPECT_EQ(m_doc->GetTestBO(), nullptr);
    EXPECT_EQ(m_grid.GetRowCount(), 4u);
    EXPECT_EQ(m_grid.FindGenericRow(), 0u);

    // A picture of the grid with the generic row expanded, to look at.
    ASSERT_TRUE(m_grid.ChangeGenericBO("Invoice"));
    m_grid.ExpandRow(m_grid.FindGenericRow());
    m_grid.ApplyTestDataList(WriteFile("pic.bo", "Order", "Id", "A-17"));
    m_parent.GetWidget()->grab().save(QString::fromStdString(testing::TempDir() + "testsrcgrid.png"));
}

} // namespace

namespace {

// An entry or child whose destruction is counted.
class CCountedObject : public BusinessObject {
public:
    CCountedObject(const char* pszType, int& nDestroyed) : BusinessObject(pszType), m_nDestroyed(nDestroyed) {}
    ~CCountedObject() override { ++m_nDestroyed; }

private:
    int& m_nDestroyed;
};

// A second source "Parcel" with a list of "Line" objects and one "Buyer".
class TestSrcGridChildrenTest : public TestSrcGridTest {
protected:
    void SetUp() override
    {
        TestSrcGridTest::SetUp();
        if (HasFatalFailure())
            return;
        AddTypedSpec("Line", {{"Qty", "String", "1"}});
        AddTypedSpec("Buyer", {{"BName", "String", "1"}});
        AddTypedSpec("Parcel", {{"Label", "String", "1"}, {"Lines", "Line", "n"}, {"Buyer", "Buyer", "1"}});
        ASSERT_TRUE(m_host.m_server.RefreshAll());
        CString strVar;
        ASSERT_TRUE(m_doc->AddBusObj("Parcel", mapwright::ROLE_SOURCE, strVar, false));
        ASSERT_TRUE(m_grid.Reload());
        m_nLines = Row("Parcel.Lines");
        m_nBuyer = Row("Parcel.Buyer");
        ASSERT_GT(m_nLines, 0u);
        ASSERT_GT(m_nBuyer, 0u);
    }
    struct AttrRow {
        const char* pszName;
        const char* pszType;
        const char* pszCardinality;
    };
    static void AddTypedSpec(const char* pszName, std::initializer_list<AttrRow> attributes)
    {
        IdlStubs::IReposSession_ptr session = srvlink2::CHbxDataManager::dataManager->GetServer()->GetISession();
        IdlStubs::IReposBusObjSpec_var spec = session->IcreateEmptyBusObjSpec(pszName);
        CORBA::Long nPosition = 0;
        for (const AttrRow& row : attributes) {
            IdlStubs::IReposBusObjSpecAttr_var attr = spec->IcreateEmptyAttribute(row.pszName, nPosition++);
            attr->IattrType(row.pszType);
            attr->Icardinality(row.pszCardinality);
            spec->IaddAttribute(attr.in());
        }
        spec->IcreateVerb("Create");
        session->IsaveBO(spec.in());
    }
    ROWCOL Row(const char* pszValue)
    {
        const long nRow = m_grid.FindRowByValue(pszValue);
        return nRow > 0 ? static_cast<ROWCOL>(nRow) : 0;
    }
    BusinessObject* Parcel() { return m_doc->GetTestInputBO("Parcel"); }
    BusObjContainer* Lines() { return static_cast<BusObjContainer*>(Parcel()->getAttrValue("Lines")); }
    // Puts a counted object into the parcel's attribute and draws the row again.
    void AddCounted(const char* pszAttr, const char* pszType, ROWCOL nRow)
    {
        auto* pObject = new CCountedObject(pszType, m_nDestroyed);
        ASSERT_TRUE(Parcel()->setAttrValue(pszAttr, pObject, 0));
        m_grid.CollapseRow(nRow);
        m_grid.SetRowData(nRow, Parcel()->getAttrValue(pszAttr));
        m_grid.RefreshRow(nRow);
    }
    void Command(ROWCOL nRow, UINT nID)
    {
        ASSERT_TRUE(m_grid.SetCurrentCell(nRow, 1));
        m_grid.SendMessage(WM_COMMAND, nID, 0);
    }

    ROWCOL m_nLines = 0;
    ROWCOL m_nBuyer = 0;
    int m_nDestroyed = 0;
};

// Entries go to the end of the list; a removed middle entry leaves a null
// gap (labels 0 and 2), removing the last drops the gap too, and the last
// remaining one empties the list. Removed entries are destroyed.
TEST_F(TestSrcGridChildrenTest, ContainerEntriesAreAddedAndRemovedAndTheRemovedOnesDestroyed)
{
    // A new object holds an empty list; without one, the first entry makes it.
    ASSERT_NE(Lines(), nullptr);
    EXPECT_EQ(Lines()->getObjectCount(), 0);
    EXPECT_FALSE(m_grid.HasRowButton(m_nLines));
    ASSERT_TRUE(Parcel()->setAttrValue("Lines", nullptr, 0));
    m_grid.RefreshRow(m_nLines);
    EXPECT_EQ(m_grid.GetRowData(m_nLines), nullptr);
    const ROWCOL nRows = m_grid.GetRowCount();
    // Under the collapsed row: the list and the row's button only.
    ASSERT_TRUE(m_grid.AddInstance(m_nLines));
    ASSERT_NE(Lines(), nullptr);
    EXPECT_EQ(Lines()->getObjectCount(), 1);
    EXPECT_EQ(m_grid.GetRowData(m_nLines), Lines());
    EXPECT_TRUE(m_grid.HasRowButton(m_nLines));
    EXPECT_FALSE(m_grid.IsRowExpanded(m_nLines));
    EXPECT_EQ(m_grid.GetRowCount(), nRows);
    EXPECT_EQ(Lines()->getObject(0)->getParent(), Parcel());

    AddCounted("Lines", "Line", m_nLines);
    AddCounted("Lines", "Line", m_nLines);
    ASSERT_EQ(Lines()->getObjectCount(), 3);
    m_grid.ExpandRow(m_nLines);
    ASSERT_NE(Row("Parcel.Lines[2]"), 0u);
    EXPECT_EQ(m_grid.GetValueRowCol(Row("Parcel.Lines[2]"), 1), "Lines [2]");

    ASSERT_TRUE(m_grid.RemoveInstance(Row("Parcel.Lines[1]")));
    EXPECT_EQ(m_nDestroyed, 1);
    EXPECT_EQ(Lines()->getObjectCount(), 3);
    EXPECT_EQ(Lines()->getObject(1), nullptr);
    EXPECT_EQ(Row("Parcel.Lines[1]"), 0u);
    EXPECT_EQ(m_grid.GetValueRowCol(Row("Parcel.Lines[2]"), 1), "Lines [2]");

    ASSERT_TRUE(m_grid.RemoveInstance(Row("Parcel.Lines[2]")));
    EXPECT_EQ(m_nDestroyed, 2);
    EXPECT_EQ(Lines()->getObjectCount(), 1);
    EXPECT_EQ(m_grid.GetRowCount(), nRows + 1);

    // Added on an entry row: appended after the list's last row.
    ASSERT_TRUE(m_grid.AddInstance(Row("Parcel.Lines[0]")));
    EXPECT_EQ(Lines()->getObjectCount(), 2);
    EXPECT_EQ(Row("Parcel.Lines[1]"), m_nLines + 2);
    EXPECT_EQ(m_grid.GetParentRow(m_nLines + 2), m_nLines);

    // The last remaining entry empties the list: the row becomes a leaf.
    ASSERT_TRUE(m_grid.RemoveInstance(Row("Parcel.Lines[1]")));
    AddCounted("Lines", "Line", m_nLines);
    m_grid.ExpandRow(m_nLines);
    ASSERT_TRUE(m_grid.RemoveInstance(Row("Parcel.Lines[0]")));
    ASSERT_NE(Row("Parcel.Lines[1]"), 0u);
    ASSERT_TRUE(m_grid.RemoveInstance(Row("Parcel.Lines[1]")));
    EXPECT_EQ(m_nDestroyed, 3);
    EXPECT_EQ(Lines()->getObjectCount(), 0);
    EXPECT_FALSE(m_grid.HasRowButton(m_nLines));
    EXPECT_EQ(m_grid.GetRowCount(), nRows);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// Remove all, as the command of an entry row: every entry destroyed, the
// row a leaf; the commands work on the current cell's row.
TEST_F(TestSrcGridChildrenTest, RemoveAllThroughTheCommandEmptiesTheListOfAnEntryRow)
{
    Command(m_nLines, 40022);
    AddCounted("Lines", "Line", m_nLines);
    AddCounted("Lines", "Line", m_nLines);
    Command(m_nLines, 40054);
    ASSERT_TRUE(m_grid.IsRowExpanded(m_nLines));
    const ROWCOL nRows = m_grid.GetRowCount();
    // Not on the top row: nothing.
    Command(Row("Parcel"), 40024);
    EXPECT_EQ(m_grid.GetRowCount(), nRows);
    Command(Row("Parcel.Lines[1]"), 40024);
    EXPECT_EQ(m_nDestroyed, 2);
    EXPECT_EQ(Lines()->getObjectCount(), 0);
    EXPECT_EQ(m_grid.GetRowCount(), nRows - 3);
    EXPECT_FALSE(m_grid.HasRowButton(m_nLines));
}

// The single child: added where there is none (a second add fails), shown
// on expansion, removed with its rows and destroyed; a type without a
// definition is refused with a message; other rows have no children.
TEST_F(TestSrcGridChildrenTest, TheSingleChildIsAddedOnceAndRemovedWithItsRows)
{
    ASSERT_TRUE(m_grid.AddInstance(m_nBuyer));
    auto* pBuyer = static_cast<BusinessObject*>(Parcel()->getAttrValue("Buyer"));
    ASSERT_NE(pBuyer, nullptr);
    EXPECT_EQ(m_grid.GetRowData(m_nBuyer), pBuyer);
    EXPECT_TRUE(m_grid.HasRowButton(m_nBuyer));
    EXPECT_FALSE(m_grid.AddInstance(m_nBuyer));
    EXPECT_EQ(Parcel()->getAttrValue("Buyer"), pBuyer);

    AddCounted("Buyer", "Buyer", m_nBuyer);
    const ROWCOL nRows = m_grid.GetRowCount();
    m_grid.ExpandRow(m_nBuyer);
    ASSERT_EQ(m_grid.GetRowCount(), nRows + 2);
    EXPECT_EQ(m_grid.GetRowValue(m_nBuyer + 2), "Parcel.Buyer.BName");
    ASSERT_TRUE(m_grid.RemoveInstance(m_nBuyer));
    EXPECT_EQ(m_nDestroyed, 1);
    EXPECT_EQ(Parcel()->getAttrValue("Buyer"), nullptr);
    EXPECT_EQ(m_grid.GetRowData(m_nBuyer), nullptr);
    EXPECT_EQ(m_grid.GetRowCount(), nRows);
    EXPECT_FALSE(m_grid.HasRowButton(m_nBuyer));
    EXPECT_FALSE(m_grid.RemoveInstance(m_nBuyer));

    for (ROWCOL nRow : {Row("Parcel"), Row("Parcel[Verb]"), Row("Parcel.Label")}) {
        EXPECT_FALSE(m_grid.AddInstance(nRow)) << nRow;
        EXPECT_FALSE(m_grid.RemoveInstance(nRow)) << nRow;
    }
    EXPECT_EQ(m_boxes.GetCount(), 0);

    m_grid.SetRowPath(m_nBuyer, "NoSuchType");
    EXPECT_FALSE(m_grid.AddInstance(m_nBuyer));
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_NE(std::string(m_boxes.GetBoxes()[0].text.GetString()).find("NoSuchType"), std::string::npos);
    EXPECT_EQ(Parcel()->getAttrValue("Buyer"), nullptr);
}

// The context menus by row kind and state; the verb and value rows have none.
TEST_F(TestSrcGridChildrenTest, TheContextMenuGreysWhatDoesNotApplyToTheRow)
{
    using E = testscreens::MenuItem;
    struct Case {
        const char* pszName;
        std::function<void()> prepare;
        std::function<ROWCOL()> row;
        E add, remove, removeAll, expand, collapse, newData;
    };
    const auto lines = [&] { return m_nLines; };
    const auto buyer = [&] { return Row("Parcel.Buyer"); }; // below the list's entries
    const Case cases[] = {
        {"list without entries", [] {}, lines, E::Enabled, E::Greyed, E::Greyed, E::Greyed, E::Greyed, E::Absent},
        {"collapsed list", [&] { m_grid.AddInstance(m_nLines); }, lines, E::Enabled, E::Enabled, E::Enabled, E::Enabled,
         E::Greyed, E::Absent},
        {"expanded list", [&] { m_grid.ExpandRow(m_nLines); }, lines, E::Enabled, E::Enabled, E::Enabled, E::Greyed,
         E::Enabled, E::Absent},
        {"list entry", [] {}, [&] { return Row("Parcel.Lines[0]"); }, E::Enabled, E::Enabled, E::Enabled, E::Enabled,
         E::Greyed, E::Absent},
        {"no single child", [] {}, buyer, E::Enabled, E::Greyed, E::Greyed, E::Greyed, E::Greyed, E::Absent},
        {"collapsed single child", [&] { m_grid.AddInstance(Row("Parcel.Buyer")); }, buyer, E::Greyed, E::Enabled,
         E::Greyed, E::Enabled, E::Greyed, E::Absent},
        {"expanded single child", [&] { m_grid.ExpandRow(Row("Parcel.Buyer")); }, buyer, E::Greyed, E::Enabled,
         E::Greyed, E::Greyed, E::Enabled, E::Absent},
        {"expanded top row", [] {}, [&] { return Row("Parcel"); }, E::Absent, E::Absent, E::Absent, E::Greyed,
         E::Enabled, E::Enabled},
        {"collapsed top row", [&] { m_grid.CollapseRow(Row("Parcel")); }, [&] { return Row("Parcel"); }, E::Absent,
         E::Absent, E::Absent, E::Enabled, E::Greyed, E::Enabled},
    };
    for (const Case& c : cases) {
        c.prepare();
        CMenu menu;
        CMenu* pPopup = m_grid.PrepareContextMenu(c.row(), menu);
        ASSERT_NE(pPopup, nullptr) << c.pszName;
        EXPECT_EQ(testscreens::MenuItemState(pPopup, 40022), c.add) << c.pszName;
        EXPECT_EQ(testscreens::MenuItemState(pPopup, 40023), c.remove) << c.pszName;
        EXPECT_EQ(testscreens::MenuItemState(pPopup, 40024), c.removeAll) << c.pszName;
        EXPECT_EQ(testscreens::MenuItemState(pPopup, 40054), c.expand) << c.pszName;
        EXPECT_EQ(testscreens::MenuItemState(pPopup, 40055), c.collapse) << c.pszName;
        EXPECT_EQ(testscreens::MenuItemState(pPopup, 40049), c.newData) << c.pszName;
    }
    CMenu none;
    EXPECT_EQ(m_grid.PrepareContextMenu(Row("Order[Verb]"), none), nullptr);
    EXPECT_EQ(m_grid.PrepareContextMenu(Row("Order.Id"), none), nullptr);
    EXPECT_EQ(m_grid.PrepareContextMenu(0, none), nullptr);
    EXPECT_EQ(m_grid.PrepareContextMenu(m_grid.GetRowCount() + 1, none), nullptr);

    // A right click shows the menu at the row; its command reaches the grid.
    m_grid.ExpandRow(Row("Parcel"));
    ASSERT_EQ(Row("Parcel.Lines"), m_nLines);
    CModalScript script;
    script.ChooseMenuItem(40022);
    m_grid.OnRButtonClickedRowCol(m_nLines, 2, 0, CPoint(5, 5));
    ASSERT_EQ(script.GetMenus().size(), 1u);
    EXPECT_TRUE(testscreens::PumpUntil([&] { return Lines()->getObjectCount() == 2; }, 2000));
    m_grid.ExpandRow(m_nLines);
    m_parent.GetWidget()->grab().save(QString::fromStdString(testing::TempDir() + "testsrcgrid-children.png"));
}

// A double click below the last row fits the columns to the grid again.
TEST_F(TestSrcGridChildrenTest, ADoubleClickOutsideTheCellsRefitsTheColumns)
{
    m_grid.CollapseAll();
    for (ROWCOL nCol = 1; nCol <= 3; ++nCol)
        m_grid.SetColWidth(nCol, nCol, 30);
    const CRect last = m_grid.CalcRectFromRowCol(m_grid.GetRowCount(), 1);
    const CRect area = m_grid.GetGridRect();
    ASSERT_LT(last.bottom + 10, area.bottom) << "room below the last row";
    m_grid.DoLButtonDblClk(0, CPoint(last.left + 5, last.bottom + 8));
    EXPECT_NEAR(m_grid.GetColWidth(1), area.Width() / 2, 1);
    EXPECT_NEAR(m_grid.GetColWidth(3), area.Width() * 3 / 10 - 1, 1);
}

} // namespace
