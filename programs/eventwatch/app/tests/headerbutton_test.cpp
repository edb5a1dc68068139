// The console's header button cells: a click by the mouse or the space bar
// reaches the grid only when released on the cell; only the sorted column
// draws a triangle, pointing up ascending and down descending; a cell of
// a unit or less draws nothing.
#include <eventwatchapp/cheaderbtncontrol.h>

#include <gridkit/cgridwnd.h>

#include <afx/cdc.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

using eventwatch::CHeaderBtnControl;

struct ClickGrid : CGridCore {
    std::vector<ROWCOL> clicked;
    BOOL OnClickedButtonRowCol(ROWCOL, ROWCOL nCol) override
    {
        clicked.push_back(nCol);
        return TRUE;
    }
};

TEST(HeaderButton, AClickCountsOnlyWhenReleasedOnTheCell)
{
    ClickGrid grid;
    grid.SetRowCount(2);
    grid.SetColCount(3);
    CHeaderBtnControl button(&grid);
    // Without a window the cells have no rectangles: the control's cell
    // holds no point, so a press and release is no click.
    button.SetRowCol(0, 2);
    EXPECT_TRUE(button.LButtonDown(0, CPoint(5, 5), 0));
    EXPECT_TRUE(button.IsPressed());
    EXPECT_TRUE(button.MouseMove(0, CPoint(500, 500), 0));
    EXPECT_FALSE(button.IsPressed()) << "moved out of the cell";
    EXPECT_TRUE(button.LButtonUp(0, CPoint(500, 500), 0));
    EXPECT_TRUE(grid.clicked.empty());
    EXPECT_FALSE(button.IsCaptured());

    // The space bar: down presses, up clicks; every key is the control's.
    button.SetRowCol(0, 3);
    EXPECT_TRUE(button.KeyPressed(WM_KEYDOWN, VK_SPACE));
    EXPECT_TRUE(button.IsPressed());
    EXPECT_TRUE(button.KeyPressed(WM_KEYUP, VK_SPACE));
    EXPECT_EQ(grid.clicked, (std::vector<ROWCOL>{3}));
    EXPECT_TRUE(button.KeyPressed(WM_KEYUP, VK_SPACE)) << "a release without a press";
    EXPECT_EQ(grid.clicked.size(), 1u);
    EXPECT_TRUE(button.KeyPressed(WM_KEYDOWN, 'A'));
    EXPECT_TRUE(button.WantsKeyUp());
}

// The pixels a cell draws, on white.
QImage Drawn(CGridCore& grid, CHeaderBtnControl& button, ROWCOL nCol, CRect rect)
{
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CDC dc;
    dc.AttachPainter(&painter);
    CGridStyle style;
    style.SetValue("Name").SetInterior(RGB(255, 255, 255));
    button.SetRowCol(0, nCol);
    button.Draw(&dc, rect, 0, nCol, style, &grid.StandardStyle());
    dc.ReleasePainter();
    painter.end();
    return image;
}

// Pixels other than white where the arrow goes (inside the raised edge).
int ArrowInk(const QImage& image, const CRect& rect)
{
    int ink = 0;
    for (int y = rect.top + 6; y < rect.bottom - 6; ++y)
        for (int x = rect.right - 15; x <= rect.right - 6; ++x)
            ink += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    return ink;
}

TEST(HeaderButton, OnlyTheSortedColumnDrawsItsArrow)
{
    ClickGrid grid;
    grid.SetRowCount(1);
    grid.SetColCount(3);
    CHeaderBtnControl button(&grid);
    const CRect rect(0, 0, 120, 30);
    grid.SetSortState(2, TRUE);
    const QImage up = Drawn(grid, button, 2, rect);
    const QImage other = Drawn(grid, button, 1, rect);
    grid.SetSortState(2, FALSE);
    const QImage down = Drawn(grid, button, 2, rect);
    EXPECT_GT(ArrowInk(up, rect), 0);
    EXPECT_GT(ArrowInk(down, rect), 0);
    EXPECT_EQ(ArrowInk(other, rect), 0) << "an unsorted column has no arrow";
    EXPECT_NE(up, down) << "up and down differ";
    // The row-header column never shows one.
    grid.SetSortState(0, TRUE);
    EXPECT_EQ(ArrowInk(Drawn(grid, button, 0, rect), rect), 0);
    // A cell a unit wide or high draws nothing at all.
    for (const CRect& thin : {CRect(10, 10, 11, 30), CRect(10, 10, 60, 11)}) {
        const QImage image = Drawn(grid, button, 2, thin);
        QImage white(image.size(), image.format());
        white.fill(Qt::white);
        EXPECT_EQ(image, white);
    }
}

} // namespace
