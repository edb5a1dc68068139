// The grid cell controls that indent text and show pictures: where the text
// and the picture go, what fitting a column counts, and where clicks go.
#include <suitetreegrid/cgridcelleditctrls.h>

#include "suitetreegridres.h"

#include <gridkit/cgridwnd.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

struct CellControlCase {
    const char* name;
    // Returns a new control that the caller must delete.
    std::function<CGridControl*(CGridCore*)> make;
    int nTextShift;  // how far the text moves right
    int nBitmapLeft; // the picture's left edge in the cell, -1 for none
};

TEST(CellEditControls, TextAndPictureMoveRightByTheIndentation)
{
    CGridCore core;
    // The picture starts 3 pixels after the indentation and is 16 wide, and the text follows it:
    // an indentation of 20 gives 23 and 39. Without a picture, 30 gives 44, but 0 gives no shift
    // at all.
    const CellControlCase cases[] = {
        {"expanded button at depth 2", [](CGridCore* g) { return new CBitmapBtnEdit(g, 1, false, 20); }, 39, 23},
        {"collapsed button at depth 0", [](CGridCore* g) { return new CBitmapBtnEdit(g, 1, true, 0); }, 19, 3},
        {"indent at depth 3", [](CGridCore* g) { return new CIndentEdit(g, 1, 30); }, 44, -1},
        {"indent at depth 0", [](CGridCore* g) { return new CIndentEdit(g, 1, 0); }, 0, -1},
        {"picture with indentation",
         [](CGridCore* g) { return new CBitmapIndentEdit(g, 1, IDB_TREEGRID_COLLAPSED, 10); }, 29, 13},
        {"picture before the text", [](CGridCore* g) { return new CBitmapEdit(g, 1, IDB_TREEGRID_COLLAPSED); }, 19, 3},
    };
    const CRect cell(100, 50, 300, 72); // 22 high: the picture sits 3 pixels down
    for (const CellControlCase& c : cases) {
        // The control is not registered with a grid here, so the test deletes it.
        std::unique_ptr<CGridControl> control(c.make(&core));
        const CRect text = control->GetCellRect(1, 1, cell, nullptr);
        EXPECT_EQ(text, CRect(cell.left + c.nTextShift, cell.top, cell.right, cell.bottom)) << c.name;
        // The width added when fitting a column must equal the shift of the text, or a fitted
        // column would cut the text off: 50 becomes 89 for a shift of 39.
        EXPECT_EQ(control->AddBorders(CSize(50, 16), CGridStyle()), CSize(50 + c.nTextShift, 16)) << c.name;
        // Children get their rectangles here, so this comes before the checks on them.
        control->OnInitChildren(1, 1, cell);
        if (c.nBitmapLeft < 0) {
            EXPECT_TRUE(control->GetChildren().empty()) << c.name;
            continue;
        }
        // An assertion that stops the test, since the next check indexes the first child.
        ASSERT_EQ(control->GetChildren().size(), 1u) << c.name;
        EXPECT_EQ(control->GetChildren()[0]->GetRect(),
                  CRect(cell.left + c.nBitmapLeft, cell.top + 3, cell.left + c.nBitmapLeft + 16, cell.top + 19))
            << c.name;
    }
}

