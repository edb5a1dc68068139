// Drawing and system services: CDC over QPainter in OnPaint (fills, pens,
// text), text measurement, fonts, system metrics and colours, the wait cursor.
#include "uitestutil.h"

#include <afx/cdc.h>
#include <afx/crect.h>
#include <afx/cwinapp.h>
#include <afx/wingdi.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The shapes lie apart in a 120 by 90 client area, so that the test can tell each one by a single
// pixel; moving a shape means moving its probe too.
class CPaintWnd : public CWnd {
public:
    int paints = 0;

protected:
    afx_msg void OnPaint()
    {
        ++paints;
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        // The white ground goes down first because it covers the whole client area and would wipe
        // out anything painted before it.
        dc.FillSolidRect(&client, RGB(255, 255, 255));
        // This form takes a corner and a size, not two corners: 20 pixels from 10 cover 10 to 29,
        // and pixel 30 is ground again.
        dc.FillSolidRect(10, 10, 20, 20, RGB(255, 0, 0));
        CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(0, 50);
        dc.LineTo(100, 50);
        // The former pen goes back once the line is drawn, so the DC no longer holds the local
        // one.
        dc.SelectObject(old);
        CBrush green(RGB(0, 255, 0));
        dc.SelectObject(&green);
        // With no pen, Rectangle paints only the brush's green, with no outline.
        dc.SelectStockObject(NULL_PEN);
        dc.Rectangle(40, 10, 60, 30);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.TextOut(5, 60, "Text");
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

QRgb Rgb(COLORREF c)
{
    // The channels are moved one by one because COLORREF keeps red in its lowest byte and QRgb
    // keeps blue there. RGB(255, 0, 0) is 0x000000FF and becomes 0xFFFF0000; the full alpha
    // matches what pixel() gives for an RGB32 image.
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Points, sizes and rectangles compare with their own kind and with the
// plain structures, both ways round (C++20 also tries the reversed form).
TEST(Geometry, ComparesWithItsOwnKindAndThePlainStructure)
{
    const CPoint a(1, 2);
    const CPoint b(1, 2);
    // Differs from a in y alone, so a comparison that looked only at x would fail below.
    const POINT plain{1, 3};
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a != plain);
    EXPECT_TRUE(plain != a);
    const CSize s(4, 5);
    EXPECT_TRUE(s == CSize(4, 5));
    EXPECT_TRUE(s != CSize(5, 4));
    const CRect r(0, 0, 10, 10);
    EXPECT_TRUE(r == CRect(0, 0, 10, 10));
    EXPECT_TRUE(r != CRect(0, 0, 10, 11));
    const RECT plainRect{0, 0, 10, 10};
    EXPECT_TRUE(r == plainRect);
}

TEST(Drawing, OnPaintDrawsThroughCPaintDC)
{
    CPaintWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "paint", WS_POPUP, 0, 0, 120, 90, nullptr, nullptr));
    QImage image(120, 90, QImage::Format_RGB32);
    // Gray is none of the expected colours, so a pixel that OnPaint left alone fails its probe.
    image.fill(Qt::gray);
    // render() paints the widget into the image at once, so the window need not be shown and no
    // event loop has to run.
    wnd.GetWidget()->render(&image);
    EXPECT_GE(wnd.paints, 1);
    struct Probe {
        int x, y;
        COLORREF expected;
    };
    const Probe probes[] = {
        {15, 15, RGB(255, 0, 0)}, {29, 29, RGB(255, 0, 0)}, {30, 30, RGB(255, 255, 255)},
        {50, 50, RGB(0, 0, 255)}, {50, 20, RGB(0, 255, 0)}, {100, 80, RGB(255, 255, 255)},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(image.pixel(p.x, p.y), Rgb(p.expected)) << p.x << "," << p.y;
    // Glyph shapes and smoothing vary with the font, so the test counts dark pixels in a 35 by 15
    // box at the text's origin instead of probing exact ones.
    int dark = 0;
    for (int y = 60; y < 75; ++y)
        for (int x = 5; x < 40; ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 10) << "the text was drawn";
}

TEST(Drawing, TextMeasurementAndWrapping)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "measure", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CClientDC dc(&wnd);
    const CSize one = dc.GetTextExtent("abc");
    const CSize two = dc.GetTextExtent("abcabc");
    EXPECT_GT(one.cx, 0);
    // Two pixels of slack allow for rounding and for spacing where the two halves meet.
    EXPECT_NEAR(two.cx, 2 * one.cx, 2);
    TEXTMETRIC tm{};
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, one.cy);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    // DT_CALCRECT draws nothing: it fits the rectangle to the text and returns the height. The
    // width of 10 is too small on purpose and has to grow.
    CRect single(0, 0, 10, 0);
    const int h1 = dc.DrawText("one two three four", &single, DT_CALCRECT | DT_SINGLELINE);
    // Room for about six letters, while the text has eighteen characters, so it must break into at
    // least two lines.
    CRect wrapped(0, 0, one.cx * 2, 0);
    const int h2 = dc.DrawText("one two three four", &wrapped, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(h1, tm.tmHeight);
    EXPECT_GE(h2, 2 * tm.tmHeight);
    EXPECT_GT(single.Width(), wrapped.Width());

    CFont big;
    // The size is in tenths of a point: 240 asks for 24 points.
    ASSERT_TRUE(big.CreatePointFont(240, "DejaVu Sans"));
    CFont* old = dc.SelectObject(&big);
    EXPECT_GT(dc.GetTextExtent("abc").cy, one.cy);
    dc.SelectObject(old);
    LOGFONT lf{};
    ASSERT_GT(big.GetLogFont(&lf), 0);
    // A negative lfHeight means character height, a positive one cell height; the sign has to
    // survive for the copy below to come out equally tall.
    EXPECT_LT(lf.lfHeight, 0) << "character height in pixels";
    // The logical font gives the same font back.
    CFont copy;
    ASSERT_TRUE(copy.CreateFontIndirect(&lf));
    dc.SelectObject(&big);
    const CSize fromPoints = dc.GetTextExtent("abc");
    dc.SelectObject(&copy);
    EXPECT_EQ(dc.GetTextExtent("abc").cy, fromPoints.cy);
}

