// The Resources page on the fixture connector (degree 4): typed numbers
// follow the edit rules (the degree splits 70/30, a maximum sets the
// degree, refused characters beep), the checks before a save (a degree of
// 0 is refused, never divided by), the store into the connector, and the
// picture of the page.
#include "pagestest_p.h"

#include <connwrightpages/crespropview.h>

#include "connwrightpagesres.h"

#include <gridkit/cgridrange.h>

namespace {

using namespace connwrightpagestest;
using connwright::CResGrid;
using connwright::CResPropView;
using connwright::EConnectorPage;

class ResourcesTest : public PagesTest {
protected:
    CResPropView* Page() { return AddPage<CResPropView>(EConnectorPage::Resources); }

    // Types the text into the cell as the user does: the edit ends and the
    // grid hears of the change.
    static void Type(CResGrid& grid, ROWCOL nRow, ROWCOL nCol, const char* pszText)
    {
        ASSERT_TRUE(grid.SetCurrentCell(nRow, nCol));
        ASSERT_TRUE(grid.StartEditing());
        grid.SetEditText(pszText);
        ASSERT_TRUE(grid.EndEditing());
    }
    static std::string Cell(CResGrid& grid, ROWCOL nRow, ROWCOL nCol)
    {
        return grid.GetValueRowCol(nRow, nCol).GetString();
    }
    // Column 2 of rows 1, 3, 4, 6 and 7, then the percentages of rows 3, 4, 6, 7.
    static std::vector<std::string> Numbers(CResGrid& grid)
    {
        std::vector<std::string> numbers;
        for (ROWCOL nRow : {1, 3, 4, 6, 7})
            numbers.push_back(Cell(grid, nRow, 2));
        for (ROWCOL nRow : {3, 4, 6, 7})
            numbers.push_back(Cell(grid, nRow, 3));
        return numbers;
    }
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const MessageBoxRequest& box : m_boxes.GetBoxes())
            texts.emplace_back(box.text.GetString());
        return texts;
    }
};

TEST_F(ResourcesTest, LoadsTheConnectorsNumbersWithLabelsAndPercentages)
{
    CResPropView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    EXPECT_TRUE(pPage->m_bInitialised);
    CResGrid& grid = pPage->m_grid;
    EXPECT_EQ(grid.GetRowCount(), 7u);
    EXPECT_EQ(grid.GetColCount(), 3u);
    EXPECT_EQ(Cell(grid, 1, 1), "Parallel Process Degree");
    EXPECT_EQ(Cell(grid, 2, 1), "    Call Triggered Requests");
    EXPECT_EQ(Cell(grid, 5, 1), "    Event Triggered Requests");
    EXPECT_EQ(Cell(grid, 7, 1), "        Maximum Allocation");
    EXPECT_EQ(Numbers(grid), (std::vector<std::string>{"4", "1", "3", "0", "1", "25", "75", "0", "25"}));
    EXPECT_TRUE(SavePicture(*pPage, "connwright-page-resources"));
}

TEST_F(ResourcesTest, TypedNumbersFollowTheEditRules)
{
    struct Case {
        ROWCOL nRow;
        const char* pszText;
        int nBeeps;
        std::vector<std::string> numbers; // degree, min0, max0, min1, max1, then the four percentages
    };
    const Case cases[] = {
        // The degree splits 70/30 and the first minimum becomes 1.
        {1, "10", 0, {"10", "1", "7", "0", "3", "10", "70", "0", "30"}},
        // A degree of 0 counts as 1 and every bound goes to 0.
        {1, "0", 0, {"1", "0", "0", "0", "0", "0", "0", "0", "0"}},
        // A maximum with the other at 0 makes that one 1 and sets the degree.
        {4, "3", 0, {"4", "0", "3", "0", "1", "0", "75", "0", "25"}},
        // Refused characters beep once each and the digits stay.
        {3, "1a2", 1, {"4", "12", "3", "0", "1", "300", "75", "0", "25"}},
        // A maximum of 0 takes the other maximum to 0 and the degree to 1.
        {7, "0", 0, {"1", "12", "0", "0", "0", "1200", "0", "0", "0"}},
    };
    CResPropView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszText);
        connwright::PageBeepCount() = 0;
        m_pDoc->SetModifiedFlag(FALSE);
        Type(pPage->m_grid, c.nRow, 2, c.pszText);
        EXPECT_EQ(Numbers(pPage->m_grid), c.numbers);
        EXPECT_EQ(connwright::PageBeepCount(), c.nBeeps);
        EXPECT_TRUE(m_pDoc->IsModified());
    }
    // The connector holds what the page shows.
    EXPECT_EQ(m_pConnector->getResValue(0), 1);
    EXPECT_EQ(m_pConnector->getMinAllocValue(0, 0), 12);
}

