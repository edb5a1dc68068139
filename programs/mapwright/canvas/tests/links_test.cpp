// The canvas's links: their shapes from the rows' anchors, the line
// clipper, the hit test of clicks, the link selection and the deletion of
// selected links against a map document.
#include <mapwrightcanvas/cdiagview.h>
#include <mapwrightcanvas/clinkcanvas.h>

#include <mapwrightdoc/cmapwrightdoc.h>

#include <utils/operation.h>

#include <afx/cdc.h>
#include <afx/msgboxscript.h>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace mapwright;

namespace {

// Uses one type for every path, since these tests look at links and sources and never at attribute
// types.
COperationBase::BOAttrPath Path(const char* pszPath)
{
    COperationBase::BOAttrPath path;
    path.m_strPath = pszPath;
    path.m_strAttrType = "String";
    return path;
}

// A canvas without windows: the anchors are set by the test, the hooks recorded.
class CTestCanvas : public CLinkCanvas {
public:
    // The document is borrowed, not owned. Tests that only lay out or hit links pass null; those
    // that build links from operations or delete them need a real one.
    explicit CTestCanvas(CMapwrightDoc* pDoc) : m_pDoc(pDoc) {}

    // A window of the variable spanning x from nLeft to nRight: one row at y.
    void Row(const char* pszId, int nLeft, int nRight, int y)
    {
        CRowAnchor anchor;
        anchor.m_strId = pszId;
        // The variable is derived from the row's identifier, so "Customer.First" and
        // "Customer.Last" belong to the same window, and RemoveAnchorsOfVar("Customer") drops both
        // together.
        anchor.m_strVarName = CMapFlow::VariableOf(pszId);
        anchor.m_ptLeft = CPoint(nLeft, y);
        anchor.m_ptRight = CPoint(nRight, y);
        // Setting an anchor for an identifier that already has one replaces it. Tests use this to
        // move a window: they call Row() again with new coordinates.
        SetAnchor(anchor);
    }

