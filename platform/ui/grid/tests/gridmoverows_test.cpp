// Moving rows: the block move of the grid and dragging selected rows by
// their headers in a window (offscreen), with the grid told of each move;
// and filling many cells with the updates locked.
#include <gridkit/cgridwnd.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The values of column 1 as one text, "ABCDE".
std::string Column(CGridCore& grid)
{
    std::string out;
    for (ROWCOL r = 1; r <= grid.GetRowCount(); ++r)
        out += grid.GetValueRowCol(r, 1).GetString();
    return out;
}

void Fill(CGridCore& grid, const char* letters)
{
    const std::string text(letters);
    grid.SetRowCount(static_cast<ROWCOL>(text.size()));
    grid.SetColCount(2);
    for (size_t i = 0; i < text.size(); ++i)
        grid.SetValueRange(CGridRange(static_cast<ROWCOL>(i + 1), 1), std::string(1, text[i]).c_str());
}

TEST(GridMoveRows, BlockLandsWithItsFirstRowAtTheDestination)
{
    struct Case {
        ROWCOL from, to, dest;
        BOOL ok;
        const char* after;
    };
    const Case cases[] = {
        {1, 1, 3, TRUE, "BCADE"},  // one row down
        {4, 4, 1, TRUE, "DABCE"},  // one row up
        {1, 2, 3, TRUE, "CDABE"},  // two rows so that they follow row 4
        {3, 5, 1, TRUE, "CDEAB"},  // a block to the top
        {2, 3, 2, TRUE, "ABCDE"},  // in place
        {4, 5, 5, FALSE, "ABCDE"}, // would leave the grid
        {3, 2, 1, FALSE, "ABCDE"}, // no block
        {0, 1, 2, FALSE, "ABCDE"}, // the header row never moves
    };
    for (const Case& c : cases) {
        CGridCore grid;
        Fill(grid, "ABCDE");
        EXPECT_EQ(grid.MoveRows(c.from, c.to, c.dest), c.ok) << c.from << "-" << c.to << " to " << c.dest;
        EXPECT_EQ(Column(grid), c.after) << c.from << "-" << c.to << " to " << c.dest;
    }
}

TEST(GridMoveRows, StylesHeightsAndTheCurrentCellGoWithTheirRows)
{
    CGridCore grid;
    Fill(grid, "ABCDE");
    grid.SetStyleRange(CGridRange(2, 2), CGridStyle().SetValue("b2").SetReadOnly(TRUE));
    grid.SetRowHeight(2, 2, 40);
    grid.SetCurrentCell(2, 1);
    ASSERT_TRUE(grid.MoveRows(2, 2, 4));
    EXPECT_EQ(Column(grid), "ACDBE");
    EXPECT_EQ(grid.GetValueRowCol(4, 2), "b2");
    EXPECT_TRUE(grid.IsCellProtected(4, 2));
    EXPECT_FALSE(grid.IsCellProtected(2, 2));
    EXPECT_EQ(grid.GetRowHeight(4), 40);
    ROWCOL row = 0;
    ROWCOL col = 0;
    ASSERT_TRUE(grid.GetCurrentCell(row, col));
    EXPECT_EQ(row, 4u);
    // The moved block is the selection afterwards.
    ASSERT_EQ(grid.GetSelectedRanges().GetCount(), 1);
    EXPECT_EQ(grid.GetSelectedRanges().GetAt(0).top, 4u);
    EXPECT_EQ(grid.GetSelectedRanges().GetAt(0).bottom, 4u);
}

// A grid that records every move and may refuse it.
struct MoveRecorder : CGridWnd {
    std::vector<std::tuple<ROWCOL, ROWCOL, ROWCOL>> moves;
    bool refuse = false;
    BOOL MoveRows(ROWCOL nFromRow, ROWCOL nToRow, ROWCOL nDestRow, UINT flags) override
    {
        moves.emplace_back(nFromRow, nToRow, nDestRow);
        return refuse ? FALSE : CGridWnd::MoveRows(nFromRow, nToRow, nDestRow, flags);
    }
};

