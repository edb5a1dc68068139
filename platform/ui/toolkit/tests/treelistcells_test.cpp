// The tree list as an instance editor uses it: a cell of another column
// edited in place with the owner's say at the beginning and the end (also
// opened by a double click), items that ask their owner whether they have
// children and get them on expansion, and state images drawn before the
// item's image.
#include "kittestutil.h"

#include <afx/afxwin.h>
#include <afx/cdc.h>
#include <afx/cgdiobject.h>
#include <afx/cedit.h>
#include <afx/cimagelist.h>
#include <afx/commctrl.h>
#include <toolkit/sectreectrl.h>

#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A tree list that answers its own notices: cells of column 1 may not be
// edited, a typed "bad" is not taken; items of odd data have children,
// inserted on their first expansion.
class CCellTree : public SECTreeCtrl {
public:
    // Holds the notices in the order they came. The tests compare the whole vector, so an extra or
    // missing notice fails just as a wrong one does, and they clear it before a step they want to
    // see alone.
    std::vector<std::string> m_notices;

    // A nonzero result refuses the edit, so column 1 gets no edit while column 2 does. The notice
    // is logged before the answer is given, which is why a refused edit still leaves its "begin"
    // entry.
    afx_msg void OnBeginCellEdit(NMHDR* pNMHDR, LRESULT* pResult)
    {
        const auto* nm = reinterpret_cast<SECNMTVCELLEDIT*>(pNMHDR);
        m_notices.push_back("begin " + std::to_string(nm->iCol) + " " + nm->pszText);
        *pResult = nm->iCol == 1 ? 1 : 0;
    }
    // The result has the opposite sense of the begin notice: nonzero takes the typed text, zero
    // drops it.
    afx_msg void OnEndCellEdit(NMHDR* pNMHDR, LRESULT* pResult)
    {
        const auto* nm = reinterpret_cast<SECNMTVCELLEDIT*>(pNMHDR);
        // A null text means the edit was cancelled. It has to be caught here, because a
        // std::string must not be built from a null pointer.
        const std::string text = nm->pszText ? nm->pszText : "<cancelled>";
        m_notices.push_back("end " + std::to_string(nm->iCol) + " " + text);
        *pResult = text != "bad";
    }
    // Answers for items inserted with I_CHILDRENCALLBACK. The item's data decides: 1 and 3 are odd
    // and report a child, 2 reports none.
    afx_msg void OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult)
    {
        auto* nm = reinterpret_cast<NMTVDISPINFO*>(pNMHDR);
        // The child count is filled in only when the mask asks for it; the question is logged
        // either way.
        if (nm->item.mask & TVIF_CHILDREN)
            nm->item.cChildren = (nm->item.lParam & 1) ? 1 : 0;
        m_notices.push_back("asked " + std::to_string(nm->item.lParam));
        *pResult = 0;
    }
    afx_msg void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
    {
        const auto* nm = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
        const HTREEITEM h = nm->itemNew.hItem;
        // Children are inserted only for an expansion of an item that has none yet. A collapse is
        // passed over, and a second expansion finds "Role A" already there, so nothing is loaded
        // twice.
        if (nm->action == TVE_EXPAND && !GetChildItem(h)) {
            InsertItem("Role A", h);
            InsertItem("Role B", h);
            m_notices.push_back("loaded " + std::string(GetItemText(h).GetString()));
        }
        *pResult = 0;
    }
    DECLARE_MESSAGE_MAP()
};

// Reflection hands the notices a control sends to its parent back to the control itself, so the
// parent can stay a plain CWnd without handlers.
BEGIN_MESSAGE_MAP(CCellTree, SECTreeCtrl)
    ON_NOTIFY_REFLECT(SECTVN_BEGINCELLEDIT, OnBeginCellEdit)
    ON_NOTIFY_REFLECT(SECTVN_ENDCELLEDIT, OnEndCellEdit)
    ON_NOTIFY_REFLECT(TVN_GETDISPINFO, OnGetDispInfo)
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDING, OnItemExpanding)
END_MESSAGE_MAP()