    std::vector<std::string> m_notices;
    std::vector<std::string> m_selectedRows;

protected:
    CMapwrightDoc* GetCanvasDocument() override { return m_pDoc; }
    void NotifyOtherViews(int nKind, int nNumber, const CString& strText) override
    {
        // Flattens a notice to one string, so kind 0, number 2 and the text Customer.Middle are
        // recorded as "0/2 Customer.Middle" and a single comparison covers all three.
        m_notices.push_back(std::to_string(nKind) + "/" + std::to_string(nNumber) + " " + strText.GetString());
    }
    void SelectLinkRows(const CMapFlow& link) override
    {
        m_selectedRows.push_back(std::string(link.GetSourceId().GetString()) + ">" + link.GetDestId().GetString());
    }

private:
    CMapwrightDoc* m_pDoc;
};

TEST(MapFlow, TheVariableOfAnIdentifierEndsAtTheFirstPointOrBracket)
{
    EXPECT_EQ(CMapFlow::VariableOf("Customer.Name"), "Customer");
    EXPECT_EQ(CMapFlow::VariableOf("Customer[Verb]"), "Customer");
    EXPECT_EQ(CMapFlow::VariableOf("Order[0].Line.Id"), "Order");
    EXPECT_EQ(CMapFlow::VariableOf("Plain"), "Plain");
    // A null canvas is enough here, because the two variables come from the identifiers alone and
    // no anchor is looked up.
    const CMapFlow link("Cust.Addr[0].City", "Ord[Verb]", nullptr);
    EXPECT_EQ(link.GetSourceVar(), "Cust");
    EXPECT_EQ(link.GetDestVar(), "Ord");
}

// The x ranges of the two windows decide the shape. Ranges apart give a straight line between the
// facing edges, from 200 to 600 or from 600 to 200. Equal ranges count as one window and give an
// arc on its right edge. Ranges that partly overlap give no line at all.
TEST(MapFlow, TheShapeFollowsWhereTheTwoWindowsStand)
{
    struct Case {
        const char* name;
        int srcLeft, srcRight, srcY, dstLeft, dstRight, dstY;
        CMapFlow::Shape shape;
        CPoint first, second;
    };
    const Case cases[] = {
        {"source left of destination", 0, 200, 40, 600, 800, 90, CMapFlow::Shape::Straight, {200, 40}, {600, 90}},
        {"destination left of source", 600, 800, 40, 0, 200, 90, CMapFlow::Shape::Straight, {600, 40}, {200, 90}},
        {"one window", 100, 400, 50, 100, 400, 150, CMapFlow::Shape::Arc, {400, 50}, {400, 150}},
        {"overlapping windows", 100, 400, 50, 300, 600, 70, CMapFlow::Shape::Overlapping, {0, 0}, {0, 0}},
        {"overlapping the other way", 300, 600, 50, 100, 400, 70, CMapFlow::Shape::Overlapping, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        // A fresh canvas and link for each case, because a link keeps its last geometry and would
        // carry it into the overlapping cases, which expect none.
        CTestCanvas canvas(nullptr);
        canvas.Row("S.a", c.srcLeft, c.srcRight, c.srcY);
        canvas.Row("D.b", c.dstLeft, c.dstRight, c.dstY);
        CMapFlow link("S.a", "D.b", &canvas);
        EXPECT_EQ(link.Layout(), c.shape) << c.name;
        CPoint first;
        CPoint second;
        bool bStraight = false;
        const bool bLaidOut = link.GetGeometry(first, second, bStraight);
        // An overlap on a link never laid out before has no geometry: the call returns false, both
        // points are (0, 0), and the straight flag still reads true.
        EXPECT_EQ(bLaidOut, c.shape != CMapFlow::Shape::Overlapping) << c.name;
        EXPECT_EQ(first, c.first) << c.name;
        EXPECT_EQ(second, c.second) << c.name;
        EXPECT_EQ(bStraight, c.shape != CMapFlow::Shape::Arc) << c.name;
        // Overlapping windows draw nothing, and that is no failure.
        EXPECT_TRUE(link.Draw(nullptr)) << c.name;
    }
    CTestCanvas canvas(nullptr);
    canvas.Row("S.a", 0, 200, 40);
    // The source has an anchor and the destination has none. One missing end is enough for
    // NoAnchor, and here Draw() returns false, unlike for an overlap. A canvas can tell a link to
    // remove from one that is merely hidden.
    CMapFlow link("S.a", "D.missing", &canvas);
    EXPECT_FALSE(link.HasAnchors());
    EXPECT_EQ(link.Layout(), CMapFlow::Shape::NoAnchor);
    EXPECT_FALSE(link.Draw(nullptr));
}

// Layout() reports the current shape, but an overlap doesn't overwrite the stored points. After
// the move the ranges are 0 to 200 and 150 to 350, yet the line still ends at the old (600, 60).
TEST(MapFlow, AnOverlapKeepsTheGeometryOfTheLastDraw)
{
    CTestCanvas canvas(nullptr);
    canvas.Row("S.a", 0, 200, 40);
    canvas.Row("D.b", 600, 800, 60);
    CMapFlow link("S.a", "D.b", &canvas);
    ASSERT_EQ(link.Layout(), CMapFlow::Shape::Straight);
    canvas.Row("D.b", 150, 350, 60); // the destination window moved over the source
    EXPECT_EQ(link.Layout(), CMapFlow::Shape::Overlapping);
    CPoint first;
    CPoint second;
    bool bStraight = false;
    EXPECT_TRUE(link.GetGeometry(first, second, bStraight));
    EXPECT_EQ(second, CPoint(600, 60));
}

// The box runs from (10, 10) to (20, 20) with y growing downwards, so y 5 is above it and y 25
// below. Codes combine for corners: (25, 5) is both right and top.
TEST(LineClipper, ClipsAndRejectsSegments)
{
    const CLineClipper clipper(10, 10, 20, 20);
    EXPECT_EQ(clipper.OutCode(5, 15), CLineClipper::OUT_LEFT);
    EXPECT_EQ(clipper.OutCode(25, 5), CLineClipper::OUT_RIGHT | CLineClipper::OUT_TOP);
    EXPECT_EQ(clipper.OutCode(15, 25), CLineClipper::OUT_BOTTOM);
    EXPECT_EQ(clipper.OutCode(10, 20), 0) << "an edge is inside";

    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        bool meets;
        int ox1, oy1, ox2, oy2;
    };
    // Two ends outside on the same side are rejected at once. The last case shares no side: (0,
    // 12) is left and (12, 0) is above, so the crossing must be computed. At x 10 the line is at y
    // 2, still above the box, and the segment misses.
    const Case cases[] = {
        {"inside", 12, 13, 18, 17, true, 12, 13, 18, 17},
        {"both left", 0, 0, 5, 30, false, 0, 0, 0, 0},
        {"both below", 0, 25, 30, 28, false, 0, 0, 0, 0},
        {"vertical over the top edge", 15, 0, 15, 15, true, 15, 10, 15, 15},
        {"horizontal through", 0, 15, 30, 15, true, 10, 15, 20, 15},
        {"diagonal through", 0, 0, 30, 30, true, 10, 10, 20, 20},
        {"diagonal past the corner", 0, 12, 12, 0, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The outputs start at -1 while rejected cases expect zeros, so this also checks that
        // Clip() sets all four when it returns false.
        int x1 = -1;
        int y1 = -1;
        int x2 = -1;
        int y2 = -1;
        EXPECT_EQ(clipper.Clip(c.x1, c.y1, c.x2, c.y2, x1, y1, x2, y2), c.meets) << c.name;
        // The clipped ends come back in either order.
        const bool bSame = x1 == c.ox1 && y1 == c.oy1 && x2 == c.ox2 && y2 == c.oy2;
        const bool bSwapped = x1 == c.ox2 && y1 == c.oy2 && x2 == c.ox1 && y2 == c.oy1;
        EXPECT_TRUE(bSame || bSwapped) << c.name << ": " << x1 << "," << y1 << " " << x2 << "," << y2;
    }
}

// Turns a point into the small square the hit test takes, 3 units to each side: (400, 200) becomes
// (397, 197) to (403, 203). That margin sets how near a click must be to count.
CRect ClickRect(int x, int y)
{
    CRect rect(x, y, x, y);
    rect.InflateRect(3, 3);
    return rect;
}

// The straight line falls 1 for every 2 to the right. For the click 3 below, the square spans y
// 200 to 206 and the line passes through it. For the click 8 below, the square starts at y 205,
// while the line has only reached 201.5 at its right edge.
TEST(LinkHitTest, StraightAndArcLinksAreHitOnlyNearTheirLine)
{
    CTestCanvas canvas(nullptr);
    canvas.Row("S.a", 0, 200, 100); // straight: (200, 100) to (600, 300)
    canvas.Row("D.b", 600, 800, 300);
    canvas.Row("T.x", 900, 1200, 50); // arc: (1200, 50) to (1200, 150), bulging to 1225
    canvas.Row("T.y", 900, 1200, 150);
    CMapFlow straight("S.a", "D.b", &canvas);
    CMapFlow arc("T.x", "T.y", &canvas);
    // Never laid out: never hit.
    EXPECT_FALSE(CLinkCanvas::IsLinkHit(straight, ClickRect(400, 200)));
    // The hit test works on the geometry a link stored when it was last laid out, so both layouts
    // must happen before the cases run.
    ASSERT_EQ(straight.Layout(), CMapFlow::Shape::Straight);
    ASSERT_EQ(arc.Layout(), CMapFlow::Shape::Arc);

    struct Case {
        const char* name;
        const CMapFlow* link;
        int x, y;
        bool hit;
    };
    const Case cases[] = {
        {"straight: on the middle", &straight, 400, 200, true},
        {"straight: 3 below the line", &straight, 400, 203, true},
        {"straight: 8 below the line", &straight, 400, 208, false},
        {"straight: at the head", &straight, 600, 300, true},
        {"straight: beyond the head", &straight, 620, 310, false},
        {"straight: beyond the tail", &straight, 180, 90, false},
        {"arc: on its rightmost point", &arc, 1225, 100, true},
        {"arc: just inside the ring", &arc, 1223, 100, true},
        {"arc: near its upper end", &arc, 1201, 51, true},
        {"arc: inside, at its centre", &arc, 1200, 100, false},
        {"arc: 10 outside", &arc, 1235, 100, false},
        {"arc: the undrawn left half", &arc, 1175, 100, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLinkCanvas::IsLinkHit(*c.link, ClickRect(c.x, c.y)), c.hit) << c.name;
}

// A map document with three sources joined into Order.Name and a copy into Order.Id.
class LinkCanvasTest : public testing::Test {
protected:
    // Builds the operations first, then the anchors, then the links. Links are made from the
    // sources of the document's operations, and their geometry comes from the anchors, so this
    // order matters.
    void SetUp() override
    {
        m_doc = std::make_unique<CMapwrightDoc>();
        // The unique_ptr below owns the document, so it must not delete itself as well.
        m_doc->m_bAutoDelete = FALSE;
        auto* pJoin = new COperationJoin;
        pJoin->m_destination = Path("Order.Name");
        for (const char* pszSource : {"Customer.First", "Customer.Middle", "Customer.Last"})
            pJoin->m_sources.Add(Path(pszSource));
        // Four delimiters for three sources: one in front and one behind each source. Deleting a
        // source later has to keep this relation.
        for (const char* pszDelimiter : {"<", " ", " ", ">"})
            pJoin->m_delimiters.Add(pszDelimiter);
        pJoin->m_bAutoUpgrade = true;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // half-filled document.
        ASSERT_TRUE(m_doc->AddOperation(pJoin));
        auto* pCopy = new COperationCopy;
        pCopy->m_destination = Path("Order.Id");
        pCopy->m_sources.Add(Path("Customer.Id"));
        pCopy->m_bAutoUpgrade = true;
        ASSERT_TRUE(m_doc->AddOperation(pCopy));
        m_canvas = std::make_unique<CTestCanvas>(m_doc.get());
        int y = 20;
        // y is raised before use, so the rows stand at 40, 60, 80 and 100 for the customer and at
        // 40 and 60 for the order. The tests below depend on these heights.
        for (const char* pszId : {"Customer.Id", "Customer.First", "Customer.Middle", "Customer.Last"})
            m_canvas->Row(pszId, 0, 300, y += 20);
        y = 20;
        for (const char* pszId : {"Order.Id", "Order.Name"})
            m_canvas->Row(pszId, 700, 1000, y += 20);
        CStringArray rows;
        rows.Add("Order.Id");
        rows.Add("Order.Name");
        m_canvas->AddLinksForRows(rows, false);
        // Without a device context nothing is painted, but each link is laid out. Middle() and the
        // hit test read that stored geometry, so clicks would find nothing without this call.
        m_canvas->DrawLinks(nullptr);
    }
    // Looks the operation up anew on each call, because a deletion may replace or remove it.
    // Yields null when the destination has no operation or one that isn't a join.
    const COperationJoin* Join() { return dynamic_cast<COperationJoin*>(m_doc->GetOperationByDest("Order.Name")); }
    // The point halfway along a link.
    CPoint Middle(const char* pszSource, const char* pszDest)
    {
        // The order is source, then destination; IsLinkSelected() and AddLinkSelection() take the
        // destination first.
        const int nIndex = m_canvas->FindLink(pszSource, pszDest);
        EXPECT_GE(nIndex, 0);
        CPoint first;
        CPoint second;
        bool bStraight = true;
        m_canvas->GetLink(nIndex)->GetGeometry(first, second, bStraight);
        // For Customer.First the ends are (300, 60) and (700, 60), giving (500, 60). The other two
        // join links pass x 500 at y 70 and 80, so a click square reaching 3 units either way
        // touches just one link.
        return CPoint((first.x + second.x) / 2, (first.y + second.y) / 2);
    }

    std::unique_ptr<CMapwrightDoc> m_doc;
    // Declared after the document, so it is destroyed first and its borrowed document pointer
    // never outlives the document.
    std::unique_ptr<CTestCanvas> m_canvas;
    // Answers are queued before DeleteSelection() and used in the order given, one for each
    // message box.
    CMessageBoxScript m_boxes;
};

TEST_F(LinkCanvasTest, LinksAreBuiltPerSourceWithAnchorsAndPrunedWhenARowLeaves)
{
    // Three links for the sources of the join and one for the copy.
    EXPECT_EQ(m_canvas->GetLinkCount(), 4);
    // Reusing keeps one link per pair.
    CStringArray rows;
    rows.Add("Order.Name");
    m_canvas->AddLinksForRows(rows, true);
    EXPECT_EQ(m_canvas->GetLinkCount(), 4);
    m_canvas->AddLinksForDest("Order.Name");
    EXPECT_EQ(m_canvas->GetLinkCount(), 4);
    // The middle source scrolled out of its window: its link goes at the next paint.
    m_canvas->RemoveAnchorsOfVar("Nobody");
    // Four customer rows and two order rows. Removing the anchors of a variable that has none
    // changes nothing.
    EXPECT_EQ(m_canvas->GetAnchorCount(), 6);
    // Copied by value, because the next line removes the anchor that the pointer refers to.
    CRowAnchor moved = *m_canvas->GetAnchor("Customer.Middle");
    m_canvas->RemoveAnchorsOfVar("Customer");
    m_canvas->Row("Customer.First", 0, 300, 60);
    m_canvas->Row("Customer.Last", 0, 300, 100);
    m_canvas->DrawLinks(nullptr);
    // All four customer anchors went and only First and Last were put back, so the links of Middle
    // and of Customer.Id are both pruned by the draw.
    EXPECT_EQ(m_canvas->GetLinkCount(), 2);
    EXPECT_EQ(m_canvas->FindLink("Customer.Middle", "Order.Name"), -1);
    m_canvas->SetAnchor(moved);
    m_canvas->RemoveLinksForDest("order.name"); // any case
    // Both remaining links lead to Order.Name, so removing that destination empties the canvas.
    // Restoring the anchor of Middle just before did not bring its link back.
    EXPECT_EQ(m_canvas->GetLinkCount(), 0);
}

// Two states must stay in step: the canvas's selection, asked through IsLinkSelected(), and the
// highlight flag of each link. The second argument of HitTestLinks() stands for the Control key.
TEST_F(LinkCanvasTest, ClickingSelectsTogglesAndAddsLinks)
{
    const CPoint first = Middle("Customer.First", "Order.Name");
    const CPoint id = Middle("Customer.Id", "Order.Id");
    m_canvas->HitTestLinks(ClickRect(first.x, first.y), false);
    EXPECT_TRUE(m_canvas->IsLinkSelected("Order.Name", "Customer.First"));
    EXPECT_TRUE(m_canvas->GetLink(m_canvas->FindLink("Customer.First", "Order.Name"))->IsHighlighted());
    ASSERT_EQ(m_canvas->m_selectedRows.size(), 1u);
    // Control-click adds another link without clearing the first.
    m_canvas->HitTestLinks(ClickRect(id.x, id.y), true);
    EXPECT_TRUE(m_canvas->IsLinkSelected("Order.Name", "Customer.First"));
    EXPECT_TRUE(m_canvas->IsLinkSelected("Order.Id", "Customer.Id"));
    // Counts destinations with a selection. The two selected links lead to different ones,
    // Order.Name and Order.Id.
    EXPECT_EQ(m_canvas->CountSelectedLinkDests(), 2);
    // Control-click on a selected link removes it alone.
    m_canvas->HitTestLinks(ClickRect(id.x, id.y), true);
    EXPECT_FALSE(m_canvas->IsLinkSelected("Order.Id", "Customer.Id"));
    EXPECT_FALSE(m_canvas->GetLink(m_canvas->FindLink("Customer.Id", "Order.Id"))->IsHighlighted());
    EXPECT_TRUE(m_canvas->IsLinkSelected("Order.Name", "Customer.First"));
    // A plain click on empty canvas clears the selection.
    m_canvas->HitTestLinks(ClickRect(500, 2000), false);
    EXPECT_EQ(m_canvas->CountSelectedLinkDests(), 0);
    EXPECT_FALSE(m_canvas->GetLink(m_canvas->FindLink("Customer.First", "Order.Name"))->IsHighlighted());

    m_canvas->SelectAllLinks(true);
    EXPECT_TRUE(m_canvas->IsLinkSelected("Order.Name", "Customer.Last"));
    EXPECT_TRUE(m_canvas->IsLinkSelected("Order.Id", ""));
    for (int i = 0; i < m_canvas->GetLinkCount(); ++i)
        EXPECT_TRUE(m_canvas->GetLink(i)->IsHighlighted());
}

TEST_F(LinkCanvasTest, DeletingOneLinkOfAThreeSourceJoinAnsweringNoRemovesThatSourceOnly)
{
    const CPoint middle = Middle("Customer.Middle", "Order.Name");
    m_canvas->HitTestLinks(ClickRect(middle.x, middle.y), false);
    ASSERT_TRUE(m_canvas->IsLinkSelected("Order.Name", "Customer.Middle"));
    m_boxes.Answer(IDYES); // delete the selected link?
    m_boxes.Answer(IDNO);  // the whole operation? no: that source only
    m_canvas->DeleteSelection();
    ASSERT_EQ(m_boxes.GetCount(), 2);
    // The type value also carries icon and button flags, so it is masked down to the button set
    // before comparing.
    EXPECT_EQ(m_boxes.GetBoxes()[1].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL))
        << "one entry: the plain box";
    // Fetched after the deletion, so that the checks see what the document now holds.
    const COperationJoin* pJoin = Join();
    ASSERT_NE(pJoin, nullptr);
    ASSERT_EQ(pJoin->m_sources.GetSize(), 2);
    EXPECT_EQ(pJoin->m_sources[0].m_strPath, "Customer.First");
    EXPECT_EQ(pJoin->m_sources[1].m_strPath, "Customer.Last");
    // Four delimiters less one for the removed source. Leaving all four would break the rule of
    // one more than the sources.
    EXPECT_EQ(pJoin->m_delimiters.GetSize(), 3) << "still one more than the sources";
    EXPECT_NE(m_canvas->FindLink("Customer.First", "Order.Name"), -1);
    EXPECT_NE(m_canvas->FindLink("Customer.Last", "Order.Name"), -1);
    EXPECT_EQ(m_canvas->FindLink("Customer.Middle", "Order.Name"), -1);
    // The copy's link and the two remaining join links; only the link of the removed source is
    // gone.
    EXPECT_EQ(m_canvas->GetLinkCount(), 3);
    ASSERT_EQ(m_canvas->m_notices.size(), 1u);
    EXPECT_EQ(m_canvas->m_notices[0], "0/2 Customer.Middle");
}

// The second answer decides what happens to an operation left without sources. No keeps it at its
// destination as a custom operation with none; yes removes it from the document. The links go in
// both cases.
TEST_F(LinkCanvasTest, DeletingAllLinksOfAnOperationAnsweringNoMakesItCustomAndYesDeletesIt)
{
    m_canvas->AddLinkSelection("Order.Name", "", false); // the destination as a whole
    m_boxes.Answer(IDYES);
    m_boxes.Answer(IDNO);
    m_canvas->DeleteSelection();
    const COperationBase* pCustom = m_doc->GetOperationByDest("Order.Name");
    ASSERT_NE(pCustom, nullptr);
    EXPECT_NE(dynamic_cast<const COperationCustom*>(pCustom), nullptr);
    EXPECT_EQ(pCustom->m_sources.GetSize(), 0);
    EXPECT_EQ(m_canvas->FindLink("Customer.First", "Order.Name"), -1);

    // The copy has a single source, so selecting this one link already covers the whole operation.
    m_canvas->AddLinkSelection("Order.Id", "Customer.Id", false);
    m_boxes.Answer(IDYES);
    m_boxes.Answer(IDYES);
    m_canvas->DeleteSelection();
    EXPECT_EQ(m_doc->GetOperationByDest("Order.Id"), nullptr);
    EXPECT_EQ(m_canvas->GetLinkCount(), 0);
}

// The first call stops at the confirmation and uses one answer; the second passes it and stops at
// the next box, using two, hence three boxes. Nothing is selected again in between, so a declined
// deletion must leave the selection in place.
TEST_F(LinkCanvasTest, AnswersOtherThanYesKeepEverything)
{
    m_canvas->AddLinkSelection("Order.Name", "Customer.First", false);
    m_boxes.Answer(IDNO); // not even the confirmation
    m_canvas->DeleteSelection();
    m_boxes.Answer(IDYES);
    m_boxes.Answer(IDCANCEL); // confirmed, then cancelled at the operation
    m_canvas->DeleteSelection();
    EXPECT_EQ(m_boxes.GetCount(), 3);
    EXPECT_EQ(Join()->m_sources.GetSize(), 3);
    EXPECT_EQ(m_canvas->GetLinkCount(), 4);
}

TEST_F(LinkCanvasTest, TheLinksArePaintedAsArrowsAndThickWhenSelected)
{
    m_canvas->AddLinkSelection("Order.Id", "Customer.Id", false);
    // The test sets the highlight itself here, whereas in the click test HitTestLinks() sets it
    // along with the selection.
    m_canvas->GetLink(m_canvas->FindLink("Customer.Id", "Order.Id"))->SetHighlight(true);
    // Moves the row from x 700 to 1000 into x 0 to 300, the same range as the customer window. The
    // link now runs from (300, 40) to (300, 200) along the right edge.
    m_canvas->Row("Order.Id", 0, 300, 200); // now in the source's window: an arc
    QImage image(1050, 260, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CDC dc;
        dc.AttachPainter(&painter);
        m_canvas->DrawLinks(&dc);
        // Detached before the block ends, so the device context doesn't keep a painter that is
        // about to be destroyed. The block itself makes sure painting has finished before the
        // image is saved and read.
        dc.AttachPainter(nullptr);
    }
    image.save(QString::fromStdString(testing::TempDir() + "mapwright-canvas-links.png"));
    EXPECT_EQ(m_canvas->GetLinkCount(), 4);
    const QColor blue(0, 0, 255);
    // The straight link of Customer.First (300, 60) to Order.Name (700, 60).
    EXPECT_EQ(image.pixelColor(500, 60), blue);
    // The arc bulges right of the window's edge between y 40 and y 200.
    bool bArc = false;
    // Halfway between y 40 and 200 the arc is at its widest, so row 120 is searched. Starting at
    // 301 excludes the window's edge, and scanning a range avoids fixing how far the arc bulges.
    for (int x = 301; x < 330; ++x)
        bArc = bArc || image.pixelColor(x, 120) == blue;
    EXPECT_TRUE(bArc);
}

} // namespace

namespace {

// A rectangle is shifted, never resized: one from x -200 to 5 keeps its width of 205 and ends at 0
// to 205. The limits seen in the cases are 1500 across and 3000 down, and a rectangle already
// inside stays where it is.
TEST(CanvasPlacement, StoredRectanglesAreMovedIntoTheCanvasAndNewWindowsCascade)
{
    struct Case {
        RECT stored;
        RECT placed;
    };
    const Case cases[] = {
        {{-200, 50, 5, 250}, {0, 50, 205, 250}},      {{1495, 10, 1695, 210}, {1300, 10, 1500, 210}},
        {{20, -40, 220, 160}, {20, 0, 220, 200}},     {{20, 2995, 220, 3195}, {20, 2800, 220, 3000}},
        {{100, 100, 400, 400}, {100, 100, 400, 400}},
    };
    for (const Case& c : cases) {
        // A copy, because CorrectVarRect() changes its argument in place and the failure message
        // still needs the stored values.
        RECT rect = c.stored;
        CDiagView::CorrectVarRect(rect);
        EXPECT_EQ(CRect(rect), CRect(c.placed)) << c.stored.left << "," << c.stored.top;
    }
    // Carries the cascade from call to call: TakeCascadePosition() returns a position and advances
    // this point for the next window.
    CPoint next(0, 0);
    CPoint last;
    for (int i = 0; i < 50; ++i)
        last = CDiagView::TakeCascadePosition(next);
    // The first window stands at (0, 0) and each further one is 30 right and 30 down, so the
    // fiftieth is at 49 * 30 = 1470.
    EXPECT_EQ(last, CPoint(1470, 1470));
    // One more step would put x at 1500, the width of the canvas, so x starts over at 0. y goes on
    // to 1500, since the canvas is 3000 high.
    EXPECT_EQ(CDiagView::TakeCascadePosition(next), CPoint(0, 1500));
}

} // namespace
