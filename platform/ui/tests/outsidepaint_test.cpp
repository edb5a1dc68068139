// Drawing outside OnPaint: window DCs draw at once with the GDI mix modes,
// drawing twice with an inverting mode restores the window, a repaint ends
// what was drawn, every GetDC has its own DC; regions for hit tests and clips.
#include "uitestutil.h"

#include <afx/cdc.h>
#include <afx/crgn.h>
#include <afx/wingdi.h>

#include <QImage>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A window that paints four coloured quarters, so that inverting and XOR
// drawing meet different pixels.
class CQuartersWnd : public CWnd {
public:
    // Raised on each OnPaint, so a test can tell that a repaint has really run by waiting for the
    // count to grow.
    int paints = 0;

protected:
    afx_msg void OnPaint()
    {
        ++paints;
        CPaintDC dc(this);
        // The four 60 x 40 fills cover the 120 x 80 window that ShownWindow creates, so each
        // client pixel has a known colour. The quarters meet at (60, 40), and the tests'
        // coordinates depend on that.
        dc.FillSolidRect(0, 0, 60, 40, RGB(200, 30, 30));
        dc.FillSolidRect(60, 0, 60, 40, RGB(30, 200, 30));
        dc.FillSolidRect(0, 40, 60, 40, RGB(30, 30, 200));
        dc.FillSolidRect(60, 40, 60, 40, RGB(240, 240, 240));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CQuartersWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

struct ShownWindow {
    CQuartersWnd wnd;
    ShownWindow()
    {
        // A plain WS_POPUP has no caption or border, so client coordinates and grabbed image
        // coordinates are the same.
        EXPECT_TRUE(wnd.CreateEx(0, nullptr, "quarters", WS_POPUP, 0, 0, 120, 80, nullptr, nullptr));
        wnd.ShowWindow(SW_SHOW);
        // The first paint must be over before a test grabs its reference image. A first paint that
        // came later would also wipe out what the test had drawn.
        PumpUntil([this] { return wnd.paints > 0; });
    }
    QImage Grab() const { return wnd.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// Compares only the area both images share and masks off the alpha byte, so only colour counts.
// The exact counts in the tests hold because the drawn colour differs from what was below it.
int DifferentPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            n += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
    return n;
}

// Flips each channel and leaves the pixel opaque: red (200, 30, 30) becomes (55, 225, 225).
QRgb Inverted(QRgb c)
{
    return qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c));
}

TEST(OutsidePaint, RubberBandDrawnTwiceRestoresTheWindowsPixels)
{
    // Each way the programs draw feedback that the same drawing takes away.
    // The band's top-left corner (20, 20) lies on the red quarter.
    struct Case {
        const char* name;
        // Must undo itself when run a second time. The second run gets a different DC, so it can't
        // rely on state left by the first.
        std::function<void(CDC&)> draw;
        QRgb cornerAfterOnce; // expected pixel at (20, 20) after one drawing
    };
    // Right and bottom are exclusive, so the band is 80 x 40 pixels. It spans the point (60, 40)
    // and so touches all four quarters.
    const RECT band{20, 20, 100, 60};
    const QRgb red = qRgb(200, 30, 30);
    const Case cases[] = {
        {"XOR pen rectangle",
         [&](CDC& dc) {
             // XOR with white flips all 24 colour bits, which is why this case expects the same
             // corner colour as the inverting ones.
             CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
             CPen* oldPen = dc.SelectObject(&pen);
             // Without the null brush, Rectangle would also fill the inside through the XOR mode
             // instead of drawing just the outline.
             CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
             const int oldMode = dc.SetROP2(R2_XORPEN);
             dc.Rectangle(&band);
             dc.SetROP2(oldMode);
             // The pen has to leave the DC before the local CPen is destroyed at the end of the
             // lambda.
             dc.SelectObject(oldPen);
             dc.SelectObject(oldBrush);
         },
         Inverted(red)},
        {"R2_NOT lines",
         [&](CDC& dc) {
             dc.SetROP2(R2_NOT);
             dc.MoveTo(20, 20);
             dc.LineTo(100, 20);
             // Starts one row down because the first line has already inverted (20, 20). Inverting
             // that pixel twice in one drawing would leave it red and fail the corner check.
             dc.MoveTo(20, 21);
             dc.LineTo(20, 60);
         },
         Inverted(red)},
        {"focus rectangle", [&](CDC& dc) { dc.DrawFocusRect(&band); }, Inverted(red)},
        {"InvertRect", [&](CDC& dc) { dc.InvertRect(&band); }, Inverted(red)},
        {"PatBlt DSTINVERT", [&](CDC& dc) { dc.PatBlt(20, 20, 80, 40, DSTINVERT); }, Inverted(red)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownWindow shown;
        const QImage before = shown.Grab();
        {
            // The block releases the DC before the next grab, so the drawing has to outlive the DC
            // that made it.
            CClientDC dc(&shown.wnd);
            c.draw(dc);
        }
        const QImage once = shown.Grab();
        // A low limit that thin or dotted outlines still pass. The R2_NOT lines, whose end points
        // are not drawn, change 80 + 39 = 119 pixels.
        EXPECT_GT(DifferentPixels(before, once), 40) << "the band shows at once";
        EXPECT_EQ(once.pixel(20, 20) & 0xFFFFFF, c.cornerAfterOnce & 0xFFFFFF);
        EXPECT_EQ(once.pixel(5, 5), before.pixel(5, 5)) << "nothing outside the band changes";
        EXPECT_EQ(DifferentPixels(once, shown.Grab()), 0) << "grabbing does not end the drawing";
        // The second drawing uses GetDC instead of CClientDC, so it must find the pixels that the
        // first DC left behind.
        CDC* dc = shown.wnd.GetDC();
        c.draw(*dc);
        EXPECT_EQ(shown.wnd.ReleaseDC(dc), 1);
        EXPECT_EQ(DifferentPixels(before, shown.Grab()), 0) << "drawing twice restores the window";
    }
}

TEST(OutsidePaint, SavedBackgroundBlitsBackUnderADragBand)
{
    // The drag feedback of a link: copy what is under the band into a
    // bitmap, fill the band, then put the copy back.
    ShownWindow shown;
    const QImage before = shown.Grab();
    CClientDC dc(&shown.wnd);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&dc));
    CBitmap saved;
    ASSERT_TRUE(saved.CreateCompatibleBitmap(&dc, 50, 30));
    // A new memory DC has only a one-pixel surface, so the bitmap must be selected before the
    // copy.
    CBitmap* old = memory.SelectObject(&saved);
    // The copied area runs from x 40 to 89 and y 25 to 54. It holds parts of all four quarters, so
    // a wrong offset would show when it is put back.
    ASSERT_TRUE(memory.BitBlt(0, 0, 50, 30, &dc, 40, 25, SRCCOPY));
    dc.FillSolidRect(40, 25, 50, 30, RGB(128, 128, 128));
    const QImage filled = shown.Grab();
    EXPECT_EQ(filled.pixel(45, 30) & 0xFFFFFF, qRgb(128, 128, 128) & 0xFFFFFF);
    // No quarter is this grey, so each of the 1500 filled pixels counts as different.
    EXPECT_EQ(DifferentPixels(before, filled), 50 * 30);
    ASSERT_TRUE(dc.BitBlt(40, 25, 50, 30, &memory, 0, 0, SRCCOPY));
    // Locals are destroyed in reverse order, saved before memory, so the bitmap is taken out of
    // the DC first.
    memory.SelectObject(old);
    EXPECT_EQ(DifferentPixels(before, shown.Grab()), 0);
}

