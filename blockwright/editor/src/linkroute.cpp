#include <blockwright/linkroute.h>

#include <QPainterPathStroker>
#include <QRegion>
#include <QPolygonF>
#include <QRectF>

#include <algorithm>
#include <limits>

namespace blockwright {

namespace {

POINT Pt(LONG x, LONG y)
{
    return POINT{x, y};
}

// A horizontal run from p to q, one pixel thick below the line p-q.
std::vector<POINT> HorizontalBand(POINT p, POINT q)
{
    return {p, q, Pt(q.x, q.y + 1), Pt(p.x, p.y + 1)};
}

// A vertical run from p down to q, one pixel thick right of the line p-q,
// one pixel past q.
std::vector<POINT> VerticalBand(POINT p, POINT q)
{
    return {p, Pt(p.x + 1, p.y), Pt(q.x + 1, q.y + 1), Pt(q.x, q.y + 1)};
}

// The figures for the four points; nLoopY is the depth of a loop.
LinkRoute Route(POINT a, POINT b, POINT c, POINT d, LONG nLoopY, bool bNormalise)
{
    LinkRoute route;
    route.a = a;
    route.b = b;
    route.c = c;
    route.d = d;
    if (b.y == d.y && a.x <= c.x) {
        route.kind = LinkRouteKind::Straight;
        route.figures.push_back(HorizontalBand(a, c));
    } else if (b.x <= d.x) {
        route.kind = LinkRouteKind::ZShape;
        // Halfway between the approach points, the division truncating
        // toward zero (so rounded toward d).
        const LONG m = d.x + (b.x - d.x) / 2;
        route.figures.push_back(HorizontalBand(a, Pt(m, b.y)));
        route.figures.push_back(VerticalBand(Pt(m, std::min(b.y, d.y)), Pt(m, std::max(b.y, d.y))));
        route.figures.push_back(HorizontalBand(Pt(m, d.y), c));
    } else {
        route.kind = LinkRouteKind::Loop;
        const LONG y = nLoopY;
        route.figures.push_back(HorizontalBand(a, b));
        // Down from b, left along y, up into d: one figure with its inner edge
        // one pixel above y.
        route.figures.push_back({Pt(b.x, b.y), Pt(b.x + 1, b.y), Pt(b.x + 1, y), Pt(d.x, y), Pt(d.x, d.y),
                                 Pt(d.x + 1, d.y), Pt(d.x + 1, y - 1), Pt(b.x, y - 1)});
        route.figures.push_back(HorizontalBand(d, c));
    }
    if (bNormalise) {
        const RECT bounds = route.GetBounds();
        for (std::vector<POINT>& figure : route.figures) {
            for (POINT& p : figure) {
                p.x -= bounds.left;
                p.y -= bounds.top;
            }
        }
    }
    return route;
}

} // namespace

RECT LinkRoute::GetBounds() const
{
    if (figures.empty())
        return RECT{0, 0, 0, 0};
    constexpr LONG kMax = std::numeric_limits<LONG>::max();
    constexpr LONG kMin = std::numeric_limits<LONG>::min();
    RECT r{kMax, kMax, kMin, kMin};
    for (const std::vector<POINT>& figure : figures) {
        for (const POINT& p : figure) {
            r.left = std::min(r.left, p.x);
            r.top = std::min(r.top, p.y);
            r.right = std::max(r.right, p.x);
            r.bottom = std::max(r.bottom, p.y);
        }
    }
    return r;
}

POINT LinkRoute::GetOrigin() const
{
    if (kind == LinkRouteKind::Straight)
        return Pt(std::min(a.x, c.x), std::min(a.y, c.y));
    return Pt(std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}));
}

void LinkRoute::Offset(int dx, int dy)
{
    for (std::vector<POINT>& figure : figures) {
        for (POINT& p : figure) {
            p.x += dx;
            p.y += dy;
        }
    }
    for (POINT* p : {&a, &b, &c, &d}) {
        p->x += dx;
        p->y += dy;
    }
}

LinkRoute RouteLink(const LinkEnd* pFrom, const LinkEnd* pTo, bool bNormalise)
{
    if (pFrom == nullptr || pTo == nullptr)
        return LinkRoute();
    const LONG nLoopY = pTo->approach.y + 50 + std::max(pFrom->nHeight, pTo->nHeight);
    return Route(pFrom->attach, pFrom->approach, pTo->attach, pTo->approach, nLoopY, bNormalise);
}

LinkRoute RouteLinkBetweenPoints(int x1, int y1, int x2, int y2, bool bNormalise)
{
    return Route(Pt(x1, y1), Pt(x1 + 10, y1), Pt(x2, y2), Pt(x2 - 10, y2), y2 + 100, bNormalise);
}

int GetLinkWidth(bool bSelected, int nZoom)
{
    int nWidth = bSelected ? 2 : 1;
    if (nZoom > 100)
        nWidth = static_cast<int>(nZoom * 0.01 * nWidth);
    return nWidth;
}

QPainterPath MakeLinkPath(const LinkRoute& route, int nWidth)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const std::vector<POINT>& figure : route.figures) {
        QPolygonF polygon;
        for (const POINT& p : figure)
            polygon << QPointF(p.x, p.y);
        path.addPolygon(polygon);
        path.closeSubpath();
    }
    if (nWidth > 1 && !path.isEmpty()) {
        QPainterPathStroker stroker;
        stroker.setWidth(nWidth);
        stroker.setCurveThreshold(0.25);
        stroker.setJoinStyle(Qt::MiterJoin);
        stroker.setCapStyle(Qt::FlatCap);
        path = stroker.createStroke(path).united(path);
        path.setFillRule(Qt::WindingFill);
    }
    return path;
}

bool MakeLinkRegion(const LinkRoute& route, QRegion& region)
{
    // Each pixel whose centre the figures hold, under the odd-even rule, as
    // a non-antialiased fill of the path paints: along each band of rows
    // between two edge ends, the vertical edges crossing it, paired from the
    // left, bound the runs of pixels.
    struct Edge {
        LONG x;
        LONG top;
        LONG bottom;
    };
    std::vector<Edge> edges;
    std::vector<LONG> rows;
    for (const std::vector<POINT>& figure : route.figures) {
        for (size_t i = 0; i < figure.size(); ++i) {
            const POINT& p = figure[i];
            const POINT& q = figure[(i + 1) % figure.size()];
            if (p.x == q.x && p.y != q.y) {
                edges.push_back(Edge{p.x, std::min(p.y, q.y), std::max(p.y, q.y)});
                rows.push_back(p.y);
                rows.push_back(q.y);
            } else if (p.y != q.y) {
                return false; // a slanted edge
            }
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QRegion runs;
    std::vector<LONG> xs;
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
        const LONG top = rows[r];
        const LONG bottom = rows[r + 1];
        xs.clear();
        for (const Edge& e : edges)
            if (e.top <= top && e.bottom >= bottom)
                xs.push_back(e.x);
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            if (xs[i + 1] > xs[i])
                runs += QRect(static_cast<int>(xs[i]), static_cast<int>(top), static_cast<int>(xs[i + 1] - xs[i]),
                              static_cast<int>(bottom - top));
    }
    region = runs;
    return true;
}

bool LinkPathIntersectsRect(const QPainterPath& path, const RECT& rect)
{
    const QRectF r(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    return !path.isEmpty() && r.isValid() && path.intersects(r);
}

} // namespace blockwright
