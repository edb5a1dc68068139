// Captioned frames and tree lists drawn as items of one view: the frames'
// parts as hit tests, their own caption painting and caption buttons (a
// click only when released on the button pressed), moving and sizing
// through the frame's constraint and its least size, the topmost frame
// taking a press; a tree list's rows in tree order, collapsed away,
// scrolled and found under a point; the drag image of names; and the
// drag's 400 ms timer expanding a collapsed row or scrolling at an edge.
#include "uitestutil.h"

#include <afx/cdc.h>
#include <afx/cframeitem.h>
#include <afx/cimagelist.h>
#include <afx/cstringarray.h>
#include <afx/ctreelistitem.h>
#include <afx/cwnd.h>

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

// Its own namespace: the tests are compiled in batches with others.
namespace canvasitems {

namespace {

constexpr COLORREF kOwnCaption = RGB(200, 30, 30);

// A frame that keeps itself inside its canvas and notes its buttons.
class CTestFrame : public CFrameItem {
public:
    CRect m_bounds;
    std::vector<UINT> m_commands;
    bool m_bOwnCaption = false;
    void OnMoving(CRect& rect) override
    {
        // Kept inside the canvas, as WM_MOVING lets a window keep itself.
        rect.OffsetRect(std::max<LONG>(0, m_bounds.left - rect.left), std::max<LONG>(0, m_bounds.top - rect.top));
        rect.OffsetRect(std::min<LONG>(0, m_bounds.right - rect.right),
                        std::min<LONG>(0, m_bounds.bottom - rect.bottom));
    }
    void OnSizing(UINT, CRect& rect) override
    {
        rect.right = std::min(rect.right, m_bounds.right);
        rect.bottom = std::min(rect.bottom, m_bounds.bottom);
    }
    void OnCaptionButton(UINT nCommand) override { m_commands.push_back(nCommand); }
    void DrawCaption(CDC* pDC, const CRect& band) const override
    {
        if (m_bOwnCaption)
            pDC->FillSolidRect(&band, kOwnCaption);
        else
            CFrameItem::DrawCaption(pDC, band);
    }
};

// The view: paints its frames and hands them its mouse messages.
class CCanvasWnd : public CWnd {
public:
    CFrameItemSet m_frames;
    CTestFrame* AddFrame(const CRect& rect, const char* pszCaption)
    {
        auto frame = std::make_unique<CTestFrame>();
        frame->m_rect = rect;
        frame->m_strCaption = pszCaption;
        frame->m_bounds = CRect(0, 0, 400, 300);
        frame->m_buttons = {{501, "x"}, {502, "?"}};
        return static_cast<CTestFrame*>(m_frames.Add(std::move(frame)));
    }

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        dc.FillSolidRect(0, 0, 400, 300, RGB(255, 255, 255));
        m_frames.Draw(&dc);
    }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) { m_frames.OnLButtonDown(this, nFlags, point); }
    afx_msg void OnMouseMove(UINT nFlags, CPoint point) { m_frames.OnMouseMove(this, nFlags, point); }
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point) { m_frames.OnLButtonUp(this, nFlags, point); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCanvasWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void Press(CWnd& wnd, UINT message, CPoint point)
{
    wnd.SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(point.x, point.y));
}

QImage Grab(CWnd& wnd)
{
    AfxPumpMessages();
    return wnd.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRgb Rgb(COLORREF c)
{
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Pixels of a colour inside a rectangle.
int Count(const QImage& image, const CRect& r, QRgb colour)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

// Pixels that stand out from a background colour (text is antialiased).
int Ink(const QImage& image, const CRect& r, QRgb background)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const QRgb p = image.pixel(x, y);
            n += std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
                     std::abs(qBlue(p) - qBlue(background)) >
                 90;
        }
    return n;
}

class CanvasItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_canvas.CreateEx(0, nullptr, "canvas", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
        ASSERT_TRUE(PumpUntil([&] { return m_canvas.GetWidget()->isVisible(); }));
    }
    CCanvasWnd m_canvas;
};

} // namespace

