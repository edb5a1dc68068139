// The property grid base: the header button's click on its column headers,
// and the column tables. (The row record and the tree cells are the shared
// tree grid's, tested with it.)
#include <connwrightpropgrid/cpropgridbase.h>
#include <connwrightpropgrid/userpropcol.h>

#include <utils/cheaderbtncontrol.h>

#include <afx/cframewnd.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using connwright::CPropGridBase;

class CRecordingGrid : public CPropGridBase {
public:
    BOOL OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol) override
    {
        m_clicks.emplace_back(nRow, nCol);
        return CPropGridBase::OnClickedButtonRowCol(nRow, nCol);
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

TEST_F(GridBaseTest, HeaderButtonClickIsTheCellsButton)
{
    m_grid.RegisterControl(connwright::kCtrlHeaderButton, new CHeaderBtnControl(&m_grid));
    m_grid.SetStyleRange(CGridRange().SetRows(0), CGridStyle().SetControl(connwright::kCtrlHeaderButton));
    CGridControl* pControl = m_grid.GetControl(0, 2);
    auto* pButton = dynamic_cast<CHeaderBtnControl*>(pControl);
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
