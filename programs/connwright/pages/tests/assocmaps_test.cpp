// The Associated Maps page on the fixture connector (Order with a map,
// Customer naming no map, Invoice without an entry): the rows and their
// cells outside and inside a project (a console that answers the project's
// maps in place of the console bridge), the switch, the sort rule, the
// store with its refusal of a switched-on row without a map, and the
// picture of the page.
#include "pagestest_p.h"

#include <connwrightpages/cassocmapsview.h>

#include "connwrightpagesres.h"

#include <srvlink2/connbo.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/nametype.h>

#include <gridkit/cgridrange.h>
#include <gridkit/cgridstyle.h>

namespace {

using namespace connwrightpagestest;
using connwright::CAssocMapsGrid;
using connwright::CAssocMapsView;
using connwright::EConnectorPage;

// The console of a project "P" whose maps of Invoice are two.
class MapsConsole : public srvlink2::ConsoleLink {
public:
    bool isConnected() override { return true; }
    bool isConsoleConnected() override { return true; }
    CStringArray* listBONames(const CString&) override
    {
        auto* pNames = new CStringArray;
        for (const char* psz : {"Order", "Customer", "Invoice"})
            pNames->Add(psz);
        return pNames;
    }
    CStringArray* getAssociatedMaps(const CString& project, const CString& bo, const CStringArray&) override
    {
        auto* pMaps = new CStringArray;
        if (project == "P" && bo == "Invoice") {
            pMaps->Add("InvoiceToBill");
            pMaps->Add("InvoiceToLedger");
        }
        return pMaps;
    }
};

// Puts the console in place while it lives.
class ConsoleInPlace {
public:
    explicit ConsoleInPlace(srvlink2::ConsoleLink& console) : m_pPrevious(srvlink2::SetConsole(&console)) {}
    ~ConsoleInPlace() { srvlink2::SetConsole(m_pPrevious); }
    ConsoleInPlace(const ConsoleInPlace&) = delete;
    ConsoleInPlace& operator=(const ConsoleInPlace&) = delete;

private:
    srvlink2::ConsoleLink* m_pPrevious;
};

class AssocMapsTest : public PagesTest {
protected:
    CAssocMapsView* Page() { return AddPage<CAssocMapsView>(EConnectorPage::AssocMaps); }
    static std::vector<std::string> Column(CAssocMapsGrid& grid, ROWCOL nCol)
    {
        std::vector<std::string> texts;
        for (ROWCOL nRow = 1; nRow <= grid.GetRowCount(); ++nRow)
            texts.emplace_back(grid.GetValueRowCol(nRow, nCol).GetString());
        return texts;
    }
    static ROWCOL RowOf(CAssocMapsGrid& grid, const char* pszBO)
    {
        for (ROWCOL nRow = 1; nRow <= grid.GetRowCount(); ++nRow)
            if (grid.GetValueRowCol(nRow, 1) == pszBO)
                return nRow;
        return 0;
    }
    static bool Enabled(CAssocMapsGrid& grid, ROWCOL nRow, ROWCOL nCol)
    {
        return grid.ComposeStyleRowCol(nRow, nCol).GetEnabled() != FALSE;
    }
    // The user ticks or unticks the switch of the row.
    static void Switch(CAssocMapsGrid& grid, ROWCOL nRow, bool bOn)
    {
        ASSERT_TRUE(grid.SetValueRange(CGridRange(nRow, 4), bOn ? "1" : "0"));
        grid.OnModifyCell(nRow, 4);
    }
    bool Stored(const char* pszBO, srvlink2::NameType& entry)
    {
        return m_pConnector->GetMapps(true)->Lookup(pszBO, entry) != FALSE;
    }
};

TEST_F(AssocMapsTest, OutsideAProjectEveryMapCellOffersOnlyNone)
{
    CAssocMapsView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    EXPECT_TRUE(pPage->m_bInitialised);
    CAssocMapsGrid& grid = pPage->m_grid;
    EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"Customer", "Invoice", "Order"}));
    EXPECT_EQ(Column(grid, 2), (std::vector<std::string>{"<None>", "", "OrderToSalesOrder"}));
    EXPECT_EQ(Column(grid, 4), (std::vector<std::string>{"1", "0", "1"}));
    EXPECT_TRUE(grid.IsColHidden(3));
    for (ROWCOL nRow = 1; nRow <= 3; ++nRow)
        EXPECT_STREQ(grid.ComposeStyleRowCol(nRow, 2).GetChoiceList(), "<None>\t<None>") << nRow;
    // Invoice: no entry and no maps to choose, so nothing can be switched on.
    const ROWCOL nInvoice = RowOf(grid, "Invoice");
    EXPECT_FALSE(Enabled(grid, nInvoice, 2));
    EXPECT_FALSE(Enabled(grid, nInvoice, 4));
    EXPECT_TRUE(Enabled(grid, RowOf(grid, "Order"), 2));
    EXPECT_TRUE(SavePicture(*pPage, "connwright-page-assocmaps"));
}