TEST_F(CanvasItemsTest, FramePartsHitTestAndTheCaptionIsTheFramesOwnPainting)
{
    CTestFrame* frame = m_canvas.AddFrame(CRect(20, 20, 220, 170), "Customer");
    EXPECT_TRUE(m_canvas.GetWidget()->findChildren<QWidget*>().isEmpty()) << "no widget per frame";
    const CRect caption = frame->GetCaptionRect();
    EXPECT_EQ(caption, CRect(21, 21, 219, 41));
    const CRect close = frame->GetButtonRect(0);
    const CRect help = frame->GetButtonRect(1);
    EXPECT_LT(help.right, close.left) << "the first button rightmost";
    struct Case {
        CPoint point;
        UINT hit;
        int button;
    } cases[] = {
        {CPoint(60, 30), HTCAPTION, -1},  {close.CenterPoint(), HTOBJECT, 0},    {help.CenterPoint(), HTOBJECT, 1},
        {CPoint(100, 100), HTCLIENT, -1}, {CPoint(216, 166), HTBOTTOMRIGHT, -1}, {CPoint(20, 100), HTLEFT, -1},
        {CPoint(100, 169), HTBOTTOM, -1}, {CPoint(230, 100), HTNOWHERE, -1},
    };
    for (const Case& c : cases) {
        int button = -7;
        EXPECT_EQ(frame->HitTest(c.point, &button), c.hit) << c.point.x << "," << c.point.y;
        EXPECT_EQ(button, c.button) << c.point.x << "," << c.point.y;
    }

    // The band in the inactive caption colour, then the active one, then
    // the frame's own painting; the caption text and the buttons' glyphs
    // drawn over it.
    const CRect band(caption.left, caption.top, help.left - 2, caption.bottom);
    struct Look {
        bool active;
        bool own;
        COLORREF colour;
    } looks[] = {{false, false, GetSysColor(COLOR_INACTIVECAPTION)},
                 {true, false, GetSysColor(COLOR_ACTIVECAPTION)},
                 {true, true, kOwnCaption}};
    for (const Look& look : looks) {
        frame->m_bActive = look.active;
        frame->m_bOwnCaption = look.own;
        m_canvas.Invalidate();
        const QImage image = Grab(m_canvas);
        EXPECT_GT(Count(image, band, Rgb(look.colour)), band.Width() * band.Height() / 2) << look.active << look.own;
        EXPECT_EQ(Count(image, CRect(100, 100, 150, 150), Rgb(look.colour)), 0) << "the client is not caption";
    }
    frame->m_bOwnCaption = false;
    m_canvas.Invalidate();
    const QImage image = Grab(m_canvas);
    const CRect textRect(caption.left + 4, caption.top, caption.left + 70, caption.bottom);
    EXPECT_GT(Ink(image, textRect, Rgb(GetSysColor(COLOR_ACTIVECAPTION))), 10) << "the caption's text";
    CRect glyph = close;
    glyph.DeflateRect(4, 4);
    const QRgb face = image.pixel(glyph.left, glyph.top);
    EXPECT_GT(Ink(image, glyph, face), 2) << "the button's glyph";
    frame->m_strCaption.Empty();
    m_canvas.Invalidate();
    EXPECT_EQ(Ink(Grab(m_canvas), textRect, Rgb(GetSysColor(COLOR_ACTIVECAPTION))), 0) << "no text, no ink";
}

