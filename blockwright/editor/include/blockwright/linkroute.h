// The route of a link on the canvas, without any window: a thin orthogonal
// line of horizontal and vertical bands, one pixel thick, from the output
// end's attach point to the input end's attach point. Each end gives its
// attach point (where the line touches it) and its approach point (from
// which the line runs straight into the attach point):
// - straight, when the approach points are level and the input lies to the
//   right: one band;
// - Z-shape, when the input's approach point lies right of the output's:
//   out, down (or up) halfway between the approach points, in;
// - loop, when the input lies behind the output: out to the approach point,
//   down below both ends, back left, up and into the input.
// The link control makes its window region and its painting from the route's
// path; the output ports route the provisional line of a link being dragged.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <win/wintypes.h>

#include <QPainterPath>

class QRegion;

#include <vector>

namespace blockwright {

enum class LinkRouteKind { None, Straight, ZShape, Loop };

// One end of a link, in the coordinates the route is made in.
struct LinkEnd {
    POINT attach{};
    POINT approach{};
    // The height of the end control's window (the loop passes below it).
    int nHeight = 0;
};

struct BLOCKWRIGHTEDITOR_EXPORT LinkRoute {
    LinkRouteKind kind = LinkRouteKind::None;
    // Closed figures, each a polygon of its corner points.
    std::vector<std::vector<POINT>> figures;
    // The route's four points: output attach (a) and approach (b), input
    // approach (d) and attach (c).
    POINT a{};
    POINT b{};
    POINT c{};
    POINT d{};

    bool IsEmpty() const { return figures.empty(); }
    // The bounds of the figures: left, top, right, bottom (right and bottom
    // exclusive, as the figures' largest coordinates).
    RECT GetBounds() const;
    // The smallest x and y among the points the route passes through (a and
    // c for a straight line, all four otherwise): where the link's window goes.
    POINT GetOrigin() const;
    // Moves the figures and the points.
    void Offset(int dx, int dy);
};

// The route between two ends; a missing end (null) gives an empty route.
// Normalising moves the figures so that their bounds start at (0, 0); the
// points keep the coordinates they were given.
BLOCKWRIGHTEDITOR_EXPORT LinkRoute RouteLink(const LinkEnd* pFrom, const LinkEnd* pTo, bool bNormalise);

// The provisional line between two points while a new link is dragged:
// approach points 10 pixels beyond each end, a loop 100 pixels below the
// end point.
BLOCKWRIGHTEDITOR_EXPORT LinkRoute RouteLinkBetweenPoints(int x1, int y1, int x2, int y2, bool bNormalise);

// A link's line width: 1, 2 while selected; above 100 % zoom scaled by the
// zoom and truncated.
BLOCKWRIGHTEDITOR_EXPORT int GetLinkWidth(bool bSelected, int nZoom);

// The route as a path (odd-even fill), widened by a pen of the width when it
// is wider than one pixel.
BLOCKWRIGHTEDITOR_EXPORT QPainterPath MakeLinkPath(const LinkRoute& route, int nWidth);

// The pixels a non-antialiased odd-even fill of the route's figures covers
// (the route as made, one pixel wide), without painting them; false, with
// the region untouched, when a figure has a slanted edge.
BLOCKWRIGHTEDITOR_EXPORT bool MakeLinkRegion(const LinkRoute& route, QRegion& region);

// Whether the area of the path and the rectangle overlap (rubber-band selection).
BLOCKWRIGHTEDITOR_EXPORT bool LinkPathIntersectsRect(const QPainterPath& path, const RECT& rect);

} // namespace blockwright