class TreeListCells : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "cells", WS_OVERLAPPEDWINDOW, CRect(0, 0, 520, 260), nullptr, 0));
        ASSERT_TRUE(m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_EDITLABELS,
                                  CRect(0, 0, 500, 240), &m_parent, 7));
        // With these widths and no scrolling, column 2 starts at 140 + 100 = 240 pixels.
        m_tree.InsertColumn(0, "Name", LVCFMT_LEFT, 140);
        m_tree.InsertColumn(1, "Type", LVCFMT_LEFT, 100);
        m_tree.InsertColumn(2, "Value", LVCFMT_LEFT, 160);
        // The window is shown and its messages pumped before a test reads row positions or sends
        // mouse events, since both depend on a finished layout.
        m_parent.ShowWindow(SW_SHOW);
        AfxPumpMessages();
        m_widget = qobject_cast<QTreeWidget*>(m_tree.GetWidget());
        ASSERT_NE(m_widget, nullptr);
    }
    void TearDown() override { m_parent.DestroyWindow(); }
    // Passes null on, and also gives null when the edit's widget is not a QLineEdit, so one null
    // check in the test covers both.
    static QLineEdit* Line(CEdit* edit) { return edit ? qobject_cast<QLineEdit*>(edit->GetWidget()) : nullptr; }

    CWnd m_parent;
    CCellTree m_tree;
    // Borrowed from m_tree at the end of SetUp; the fixture does not delete it.
    QTreeWidget* m_widget = nullptr;
};

