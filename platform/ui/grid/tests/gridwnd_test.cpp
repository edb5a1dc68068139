// The grid in a window, offscreen: editors, headers, clipboard, geometry.
#include <gridkit/cgridwnd.h>

#include <afx/cdc.h>
#include <afx/wingdi.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QClipboard>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Drives a grid window through Qt events and its own calls, then compares what the grid reports
// with what its Qt table holds or paints. The two count differently: grid rows and columns start
// at 1, with 0 for the headers, while model indexes and header sections start at 0, so grid cell
// (2, 3) is index (1, 2). The fixture's tests share a 20 by 4 grid that notes header clicks and
// the start and end of editing. The later tests build their own windows because they need grids
// with other overrides.
struct Recorder : CGridWnd {
    std::vector<std::pair<ROWCOL, ROWCOL>> clicks;
    int starts = 0;
    int ends = 0;
    BOOL OnLButtonClickedRowCol(ROWCOL r, ROWCOL c, UINT, CPoint) override
    {
        clicks.emplace_back(r, c);
        return TRUE;
    }
    // The count is raised before it is compared, so the answer is TRUE from the first call on and
    // the editing goes ahead.
    BOOL OnStartEditing(ROWCOL, ROWCOL) override { return ++starts > 0; }
    BOOL OnEndEditing(ROWCOL, ROWCOL) override { return ++ends > 0; }
};

class GridWnd : public testing::Test {
protected:
    // The parent comes first because the grid is created as its child. The closing round of events
    // lets the shown window and the new row and column counts settle before a test reads
    // positions. A failed ASSERT here makes GoogleTest skip the test body.
    void SetUp() override
    {
        parent = std::make_unique<CWnd>();
        ASSERT_TRUE(parent->CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 500, 400, nullptr, nullptr));
        ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 400), parent.get(), 100));
        parent->ShowWindow(SW_SHOW);
        grid.SetRowCount(20);
        grid.SetColCount(4);
        QApplication::processEvents();
    }
    // The cast is unchecked: it relies on the grid's widget being a QTableView.
    QTableView* Table() { return static_cast<QTableView*>(grid.GetGridWidget()); }

    // Declared before the grid, so it is destroyed after it: members go in reverse order, and the
    // grid ends while its parent window still exists.
    std::unique_ptr<CWnd> parent;
    Recorder grid;
};

TEST_F(GridWnd, EditorTextReachesTheGridAndIsStored)
{
    ASSERT_TRUE(grid.SetCurrentCell(2, 3));
    ASSERT_TRUE(grid.StartEditing());
    // The open editor is found as a child of the table, by its widget type. This works while one
    // such editor exists, which is why ended editors are flushed before another search.
    auto* editor = Table()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("typed");
    CString text;
    ASSERT_TRUE(grid.GetEditText(text));
    EXPECT_EQ(text, "typed");
    EXPECT_EQ(grid.GetValueRowCol(2, 3), ""); // not stored yet
    ASSERT_TRUE(grid.EndEditing());
    // The ended editor may still wait for its deferred deletion, which a plain processEvents call
    // does not carry out. Sending these events now is what lets the search below find no line
    // edit.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(grid.GetValueRowCol(2, 3), "typed");
    EXPECT_EQ(grid.starts, 1);
    EXPECT_EQ(grid.ends, 1);
    EXPECT_EQ(Table()->findChild<QLineEdit*>(), nullptr);
}

// A combo-box control that fills its list only when the list opens, or
// keeps it shut.
struct LateList : CGridComboBox {
    using CGridComboBox::CGridComboBox;
    // Called as the list is about to open. FALSE keeps it shut and leaves both output arguments
    // alone; TRUE hands over the three new items and the row to highlight.
    BOOL OnOpenList(ROWCOL, ROWCOL, CString& strChoiceList, int& nSelect) override
    {
        // Counted before the check, so a refused opening counts too: the test below expects 3
        // after two openings and one refusal.
        ++opened;
        if (!open)
            return FALSE;
        strChoiceList = "x\ny\nz";
        nSelect = select;
        return TRUE;
    }
    int opened = 0;
    bool open = true;
    // -1 names no row and leaves the highlight to the item that equals the cell's text; 0 and
    // above name a row of the new list.
    int select = -1;
};

TEST_F(GridWnd, AComboListIsFilledWhenItOpensAndMayStayShut)
{
    auto* control = new LateList(&grid, 52600);
    grid.RegisterControl(52600, control);
    // The value "y" is not in the stored list "old". It becomes an item only once the control
    // supplies its own list on opening.
    grid.SetStyleRange(CGridRange(1, 1), CGridStyle().SetControl(52600).SetChoiceList("old").SetValue("y"));
    grid.SetCurrentCell(1, 1);
    ASSERT_TRUE(grid.StartEditing());
    auto* combo = Table()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    // The editor starts with the one stored item, which shows that the control has not been asked
    // yet.
    EXPECT_EQ(combo->count(), 1);
    combo->showPopup();
    EXPECT_EQ(control->opened, 1);
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(2), "z");
    // The cell's text stays; the list highlights the item equal to it.
    EXPECT_EQ(combo->currentText(), "y");
    // The new list is x, y, z, so the cell's "y" is row 1.
    EXPECT_EQ(combo->view()->currentIndex().row(), 1);
    combo->hidePopup();
    // A row named by the control moves the highlight to "z" but must not change the text in the
    // editor, which is still "y".
    control->select = 2;
    combo->showPopup();
    EXPECT_EQ(combo->view()->currentIndex().row(), 2);
    EXPECT_EQ(combo->currentText(), "y");
    combo->hidePopup();
    control->open = false;
    // Emptied first so that a refill would show: the count would go back to 3 instead of staying
    // 0.
    combo->clear();
    combo->showPopup();
    EXPECT_EQ(control->opened, 3);
    EXPECT_EQ(combo->count(), 0) << "a list kept shut is not refilled";
    EXPECT_FALSE(combo->view()->isVisible());
}

