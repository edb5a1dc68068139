// Label editing in the tree control: the parent's say before the edit opens
// and when it ends, Enter, Escape and the focus leaving, the edit's limit,
// and a parent that opens the edit again while it hears the end.
#include "uitestutil.h"

#include <afx/cedit.h>
#include <afx/commctrl.h>
#include <afx/ctreectrl.h>
#include <afx/winmsg.h>
#include <win/process.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A tree that answers its own label notices: "fixed" may not be edited,
// "bad" is refused and edited again, other texts are taken.
class CLabelTree : public CTreeCtrl {
public:
    std::vector<std::string> m_notices;
    bool m_bReopenOnBad = true;

    afx_msg void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
    {
        auto* info = reinterpret_cast<NMTVDISPINFO*>(pNMHDR);
        m_notices.push_back(std::string("begin ") + info->item.pszText);
        *pResult = GetItemText(info->item.hItem) == "fixed" ? 1 : 0;
        if (*pResult == 0 && GetEditControl() == nullptr)
            m_notices.push_back("no edit yet");
    }
    afx_msg void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
    {
        auto* info = reinterpret_cast<NMTVDISPINFO*>(pNMHDR);
        const std::string text = info->item.pszText ? info->item.pszText : "<cancelled>";
        m_notices.push_back("end " + text);
        *pResult = text != "bad";
        if (text == "bad" && m_bReopenOnBad)
            EditLabel(info->item.hItem);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLabelTree, CTreeCtrl)
    ON_NOTIFY_REFLECT(TVN_BEGINLABELEDIT, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(TVN_ENDLABELEDIT, OnEndLabelEdit)
END_MESSAGE_MAP()

class TreeLabelEditTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "labels", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_EDITLABELS, CRect(0, 0, 280, 180), &m_parent, 5));
        m_parent.ShowWindow(SW_SHOW);
        m_parent.UpdateWindow();
        m_item = m_tree.InsertItem("Rel1");
        m_fixed = m_tree.InsertItem("fixed");
    }
    static QLineEdit* Line(CEdit* edit) { return qobject_cast<QLineEdit*>(edit->GetWidget()); }

    CWnd m_parent;
    CLabelTree m_tree;
    HTREEITEM m_item = nullptr;
    HTREEITEM m_fixed = nullptr;
};

TEST_F(TreeLabelEditTest, EnterTakesTheTextEscapeCancelsAndTheParentMayRefuseTheEdit)
{
    struct Case {
        const char* name;
        const char* typed;
        Qt::Key key;
        const char* itemText;
        const char* endNotice;
    };
    const Case cases[] = {
        {"enter", "Orders", Qt::Key_Return, "Orders", "end Orders"},
        {"escape", "Lost", Qt::Key_Escape, "Rel1", "end <cancelled>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_tree.SetItemText(m_item, "Rel1");
        m_tree.m_notices.clear();
        CEdit* edit = m_tree.EditLabel(m_item);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(m_tree.GetEditControl(), edit);
        // The item's text, all of it selected: typing replaces it.
        EXPECT_EQ(Line(edit)->text().toStdString(), "Rel1");
        EXPECT_TRUE(Line(edit)->hasSelectedText());
        QTest::keyClicks(Line(edit), c.typed);
        QTest::keyClick(Line(edit), c.key);
        EXPECT_EQ(m_tree.GetEditControl(), nullptr);
        EXPECT_STREQ(m_tree.GetItemText(m_item), c.itemText);
        EXPECT_EQ(m_tree.m_notices, (std::vector<std::string>{"begin Rel1", "no edit yet", c.endNotice}));
    }
    // Refused before it opens: no edit, no end.
    m_tree.m_notices.clear();
    EXPECT_EQ(m_tree.EditLabel(m_fixed), nullptr);
    EXPECT_EQ(m_tree.GetEditControl(), nullptr);
    EXPECT_EQ(m_tree.m_notices, std::vector<std::string>{"begin fixed"});
}

TEST_F(TreeLabelEditTest, TheLimitHoldsTheFocusLeavingEndsAndARefusedTextIsEditedAgain)
{
    CEdit* edit = m_tree.EditLabel(m_item);
    ASSERT_NE(edit, nullptr);
    edit->LimitText(8);
    QTest::keyClicks(Line(edit), "ABCDEFGHI");
    EXPECT_EQ(Line(edit)->text().toStdString(), "ABCDEFGH");
    // The parent refuses "bad" and opens the edit again on the same item.
    Line(edit)->setText("bad");
    QTest::keyClick(Line(edit), Qt::Key_Return);
    CEdit* again = m_tree.GetEditControl();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, edit);
    EXPECT_STREQ(m_tree.GetItemText(m_item), "Rel1");
    EXPECT_EQ(Line(again)->text().toStdString(), "Rel1");
    // Ending from code, as Enter would.
    Line(again)->setText("Second");
    EXPECT_TRUE(m_tree.EndEditLabelNow(FALSE));
    EXPECT_FALSE(m_tree.EndEditLabelNow(FALSE));
    EXPECT_STREQ(m_tree.GetItemText(m_item), "Second");
    // The focus leaving the edit ends it with its text.
    CEdit* third = m_tree.EditLabel(m_item);
    ASSERT_NE(third, nullptr);
    Line(third)->setText("Third");
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(Line(third), &out);
    EXPECT_EQ(m_tree.GetEditControl(), nullptr);
    EXPECT_STREQ(m_tree.GetItemText(m_item), "Third");
    EXPECT_EQ(m_tree.m_notices.back(), "end Third");
}

// The tree keeps the style it read for its inserts: a style changed between
// two inserts (or on another tree) shows in the next item all the same.
TEST_F(TreeLabelEditTest, AnItemInsertedAfterAStyleChangeHasTheNewStylesCheckBox)
{
    auto hasBox = [](HTREEITEM h) { return CTreeCtrl::ItemOf(h)->data(0, Qt::CheckStateRole).isValid(); };
    CTreeCtrl other;
    ASSERT_TRUE(other.Create(WS_CHILD | TVS_CHECKBOXES, CRect(0, 0, 100, 100), &m_parent, 6));
    struct Step {
        const char* name;
        DWORD remove;
        DWORD add;
        bool box;
    };
    const Step steps[] = {
        {"as created", 0, 0, false},
        {"check boxes added", 0, TVS_CHECKBOXES, true},
        {"check boxes removed", TVS_CHECKBOXES, 0, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        m_tree.ModifyStyle(s.remove, s.add);
        EXPECT_TRUE(hasBox(other.InsertItem("other")));
        const HTREEITEM h = m_tree.InsertItem("next");
        EXPECT_EQ(hasBox(h), s.box);
        m_tree.SetItemState(h, INDEXTOSTATEIMAGEMASK(2), TVIS_STATEIMAGEMASK);
        EXPECT_EQ(m_tree.GetCheck(h), s.box ? TRUE : FALSE);
    }
}

} // namespace
