// The tree list control: rows follow expanding and collapsing, items and
// their rows go together, and the drawn tree's plus box where a click finds it.
#include <qvcommon2/treelist.h>

#include <afx/afxwin.h>

#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts the items that pass through OnDeleteItem.
class CCountingTreeList : public CTreeList {
public:
    void OnDeleteItem(HTREEITEM hItem) override { m_deleted.push_back(GetItemText(hItem, 0).GetString()); }
    std::vector<std::string> m_deleted;
};

class TreeListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "tree list", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 380, 280), &m_parent, 1));
        m_list.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
        m_list.InsertColumn(1, "Type", LVCFMT_LEFT, 80);
    }

    HTREEITEM Add(HTREEITEM parent, const char* text, LPARAM data = 0)
    {
        TVINSERTSTRUCT tvi{};
        tvi.hParent = parent;
        tvi.hInsertAfter = TVI_LAST;
        tvi.item.mask = TVIF_TEXT | TVIF_PARAM;
        tvi.item.pszText = const_cast<char*>(text);
        tvi.item.lParam = data;
        return m_list.InsertItem(&tvi);
    }

    // The column-0 texts of the list's rows, in row order, with the row table agreeing.
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        EXPECT_EQ(m_list.GetItemCount(), m_list.GetRowCount());
        for (int r = 0; r < m_list.GetItemCount(); ++r) {
            EXPECT_EQ(m_list.CListCtrl::GetItemText(r, 0), m_list.GetItemText(m_list.FindItem(r), 0));
            rows.push_back(m_list.CListCtrl::GetItemText(r, 0).GetString());
        }
        return rows;
    }

    using Rowset = std::vector<std::string>;
    CWnd m_parent;
    CCountingTreeList m_list;
};

TEST_F(TreeListTest, ExpandingAndCollapsingShowAndHideTheSubtreeInTreeOrder)
{
    HTREEITEM a = Add(TVI_ROOT, "a");
    HTREEITEM a1 = Add(a, "a1");
    HTREEITEM a2 = Add(a, "a2");
    Add(a1, "a1x");
    Add(TVI_ROOT, "b");
    // Children of a collapsed parent have no row.
    EXPECT_EQ(Rows(), (Rowset{"a", "b"}));
    int row = 0;
    EXPECT_FALSE(m_list.FindItem(a1, row));

    EXPECT_EQ(m_list.Expand(a, TVE_EXPAND), 1);
    EXPECT_EQ(Rows(), (Rowset{"a", "a1", "a2", "b"}));
    EXPECT_EQ(m_list.Expand(a, TVE_EXPAND), 0);
    EXPECT_EQ(m_list.Expand(a1, TVE_EXPAND), 1);
    EXPECT_EQ(Rows(), (Rowset{"a", "a1", "a1x", "a2", "b"}));

    // A new child of an expanded parent goes after the parent's last visible descendant.
    Add(a, "a3");
    Add(a1, "a1y");
    EXPECT_EQ(Rows(), (Rowset{"a", "a1", "a1x", "a1y", "a2", "a3", "b"}));
    Add(a2, "a2x"); // a2 is collapsed: no row
    EXPECT_EQ(Rows(), (Rowset{"a", "a1", "a1x", "a1y", "a2", "a3", "b"}));

    // Collapsing the parent takes the grandchildren's rows too; expanding it
    // again shows the child collapsed.
    EXPECT_EQ(m_list.Expand(a, TVE_COLLAPSE), 1);
    EXPECT_EQ(Rows(), (Rowset{"a", "b"}));
    EXPECT_EQ(m_list.Expand(a, TVE_COLLAPSE), 0);
    EXPECT_EQ(m_list.Expand(a, TVE_EXPAND), 1);
    EXPECT_EQ(Rows(), (Rowset{"a", "a1", "a2", "a3", "b"}));
    EXPECT_FALSE(m_list.IsExpanded(a1));

    // Toggling twice leaves the item as it was; unknown codes do nothing.
    EXPECT_EQ(m_list.Expand(a2, TVE_TOGGLE), 1);
    EXPECT_EQ(Rows(), (Rowset{"a", "a1", "a2", "a2x", "a3", "b"}));
    EXPECT_EQ(m_list.Expand(a2, TVE_TOGGLE), 1);
    EXPECT_EQ(Rows(), (Rowset{"a", "a1", "a2", "a3", "b"}));
    EXPECT_EQ(m_list.Expand(a2, 7), 0);
}

