// Whole-row selection, word-wrapped cells and rows fitted to their texts,
// a header cell control's mouse and keys, the recorded sort state, and the
// notice of a cell's text while it is edited (lists that follow it).
#include <gridkit/cgridwnd.h>

#include <afx/cdc.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

void Click(QWidget* target, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, modifiers);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        modifiers);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

class GridRows : public testing::Test {
protected:
    template <class Grid> void Make(Grid& grid, ROWCOL rows, ROWCOL cols)
    {
        m_parent = std::make_unique<CWnd>();
        ASSERT_TRUE(m_parent->CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 500, 400, nullptr, nullptr));
        ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 400), m_parent.get(), 100));
        m_parent->ShowWindow(SW_SHOW);
        grid.SetRowCount(rows);
        grid.SetColCount(cols);
        QApplication::processEvents();
    }
    static QTableView* Table(CGridCore& grid) { return static_cast<QTableView*>(grid.GetGridWidget()); }
    static QPoint CellPoint(CGridCore& grid, int row, int col)
    {
        QTableView* t = Table(grid);
        return t->visualRect(t->model()->index(row - 1, col - 1)).center();
    }

    std::unique_ptr<CWnd> m_parent;
};

// Clicks with Shift and Ctrl, and Shift with an arrow key, select whole rows;
// the selection lists one whole-row range per block in the order picked.
struct SelectionCounter : CGridWnd {
    int changes = 0;
    void OnChangedSelection() override { ++changes; }
};

TEST_F(GridRows, ClicksAndKeysSelectWholeRowsAsRanges)
{
    SelectionCounter grid;
    grid.EnableRowSelection();
    ASSERT_NO_FATAL_FAILURE(Make(grid, 12, 4));
    QWidget* viewport = Table(grid)->viewport();
    Click(viewport, CellPoint(grid, 2, 3));
    Click(viewport, CellPoint(grid, 4, 1), Qt::ShiftModifier);
    Click(viewport, CellPoint(grid, 7, 2), Qt::ControlModifier);
    const CGridRangeList& ranges = grid.GetSelectedRanges();
    ASSERT_EQ(ranges.GetCount(), 2);
    EXPECT_TRUE(ranges.GetAt(0).IsRows());
    EXPECT_EQ(ranges.GetAt(0).top, 2u);
    EXPECT_EQ(ranges.GetAt(0).bottom, 4u);
    EXPECT_TRUE(ranges.GetAt(1).IsRows());
    EXPECT_EQ(ranges.GetAt(1).top, 7u);
    EXPECT_EQ(grid.GetSelectedRows(), (std::vector<ROWCOL>{2, 3, 4, 7}));
    EXPECT_GE(grid.changes, 3) << "each click changed the selection";

    // Shift+Down from row 7 takes row 8 into the selection.
    Table(grid)->setFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
    QApplication::sendEvent(Table(grid), &down);
    const std::vector<ROWCOL> rows = grid.GetSelectedRows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), 8u), rows.end());

    // Only ranges across every column are rows; ranges given by the program count as theirs.
    grid.changes = 0;
    grid.ClearSelection();
    EXPECT_EQ(grid.changes, 1) << "the program's change is told once";
    grid.SelectRange(CGridRange(9, 2, 10, 3));
    grid.SelectRange(CGridRange().SetRows(11));
    grid.SelectRange(CGridRange(5, 1, 5, 4));
    EXPECT_EQ(grid.GetSelectedRows(), (std::vector<ROWCOL>{11, 5}));
}

