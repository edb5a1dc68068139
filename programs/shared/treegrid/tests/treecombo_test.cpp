// The tree combo cell in a grid: the arrow drops the tree down, the grid
// fills it and applies the item chosen with Enter; the popup's height
// follows the items within its bounds, it opens upwards near the bottom of
// the screen, and Escape, separators and read-only cells behave.
#include <suitetreegrid/ctreecombo.h>

#include <gridkit/cgridwnd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTableView>
#include <QTreeWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr WORD kComboId = 305;

// A grid that answers the tree combo's messages as the program's grids do:
// it fills the tree with items (a separator line among them, and a group
// whose children come when it expands) and applies a chosen leaf.
class CComboGrid : public CGridWnd {
public:
    int m_nItems = 3;
    bool m_bPlain = false; // only the items, no separator or group
    std::vector<UINT> m_messages;
    std::vector<LPARAM> m_chosenTrees;

protected:
    afx_msg LRESULT OnFill(WPARAM, LPARAM lParam)
    {
        m_messages.push_back(WM_TC_FILL);
        auto* pTree = reinterpret_cast<CTreeComboCtrl*>(lParam);
        for (int i = 0; i < m_nItems; ++i) {
            CString name;
            name.Format("Item%d", i + 1);
            pTree->InsertItem(name);
        }
        if (m_bPlain)
            return 0;
        const HTREEITEM hSeparator = pTree->InsertItem("----------");
        pTree->SetItemData(hSeparator, TC_SEPARATOR_DATA);
        TVINSERTSTRUCT insert{};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_CHILDREN;
        insert.item.pszText = const_cast<LPSTR>("Group");
        insert.item.cChildren = 1;
        pTree->InsertItem(&insert);
        return 0;
    }
    afx_msg LRESULT OnExpand(WPARAM wParam, LPARAM lParam)
    {
        m_messages.push_back(WM_TC_EXPAND);
        auto* pTree = reinterpret_cast<CTreeComboCtrl*>(lParam);
        pTree->InsertItem("Member", reinterpret_cast<HTREEITEM>(wParam));
        return 0;
    }
    afx_msg LRESULT OnChosen(WPARAM wParam, LPARAM lParam)
    {
        m_messages.push_back(WM_TC_CHOSEN);
        m_chosenTrees.push_back(lParam);
        auto* pTree = reinterpret_cast<CTreeComboCtrl*>(lParam);
        if (pTree == nullptr)
            return 0;
        const HTREEITEM hItem = pTree->GetSelectedItem();
        if (hItem == nullptr || pTree->ItemHasChildren(hItem) || pTree->GetItemData(hItem) == TC_SEPARATOR_DATA)
            return 0;
        SetValueRange(CGridRange(LOWORD(wParam), HIWORD(wParam)), pTree->GetItemText(hItem));
        return 0;
    }
    afx_msg LRESULT OnRecord(WPARAM, LPARAM)
    {
        m_messages.push_back(static_cast<UINT>(GetCurrentMessage()->message));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CComboGrid, CGridWnd)
    ON_MESSAGE(WM_TC_FILL, OnFill)
    ON_MESSAGE(WM_TC_EXPAND, OnExpand)
    ON_MESSAGE(WM_TC_CHOSEN, OnChosen)
    ON_MESSAGE(WM_TC_CANCELLED, OnRecord)
    ON_MESSAGE(WM_TC_ARROWCLICKED, OnRecord)
    ON_MESSAGE(WM_TC_BITMAPCLICKED, OnRecord)
END_MESSAGE_MAP()

class TreeComboTest : public testing::Test {
protected:
    void Open(int nTop, int nColWidth = 150)
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 40, nTop, 400, 120, nullptr, nullptr));
        ASSERT_TRUE(m_grid.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 120), &m_parent, 100));
        m_parent.ShowWindow(SW_SHOW);
        m_grid.SetRowCount(3);
        m_grid.SetColCount(2);
        m_grid.SetColWidth(1, 1, nColWidth);
        m_pCombo = new CTreeCombo(&m_grid, kComboId);
        m_grid.RegisterControl(kComboId, m_pCombo);
        m_grid.SetStyleRange(CGridRange().SetCols(1), CGridStyle().SetControl(kComboId));
        m_grid.SetValueRange(CGridRange(1, 1), "Item2");
        QApplication::processEvents();
    }
    void TearDown() override
    {
        if (m_grid.GetSafeHwnd())
            m_grid.DestroyWindow();
        if (m_parent.GetSafeHwnd())
            m_parent.DestroyWindow();
    }
    QTableView* Table() { return static_cast<QTableView*>(m_grid.GetGridWidget()); }
    void Click(CPoint pt)
    {
        QTableView* table = Table();
        const QPoint at = table->viewport()->mapFrom(table, QPoint(pt.x, pt.y));
        QMouseEvent press(QEvent::MouseButtonPress, at, table->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, table->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &release);
    }
    void ClickArrow(ROWCOL nRow)
    {
        const CRect cell = m_grid.CalcRectFromRowCol(nRow, 1);
        Click(CPoint(cell.right - 8, cell.top + cell.Height() / 2));
        QApplication::processEvents();
    }
    CRect ScreenCell(ROWCOL nRow)
    {
        const CRect cell = m_grid.CalcRectFromRowCol(nRow, 1);
        const QPoint at = Table()->mapToGlobal(QPoint(cell.left, cell.top));
        return CRect(at.x(), at.y(), at.x() + cell.Width(), at.y() + cell.Height());
    }
    CRect PopupRect()
    {
        CRect rect;
        m_pCombo->GetOpenPopup()->GetWindowRect(&rect);
        return rect;
    }
    QWidget* TreeWidget() { return m_pCombo->GetOpenPopup()->GetTree().GetWidget(); }
    void Key(Qt::Key key)
    {
        QTest::keyClick(TreeWidget(), key);
        QApplication::processEvents();
    }

    CWnd m_parent;
    CComboGrid m_grid;
    CTreeCombo* m_pCombo = nullptr;
};