TEST_F(GridWnd, ADropDownListTakesOnlyItsItemsAndStoresTheText)
{
    constexpr WORD kList = 40001;
    grid.RegisterControl(kList, new CGridComboBox(&grid, kList, CGridComboBox::Store::ListText));
    // The choice list starts with a line feed, which makes its first item an empty one: index 0 is
    // "", 1 is "private" and 2 is "final".
    grid.SetStyleRange(CGridRange(1, 1), CGridStyle().SetControl(kList).SetChoiceList("\nprivate\nfinal"));
    grid.SetStyleRange(CGridRange(1, 2), CGridStyle().SetControl(GRID_IDS_CTRL_COMBOBOX).SetChoiceList("a\nb"));
    ASSERT_TRUE(grid.SetCurrentCell(1, 1));
    ASSERT_TRUE(grid.StartEditing());
    auto* list = Table()->findChild<QComboBox*>();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isEditable());
    // Index 2 is "final". The text is stored, not the number, as the control was made with
    // Store::ListText.
    list->setCurrentIndex(2);
    ASSERT_TRUE(grid.EndEditing());
    // The first cell's list has to be gone before the next search for a QComboBox, which could
    // otherwise return the old, non-editable one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "final");
    EXPECT_EQ(grid.GetDisplayTextRowCol(1, 1), "final");

    // The combo box of GRID_IDS_CTRL_COMBOBOX still takes typed text.
    ASSERT_TRUE(grid.SetCurrentCell(1, 2));
    ASSERT_TRUE(grid.StartEditing());
    auto* combo = Table()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isEditable());
    grid.CancelEditing();
}

// The drop-down switch: on, a cell's list drops down as its editor opens,
// showing the cell's text; off, the editor opens with the list shut.
TEST_F(GridWnd, TheDropDownSwitchOpensTheListWithTheEditor)
{
    constexpr WORD kList = 40002;
    auto* control = new CGridComboBox(&grid, kList, CGridComboBox::Store::ListText);
    grid.RegisterControl(kList, control);
    // The range covers rows 1 and 2 of column 1. Its list has "Order" at index 1, which is the row
    // expected to be highlighted below.
    grid.SetStyleRange(CGridRange(1, 1, 2, 1), CGridStyle().SetControl(kList).SetChoiceList("any\nOrder\nItem"));
    grid.SetValueRange(CGridRange(1, 1), "Order");
    EXPECT_FALSE(control->IsDropDownOnOpen());
    // On first, then off, so the second round also shows that the switch can be taken back on a
    // control that has already been used.
    for (const bool bOnOpen : {true, false}) {
        control->SetDropDownOnOpen(bOnOpen);
        ASSERT_TRUE(grid.SetCurrentCell(1, 1));
        ASSERT_TRUE(grid.StartEditing());
        auto* combo = Table()->findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        // The list need not be open when StartEditing returns, so several rounds of events pass
        // first. The round with the switch off waits just as long, so a list that opened late
        // would be noticed there too.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(combo->view()->isVisible(), bOnOpen) << "switch " << bOnOpen;
        EXPECT_EQ(combo->currentText(), "Order");
        if (bOnOpen) {
            EXPECT_EQ(combo->view()->currentIndex().row(), 1) << "the cell's item highlighted";
            // The popup is closed before the editing is cancelled, so that no open list is left
            // over when the editor goes.
            combo->hidePopup();
        }
        grid.CancelEditing();
        // Removes this round's editor, so that the next round's search finds the new combo box.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(grid.GetValueRowCol(1, 1), "Order") << "opening the list changes nothing";
    }
}

TEST_F(GridWnd, PasswordEditorMasksInput)
{
    grid.SetStyleRange(CGridRange(1, 1), CGridStyle().SetControl(GRID_IDS_CTRL_PASSWORD).SetValue("secret"));
    grid.SetCurrentCell(1, 1);
    ASSERT_TRUE(grid.StartEditing());
    auto* editor = Table()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->echoMode(), QLineEdit::Password);
    grid.CancelEditing();
    // The model masks the text as well, not just the editor: the six letters of the value come out
    // as six asterisks.
    EXPECT_EQ(Table()->model()->data(Table()->model()->index(0, 0)).toString(), "******");
}

