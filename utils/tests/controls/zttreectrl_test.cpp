// ZTTreeCtrl: overlay bits, text by column and display index, full
// expansion, the first selected item's text.
#include <utils/zttreectrl.h>

#include <afx/commctrl.h>
#include <afx/cwnd.h>

#include <gtest/gtest.h>

namespace {

// Exercises ZTTreeCtrl on a tree created afresh in a parent window for each test. Items are
// inserted and then read back by handle, by display index or through the selection. The selection
// tests cover both modes: a single selected item, and a list of items that follows the order of
// selection.
class ZTTreeCtrlTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 300, 200), &parent, 1));
    }
    CWnd parent;
    ZTTreeCtrl tree;
};

TEST_F(ZTTreeCtrlTest, EmptyTreeHasNothingToExpandOrSelect)
{
    EXPECT_FALSE(tree.ExpandAll());
    EXPECT_STREQ(tree.GetFirstSelectedText(0), "");
}

TEST_F(ZTTreeCtrlTest, OverlayLeavesTheOtherStateBits)
{
    const HTREEITEM item = tree.InsertItem("item");
    tree.SetItemState(item, TVIS_BOLD, TVIS_BOLD);
    tree.SetItemOverlayImage(item, 2);
    // Bold and the overlay index share one state word; the mask picks out the overlay bits, here 2
    // shifted left by 8, or 0x200.
    EXPECT_EQ(tree.GetItemState(item, TVIS_OVERLAYMASK), static_cast<UINT>(INDEXTOOVERLAYMASK(2)));
    EXPECT_EQ(tree.GetItemState(item, TVIS_BOLD), static_cast<UINT>(TVIS_BOLD));
    // Index 0 means no overlay and clears those bits.
    tree.SetItemOverlayImage(item, 0);
    EXPECT_EQ(tree.GetItemState(item, TVIS_OVERLAYMASK), 0u);
}

TEST_F(ZTTreeCtrlTest, ColumnsIndexesExpansionAndSelection)
{
    const HTREEITEM root = tree.InsertItem("root");
    const HTREEITEM a = tree.InsertItem("a", root);
    const HTREEITEM b = tree.InsertItem("b", a);
    tree.SetItemText(b, 1, "b-type");
    EXPECT_STREQ(tree.GetItemText(b, 1), "b-type");
    // Counting from 0, root is 0, a is 1 and b is 2. This runs before ExpandAll, so the index does
    // not depend on that call.
    EXPECT_STREQ(tree.GetItemText(2, 0), "b") << "pre-order display index";
    EXPECT_STREQ(tree.GetItemText(2, 1), "b-type");
    // An index past the last item gives an empty text.
    EXPECT_STREQ(tree.GetItemText(5, 0), "");
    EXPECT_TRUE(tree.ExpandAll());
    EXPECT_NE(tree.GetItemState(a, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
    tree.SelectItem(b);
    EXPECT_STREQ(tree.GetFirstSelectedText(1), "b-type");
    EXPECT_STREQ(tree.GetFirstSelectedText(0), "b");
}

TEST_F(ZTTreeCtrlTest, MultiSelectionKeepsTheOrderInWhichItemsWereSelected)
{
    const HTREEITEM root = tree.InsertItem("root");
    const HTREEITEM a = tree.InsertItem("a", root);
    const HTREEITEM b = tree.InsertItem("b", root);
    const HTREEITEM c = tree.InsertItem("c", root);
    tree.ExpandAll();
    // Switching the mode on starts with an empty selection.
    ASSERT_TRUE(tree.EnableMultiSelect());
    EXPECT_EQ(tree.GetSelectedCount(), 0u);
    EXPECT_EQ(tree.GetFirstSelectedItem(), nullptr);

    tree.SelectItem(c);
    // SetItemState adds to the selection, while SelectItem replaces it.
    tree.SetItemState(a, TVIS_SELECTED, TVIS_SELECTED);
    tree.SetItemState(b, TVIS_SELECTED, TVIS_SELECTED);
    ASSERT_EQ(tree.GetSelectedCount(), 3u);
    EXPECT_EQ(tree.GetFirstSelectedItem(), c) << "selection order, not tree order";
    EXPECT_EQ(tree.GetNextSelectedItem(c), a);
    EXPECT_EQ(tree.GetNextSelectedItem(a), b);
    EXPECT_EQ(tree.GetNextSelectedItem(b), nullptr);

    // Deselecting and selecting again moves an item to the end; a deleted item leaves.
    tree.SetItemState(c, 0, TVIS_SELECTED);
    tree.SetItemState(c, TVIS_SELECTED, TVIS_SELECTED);
    // The order is now a, b, c, since c went to the end.
    EXPECT_EQ(tree.GetFirstSelectedItem(), a);
    tree.DeleteItem(b);
    EXPECT_EQ(tree.GetSelectedCount(), 2u);
    // With b deleted, a is followed directly by c.
    EXPECT_EQ(tree.GetNextSelectedItem(a), c);

    // Selecting one item from code replaces the selection.
    tree.SelectItem(a);
    EXPECT_EQ(tree.GetSelectedCount(), 1u);
    EXPECT_EQ(tree.GetFirstSelectedItem(), a);
}

TEST_F(ZTTreeCtrlTest, WithoutMultiSelectionOnlyOneItemIsSelected)
{
    const HTREEITEM a = tree.InsertItem("a");
    EXPECT_EQ(tree.GetSelectedCount(), 0u);
    tree.SelectItem(a);
    EXPECT_EQ(tree.GetSelectedCount(), 1u);
    EXPECT_EQ(tree.GetNextSelectedItem(a), nullptr);
}

} // namespace
