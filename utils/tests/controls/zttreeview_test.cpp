// ZTTreeView: the tree as a document view: run-time class information and
// dynamic creation, text by display index and column, the item form answering
// through a derived view's index form, overlay bits, the tree filling the view.
#include <utils/zttreectrl.h>
#include <utils/zttreeview.h>

#include <afx/commctrl.h>
#include <afx/cwnd.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A view that shows its own texts in column 1: "<label>#<index>".
class NumberedTreeView : public ZTTreeView {
public:
    using ZTTreeView::GetItemText;
    CString GetItemText(int nIndex, int nCol) const override
    {
        if (nCol != 1)
            return ZTTreeView::GetItemText(nIndex, nCol);
        CString text;
        text.Format("%s#%d", static_cast<LPCTSTR>(ZTTreeView::GetItemText(nIndex, 0)), nIndex);
        return text;
    }
};

class ZTTreeViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "f", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
    }
    // Creates a view of the frame; the view deletes itself with its window.
    template <class View> View* MakeView()
    {
        auto* view = new View;
        if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &frame, 1)) {
            delete view;
            return nullptr;
        }
        return view;
    }
    CWnd frame;
};

TEST(ZTTreeRuntimeClass, ViewAndControlKnowTheirClasses)
{
    EXPECT_STREQ(RUNTIME_CLASS(ZTTreeView)->m_lpszClassName, "ZTTreeView");
    EXPECT_TRUE(RUNTIME_CLASS(ZTTreeView)->IsDerivedFrom(RUNTIME_CLASS(SECTreeView)));
    EXPECT_TRUE(RUNTIME_CLASS(ZTTreeView)->IsDerivedFrom(RUNTIME_CLASS(CView)));
    EXPECT_FALSE(RUNTIME_CLASS(ZTTreeView)->IsDerivedFrom(RUNTIME_CLASS(SECTreeCtrl)));
    // Document templates create views by class.
    std::unique_ptr<CObject> created(RUNTIME_CLASS(ZTTreeView)->CreateObject());
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(ZTTreeView)));
    EXPECT_NE(dynamic_cast<ZTTreeView*>(created.get()), nullptr);

    ZTTreeCtrl tree;
    EXPECT_TRUE(tree.IsKindOf(RUNTIME_CLASS(ZTTreeCtrl)));
    EXPECT_TRUE(tree.IsKindOf(RUNTIME_CLASS(SECTreeCtrl)));
    EXPECT_TRUE(tree.IsKindOf(RUNTIME_CLASS(CTreeCtrl)));
    EXPECT_STREQ(tree.GetRuntimeClass()->m_lpszClassName, "ZTTreeCtrl");
}

TEST_F(ZTTreeViewTest, TextByDisplayIndexAndColumnAndOverlay)
{
    ZTTreeView* view = MakeView<ZTTreeView>();
    ASSERT_NE(view, nullptr);
    SECTreeCtrl& tree = view->GetTreeCtrl();
    ASSERT_TRUE(::IsWindow(tree.m_hWnd));
    EXPECT_EQ(tree.GetParent(), view);
    const HTREEITEM root = tree.InsertItem("root");
    const HTREEITEM a = tree.InsertItem("a", root);
    const HTREEITEM b = tree.InsertItem("b", a);
    const HTREEITEM c = tree.InsertItem("c", root);
    tree.SetItemText(b, 2, "b-kind");
    struct Case {
        int index;
        int column;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "root"}, {1, 0, "a"}, {2, 0, "b"}, {2, 2, "b-kind"}, {3, 0, "c"}, {2, 1, ""}, {4, 0, ""}, {-1, 0, ""},
    };
    for (const Case& k : cases)
        EXPECT_STREQ(view->GetItemText(k.index, k.column), k.text) << k.index << "," << k.column;
    EXPECT_STREQ(view->GetItemText(b, 2), "b-kind");
    EXPECT_STREQ(view->GetItemText(c, 0), "c");

    tree.SetItemState(a, TVIS_BOLD, TVIS_BOLD);
    view->SetItemOverlayImage(a, 2);
    EXPECT_EQ(tree.GetItemState(a, TVIS_OVERLAYMASK), static_cast<UINT>(INDEXTOOVERLAYMASK(2)));
    EXPECT_EQ(tree.GetItemState(a, TVIS_BOLD), static_cast<UINT>(TVIS_BOLD));
    view->SetItemOverlayImage(a, 0);
    EXPECT_EQ(tree.GetItemState(a, TVIS_OVERLAYMASK), 0u);
    EXPECT_EQ(tree.GetItemState(a, TVIS_BOLD), static_cast<UINT>(TVIS_BOLD));
}

TEST_F(ZTTreeViewTest, ItemFormAnswersThroughTheDerivedIndexForm)
{
    NumberedTreeView* view = MakeView<NumberedTreeView>();
    ASSERT_NE(view, nullptr);
    SECTreeCtrl& tree = view->GetTreeCtrl();
    const HTREEITEM first = tree.InsertItem("first");
    const HTREEITEM second = tree.InsertItem("second");
    const HTREEITEM child = tree.InsertItem("child", first);
    tree.SetItemText(child, 1, "stored text the view replaces");
    EXPECT_STREQ(view->GetItemText(child, 1), "child#1");
    EXPECT_STREQ(view->GetItemText(second, 1), "second#2");
    EXPECT_STREQ(view->GetItemText(second, 0), "second");
    // Through the base class too, as a frame holding a ZTTreeView* would call it.
    ZTTreeView* base = view;
    EXPECT_STREQ(base->GetItemText(first, 1), "first#0");
    // The tree control's own item form reads the stored text directly.
    EXPECT_STREQ(tree.GetItemString(child, 1), "stored text the view replaces");
}

TEST_F(ZTTreeViewTest, TheTreeFillsTheViewAndGoesWithIt)
{
    ZTTreeView* view = MakeView<ZTTreeView>();
    ASSERT_NE(view, nullptr);
    frame.ShowWindow(SW_SHOW);
    view->MoveWindow(0, 0, 250, 180);
    AfxPumpMessages();
    CRect client;
    view->GetClientRect(&client);
    CRect treeRect;
    view->GetTreeCtrl().GetWindowRect(&treeRect);
    EXPECT_EQ(treeRect.Width(), client.Width());
    EXPECT_EQ(treeRect.Height(), client.Height());
    const HWND treeWnd = view->GetTreeCtrl().m_hWnd;
    view->DestroyWindow(); // the view deletes itself, its tree with it
    EXPECT_FALSE(::IsWindow(treeWnd));
}

} // namespace