TEST_F(TreeComboTest, TheArrowDropsTheTreeTheGridFillsItAndEnterAppliesTheItem)
{
    Open(60);
    ClickArrow(1);
    ASSERT_NE(m_pCombo->GetOpenPopup(), nullptr);
    EXPECT_EQ(m_grid.m_messages, (std::vector<UINT>{WM_TC_ARROWCLICKED, WM_TC_FILL}));
    CTreeComboCtrl& tree = m_pCombo->GetOpenPopup()->GetTree();
    EXPECT_EQ(tree.GetCount(), 5u);
    // The cell's text selected its item.
    ASSERT_NE(tree.GetSelectedItem(), nullptr);
    EXPECT_STREQ(tree.GetItemText(tree.GetSelectedItem()), "Item2");
    // Below the cell, at its left edge.
    const CRect cell = ScreenCell(1);
    const CRect popup = PopupRect();
    EXPECT_EQ(popup.top, cell.bottom);
    EXPECT_EQ(popup.left, cell.left);

    // Rendered: the grid with the tree dropped down below the cell.
    {
        const QPixmap host = m_parent.GetWidget()->grab();
        const QPixmap drop = m_pCombo->GetOpenPopup()->GetWidget()->grab();
        CRect hostRect;
        m_parent.GetWindowRect(&hostRect);
        QImage picture(400, 120 + 160, QImage::Format_RGB32);
        picture.fill(Qt::darkGray);
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, host);
        painter.drawPixmap(popup.left - hostRect.left, popup.top - hostRect.top, drop);
        painter.end();
        picture.save(QString::fromStdString(testing::TempDir() + "suitetreegrid-treecombo.png"));
    }

    Key(Qt::Key_Down);
    EXPECT_STREQ(tree.GetItemText(tree.GetSelectedItem()), "Item3");
    Key(Qt::Key_Return);
    EXPECT_EQ(m_pCombo->GetOpenPopup(), nullptr);
    EXPECT_EQ(m_grid.GetValueRowCol(1, 1), "Item3");
    EXPECT_EQ(m_grid.m_messages.back(), static_cast<UINT>(WM_TC_CHOSEN));
    // Closed by the choice: no cancel follows.
    QApplication::processEvents();
    EXPECT_EQ(std::count(m_grid.m_messages.begin(), m_grid.m_messages.end(), WM_TC_CANCELLED), 0);
}