TEST_F(AssocMapsTest, ASwitchedOnRowWithoutAMapRefusesTheSave)
{
    MapsConsole console;
    ConsoleInPlace inPlace(console);
    CString strProject = "P";
    m_pConnector->SetConnProjectName(strProject);
    CAssocMapsView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    CAssocMapsGrid& grid = pPage->m_grid;
    const ROWCOL nInvoice = RowOf(grid, "Invoice");
    ASSERT_NE(nInvoice, 0u);
    EXPECT_STREQ(grid.ComposeStyleRowCol(nInvoice, 2).GetChoiceList(),
                 "<None>\t<None>\nInvoiceToBill\tInvoiceToBill\nInvoiceToLedger\tInvoiceToLedger");
    EXPECT_TRUE(Enabled(grid, nInvoice, 4));
    EXPECT_FALSE(Enabled(grid, nInvoice, 2));

    m_pDoc->SetModifiedFlag(FALSE);
    Switch(grid, nInvoice, true);
    EXPECT_TRUE(Enabled(grid, nInvoice, 2));
    EXPECT_TRUE(m_pDoc->IsModified());

    // The page refuses, and so does the window's save: no file.
    EXPECT_FALSE(pPage->SaveToConnector(m_pDoc));
    CString strLine = connwright::PageString(IDS_MAPS_NO_MAP);
    strLine.Replace("%s", "Invoice");
    EXPECT_EQ(m_host.m_lines, (std::vector<std::string>{Text(IDS_MAPS_STORED), strLine.GetString()}));
    EXPECT_TRUE(pPage->m_bRefill);
    m_pDoc->SetFilePath(TempPath("pages.cfg"));
    EXPECT_FALSE(pPage->OnFileSave());
    EXPECT_FALSE(std::filesystem::exists(TempPath("pages.cfg").GetString()));
    srvlink2::NameType entry;
    EXPECT_FALSE(Stored("Invoice", entry));

    // With a map chosen the rows are stored.
    grid.SetValueRange(CGridRange(nInvoice, 2), "InvoiceToLedger");
    EXPECT_TRUE(pPage->SaveToConnector(m_pDoc));
    ASSERT_TRUE(Stored("Invoice", entry));
    EXPECT_EQ(entry, srvlink2::NameType("InvoiceToLedger", "ZtMap", 1));
    ASSERT_TRUE(Stored("Customer", entry));
    EXPECT_EQ(entry, srvlink2::NameType("<None>", "<None>", 1));
}

TEST_F(AssocMapsTest, SwitchingOffGreysTheMapAndIsStoredOff)
{
    CAssocMapsView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    CAssocMapsGrid& grid = pPage->m_grid;
    const ROWCOL nOrder = RowOf(grid, "Order");
    Switch(grid, nOrder, false);
    EXPECT_FALSE(Enabled(grid, nOrder, 2));
    EXPECT_TRUE(pPage->SaveToConnector(m_pDoc));
    srvlink2::NameType entry;
    ASSERT_TRUE(Stored("Order", entry));
    EXPECT_EQ(entry, srvlink2::NameType("OrderToSalesOrder", "ZtMap", 0));
    // The next activation fills again from the table: the switch stays off.
    m_pFrame->SetActiveView(nullptr);
    m_pFrame->SetActiveView(pPage);
    EXPECT_FALSE(pPage->m_bRefill);
    EXPECT_STREQ(grid.GetValueRowCol(RowOf(grid, "Order"), 4), "0");
}

TEST_F(AssocMapsTest, HeaderClicksSortAndARefillKeepsTheRule)
{
    CAssocMapsView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    CAssocMapsGrid& grid = pPage->m_grid;
    const std::vector<std::string> ascending = {"Customer", "Invoice", "Order"};
    const std::vector<std::string> descending = {"Order", "Invoice", "Customer"};
    EXPECT_EQ(Column(grid, 1), ascending);
    grid.OnLButtonClickedRowCol(0, 1, 0, CPoint(0, 0));
    EXPECT_EQ(Column(grid, 1), descending);
    grid.OnLButtonClickedRowCol(0, 1, 0, CPoint(0, 0));
    EXPECT_EQ(Column(grid, 1), ascending);
    // Command 1093 fills again at the next activation, sorting by column 1
    // after an ascending sort of it: descending.
    pPage->SendMessage(WM_COMMAND, ID_CW_REFILL_MAPS, 0);
    EXPECT_TRUE(pPage->m_bRefill);
    m_pFrame->SetActiveView(nullptr);
    m_pFrame->SetActiveView(pPage);
    EXPECT_EQ(Column(grid, 1), descending);
    // Another column sorts ascending by its texts.
    grid.OnLButtonClickedRowCol(0, 2, 0, CPoint(0, 0));
    EXPECT_EQ(Column(grid, 2), (std::vector<std::string>{"", "<None>", "OrderToSalesOrder"}));
}

TEST_F(AssocMapsTest, DeletedBusinessObjectsHaveNoRowAndTheMessageBrokerStoresNothing)
{
    CList<srvlink2::_S_ConnBO*>* pBOs = m_pConnector->GetSupportedBOs();
    for (POSITION pos = pBOs->GetHeadPosition(); pos != nullptr;) {
        srvlink2::_S_ConnBO* pBO = pBOs->GetNext(pos);
        if (pBO->name == "Customer")
            pBO->state = srvlink2::CONNBO_REMOVED;
    }
    CAssocMapsView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(Column(pPage->m_grid, 1), (std::vector<std::string>{"Invoice", "Order"}));
    m_pDoc->SetBrokerType(CRZConnectorXML::TORNIX_BROKER);
    EXPECT_FALSE(pPage->SaveToConnector(m_pDoc));
    EXPECT_TRUE(m_host.m_lines.empty());
}

// An empty grid stores nothing and refuses nothing: the window's save of a
// connector without business objects goes ahead.
TEST_F(AssocMapsTest, NoSupportedBusinessObjectsMeansAnEmptyGridAndNothingStored)
{
    m_pConnector->DeleteAllBOs();
    CAssocMapsView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(pPage->m_grid.GetRowCount(), 0u);
    EXPECT_TRUE(pPage->SaveToConnector(m_pDoc));
    srvlink2::NameType entry;
    EXPECT_FALSE(Stored("Invoice", entry));
    EXPECT_EQ(m_host.m_lines, std::vector<std::string>{Text(IDS_MAPS_STORED)});
}

} // namespace