TEST(CellEditControls, PicturesOfLowOrNarrowCellsAreCutToTheCell)
{
    CGridCore core;
    CBitmapBtnEdit button(&core, 1, true, 10);
    // Lower than the picture: at the cell's top, cut at its bottom.
    button.OnInitChildren(1, 1, CRect(0, 0, 100, 10));
    // Centring would put the top at (10 - 16) / 2 = -3; it is held at 0. Across, 10 + 3 = 13 and
    // 13 + 16 = 29.
    EXPECT_EQ(button.GetChildren()[0]->GetRect(), CRect(13, 0, 29, 10));
    // Narrower than the indentation and the picture: cut, and no room for text.
    button.OnInitChildren(1, 1, CRect(0, 0, 20, 22));
    EXPECT_EQ(button.GetChildren()[0]->GetRect(), CRect(13, 3, 20, 19));
    // The text would start at 29, past the right edge at 20, so the width may be negative.
    EXPECT_LE(button.GetCellRect(1, 1, CRect(0, 0, 20, 22), nullptr).Width(), 0);
    // At 8 wide the cell ends before the picture's start at 13, which leaves an empty rectangle
    // rather than no child.
    button.OnInitChildren(1, 1, CRect(0, 0, 8, 22));
    EXPECT_TRUE(button.GetChildren()[0]->GetRect().IsRectEmpty());
    // The collapsed state comes from the constructor's third argument and is unaffected by the
    // layouts above.
    EXPECT_TRUE(button.IsCollapsed());
    EXPECT_FALSE(CBitmapBtnEdit(&core, 2, false, 0).IsCollapsed());
}

// Records the button clicks that reach the grid, in order.
struct ClickGrid : CGridWnd {
    std::vector<std::pair<ROWCOL, ROWCOL>> buttons;
    BOOL OnClickedButtonRowCol(ROWCOL nRow, ROWCOL nCol) override
    {
        buttons.emplace_back(nRow, nCol);
        return TRUE;
    }
};

void ClickCell(QTableView* table, CPoint pt)
{
    // The point is in the table's coordinates, while the mouse events go to its viewport, which
    // the headers can offset.
    const QPoint at = table->viewport()->mapFrom(table, QPoint(pt.x, pt.y));
    QMouseEvent press(QEvent::MouseButtonPress, at, table->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &press);
    // On release no button is held any more, hence NoButton for the held buttons.
    QMouseEvent release(QEvent::MouseButtonRelease, at, table->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &release);
}

TEST(CellEditControls, ButtonClicksReachTheGridButThePictureOfABitmapEditDoesNot)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 200, nullptr, nullptr));
    ClickGrid grid;
    ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), &parent, 100));
    parent.ShowWindow(SW_SHOW);
    grid.SetRowCount(3);
    grid.SetColCount(1);
    grid.SetColWidth(1, 1, 200);
    // The ID registered here is what SetControl names in the cell's style below; the three rows
    // differ just in the kind of control.
    grid.RegisterControl(1601, new CBitmapBtnEdit(&grid, 1601, true, 0));
    grid.RegisterControl(1801, new CBitmapIndentEdit(&grid, 1801, IDB_TREEGRID_COLLAPSED, 10));
    grid.RegisterControl(300, new CBitmapEdit(&grid, 300, IDB_TREEGRID_COLLAPSED));
    grid.SetStyleRange(CGridRange(1, 1), CGridStyle().SetControl(1601).SetValue("tree row"));
    grid.SetStyleRange(CGridRange(2, 1), CGridStyle().SetControl(1801).SetValue("result"));
    grid.SetStyleRange(CGridRange(3, 1), CGridStyle().SetControl(300).SetValue("object"));
    // Lets pending layout and paint events run before cell positions are used for clicks.
    QApplication::processEvents();
    auto* table = static_cast<QTableView*>(grid.GetGridWidget());
    for (ROWCOL nRow = 1; nRow <= 3; ++nRow) {
        const CRect cell = grid.CalcRectFromRowCol(nRow, 1);
        // The middle of the picture: indentation, 3 pixels of margin and half of its 16. Row 2 is
        // indented by 10, giving 21; the others give 11.
        const int nPicture = nRow == 2 ? 10 + 3 + 8 : 3 + 8;
        ClickCell(table, CPoint(cell.left + nPicture, cell.top + cell.Height() / 2));
    }
    // Row 3 is clicked as well but must leave no entry, as its picture is not a button.
    EXPECT_EQ(grid.buttons, (std::vector<std::pair<ROWCOL, ROWCOL>>{{1, 1}, {2, 1}}));
    grid.DestroyWindow();
}

} // namespace