TEST_F(GridWnd, HeaderClickReachesTheOwner)
{
    QHeaderView* header = Table()->horizontalHeader();
    // Section 2 of the header is grid column 3. The point lies five pixels inside the section,
    // away from its boundary, where a press could start a resize.
    const QPoint at(header->sectionViewportPosition(2) + 5, header->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, header->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // Sent to the header's viewport, the widget that receives a header's mouse input. Press and
    // release together must make exactly one click.
    QApplication::sendEvent(header->viewport(), &press);
    QApplication::sendEvent(header->viewport(), &release);
    ASSERT_EQ(grid.clicks.size(), 1u);
    // Row 0 stands for the column header, and section 2 comes back as column 3.
    EXPECT_EQ(grid.clicks[0], std::make_pair(ROWCOL{0}, ROWCOL{3}));
}

TEST_F(GridWnd, HitTestAndCellRectsAgree)
{
    // One case each for a column header, a row header and a data cell. All three rows are near the
    // top, where they are in view without scrolling.
    for (auto [row, col] : {std::pair<ROWCOL, ROWCOL>{0, 2}, {3, 0}, {4, 2}}) {
        const CRect rect = grid.CalcRectFromRowCol(row, col);
        ASSERT_GT(rect.Width(), 0);
        // 99 lies outside the 20 by 4 grid, so a hit test that left the outputs unwritten would
        // fail the comparisons below.
        ROWCOL r = 99;
        ROWCOL c = 99;
        const int hit = grid.HitTest(rect.CenterPoint(), &r, &c);
        EXPECT_EQ(hit, row == 0 || col == 0 ? GRID_HT_HEADER : GRID_HT_CELL);
        EXPECT_EQ(r, row);
        EXPECT_EQ(c, col);
    }
}

TEST_F(GridWnd, CopyAndPasteGoThroughTheClipboard)
{
    grid.SetValueRange(CGridRange(1, 1), "a");
    grid.SetValueRange(CGridRange(1, 2), "b");
    grid.SelectRange(CGridRange(1, 1, 1, 2));
    ASSERT_TRUE(grid.Copy());
    // Cells are parted by a tab, and the row ends with a line feed even though it is the last one.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "a\tb\n");
    grid.ClearSelection();
    // The copied block has two cells in one row. Its top left goes to the current cell (5, 3), so
    // "b" lands in column 4, the last column.
    grid.SetCurrentCell(5, 3);
    ASSERT_TRUE(grid.Paste());
    EXPECT_EQ(grid.GetValueRowCol(5, 3), "a");
    EXPECT_EQ(grid.GetValueRowCol(5, 4), "b");
}

TEST_F(GridWnd, SelectionShowsInTheTable)
{
    grid.SelectRange(CGridRange(2, 2, 3, 3));
    grid.SelectRange(CGridRange(6, 1));
    // Index (2, 2) is grid cell (3, 3), the far corner of the first range; index (5, 0) is the
    // single cell (6, 1).
    EXPECT_TRUE(Table()->selectionModel()->isSelected(Table()->model()->index(2, 2)));
    EXPECT_TRUE(Table()->selectionModel()->isSelected(Table()->model()->index(5, 0)));
    EXPECT_EQ(grid.GetSelectedRanges().GetCount(), 2);
}

TEST_F(GridWnd, LargeGridHasNoWidgetPerCell)
{
    // Counts the widgets the table already has, such as its headers and scroll bars, so that the
    // later count shows just what the cells added.
    const int before = static_cast<int>(Table()->findChildren<QWidget*>().size());
    grid.SetRowCount(100000);
    // Steps of 997 put values in 101 rows, from 1 to 99701, spread over the whole height without
    // filling every row.
    for (ROWCOL r = 1; r <= 100000; r += 997)
        grid.SetValueRange(CGridRange(r, 1), static_cast<long>(r));
    Table()->scrollToBottom();
    QApplication::processEvents();
    // repaint paints at once, so widgets created while painting the rows at the bottom are part of
    // the count that follows.
    Table()->viewport()->repaint();
    EXPECT_EQ(static_cast<int>(Table()->findChildren<QWidget*>().size()), before);
    EXPECT_EQ(Table()->model()->rowCount(), 100000);
}

TEST_F(GridWnd, EmptyAreaBesideTheCellsIsNoHit)
{
    // Two rows leave free space below the cells in the 400 pixel high window; the four columns
    // must leave some at the right as well.
    grid.SetRowCount(2);
    QApplication::processEvents();
    const CRect last = grid.CalcRectFromRowCol(2, 4);
    const CRect area = grid.GetGridRect();
    // Both test points have to lie inside the grid's area. Otherwise they would miss because they
    // are outside the grid, not because the area holds no cell.
    ASSERT_LT(last.bottom + 5, area.bottom);
    ASSERT_LT(last.right + 5, area.right);
    EXPECT_EQ(grid.HitTest(CPoint(last.CenterPoint().x, last.bottom + 5)), GRID_HT_NOHIT) << "below the last row";
    EXPECT_EQ(grid.HitTest(CPoint(last.right + 5, last.CenterPoint().y)), GRID_HT_NOHIT) << "right of the last column";
    EXPECT_EQ(grid.HitTest(last.CenterPoint()), GRID_HT_CELL);
}

// The grid's area is what its cells can use: columns that share it out
// need no horizontal scroll bar, also beside a vertical one.
TEST_F(GridWnd, ColumnsSharingTheGridAreaNeedNoHorizontalScrollBar)
{
    // Sixty rows do not fit the window's height, which brings up the vertical scroll bar that
    // takes width from the columns.
    grid.SetRowCount(60);
    QApplication::processEvents();
    ASSERT_TRUE(Table()->verticalScrollBar()->isVisible());
    const CRect area = grid.GetGridRect();
    EXPECT_LE(area.Width(), Table()->width() - Table()->verticalScrollBar()->width());
    // Column 0 is the row header. Its width comes off first, as it shares the same area.
    int nLeft = area.Width() - grid.GetColWidth(0);
    for (ROWCOL nCol = 1; nCol <= 4; ++nCol) {
        // Each column takes an equal part of what is left, and the last one takes the remainder,
        // so rounding loses no pixel. With 430 left, the widths are 107, 107, 108 and 108.
        const int nWidth = nCol < 4 ? nLeft / (5 - static_cast<int>(nCol)) : nLeft;
        grid.SetColWidth(nCol, nCol, nWidth);
        nLeft -= nWidth;
    }
    QApplication::processEvents();
    // A maximum of 0 means there is nothing to scroll sideways: the four columns and the row
    // header fit beside the vertical bar.
    EXPECT_EQ(Table()->horizontalScrollBar()->maximum(), 0);
}

} // namespace