// The rows whose texts need more room than a line are fitted: a wrapping
// cell by its column's width, any other cell by its line feeds; the painted
// wrapped cell shows ink on its lower lines.
TEST_F(GridRows, WrappedCellsBreakAtTheColumnWidthAndRowsFitTheirTexts)
{
    CGridWnd grid;
    ASSERT_NO_FATAL_FAILURE(Make(grid, 4, 3));
    grid.SetColWidth(1, 3, 90);
    const char* kLong = "several words that cannot stand on one line of this narrow column";
    grid.SetStyleRange(CGridRange(1, 1), CGridStyle().SetValue(kLong).SetWrapText(TRUE));
    grid.SetStyleRange(CGridRange(2, 1), CGridStyle().SetValue(kLong).SetWrapText(FALSE));
    grid.SetValueRange(CGridRange(3, 2), "one\ntwo\nthree\nfour");
    grid.SetValueRange(CGridRange(4, 3), "short");
    ASSERT_TRUE(grid.ResizeRowHeightsToFit(CGridRange().SetRows(1, 4)));
    const int single = grid.GetDefaultRowHeight();
    EXPECT_GT(grid.GetRowHeight(1), 2 * single) << "the wrapped text takes several lines";
    EXPECT_EQ(grid.GetRowHeight(2), single) << "unwrapped, the text keeps one line";
    EXPECT_GE(grid.GetRowHeight(3), 4 * QFontMetrics(Table(grid)->font()).lineSpacing()) << "four lines";
    EXPECT_EQ(grid.GetRowHeight(4), single);
    EXPECT_EQ(Table(grid)->rowHeight(0), grid.GetRowHeight(1)) << "the table shows the fitted height";

    // The wrapped cell's lower half has text on it; the unwrapped one's first line only.
    QApplication::processEvents();
    const QImage picture = Table(grid)->viewport()->grab().toImage();
    auto inkIn = [&](QRect area) {
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ink += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
        return ink;
    };
    const QRect wrapped = Table(grid)->visualRect(Table(grid)->model()->index(0, 0)).adjusted(2, 2, -2, -2);
    EXPECT_GT(inkIn(wrapped.adjusted(0, wrapped.height() / 2, 0, 0)), 0);
    // Turning wrapping off and fitting again gives the row its one line back.
    grid.SetStyleRange(CGridRange(1, 1), CGridStyle().SetWrapText(FALSE));
    grid.ResizeRowHeightsToFit(CGridRange().SetRows(1));
    EXPECT_EQ(grid.GetRowHeight(1), single);
}

// A header cell control of the program's own: it draws the header cell,
// gets the press, every move (also outside the cell) and the release, and
// reads the recorded sort state; keys reach the current cell's control,
// the release only when it asks for it.
struct OwnHeaderButton : CGridStatic {
    using CGridStatic::CGridStatic;
    std::vector<std::string> events;
    std::vector<std::pair<ROWCOL, BOOL>> drawnSort;
    bool wantsUp = true;
    BOOL HasOwnDraw() const override { return TRUE; }
    void Draw(CDC*, CRect, ROWCOL nRow, ROWCOL nCol, const CGridStyle&, const CGridStyle*) override
    {
        if (nRow == 0 && nCol == Grid()->GetLastSortedCol())
            drawnSort.emplace_back(nCol, Grid()->IsSortAscending());
    }
    BOOL LButtonDown(UINT, CPoint, UINT) override { return Log("down"); }
    BOOL MouseMove(UINT, CPoint pt, UINT) override
    {
        return Log(Grid()->CalcRectFromRowCol(GetRow(), GetCol()).PtInRect(pt) ? "move-in" : "move-out");
    }
    BOOL LButtonUp(UINT, CPoint, UINT) override
    {
        Log("up " + std::to_string(GetRow()) + "," + std::to_string(GetCol()));
        OnClickedButton();
        return TRUE;
    }
    BOOL KeyPressed(UINT nMessage, UINT nChar, UINT, UINT) override
    {
        if (nChar != VK_SPACE)
            return FALSE;
        return Log(nMessage == WM_KEYDOWN ? "space-down" : nMessage == WM_KEYUP ? "space-up" : "space-char");
    }
    BOOL WantsKeyUp() const override { return wantsUp; }
    BOOL Log(const std::string& e)
    {
        events.push_back(e);
        return TRUE;
    }
};

struct HeaderButtonGrid : CGridWnd {
    std::vector<std::pair<ROWCOL, ROWCOL>> buttons;
    std::vector<std::pair<ROWCOL, ROWCOL>> clicks;
    BOOL OnClickedButtonRowCol(ROWCOL r, ROWCOL c) override
    {
        buttons.emplace_back(r, c);
        return TRUE;
    }
    BOOL OnLButtonClickedRowCol(ROWCOL r, ROWCOL c, UINT, CPoint) override
    {
        clicks.emplace_back(r, c);
        return TRUE;
    }
};

