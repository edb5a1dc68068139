// The property grid base: the row record kept in the row header cell, the
// parent rows recomputed from the levels, the tree cells of each level and
// their limits, the header button's click, and the column tables.
#include <connwrightpropgrid/cztgridwndplus.h>
#include <connwrightpropgrid/userpropcol.h>

#include <afx/cframewnd.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using connwright::CZTGridWndPlus;

class CRecordingGrid : public CZTGridWndPlus {
public:
    BOOL OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol) override
    {
        m_clicks.emplace_back(nRow, nCol);
        return CZTGridWndPlus::OnClickedButtonRowCol(nRow, nCol);
    }
    std::vector<std::pair<ROWCOL, ROWCOL>> m_clicks;
};

class GridBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The frame deletes itself when destroyed.
        m_pFrame = new CFrameWnd;
        m_pFrame->Create(nullptr, "Grid");
        ASSERT_TRUE(m_grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), m_pFrame, 100));
        m_grid.SetColCount(3);
        m_grid.SetRowCount(6);
    }
    void TearDown() override { m_pFrame->DestroyWindow(); }

    CFrameWnd* m_pFrame = nullptr;
    CRecordingGrid m_grid;
};

TEST_F(GridBaseTest, RowRecordLivesInTheRowHeaderAndOnlyForDataRows)
{
    int nData = 7;
    m_grid.SetRowInfo(2, "Orders.Host", 1, 1, &nData, 3);
    const CZTGridWndPlus::RowInfo info = m_grid.GetRowInfo(2);
    EXPECT_EQ(info.value, "Orders.Host");
    EXPECT_EQ(info.parent, 1u);
    EXPECT_EQ(info.level, 1);
    EXPECT_EQ(info.data, &nData);
    EXPECT_EQ(info.flag, 3);
    // The value text is the row header's choice list: kept, never shown.
    CGridStyle style;
    m_grid.GetStyleRowCol(2, 0, style);
    EXPECT_EQ(style.GetChoiceList(), "Orders.Host");
    EXPECT_TRUE(m_grid.GetValueRowCol(2, 0).IsEmpty());

    // Row 0 and rows beyond the grid keep nothing; missing attributes read 0.
    for (ROWCOL nRow : {0u, 7u}) {
        EXPECT_FALSE(m_grid.SetRowValue(nRow, "x")) << nRow;
        EXPECT_FALSE(m_grid.SetRowData(nRow, &nData)) << nRow;
        EXPECT_TRUE(m_grid.GetRowValue(nRow).IsEmpty()) << nRow;
        EXPECT_EQ(m_grid.GetRowData(nRow), nullptr) << nRow;
    }
    EXPECT_EQ(m_grid.GetRowLevel(5), 0);
    EXPECT_EQ(m_grid.GetParentRow(5), 0u);
    EXPECT_EQ(m_grid.GetRowFlag(5), 0);
}

TEST_F(GridBaseTest, ParentRowsFollowTheLevels)
{
    // Levels 0 1 2 1 0 2: a level-2 row after a level-0 row has no level-1
    // row before it and takes the parent slot's zero.
    const int levels[] = {0, 1, 2, 1, 0, 2};
    for (ROWCOL nRow = 1; nRow <= 6; ++nRow)
        m_grid.SetRowLevel(nRow, levels[nRow - 1]);
    EXPECT_TRUE(m_grid.RebuildParentRows());
    const ROWCOL parents[] = {1, 1, 2, 1, 5, 0};
    for (ROWCOL nRow = 1; nRow <= 6; ++nRow)
        EXPECT_EQ(m_grid.GetParentRow(nRow), parents[nRow - 1]) << nRow;
}