TEST_F(TreeComboTest, ThePopupHeightFollowsTheItemsWithinItsBounds)
{
    Open(60, 80);
    struct HeightCase {
        int nItems;
        int nLeast;
        int nMost;
    };
    const HeightCase cases[] = {
        {1, 100, 100},  // one item: the least height
        {8, 101, 399},  // as high as the items
        {60, 400, 400}, // more than fit: the most
    };
    m_grid.m_bPlain = true;
    for (const HeightCase& c : cases) {
        m_grid.m_nItems = c.nItems;
        ClickArrow(1);
        ASSERT_NE(m_pCombo->GetOpenPopup(), nullptr) << c.nItems;
        const CRect popup = PopupRect();
        EXPECT_GE(popup.Height(), c.nLeast) << c.nItems;
        EXPECT_LE(popup.Height(), c.nMost) << c.nItems;
        // A cell narrower than 200 pixels: the popup is 201 wide, at the cell's left.
        EXPECT_EQ(popup.Width(), 201);
        EXPECT_EQ(popup.left, ScreenCell(1).left);
        Key(Qt::Key_Escape);
        EXPECT_EQ(m_pCombo->GetOpenPopup(), nullptr);
    }
}

TEST_F(TreeComboTest, NearTheBottomOfTheScreenThePopupOpensUpwards)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    Open(screen.bottom() + 1 - 150);
    m_grid.m_nItems = 60; // the full 400 pixels do not fit below
    ClickArrow(3);
    ASSERT_NE(m_pCombo->GetOpenPopup(), nullptr);
    const CRect cell = ScreenCell(3);
    const CRect popup = PopupRect();
    EXPECT_EQ(popup.bottom, cell.top);
    EXPECT_EQ(popup.Height(), CTreeCombo::kPopupMaxHeight);
    EXPECT_EQ(popup.left, cell.left);
    Key(Qt::Key_Escape);
}