TEST(OutsidePaint, TheWindowsNextRepaintEndsWhatWasDrawn)
{
    ShownWindow shown;
    const QImage before = shown.Grab();
    {
        CClientDC dc(&shown.wnd);
        dc.FillSolidRect(10, 10, 30, 30, RGB(0, 0, 0));
    }
    EXPECT_EQ(DifferentPixels(before, shown.Grab()), 30 * 30);
    // Read before Invalidate, which only marks the window. The paint itself comes while PumpUntil
    // runs messages.
    const int paints = shown.wnd.paints;
    shown.wnd.Invalidate();
    ASSERT_TRUE(PumpUntil([&] { return shown.wnd.paints > paints; }));
    EXPECT_EQ(DifferentPixels(before, shown.Grab()), 0);
    // A new drawing starts from the repainted window.
    CClientDC dc(&shown.wnd);
    dc.InvertRect(CRect(0, 0, 10, 10));
    const QImage after = shown.Grab();
    EXPECT_EQ(DifferentPixels(before, after), 100);
    // (15, 15) was inside the black square but is outside the new one. It would be black here if
    // the old drawing came back with the new one.
    EXPECT_EQ(after.pixel(15, 15), before.pixel(15, 15));
}

TEST(OutsidePaint, EveryGetDCIsItsOwnAndReleasedByItsOwnReleaseDC)
{
    ShownWindow shown;
    CDC* first = shown.wnd.GetDC();
    CDC* second = shown.wnd.GetDC();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first, second);
    EXPECT_NE(first->GetSafeHdc(), second->GetSafeHdc());
    // Changes the state of the first DC only; the second must still report the defaults, black
    // text and R2_COPYPEN.
    first->SetTextColor(RGB(1, 2, 3));
    first->SetROP2(R2_XORPEN);
    EXPECT_EQ(second->GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(second->GetROP2(), R2_COPYPEN);
    EXPECT_EQ(shown.wnd.ReleaseDC(first), 1);
    EXPECT_EQ(shown.wnd.ReleaseDC(first), 0) << "a DC is released once";
    second->FillSolidRect(0, 0, 5, 5, RGB(0, 0, 0)); // still usable
    // This object never gets a window. Its refusal must leave the DC with its owner, which still
    // releases it with 1 below.
    CQuartersWnd other;
    EXPECT_EQ(other.ReleaseDC(second), 0) << "another window's DC";
    EXPECT_EQ(shown.wnd.ReleaseDC(second), 1);
    CDC* unreleased = shown.wnd.GetWindowDC();
    EXPECT_NE(unreleased, nullptr); // goes with the window object
}