TEST_F(GridBaseTest, TreeCellsCarryTheLevelsControls)
{
    m_grid.SetRowLevel(1, 0);
    m_grid.SetRowLevel(2, 3);
    m_grid.SetRowLevel(3, 49);
    m_grid.SetRowLevel(4, 50);
    struct Case {
        ROWCOL row;
        bool (CZTGridWndPlus::*set)(ROWCOL);
        WORD control;
        bool button;
        bool expanded;
    } cases[] = {
        {1, &CZTGridWndPlus::SetRowExpandedButton, 1501, true, true},
        {2, &CZTGridWndPlus::SetRowCollapsedButton, 1604, true, false},
        {3, &CZTGridWndPlus::SetRowLeafIndent, 1750, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE((m_grid.*c.set)(c.row)) << c.row;
        EXPECT_EQ(m_grid.ComposeStyleRowCol(c.row, 1).GetControl(), c.control) << c.row;
        EXPECT_EQ(m_grid.HasRowButton(c.row), c.button) << c.row;
        EXPECT_EQ(m_grid.IsRowExpanded(c.row), c.expanded) << c.row;
    }
    // Level 50 is beyond the limit: nothing set.
    EXPECT_FALSE(m_grid.SetRowExpandedButton(4));
    EXPECT_FALSE(m_grid.HasRowButton(4));
    auto* pCollapsed = dynamic_cast<connwright::CBitmapBtnEdit*>(m_grid.GetRegisteredControl(1604));
    ASSERT_NE(pCollapsed, nullptr);
    EXPECT_TRUE(pCollapsed->IsCollapsed());
    EXPECT_EQ(pCollapsed->GetIndent(), 30);
    auto* pIndent = dynamic_cast<connwright::CIndentEdit*>(m_grid.GetRegisteredControl(1749));
    ASSERT_NE(pIndent, nullptr);
    EXPECT_EQ(pIndent->GetIndent(), 480);
}

TEST_F(GridBaseTest, HeaderButtonClickIsTheCellsButton)
{
    m_grid.RegisterControl(connwright::kCtrlHeaderButton, new connwright::CHeaderBtnControl(&m_grid));
    m_grid.SetStyleRange(CGridRange().SetRows(0), CGridStyle().SetControl(connwright::kCtrlHeaderButton));
    CGridControl* pControl = m_grid.GetControl(0, 2);
    auto* pButton = dynamic_cast<connwright::CHeaderBtnControl*>(pControl);
    ASSERT_NE(pButton, nullptr);
    const CRect cell = m_grid.CalcRectFromRowCol(0, 2);
    const CPoint inside = cell.CenterPoint();
    pButton->LButtonDown(0, inside, 0);
    EXPECT_TRUE(pButton->IsPressed());
    pButton->LButtonUp(0, inside, 0);
    // Released outside: no click.
    m_grid.GetControl(0, 3);
    pButton->LButtonDown(0, m_grid.CalcRectFromRowCol(0, 3).CenterPoint(), 0);
    pButton->LButtonUp(0, CPoint(-50, -50), 0);
    // The space key presses and releases it too.
    m_grid.GetControl(0, 1);
    pButton->KeyPressed(WM_KEYDOWN, 0x20);
    pButton->KeyPressed(WM_KEYUP, 0x20);
    const std::vector<std::pair<ROWCOL, ROWCOL>> expected = {{0, 2}, {0, 1}};
    EXPECT_EQ(m_grid.m_clicks, expected);
    EXPECT_FALSE(pButton->IsTracking());
}

TEST(UserPropColumns, TablesAreFilledAgainByEachWindow)
{
    connwright::CUserPropColumns first;
    connwright::CUserPropColumns second; // a second window: the same tables, not twice as long
    struct Table {
        connwright::UserPropColArray* pTable;
        std::vector<int> widths;
        INT_PTR nSlots;
    } tables[] = {
        {&connwright::AppPropColumns(), {25, 120, 120, 55, 100, 200}, 6},
        {&connwright::StdPropColumns(), {25, 170, 190, 100, 200}, 5},
        {&connwright::HbxBoColumns(), {20, 200, 100}, 3},
        {&connwright::TornixBoColumns(), {20, 200, 200}, 3},
        {&connwright::HalvexBoColumns(), {20, 200}, 2},
        {&connwright::AssocMapColumns(), {25, 120, 120, 100, 100}, 6},
    };
    for (const Table& t : tables) {
        ASSERT_EQ(t.pTable->GetSize(), t.nSlots);
        for (size_t i = 0; i < t.widths.size(); ++i) {
            ASSERT_NE((*t.pTable)[static_cast<INT_PTR>(i)], nullptr);
            EXPECT_EQ((*t.pTable)[static_cast<INT_PTR>(i)]->width, t.widths[i]);
            EXPECT_EQ((*t.pTable)[static_cast<INT_PTR>(i)]->column, static_cast<int>(i));
            EXPECT_EQ((*t.pTable)[static_cast<INT_PTR>(i)]->flag, 1);
        }
    }
    EXPECT_EQ(connwright::AssocMapColumns()[5], nullptr);
    EXPECT_EQ(connwright::AppPropColumns()[1]->title, "Property");
    EXPECT_EQ(connwright::GetAppPropColumnIndex(2), 2);
}

} // namespace
