// An owner-drawn report list: each row is painted by the list's DrawItem
// (its parent, not mapping WM_DRAWITEM, lets it), across the row, with the
// row's state and data; cells drawn clipped on an opaque background.
#include "kittestutil.h"

#include <afx/afxwin.h>

#include <QImage>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>

namespace {

// Paints the first m_nColumns columns of each row: the selected row white on
// blue, others black on yellow, a disabled list black on grey.
class CPaintedList : public CListCtrl {
public:
    int m_nColumns = 1;
    std::map<UINT, DRAWITEMSTRUCT> m_drawn; // by row: the last request

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override
    {
        m_drawn[lpDrawItemStruct->itemID] = *lpDrawItemStruct;
        CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
        const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
        const bool disabled = (lpDrawItemStruct->itemState & ODS_DISABLED) != 0;
        const COLORREF back = disabled ? RGB(192, 192, 192) : selected ? RGB(0, 0, 255) : RGB(255, 255, 0);
        const COLORREF oldText = dc->SetTextColor(selected && !disabled ? RGB(255, 255, 255) : RGB(0, 0, 0));
        const COLORREF oldBack = dc->SetBkColor(back);
        int left = lpDrawItemStruct->rcItem.left;
        for (int col = 0; col < m_nColumns; ++col) {
            const CRect cell(left, lpDrawItemStruct->rcItem.top, left + GetColumnWidth(col) - 1,
                             lpDrawItemStruct->rcItem.bottom);
            dc->ExtTextOut(cell.left, cell.top, ETO_CLIPPED | ETO_OPAQUE, &cell,
                           GetItemText(static_cast<int>(lpDrawItemStruct->itemID), col));
            left += GetColumnWidth(col);
        }
        dc->SetTextColor(oldText);
        dc->SetBkColor(oldBack);
    }
};

QColor At(QTreeWidget* view, int x, int row)
{
    const QRect r = view->visualItemRect(view->topLevelItem(row));
    return view->viewport()->grab().toImage().pixelColor(x, r.center().y());
}

TEST(OwnerDrawnList, RowsArePaintedByTheListWithTheirState)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "query", WS_OVERLAPPEDWINDOW, CRect(0, 0, 420, 200), nullptr, 0));
    CPaintedList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 400, 180),
                            &parent, 1379));
    list.InsertColumn(0, "Point", LVCFMT_LEFT, 120);
    list.InsertColumn(1, "Object", LVCFMT_LEFT, 120);
    list.InsertItem(0, "OrderFeed");
    list.SetItemText(0, 1, "Order.Create");
    list.SetItemData(0, 77);
    list.InsertItem(1, "any");
    list.SetItemText(1, 1, "any.any");
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    parent.ShowWindow(SW_SHOW);
    auto* view = qobject_cast<QTreeWidget*>(list.GetWidget());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return list.m_drawn.size() == 2; }));

    EXPECT_EQ(list.m_drawn[0].CtlType, static_cast<UINT>(ODT_LISTVIEW));
    EXPECT_EQ(list.m_drawn[0].CtlID, 1379u);
    EXPECT_EQ(list.m_drawn[0].itemData, 77u);
    EXPECT_GE(list.m_drawn[0].rcItem.right - list.m_drawn[0].rcItem.left, 240) << "the row across its columns";
    EXPECT_EQ(list.m_drawn[0].itemState & ODS_SELECTED, 0u);
    EXPECT_NE(list.m_drawn[1].itemState & ODS_SELECTED, 0u);

    // One painted column: the second stays unpainted; the cell's last pixel too.
    EXPECT_EQ(At(view, 112, 0), QColor(255, 255, 0));
    EXPECT_EQ(At(view, 112, 1), QColor(0, 0, 255));
    EXPECT_NE(At(view, 180, 0), QColor(255, 255, 0));
    EXPECT_NE(At(view, 119, 0), QColor(255, 255, 0));
    GrabForLooking(view, "ownerdrawlist-one");

    // Two painted columns; then a disabled list draws every row alike.
    list.m_nColumns = 2;
    list.m_drawn.clear();
    view->viewport()->update();
    ASSERT_TRUE(PumpUntil([&] { return list.m_drawn.size() == 2; }));
    EXPECT_EQ(At(view, 180, 0), QColor(255, 255, 0));
    list.EnableWindow(FALSE);
    list.m_drawn.clear();
    view->viewport()->update();
    ASSERT_TRUE(PumpUntil([&] { return list.m_drawn.size() == 2; }));
    EXPECT_NE(list.m_drawn[1].itemState & ODS_DISABLED, 0u);
    EXPECT_EQ(At(view, 112, 1), QColor(192, 192, 192));
    GrabForLooking(view, "ownerdrawlist-disabled");
    parent.DestroyWindow();
}

} // namespace