TEST(OutsidePaint, MixModesCombinePenAndPixels)
{
    // A one-pixel line of pen colour P over a bitmap of colour D.
    const COLORREF d = RGB(0xF0, 0x33, 0x0C);
    // In the red bytes 0xF0 and 0xAA, all four pairings of a pen bit and a destination bit occur,
    // so the sixteen modes each give a different result. XOR gives 0x5A, AND 0xA0 and OR 0xFA.
    const COLORREF p = RGB(0xAA, 0x0F, 0x3C);
    // Works on whole DWORDs, so the complements also set the top byte; the caller masks the result
    // to 24 bits. Being bitwise, it gives the same answer whatever the channel order.
    const auto mix = [](int mode, DWORD pen, DWORD dst) -> DWORD {
        switch (mode) {
        case R2_BLACK: return 0;
        case R2_NOTMERGEPEN: return ~(pen | dst);
        case R2_MASKNOTPEN: return ~pen & dst;
        case R2_NOTCOPYPEN: return ~pen;
        case R2_MASKPENNOT: return pen & ~dst;
        case R2_NOT: return ~dst;
        case R2_XORPEN: return pen ^ dst;
        case R2_NOTMASKPEN: return ~(pen & dst);
        case R2_MASKPEN: return pen & dst;
        case R2_NOTXORPEN: return ~(pen ^ dst);
        case R2_NOP: return dst;
        case R2_MERGENOTPEN: return ~pen | dst;
        case R2_COPYPEN: return pen;
        case R2_MERGEPENNOT: return pen | ~dst;
        case R2_MERGEPEN: return pen | dst;
        case R2_WHITE: return 0xFFFFFF;
        default: return 0;
        }
    };
    // Relies on the R2 constants being consecutive, from R2_BLACK = 1 to R2_WHITE = 16.
    for (int mode = R2_BLACK; mode <= R2_WHITE; ++mode) {
        SCOPED_TRACE(mode);
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 12, 4));
        CBitmap* old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 12, 4, d);
        CPen pen(PS_SOLID, 1, p);
        dc.SelectObject(&pen);
        // SetROP2 returns the previous mode, which also checks that a new DC starts in R2_COPYPEN.
        EXPECT_EQ(dc.SetROP2(mode), R2_COPYPEN);
        dc.MoveTo(0, 1);
        dc.LineTo(12, 1);
        dc.SelectObject(old);
        const QImage image = bitmap.GetQPixmap()->toImage();
        const DWORD expected = mix(mode, p, d) & 0xFFFFFF;
        const QRgb got = image.pixel(5, 1);
        // A COLORREF keeps red in its low byte and a QRgb keeps blue there, so the pixel is
        // rebuilt with RGB before comparing.
        EXPECT_EQ(RGB(qRed(got), qGreen(got), qBlue(got)), expected);
        // Row 3 is off the line and must keep colour d, even for modes such as R2_BLACK that
        // ignore the destination.
        const QRgb untouched = image.pixel(5, 3);
        EXPECT_EQ(RGB(qRed(untouched), qGreen(untouched), qBlue(untouched)), d);
    }
}

