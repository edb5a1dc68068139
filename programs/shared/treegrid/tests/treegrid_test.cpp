// The tree grid: the row record in the row header (value text in the
// cell's value or its choice list), parent rows from depths, subtrees,
// tree cells by depth, finding and selecting rows; the selection is drawn
// dark blue.
#include <suitetreegrid/cgridcelleditctrls.h>
#include <suitetreegrid/cztgridwndplus.h>

#include "suitetreegridres.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class TreeGridTest : public testing::Test {
protected:
    virtual CZTGridWndPlus::Options GridOptions() { return {}; }
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
        m_grid = new CZTGridWndPlus(GridOptions());
        ASSERT_TRUE(m_grid->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &m_parent, 100));
        m_parent.ShowWindow(SW_SHOW);
        m_grid->SetColCount(2);
    }
    void TearDown() override
    {
        if (m_grid == nullptr)
            return;
        m_grid->DestroyWindow();
        delete m_grid;
    }

    // Rows of the given depths, each named "r<row>".
    void Build(const std::vector<int>& depths)
    {
        m_grid->SetRowCount(static_cast<ROWCOL>(depths.size()));
        for (ROWCOL nRow = 1; nRow <= depths.size(); ++nRow) {
            CString name;
            name.Format("r%u", nRow);
            m_grid->SetRowValue(nRow, name);
            m_grid->SetRowLevel(nRow, depths[nRow - 1]);
        }
        m_grid->RebuildParentRows();
    }

    CWnd m_parent;
    CZTGridWndPlus* m_grid = nullptr;
};

TEST_F(TreeGridTest, AFreshRowReadsAnEmptyRecordAndStoresEachItemApart)
{
    this->m_grid->SetRowCount(2);
    EXPECT_EQ(this->m_grid->GetRowLevel(1), 0);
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
    this->m_grid->GetRowInfo(2, value, path, nParent, nLevel, bContainer, pData);
    EXPECT_EQ(value, "Order");
    EXPECT_EQ(path, "OrderType");
    EXPECT_EQ(nParent, 1u);
    EXPECT_EQ(nLevel, 3);
    EXPECT_TRUE(bContainer);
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
    EXPECT_EQ(this->m_grid->GetRowValue(3), "");
    EXPECT_EQ(this->m_grid->GetRowData(0), nullptr);
}

TEST_F(TreeGridTest, ParentRowsRootsAndSiblingsFollowTheDepths)
{
    this->Build({0, 1, 2, 1, 0, 1});
    const ROWCOL parents[] = {1, 1, 2, 1, 5, 5};
    for (ROWCOL nRow = 1; nRow <= 6; ++nRow)
        EXPECT_EQ(this->m_grid->GetParentRow(nRow), parents[nRow - 1]) << nRow;
    EXPECT_EQ(this->m_grid->GetRootRow(3), 1);
    EXPECT_EQ(this->m_grid->GetRootRow(6), 5);
    EXPECT_EQ(this->m_grid->GetRootRow(5), 5);
    EXPECT_EQ(this->m_grid->GetSiblingIndex(2, 1), 0);
    EXPECT_EQ(this->m_grid->GetSiblingIndex(4, 1), 1);
    EXPECT_EQ(this->m_grid->GetSiblingIndex(4, 0), -1);
    EXPECT_EQ(this->m_grid->GetSiblingIndex(9, 1), -1);
    // A parent chain that reaches a row whose parent was never stored.
    this->m_grid->SetRowCount(8);
    this->m_grid->SetRowLevel(7, 1);
    this->m_grid->SetRowLevel(8, 2);
    this->m_grid->SetParentRow(8, 7);
    EXPECT_EQ(this->m_grid->GetRootRow(8), -1);
}

TEST_F(TreeGridTest, TreeCellsByDepthAndTheSubtreeOfAnExpandedRow)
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
    EXPECT_EQ(this->m_grid->ComposeStyleRowCol(2, 1).GetControl(), 1602);
    EXPECT_EQ(this->m_grid->ComposeStyleRowCol(3, 1).GetControl(), 1703);

    ROWCOL nFirst = 0;
    ROWCOL nLast = 0;
    EXPECT_TRUE(this->m_grid->GetChildRange(1, nFirst, nLast));
    EXPECT_EQ(nFirst, 2u);
    EXPECT_EQ(nLast, 4u);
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
    EXPECT_EQ(this->m_grid->ComposeStyleRowCol(6, 1).GetControl(), 1550);
}

