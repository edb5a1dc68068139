// The routes of links between two ends, as figures of one-pixel bands.
#include <blockwright/linkroute.h>

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using blockwright::LinkEnd;
using blockwright::LinkRoute;
using blockwright::LinkRouteKind;
using Figures = std::vector<std::vector<POINT>>;

// Turns figures into text so that two routes compare with one EXPECT_EQ and a mismatch prints the
// corners of both. A figure of (100,40) and (200,40) becomes "[ (100,40) (200,40) ]". Order counts
// as well as value: the same band listed from another corner, or the bands in another order, is a
// different text.
std::string Show(const Figures& figures)
{
    std::string text;
    for (const std::vector<POINT>& figure : figures) {
        text += "[";
        for (const POINT& p : figure)
            text += " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
        text += " ]";
    }
    return text;
}

// (ax, ay) is where the link attaches and (bx, by) the approach point beside it. The height shows
// in the loop rows of the table: the loop's lower edge is the lower end's y plus the greater
// height plus 50, so 40 + 45 + 50 = 135 in one row and 80 + 20 + 50 = 150 in the other, where the
// height comes from the end lying higher.
LinkEnd End(LONG ax, LONG ay, LONG bx, LONG by, int nHeight)
{
    return LinkEnd{POINT{ax, ay}, POINT{bx, by}, nHeight};
}

struct RouteCase {
    const char* pszName;
    LinkEnd from;
    LinkEnd to;
    LinkRouteKind kind;
    // Corners run clockwise on screen, and right and bottom edges lie one past the last pixel. A Z
    // bends midway between the approach points: 110 and 190 give 150, while 110 and 191 give
    // 150.5, taken as 151. Its vertical band reaches from the upper row to one past the lower, 40
    // to 91, so it overlaps both horizontal bands at the corners.
    Figures figures; // before normalising
    RECT bounds;
    // The top left of the bounds, not the start of the link: where the input is higher, the link
    // starts at (100, 90) but the origin is (100, 40).
    POINT origin;
};

// Output ports attach on their right edge with the approach point 10 pixels
// further right; input ports attach on their left edge with the approach
// point 10 pixels further left.
const RouteCase ROUTES[] = {
    {"level ports side by side: one straight band",
     End(100, 40, 110, 40, 30),
     End(200, 40, 190, 40, 30),
     LinkRouteKind::Straight,
     {{{100, 40}, {200, 40}, {200, 41}, {100, 41}}},
     {100, 40, 200, 41},
     {100, 40}},
    {"input lower: out, down halfway, in",
     End(100, 40, 110, 40, 30),
     End(200, 90, 190, 90, 30),
     LinkRouteKind::ZShape,
     {{{100, 40}, {150, 40}, {150, 41}, {100, 41}},
      {{150, 40}, {151, 40}, {151, 91}, {150, 91}},
      {{150, 90}, {200, 90}, {200, 91}, {150, 91}}},
     {100, 40, 200, 91},
     {100, 40}},
    {"input higher: the vertical band runs from the upper end",
     End(100, 90, 110, 90, 30),
     End(200, 40, 190, 40, 30),
     LinkRouteKind::ZShape,
     {{{100, 90}, {150, 90}, {150, 91}, {100, 91}},
      {{150, 40}, {151, 40}, {151, 91}, {150, 91}},
      {{150, 40}, {200, 40}, {200, 41}, {150, 41}}},
     {100, 40, 200, 91},
     {100, 40}},
    {"an odd distance rounds the middle toward the input",
     End(100, 40, 110, 40, 30),
     End(200, 60, 191, 60, 30),
     LinkRouteKind::ZShape,
     {{{100, 40}, {151, 40}, {151, 41}, {100, 41}},
      {{151, 40}, {152, 40}, {152, 61}, {151, 61}},
      {{151, 60}, {200, 60}, {200, 61}, {151, 61}}},
     {100, 40, 200, 61},
     {100, 40}},
    {"level but the input behind: a loop below the taller end",
     End(300, 40, 310, 40, 30),
     End(100, 40, 90, 40, 45),
     LinkRouteKind::Loop,
     {{{300, 40}, {310, 40}, {310, 41}, {300, 41}},
      {{310, 40}, {311, 40}, {311, 135}, {90, 135}, {90, 40}, {91, 40}, {91, 134}, {310, 134}},
      {{90, 40}, {100, 40}, {100, 41}, {90, 41}}},
     {90, 40, 311, 135},
     {90, 40}},
    {"input behind and lower: the loop goes below the input",
     End(300, 40, 310, 40, 20),
     End(100, 80, 90, 80, 10),
     LinkRouteKind::Loop,
     {{{300, 40}, {310, 40}, {310, 41}, {300, 41}},
      {{310, 40}, {311, 40}, {311, 150}, {90, 150}, {90, 80}, {91, 80}, {91, 149}, {310, 149}},
      {{90, 80}, {100, 80}, {100, 81}, {90, 81}}},
     {90, 40, 311, 150},
     {90, 40}},
};