TEST_F(CanvasItemsTest, MovingAndSizingGoThroughTheFramesConstraintAndAButtonClicksOnRelease)
{
    CTestFrame* below = m_canvas.AddFrame(CRect(20, 20, 220, 170), "below");
    CTestFrame* top = m_canvas.AddFrame(CRect(100, 60, 300, 210), "top");
    top->m_minTrack = CSize(120, 80);

    // Where the two overlap the top one takes the press.
    EXPECT_EQ(m_canvas.m_frames.FrameAt(CPoint(150, 100)), top);
    m_canvas.m_frames.BringToTop(below);
    EXPECT_EQ(m_canvas.m_frames.FrameAt(CPoint(150, 100)), below);
    m_canvas.m_frames.BringToTop(top);

    struct Drag {
        const char* what;
        CPoint from;
        CPoint to;
        CRect expected;
    } drags[] = {
        {"moved by the caption", CPoint(150, 70), CPoint(170, 90), CRect(120, 80, 320, 230)},
        {"moved past the canvas: kept inside", CPoint(150, 90), CPoint(600, 900), CRect(200, 150, 400, 300)},
        {"sized by the grip past the least size", CPoint(396, 296), CPoint(0, 0), CRect(200, 150, 320, 230)},
        {"sized past the canvas: kept inside", CPoint(316, 226), CPoint(900, 900), CRect(200, 150, 400, 300)},
        {"sized by the left border", CPoint(200, 220), CPoint(150, 300), CRect(150, 150, 400, 300)},
    };
    for (const Drag& d : drags) {
        Press(m_canvas, WM_LBUTTONDOWN, d.from);
        EXPECT_TRUE(m_canvas.m_frames.IsTracking()) << d.what;
        Press(m_canvas, WM_MOUSEMOVE, CPoint((d.from.x + d.to.x) / 2, (d.from.y + d.to.y) / 2));
        Press(m_canvas, WM_MOUSEMOVE, d.to);
        Press(m_canvas, WM_LBUTTONUP, d.to);
        EXPECT_EQ(top->m_rect, d.expected) << d.what;
        EXPECT_FALSE(m_canvas.m_frames.IsTracking()) << d.what;
    }
    EXPECT_EQ(below->m_rect, CRect(20, 20, 220, 170)) << "the other frame stays";

    // A button: pressed and released on it, one command; released off it,
    // none; the frame does not move either way.
    const CRect rect = top->m_rect;
    const CPoint close = top->GetButtonRect(0).CenterPoint();
    Press(m_canvas, WM_LBUTTONDOWN, close);
    Press(m_canvas, WM_MOUSEMOVE, CPoint(close.x - 60, close.y + 40));
    Press(m_canvas, WM_LBUTTONUP, CPoint(close.x - 60, close.y + 40));
    EXPECT_TRUE(top->m_commands.empty()) << "released elsewhere";
    Press(m_canvas, WM_LBUTTONDOWN, top->GetButtonRect(1).CenterPoint());
    Press(m_canvas, WM_LBUTTONUP, top->GetButtonRect(1).CenterPoint());
    EXPECT_EQ(top->m_commands, std::vector<UINT>{502});
    EXPECT_EQ(top->m_rect, rect);

    // A press in the client area is not the set's unless the frame takes it.
    Press(m_canvas, WM_LBUTTONDOWN, top->GetClientRect().CenterPoint());
    EXPECT_FALSE(m_canvas.m_frames.IsTracking());
    Press(m_canvas, WM_LBUTTONUP, top->GetClientRect().CenterPoint());
}

namespace {

class CNotedList : public CTreeListItem {
public:
    std::vector<int> m_expanded;
    void OnItemExpanded(int nRow) override { m_expanded.push_back(nRow); }
};

// Order(Id, Items(Sku, Qty), Note) built out of order: Qty added to Items
// after Note already stands below it.
void Fill(CTreeListItem& list)
{
    const int order = list.AddRow(CTreeListItem::kRoot, "Order", 1);
    list.AddRow(order, "Id", 2);
    const int items = list.AddRow(order, "Items", 3);
    list.AddRow(items, "Sku", 4);
    list.AddRow(order, "Note", 6);
    list.AddRow(items, "Qty", 5);
}

std::vector<CString> ShownTexts(const CTreeListItem& list)
{
    std::vector<CString> texts;
    for (int row : list.GetShownRows())
        texts.push_back(list.GetItemText(row, 0));
    return texts;
}

} // namespace

TEST(TreeListItems, RowsKeepTreeOrderCollapseScrollAndAreFoundUnderAPoint)
{
    CNotedList list;
    list.m_rect = CRect(10, 40, 210, 140); // five rows of 20
    Fill(list);
    ASSERT_EQ(list.GetRowCount(), 6);
    EXPECT_EQ(ShownTexts(list), (std::vector<CString>{"Order", "Id", "Items", "Sku", "Qty", "Note"}));
    const int items = list.FindData(3);
    EXPECT_EQ(list.GetParent(list.FindData(5)), items);
    EXPECT_EQ(list.GetParent(list.FindData(6)), list.FindData(1)) << "the parents follow the rows moved down";
    EXPECT_EQ(list.GetDepth(list.FindData(5)), 2);

    // Under a point, and each shown row's rectangle holds it.
    for (int row : list.GetShownRows()) {
        const CRect rect = list.GetRowRect(row);
        if (rect.IsRectEmpty())
            continue;
        EXPECT_EQ(list.RowAt(rect.CenterPoint()), row) << list.GetItemText(row, 0).GetString();
    }
    EXPECT_TRUE(list.GetRowRect(list.FindData(6)).IsRectEmpty()) << "the sixth row lies below the list's end";
    EXPECT_EQ(list.RowAt(CPoint(300, 50)), -1);

    // Scrolled: one row at most (six rows, a page of five), never above the first.
    EXPECT_TRUE(list.ScrollBy(3));
    EXPECT_EQ(list.GetTopIndex(), 1);
    EXPECT_EQ(list.RowAt(CPoint(50, 45)), list.FindData(2));
    EXPECT_FALSE(list.ScrollBy(1));
    EXPECT_TRUE(list.ScrollBy(-5));
    EXPECT_EQ(list.GetTopIndex(), 0);

    // Collapsed, the subtree goes and the rows below move up; expanded again
    // it comes back; a row without children does not expand.
    EXPECT_TRUE(list.Expand(items, false));
    EXPECT_EQ(ShownTexts(list), (std::vector<CString>{"Order", "Id", "Items", "Note"}));
    EXPECT_TRUE(list.GetRowRect(list.FindData(4)).IsRectEmpty());
    const CPoint belowItems = list.GetRowRect(items).CenterPoint();
    EXPECT_EQ(list.RowAt(CPoint(belowItems.x, belowItems.y + 20)), list.FindData(6));
    EXPECT_FALSE(list.Expand(items, false)) << "already collapsed";
    EXPECT_FALSE(list.Expand(list.FindData(2), true)) << "no children";
    EXPECT_TRUE(list.Expand(items, true));
    EXPECT_EQ(list.m_expanded, (std::vector<int>{items, items}));
    EXPECT_FALSE(list.GetButtonRect(items).IsRectEmpty());
    EXPECT_TRUE(list.GetButtonRect(list.FindData(2)).IsRectEmpty());
}

