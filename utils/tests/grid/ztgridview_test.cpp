// ZTGridView's message protocol, sent through the window handle.
#include <utils/ztgridview.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <cstring>

namespace {

class GridView : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
        // The view is made through its runtime class, so it needs no public constructor, and it
        // must live on the heap because it deletes itself when its window is destroyed.
        view = static_cast<ZTGridView*>(RUNTIME_CLASS(ZTGridView)->CreateObject());
        ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host, 1));
        // There is no frame here to send the initial update, so it is called by hand, after Create
        // and before the counts are set.
        view->OnInitialUpdate();
        host.ShowWindow(SW_SHOW);
        view->SetRowCount(5);
        view->SetColCount(3);
        QApplication::processEvents();
        hWnd = view->GetSafeHwnd();
    }
    void TearDown() override
    {
        // An ASSERT that fails early in SetUp leaves view null, and TearDown still runs.
        if (view)
            view->DestroyWindow(); // the view deletes itself
    }
    // Requests go through the window handle as they would from any other sender, so they pass the
    // message map instead of calling the view directly.
    LRESULT Send(UINT msg, WPARAM w, LPARAM l) { return ::SendMessage(hWnd, msg, w, l); }
    template <class T> static WPARAM W(T* p) { return reinterpret_cast<WPARAM>(p); }
    template <class T> static LPARAM L(T* p) { return reinterpret_cast<LPARAM>(p); }

    CWnd host;
    ZTGridView* view = nullptr;
    HWND hWnd = nullptr;
};

TEST_F(GridView, MessageValuesMatchTheDesignedNumbers)
{
    // Senders pass these as plain numbers, so a changed value would break any sender built with
    // the old one.
    EXPECT_EQ(ZTGM_GETROWCOUNT, 0x658u);
    EXPECT_EQ(ZTGM_SELECTRANGE, 0x660u);
}

TEST_F(GridView, CountsAndValuesRoundTrip)
{
    uint32_t rows = 0;
    uint32_t cols = 0;
    // The counts come back through the pointer in the first parameter. The result is only a
    // status, with 0 for success.
    EXPECT_EQ(Send(ZTGM_GETROWCOUNT, W(&rows), 0), 0);
    EXPECT_EQ(Send(ZTGM_GETCOLCOUNT, W(&cols), 0), 0);
    EXPECT_EQ(rows, 5u);
    EXPECT_EQ(cols, 3u);

    ZTGridCell cell{2, 3};
    EXPECT_EQ(Send(ZTGM_SETCELLVALUE, W(&cell), L("hello")), 0);
    char text[16] = {};
    ZTGridValueBuffer buffer{text, sizeof text, 0};
    EXPECT_EQ(Send(ZTGM_GETCELLVALUE, W(&cell), L(&buffer)), 0);
    EXPECT_STREQ(text, "hello");
    // The size needed includes the closing zero: "hello" takes 5 + 1 = 6 bytes.
    EXPECT_EQ(buffer.nNeeded, 6u);
}

TEST_F(GridView, GetCellValueNeverWritesPastTheBuffer)
{
    ZTGridCell cell{1, 1};
    view->SetValueRange(CGridRange(1, 1), "0123456789");
    char text[8];
    std::memset(text, '#', sizeof text);
    // Only 5 of the 8 bytes are offered, so four characters and the closing zero fit. The '#' at
    // index 5 must survive, and result 1 together with 11 (10 + 1) tells the sender what size to
    // bring.
    ZTGridValueBuffer buffer{text, 5, 0};
    EXPECT_EQ(Send(ZTGM_GETCELLVALUE, W(&cell), L(&buffer)), 1);
    EXPECT_STREQ(text, "0123");
    EXPECT_EQ(text[5], '#');
    EXPECT_EQ(buffer.nNeeded, 11u);
    // A null buffer of size 0 is a valid way to ask for the size before allocating.
    ZTGridValueBuffer none{nullptr, 0, 0};
    EXPECT_EQ(Send(ZTGM_GETCELLVALUE, W(&cell), L(&none)), 1);
    EXPECT_EQ(none.nNeeded, 11u);
}

TEST_F(GridView, ReadOnlyCellRefusesAValue)
{
    view->SetStyleRange(CGridRange(3, 1), CGridStyle().SetValue("fixed").SetReadOnly(TRUE));
    ZTGridCell cell{3, 1};
    EXPECT_EQ(Send(ZTGM_SETCELLVALUE, W(&cell), L("other")), 1);
    EXPECT_EQ(view->GetValueRowCol(3, 1), "fixed");
}

TEST_F(GridView, SettingAValueEndsAnEditInProgress)
{
    ASSERT_TRUE(view->SetCurrentCell(2, 2));
    ASSERT_TRUE(view->StartEditing());
    // An edit is left open with its own text. The sent value has to win, and ending the edit must
    // not write "typed" over it.
    view->SetEditText("typed");
    ZTGridCell cell{2, 2};
    EXPECT_EQ(Send(ZTGM_SETCELLVALUE, W(&cell), L("sent")), 0);
    EXPECT_FALSE(view->IsActiveCurrentCell());
    EXPECT_EQ(view->GetValueRowCol(2, 2), "sent");
}

TEST_F(GridView, CurrentCell)
{
    uint32_t row = 9;
    uint32_t col = 9;
    // A new view has no current cell, which is reported as FALSE.
    EXPECT_FALSE(Send(ZTGM_GETCURRCELL, W(&row), L(&col)));
    // Here row and column travel directly in the two parameters, while the query needs pointers to
    // receive them. Row 40 lies beyond the five rows and is refused.
    EXPECT_TRUE(Send(ZTGM_SETCURRCELL, 4, 2));
    EXPECT_TRUE(Send(ZTGM_GETCURRCELL, W(&row), L(&col)));
    EXPECT_EQ(row, 4u);
    EXPECT_EQ(col, 2u);
    EXPECT_FALSE(Send(ZTGM_SETCURRCELL, 40, 2));
}

TEST_F(GridView, RectanglesLieInsideTheGrid)
{
    RECT grid{};
    RECT cell{};
    ZTGridCell at{2, 2};
    EXPECT_EQ(Send(ZTGM_GETGRIDRECT, W(&grid), 0), 0);
    EXPECT_EQ(Send(ZTGM_GETCELLRECT, W(&at), L(&cell)), 0);
    // The cell must have a real size, while its edges may coincide with those of the grid.
    EXPECT_GT(cell.right, cell.left);
    EXPECT_GT(cell.bottom, cell.top);
    EXPECT_GE(cell.left, grid.left);
    EXPECT_LE(cell.right, grid.right);
    EXPECT_LE(cell.bottom, grid.bottom);
}

TEST_F(GridView, TwoSelectedRangesStaySelected)
{
    RECT first{1, 1, 2, 2}; // left, top, right, bottom
    // The range travels in a RECT with columns in left and right and rows in top and bottom, so
    // this is column 3, rows 4 to 5. IsCellSelected takes the row first: (5,3) is inside, (3,3) is
    // just above.
    RECT second{3, 4, 3, 5};
    Send(ZTGM_SELECTRANGE, W(&first), 0);
    Send(ZTGM_SELECTRANGE, W(&second), 0);
    EXPECT_TRUE(view->IsCellSelected(2, 2));
    EXPECT_TRUE(view->IsCellSelected(5, 3));
    EXPECT_FALSE(view->IsCellSelected(3, 3));
    EXPECT_EQ(view->GetSelectedRanges().GetCount(), 2);
}

} // namespace