TEST(LinkRouteTest, RoutesBetweenEndsMatchTheTable)
{
    for (const RouteCase& c : ROUTES) {
        SCOPED_TRACE(c.pszName);
        // With false as the last argument the figures keep the coordinates of the ends, so they
        // can be held against the table as written.
        const LinkRoute route = blockwright::RouteLink(&c.from, &c.to, false);
        EXPECT_EQ(route.kind, c.kind);
        EXPECT_EQ(Show(route.figures), Show(c.figures));
        const RECT bounds = route.GetBounds();
        EXPECT_EQ(bounds.left, c.bounds.left);
        EXPECT_EQ(bounds.top, c.bounds.top);
        EXPECT_EQ(bounds.right, c.bounds.right);
        EXPECT_EQ(bounds.bottom, c.bounds.bottom);
        const POINT origin = route.GetOrigin();
        EXPECT_EQ(origin.x, c.origin.x);
        EXPECT_EQ(origin.y, c.origin.y);

        // Normalised, the same figures start at (0, 0) and keep their size.
        LinkRoute normal = blockwright::RouteLink(&c.from, &c.to, true);
        // The size is the table's bounds moved to zero: the first loop, from 90 to 311 across,
        // must be 221 wide.
        const RECT nb = normal.GetBounds();
        EXPECT_EQ(nb.left, 0);
        EXPECT_EQ(nb.top, 0);
        EXPECT_EQ(nb.right, c.bounds.right - c.bounds.left);
        EXPECT_EQ(nb.bottom, c.bounds.bottom - c.bounds.top);
        // Moving the route back by the bounds' corner must restore each figure exactly, which
        // shows that normalising only shifts. A loop's first corner at (300, 40) becomes (210, 0)
        // and then (300, 40) again.
        normal.Offset(c.bounds.left, c.bounds.top);
        EXPECT_EQ(Show(normal.figures), Show(c.figures));
    }
}

