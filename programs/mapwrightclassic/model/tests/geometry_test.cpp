// The line clipper as a table, the end points of links between the rows of
// business object windows, the arrow head, and links drawn on an image.
#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>
#include <mapwrightclassicmodel/flowdrawing.h>

#include <afx/cdc.h>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <map>

using namespace mapwrightclassic;

TEST(LinkGeometry, ClipperTable)
{
    // Left, top, right and bottom, with all four edges belonging to the rectangle: the point (100,
    // 50) on the far corner is kept.
    const CClipRect rect(10, 10, 100, 50);
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        int result;
        int ox1, oy1, ox2, oy2;
    };
    // The result need not keep the direction of the line. With one end inside, the crossing point
    // comes first and the inner end second: (50, 30) to (150, 30) gives (100, 30) and (50, 30).
    // "Past the corner" cannot be dropped by comparing the ends with one edge, as one end is left
    // of the rectangle and the other above it; on that line x + y is 15, while the nearest corner
    // has 20.
    const Case cases[] = {
        {"inside", 20, 20, 30, 30, 1, 20, 20, 30, 30},
        {"on the top edge", 10, 10, 100, 10, 1, 10, 10, 100, 10},
        {"wholly above", 20, 0, 80, 5, 0, 0, 0, 0, 0},
        {"wholly right", 120, 20, 130, 40, 0, 0, 0, 0, 0},
        {"crossing the left edge", 0, 20, 20, 20, 1, 10, 20, 20, 20},
        {"crossing the right edge", 50, 30, 150, 30, 1, 100, 30, 50, 30},
        {"crossing the top edge", 50, 0, 50, 30, 1, 50, 10, 50, 30},
        {"crossing the bottom edge", 50, 30, 50, 80, 1, 50, 50, 50, 30},
        {"vertical through", 50, 0, 50, 100, 1, 50, 50, 50, 10},
        {"horizontal through", 0, 30, 200, 30, 1, 100, 30, 10, 30},
        {"through the corner", 0, 0, 20, 20, 1, 10, 10, 20, 20},
        {"past the corner", 0, 15, 15, 0, 0, 0, 0, 0, 0},
        {"a point inside", 20, 20, 20, 20, 1, 20, 20, 20, 20},
        {"a point outside", 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"a point on the corner", 100, 50, 100, 50, 1, 100, 50, 100, 50},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that the clipper writes its outputs for a dropped line too, where
        // all four are expected to be 0.
        int ox1 = -1, oy1 = -1, ox2 = -1, oy2 = -1;
        EXPECT_EQ(rect.ClipLine(c.x1, c.y1, c.x2, c.y2, ox1, oy1, ox2, oy2), c.result) << c.name;
        EXPECT_EQ(ox1, c.ox1) << c.name;
        EXPECT_EQ(oy1, c.oy1) << c.name;
        EXPECT_EQ(ox2, c.ox2) << c.name;
        EXPECT_EQ(oy2, c.oy2) << c.name;
    }
}

namespace {

// Rows and windows of attributes, by attribute; one list per window.
class TableLocator : public FlowRowLocator {
public:
    struct Place {
        FlowRect row, window;
        bool visible = true;
    };
    // Fills in both rectangles even for a row that is not visible and tells the difference by the
    // result alone. The lookup throws for an attribute without an entry, so places have to be
    // entered before a flow asks for them.
    bool Locate(const CObjMapBODefAttr& attr, FlowRect& row, FlowRect& window) const override
    {
        const Place& p = m_places.at(&attr);
        row = p.row;
        window = p.window;
        return p.visible;
    }
    // Two attributes share a list when their windows have the same top left corner. Sizes are not
    // compared, so two different windows of a case must not start at the same point.
    bool SameList(const CObjMapBODefAttr& a, const CObjMapBODefAttr& b) const override
    {
        return m_places.at(&a).window.left == m_places.at(&b).window.left &&
               m_places.at(&a).window.top == m_places.at(&b).window.top;
    }
    std::map<const CObjMapBODefAttr*, Place> m_places;
};

} // namespace

TEST(LinkGeometry, EndPoints)
{
    CObjMapBODefAttr a("A", "String", nullptr), b("B", "String", nullptr);
    TableLocator places;
    struct Case {
        const char* name;
        FlowRect aWindow, aRow, bWindow, bRow;
        bool bVisible;
        int visible, same, x1, y1, x2, y2;
    };
    // Each end lies at half the height of its row, in whole numbers: (20 + 35) / 2 gives 27 and
    // (51 + 66) / 2 gives 58. Across, it lies on the edge of the window, not of the row: at 200
    // and 300 where the source is on the left, at 300 and 200 where it is on the right. Within one
    // list both ends take the right edge, here 200. If one end is out of sight, all coordinates
    // are 0.
    const Case cases[] = {
        {"source left of destination",
         {0, 0, 200, 200},
         {0, 20, 190, 35},
         {300, 0, 500, 200},
         {300, 51, 490, 66},
         true,
         1,
         0,
         200,
         27,
         300,
         58},
        {"source right of destination",
         {300, 0, 500, 200},
         {300, 20, 490, 35},
         {0, 0, 200, 200},
         {0, 40, 190, 55},
         true,
         1,
         0,
         300,
         27,
         200,
         47},
        {"equal left edges count as not left",
         {0, 0, 200, 200},
         {0, 20, 190, 35},
         {0, 300, 200, 500},
         {0, 320, 190, 335},
         true,
         1,
         0,
         0,
         27,
         200,
         327},
        {"one list",
         {0, 0, 200, 200},
         {0, 20, 190, 35},
         {0, 0, 200, 200},
         {0, 60, 190, 75},
         true,
         1,
         1,
         200,
         27,
         200,
         67},
        {"destination scrolled away",
         {0, 0, 200, 200},
         {0, 20, 190, 35},
         {300, 0, 500, 200},
         {300, 51, 490, 66},
         false,
         0,
         0,
         0,
         0,
         0,
         0},
    };
    for (const Case& c : cases) {
        // The places are renewed before the flow is built, since its flags are read straight after
        // construction with no further call to locate its ends.
        places.m_places[&a] = {c.aRow, c.aWindow, true};
        places.m_places[&b] = {c.bRow, c.bWindow, c.bVisible};
        CDataFlow flow(&a, &b, &places);
        EXPECT_EQ(flow.m_bVisible, c.visible) << c.name;
        EXPECT_EQ(flow.m_bSameList, c.same) << c.name;
        int x1, y1, x2, y2;
        flow.GetPosition(x1, y1, x2, y2);
        EXPECT_EQ(x1, c.x1) << c.name;
        EXPECT_EQ(y1, c.y1) << c.name;
        EXPECT_EQ(x2, c.x2) << c.name;
        EXPECT_EQ(y2, c.y2) << c.name;
        flow.m_pSource = flow.m_pDest = nullptr; // never registered with the attributes
    }
}