namespace {

// Header texts too long for their sections end in an ellipsis, whatever the
// font the header cell sets (here bold, wider than the header's own), rather
// than being cut through a letter; clear lines set the header cells apart.
TEST_F(GridWnd, HeaderTextsFitTheirSectionsAndLinesSeparateThem)
{
    const char* heads[] = {"Window", "Tab", "Sub Topic", "File URL"};
    const int widths[] = {60, 40, 45, 183};
    for (ROWCOL c = 1; c <= 4; ++c) {
        // Row 0 holds the column headers, so the bold font is set on the header cell itself and
        // must be the one used to shorten its text.
        grid.SetStyleRange(CGridRange(0, c), CGridStyle().SetValue(heads[c - 1]).SetFont(CGridFont().SetBold(TRUE)));
        grid.SetColWidth(c, c, widths[c - 1]);
    }
    QApplication::processEvents();
    QHeaderView* header = Table()->horizontalHeader();
    const QImage image = header->viewport()->grab().toImage();
    const int height = image.height();
    ASSERT_GT(height, 10);
    const auto lightness = [&](int x, int y) { return image.pixelColor(x, y).lightness(); };
    // The background beside the last text, row by row (the header has a gradient).
    const int blank = header->sectionViewportPosition(3) + header->sectionSize(3) - 10;
    // Each section is checked from its pixels: enough dark ones to be a text, none right before
    // the edge, and a line along the right and bottom sides.
    for (int section = 0; section < 4; ++section) {
        const int left = header->sectionViewportPosition(section);
        // The last pixel column of the section, where the dividing line is expected. The text
        // loops stop before it, so that the line is not taken for text.
        const int right = left + header->sectionSize(section) - 1;
        int text = 0;
        int atTheEdge = 0;
        for (int y = 2; y < height - 2; ++y) {
            for (int x = left; x < right; ++x)
                text += lightness(x, y) < 110;
            // Looks at the two pixel columns just left of the line. A letter cut off at the edge
            // would leave dark pixels here, while an ellipsis ends before them.
            for (int x = right - 2; x < right; ++x)
                atTheEdge += lightness(x, y) < 110;
        }
        EXPECT_GT(text, 20) << heads[section] << " shows no text";
        EXPECT_EQ(atTheEdge, 0) << heads[section] << " runs into the section's edge";
        int lineMissing = 0;
        // A row counts as missing unless the line is at least 48 darker than the background at the
        // same height: beside a background of 240 it must be 192 or less. Comparing row by row
        // keeps the gradient out of the result.
        for (int y = 3; y < height - 3; ++y)
            lineMissing += lightness(right, y) > lightness(blank, y) - 48;
        EXPECT_EQ(lineMissing, 0) << "no line after " << heads[section];
        // The bottom line is compared with the background at half height, because the bottom row
        // of the blank spot is part of that line itself.
        EXPECT_LE(lightness(left + 2, height - 1), lightness(blank, height / 2) - 48)
            << "no line under " << heads[section];
    }
}

} // namespace

namespace {

// A cell control with a 16-pixel button child at the cell's left and its
// text to the right of it.
struct ButtonChild : CGridChild {
    using CGridChild::CGridChild;
    // Fills the rectangle last given by SetRect. The plain blue is the colour the paint test looks
    // for.
    void Draw(CDC* pDC, BOOL) override { pDC->FillSolidRect(&m_rect, RGB(0, 0, 255)); }
};

// An edit control that reserves 20 pixels at the left. GetCellRect, AddBorders and OnInitChildren
// have to agree on them: the text starts after them, fitting adds them, and the button lies within
// them.
struct ButtonEdit : CGridEditControl {
    ButtonEdit(CGridCore* pGrid, WORD nID) : CGridEditControl(pGrid, nID) { AddChild(new ButtonChild(this)); }
    using CGridControl::GetCellRect;
    CRect GetCellRect(ROWCOL, ROWCOL, const CRect& rect, const CGridStyle*) override
    {
        // Twenty pixels are the button's 16 with a gap of 2 on either side. The editor is placed
        // in this rectangle too.
        return CRect(rect.left + 20, rect.top, rect.right, rect.bottom);
    }
    // Without this addition a column fitted to the text would be 20 pixels too narrow for text and
    // button together.
    CSize AddBorders(CSize size, const CGridStyle&) override { return CSize(size.cx + 20, size.cy); }
    // Places the button from the cell's rectangle: a cell starting at x = 100 has it from 102 to
    // 118, and its text from 120.
    void OnInitChildren(ROWCOL, ROWCOL, const CRect& rect) override
    {
        GetChildren().front()->SetRect(CRect(rect.left + 2, rect.top + 2, rect.left + 18, rect.top + 18));
    }
};

struct ButtonGrid : CGridWnd {
    std::vector<std::pair<ROWCOL, ROWCOL>> buttons;
    BOOL OnClickedButtonRowCol(ROWCOL r, ROWCOL c) override
    {
        buttons.emplace_back(r, c);
        return TRUE;
    }
};

} // namespace

TEST_F(GridWnd, HiddenHeadersRowsAndTheDefaultRowHeight)
{
    // Row 0 and column 0 are the headers, so hiding them hides the table's header widgets rather
    // than data rows.
    grid.HideRows(0, 0);
    grid.HideCols(0, 0);
    grid.HideRows(5, 6);
    grid.SetDefaultRowHeight(20);
    QApplication::processEvents();
    EXPECT_FALSE(Table()->horizontalHeader()->isVisible());
    EXPECT_FALSE(Table()->verticalHeader()->isVisible());
    EXPECT_TRUE(grid.IsRowHidden(5));
    // Table row 4 is grid row 5, the first hidden one, and table row 3 is grid row 4, just before
    // it.
    EXPECT_TRUE(Table()->isRowHidden(4));
    EXPECT_FALSE(Table()->isRowHidden(3));
    EXPECT_EQ(grid.GetRowHeight(3), 20);
    EXPECT_EQ(Table()->rowHeight(2), 20);
    // Table row 23 is grid row 24, which did not exist when the default height was set, so new
    // rows must take that height as well.
    grid.SetRowCount(25);
    EXPECT_EQ(Table()->rowHeight(23), 20);
    // The data rows now start at the table's top left.
    const CRect first = grid.CalcRectFromRowCol(1, 1);
    // The cell's rectangle is in the table's coordinates, not the viewport's. With both headers
    // hidden, the first cell starts exactly where the viewport does.
    EXPECT_EQ(first.left, Table()->viewport()->x());
    EXPECT_EQ(first.top, Table()->viewport()->y());
    grid.HideRows(0, 0, FALSE);
    EXPECT_TRUE(Table()->horizontalHeader()->isVisible());
}

