// The grid in a window, offscreen: editors, headers, clipboard, geometry.
#include <gridkit/cgridwnd.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Recorder : CGridWnd {
    std::vector<std::pair<ROWCOL, ROWCOL>> clicks;
    int starts = 0;
    int ends = 0;
    BOOL OnLButtonClickedRowCol(ROWCOL r, ROWCOL c, UINT, CPoint) override
    {
        clicks.emplace_back(r, c);
        return TRUE;
    }
    BOOL OnStartEditing(ROWCOL, ROWCOL) override { return ++starts > 0; }
    BOOL OnEndEditing(ROWCOL, ROWCOL) override { return ++ends > 0; }
};

class GridWnd : public testing::Test {
protected:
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
    QTableView* Table() { return static_cast<QTableView*>(grid.GetGridWidget()); }

    std::unique_ptr<CWnd> parent;
    Recorder grid;
};

TEST_F(GridWnd, EditorTextReachesTheGridAndIsStored)
{
    ASSERT_TRUE(grid.SetCurrentCell(2, 3));
    ASSERT_TRUE(grid.StartEditing());
    auto* editor = Table()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("typed");
    CString text;
    ASSERT_TRUE(grid.GetEditText(text));
    EXPECT_EQ(text, "typed");
    EXPECT_EQ(grid.GetValueRowCol(2, 3), ""); // not stored yet
    ASSERT_TRUE(grid.EndEditing());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(grid.GetValueRowCol(2, 3), "typed");
    EXPECT_EQ(grid.starts, 1);
    EXPECT_EQ(grid.ends, 1);
    EXPECT_EQ(Table()->findChild<QLineEdit*>(), nullptr);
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
    EXPECT_EQ(Table()->model()->data(Table()->model()->index(0, 0)).toString(), "******");
}

TEST_F(GridWnd, HeaderClickReachesTheOwner)
{
    QHeaderView* header = Table()->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(2) + 5, header->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, header->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &press);
    QApplication::sendEvent(header->viewport(), &release);
    ASSERT_EQ(grid.clicks.size(), 1u);
    EXPECT_EQ(grid.clicks[0], std::make_pair(ROWCOL{0}, ROWCOL{3}));
}

TEST_F(GridWnd, HitTestAndCellRectsAgree)
{
    for (auto [row, col] : {std::pair<ROWCOL, ROWCOL>{0, 2}, {3, 0}, {4, 2}}) {
        const CRect rect = grid.CalcRectFromRowCol(row, col);
        ASSERT_GT(rect.Width(), 0);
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
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "a\tb\n");
    grid.ClearSelection();
    grid.SetCurrentCell(5, 3);
    ASSERT_TRUE(grid.Paste());
    EXPECT_EQ(grid.GetValueRowCol(5, 3), "a");
    EXPECT_EQ(grid.GetValueRowCol(5, 4), "b");
}

TEST_F(GridWnd, SelectionShowsInTheTable)
{
    grid.SelectRange(CGridRange(2, 2, 3, 3));
    grid.SelectRange(CGridRange(6, 1));
    EXPECT_TRUE(Table()->selectionModel()->isSelected(Table()->model()->index(2, 2)));
    EXPECT_TRUE(Table()->selectionModel()->isSelected(Table()->model()->index(5, 0)));
    EXPECT_EQ(grid.GetSelectedRanges().GetCount(), 2);
}

TEST_F(GridWnd, LargeGridHasNoWidgetPerCell)
{
    const int before = static_cast<int>(Table()->findChildren<QWidget*>().size());
    grid.SetRowCount(100000);
    for (ROWCOL r = 1; r <= 100000; r += 997)
        grid.SetValueRange(CGridRange(r, 1), static_cast<long>(r));
    Table()->scrollToBottom();
    QApplication::processEvents();
    Table()->viewport()->repaint();
    EXPECT_EQ(static_cast<int>(Table()->findChildren<QWidget*>().size()), before);
    EXPECT_EQ(Table()->model()->rowCount(), 100000);
}

TEST_F(GridWnd, EmptyAreaBesideTheCellsIsNoHit)
{
    grid.SetRowCount(2);
    QApplication::processEvents();
    const CRect last = grid.CalcRectFromRowCol(2, 4);
    const CRect area = grid.GetGridRect();
    ASSERT_LT(last.bottom + 5, area.bottom);
    ASSERT_LT(last.right + 5, area.right);
    EXPECT_EQ(grid.HitTest(CPoint(last.CenterPoint().x, last.bottom + 5)), GRID_HT_NOHIT) << "below the last row";
    EXPECT_EQ(grid.HitTest(CPoint(last.right + 5, last.CenterPoint().y)), GRID_HT_NOHIT) << "right of the last column";
    EXPECT_EQ(grid.HitTest(last.CenterPoint()), GRID_HT_CELL);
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
    for (int section = 0; section < 4; ++section) {
        const int left = header->sectionViewportPosition(section);
        const int right = left + header->sectionSize(section) - 1;
        int text = 0;
        int atTheEdge = 0;
        for (int y = 2; y < height - 2; ++y) {
            for (int x = left; x < right; ++x)
                text += lightness(x, y) < 110;
            for (int x = right - 2; x < right; ++x)
                atTheEdge += lightness(x, y) < 110;
        }
        EXPECT_GT(text, 20) << heads[section] << " shows no text";
        EXPECT_EQ(atTheEdge, 0) << heads[section] << " runs into the section's edge";
        int lineMissing = 0;
        for (int y = 3; y < height - 3; ++y)
            lineMissing += lightness(right, y) > lightness(blank, y) - 48;
        EXPECT_EQ(lineMissing, 0) << "no line after " << heads[section];
        EXPECT_LE(lightness(left + 2, height - 1), lightness(blank, height / 2) - 48)
            << "no line under " << heads[section];
    }
}

} // namespace
