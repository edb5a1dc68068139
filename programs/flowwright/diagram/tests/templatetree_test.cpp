// The template tree: double clicks and right clicks with the mouse on an
// item's label reach the bar that owns the tree (the clicked item, not the
// selected one); on empty space, the indentation, the button or right of
// the label only the tree's own handling runs.
#include "diagramtest_p.h"

#include <flowwrightdiagram/ctemplatetree.h>

#include <afx/cframewnd.h>
#include <afx/crect.h>
#include <afx/ctreectrl.h>
#include <afx/winstyles.h>

#include <QApplication>
#include <QPoint>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using flowwright::CTemplateTree;
using flowwright::CTemplateTreeOwner;

namespace {

// The bar's part: records which item was double-clicked or right-clicked.
class CRecordingBar : public CTemplateTreeOwner {
public:
    explicit CRecordingBar(CTemplateTree& tree) : m_tree(tree) {}
    void OnItemDoubleClick(HTREEITEM hItem) override { m_calls.push_back("double " + Text(hItem)); }
    void OnItemRightClick(HTREEITEM hItem) override { m_calls.push_back("right " + Text(hItem)); }
    std::string Text(HTREEITEM hItem) const { return m_tree.GetItemText(hItem).GetString(); }

    CTemplateTree& m_tree;
    std::vector<std::string> m_calls;
};

class TemplateTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Template"));
        m_pFrame->MoveWindow(0, 0, 320, 360);
        ASSERT_TRUE(m_tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                                  CRect(0, 0, 300, 320), m_pFrame, 100));
        m_hTemplate = m_tree.InsertItem("Orders");
        m_hScenarios = m_tree.InsertItem("Scenarios", m_hTemplate);
        m_hOrder = m_tree.InsertItem("Order", m_hScenarios);
        m_hMain = m_tree.InsertItem("Main Diagram", m_hOrder);
        m_hMessages = m_tree.InsertItem("Messages", m_hTemplate);
        m_tree.Expand(m_hTemplate, TVE_EXPAND);
        m_tree.Expand(m_hScenarios, TVE_EXPAND);
        m_tree.Expand(m_hOrder, TVE_EXPAND);
        m_tree.SetControlBar(&m_bar);
        m_pFrame->ShowWindow(SW_SHOWNORMAL);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        m_tree.DestroyWindow();
        m_pFrame->DestroyWindow();
    }

    QTreeWidget* View() { return qobject_cast<QTreeWidget*>(m_tree.GetWidget()); }
    QRect RowOf(HTREEITEM hItem) { return View()->visualItemRect(CTreeCtrl::ItemOf(hItem)); }
    // Points of the viewport: on an item's label, in its indentation (the
    // button of an item with children), right of its label, below all rows.
    QPoint OnLabel(HTREEITEM hItem) { return QPoint(RowOf(hItem).left() + 8, RowOf(hItem).center().y()); }
    QPoint InIndent(HTREEITEM hItem)
    {
        return QPoint(RowOf(hItem).left() - View()->indentation() / 2, RowOf(hItem).center().y());
    }
    QPoint RightOf(HTREEITEM hItem) { return QPoint(RowOf(hItem).left() + 200, RowOf(hItem).center().y()); }
    QPoint Below() { return QPoint(40, RowOf(m_hMessages).bottom() + 60); }
    // The viewport point in the tree window's coordinates.
    CPoint InTree(QPoint at)
    {
        const QPoint p = View()->viewport()->mapTo(View(), at);
        return CPoint(p.x(), p.y());
    }

    CFrameWnd* m_pFrame = nullptr;
    CTemplateTree m_tree;
    CRecordingBar m_bar{m_tree};
    HTREEITEM m_hTemplate = nullptr;
    HTREEITEM m_hScenarios = nullptr;
    HTREEITEM m_hOrder = nullptr;
    HTREEITEM m_hMain = nullptr;
    HTREEITEM m_hMessages = nullptr;
};

TEST_F(TemplateTree, TheHitTestTellsThePartsOfARow)
{
    struct Case {
        const char* pszWhere;
        QPoint at;
        HTREEITEM hItem;
        UINT nFlags;
    };
    const Case cases[] = {
        {"label", OnLabel(m_hOrder), m_hOrder, TVHT_ONITEMLABEL},
        {"button", InIndent(m_hOrder), m_hOrder, TVHT_ONITEMBUTTON},
        {"indentation", InIndent(m_hMessages), m_hMessages, TVHT_ONITEMINDENT},
        {"right of the label", RightOf(m_hMessages), m_hMessages, TVHT_ONITEMRIGHT},
        {"below the rows", Below(), nullptr, TVHT_NOWHERE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhere);
        UINT nFlags = 0;
        EXPECT_EQ(m_tree.HitTest(InTree(c.at), &nFlags), c.hItem);
        EXPECT_EQ(nFlags, c.nFlags);
    }
}

TEST_F(TemplateTree, ClicksOnAnItemReachTheBar)
{
    m_tree.SelectItem(m_hMessages);
    struct Case {
        const char* pszWhere;
        QPoint at;
        Qt::MouseButton button;
        const char* pszCall; // empty: the bar hears nothing
    };
    const Case cases[] = {
        {"double click on a label", OnLabel(m_hMain), Qt::LeftButton, "double Main Diagram"},
        {"double click below the rows", Below(), Qt::LeftButton, ""},
        {"double click in the indentation", InIndent(m_hMessages), Qt::LeftButton, ""},
        {"double click right of the label", RightOf(m_hMessages), Qt::LeftButton, ""},
        {"right click on an unselected item", OnLabel(m_hOrder), Qt::RightButton, "right Order"},
        {"right click below the rows", Below(), Qt::RightButton, ""},
        {"right click in the indentation", InIndent(m_hMessages), Qt::RightButton, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhere);
        m_bar.m_calls.clear();
        if (c.button == Qt::LeftButton)
            QTest::mouseDClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, c.at);
        else
            QTest::mouseClick(View()->viewport(), Qt::RightButton, Qt::NoModifier, c.at);
        const std::vector<std::string> expected =
            *c.pszCall != '\0' ? std::vector<std::string>{c.pszCall} : std::vector<std::string>{};
        EXPECT_EQ(m_bar.m_calls, expected);
    }
    EXPECT_TRUE(flowwrighttest::SavePicture(m_tree, "template_tree"));
}

TEST_F(TemplateTree, TheTreeStillActsOnTheClick)
{
    // The double click reaches the bar, then the tree expands the item.
    // The item is collapsed and clicked once (the view takes its first click
    // on an item as the start of the press it pairs a double click with).
    m_tree.Expand(m_hOrder, TVE_COLLAPSE);
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, OnLabel(m_hOrder));
    QApplication::processEvents();
    ASSERT_FALSE(CTreeCtrl::ItemOf(m_hOrder)->isExpanded());
    QTest::mouseDClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, OnLabel(m_hOrder));
    EXPECT_EQ(m_bar.m_calls, std::vector<std::string>{"double Order"});
    EXPECT_TRUE(CTreeCtrl::ItemOf(m_hOrder)->isExpanded());
    // Without a bar only the tree acts.
    m_tree.SetControlBar(nullptr);
    m_bar.m_calls.clear();
    QTest::mouseDClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, OnLabel(m_hOrder));
    EXPECT_TRUE(m_bar.m_calls.empty());
    EXPECT_FALSE(CTreeCtrl::ItemOf(m_hOrder)->isExpanded());
}

} // namespace