TEST_F(GridWnd, AnUnderlinedFontReachesTheTableAndCanBeTakenOffAgain)
{
    grid.SetStyleRange(CGridRange(1, 1), CGridStyle().SetValue("marked").SetFont(CGridFont().SetUnderline(TRUE)));
    const QModelIndex cell = Table()->model()->index(0, 0);
    EXPECT_TRUE(Table()->model()->data(cell, Qt::FontRole).value<QFont>().underline());
    // An underline set to FALSE is not the same as one left unset: the style still counts as
    // stating it, which lets it override an earlier TRUE. The last two checks tell the two apart.
    grid.SetStyleRange(CGridRange(1, 1), CGridStyle().SetFont(CGridFont().SetUnderline(FALSE)));
    EXPECT_FALSE(Table()->model()->data(cell, Qt::FontRole).value<QFont>().underline());
    EXPECT_FALSE(grid.ComposeStyleRowCol(1, 1).GetFont().GetUnderline());
    EXPECT_TRUE(grid.ComposeStyleRowCol(1, 1).GetFont().GetIncludeUnderline());
}

TEST_F(GridWnd, ACellIsMeasuredInTheFontItIsDrawnIn)
{
    // The margins the delegate keeps above and below a cell's text.
    constexpr int kMargins = 6;
    // From no font at all to one with face, size, italic and underline. The sizes are far enough
    // apart for neighbouring entries to differ in height.
    const CGridFont fonts[] = {CGridFont(), CGridFont().SetSize(24), CGridFont().SetSize(6).SetBold(TRUE),
                               CGridFont().SetFaceName("DejaVu Serif").SetSize(18).SetItalic(TRUE).SetUnderline(TRUE)};
    int previous = 0;
    for (const CGridFont& font : fonts) {
        grid.SetStyleRange(CGridRange(1, 1), CGridStyle().SetValue("Tall text").SetFont(font));
        const QVariant drawn = Table()->model()->data(Table()->model()->index(0, 0), Qt::FontRole);
        // The model may give no font for a cell that sets none, and a given one may leave
        // attributes open. Resolving against the table's font fills these in, which gives the font
        // the cell is drawn with.
        const QFont resolved = drawn.isValid() ? drawn.value<QFont>().resolve(Table()->font()) : Table()->font();
        EXPECT_EQ(grid.CalcCellTextHeight(1, 1), QFontMetrics(resolved).height() + kMargins)
            << resolved.toString().toStdString();
        // Each height must differ from the one before it, so a height kept from the previous font
        // would fail; the starting 0 lets the first entry pass.
        EXPECT_NE(grid.CalcCellTextHeight(1, 1), previous);
        previous = grid.CalcCellTextHeight(1, 1);
    }
}

TEST_F(GridWnd, CoveredCellsSpanInTheTableAndTipsShowTheAttribute)
{
    grid.SetStyleRange(CGridRange(1, 1),
                       CGridStyle().SetValue("title").SetUserAttribute(GRID_IDS_UA_TOOLTIPTEXT, "the title"));
    ASSERT_TRUE(grid.SetCoveredCellsRowCol(1, 1, 1, 2));
    // Cells (1, 1) to (1, 2) are covered by the first: two columns wide and one row high in the
    // table.
    EXPECT_EQ(Table()->columnSpan(0, 0), 2);
    EXPECT_EQ(Table()->rowSpan(0, 0), 1);
    const QModelIndex title = Table()->model()->index(0, 0);
    // The attribute alone shows no tip; the tips have to be enabled for the grid first.
    EXPECT_FALSE(Table()->model()->data(title, Qt::ToolTipRole).isValid());
    grid.EnableCellTips();
    EXPECT_EQ(Table()->model()->data(title, Qt::ToolTipRole).toString(), "the title");
    EXPECT_FALSE(Table()->model()->data(Table()->model()->index(1, 0), Qt::ToolTipRole).isValid());
    // Removing all rows also removes the covered range, so the new row 1 starts with single cells
    // instead of inheriting the old span.
    grid.SetRowCount(0);
    grid.SetRowCount(3);
    EXPECT_EQ(Table()->columnSpan(0, 0), 1);
}

// The grid lines the delegate fills lie where the view itself would stroke
// them: a style answers the lines' colour red to the grid's own lines and blue
// to the view's, so that with the view's lines drawn over them every red
// pixel of the grid's alone must turn blue, and no blue pixel be new.
class GridLineColours : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override
    {
        if (hint != SH_Table_GridLineColor)
            return QProxyStyle::styleHint(hint, option, widget, answer);
        // Without m_bAlternate the count is not even touched and the answer stays red. With it,
        // the first question gets red and the second blue, so the test depends on the grid asking
        // before the view, and on each asking once per painting.
        const bool view = m_bAlternate && (++m_nAsked % 2) == 0;
        return static_cast<int>(view ? qRgb(0, 0, 255) : qRgb(255, 0, 0));
    }
    bool m_bAlternate = false;
    // Mutable because styleHint is const but has to count its calls.
    mutable int m_nAsked = 0;
};