TEST_F(TreeGridTest, FindingAndSelectingRowsByValue)
{
    this->Build({0, 1, 0, 1});
    this->m_grid->SetRowValue(3, "Item");
    this->m_grid->SetRowValue(4, "Item");
    this->m_grid->SetRowValue(2, "item");
    EXPECT_EQ(this->m_grid->FindRowByValue("Item"), 3);
    EXPECT_EQ(this->m_grid->FindRowByValue("ITEM"), -1);

    EXPECT_TRUE(this->m_grid->SelectRowByValue("ITEM", TRUE, FALSE));
    EXPECT_TRUE(this->m_grid->IsCellSelected(2, 1));
    EXPECT_TRUE(this->m_grid->IsCellSelected(2, 2));
    EXPECT_FALSE(this->m_grid->SelectRowByValue("none", TRUE, FALSE));
    // With the add flag the row selected before stays selected.
    this->m_grid->SelectRow(4, TRUE, TRUE);
    EXPECT_TRUE(this->m_grid->IsCellSelected(2, 1));
    EXPECT_TRUE(this->m_grid->IsCellSelected(4, 2));
    this->m_grid->SelectRow(1, TRUE, FALSE);
    EXPECT_FALSE(this->m_grid->IsCellSelected(2, 1));
    EXPECT_TRUE(this->m_grid->IsCellSelected(1, 1));

    // Selected cells are drawn dark blue with white text.
    QApplication::processEvents();
    auto* table = static_cast<QTableView*>(this->m_grid->GetGridWidget());
    const QImage picture = table->viewport()->grab().toImage();
    const QRect selected = table->visualRect(table->model()->index(0, 1));
    const QRect plain = table->visualRect(table->model()->index(1, 1));
    EXPECT_EQ(picture.pixelColor(selected.center()), QColor(0, 0, 160));
    EXPECT_NE(picture.pixelColor(plain.center()), QColor(0, 0, 160));
}

TEST_F(TreeGridTest, TreeButtonsShowThePlusAndTheMinusOfTheLibrarysPictures)
{
    this->Build({0, 1, 0});
    ASSERT_TRUE(this->m_grid->SetRowExpandedButton(1));
    ASSERT_TRUE(this->m_grid->SetRowLeafIndent(2));
    ASSERT_TRUE(this->m_grid->SetRowCollapsedButton(3));
    QApplication::processEvents();
    auto* table = static_cast<QTableView*>(this->m_grid->GetGridWidget());
    const QImage picture = table->viewport()->grab().toImage();
    // The dark pixels where the button of a depth-0 row sits (3 to 19
    // pixels into the cell, centred in height).
    auto darkPixels = [&](int nModelRow) {
        // The row header is not a column of the table: column 1 is its first.
        const QRect cell = table->visualRect(table->model()->index(nModelRow, 0));
        const int nTop = cell.top() + std::max(0, (cell.height() - 16) / 2);
        int nDark = 0;
        for (int x = cell.left() + 3; x < cell.left() + 19; ++x)
            for (int y = nTop; y < nTop + 16 && y <= cell.bottom(); ++y)
                if (picture.pixelColor(x, y).lightness() < 100)
                    ++nDark;
        return nDark;
    };
    const int nMinus = darkPixels(0);
    const int nLeaf = darkPixels(1);
    const int nPlus = darkPixels(2);
    EXPECT_EQ(nLeaf, 0) << "a row without children has no button";
    EXPECT_GT(nMinus, 0);
    // The plus has the minus's bar and a bar across it.
    EXPECT_GT(nPlus, nMinus);
}

// A grid that keeps the value text in the row header's choice list and a
// whole-number row flag, as Connwright's property grids do.
class FlagRecordGridTest : public TreeGridTest {
protected:
    CZTGridWndPlus::Options GridOptions() override
    {
        CZTGridWndPlus::Options options;
        options.rowValue = CZTGridWndPlus::RowValueStore::ChoiceList;
        options.clipboard = CZTGridWndPlus::ClipboardRules::ProtectReadOnly;
        return options;
    }
    void SetUp() override
    {
        TreeGridTest::SetUp();
        m_grid->SetColCount(3);
        m_grid->SetRowCount(6);
    }
};

TEST_F(FlagRecordGridTest, RowRecordLivesInTheRowHeaderAndOnlyForDataRows)
{
    int nData = 7;
    m_grid->SetRowInfo(2, "Orders.Host", 1, 1, &nData, 3);
    const CZTGridWndPlus::RowInfo info = m_grid->GetRowInfo(2);
    EXPECT_EQ(info.value, "Orders.Host");
    EXPECT_EQ(info.parent, 1u);
    EXPECT_EQ(info.level, 1);
    EXPECT_EQ(info.data, &nData);
    EXPECT_EQ(info.flag, 3);
    // The value text is the row header's choice list: kept, never shown.
    CGridStyle style;
    m_grid->GetStyleRowCol(2, 0, style);
    EXPECT_EQ(style.GetChoiceList(), "Orders.Host");
    EXPECT_TRUE(m_grid->GetValueRowCol(2, 0).IsEmpty());

    // Row 0 and rows beyond the grid keep nothing; missing attributes read 0.
    for (ROWCOL nRow : {0u, 7u}) {
        EXPECT_FALSE(m_grid->SetRowValue(nRow, "x")) << nRow;
        EXPECT_FALSE(m_grid->SetRowData(nRow, &nData)) << nRow;
        EXPECT_TRUE(m_grid->GetRowValue(nRow).IsEmpty()) << nRow;
        EXPECT_EQ(m_grid->GetRowData(nRow), nullptr) << nRow;
    }
    EXPECT_EQ(m_grid->GetRowLevel(5), 0);
    EXPECT_EQ(m_grid->GetParentRow(5), 0u);
    EXPECT_EQ(m_grid->GetRowFlag(5), 0);
}

