// The test input grid against the simulated server (a real omniORB process
// on 127.0.0.1; offscreen): top rows from a map's source variables with new
// objects stored in the document, the verb and attribute rows of a fixture
// business object, a ".bo" file loaded into row 1 (alone and from a ";"
// list), a file of another type leaving the row alone, typed values
// reaching the object, and the selection of an identifier.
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

#include <afx/msgboxscript.h>
#include <utils/resourcedll.h>
#include <utils/busobj.h>

#include <IdlStubs.hh>

#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using mapwright::CMapwrightDoc;
using mapwright::CTestSrcGrid;
using simharness::control;
namespace fs = std::filesystem;

constexpr const char* kSrcUser = "designer";
constexpr const char* kSrcPassword = "s3cret-Pw";

class TestSrcGridTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_NE(GetResourceDll("MapwrightRes.dll"), 0); }
    void SetUp() override
    {
        control()->reset();
        control()->setAccount(kSrcUser, kSrcPassword);
        m_previousProbe = srvlink2::CDataManager::SetConnectionProbe([] { return false; });
        m_host.m_server.SetNativeMode(true);
        ASSERT_TRUE(m_host.m_server.LogToServer(simharness::servers().serverName().c_str(), kSrcUser, kSrcPassword));
        AddSpec("Order", {"Id", "Name"});
        AddSpec("Invoice", {"Number", "Note"});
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
        tarnlink::CServerDM::GetServerDM()->Disconnect();
        srvlink2::CDataManager::SetConnectionProbe(m_previousProbe);
        fs::remove_all(m_folder);
    }
    static void AddSpec(const char* pszName, std::initializer_list<const char*> attributes)
    {
        IdlStubs::IReposSession_ptr session = srvlink2::CHbxDataManager::dataManager->GetServer()->GetISession();
        IdlStubs::IReposBusObjSpec_var spec = session->IcreateEmptyBusObjSpec(pszName);
        CORBA::Long nPosition = 0;
        for (const char* pszAttr : attributes) {
            IdlStubs::IReposBusObjSpecAttr_var attr = spec->IcreateEmptyAttribute(pszAttr, nPosition++);
            attr->IattrType("String");
            spec->IaddAttribute(attr.in());
        }
        spec->IcreateVerb("Create");
        session->IsaveBO(spec.in());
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
    std::function<bool()> m_previousProbe;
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
    m_parent.GetWidget()->grab().save("/tmp/testsrcgrid.png");
}

} // namespace