class GridDragRows : public testing::Test {
protected:
    void SetUp() override
    {
        m_parent = std::make_unique<CWnd>();
        ASSERT_TRUE(m_parent->CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 400, nullptr, nullptr));
        ASSERT_TRUE(m_grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 400), m_parent.get(), 100));
        m_parent->ShowWindow(SW_SHOW);
        Fill(m_grid, "ABCDE");
        QApplication::processEvents();
    }
    QHeaderView* Header() { return static_cast<QTableView*>(m_grid.GetGridWidget())->verticalHeader(); }
    QPoint RowPoint(ROWCOL row)
    {
        QHeaderView* header = Header();
        const int section = static_cast<int>(row - 1);
        return {header->width() / 2, header->sectionViewportPosition(section) + header->sectionSize(section) / 2};
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QWidget* viewport = Header()->viewport();
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    // Presses on row from's header, moves over row to's and lets go there.
    void Drag(ROWCOL from, ROWCOL to)
    {
        Mouse(QEvent::MouseButtonPress, RowPoint(from), Qt::LeftButton);
        Mouse(QEvent::MouseMove, RowPoint(from) + QPoint(0, QApplication::startDragDistance() + 2), Qt::LeftButton);
        Mouse(QEvent::MouseMove, RowPoint(to), Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, RowPoint(to), Qt::NoButton);
        QApplication::processEvents();
    }

    std::unique_ptr<CWnd> m_parent;
    MoveRecorder m_grid;
};

TEST_F(GridDragRows, SelectedRowsDraggedByTheirHeadersMoveAndTheGridHearsOfIt)
{
    m_grid.EnableMoveRows();
    // Rows 1 and 2 dropped on row 4 follow it; row 5 dropped on row 1 goes first.
    m_grid.SelectRange(CGridRange().SetRows(1, 2));
    Drag(1, 4);
    ASSERT_EQ(m_grid.moves.size(), 1u);
    EXPECT_EQ(m_grid.moves[0], std::make_tuple(ROWCOL{1}, ROWCOL{2}, ROWCOL{3}));
    EXPECT_EQ(Column(m_grid), "CDABE");

    m_grid.ClearSelection();
    m_grid.SelectRange(CGridRange().SetRows(5));
    Drag(5, 1);
    ASSERT_EQ(m_grid.moves.size(), 2u);
    EXPECT_EQ(m_grid.moves[1], std::make_tuple(ROWCOL{5}, ROWCOL{5}, ROWCOL{1}));
    EXPECT_EQ(Column(m_grid), "ECDAB");
}

TEST_F(GridDragRows, NoMoveWhenOffRefusedOrDroppedOnTheBlock)
{
    m_grid.SelectRange(CGridRange().SetRows(2));
    Drag(2, 4); // moving is off
    EXPECT_TRUE(m_grid.moves.empty());
    EXPECT_EQ(Column(m_grid), "ABCDE");

    m_grid.EnableMoveRows();
    m_grid.ClearSelection();
    m_grid.SelectRange(CGridRange().SetRows(2, 3));
    Drag(2, 3); // onto itself
    EXPECT_TRUE(m_grid.moves.empty());

    m_grid.refuse = true;
    m_grid.ClearSelection();
    m_grid.SelectRange(CGridRange().SetRows(2, 3));
    Drag(2, 5);
    ASSERT_EQ(m_grid.moves.size(), 1u);
    EXPECT_EQ(Column(m_grid), "ABCDE");
}

// While the updates are locked the table hears of no cell; unlocking shows
// the grid again at once.
TEST_F(GridDragRows, LockedUpdatesShowTheCellsWhenUnlocked)
{
    QAbstractItemModel* model = static_cast<QTableView*>(m_grid.GetGridWidget())->model();
    int changes = 0;
    int resets = 0;
    QObject::connect(model, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    QObject::connect(model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    EXPECT_FALSE(m_grid.LockUpdate(TRUE));
    for (ROWCOL r = 1; r <= 5; ++r)
        m_grid.SetValueRange(CGridRange(r, 2), "x");
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(m_grid.LockUpdate(FALSE));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model->data(model->index(4, 1), Qt::DisplayRole).toString(), "x");
    m_grid.SetValueRange(CGridRange(1, 2), "y");
    EXPECT_EQ(changes, 1);
}

} // namespace