// Here the ends are bare points without a height or an approach point. The expected loop still has
// stubs of 10 pixels, from 80 out to 90 and from 0 in to 10, and the Z still bends in the middle,
// (10 + 80) / 2 = 45.
TEST(LinkRouteTest, ProvisionalLinesBetweenPoints)
{
    struct Case {
        const char* pszName;
        int x1, y1, x2, y2;
        LinkRouteKind kind;
        Figures figures;
    };
    const Case cases[] = {
        {"level, to the right", 10, 20, 80, 20, LinkRouteKind::Straight, {{{10, 20}, {80, 20}, {80, 21}, {10, 21}}}},
        {"down",
         10,
         20,
         80,
         60,
         LinkRouteKind::ZShape,
         {{{10, 20}, {45, 20}, {45, 21}, {10, 21}},
          {{45, 20}, {46, 20}, {46, 61}, {45, 61}},
          {{45, 60}, {80, 60}, {80, 61}, {45, 61}}}},
        {"up",
         10,
         60,
         80,
         20,
         LinkRouteKind::ZShape,
         {{{10, 60}, {45, 60}, {45, 61}, {10, 61}},
          {{45, 20}, {46, 20}, {46, 61}, {45, 61}},
          {{45, 20}, {80, 20}, {80, 21}, {45, 21}}}},
        {"level, to the left: a loop 100 pixels below the end",
         80,
         20,
         10,
         20,
         LinkRouteKind::Loop,
         {{{80, 20}, {90, 20}, {90, 21}, {80, 21}},
          {{90, 20}, {91, 20}, {91, 120}, {0, 120}, {0, 20}, {1, 20}, {1, 119}, {90, 119}},
          {{0, 20}, {10, 20}, {10, 21}, {0, 21}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        const LinkRoute route = blockwright::RouteLinkBetweenPoints(c.x1, c.y1, c.x2, c.y2, false);
        EXPECT_EQ(route.kind, c.kind);
        EXPECT_EQ(Show(route.figures), Show(c.figures));
    }
}

TEST(LinkRouteTest, AMissingEndGivesAnEmptyRoute)
{
    // A valid end, so that the null on the other side is the one reason for an empty route. Both
    // positions are tried, since either end may be the missing one.
    const LinkEnd end = End(0, 0, 10, 0, 10);
    EXPECT_TRUE(blockwright::RouteLink(&end, nullptr, true).IsEmpty());
    EXPECT_TRUE(blockwright::RouteLink(nullptr, &end, true).IsEmpty());
    EXPECT_TRUE(blockwright::MakeLinkPath(LinkRoute(), 2).isEmpty());
}

TEST(LinkRouteTest, WidthFollowsSelectionAndZoom)
{
    struct Case {
        bool bSelected;
        int nZoom;
        int nWidth;
    };
    // The widths fit a base of 1, or 2 when selected, times the zoom over 100, cut to a whole
    // number, with zooms under 100 counting as 100. At 150 that gives 1 * 150 / 100 = 1 and 2 *
    // 150 / 100 = 3, so the product has to be formed before the cut; at 20 a selected link stays 2
    // wide.
    const Case cases[] = {{false, 100, 1}, {true, 100, 2}, {false, 50, 1},  {true, 20, 2},
                          {false, 200, 2}, {true, 200, 4}, {false, 150, 1}, {true, 150, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(blockwright::GetLinkWidth(c.bSelected, c.nZoom), c.nWidth) << c.bSelected << " " << c.nZoom;
}

TEST(LinkRouteTest, OnlyTheLineItselfIsHit)
{
    const LinkEnd from = End(100, 40, 110, 40, 30);
    const LinkEnd to = End(200, 90, 190, 90, 30);
    // A Z with bands on row 40, column 150 and row 90. It is not normalised, so the points and
    // rectangles below are in the coordinates of the ends.
    const LinkRoute route = blockwright::RouteLink(&from, &to, false);

    // At one pixel the path covers the bands and nothing beside them.
    const QPainterPath thin = blockwright::MakeLinkPath(route, 1);
    // The points sit at pixel centres: (120.5, 40.5) is the middle of pixel (120, 40). A whole
    // number would fall on the edge between two pixels, where the answer depends on the fill rule.
    EXPECT_TRUE(thin.contains(QPointF(120.5, 40.5)));
    EXPECT_FALSE(thin.contains(QPointF(120.5, 41.5)));
    EXPECT_TRUE(thin.contains(QPointF(150.5, 60.5)));
    EXPECT_FALSE(thin.contains(QPointF(152.5, 60.5)));

    // Widened to two pixels it takes the neighbouring pixel too.
    const QPainterPath wide = blockwright::MakeLinkPath(route, 2);
    EXPECT_TRUE(wide.contains(QPointF(120.5, 41.5)));
    EXPECT_FALSE(wide.contains(QPointF(120.5, 45.5)));

    // A rubber band over the empty corner of the route's bounds misses it;
    // one over the line hits it.
    EXPECT_FALSE(blockwright::LinkPathIntersectsRect(thin, RECT{160, 45, 195, 85}));
    // In rows 50 to 60 the route has nothing but its vertical band at column 150, so this hit
    // cannot come from a horizontal one.
    EXPECT_TRUE(blockwright::LinkPathIntersectsRect(thin, RECT{140, 50, 160, 60}));
    // An empty path is hit by nothing, however large the rectangle.
    EXPECT_FALSE(blockwright::LinkPathIntersectsRect(QPainterPath(), RECT{0, 0, 500, 500}));
}

// The link's window region is made from the route's bands without painting
// them: it must hold exactly the pixels a non-antialiased fill of the path
// paints, for every route of the table (corners where bands overlap included).
TEST(LinkRouteTest, RegionFromTheBandsIsThePaintedPath)
{
    for (const RouteCase& c : ROUTES) {
        SCOPED_TRACE(c.pszName);
        const LinkRoute route = blockwright::RouteLink(&c.from, &c.to, true);
        QRegion region;
        // The region is filled through the second argument, so a refusal ends the test before the
        // pixels are compared.
        ASSERT_TRUE(blockwright::MakeLinkRegion(route, region));
        const RECT bounds = route.GetBounds();
        // The normalised route starts at (0, 0), so its right and bottom are also its size. The
        // two spare columns and rows catch paint or region that spills past the far edges.
        QImage painted(static_cast<int>(bounds.right) + 2, static_cast<int>(bounds.bottom) + 2, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels. Without this fill the alpha test below would count
        // leftovers as painted.
        painted.fill(Qt::transparent);
        QPainter painter(&painted);
        // With antialiasing a pixel touched at its edge would get some alpha and count as painted,
        // although the region does not hold it.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillPath(blockwright::MakeLinkPath(route, 1), Qt::black);
        painter.end();
        int nPainted = 0;
        int nDiffer = 0;
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                const bool bPainted = qAlpha(painted.pixel(x, y)) != 0;
                nPainted += bPainted ? 1 : 0;
                // The comparison binds tighter than the conditional, so this adds 1 where exactly
                // one of painting and region covers the pixel.
                nDiffer += bPainted != region.contains(QPoint(x, y)) ? 1 : 0;
            }
        }
        // Without this, a blank picture and an empty region would agree everywhere and pass.
        EXPECT_GT(nPainted, 0);
        EXPECT_EQ(nDiffer, 0);
    }
    // A slanted edge is not a route of bands.
    LinkRoute slanted;
    slanted.figures = {{{0, 0}, {10, 5}, {0, 5}}};
    // Starts with a pixel in it, so that a refusal which cleared or partly filled the region would
    // show.
    QRegion untouched(1, 1, 1, 1);
    EXPECT_FALSE(blockwright::MakeLinkRegion(slanted, untouched));
    EXPECT_EQ(untouched, QRegion(1, 1, 1, 1));
}

} // namespace
