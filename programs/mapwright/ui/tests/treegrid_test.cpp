// The tree-grid bases, window and view alike: the row record in the row
// header, parent rows from depths, subtrees, tree cells by depth, finding
// and selecting rows; the window draws the selection dark blue.
#include <mapwrightui/cgridcelleditctrls.h>
#include <mapwrightui/cztgridviewplus.h>
#include <mapwrightui/cztgridwndplus.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTableView>

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

namespace {

// The window is created as a child window, the view as a view (it deletes
// itself when its window goes).
template <class Grid> bool CreateTreeGrid(Grid& grid, CWnd& parent);

// The window grid is complete after Create alone. It does not delete itself, so TearDown deletes
// it.
template <> bool CreateTreeGrid(CZTGridWndPlus& grid, CWnd& parent)
{
    return grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent, 100) != FALSE;
}

// A view also needs OnInitialUpdate, which the framework sends when it opens a document. There is
// no document or frame here, so it is called by hand, and only once Create has succeeded.
template <> bool CreateTreeGrid(CZTGridViewPlus& grid, CWnd& parent)
{
    if (!grid.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent, 100))
        return false;
    grid.OnInitialUpdate();
    return true;
}

// Each test body runs once per grid class. The base class depends on the template parameter, so
// the tests must reach the fixture's members through this->.
template <class Grid> class TreeGridTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The parent must exist before the grid is created in it. If this fails, SetUp stops with
        // m_grid still null, which is the case TearDown checks for, as googletest calls TearDown
        // even after a failed SetUp.
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
        m_grid = new Grid;
        ASSERT_TRUE(CreateTreeGrid(*m_grid, m_parent));
        m_parent.ShowWindow(SW_SHOW);
        m_grid->SetColCount(2);
    }
    void TearDown() override
    {
        if (m_grid == nullptr)
            return;
        // The window goes first, then the object. The view has already deleted itself at this
        // point, so a delete for both types would free it twice.
        m_grid->DestroyWindow();
        if constexpr (std::is_same_v<Grid, CZTGridWndPlus>)
            delete m_grid;
    }

    // Rows of the given depths, each named "r<row>".
    void Build(const std::vector<int>& depths)
    {
        // Grid rows count from 1 and the vector from 0, so row 1 takes depths[0].
        m_grid->SetRowCount(static_cast<ROWCOL>(depths.size()));
        for (ROWCOL nRow = 1; nRow <= depths.size(); ++nRow) {
            CString name;
            name.Format("r%u", nRow);
            m_grid->SetRowValue(nRow, name);
            m_grid->SetRowLevel(nRow, depths[nRow - 1]);
        }
        // Parents are derived from the stored depths, so this has to come after the loop has set
        // every level.
        m_grid->RebuildParentRows();
    }

    CWnd m_parent;
    Grid* m_grid = nullptr;
};

using TreeGrids = testing::Types<CZTGridWndPlus, CZTGridViewPlus>;
TYPED_TEST_SUITE(TreeGridTest, TreeGrids);

TYPED_TEST(TreeGridTest, AFreshRowReadsAnEmptyRecordAndStoresEachItemApart)
{
    this->m_grid->SetRowCount(2);
    EXPECT_EQ(this->m_grid->GetRowLevel(1), 0);
    // Parent 0 means that none was stored, which differs from a root row: after a rebuild a root
    // is its own parent.
    EXPECT_EQ(this->m_grid->GetParentRow(1), 0u);
    EXPECT_EQ(this->m_grid->GetRowTag(1), 0);
    EXPECT_EQ(this->m_grid->GetRowAttrIndex(1), 0);
    EXPECT_EQ(this->m_grid->GetRowPath(1), "");
    EXPECT_FALSE(this->m_grid->IsRowContainer(1));
    EXPECT_EQ(this->m_grid->GetRowValue(1), "");
    EXPECT_EQ(this->m_grid->GetRowData(1), nullptr);

    int object = 0;
    this->m_grid->SetRowInfo(2, "Order", "OrderType", 1, 3, TRUE, &object);
    this->m_grid->SetRowTag(2, 7);
    this->m_grid->SetRowAttrIndex(2, 12);
    CString value;
    CString path;
    ROWCOL nParent = 0;
    int nLevel = 0;
    BOOL bContainer = FALSE;
    void* pData = nullptr;
    // SetRowInfo takes the parent before the depth and GetRowInfo returns them in the same order.
    // The values 1 and 3 differ, so a swap of the two would show.
    this->m_grid->GetRowInfo(2, value, path, nParent, nLevel, bContainer, pData);
    EXPECT_EQ(value, "Order");
    EXPECT_EQ(path, "OrderType");
    EXPECT_EQ(nParent, 1u);
    EXPECT_EQ(nLevel, 3);
    EXPECT_TRUE(bContainer);
    // The record keeps the caller's pointer itself, so the object must outlive the row's use of
    // it.
    EXPECT_EQ(pData, &object);
    EXPECT_EQ(this->m_grid->GetRowTag(2), 7);
    EXPECT_EQ(this->m_grid->GetRowAttrIndex(2), 12);
    // A second store replaces only its own item.
    this->m_grid->SetRowContainer(2, FALSE);
    EXPECT_FALSE(this->m_grid->IsRowContainer(2));
    EXPECT_EQ(this->m_grid->GetRowPath(2), "OrderType");
    // The row header setters check the row.
    EXPECT_FALSE(this->m_grid->SetRowValue(0, "x"));
    EXPECT_FALSE(this->m_grid->SetRowValue(3, "x"));
    EXPECT_FALSE(this->m_grid->SetRowData(3, &object));
    // Reading a row outside 1 to 2 gives an empty value or null instead of failing.
    EXPECT_EQ(this->m_grid->GetRowValue(3), "");
    EXPECT_EQ(this->m_grid->GetRowData(0), nullptr);
}

