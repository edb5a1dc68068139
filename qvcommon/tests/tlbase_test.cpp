// Cell editing on the tree list: which cell a point edits, and the in-place
// edit committing on Return and on losing the focus, cancelling on Escape.
#include <qvcommon2/tlbase.h>

#include <afx/afxwin.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Records the cells it is asked to edit and edits them with CEditInplace.
class CEditingList : public CTLBase {
public:
    using CTLBase::AddItem;
    void DoInplaceEditing(HTREEITEM hItem, int nCol) override
    {
        m_cells.emplace_back(hItem, nCol);
        if (!m_bOpenEditor)
            return;
        CRect rc;
        GetItemVisibleRect(hItem, &rc);
        m_pEdit = new CEditInplace(this, hItem, nCol);
        m_pEdit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, rc, this, 1850);
        m_pEdit->SetWindowText(GetItemText(hItem, nCol));
        m_pEdit->SetSel(0, -1);
    }
    int UpdateItem(HTREEITEM hItem, int nCol, LPCTSTR lpszText) override
    {
        ++m_updates;
        return CTLBase::UpdateItem(hItem, nCol, lpszText);
    }
    std::vector<std::pair<HTREEITEM, int>> m_cells;
    bool m_bOpenEditor = false;
    CEditInplace* m_pEdit = nullptr;
    int m_updates = 0;
};

class TLBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "cells", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 380, 280), &m_parent, 1));
        m_list.InsertColumn(0, "Attribute", LVCFMT_LEFT, 140);
        m_list.InsertColumn(1, "Type", LVCFMT_LEFT, 70);
        m_list.InsertColumn(2, "Value", LVCFMT_LEFT, 120);
        m_item = m_list.AddItem(TVI_ROOT, "Name", 0);
        m_list.SetItem(m_item, 1, "String");
        m_list.SetItem(m_item, 2, "Ada");
        m_parent.ShowWindow(SW_SHOW);
        ASSERT_TRUE(m_list.GetItemVisibleRect(m_item, &m_row));
    }

    void Key(UINT vk)
    {
        MSG msg{m_list.m_pEdit->GetSafeHwnd(), WM_KEYDOWN, vk, 0, 0, {0, 0}};
        EXPECT_TRUE(m_list.m_pEdit->PreTranslateMessage(&msg));
        QCoreApplication::processEvents();
    }

    CWnd m_parent;
    CEditingList m_list;
    HTREEITEM m_item = nullptr;
    CRect m_row;
};

TEST_F(TLBaseTest, APointEditsTheColumnWhoseSpanHoldsItOnlyInsideTheSelectedRow)
{
    const int y = (m_row.top + m_row.bottom) / 2;
    m_list.DoInplaceEditingAt(CPoint(m_row.left + 10, y)); // nothing selected yet
    EXPECT_TRUE(m_list.m_cells.empty());

    m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    struct Case {
        int x, y, column; // -1: no edit
    };
    const Case cases[] = {
        {10, y, 0},
        {140, y, 0},
        {141, y, 1},
        {210, y, 1},
        {211, y, 2},
        {330, y, 2},
        {331, y, -1},        // beyond the last column
        {50, m_row.top, -1}, // on the row's edge
        {50, m_row.bottom, -1},
    };
    for (const Case& c : cases) {
        m_list.m_cells.clear();
        m_list.DoInplaceEditingAt(CPoint(m_row.left + c.x, c.y));
        if (c.column < 0) {
            EXPECT_TRUE(m_list.m_cells.empty()) << c.x << "," << c.y;
        } else {
            ASSERT_EQ(m_list.m_cells.size(), 1u) << c.x;
            EXPECT_EQ(m_list.m_cells[0], std::make_pair(m_item, c.column)) << c.x;
        }
    }
}

TEST_F(TLBaseTest, ReturnCommitsEscapeCancelsAndTheEditGoes)
{
    m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    m_list.m_bOpenEditor = true;
    const int y = (m_row.top + m_row.bottom) / 2;

    m_list.DoInplaceEditingAt(CPoint(m_row.left + 250, y));
    ASSERT_NE(m_list.m_pEdit, nullptr);
    HWND first = m_list.m_pEdit->GetSafeHwnd();
    m_list.m_pEdit->SetWindowText("Grace");
    Key(VK_ESCAPE);
    EXPECT_EQ(m_list.GetItemText(m_item, 2), "Ada");
    EXPECT_EQ(m_list.m_updates, 0);
    EXPECT_FALSE(::IsWindow(first));

    m_list.DoInplaceEditingAt(CPoint(m_row.left + 250, y));
    HWND second = m_list.m_pEdit->GetSafeHwnd();
    m_list.m_pEdit->SetWindowText("Grace");
    Key(VK_RETURN);
    EXPECT_EQ(m_list.GetItemText(m_item, 2), "Grace");
    EXPECT_EQ(m_list.CListCtrl::GetItemText(0, 2), "Grace");
    EXPECT_EQ(m_list.m_updates, 1);
    EXPECT_FALSE(::IsWindow(second));
}

TEST_F(TLBaseTest, LosingTheFocusCommitsOnceAndDeleteTakesTheNextCharacter)
{
    m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    m_list.m_bOpenEditor = true;
    m_list.DoInplaceEditingAt(CPoint(m_row.left + 250, (m_row.top + m_row.bottom) / 2));
    CEditInplace* edit = m_list.m_pEdit;
    HWND hWnd = edit->GetSafeHwnd();

    edit->SetSel(1, 1);
    Key(VK_DELETE);
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(text, "Aa");
    edit->SetSel(2, 2); // at the end: nothing to delete
    Key(VK_DELETE);
    edit->GetWindowText(text);
    EXPECT_EQ(text, "Aa");

    edit->SendMessage(WM_KILLFOCUS, 0, 0);
    edit->SendMessage(WM_KILLFOCUS, 0, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_list.GetItemText(m_item, 2), "Aa");
    EXPECT_EQ(m_list.m_updates, 1);
    EXPECT_FALSE(::IsWindow(hWnd));
}

} // namespace