TEST_F(TreeListCells, ACellEditAsksTheOwnerAndTakesOnlyTheTextItAccepts)
{
    const HTREEITEM attr = m_tree.InsertItem("CustName");
    m_tree.SetItemText(attr, 1, "String");
    m_tree.SetItemText(attr, 2, "Acme");
    struct Case {
        const char* name;
        const char* typed;
        Qt::Key key;
        const char* cell;
        const char* endNotice;
    };
    // The cases run in order on one cell, each starting from the text the last one left: "Acme"
    // becomes "Beta", and the cancelled and the refused edit both leave "Beta". Reordering them
    // changes the expected texts.
    const Case cases[] = {
        {"enter", "Beta", Qt::Key_Return, "Beta", "end 2 Beta"},
        {"escape", "Lost", Qt::Key_Escape, "Beta", "end 2 <cancelled>"},
        {"refused text", "bad", Qt::Key_Return, "Beta", "end 2 bad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_tree.m_notices.clear();
        // Read before the edit opens, because an accepted text replaces it and the "begin" notice
        // must carry the old one.
        const std::string before = m_tree.GetItemString(attr, 2).GetString();
        QLineEdit* line = Line(m_tree.EditCell(attr, 2));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(m_tree.GetCellEditColumn(), 2);
        EXPECT_EQ(line->text().toStdString(), before) << "the cell's text, all selected";
        EXPECT_TRUE(line->hasSelectedText());
        // Over the value column, not the label.
        const int left = m_widget->header()->sectionViewportPosition(2);
        // The edit's left is measured in its parent's coordinates and the section's in the
        // viewport's, so the viewport's offset is taken off before comparing. Two pixels of
        // difference are allowed.
        EXPECT_NEAR(line->geometry().left() - m_widget->viewport()->pos().x(), left, 2);
        // The keys replace the selected text; without the selection "Beta" would be added to
        // "Acme" instead.
        QTest::keyClicks(line, c.typed);
        QTest::keyClick(line, c.key);
        EXPECT_EQ(m_tree.GetCellEdit(), nullptr);
        EXPECT_STREQ(m_tree.GetItemString(attr, 2), c.cell);
        EXPECT_EQ(m_tree.m_notices, (std::vector<std::string>{"begin 2 " + before, c.endNotice}));
        EXPECT_STREQ(m_tree.GetItemString(attr, 0), "CustName") << "the label stays";
    }

    // The owner refuses column 1: no edit opens, no end is heard.
    m_tree.m_notices.clear();
    EXPECT_EQ(m_tree.EditCell(attr, 1), nullptr);
    EXPECT_EQ(m_tree.m_notices, std::vector<std::string>{"begin 1 String"});
    EXPECT_EQ(m_tree.EditCell(attr, 3), nullptr) << "no such column";

    // A double click on the value cell opens its edit; the focus leaving ends it.
    m_tree.m_notices.clear();
    const QRect row = m_widget->visualItemRect(m_widget->topLevelItem(0));
    // A point 20 pixels inside the value column, at the middle of the row's height.
    const QPoint onValue(m_widget->header()->sectionViewportPosition(2) + 20, row.center().y());
    QTest::mouseDClick(m_widget->viewport(), Qt::LeftButton, Qt::NoModifier, onValue);
    ASSERT_NE(m_tree.GetCellEdit(), nullptr);
    EXPECT_EQ(m_tree.GetCellEditColumn(), 2);
    Line(m_tree.GetCellEdit())->setText("Gamma");
    m_widget->setFocus();
    // The loss of focus may be handled only once events run, so this waits for the edit to close
    // instead of checking at once.
    ASSERT_TRUE(PumpUntil([&] { return m_tree.GetCellEdit() == nullptr; }));
    EXPECT_STREQ(m_tree.GetItemString(attr, 2), "Gamma");
    EXPECT_EQ(m_tree.m_notices, (std::vector<std::string>{"begin 2 Beta", "end 2 Gamma"}));
}

TEST_F(TreeListCells, ItemsAskWhetherTheyHaveChildrenAndGetThemOnExpansion)
{
    TVINSERTSTRUCT ins{};
    ins.hParent = TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    // Makes the tree ask its owner about children instead of taking a fixed count from the caller.
    ins.item.cChildren = I_CHILDRENCALLBACK;
    std::vector<HTREEITEM> items;
    for (int i = 1; i <= 3; ++i) {
        const std::string text = "[" + std::to_string(i) + "]";
        // The pointer is good only for this turn of the loop, as the string dies at its end. The
        // label is still read correctly later, in "loaded [1]".
        ins.item.pszText = const_cast<LPSTR>(text.c_str());
        ins.item.lParam = i;
        items.push_back(m_tree.InsertItem(&ins));
    }
    // Each item was asked about once, during its insertion; no messages are pumped in between.
    EXPECT_EQ(m_tree.m_notices, (std::vector<std::string>{"asked 1", "asked 2", "asked 3"}));
    struct Case {
        int index;
        bool button;
    };
    // The indexes start at 0 and the item data at 1, so index 0 holds data 1 and gets a button,
    // while index 1 holds data 2 and gets none.
    for (const Case c : {Case{0, true}, Case{1, false}, Case{2, true}}) {
        QTreeWidgetItem* item = m_widget->topLevelItem(c.index);
        EXPECT_EQ(item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator, c.button) << c.index;
        EXPECT_EQ(item->childCount(), 0) << "nothing loaded before the expansion";
    }

    // Expanded by code and by a click on the button: the children come then,
    // once; collapsing and expanding again loads nothing more.
    m_tree.m_notices.clear();
    m_tree.Expand(items[0], TVE_EXPAND);
    AfxPumpMessages();
    EXPECT_EQ(m_widget->topLevelItem(0)->childCount(), 2);
    EXPECT_TRUE(m_widget->topLevelItem(0)->isExpanded());
    m_tree.Expand(items[0], TVE_COLLAPSE);
    m_tree.Expand(items[0], TVE_EXPAND);
    EXPECT_EQ(m_widget->topLevelItem(0)->childCount(), 2);
    QTreeWidgetItem* third = m_widget->topLevelItem(2);
    const QRect row = m_widget->visualItemRect(third);
    // The expand button lies left of the item's own rectangle, so the click goes half an
    // indentation back from it: 10 pixels for an indentation of 20.
    QTest::mouseClick(m_widget->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(row.left() - m_widget->indentation() / 2, row.center().y()));
    ASSERT_TRUE(PumpUntil([&] { return third->isExpanded(); }));
    EXPECT_EQ(third->child(1)->text(0), QString("Role B"));
    EXPECT_EQ(m_tree.m_notices, (std::vector<std::string>{"loaded [1]", "loaded [3]"}));
}

// An image list of solid 16 x 15 images, one colour each.
void FillList(CImageList& list, const std::vector<COLORREF>& colours)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap strip;
    const int n = static_cast<int>(colours.size());
    // All images lie side by side in one strip; two colours make it 32 pixels wide, with the
    // second image starting at x = 16.
    ASSERT_TRUE(strip.CreateCompatibleBitmap(&dc, 16 * n, 15));
    CBitmap* old = dc.SelectObject(&strip);
    for (int i = 0; i < n; ++i)
        dc.FillSolidRect(16 * i, 0, 16, 15, colours[static_cast<size_t>(i)]);
    // The strip is taken out of the device context before the image list reads it, since a bitmap
    // should not be in use by a context at that point.
    dc.SelectObject(old);
    ASSERT_TRUE(list.Create(16, 15, ILC_COLOR24 | ILC_MASK, 0, 4));
    // Magenta is the transparent colour, so no list may use it for an image. Add returns the index
    // of the first new image, 0 in an empty list.
    ASSERT_EQ(list.Add(&strip, RGB(255, 0, 255)), 0);
    ASSERT_EQ(list.GetImageCount(), n);
}

