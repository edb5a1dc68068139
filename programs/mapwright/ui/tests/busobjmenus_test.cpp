// The grids' menus and caption: the row menu expands and collapses, the
// caption activates the grid and deselects the canvas, the caption menu
// opens the properties sheet (and, for a temporary variable, the sheet that
// adds its attributes), a double click beside the rows fits the columns.
#include "gridfixture_p.h"

#include <mapwrightui/cbusobjsrcwnd.h>
#include <mapwrightui/cbusobjtmpwnd.h>

#include <afx/cmodalscript.h>

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

using namespace gridtest;
using mapwright::CBusObjSrcWnd;
using mapwright::CBusObjTmpWnd;

using BusObjMenusTest = GridTest;

// Command ids the scripts pick from the menus. The last one is chosen only from the caption menu
// of the temporary variable's grid.
constexpr UINT kExpand = 40054;
constexpr UINT kCollapse = 40055;
constexpr UINT kProperties = 40062;
constexpr UINT kAddAttributes = 416;

TEST_F(BusObjMenusTest, TheRowMenuOfARowWithAButtonExpandsAndCollapsesIt)
{
    CBusObjSrcWnd& grid = MakeGrid<CBusObjSrcWnd>("Order");
    const ROWCOL nLines = Row(grid, "Order.Lines");
    // A popup menu blocks until something is chosen, so the choices are queued before the clicks.
    // Each menu shown takes the next one: expand first, collapse second.
    CModalScript script;
    script.ChooseMenuItem(kExpand);
    script.ChooseMenuItem(kCollapse);
    grid.OnRButtonClickedRowCol(nLines, 1, 0, CPoint(5, 5));
    EXPECT_TRUE(grid.IsRowExpanded(nLines));
    // Once expanded, the quantity of the first line stands three rows below its parent: with the
    // parent in row 4 it would be in row 7. FindRowByValue returns a signed number, hence the
    // cast.
    EXPECT_EQ(grid.FindRowByValue("Order.Lines[0].Qty"), static_cast<long>(nLines) + 3);
    grid.OnRButtonClickedRowCol(nLines, 1, 0, CPoint(5, 5));
    EXPECT_FALSE(grid.IsRowExpanded(nLines));
    // A row without a button shows no menu.
    grid.OnRButtonClickedRowCol(Row(grid, "Order.Id"), 1, 0, CPoint(5, 5));
    EXPECT_EQ(script.GetMenus().size(), 2u);
}

TEST_F(BusObjMenusTest, ACaptionClickActivatesTheGridAndTheCaptionMenuOpensTheSheets)
{
    CBusObjSrcWnd& source = MakeGrid<CBusObjSrcWnd>("Order");
    CBusObjTmpWnd& temporary = MakeGrid<CBusObjTmpWnd>("Tmp");
    // Starts from an empty list, so that the comparison below sees only the sheets opened by the
    // two caption menus.
    s_host->m_sheets.clear();
    source.SelectRow(Row(source, "Order.Id"), true, false);
    source.OnNcLButtonDown(0, CPoint(60, 5));
    EXPECT_TRUE(source.IsActive());
    EXPECT_FALSE(temporary.IsActive());
    EXPECT_EQ(source.GetSelectedRanges().GetCount(), 0);
    EXPECT_EQ(m_canvas.m_nDeselects, 1);

    CModalScript script;
    script.ChooseMenuItem(kProperties);
    script.ChooseMenuItem(kAddAttributes);
    // The right clicks must come in the order of the queued choices: the source grid takes the
    // properties item, the temporary one the item that adds attributes. The right click also
    // activates its grid.
    source.OnNcRButtonDown(0, CPoint(60, 5));
    temporary.OnNcRButtonDown(0, CPoint(60, 5));
    EXPECT_TRUE(temporary.IsActive());
    EXPECT_EQ(s_host->m_sheets, (std::vector<std::string>{"properties:Order", "add:Tmp"}));
    const auto menus = script.GetMenus();
    ASSERT_EQ(menus.size(), 2u);
    // The temporary grid's caption menu has two entries more than the source grid's. At least one
    // of its items must contain the variable's name, which the loop looks for.
    EXPECT_EQ(menus[1].size(), menus[0].size() + 2);
    bool bNamed = false;
    for (const CString& strItem : menus[1])
        bNamed = bNamed || strItem.Find("Tmp") >= 0;
    EXPECT_TRUE(bNamed);
}

TEST_F(BusObjMenusTest, APressOnTheCaptionBarReachesTheCaptionAndDraggingItMovesTheWindow)
{
    CBusObjSrcWnd& grid = MakeGrid<CBusObjSrcWnd>("Order");
    QWidget* pWidget = grid.GetWidget();
    // The point lies three pixels below the frame's edge, inside the caption. Real Qt events are
    // sent here, so the path from widget to caption handler is tested too.
    const QPoint ptCaption(60, CBusObjSrcWnd::FrameWidth() + 3);
    QMouseEvent press(QEvent::MouseButtonPress, ptCaption, pWidget->mapToGlobal(ptCaption), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &press);
    EXPECT_TRUE(grid.IsActive());
    const QPoint ptMoved = ptCaption + QPoint(30, 20);
    // A move has no button of its own but must report the left one as held, or it would not count
    // as dragging.
    QMouseEvent move(QEvent::MouseMove, ptMoved, pWidget->mapToGlobal(ptMoved), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(pWidget, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, ptMoved, pWidget->mapToGlobal(ptMoved), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &release);
    // The window moves by the pointer's (30, 20), so ending at (40, 30) means it started at (10,
    // 10).
    EXPECT_EQ(pWidget->pos(), QPoint(40, 30));
    EXPECT_GT(m_canvas.m_nAnchorUpdates, 0);
}

TEST_F(BusObjMenusTest, ADoubleClickBelowTheRowsFitsTheColumnsAgain)
{
    CBusObjSrcWnd& grid = MakeGrid<CBusObjSrcWnd>("Order");
    const int nWidth = grid.GetColWidth(1);
    grid.SetColWidth(1, 1, 40);
    const CRect last = grid.CalcRectFromRowCol(grid.GetRowCount(), 1);
    // Aims 20 pixels under the last row, where no cell is hit. The narrowed column 1 must return
    // from 40 to its first width, over twice that of column 2.
    grid.DoLButtonDblClk(0, CPoint(last.left + 5, last.bottom + 20));
    EXPECT_EQ(grid.GetColWidth(1), nWidth);
    EXPECT_GT(nWidth, 2 * grid.GetColWidth(2));
}

} // namespace