// A list that draws its own rows draws the expand box as the list's own
// rows show it: "+" folded, "-" open, nothing for a row without children;
// the box comes back for the text's place.
TEST(TreeListItems, TheExpandBoxIsDrawnPlusFoldedMinusOpenAndNothingWithoutChildren)
{
    CNotedList list;
    list.m_rect = CRect(0, 0, 200, 140);
    Fill(list);
    const int items = list.FindData(3);
    const int leaf = list.FindData(2);
    // The upper half of the box's vertical stroke, above the horizontal one
    // and inside the border.
    const auto stroke = [](const CRect& box) {
        const CPoint mid = box.CenterPoint();
        return CRect(mid.x, box.top + 2, mid.x + 1, mid.y);
    };
    const auto draw = [&](int nRow, CRect* pBox) {
        QImage image(200, 140, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CDC dc;
        dc.AttachPainter(&painter);
        *pBox = list.DrawButton(&dc, nRow, list.GetRowRect(nRow));
        painter.end();
        return image;
    };
    CRect box;
    ASSERT_TRUE(list.Expand(items, false));
    QImage image = draw(items, &box);
    EXPECT_EQ(box, list.GetButtonRect(items));
    ASSERT_FALSE(box.IsRectEmpty());
    EXPECT_GT(Ink(image, stroke(box), qRgb(255, 255, 255)), 0) << "folded: a plus";
    EXPECT_GT(Ink(image, CRect(box.left + 2, box.CenterPoint().y, box.right - 2, box.CenterPoint().y + 1),
                  qRgb(255, 255, 255)),
              0);
    ASSERT_TRUE(list.Expand(items, true));
    image = draw(items, &box);
    EXPECT_EQ(Ink(image, stroke(box), qRgb(255, 255, 255)), 0) << "open: a minus";
    image = draw(leaf, &box);
    EXPECT_TRUE(box.IsRectEmpty());
    EXPECT_EQ(Ink(image, CRect(0, 0, 200, 140), qRgb(255, 255, 255)), 0) << "no children: nothing drawn";
}

TEST(TreeListItems, TheDragImageShowsEachNameInABandOfItsOwn)
{
    CStringArray none;
    EXPECT_EQ(CTreeListItem::CreateDragImage(none), nullptr);

    CStringArray names;
    names.Add("Id");
    names.Add("CustomerPostalAddressLine");
    names.Add("Qty");
    std::unique_ptr<CImageList> image(CTreeListItem::CreateDragImage(names));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetImageCount(), 1);
    CWnd probe;
    ASSERT_TRUE(probe.CreateEx(0, nullptr, "probe", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CClientDC dc(&probe);
    CSize widest(0, 0);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        CRect r(0, 0, 1, 1);
        dc.DrawText(names[i], &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        widest.cx = std::max<LONG>(widest.cx, r.Width());
        widest.cy = std::max<LONG>(widest.cy, r.Height());
    }
    EXPECT_EQ(image->GetImageSize(), CSize(widest.cx, 3 * widest.cy)) << "as wide as the widest, a band per name";

    // Black is the mask: the names are see-through, the rest white; each
    // band holds its own name (the long one reaches far right, the short
    // ones do not).
    const QImage picture = image->GetQImage(0, ILD_TRANSPARENT).convertToFormat(QImage::Format_ARGB32);
    const int h = widest.cy;
    const auto clearIn = [&](int band, int fromX) {
        int n = 0;
        for (int y = band * h; y < (band + 1) * h; ++y)
            for (int x = fromX; x < picture.width(); ++x)
                n += qAlpha(picture.pixel(x, y)) == 0;
        return n;
    };
    for (int band = 0; band < 3; ++band)
        EXPECT_GT(clearIn(band, 0), 3) << "band " << band << " has its name";
    EXPECT_GT(clearIn(1, picture.width() / 2), 3);
    EXPECT_EQ(clearIn(0, picture.width() / 2), 0);
    EXPECT_EQ(clearIn(2, picture.width() / 2), 0);
    EXPECT_EQ(picture.pixel(picture.width() - 1, 0), qRgb(255, 255, 255));
}

TEST(DragHoverTimer, ADragRestingFor400msExpandsTheRowUnderItOrScrollsAtAnEdge)
{
    using Clock = QElapsedTimer;
    struct Case {
        const char* what;
        bool collapse;   // Items collapsed first
        int restRowData; // rest over this row's middle (0: the bottom band)
        int topAfter;
        bool itemsExpandedAfter;
    } cases[] = {
        {"over a collapsed row: it expands", true, 3, 0, true},
        {"over a row without children: nothing", true, 2, 0, false},
        {"in the bottom band: scrolls a row each time", false, 0, 1, true},
    };
    for (const Case& c : cases) {
        CNotedList list;
        list.m_rect = CRect(0, 0, 200, 100);
        Fill(list);
        const int items = list.FindData(3);
        if (c.collapse)
            list.Expand(items, false);
        list.m_expanded.clear();
        CDragHoverTimer timer;
        int changes = 0;
        qint64 firstChangeMs = -1;
        Clock clock;
        timer.m_changed = [&](CTreeListItem* pList) {
            EXPECT_EQ(pList, &list);
            if (changes++ == 0)
                firstChangeMs = clock.elapsed();
        };
        const CPoint rest = c.restRowData != 0 ? list.GetRowRect(list.FindData(c.restRowData)).CenterPoint()
                                               : CPoint(50, list.m_rect.bottom - 2);
        // A first stop elsewhere, then the rest: the 400 ms count from the
        // rest, and drag-overs at the same row do not restart them.
        timer.Over(&list, list.GetRowRect(list.FindData(1)).CenterPoint());
        clock.start();
        timer.Over(&list, rest);
        timer.Over(&list, CPoint(rest.x + 3, rest.y + 1));
        const bool bExpects = c.collapse ? c.itemsExpandedAfter : c.topAfter > 0;
        if (bExpects) {
            ASSERT_TRUE(PumpUntil([&] { return changes > 0; }, 5000)) << c.what;
            EXPECT_GE(firstChangeMs, static_cast<qint64>(CDragHoverTimer::kDelayMs)) << c.what;
        } else {
            PumpUntil([] { return false; }, 700);
            EXPECT_EQ(changes, 0) << c.what;
        }
        timer.Leave();
        EXPECT_FALSE(timer.IsArmed()) << c.what;
        EXPECT_EQ(list.GetTopIndex(), c.topAfter) << c.what;
        EXPECT_EQ(list.IsExpanded(items), c.itemsExpandedAfter) << c.what;
    }
}

TEST(DragHoverTimer, ADragThatLeavesOrMovesOnBeforeTheTimeChangesNothing)
{
    CNotedList list;
    list.m_rect = CRect(0, 0, 200, 100);
    Fill(list);
    const int items = list.FindData(3);
    list.Expand(items, false);
    CDragHoverTimer timer;
    int changes = 0;
    timer.m_changed = [&](CTreeListItem*) { ++changes; };
    // Left: nothing, however long.
    timer.Over(&list, list.GetRowRect(items).CenterPoint());
    EXPECT_TRUE(timer.IsArmed());
    timer.Leave();
    PumpUntil([] { return false; }, 700);
    // Over no list: nothing either.
    timer.Over(nullptr, CPoint(5, 5));
    EXPECT_FALSE(timer.IsArmed());
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(list.IsExpanded(items));
}

} // namespace canvasitems