// A rectangle as wide as a text's extent holds the text on one line: a
// control sized by GetTextExtent shows its text whole.
TEST(Drawing, TextFitsOnOneLineInItsOwnExtent)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "measure", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CClientDC dc(&wnd);
    CFont small;
    ASSERT_TRUE(small.CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, nullptr));
    CFont larger;
    ASSERT_TRUE(larger.CreatePointFont(100, "DejaVu Sans"));
    // The null entry stands for the DC's own default font. Its cast gives all three entries one
    // type, without which the list's type could not be deduced.
    for (CFont* font : {static_cast<CFont*>(nullptr), &small, &larger}) {
        CFont* old = font ? dc.SelectObject(font) : nullptr;
        for (const char* text : {"Go on?", "Saved.", "Replace the map?", "Yes to All", "No to All", "Cancel",
                                 "Do this for all maps", "Retry", "Ignore", "The server is not running."}) {
            const CSize extent = dc.GetTextExtent(text);
            CRect line(0, 0, 0, 0);
            const int oneLine = dc.DrawText(text, &line, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            // Exactly the extent, with no slack: an extent even one pixel short could push the
            // last word onto a second line and make height exceed oneLine.
            CRect rect(0, 0, extent.cx, 0);
            const int height = dc.DrawText(text, &rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
            EXPECT_EQ(height, oneLine) << "\"" << text << "\" breaks in a rectangle of its extent";
            EXPECT_LE(rect.Width(), extent.cx) << text;
        }
        if (old)
            dc.SelectObject(old);
    }
}

TEST(SystemServices, MetricsColoursAndWaitCursor)
{
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CXVSCROLL), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYSMCAPTION), 0);
    EXPECT_GT(GetSystemMetrics(SM_CXFRAME), 0);
    const QColor base = QApplication::palette().color(QPalette::Base);
    // Expected values come from the running palette, so the check holds under whatever theme is
    // active.
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(base.red(), base.green(), base.blue()));
    const QColor text = QApplication::palette().color(QPalette::ButtonText);
    EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), RGB(text.red(), text.green(), text.blue()));
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(static_cast<CBrush*>(CGdiObject::FromHandle(face))->GetColor(), GetSysColor(COLOR_BTNFACE));
    // MulDiv rounds halves away from zero: 21 / 2 = 10.5 gives 11, and -10.5 gives -11. A zero
    // divisor gives -1.
    EXPECT_EQ(MulDiv(7, 3, 2), 11);
    EXPECT_EQ(MulDiv(-7, 3, 2), -11);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);

    CWnd wnd;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    wnd.BeginWaitCursor();
    // Wait cursors nest: after two begins, the first end must leave the cursor in place and only
    // the second removes it.
    wnd.BeginWaitCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    wnd.EndWaitCursor();
    EXPECT_NE(QApplication::overrideCursor(), nullptr) << "nested";
    wnd.EndWaitCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_NE(::LoadCursor(nullptr, IDC_HAND), ::LoadCursor(nullptr, IDC_ARROW));
}

} // namespace