TEST_F(GridWnd, GridLinesLieWhereTheViewWouldDrawThem)
{
    struct Case {
        const char* what;
        void (*arrange)(CGridWnd&);
    };
    // The cases build on each other, as all of them arrange the same grid: the last one hides row
    // 4 and column 2 while the covered cells of the second are still there.
    const Case cases[] = {
        {"headers shown, texts and check boxes",
         [](CGridWnd& g) {
             g.SetValueRange(CGridRange(1, 1), "text");
             g.SetStyleRange(CGridRange(2, 2), CGridStyle().SetControl(GRID_IDS_CTRL_CHECKBOX).SetValue("1"));
         }},
        {"covered cells", [](CGridWnd& g) { ASSERT_TRUE(g.SetCoveredCellsRowCol(2, 1, 3, 3)); }},
        {"no headers, a hidden row and column",
         [](CGridWnd& g) {
             g.HideRows(0, 0);
             g.HideCols(0, 0);
             g.HideRows(4, 4);
             g.HideCols(2, 2);
         }},
    };
    auto* style = new GridLineColours;
    // setStyle does not take ownership of a style, so the table is made its parent and deletes it.
    style->setParent(Table());
    Table()->setStyle(style);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange(grid);
        QApplication::processEvents();
        // First picture: the view strokes no lines, so every red pixel is one the grid drew
        // itself.
        Table()->setGridStyle(Qt::NoPen);
        style->m_bAlternate = false;
        const QImage own = Table()->viewport()->grab().toImage();
        Table()->setGridStyle(Qt::SolidLine);
        style->m_bAlternate = true;
        // Set back right before the second picture, so that its first question is again the grid's
        // and gets red.
        style->m_nAsked = 0;
        const QImage both = Table()->viewport()->grab().toImage();
        Table()->setGridStyle(Qt::NoPen);
        ASSERT_EQ(own.size(), both.size());
        int lines = 0;
        int missing = 0;
        int extra = 0;
        for (int y = 0; y < own.height(); ++y)
            for (int x = 0; x < own.width(); ++x) {
                // A pixel red in the first picture and blue in the second is a line both draw. One
                // that is not blue in the second is extra, and one that is blue without having
                // been red is missing.
                const bool ours = own.pixel(x, y) == qRgb(255, 0, 0);
                const bool views = both.pixel(x, y) == qRgb(0, 0, 255);
                lines += ours ? 1 : 0;
                missing += (views && !ours) ? 1 : 0;
                extra += (ours && !views) ? 1 : 0;
            }
        // Without a minimum, a grid that drew no lines while the view drew none either would pass
        // the two checks below.
        EXPECT_GT(lines, own.width()) << "lines are drawn";
        EXPECT_EQ(missing, 0) << "pixels of the view's lines the grid left out";
        EXPECT_EQ(extra, 0) << "pixels the grid drew where the view draws no line";
    }
}

// A cell's text lands on the pixels QPainter::drawText(rect, flags) gives it,
// in every alignment, elided or not, drawn for the first time or again.
TEST_F(GridWnd, CellTextsLieWhereDrawTextPutsThem)
{
    struct Case {
        UINT horizontal;
        UINT vertical;
        const char* text;
        int size; // points; 0: the grid's font
    };
    const Case cases[] = {
        {DT_LEFT, DT_TOP, "String", 0},
        {DT_CENTER, DT_VCENTER, "String", 0},
        {DT_RIGHT, DT_BOTTOM, "String", 0},
        {DT_RIGHT, DT_VCENTER, "a text too long for its narrow column of the grid", 0},
        {DT_LEFT, DT_VCENTER, "Wide", 16},
        {DT_CENTER, DT_BOTTOM, "A1", 7},
    };
    grid.SetColWidth(1, 4, 110);
    // The fixed height leaves room above and below the text, so that top, centre and bottom
    // alignment differ.
    grid.SetRowHeight(1, 20, 26);
    // Makes cell (1, 4) the current one, away from the cells compared, whose pictures must not
    // contain a focus mark.
    Table()->setCurrentIndex(Table()->model()->index(0, 3));
    Table()->scrollToTop();
    // The side margin Qt's item views keep around a text: the style's focus frame margin and one
    // pixel more.
    const int margin = Table()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Table()) + 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CGridStyle style;
        style.SetValue(c.text).SetHorizontalAlignment(c.horizontal).SetVerticalAlignment(c.vertical);
        // A size of 0 sets no font, and a font set earlier on these cells would stay. The sized
        // cases therefore stand last.
        if (c.size > 0)
            style.SetFont(CGridFont().SetSize(c.size));
        // Two rows of the same text: the second is drawn from the first's layout.
        grid.SetStyleRange(CGridRange(2, 2, 3, 2), style);
        QApplication::processEvents();
        const QImage shown = Table()->viewport()->grab().toImage();
        // Table rows 1 and 2 are the grid rows 2 and 3 just written.
        for (int row : {1, 2}) {
            const QModelIndex index = Table()->model()->index(row, 1);
            const QRect rect = Table()->visualRect(index);
            // A cell partly out of view would be copied with blank pixels and fail for a reason
            // that has nothing to do with its text.
            ASSERT_TRUE(Table()->viewport()->rect().contains(rect));
            const QImage cell = shown.copy(rect);
            // The background as painted (the viewport's, or none).
            QImage expected(cell.size(), cell.format());
            // The top left pixel stands for the whole background, which holds while the background
            // is one colour and the text stays out of that corner.
            expected.fill(cell.pixelColor(0, 0));
            QPainter painter(&expected);
            const QVariant font = index.data(Qt::FontRole);
            painter.setFont(font.isValid() ? font.value<QFont>().resolve(Table()->font()) : Table()->font());
            painter.setPen(Table()->palette().color(QPalette::Text));
            const QRect textRect = QRect(QPoint(0, 0), rect.size()).adjusted(margin, 0, -margin, 0);
            const int flags = index.data(Qt::TextAlignmentRole).toInt();
            // The text is shortened to the width inside the margins; a text that fits comes back
            // unchanged.
            const QString text =
                painter.fontMetrics().elidedText(QString::fromLatin1(c.text), Qt::ElideRight, textRect.width());
            painter.drawText(textRect, flags | Qt::TextSingleLine, text);
            painter.end();
            // The pictures are compared pixel by pixel, so a shift by one pixel fails.
            EXPECT_EQ(cell, expected) << "row " << row;
        }
    }
}