// The colours across the middle of the item's row, left to right, each once
// when it runs at least 8 pixels.
std::vector<QColor> Runs(QTreeWidget* tree, QTreeWidgetItem* item)
{
    const QImage image = tree->viewport()->grab().toImage();
    const QRect row = tree->visualItemRect(item);
    std::vector<QColor> runs;
    QColor last;
    int length = 0;
    // Only the first column is scanned, as the images stand there with the label.
    for (int x = 0; x < tree->header()->sectionSize(0); ++x) {
        const QColor c = image.pixelColor(x, row.center().y());
        length = c == last ? length + 1 : 1;
        last = c;
        // Testing for exactly 8 records a 16 pixel image once, not at each further pixel. Only red
        // and blue count, which keeps text and background out, and a colour equal to the last
        // recorded one is not repeated.
        if (length == 8 && (c == Qt::red || c == Qt::blue) && (runs.empty() || runs.back() != c))
            runs.push_back(c);
    }
    return runs;
}

TEST_F(TreeListCells, StateImagesStandBeforeTheItemsImage)
{
    CImageList normal;
    CImageList states;
    FillList(normal, {RGB(0, 0, 255)});
    FillList(states, {RGB(0, 255, 0), RGB(255, 0, 0)}); // image 0 is never drawn: state 0 is none
    m_tree.SetImageList(&normal, TVSIL_NORMAL);
    // SetImageList returns the list it replaces: null here, and the state list when it is taken
    // away below.
    EXPECT_EQ(m_tree.SetImageList(&states, TVSIL_STATE), nullptr);
    EXPECT_EQ(m_tree.GetImageList(TVSIL_STATE), &states);
    EXPECT_EQ(m_tree.GetImageList(TVSIL_NORMAL), &normal);

    const HTREEITEM marked = m_tree.InsertItem("[1]", 0, 0);
    // The index is kept in the state bits selected by the mask, so other state flags stay as they
    // are. Index 1 picks the red image.
    m_tree.SetItemState(marked, INDEXTOSTATEIMAGEMASK(1), TVIS_STATEIMAGEMASK);
    // This item keeps state 0 and so shows its blue image alone.
    m_tree.InsertItem("[2]", 0, 0);
    AfxPumpMessages();
    EXPECT_EQ(m_tree.GetItemState(marked, TVIS_STATEIMAGEMASK), static_cast<UINT>(INDEXTOSTATEIMAGEMASK(1)));
    EXPECT_EQ(Runs(m_widget, m_widget->topLevelItem(0)), (std::vector<QColor>{Qt::red, Qt::blue}));
    EXPECT_EQ(Runs(m_widget, m_widget->topLevelItem(1)), (std::vector<QColor>{Qt::blue}));
    GrabForLooking(m_widget, "treelist-states");

    // The state list taken away: the image alone again.
    EXPECT_EQ(m_tree.SetImageList(nullptr, TVSIL_STATE), &states);
    AfxPumpMessages();
    EXPECT_EQ(Runs(m_widget, m_widget->topLevelItem(0)), (std::vector<QColor>{Qt::blue}));
}

} // namespace