TYPED_TEST(TreeGridTest, ParentRowsRootsAndSiblingsFollowTheDepths)
{
    this->Build({0, 1, 2, 1, 0, 1});
    // The parent is the nearest row above with a smaller depth. Row 4 (depth 1) passes over rows 3
    // and 2 and finds row 1; rows 1 and 5 have depth 0 and are their own parents.
    const ROWCOL parents[] = {1, 1, 2, 1, 5, 5};
    for (ROWCOL nRow = 1; nRow <= 6; ++nRow)
        EXPECT_EQ(this->m_grid->GetParentRow(nRow), parents[nRow - 1]) << nRow;
    // The chain runs 3, 2, 1 and ends at row 1, because that row is its own parent.
    EXPECT_EQ(this->m_grid->GetRootRow(3), 1);
    EXPECT_EQ(this->m_grid->GetRootRow(6), 5);
    EXPECT_EQ(this->m_grid->GetRootRow(5), 5);
    // Rows 2 and 4 are the children of row 1 and count as 0 and 1; the deeper row 3 between them
    // is not counted. Where no match exists, as for the absent row 9, the result is -1.
    EXPECT_EQ(this->m_grid->GetSiblingIndex(2, 1), 0);
    EXPECT_EQ(this->m_grid->GetSiblingIndex(4, 1), 1);
    EXPECT_EQ(this->m_grid->GetSiblingIndex(4, 0), -1);
    EXPECT_EQ(this->m_grid->GetSiblingIndex(9, 1), -1);
    // A parent chain that reaches a row whose parent was never stored.
    this->m_grid->SetRowCount(8);
    this->m_grid->SetRowLevel(7, 1);
    this->m_grid->SetRowLevel(8, 2);
    this->m_grid->SetParentRow(8, 7);
    // Without another rebuild row 7 still has parent 0. The chain 8, 7, 0 never meets a row that
    // is its own parent, so there is no root to return.
    EXPECT_EQ(this->m_grid->GetRootRow(8), -1);
}