TEST_F(TreeListTest, TextsDataAndParentsOfItemsWithAndWithoutRows)
{
    HTREEITEM a = Add(TVI_ROOT, "a", 11);
    HTREEITEM a1 = Add(a, "a1", 12);
    // Without a row the text is only stored.
    EXPECT_EQ(m_list.SetItem(a1, 1, "string"), 1);
    EXPECT_EQ(m_list.GetItemText(a1, 1), "string");
    m_list.Expand(a, TVE_EXPAND);
    int row = -1;
    ASSERT_TRUE(m_list.FindItem(a1, row));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(m_list.CListCtrl::GetItemText(1, 1), "string");
    EXPECT_TRUE(m_list.SetItem(a1, 1, "int"));
    EXPECT_EQ(m_list.CListCtrl::GetItemText(1, 1), "int");

    EXPECT_EQ(m_list.GetItemData(a1), 12u);
    EXPECT_EQ(m_list.GetParentItem(a1), a);
    EXPECT_EQ(m_list.GetParentItem(a), TVI_ROOT);
    EXPECT_TRUE(m_list.IsRootItem(a));
    EXPECT_FALSE(m_list.IsRootItem(a1));
    EXPECT_EQ(m_list.Lookup(1), a1);
    EXPECT_EQ(m_list.FindItem(5), nullptr);
}

TEST_F(TreeListTest, DeletingAnItemTakesItsSubtreeAndRowsAndRefusesStrangers)
{
    HTREEITEM a = Add(TVI_ROOT, "a");
    HTREEITEM a1 = Add(a, "a1");
    Add(a1, "a1x");
    Add(a, "a2");
    Add(TVI_ROOT, "b");
    m_list.Expand(a, TVE_EXPAND);
    m_list.Expand(a1, TVE_EXPAND);

    EXPECT_TRUE(m_list.DeleteItem(a1));
    EXPECT_EQ(m_list.m_deleted, (Rowset{"a1", "a1x"}));
    EXPECT_EQ(Rows(), (Rowset{"a", "a2", "b"}));
    EXPECT_EQ(m_list.GetChildCount(a), 1);

    // A handle that was deleted, or never was one, is refused without being read.
    EXPECT_FALSE(m_list.DeleteItem(a1));
    int local = 0;
    EXPECT_FALSE(m_list.DeleteItem(reinterpret_cast<HTREEITEM>(&local)));
    EXPECT_EQ(Add(a1, "orphan"), nullptr);

    m_list.m_deleted.clear();
    m_list.RemoveAllItems();
    // Children go from the last to the first, each before its own children.
    EXPECT_EQ(m_list.m_deleted, (Rowset{"b", "a", "a2"}));
    EXPECT_EQ(m_list.GetItemCount(), 0);
}

TEST_F(TreeListTest, ScrollToExpandsTheAncestorsAndSelectsTheItemAlone)
{
    HTREEITEM a = Add(TVI_ROOT, "a");
    HTREEITEM a1 = Add(a, "a1");
    HTREEITEM a1x = Add(a1, "a1x");
    HTREEITEM b = Add(TVI_ROOT, "b");
    m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED); // "b"
    ASSERT_EQ(m_list.GetSelectedItem(), b);

    m_list.ScrollTo(a1x);
    EXPECT_EQ(Rows(), (Rowset{"a", "a1", "a1x", "b"}));
    HTREEITEM selected[4] = {};
    ASSERT_EQ(m_list.GetSelItems(4, selected), 1);
    EXPECT_EQ(selected[0], a1x);
    CRect rc;
    EXPECT_TRUE(m_list.GetItemVisibleRect(a1x, &rc));
    EXPECT_GT(rc.Height(), 0);
    EXPECT_EQ(m_list.GetItemAt(CPoint(rc.left + 40, (rc.top + rc.bottom) / 2)), a1x);
}

TEST_F(TreeListTest, ThePlusBoxStartsAtTheRowsLeftForTopLevelItemsAndMovesInByDepth)
{
    HTREEITEM a = Add(TVI_ROOT, "a");
    HTREEITEM a1 = Add(a, "a1");
    Add(a1, "a1x");
    m_list.Expand(a, TVE_EXPAND);
    CRect row0, row1, box0, box1;
    ASSERT_TRUE(m_list.GetItemRect(0, &row0, LVIR_BOUNDS));
    ASSERT_TRUE(m_list.GetItemRect(1, &row1, LVIR_BOUNDS));
    ASSERT_TRUE(m_list.GetExpandBoxRect(a, box0));
    ASSERT_TRUE(m_list.GetExpandBoxRect(a1, box1));
    const int middle = (row0.top + row0.bottom) / 2;
    EXPECT_EQ(box0, CRect(row0.left, middle - 4, row0.left + 9, middle + 5));
    EXPECT_EQ(box1.left, row1.left + 12);
    EXPECT_EQ(box1.Width(), 9);

    // The rows paint through the control's own drawing.
    m_parent.ShowWindow(SW_SHOW);
    EXPECT_FALSE(m_list.GetWidget()->grab().isNull());
}

} // namespace
