// The tree list: a tree whose items show a second column of text under a
// header, as a nested dump of attributes and values is shown.
#include "kittestutil.h"

#include <afx/afxwin.h>
#include <toolkit/sectreectrl.h>

#include <QHeaderView>
#include <QImage>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Pixels of the row's band between x0 and x1 that differ from the tree's background.
int InkIn(QTreeWidget* tree, QTreeWidgetItem* item, int x0, int x1)
{
    const QRect row = tree->visualItemRect(item);
    const QImage image = tree->viewport()->grab().toImage();
    const QColor background = image.pixelColor(image.width() - 2, image.height() - 2);
    int ink = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = x0; x < x1 && x < image.width(); ++x)
            ink += image.pixelColor(x, y) != background;
    return ink;
}

TEST(TreeList, TwoColumnsShowEachItemsValueBesideItsName)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "dump", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 260), nullptr, 0));
    SECTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                            CRect(0, 0, 480, 240), &parent, 1052));
    auto* widget = qobject_cast<QTreeWidget*>(tree.GetWidget());
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isHeaderHidden()) << "a plain tree until columns come";

    EXPECT_EQ(tree.InsertColumn(0, "Attribute", LVCFMT_LEFT, 200), 0);
    EXPECT_EQ(tree.InsertColumn(1, "Value", LVCFMT_LEFT, 260), 1);
    EXPECT_EQ(tree.InsertColumn(7, "Appended", LVCFMT_LEFT, 40), 2) << "past the last: appended";
    EXPECT_EQ(tree.GetColumnCount(), 3);
    EXPECT_FALSE(widget->isHeaderHidden());
    EXPECT_EQ(widget->headerItem()->text(1), QString("Value"));
    EXPECT_EQ(tree.GetColumnWidth(0), 200);
    EXPECT_EQ(tree.GetColumnWidth(1), 260);
    EXPECT_TRUE(tree.SetColumnWidth(2, 0));
    EXPECT_FALSE(tree.SetColumnWidth(3, 10));

    const HTREEITEM root = tree.InsertItem("Customer");
    const HTREEITEM name = tree.InsertItem("Name", root);
    tree.SetItemText(name, 1, "Ann Smith");
    const HTREEITEM address = tree.InsertItem("Address", root);
    const HTREEITEM street = tree.InsertItem("Street", address);
    tree.SetItemText(street, 1, "<none>");
    // A child object's attribute is relabelled after its child was read.
    tree.SetItemText(address, 0, "Address[0].Create");
    tree.SetItemText(address, 1, "");
    tree.ExpandCompletely(root);

    EXPECT_STREQ(tree.GetItemString(name, 1), "Ann Smith");
    EXPECT_STREQ(tree.GetItemString(address, 0), "Address[0].Create");
    EXPECT_STREQ(tree.GetItemText(3, 1), "<none>") << "display index 3: Street";
    EXPECT_EQ(tree.GetItemAt(2), address);

    parent.ShowWindow(SW_SHOW);
    AfxPumpMessages();
    QTreeWidgetItem* nameItem = widget->topLevelItem(0)->child(0);
    ASSERT_EQ(nameItem->text(0), QString("Name"));
    EXPECT_EQ(nameItem->text(1), QString("Ann Smith"));
    // The value is painted in the second column, the first holds the name.
    EXPECT_GT(InkIn(widget, nameItem, 205, 455), 30);
    EXPECT_GT(InkIn(widget, nameItem, 0, 195), 30);
    QTreeWidgetItem* rootItem = widget->topLevelItem(0);
    EXPECT_EQ(InkIn(widget, rootItem, 205, 455), 0) << "no value: an empty second column";
    GrabForLooking(widget, "treelist");
    parent.DestroyWindow();
}

// A tree list refilled, as a window showing one record after another does:
// an item's column texts are its own, so a new item never shows what a
// deleted one held (a handle is an address a new item may get again), and
// a text set before its column exists shows once the column comes.
TEST(TreeList, ARefilledTreeListHoldsOnlyItsOwnItemsTexts)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "dump", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 200), nullptr, 0));
    SECTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 380, 180), &parent, 1052));
    auto* widget = qobject_cast<QTreeWidget*>(tree.GetWidget());
    ASSERT_NE(widget, nullptr);
    tree.InsertColumn(0, "Attribute");
    tree.InsertColumn(1, "Value");
    for (int round = 0; round < 20; ++round) {
        const HTREEITEM old = tree.InsertItem("Order");
        ASSERT_TRUE(tree.SetItemText(old, 1, "value of the last record"));
        const HTREEITEM gone = tree.InsertItem("Line", old);
        ASSERT_TRUE(tree.SetItemText(gone, 1, "a deleted line"));
        if (round % 2 == 0)
            tree.DeleteAllItems();
        else
            tree.DeleteItem(old);
        // The next record's items, without values.
        const HTREEITEM root = tree.InsertItem("Invoice");
        const HTREEITEM child = tree.InsertItem("Header", root);
        EXPECT_STREQ(tree.GetItemString(root, 1), "") << "round " << round;
        EXPECT_STREQ(tree.GetItemString(child, 1), "") << "round " << round;
        EXPECT_STREQ(tree.GetItemText(1, 1), "") << "round " << round;
        tree.DeleteAllItems();
    }
    EXPECT_FALSE(tree.SetItemText(nullptr, 1, "x"));

    // A third column's text set before the column is there shows with it.
    const HTREEITEM item = tree.InsertItem("Status");
    ASSERT_TRUE(tree.SetItemText(item, 2, "waiting"));
    EXPECT_STREQ(tree.GetItemString(item, 2), "waiting");
    EXPECT_EQ(tree.InsertColumn(2, "Since"), 2);
    EXPECT_EQ(widget->topLevelItem(0)->text(2), QString("waiting"));
    EXPECT_STREQ(tree.GetItemString(item, 2), "waiting");
    parent.DestroyWindow();
}

} // namespace