TEST_F(GridWnd, CheckBoxesShowTheirStateAlsoUnderIdsOfTheirOwn)
{
    constexpr WORD kOwnCheckBox = 7001;
    // The second control has its own id, so its check state must follow from the kind of control
    // and not from the built-in id.
    grid.RegisterControl(kOwnCheckBox, new CGridCheckBox(&grid, kOwnCheckBox));
    grid.SetStyleRange(CGridRange(1, 1), CGridStyle().SetControl(GRID_IDS_CTRL_CHECKBOX).SetValue("1"));
    grid.SetStyleRange(CGridRange(1, 2), CGridStyle().SetControl(kOwnCheckBox).SetValue("1"));
    grid.SetStyleRange(CGridRange(1, 3), CGridStyle().SetControl(kOwnCheckBox).SetValue("0"));
    QAbstractItemModel* model = Table()->model();
    EXPECT_EQ(model->data(model->index(0, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model->data(model->index(0, 1), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model->data(model->index(0, 2), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // Cell (1, 4) has no check box. Its answer must be no state at all, as an unchecked one would
    // make Qt draw an empty box.
    EXPECT_FALSE(model->data(model->index(0, 3), Qt::CheckStateRole).isValid());
}

TEST(GridWndControls, ChildrenAndTheTextRectOfACellControl)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
    ButtonGrid grid;
    ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent, 100));
    parent.ShowWindow(SW_SHOW);
    grid.SetRowCount(3);
    grid.SetColCount(2);
    grid.RegisterControl(7001, new ButtonEdit(&grid, 7001));
    grid.SetStyleRange(CGridRange(2, 1), CGridStyle().SetControl(7001).SetValue("text"));
    grid.SetColWidth(1, 1, 150);
    QApplication::processEvents();
    auto* table = static_cast<QTableView*>(grid.GetGridWidget());

    // The editor sits in the text rectangle, right of the button.
    ASSERT_TRUE(grid.SetCurrentCell(2, 1));
    ASSERT_TRUE(grid.StartEditing());
    QApplication::processEvents();
    auto* editor = table->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The 20 pixels come from ButtonEdit::GetCellRect, so the editor leaves the button uncovered.
    EXPECT_EQ(editor->geometry().left(), table->visualRect(table->model()->index(1, 0)).left() + 20);
    grid.CancelEditing();

    // A click on the button reaches the grid as the cell's button; a click
    // on the text does not.
    const CRect cell = grid.CalcRectFromRowCol(2, 1);
    // The grid's rectangles are in the table's coordinates, while mouse events go to its viewport,
    // so the point is converted first; with headers shown the two differ.
    auto click = [&](CPoint pt) {
        const QPoint at = table->viewport()->mapFrom(table, QPoint(pt.x, pt.y));
        QMouseEvent press(QEvent::MouseButtonPress, at, table->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, table->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &release);
    };
    // Eight pixels in from the left and the top is inside the button, which spans 2 to 18 both
    // ways.
    click(CPoint(cell.left + 8, cell.top + 8));
    ASSERT_EQ(grid.buttons.size(), 1u);
    EXPECT_EQ(grid.buttons[0], std::make_pair(ROWCOL{2}, ROWCOL{1}));
    // Sixty pixels in is past the button and over the text, so the count must stay at 1.
    click(CPoint(cell.left + 60, cell.top + 8));
    EXPECT_EQ(grid.buttons.size(), 1u);

    // Painted, the button shows at the cell's left.
    const QImage picture = table->viewport()->grab().toImage();
    const QRect visual = table->visualRect(table->model()->index(1, 0));
    EXPECT_EQ(picture.pixelColor(visual.left() + 8, visual.top() + 8), QColor(0, 0, 255));
    EXPECT_NE(picture.pixelColor(visual.left() + 40, visual.top() + 8), QColor(0, 0, 255));

    // Fitting the column counts the button's room.
    grid.ResizeColWidthsToFit(CGridRange().SetCols(1, 1));
    const int fitted = grid.GetColWidth(1);
    grid.SetStyleRange(CGridRange(2, 1), CGridStyle().SetControl(GRID_IDS_CTRL_EDIT));
    grid.ResizeColWidthsToFit(CGridRange().SetCols(1, 1));
    // Both fits measure the same text, as the second style changes just the control. The
    // difference is therefore the 20 pixels from AddBorders.
    EXPECT_EQ(fitted, grid.GetColWidth(1) + 20);
    grid.DestroyWindow();
}

namespace {

// Two children: an arrow at the cell's right edge and a picture button at
// its left; the control records which one was clicked.
struct TwoChildEdit : CGridEditControl {
    CGridChild* pClicked = nullptr;
    // The children are created by the member initializers, after the base class and before the
    // constructor body, so both pointers are valid when they are added there.
    CGridArrowButtonChild* pArrow = new CGridArrowButtonChild(this);
    ButtonChild* pLeft = new ButtonChild(this);
    TwoChildEdit(CGridCore* pGrid, WORD nID) : CGridEditControl(pGrid, nID)
    {
        AddChild(pLeft);
        AddChild(pArrow);
    }
    void OnInitChildren(ROWCOL, ROWCOL, const CRect& rect) override
    {
        pLeft->SetRect(CRect(rect.left + 2, rect.top + 2, rect.left + 18, rect.top + 18));
        // The arrow is 15 pixels wide, from 16 to 1 before the right edge, and one pixel short of
        // the cell at top and bottom.
        pArrow->SetRect(CRect(rect.right - 16, rect.top + 1, rect.right - 1, rect.bottom - 1));
    }
    using CGridControl::OnClickedButton;
    // Takes the click without passing it on, which is why the grid's own button list stays empty
    // in the test.
    void OnClickedButton(CGridChild* pChild) override { pClicked = pChild; }
};

// Selected cells drawn dark blue with white text, without the table's highlight.
struct ColouredSelectionGrid : CGridWnd {
    // Changes the style used for drawing, so the colours follow the selection without being stored
    // in the cells.
    void OnGetDrawStyle(ROWCOL nRow, ROWCOL nCol, CGridStyle& style) override
    {
        if (IsCellSelected(nRow, nCol))
            style.SetInterior(RGB(0, 0, 160)).SetTextColor(RGB(255, 255, 255));
    }
    BOOL HighlightsSelection() const override { return FALSE; }
};

// Clicks at a point given in the table's coordinates, as CalcRectFromRowCol returns them, by
// converting it and sending press and release to the viewport.
void ClickAt(QTableView* table, CPoint pt)
{
    const QPoint at = table->viewport()->mapFrom(table, QPoint(pt.x, pt.y));
    QMouseEvent press(QEvent::MouseButtonPress, at, table->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, table->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &release);
}

} // namespace

// The edit cell with a button at its right: the editor keeps left of the
// button, a click on the button reaches the grid, one on the text does not.
TEST(GridWndControls, AButtonEditHasItsButtonAtTheRight)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
    ButtonGrid grid;
    ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent, 100));
    parent.ShowWindow(SW_SHOW);
    grid.SetRowCount(2);
    grid.SetColCount(1);
    grid.RegisterControl(7002, new CGridButtonEdit(&grid, 7002));
    grid.SetStyleRange(CGridRange(1, 1), CGridStyle().SetControl(7002).SetValue("64 MB"));
    grid.SetColWidth(1, 1, 150);
    QApplication::processEvents();
    auto* table = static_cast<QTableView*>(grid.GetGridWidget());
    const QRect visual = table->visualRect(table->model()->index(0, 0));

    ASSERT_TRUE(grid.SetCurrentCell(1, 1));
    ASSERT_TRUE(grid.StartEditing());
    QApplication::processEvents();
    auto* editor = table->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // QRect::right() is the last pixel inside, so the right-hand side is the button's first pixel:
    // for a cell ending at 149 and a button 16 wide, that is 134.
    EXPECT_LE(editor->geometry().right(), visual.right() - CGridButtonEdit::kButtonWidth + 1);
    grid.CancelEditing();

    const CRect cell = grid.CalcRectFromRowCol(1, 1);
    // First the text, where nothing may be reported, then a point six pixels from the right edge,
    // inside the button.
    ClickAt(table, CPoint(cell.left + 20, cell.top + 8));
    EXPECT_TRUE(grid.buttons.empty());
    ClickAt(table, CPoint(cell.right - 6, cell.top + 8));
    ASSERT_EQ(grid.buttons.size(), 1u);
    EXPECT_EQ(grid.buttons[0], std::make_pair(ROWCOL{1}, ROWCOL{1}));
    grid.DestroyWindow();
}