TEST_F(TreeComboTest, EscapeSeparatorsGroupsAndASecondEnter)
{
    Open(60);
    ClickArrow(2);
    ASSERT_NE(m_pCombo->GetOpenPopup(), nullptr);
    // An empty cell selects the first item without children.
    CTreeComboCtrl* pTree = &m_pCombo->GetOpenPopup()->GetTree();
    EXPECT_STREQ(pTree->GetItemText(pTree->GetSelectedItem()), "Item1");
    EXPECT_FALSE(m_pCombo->SelectText("nothing like it"));
    EXPECT_TRUE(m_pCombo->SelectText("ite"));
    Key(Qt::Key_Escape);
    EXPECT_EQ(m_pCombo->GetOpenPopup(), nullptr);
    EXPECT_EQ(m_grid.m_messages.back(), static_cast<UINT>(WM_TC_CANCELLED));
    EXPECT_EQ(std::count(m_grid.m_messages.begin(), m_grid.m_messages.end(), WM_TC_CANCELLED), 1);
    EXPECT_EQ(m_grid.GetValueRowCol(2, 1), "");

    // The group's children come when it expands; Enter on the group or the
    // separator hands them to the grid, which ignores them.
    ClickArrow(2);
    pTree = &m_pCombo->GetOpenPopup()->GetTree();
    HTREEITEM hGroup = pTree->GetRootItem();
    while (pTree->GetNextSiblingItem(hGroup) != nullptr)
        hGroup = pTree->GetNextSiblingItem(hGroup);
    pTree->SelectItem(hGroup);
    Key(Qt::Key_Right);
    EXPECT_EQ(m_grid.m_messages.back(), static_cast<UINT>(WM_TC_EXPAND));
    ASSERT_NE(pTree->GetChildItem(hGroup), nullptr);
    pTree->SelectItem(pTree->GetPrevSiblingItem(hGroup)); // the separator
    Key(Qt::Key_Return);
    EXPECT_EQ(m_grid.GetValueRowCol(2, 1), "");

    // Enter twice before the first is handled: the second finds no tree.
    ClickArrow(2);
    m_grid.m_chosenTrees.clear();
    QTest::keyClick(TreeWidget(), Qt::Key_Return);
    QTest::keyClick(TreeWidget(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(m_grid.m_chosenTrees.size(), 2u);
    EXPECT_NE(m_grid.m_chosenTrees[0], 0);
    EXPECT_EQ(m_grid.m_chosenTrees[1], 0);
    EXPECT_EQ(m_grid.GetValueRowCol(2, 1), "Item1");
}

TEST_F(TreeComboTest, AClickChoosesALeafButNotASeparatorAndClosingFromOutsideCancels)
{
    Open(60);
    ClickArrow(1);
    ASSERT_NE(m_pCombo->GetOpenPopup(), nullptr);
    CTreeComboCtrl* pTree = &m_pCombo->GetOpenPopup()->GetTree();
    auto* view = static_cast<QTreeWidget*>(TreeWidget());
    auto clickItem = [&](HTREEITEM hItem) {
        const QPoint at = view->visualItemRect(CTreeCtrl::ItemOf(hItem)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    };
    // The separator: selected, not chosen.
    const HTREEITEM hSeparator =
        pTree->GetNextSiblingItem(pTree->GetNextSiblingItem(pTree->GetNextSiblingItem(pTree->GetRootItem())));
    ASSERT_EQ(pTree->GetItemData(hSeparator), TC_SEPARATOR_DATA);
    clickItem(hSeparator);
    ASSERT_NE(m_pCombo->GetOpenPopup(), nullptr);
    EXPECT_EQ(std::count(m_grid.m_messages.begin(), m_grid.m_messages.end(), WM_TC_CHOSEN), 0);
    // A leaf: chosen and applied.
    clickItem(pTree->GetRootItem());
    EXPECT_EQ(m_pCombo->GetOpenPopup(), nullptr);
    EXPECT_EQ(m_grid.GetValueRowCol(1, 1), "Item1");

    // Closed by the system (a click outside it): one cancel.
    ClickArrow(1);
    ASSERT_NE(m_pCombo->GetOpenPopup(), nullptr);
    m_grid.m_messages.clear();
    m_pCombo->GetOpenPopup()->GetWidget()->close();
    QApplication::processEvents();
    EXPECT_EQ(m_pCombo->GetOpenPopup(), nullptr);
    EXPECT_EQ(m_grid.m_messages, (std::vector<UINT>{WM_TC_CANCELLED}));
    EXPECT_EQ(m_grid.GetValueRowCol(1, 1), "Item1");
    // The arrow drops the tree down again.
    ClickArrow(1);
    EXPECT_NE(m_pCombo->GetOpenPopup(), nullptr);
    Key(Qt::Key_Escape);
}

TEST_F(TreeComboTest, TheArrowOfAReadOnlyCellDoesNothing)
{
    Open(60);
    m_grid.SetStyleRange(CGridRange(1, 1), CGridStyle().SetReadOnly(TRUE));
    ClickArrow(1);
    EXPECT_EQ(m_pCombo->GetOpenPopup(), nullptr);
    EXPECT_TRUE(m_grid.m_messages.empty());
    // Typing in the cell does not start editing it.
    ASSERT_TRUE(m_grid.SetCurrentCell(2, 1));
    QTest::keyClick(Table(), Qt::Key_A);
    EXPECT_FALSE(m_grid.IsActiveCurrentCell());
}

// Typing on a tree combo cell (every printable character, and the edit key)
// neither opens an editor on it nor changes it; the keys that move still
// move the current cell and Delete still clears the cell.
TEST_F(TreeComboTest, TypingLeavesTheCellAloneAndTheKeysThatMoveStillMove)
{
    Open(60);
    m_grid.SetValueRange(CGridRange(2, 1), "Item1");
    ASSERT_TRUE(m_grid.SetCurrentCell(2, 1));
    Table()->setFocus();
    QTest::keyClick(Table(), Qt::Key_F2);
    for (char c = ' '; c <= '~'; ++c)
        QTest::keyClick(Table(), c);
    QApplication::processEvents();
    EXPECT_FALSE(m_grid.IsActiveCurrentCell());
    EXPECT_EQ(m_grid.GetValueRowCol(2, 1), "Item1");
    EXPECT_EQ(m_pCombo->GetOpenPopup(), nullptr);

    struct Move {
        Qt::Key key;
        ROWCOL row;
        ROWCOL col;
    };
    const Move moves[] = {
        {Qt::Key_Up, 1, 1}, {Qt::Key_Right, 1, 2}, {Qt::Key_Down, 2, 2}, {Qt::Key_Left, 2, 1}, {Qt::Key_Tab, 2, 2}};
    for (const Move& m : moves) {
        QTest::keyClick(Table(), m.key);
        ROWCOL row = 0;
        ROWCOL col = 0;
        ASSERT_TRUE(m_grid.GetCurrentCell(row, col));
        EXPECT_EQ(row, m.row) << QKeySequence(m.key).toString().toStdString();
        EXPECT_EQ(col, m.col) << QKeySequence(m.key).toString().toStdString();
    }
    ASSERT_TRUE(m_grid.SetCurrentCell(2, 1));
    m_grid.SelectRange(CGridRange(2, 1));
    QTest::keyClick(Table(), Qt::Key_Delete);
    EXPECT_EQ(m_grid.GetValueRowCol(2, 1), "");
}

} // namespace