namespace {

// Paints a quarter arc: the upper right quarter of a circle (from the ray
// to the right to the ray upwards, counter-clockwise), or, bClockwiseRays,
// the three quarters that run on from the ray upwards to the ray to the right.
class CArcWnd : public CWnd {
public:
    // Swaps the arc's start and end rays; it is read during painting, so set it before the window
    // is rendered.
    bool m_bReversed = false;

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        dc.FillSolidRect(0, 0, 100, 100, RGB(255, 255, 255));
        CPen pen(PS_SOLID, 3, RGB(0, 0, 0));
        CPen* old = dc.SelectObject(&pen);
        // The box from 10 to 90 gives a circle of radius 40 round (50, 50). The last two points
        // only set directions from that centre, here (50, 0) up and (100, 50) right, and need not
        // lie on the circle.
        if (m_bReversed)
            dc.Arc(10, 10, 90, 90, 50, 0, 100, 50);
        else
            dc.Arc(10, 10, 90, 90, 100, 50, 50, 0);
        dc.SelectObject(old);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CArcWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

bool DarkNear(const QImage& image, int x, int y)
{
    // Searches a 5 by 5 block, so rounding of the curve does not matter. There is no bounds check:
    // the point must lie at least 2 pixels inside the image.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (qGray(image.pixel(x + dx, y + dy)) < 128)
                return true;
    return false;
}

} // namespace

TEST(Drawing, ArcRunsCounterClockwiseBetweenTheRays)
{
    for (const bool reversed : {false, true}) {
        CArcWnd wnd;
        wnd.m_bReversed = reversed;
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "arc", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        wnd.GetWidget()->render(&image);
        // On the circle of radius 40 round (50, 50), at 45 degrees in each quarter.
        EXPECT_EQ(DarkNear(image, 78, 22), !reversed) << "upper right";
        // 40 times the cosine of 45 degrees is about 28, hence 50 - 28 = 22 and 50 + 28 = 78.
        EXPECT_EQ(DarkNear(image, 22, 22), reversed) << "upper left";
        EXPECT_EQ(DarkNear(image, 22, 78), reversed) << "lower left";
        EXPECT_EQ(DarkNear(image, 78, 78), reversed) << "lower right";
        // Radii drawn to the arc's ends would meet at the centre, and a filled sector would reach
        // it.
        EXPECT_FALSE(DarkNear(image, 50, 50)) << "no chords, no fill";
        wnd.DestroyWindow();
    }
}
