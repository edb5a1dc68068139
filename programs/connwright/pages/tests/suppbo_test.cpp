// The Supported Business Objects page of the server broker on the fixture
// connector (Order and Invoice need a map, Customer does not): the rows
// with the new row in file mode and in a project (a console link that
// lists the project's business objects), the mapping flag followed from an
// older file through the grid into the XML, the transaction level kept,
// deletions, sorting, the write-back, and the picture of the page.
#include "pagestest_p.h"

#include <connwrightpages/csuppboview.h>

#include "connwrightpagesres.h"

#include <connwrightimport/clegacyconnectorfile.h>

#include <srvlink2/connbo.h>
#include <srvlink2/consolelink.h>

#include <gridkit/cgridrange.h>

#include <fstream>
#include <sstream>

namespace {

using namespace connwrightpagestest;
using connwright::CSuppBOGrid;
using connwright::CSuppBOView;
using connwright::EConnectorPage;

class SuppBOTest : public PagesTest {
protected:
    CSuppBOView* Page() { return AddPage<CSuppBOView>(EConnectorPage::SupportedBOs); }
    // The user sets a cell (a typed name, a chosen name, a ticked box).
    static void Set(CSuppBOGrid& grid, ROWCOL nRow, ROWCOL nCol, const char* pszValue)
    {
        ASSERT_TRUE(grid.SetValueRange(CGridRange(nRow, nCol), pszValue));
        grid.OnModifyCell(nRow, nCol);
    }
    static void DeleteRow(CSuppBOView& page, ROWCOL nRow)
    {
        page.m_wndGrid.SelectRange(CGridRange().SetRows(nRow));
        page.SendMessage(WM_COMMAND, ID_CW_DELETE_ROWS, 0);
    }
    std::vector<std::string> Records()
    {
        std::vector<std::string> names;
        CList<srvlink2::_S_ConnBO*>* pBOs = m_pConnector->GetSupportedBOs();
        for (POSITION pos = pBOs->GetHeadPosition(); pos != nullptr;) {
            const srvlink2::_S_ConnBO* pBO = pBOs->GetNext(pos);
            names.push_back(std::string(pBO->name.GetString()) + (pBO->noMapping != 0 ? "" : "*"));
        }
        return names;
    }
    static std::string Level(CSuppBOView& page)
    {
        CString strText;
        if (page.m_cbTransLevel.GetCurSel() >= 0)
            page.m_cbTransLevel.GetLBText(page.m_cbTransLevel.GetCurSel(), strText);
        return strText.GetString();
    }
};

TEST_F(SuppBOTest, FileModeShowsTheRecordsSortedAndANewRow)
{
    CSuppBOView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    EXPECT_TRUE(pPage->m_bInitialised);
    CSuppBOGrid& grid = pPage->m_wndGrid;
    EXPECT_FALSE(grid.m_bProjectMode);
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"Customer", "Invoice", "Order", ""}));
    // "1": a map is required.
    EXPECT_EQ(Column(grid, 2), (std::vector<std::string>{"0", "1", "1", "0"}));
    EXPECT_EQ(pPage->m_cbTransLevel.GetCount(), 4);
    EXPECT_EQ(Level(*pPage), "Best Effort");
    EXPECT_TRUE(SavePicture(*pPage, "connwright-page-supportedbos"));

    // A name in the new row adds the next new row; the write-back keeps the
    // grid's order and drops the empty row.
    Set(grid, 4, 1, "Payment");
    Set(grid, 4, 2, "1");
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"Customer", "Invoice", "Order", "Payment", ""}));
    EXPECT_TRUE(pPage->SaveToConnector(m_pDoc));
    EXPECT_EQ(Records(), (std::vector<std::string>{"Customer", "Invoice*", "Order*", "Payment*"}));
    EXPECT_EQ(m_host.m_lines, std::vector<std::string>{Text(IDS_BOS_STORED)});
    EXPECT_TRUE(pPage->m_bRefill);
}

TEST_F(SuppBOTest, TheMappingFlagMeansTheSameInTheOlderFileTheGridAndTheXml)
{
    connwright::CLegacyConnectorFile importer;
    ASSERT_TRUE(importer.ReadConfigFile(CONNWRIGHT_PAGES_FIXTURES "/legacy.cfg", m_pConnector));
    ASSERT_NE(m_pConnector->FindSupportedBo("Order"), nullptr);
    EXPECT_EQ(m_pConnector->FindSupportedBo("Order")->noMapping, 0);
    EXPECT_NE(m_pConnector->FindSupportedBo("Customer")->noMapping, 0);
    CSuppBOView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    CSuppBOGrid& grid = pPage->m_wndGrid;
    // The older file's "true" is a ticked "mapping required".
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"Customer", "Order", ""}));
    EXPECT_EQ(Column(grid, 2), (std::vector<std::string>{"0", "1", "0"}));
    // Swapped in the grid, written and read again.
    Set(grid, RowOf(grid, "Order"), 2, "0");
    Set(grid, RowOf(grid, "Customer"), 2, "1");
    m_pDoc->SetFilePath(TempPath("legacy.cfg"));
    ASSERT_TRUE(pPage->OnFileSave());
    std::ifstream in(TempPath("legacy.cfg").GetString());
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    auto requiredOf = [&](const std::string& strName) {
        const size_t nAt = xml.find("<zt:name>" + strName + "</zt:name>");
        const size_t nFlag = xml.find("<zt:isMappingRequired>", nAt);
        if (nAt == std::string::npos || nFlag == std::string::npos)
            return std::string("?");
        const size_t nStart = nFlag + std::string("<zt:isMappingRequired>").size();
        return xml.substr(nStart, xml.find('<', nStart) - nStart);
    };
    EXPECT_EQ(requiredOf("Order"), "false");
    EXPECT_EQ(requiredOf("Customer"), "true");
    auto* pReread = new TestConnector("Reread", "", CRZConnectorXML::HBX_BROKER, 0);
    CString strPath = TempPath("legacy.cfg");
    ASSERT_TRUE(pReread->LoadConnectorXML(strPath));
    EXPECT_NE(pReread->FindSupportedBo("Order")->noMapping, 0);
    EXPECT_EQ(pReread->FindSupportedBo("Customer")->noMapping, 0);
    delete pReread;
}