TYPED_TEST(TreeGridTest, TreeCellsByDepthAndTheSubtreeOfAnExpandedRow)
{
    this->Build({0, 1, 2, 1, 0, 0});
    // Every depth has its three controls.
    EXPECT_NE(dynamic_cast<CBitmapBtnEdit*>(this->m_grid->GetRegisteredControl(1550)), nullptr);
    EXPECT_NE(dynamic_cast<CIndentEdit*>(this->m_grid->GetRegisteredControl(1750)), nullptr);
    EXPECT_EQ(this->m_grid->GetRegisteredControl(1551), nullptr);

    ASSERT_TRUE(this->m_grid->SetRowExpandedButton(1));
    ASSERT_TRUE(this->m_grid->SetRowCollapsedButton(2));
    ASSERT_TRUE(this->m_grid->SetRowLeafIndent(3));
    EXPECT_TRUE(this->m_grid->HasRowButton(1));
    EXPECT_TRUE(this->m_grid->IsRowExpanded(1));
    EXPECT_TRUE(this->m_grid->HasRowButton(2));
    EXPECT_FALSE(this->m_grid->IsRowExpanded(2));
    EXPECT_FALSE(this->m_grid->HasRowButton(3));
    // The control number is a base for the kind of cell plus the depth: 1501 expanded, 1601
    // collapsed, 1701 leaf. Row 2 at depth 1 gives 1602 and row 3 at depth 2 gives 1703.
    EXPECT_EQ(this->m_grid->ComposeStyleRowCol(2, 1).GetControl(), 1602);
    EXPECT_EQ(this->m_grid->ComposeStyleRowCol(3, 1).GetControl(), 1703);

    ROWCOL nFirst = 0;
    ROWCOL nLast = 0;
    // The range runs to the last row before one of the same or a smaller depth: rows 2 to 4, as
    // row 5 is back at depth 0.
    EXPECT_TRUE(this->m_grid->GetChildRange(1, nFirst, nLast));
    EXPECT_EQ(nFirst, 2u);
    EXPECT_EQ(nLast, 4u);
    // A collapsed row gives FALSE and a range of just itself, although the deeper row 3 follows
    // it.
    EXPECT_FALSE(this->m_grid->GetChildRange(2, nFirst, nLast));
    EXPECT_EQ(nFirst, 2u);
    EXPECT_EQ(nLast, 2u);
    // Expanded, but followed by a row of its own depth: an empty range.
    this->m_grid->SetRowExpandedButton(5);
    EXPECT_TRUE(this->m_grid->GetChildRange(5, nFirst, nLast));
    EXPECT_EQ(nLast, 5u);

    // Depth 49 is the deepest with controls; 50 leaves the cell as it was.
    this->m_grid->SetRowLevel(6, 49);
    EXPECT_TRUE(this->m_grid->SetRowExpandedButton(6));
    EXPECT_EQ(this->m_grid->ComposeStyleRowCol(6, 1).GetControl(), 1550);
    this->m_grid->SetRowLevel(6, 50);
    EXPECT_FALSE(this->m_grid->SetRowCollapsedButton(6));
    EXPECT_FALSE(this->m_grid->SetRowLeafIndent(6));
    // A refused call must not touch the cell: 1550 is still the expanded button of depth 49 set
    // above.
    EXPECT_EQ(this->m_grid->ComposeStyleRowCol(6, 1).GetControl(), 1550);
}

TYPED_TEST(TreeGridTest, FindingAndSelectingRowsByValue)
{
    this->Build({0, 1, 0, 1});
    this->m_grid->SetRowValue(3, "Item");
    this->m_grid->SetRowValue(4, "Item");
    this->m_grid->SetRowValue(2, "item");
    // This search is case-sensitive and returns the first match, so it passes over "item" in row 2
    // and stops at row 3, not 4.
    EXPECT_EQ(this->m_grid->FindRowByValue("Item"), 3);
    EXPECT_EQ(this->m_grid->FindRowByValue("ITEM"), -1);

    // Selecting by value ignores case, so "ITEM" already matches row 2, and the whole row is
    // selected across both columns.
    EXPECT_TRUE(this->m_grid->SelectRowByValue("ITEM", TRUE, FALSE));
    EXPECT_TRUE(this->m_grid->IsCellSelected(2, 1));
    EXPECT_TRUE(this->m_grid->IsCellSelected(2, 2));
    EXPECT_FALSE(this->m_grid->SelectRowByValue("none", TRUE, FALSE));
    // With the add flag the row selected before stays selected.
    this->m_grid->SelectRow(4, TRUE, TRUE);
    EXPECT_TRUE(this->m_grid->IsCellSelected(2, 1));
    EXPECT_TRUE(this->m_grid->IsCellSelected(4, 2));
    // Without the add flag the earlier selection is dropped. This also sets up the picture below,
    // with row 1 selected and row 2 not.
    this->m_grid->SelectRow(1, TRUE, FALSE);
    EXPECT_FALSE(this->m_grid->IsCellSelected(2, 1));
    EXPECT_TRUE(this->m_grid->IsCellSelected(1, 1));

    // Selected cells are drawn dark blue with white text.
    QApplication::processEvents();
    auto* table = static_cast<QTableView*>(this->m_grid->GetGridWidget());
    const QImage picture = table->viewport()->grab().toImage();
    // The table's model counts from 0, so index row 0 is grid row 1 and index row 1 is grid row 2.
    const QRect selected = table->visualRect(table->model()->index(0, 1));
    const QRect plain = table->visualRect(table->model()->index(1, 1));
    if constexpr (std::is_same_v<TypeParam, CZTGridWndPlus>)
        EXPECT_EQ(picture.pixelColor(selected.center()), QColor(0, 0, 160));
    else
        EXPECT_NE(picture.pixelColor(selected.center()), QColor(0, 0, 160)) << "the view keeps the kit's highlight";
    EXPECT_NE(picture.pixelColor(plain.center()), QColor(0, 0, 160));
}

} // namespace