TEST(Regions, HitTestsBoxesAndCombinations)
{
    CRgn rect, ellipse, triangle, result, uncreated;
    ASSERT_TRUE(rect.CreateRectRgn(0, 0, 40, 20));
    // A circle around (40, 20) with radius 20. The point (21, 1) is inside its box but about 27
    // away from the centre, so it must miss.
    ASSERT_TRUE(ellipse.CreateEllipticRgn(20, 0, 60, 40));
    // The slanted side follows x + y = 90: (5, 55) adds up to 60 and is inside, (35, 85) to 120
    // and is outside, though both lie in the bounding box.
    const POINT corners[] = {{0, 50}, {40, 50}, {0, 90}};
    ASSERT_TRUE(triangle.CreatePolygonRgn(corners, 3, ALTERNATE));
    struct Hit {
        const CRgn* region;
        int x, y;
        BOOL inside;
    };
    // Right and bottom edges don't belong to a region, so (39, 19) hits while (40, 10) and (10,
    // 20) miss.
    const Hit hits[] = {
        {&rect, 0, 0, TRUE},      {&rect, 39, 19, TRUE},      {&rect, 40, 10, FALSE},
        {&rect, 10, 20, FALSE},   {&ellipse, 40, 20, TRUE},   {&ellipse, 21, 1, FALSE},
        {&triangle, 5, 55, TRUE}, {&triangle, 35, 85, FALSE}, {&uncreated, 0, 0, FALSE},
    };
    for (const Hit& h : hits)
        EXPECT_EQ(h.region->PtInRegion(h.x, h.y), h.inside) << h.x << "," << h.y;
    EXPECT_EQ(result.CombineRgn(&rect, &ellipse, RGN_AND), RGN_ERROR) << "the target must exist";
    // An empty region is enough as a target, because CombineRgn replaces its contents.
    ASSERT_TRUE(result.CreateRectRgn(0, 0, 0, 0));
    struct Combination {
        int mode;
        int kind;
        POINT in, out;
    };
    // (35, 15) lies in both shapes, (5, 5) only in the rectangle, (50, 30) only in the circle and
    // (5, 30) in neither.
    const Combination combinations[] = {
        {RGN_AND, COMPLEXREGION, {35, 15}, {5, 5}},
        {RGN_OR, COMPLEXREGION, {5, 5}, {5, 30}},
        {RGN_DIFF, COMPLEXREGION, {5, 5}, {35, 15}},
        {RGN_XOR, COMPLEXREGION, {50, 30}, {35, 15}},
    };
    for (const Combination& c : combinations) {
        EXPECT_EQ(result.CombineRgn(&rect, &ellipse, c.mode), c.kind) << c.mode;
        EXPECT_TRUE(result.PtInRegion(c.in)) << c.mode;
        EXPECT_FALSE(result.PtInRegion(c.out)) << c.mode;
    }
    CRgn far;
    ASSERT_TRUE(far.CreateRectRgn(100, 100, 110, 110));
    EXPECT_EQ(result.CombineRgn(&rect, &far, RGN_AND), NULLREGION);
    // RGN_COPY uses only the first source, so the second may be null.
    EXPECT_EQ(result.CombineRgn(&rect, nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_EQ(result.OffsetRgn(5, 7), SIMPLEREGION);
    CRect box;
    EXPECT_EQ(result.GetRgnBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(5, 7, 45, 27));
    // The region now ends at x = 45 and y = 27, exclusive. This box overlaps it by 5 x 7 pixels;
    // the next one starts at x = 45 and only touches it.
    EXPECT_TRUE(result.RectInRegion(CRect(40, 20, 60, 60)));
    EXPECT_FALSE(result.RectInRegion(CRect(45, 20, 60, 60)));
    EXPECT_EQ(CRgn::FromHandle(static_cast<HRGN>(result)), &result);
}

TEST(Regions, ClipRegionLimitsDrawingOnTheWindow)
{
    ShownWindow shown;
    const QImage before = shown.Grab();
    CClientDC dc(&shown.wnd);
    CRgn clip;
    ASSERT_TRUE(clip.CreateEllipticRgn(20, 10, 100, 70));
    EXPECT_EQ(dc.SelectClipRgn(&clip), COMPLEXREGION);
    // The hole is in the middle of the ellipse, around (60, 40), so the clip's bounding box stays
    // that of the ellipse.
    dc.ExcludeClipRect(55, 35, 65, 45);
    CRect box;
    dc.GetClipBox(&box);
    CRect ellipseBox;
    clip.GetRgnBox(&ellipseBox);
    EXPECT_EQ(box, ellipseBox);
    // The nominal box is 80 x 60; the limits allow a pixel lost on each side when the curve is
    // turned into pixels.
    EXPECT_GE(box.Width(), 78);
    EXPECT_GE(box.Height(), 58);
    // Fills the whole client area, so only the clip can keep pixels unchanged. (30, 40) is inside
    // the ellipse, while (22, 12) is in its box but beyond the curve.
    dc.FillSolidRect(0, 0, 120, 80, RGB(0, 0, 0));
    QImage image = shown.Grab();
    const QRgb black = qRgb(0, 0, 0);
    EXPECT_EQ(image.pixel(30, 40), black);
    EXPECT_EQ(image.pixel(60, 40), before.pixel(60, 40)) << "excluded";
    EXPECT_EQ(image.pixel(22, 12), before.pixel(22, 12)) << "outside the ellipse";
    // The corner region starts at x = 110 and the ellipse ends at 100, so with the clip still set
    // FillRgn would draw nothing.
    dc.SelectClipRgn(nullptr);
    CRgn corner;
    ASSERT_TRUE(corner.CreateRectRgn(110, 0, 120, 10));
    CBrush white(RGB(255, 255, 255));
    EXPECT_TRUE(dc.FillRgn(&corner, &white));
    image = shown.Grab();
    EXPECT_EQ(image.pixel(115, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(105, 5), before.pixel(105, 5));
}

} // namespace