TEST(LinkGeometry, ArrowHead)
{
    int x[3], y[3];
    // The first point is the tip, the other two are the back corners on either side of the line.
    ArrowHeadPoints(0, 0, 100, 0, x, y);
    EXPECT_EQ(x[0], 100);
    EXPECT_EQ(y[0], 0);
    EXPECT_EQ(x[1], 86);
    EXPECT_EQ(y[1], -2);
    EXPECT_EQ(x[2], 86);
    EXPECT_EQ(y[2], 2);
    // Pointing left, the head lies to the right of its tip.
    ArrowHeadPoints(100, 0, 0, 0, x, y);
    // The back is 13 from the tip here but 14 above. A length between 13 and 14 cut to whole
    // pixels gives both, 100 - 13.x becoming 86 and 0 + 13.x becoming 13, so the two directions
    // are not exact mirror images.
    EXPECT_EQ(x[1], 13);
    EXPECT_EQ(x[2], 13);
}

namespace {

// Draws on a white image through a device context over a painter.
template <class F> QImage Drawn(F draw)
{
    QImage image(200, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The device context only borrows the painter. It lets go of it before the painter ends, and
    // the painter ends before the image is handed back, so nothing is still drawing on the image
    // the caller reads.
    CDC dc;
    dc.AttachPainter(&painter);
    draw(&dc);
    dc.ReleasePainter();
    painter.end();
    return image;
}

// Asks for pure blue, so a pixel blended with the white ground counts as not blue. An RGB32 image
// reads back with full alpha, which qRgb also sets, so the whole values can be compared.
bool Blue(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == qRgb(0, 0, 255);
}

} // namespace

TEST(LinkGeometry, DrawingOfLinks)
{
    const FlowPens& pens = FlowPens::Standard();
    struct Case {
        const char* name;
        bool selected;
        bool line;
        bool midLine, besideLine, inHead;
    };
    // The probes lie around an arrow from (20, 60) to (180, 60). (100, 60) is on the line, (100,
    // 61) one pixel beside it, which only the thick pen of a selected link reaches, and (174, 60)
    // is six pixels behind the tip, within the head even when no line is drawn. (100, 40) has to
    // stay white in all cases.
    const Case cases[] = {
        {"a link", false, true, true, false, true},
        {"a selected link is thick", true, true, true, true, true},
        {"a head alone", false, false, false, false, true},
    };
    for (const Case& c : cases) {
        const QImage image = Drawn([&](CDC* pDC) { DrawFlowArrow(pDC, pens, c.selected, 20, 60, 180, 60, c.line); });
        EXPECT_EQ(Blue(image, 100, 60), c.midLine) << c.name;
        EXPECT_EQ(Blue(image, 100, 61), c.besideLine) << c.name;
        EXPECT_EQ(Blue(image, 174, 60), c.inHead) << c.name;
        EXPECT_FALSE(Blue(image, 100, 40)) << c.name;
    }
    // A link within one list: the loop lies right of the window's edge.
    CDataFlow flow;
    // This flow has no attributes at its ends. Its flags and coordinates are set by hand, and they
    // are all that the drawing gets to work from.
    flow.m_bVisible = 1;
    flow.m_bSameList = 1;
    flow.m_x1 = flow.m_x2 = 100;
    flow.m_y1 = 30;
    flow.m_y2 = 90;
    const QImage loop = Drawn([&](CDC* pDC) { DrawFlow(pDC, pens, flow); });
    int blueRight = 0;
    // Looks along a strip at y = 60, halfway between the two ends at 30 and 90. How far the loop
    // swings out is left open; some blue to the right of x = 100 is enough.
    for (int x = 101; x < 130; ++x)
        blueRight += Blue(loop, x, 60) ? 1 : 0;
    EXPECT_GT(blueRight, 0);
    // Only the flag changes, the coordinates stay those of the loop just drawn.
    flow.m_bVisible = 0;
    const QImage none = Drawn([&](CDC* pDC) { DrawFlow(pDC, pens, flow); });
    EXPECT_FALSE(Blue(none, 125, 60)) << "an invisible link is not drawn";
}