TEST_F(ResourcesTest, ChecksBeforeASave)
{
    struct Case {
        const char* pszName;
        long d, min0, max0, min1, max1;
        UINT nMessage; // 0: accepted
    };
    const Case cases[] = {
        {"degree 10 as split", 10, 1, 7, 0, 3, 0},
        {"degree 100", 100, 1, 70, 0, 30, IDS_RES_DEGREE_TOO_HIGH},
        {"degree 99 with 50 and 49", 99, 50, 50, 49, 49, 0},
        {"degree 1 with a bound", 1, 0, 1, 0, 0, IDS_RES_DEGREE_ONE},
        {"degree 1 and nothing", 1, 0, 0, 0, 0, 0},
        {"a maximum of 0", 4, 0, 4, 0, 0, IDS_RES_MAX_ZERO},
        {"maxima beside the degree", 5, 0, 3, 0, 1, IDS_RES_SUM},
        {"a minimum above its maximum", 4, 0, 3, 2, 1, IDS_RES_MIN_ABOVE_MAX},
        {"degree 0", 0, 0, 0, 0, 0, IDS_RES_DEGREE_ZERO},
        {"a negative degree", -3, 0, 0, 0, 0, IDS_RES_DEGREE_ZERO},
    };
    CResPropView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_pConnector->SetResource("ParallelProcessDegree", c.d, c.min0, c.max0, c.min1, c.max1);
        pPage->UpdateData(FALSE);
        const int nBoxes = m_boxes.GetCount();
        EXPECT_EQ(pPage->ValidatePage(m_pDoc), c.nMessage == 0);
        if (c.nMessage == 0) {
            EXPECT_EQ(m_boxes.GetCount(), nBoxes);
        } else {
            ASSERT_EQ(m_boxes.GetCount(), nBoxes + 1);
            EXPECT_EQ(BoxTexts().back(), Text(c.nMessage));
        }
    }
}

TEST_F(ResourcesTest, TypedDegreesThroughTheSaveOfTheWindow)
{
    CResPropView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    m_pDoc->SetFilePath(TempPath("pages.cfg"));
    // Degree 100: message 591 and the file is not written.
    Type(pPage->m_grid, 1, 2, "100");
    EXPECT_FALSE(pPage->OnFileSave());
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(BoxTexts().back(), Text(IDS_RES_DEGREE_TOO_HIGH));
    EXPECT_FALSE(std::filesystem::exists(TempPath("pages.cfg").GetString()));
    // Degree 10 (7/3/1) is saved, the resource with it.
    Type(pPage->m_grid, 1, 2, "10");
    const int nBoxes = m_boxes.GetCount();
    EXPECT_TRUE(pPage->OnFileSave());
    EXPECT_EQ(m_boxes.GetCount(), nBoxes);
    EXPECT_NE(std::find(m_host.m_lines.begin(), m_host.m_lines.end(), Text(IDS_RES_STORED)), m_host.m_lines.end());
    auto* pReread = new TestConnector("Reread", "", CRZConnectorXML::HBX_BROKER, 0);
    CString strPath = TempPath("pages.cfg");
    ASSERT_TRUE(pReread->LoadConnectorXML(strPath));
    EXPECT_EQ(pReread->getResValue(0), 10);
    EXPECT_EQ(pReread->getMaxAllocValue(0, 0), 7);
    EXPECT_EQ(pReread->getMaxAllocValue(0, 1), 3);
    EXPECT_EQ(pReread->getMinAllocValue(0, 0), 1);
    delete pReread;
}

TEST_F(ResourcesTest, ADegreeOfZeroInTheFileShowsNoPercentagesAndIsRefused)
{
    m_pConnector->SetResource("ParallelProcessDegree", 0, 0, 2, 0, 1);
    CResPropView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    for (ROWCOL nRow : {3, 4, 6, 7})
        EXPECT_EQ(Cell(pPage->m_grid, nRow, 3), "") << nRow;
    EXPECT_FALSE(pPage->ValidatePage(m_pDoc));
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_EQ(BoxTexts().back(), Text(IDS_RES_DEGREE_ZERO));
}

TEST_F(ResourcesTest, StoredNumbersTakeTheWhole32BitRangeAndMinusZero)
{
    struct Case {
        const char* pszText;
        long nStored; // the degree after the store
    };
    const Case cases[] = {{"2147483647", 2147483647L}, {"-0", 0},    {"-2147483648", -2147483648L},
                          {"2147483648", 7},           {"12abc", 7}, {"", 7}};
    CResPropView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszText);
        m_pConnector->setResValue(0, 7);
        // The cell's text as the store finds it (a number beyond the range
        // or with other characters leaves the connector's value).
        pPage->m_grid.SetValueRange(CGridRange(1, 2), c.pszText);
        pPage->UpdateData(TRUE);
        EXPECT_EQ(m_pConnector->getResValue(0), c.nStored);
    }
}

TEST_F(ResourcesTest, OnlyTheServerBrokerStoresTheResource)
{
    CResPropView* pPage = Page();
    ASSERT_NE(pPage, nullptr);
    m_pDoc->SetBrokerType(CRZConnectorXML::TORNIX_BROKER);
    EXPECT_FALSE(pPage->SaveToConnector(m_pDoc));
    EXPECT_TRUE(m_host.m_lines.empty());
    m_pDoc->SetBrokerType(CRZConnectorXML::HBX_BROKER);
    EXPECT_TRUE(pPage->SaveToConnector(m_pDoc));
    EXPECT_EQ(m_host.m_lines, std::vector<std::string>{Text(IDS_RES_STORED)});
}

} // namespace