TEST(GridWndControls, AClickNamesItsChildAndTheArrowDrawsAButtonFace)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
    ButtonGrid grid;
    ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent, 100));
    parent.ShowWindow(SW_SHOW);
    grid.SetRowCount(3);
    grid.SetColCount(2);
    auto* control = new TwoChildEdit(&grid, 7002);
    grid.RegisterControl(7002, control);
    grid.SetStyleRange(CGridRange(1, 1), CGridStyle().SetControl(7002).SetValue("text"));
    grid.SetColWidth(1, 1, 150);
    QApplication::processEvents();
    auto* table = static_cast<QTableView*>(grid.GetGridWidget());

    const CRect cell = grid.CalcRectFromRowCol(1, 1);
    // Eight pixels from the right edge is inside the arrow's 16 to 1; eight from the left is
    // inside the other child's 2 to 18.
    ClickAt(table, CPoint(cell.right - 8, cell.top + 8));
    EXPECT_EQ(control->pClicked, control->pArrow);
    ClickAt(table, CPoint(cell.left + 8, cell.top + 8));
    EXPECT_EQ(control->pClicked, control->pLeft);
    // The override took the click: the grid heard no button.
    EXPECT_TRUE(grid.buttons.empty());

    const QImage picture = table->viewport()->grab().toImage();
    const QRect visual = table->visualRect(table->model()->index(0, 0));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // The point is close to the arrow button's upper left corner, inside its edge but clear of the
    // arrow in the middle. The colour is taken apart because a COLORREF keeps red in its lowest
    // byte, unlike Qt's packed colours.
    EXPECT_EQ(picture.pixelColor(visual.right() - 13, visual.top() + 4),
              QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
    grid.DestroyWindow();
}

TEST(GridWndControls, SelectedCellsShowTheirDrawStyleWhenTheGridColoursTheSelection)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
    ColouredSelectionGrid grid;
    ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent, 100));
    parent.ShowWindow(SW_SHOW);
    grid.SetRowCount(3);
    grid.SetColCount(2);
    grid.SelectRange(CGridRange(2, 1, 2, 2));
    QApplication::processEvents();
    auto* table = static_cast<QTableView*>(grid.GetGridWidget());
    // The model hands out the draw style's interior for a selected cell, and no background for one
    // that is not selected.
    EXPECT_EQ(table->model()->data(table->model()->index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 160));
    EXPECT_FALSE(table->model()->data(table->model()->index(0, 0), Qt::BackgroundRole).isValid());
    const QImage picture = table->viewport()->grab().toImage();
    const QRect selected = table->visualRect(table->model()->index(1, 1));
    // Cell (2, 2) has no text, so its centre shows the interior colour. The table's own highlight
    // would replace it if HighlightsSelection did not answer FALSE.
    EXPECT_EQ(picture.pixelColor(selected.center()), QColor(0, 0, 160));
    // Cleared, the cell is drawn plain again.
    grid.ClearSelection();
    QApplication::processEvents();
    EXPECT_NE(table->viewport()->grab().toImage().pixelColor(selected.center()), QColor(0, 0, 160));
    grid.DestroyWindow();
}