TEST_F(FlagRecordGridTest, ParentRowsFollowTheLevels)
{
    // Levels 0 1 2 1 0 2: a level-2 row after a level-0 row has no level-1
    // row before it and takes the parent slot's zero.
    const int levels[] = {0, 1, 2, 1, 0, 2};
    for (ROWCOL nRow = 1; nRow <= 6; ++nRow)
        m_grid->SetRowLevel(nRow, levels[nRow - 1]);
    EXPECT_TRUE(m_grid->RebuildParentRows());
    const ROWCOL parents[] = {1, 1, 2, 1, 5, 0};
    for (ROWCOL nRow = 1; nRow <= 6; ++nRow)
        EXPECT_EQ(m_grid->GetParentRow(nRow), parents[nRow - 1]) << nRow;
}

TEST_F(FlagRecordGridTest, TreeCellsCarryTheLevelsControls)
{
    m_grid->SetRowLevel(1, 0);
    m_grid->SetRowLevel(2, 3);
    m_grid->SetRowLevel(3, 49);
    m_grid->SetRowLevel(4, 50);
    struct Case {
        ROWCOL row;
        BOOL (CZTGridWndPlus::*set)(ROWCOL);
        WORD control;
        bool button;
        bool expanded;
    } cases[] = {
        {1, &CZTGridWndPlus::SetRowExpandedButton, 1501, true, true},
        {2, &CZTGridWndPlus::SetRowCollapsedButton, 1604, true, false},
        {3, &CZTGridWndPlus::SetRowLeafIndent, 1750, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE((m_grid->*c.set)(c.row)) << c.row;
        EXPECT_EQ(m_grid->ComposeStyleRowCol(c.row, 1).GetControl(), c.control) << c.row;
        EXPECT_EQ(m_grid->HasRowButton(c.row) != FALSE, c.button) << c.row;
        EXPECT_EQ(m_grid->IsRowExpanded(c.row) != FALSE, c.expanded) << c.row;
    }
    // Level 50 is beyond the limit: nothing set.
    EXPECT_FALSE(m_grid->SetRowExpandedButton(4));
    EXPECT_FALSE(m_grid->HasRowButton(4));
    auto* pCollapsed = dynamic_cast<CBitmapBtnEdit*>(m_grid->GetRegisteredControl(1604));
    ASSERT_NE(pCollapsed, nullptr);
    EXPECT_TRUE(pCollapsed->IsCollapsed());
    EXPECT_EQ(pCollapsed->GetIndent(), 30);
    // The library's boxed plus expands a collapsed row.
    EXPECT_EQ(pCollapsed->GetButton()->GetBitmapID(), static_cast<UINT>(IDB_TREEGRID_COLLAPSED));
    auto* pIndent = dynamic_cast<CIndentEdit*>(m_grid->GetRegisteredControl(1749));
    ASSERT_NE(pIndent, nullptr);
    EXPECT_EQ(pIndent->GetIndent(), 480);
}

// The clipboard rules: pasting two lines into a grid of the suite grid's
// own rules fills two rows; CZTGridCommon's rules take the first line only.
class ProtectedClipboardGridTest : public FlagRecordGridTest {};

TEST_F(TreeGridTest, PastingTwoLinesFillsTwoRowsUnderTheGridsOwnRules)
{
    this->Build({0, 0, 0});
    const char text[] = "a\r\nb\r\n";
    EXPECT_TRUE(this->m_grid->PasteTextFromBuffer(text, sizeof text - 1, CGridRange(1, 1)));
    EXPECT_EQ(this->m_grid->GetValueRowCol(1, 1), "a");
    EXPECT_EQ(this->m_grid->GetValueRowCol(2, 1), "b");
}

TEST_F(ProtectedClipboardGridTest, PastingTwoLinesTakesTheFirstLineOnly)
{
    const char text[] = "a\r\nb\r\n";
    EXPECT_TRUE(m_grid->PasteTextFromBuffer(text, sizeof text - 1, CGridRange(1, 1)));
    EXPECT_EQ(m_grid->GetValueRowCol(1, 1), "a");
    EXPECT_EQ(m_grid->GetValueRowCol(2, 1), "");
}

} // namespace