TEST_F(SuppBOTest, TheStoredTransactionLevelIsShownAndKept)
{
    for (int nLevel = 0; nLevel < 4; ++nLevel) {
        SCOPED_TRACE(nLevel);
        m_pConnector->SetMaxTranLevel(nLevel);
        CSuppBOView* pPage = Page();
        ASSERT_NE(pPage, nullptr);
        EXPECT_EQ(pPage->m_cbTransLevel.GetCurSel(), nLevel);
        EXPECT_TRUE(pPage->SaveToConnector(m_pDoc));
        EXPECT_EQ(m_pConnector->GetMaxTranLevel(), nLevel);
    }
}

TEST_F(SuppBOTest, InAProjectTheNamesComeFromTheConsoleAndAChosenNameLeavesTheOtherRows)
{
    NamesConsole console;
    console.m_names = {"Refund", "Order", "Customer", "Payment", "Invoice"};
    ProjectConsole inPlace(console, m_host);
    CString strProject = "Q";
    m_pConnector->SetConnProjectName(strProject);
    CSuppBOView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    CSuppBOGrid& grid = pPage->m_wndGrid;
    ASSERT_TRUE(grid.m_bProjectMode);
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"Customer", "Invoice", "Order", ""}));
    auto choices = [&](ROWCOL nRow) { return std::string(grid.ComposeStyleRowCol(nRow, 1).GetChoiceList()); };
    EXPECT_EQ(choices(4), "Payment\nRefund\n");
    EXPECT_EQ(choices(RowOf(grid, "Order")), "Order\nPayment\nRefund\n");

    Set(grid, 4, 1, "Payment");
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"Customer", "Invoice", "Order", "Payment", ""}));
    EXPECT_EQ(choices(5), "Refund\n");
    EXPECT_EQ(choices(RowOf(grid, "Payment")), "Payment\nRefund\n");
    EXPECT_EQ(choices(RowOf(grid, "Order")), "Order\nRefund\n");
    EXPECT_TRUE(m_pDoc->IsModified());

    // Deleting the row offers its name again and leaves one new row.
    DeleteRow(*pPage, RowOf(grid, "Payment"));
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"Customer", "Invoice", "Order", ""}));
    EXPECT_EQ(choices(4), "Payment\nRefund\n");
    // Deleting the new row alone changes nothing.
    DeleteRow(*pPage, 4);
    EXPECT_EQ(grid.GetRowCount(), 4u);
}

TEST_F(SuppBOTest, ARemovedRowTakesItsOwnBusinessObjectOnce)
{
    CSuppBOView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    CSuppBOGrid& grid = pPage->m_wndGrid;
    // A second row of the same name (file mode).
    Set(grid, 4, 1, "Order");
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"Customer", "Invoice", "Order", "Order", ""}));
    DeleteRow(*pPage, 4);
    EXPECT_EQ(Records(), (std::vector<std::string>{"Order*", "Customer", "Invoice*"}));
    DeleteRow(*pPage, RowOf(grid, "Order"));
    EXPECT_EQ(Records(), (std::vector<std::string>{"Customer", "Invoice*"}));
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"Customer", "Invoice", ""}));
    // After the write-back replaced every record, a deletion still finds
    // its business object by name.
    EXPECT_TRUE(pPage->SaveToConnector(m_pDoc));
    DeleteRow(*pPage, RowOf(grid, "Invoice"));
    EXPECT_EQ(Records(), (std::vector<std::string>{"Customer"}));
}

TEST_F(SuppBOTest, LongNamesBeepAndAreCutAndHeadersSortAboveTheNewRow)
{
    CSuppBOView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    CSuppBOGrid& grid = pPage->m_wndGrid;
    Set(grid, 4, 1, std::string(90, 'x').c_str());
    EXPECT_EQ(connwright::PageBeepCount(), 1);
    EXPECT_EQ(grid.GetCellText(4, 1).GetLength(), CSuppBOGrid::kMaxName);
    grid.OnClickedButtonRowCol(0, 1);
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{std::string(80, 'x'), "Order", "Invoice", "Customer", ""}));
    grid.OnClickedButtonRowCol(0, 1);
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"Customer", "Invoice", "Order", std::string(80, 'x'), ""}));
}

TEST_F(SuppBOTest, TheMessageBrokerLeavesTheRecordsAlone)
{
    CSuppBOView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    m_pDoc->SetBrokerType(CRZConnectorXML::TORNIX_BROKER);
    Set(pPage->m_wndGrid, 4, 1, "Payment");
    EXPECT_TRUE(pPage->SaveToConnector(m_pDoc));
    EXPECT_EQ(Records(), (std::vector<std::string>{"Order*", "Customer", "Invoice*"}));
    EXPECT_TRUE(m_host.m_lines.empty());
}

} // namespace