TEST_F(GridRows, AHeaderControlOfItsOwnDrawsTracksTheMouseAndHearsKeys)
{
    constexpr WORD kButton = 41000;
    HeaderButtonGrid grid;
    ASSERT_NO_FATAL_FAILURE(Make(grid, 5, 3));
    auto* button = new OwnHeaderButton(&grid, kButton);
    grid.RegisterControl(kButton, button);
    grid.SetStyleRange(CGridRange().SetRows(0), CGridStyle().SetControl(kButton));
    grid.SetStyleRange(CGridRange(2, 2), CGridStyle().SetControl(kButton));

    QHeaderView* header = Table(grid)->horizontalHeader();
    QWidget* view = header->viewport();
    const QPoint in(header->sectionViewportPosition(1) + 5, header->height() / 2);
    const QPoint out(in.x(), header->height() + 80);
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    };
    send(QEvent::MouseButtonPress, in, Qt::LeftButton);
    send(QEvent::MouseMove, out, Qt::LeftButton);
    send(QEvent::MouseMove, in, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, in, Qt::NoButton);
    EXPECT_EQ(button->events, (std::vector<std::string>{"down", "move-out", "move-in", "up 0,2"}));
    EXPECT_EQ(grid.buttons, (std::vector<std::pair<ROWCOL, ROWCOL>>{{0, 2}}));
    EXPECT_TRUE(grid.clicks.empty()) << "a handled press is the control's alone";

    // The sort state the program records is what the control draws with.
    button->drawnSort.clear();
    grid.SetSortState(3, FALSE);
    header->viewport()->repaint();
    ASSERT_FALSE(button->drawnSort.empty());
    EXPECT_EQ(button->drawnSort.back(), std::make_pair(ROWCOL{3}, BOOL{FALSE}));
    EXPECT_EQ(grid.GetLastSortedCol(), 3u);
    EXPECT_FALSE(grid.IsSortAscending());

    // Keys on the current cell: down and, since it asks, up; without asking, no up.
    ASSERT_TRUE(grid.SetCurrentCell(2, 2));
    Table(grid)->setFocus();
    for (bool wants : {true, false}) {
        button->wantsUp = wants;
        button->events.clear();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
        QApplication::sendEvent(Table(grid), &press);
        QApplication::sendEvent(Table(grid), &release);
        const std::vector<std::string> expected =
            wants ? std::vector<std::string>{"space-down", "space-up"} : std::vector<std::string>{"space-down"};
        EXPECT_EQ(button->events, expected);
    }
}

// The owner hears a cell's text while it is typed or picked, narrows the
// choice list of the next cell from it (the list that cell then opens), and
// may end the editing there: the text is stored and told once.
struct EditNoticeGrid : CGridWnd {
    std::vector<std::string> changing;
    int modified = 0;
    bool endOnPick = false;
    void OnCellChanging(ROWCOL r, ROWCOL c, const CString& text) override
    {
        changing.push_back(std::to_string(r) + "," + std::to_string(c) + ":" + text.GetString());
        if (c == 1)
            SetStyleRange(CGridRange(r, 2), CGridStyle().SetChoiceList(text == "fruit" ? "apple\npear" : "kale"));
        if (endOnPick)
            EndEditing();
    }
    void OnModifyCell(ROWCOL, ROWCOL) override { ++modified; }
};

TEST_F(GridRows, TheTextBeingEditedIsToldAndNarrowsTheNextList)
{
    constexpr WORD kList = 41001;
    EditNoticeGrid grid;
    ASSERT_NO_FATAL_FAILURE(Make(grid, 3, 2));
    grid.RegisterControl(kList, new CGridComboBox(&grid, kList, CGridComboBox::Store::ListText));
    grid.SetStyleRange(CGridRange().SetCols(1, 2), CGridStyle().SetControl(kList).SetChoiceList("leaf\nfruit"));

    // Typed text: each change is told with the text so far, nothing stored yet.
    grid.SetStyleRange(CGridRange(3, 1), CGridStyle().SetControl(GRID_IDS_CTRL_EDIT));
    ASSERT_TRUE(grid.SetCurrentCell(3, 1));
    ASSERT_TRUE(grid.StartEditing());
    auto* edit = Table(grid)->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->setText("lea");
    edit->setText("leaf");
    EXPECT_EQ(grid.changing, (std::vector<std::string>{"3,1:lea", "3,1:leaf"}));
    EXPECT_EQ(grid.GetValueRowCol(3, 1), "");
    EXPECT_EQ(grid.ComposeStyleRowCol(3, 2).GetChoiceList(), "kale");
    grid.CancelEditing();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A pick in a drop-down list narrows the next list; ending the edit there stores it once.
    grid.endOnPick = true;
    grid.changing.clear();
    ASSERT_TRUE(grid.SetCurrentCell(1, 1));
    ASSERT_TRUE(grid.StartEditing());
    auto* list = Table(grid)->findChild<QComboBox*>();
    ASSERT_NE(list, nullptr);
    list->setCurrentIndex(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(grid.GetValueRowCol(1, 1), "fruit");
    EXPECT_EQ(grid.modified, 1);
    EXPECT_FALSE(grid.IsActiveCurrentCell());
    ASSERT_TRUE(grid.SetCurrentCell(1, 2));
    ASSERT_TRUE(grid.StartEditing());
    list = Table(grid)->findChild<QComboBox*>();
    ASSERT_NE(list, nullptr);
    list->showPopup();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(1), "pear");
    list->hidePopup();
    grid.CancelEditing();
}

} // namespace
