// The canvas controls on a plain test canvas (no console, no session): their
// geometry without windows, hit tests, moving and resizing with the mouse,
// zoom and back, what they write into their objects, and their painting.
// With BW_PICTURES naming a folder, pictures of the controls are saved there.
#include "../../tests/testhost_p.h"

#include <blockwright/aemessages.h>
#include <blockwright/canvasctrls.h>
#include <blockwright/cctrldroptarget.h>
#include <blockwright/clinkdropsource.h>
#include <blockwright/ceditorsettings.h>
#include <blockwright/cobjectidregistry.h>
#include <blockwright/cobjfunc.h>
#include <blockwright/cobjport.h>
#include <blockwright/cobjvalue.h>

#include <afx/afxole.h>
#include <afx/cdc.h>
#include <afx/cdragscript.h>
#include <afx/cedit.h>
#include <afx/winmsg.h>
#include <win/globalmem.h>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using namespace blockwright;

namespace {

bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Str(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// A stand-in canvas: records the notices of its controls, makes links and
// paints its controls (items of its scene) as the canvas view does.
class CTestCanvas : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            CPaintDC dc(this);
            CRect client;
            GetClientRect(&client);
            dc.FillSolidRect(&client, RGB(255, 255, 255));
            PaintCanvasCtrls(this, &dc, client);
            return 0;
        }
        if (message >= WM_AE_LINKDROP && message <= WM_AE_CTRLDESTROYED) {
            m_notices.push_back({message, wParam != 0 ? CString(reinterpret_cast<LPCTSTR>(wParam)) : CString()});
            if (message == WM_AE_LINKDROP)
                return reinterpret_cast<LRESULT>(static_cast<LPCTSTR>(m_strNewLink));
            if (message == WM_AE_LINKSOURCETYPE)
                return reinterpret_cast<LRESULT>(static_cast<LPCTSTR>(m_strSourceType));
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int Count(UINT message, const CString& strId) const
    {
        int n = 0;
        for (const auto& notice : m_notices)
            n += notice.first == message && notice.second == strId ? 1 : 0;
        return n;
    }
    std::vector<std::pair<UINT, CString>> m_notices;
    CString m_strNewLink = "link-new";
    CString m_strSourceType = "Integer";
};

// A control's rectangle in its parent's coordinates (the parent control's,
// or the canvas's for a top-level control).
RECT WindowIn(CGraphicalCtrl* pCtrl)
{
    CRect rect;
    pCtrl->GetWindowRect(&rect);
    CWnd* pParent = pCtrl->GetParent();
    if (pParent->IsKindOf(RUNTIME_CLASS(CGraphicalCtrl)))
        static_cast<CGraphicalCtrl*>(pParent)->ScreenToClient(&rect);
    else
        pParent->ScreenToClient(&rect);
    return rect;
}

// What the canvas shows of a rectangle of its client area.
QImage CanvasPicture(CWnd& canvas, const RECT& rect)
{
    return canvas.GetWidget()
        ->grab(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top))
        .toImage();
}

LPARAM Point(int x, int y)
{
    return MAKELPARAM(x, y);
}

// Drags with the left button from one client point of the control by (dx, dy).
void Drag(CWnd* pWnd, POINT from, int dx, int dy)
{
    pWnd->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(from.x, from.y));
    pWnd->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, Point(from.x + dx, from.y + dy));
    pWnd->SendMessage(WM_LBUTTONUP, 0, Point(from.x + dx, from.y + dy));
}

void SavePicture(const QImage& image, const char* pszName)
{
    if (const char* pszDir = std::getenv("BW_PICTURES"))
        image.save(QString::fromLocal8Bit(pszDir) + "/" + pszName + ".png");
}

class CanvasCtrlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_canvas.CreateEx(0, nullptr, "Canvas", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0));
    }

    CObjFunc* MakeCall(const char* pszPath, const char* pszName, POINT at)
    {
        auto* pFunc = new CObjFunc(GenerateObjectId(), "unit", pszPath, false);
        pFunc->SetDisplayName(pszName);
        pFunc->SetRect(MakeRect(at.x, at.y, 0, 0));
        std::vector<FuncParamInfo> params;
        m_host.GetFuncBlockParams(pszPath, params);
        // The call does not own its parameters (the document's table does):
        // the test keeps them.
        for (const FuncParamInfo& info : params) {
            auto* pParam =
                new CObjParam(GenerateObjectId(), pFunc->GetId(), pszPath, info.strName, "Integer", info.bSubGraph);
            m_objects.emplace_back(pParam);
            pFunc->AddParam(pParam);
        }
        m_objects.emplace_back(pFunc);
        return pFunc;
    }

    template <class T> T* Make(CActivityObject* pObject, int nZoom = 100)
    {
        CGraphicalCtrl* pCtrl = CreateCanvasCtrl(pObject, &m_canvas, nZoom, POINT{0, 0});
        EXPECT_NE(pCtrl, nullptr);
        m_ctrls.emplace_back(pCtrl);
        return dynamic_cast<T*>(pCtrl);
    }

    void TearDown() override
    {
        // Links first, then their ends, then the objects.
        for (auto it = m_ctrls.rbegin(); it != m_ctrls.rend(); ++it)
            it->reset();
        m_ctrls.clear();
        m_objects.clear();
    }

    CTestHost m_host;
    CTestCanvas m_canvas;
    std::vector<std::unique_ptr<CActivityObject>> m_objects;
    std::vector<std::unique_ptr<CGraphicalCtrl>> m_ctrls;
};

} // namespace

// The window-free outlines and link points.
TEST(CanvasGeometry, ParameterOutlinesAndLinkPoints)
{
    struct Case {
        bool bInput;
        SIZE label;
        int nZoom;
        RECT bounds;
        POINT anchor;
        POINT stub;
    } cases[] = {
        // Labels hidden: the 16 x 16 symbol only; an input's anchor is (0, 8).
        {true, {0, 0}, 100, {0, 0, 16, 16}, {0, 8}, {-10, 8}},
        {false, {0, 0}, 100, {0, 0, 16, 16}, {8, 8}, {18, 8}},
        // With a 30 x 12 label: left of an input's symbol, right of an output's.
        {true, {30, 12}, 100, {0, 0, 46, 16}, {30, 8}, {-10, 8}},
        {false, {30, 12}, 100, {0, 0, 46, 16}, {8, 8}, {48, 8}},
        // At 150 % every length is scaled and truncated.
        {true, {30, 12}, 150, {0, 0, 69, 24}, {45, 12}, {-15, 12}},
        {false, {31, 12}, 150, {0, 0, 70, 24}, {12, 12}, {73, 12}},
    };
    for (const Case& c : cases) {
        CParamLayout layout;
        layout.bInput = c.bInput;
        layout.label = c.label;
        const RECT bounds = layout.GetShape().Zoomed(c.nZoom).GetBounds();
        EXPECT_TRUE(bounds == c.bounds) << Str(bounds);
        EXPECT_EQ(layout.GetAnchor(c.nZoom).x, c.anchor.x);
        EXPECT_EQ(layout.GetAnchor(c.nZoom).y, c.anchor.y);
        EXPECT_EQ(layout.GetStub(c.nZoom).x, c.stub.x);
        EXPECT_EQ(layout.GetStub(c.nZoom).y, c.stub.y);
    }
}

TEST(CanvasGeometry, CallLayouts)
{
    struct Case {
        const char* pszName;
        std::vector<SIZE> inputs;
        std::vector<SIZE> outputs;
        SIZE labelBox;
        bool bShowLabel;
        POINT image;
        POINT label;
        RECT bounds;
    } cases[] = {
        // No inputs: the image at x = 0; no outputs: the window ends at the image.
        {"bare", {}, {}, {20, 16}, true, {0, 0}, {6, 37}, {0, 0, 32, 53}},
        // Inputs stacked without gaps from the top, right-aligned on the image.
        {"two inputs", {{40, 16}, {30, 16}}, {{16, 16}}, {20, 16}, true, {40, 0}, {46, 37}, {0, 0, 88, 53}},
        // A label wider than twice the image centre shifts everything right.
        {"wide label", {{10, 16}}, {}, {100, 16}, true, {34, 0}, {0, 37}, {0, 0, 100, 53}},
        // Labels off: no label box in the outline.
        {"no label", {{10, 16}}, {}, {100, 16}, false, {10, 0}, {26, 37}, {0, 0, 42, 32}},
    };
    for (const Case& c : cases) {
        CFuncLayout layout;
        layout.inputs = c.inputs;
        layout.outputs = c.outputs;
        layout.labelBox = c.labelBox;
        layout.bShowLabel = c.bShowLabel;
        layout.Layout();
        EXPECT_EQ(layout.imagePos.x, c.image.x) << c.pszName;
        EXPECT_EQ(layout.labelPos.x, c.label.x) << c.pszName;
        EXPECT_EQ(layout.labelPos.y, c.label.y) << c.pszName;
        EXPECT_TRUE(layout.shape.GetBounds() == c.bounds) << c.pszName << " " << Str(layout.shape.GetBounds());
        // Inputs end at the image's left edge, outputs start at its right.
        for (const RECT& r : layout.inputPlaces)
            EXPECT_EQ(r.right, layout.imagePos.x) << c.pszName;
        for (const RECT& r : layout.outputPlaces)
            EXPECT_EQ(r.left, layout.imagePos.x + layout.image.cx) << c.pszName;
    }
    // At 150 % a 32 x 32 image takes 48 x 48 and the ports sit at their
    // scaled sizes beside it.
    CFuncLayout layout;
    layout.inputs = {{40, 16}, {40, 16}};
    layout.outputs = {{16, 16}};
    layout.labelBox = {20, 16};
    layout.Layout();
    const RECT image = ZoomRect(layout.GetImageRect(), 150);
    EXPECT_EQ(RectWidth(image), 48);
    EXPECT_EQ(RectHeight(image), 48);
    const std::vector<RECT> inputs = layout.GetInputWindows(150);
    EXPECT_TRUE(inputs[0] == (RECT{0, 0, 60, 24})) << Str(inputs[0]);
    EXPECT_TRUE(inputs[1] == (RECT{0, 24, 60, 48})) << Str(inputs[1]);
    EXPECT_TRUE(layout.GetOutputWindows(150)[0] == (RECT{108, 0, 132, 24}));
}

TEST(CanvasGeometry, PortConstantAndNoteLayouts)
{
    // A port whose label is wider than its parts: the label starts at 0 and
    // the symbol is centred over it.
    CPortLayout port;
    port.input = {16, 16};
    port.output = {16, 16};
    port.label = {120, 14};
    port.Layout();
    EXPECT_EQ(port.labelPos.x, 0);
    EXPECT_EQ(port.symbolPos.x, 60 - 16);
    EXPECT_EQ(port.inputPlace.right, port.symbolPos.x);
    EXPECT_EQ(port.outputPlace.left, port.symbolPos.x + PORT_SYMBOL_WIDTH);
    EXPECT_EQ(port.labelPos.y, 32 + CTRL_LABEL_GAP);

    // A constant: 80 x 40 body, 5 of shadow, the port from the body's middle.
    CConstantLayout constant;
    constant.port = {16, 16};
    EXPECT_TRUE(constant.GetShape().GetBounds() == (RECT{0, 0, 101, 45}));
    EXPECT_TRUE(constant.GetPortPlace() == (RECT{85, 20, 101, 36}));
    EXPECT_TRUE(constant.GetEditRect(200) == (RECT{16, 16, 144, 64})); // 16 inside at 200 %
    constant.bShadow = false;
    EXPECT_TRUE(constant.GetShape().GetBounds() == (RECT{0, 0, 96, 40}));
    EXPECT_EQ(constant.BodyForWindowSize(10, 10, 100).cx, CONSTANT_MIN_WIDTH);
    EXPECT_EQ(constant.BodyForWindowSize(10, 10, 150).cy, CONSTANT_MIN_HEIGHT);

    // A note narrower than its caption is as wide as the caption.
    CNoteLayout note;
    note.caption = {120, 15};
    note.note = {100, 60};
    note.bShadow = false;
    EXPECT_EQ(note.GetWindowSize(100).cx, 120);
    note.bShadow = true;
    EXPECT_EQ(note.GetWindowSize(100).cy, 65);
    EXPECT_EQ(note.NoteForBodySize(10, 10, 100).cx, NOTE_MIN_WIDTH);
    EXPECT_EQ(note.NoteForBodySize(10, 10, 100).cy, 15 + NOTE_MIN_HEIGHT);
}

TEST(CanvasGeometry, UnzoomGivesBackWhatWasZoomed)
{
    for (int nZoom : {20, 33, 67, 150, 233, 400}) {
        for (int n = 0; n < 400; n += 7)
            EXPECT_EQ(ZoomLength(UnzoomLength(ZoomLength(n, nZoom), nZoom), nZoom), ZoomLength(n, nZoom)) << nZoom;
    }
}

// Hit tests on the windows, one table per kind of control: points in the
// control's client coordinates and whether they are on its outline.
TEST_F(CanvasCtrlsTest, HitTestsFollowTheOutlines)
{
    CObjFunc* pFunc = MakeCall("Math/Add", "Add", {40, 40});
    auto* pCall = Make<CCtrlFunc>(pFunc);
    ASSERT_NE(pCall, nullptr);
    ASSERT_EQ(pCall->GetInputPorts().GetSize(), 2);
    ASSERT_EQ(pCall->GetOutputPorts().GetSize(), 1);
    const CFuncLayout& layout = pCall->GetLayout();
    const RECT image = layout.GetImageRect();
    const RECT label = layout.GetLabelRect();
    const RECT in0 = layout.inputPlaces[0];
    const RECT out0 = layout.outputPlaces[0];

    auto* pConstant = new CObjConstant(GenerateObjectId(), "unit");
    pConstant->SetRect(MakeRect(300, 40, 0, 0));
    m_objects.emplace_back(pConstant);
    auto* pConstCtrl = Make<CCtrlConstant>(pConstant);
    ASSERT_NE(pConstCtrl, nullptr);

    auto* pNote = new CObjSticky(GenerateObjectId(), "unit", NOTE_COMMENT, "a note");
    pNote->SetRect(MakeRect(300, 200, 150, 100));
    m_objects.emplace_back(pNote);
    auto* pNoteCtrl = Make<CCtrlTextNote>(pNote);
    ASSERT_NE(pNoteCtrl, nullptr);
    const CNoteLayout& note = pNoteCtrl->GetLayout();

    struct Case {
        const char* pszWhat;
        CGraphicalCtrl* pCtrl;
        POINT pt;
        bool bHit;
    } cases[] = {
        {"image centre", pCall, {image.left + 16, 16}, true},
        {"first input", pCall, {in0.left + 1, in0.top + 1}, true},
        {"output", pCall, {out0.left + 1, out0.top + 1}, true},
        {"label", pCall, {label.left + 1, label.top + 1}, true},
        {"gap between image and label", pCall, {image.left + 16, image.bottom + 2}, false},
        {"below the inputs, left of the label", pCall, {0, label.bottom - 1}, label.left == 0},
        {"constant body", pConstCtrl, {40, 20}, true},
        {"constant shadow", pConstCtrl, {82, 42}, true},
        {"constant port", pConstCtrl, {90, 25}, true},
        {"constant: above the port, right of the body", pConstCtrl, {95, 2}, false},
        {"note caption", pNoteCtrl, {1, 1}, true},
        {"note body", pNoteCtrl, {75, note.caption.cy + 30}, true},
        {"note: right of the caption, above the body", pNoteCtrl, {140, 1}, note.caption.cx > 140},
        {"note shadow", pNoteCtrl, {152, 102}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.pCtrl->HitTest(c.pt), c.bHit) << c.pszWhat;
}

TEST_F(CanvasCtrlsTest, LinkIsHitOnlyOnItsLine)
{
    CObjFunc* pA = MakeCall("Math/Add", "A", {20, 20});
    CObjFunc* pB = MakeCall("Log/Write", "B", {260, 20});
    auto* pCallA = Make<CCtrlFunc>(pA);
    auto* pCallB = Make<CCtrlFunc>(pB);
    ASSERT_TRUE(pCallA && pCallB);
    CCtrlParamOut* pOut = pCallA->GetOutputPorts()[0];
    CCtrlParamIn* pIn = pCallB->GetInputPorts()[0];
    auto pLink = std::make_unique<CCtrlLink>("link-1", pOut, pIn);
    ASSERT_TRUE(pLink->CreateCtrl(&m_canvas, nullptr, 100));
    EXPECT_EQ(pOut->FindAttached(pLink.get()), 0);
    EXPECT_EQ(pIn->FindAttached(pLink.get()), 0);
    // Both ports at the top of their calls: a straight line, 1 pixel thick.
    const RECT window = WindowIn(pLink.get());
    EXPECT_EQ(RectHeight(window), 1);
    CPoint from = pOut->GetAnchorPoint();
    CPoint to = pIn->GetAnchorPoint();
    m_canvas.ScreenToClient(&from);
    m_canvas.ScreenToClient(&to);
    EXPECT_EQ(window.left, from.x);
    EXPECT_EQ(window.top, from.y);
    EXPECT_EQ(window.right, to.x);
    EXPECT_TRUE(pLink->HitTest(POINT{10, 0}));
    EXPECT_FALSE(pLink->HitTest(POINT{10, 1}));
    EXPECT_FALSE(pLink->HitTest(POINT{10, -1}));
    // Selected: thicker; back to 1 pixel when deselected.
    pLink->SetSelected(true, 2);
    EXPECT_GT(RectHeight(WindowIn(pLink.get())), 1);
    pLink->SetSelected(false, 2);
    EXPECT_EQ(RectHeight(WindowIn(pLink.get())), 1);

    // Moving the second call down makes a Z whose vertical part lies halfway
    // between the approach points.
    pCallB->MoveBy(0, 60);
    const RECT moved = WindowIn(pLink.get());
    EXPECT_GT(RectHeight(moved), 50);
    CPoint stubOut = pOut->GetStubPoint();
    CPoint stubIn = pIn->GetStubPoint();
    m_canvas.ScreenToClient(&stubOut);
    m_canvas.ScreenToClient(&stubIn);
    const int m = stubIn.x + (stubOut.x - stubIn.x) / 2;
    EXPECT_TRUE(pLink->HitTest(POINT{m - moved.left, 30}));
    EXPECT_FALSE(pLink->HitTest(POINT{m - moved.left + 2, 30}));
    // A rubber band over the empty corner does not meet the path.
    EXPECT_FALSE(pLink->IntersectsRect(RECT{RectWidth(moved) - 6, 0, RectWidth(moved), 5}));
    EXPECT_TRUE(pLink->IntersectsRect(RECT{0, 0, 4, 4}));
    // A link destroyed detaches from its ends.
    pLink.reset();
    EXPECT_EQ(pOut->GetAttachedCount(), 0);
    EXPECT_EQ(pIn->GetAttachedCount(), 0);
}

TEST_F(CanvasCtrlsTest, ResizingStopsAtTheMinimum)
{
    auto* pConstant = new CObjConstant(GenerateObjectId(), "unit");
    pConstant->SetRect(MakeRect(50, 50, 120, 60));
    m_objects.emplace_back(pConstant);
    struct Case {
        int nZoom;
        int dx;
        int dy;
        SIZE body;
    } cases[] = {
        {100, 30, 20, {150, 80}},
        {100, -500, -500, {80, 40}},
        {150, -500, -500, {80, 40}},
        {200, 40, 0, {140, 60}},
    };
    for (const Case& c : cases) {
        auto pCtrl = std::make_unique<CCtrlConstant>(pConstant->GetId());
        pCtrl->BindConstant(pConstant);
        pCtrl->SetOrigin(POINT{50, 50});
        const POINT pos{50, 50};
        ASSERT_TRUE(pCtrl->CreateCtrl(&m_canvas, &pos, c.nZoom));
        const RECT before = WindowIn(pCtrl.get());
        const RECT grip = pCtrl->GetLayout().GetGrip(c.nZoom);
        Drag(pCtrl.get(), POINT{grip.left + 2, grip.top + 2}, c.dx, c.dy);
        EXPECT_EQ(pCtrl->GetLayout().body.cx, c.body.cx) << c.nZoom << " " << c.dx;
        EXPECT_EQ(pCtrl->GetLayout().body.cy, c.body.cy) << c.nZoom << " " << c.dx;
        // The window keeps its place; the object takes the new size.
        const RECT after = WindowIn(pCtrl.get());
        EXPECT_EQ(after.left, before.left);
        EXPECT_EQ(after.top, before.top);
        EXPECT_EQ(RectWidth(after), pCtrl->GetLayout().GetWindowSize(c.nZoom).cx);
        EXPECT_TRUE(pConstant->GetRect() == MakeRect(50, 50, c.body.cx, c.body.cy)) << Str(pConstant->GetRect());
        pConstant->SetRect(MakeRect(50, 50, 120, 60));
    }
}

// A note keeps its place after a resize: its origin is the caption's
// top-left, the body below it; the model rectangle does not creep.
TEST_F(CanvasCtrlsTest, NoteKeepsItsPlaceAfterResizing)
{
    auto* pNote = new CObjSticky(GenerateObjectId(), "unit", NOTE_LABEL, "text");
    pNote->SetRect(MakeRect(100, 120, 150, 100));
    m_objects.emplace_back(pNote);
    for (int nZoom : {100, 150}) {
        pNote->SetRect(MakeRect(100, 120, 150, 100));
        auto* pCtrl = Make<CCtrlTextNote>(pNote, nZoom);
        ASSERT_NE(pCtrl, nullptr);
        const int nCaption = pCtrl->GetLayout().caption.cy;
        const RECT before = WindowIn(pCtrl);
        for (int i = 0; i < 3; ++i) {
            const RECT grip = pCtrl->GetLayout().GetGrip(nZoom);
            Drag(pCtrl, POINT{grip.left + 2, grip.top + 2}, 20, 10);
            const RECT after = WindowIn(pCtrl);
            EXPECT_EQ(after.left, before.left) << nZoom;
            EXPECT_EQ(after.top, before.top) << nZoom;
            const RECT stored = pNote->GetRect();
            EXPECT_EQ(stored.left, 100);
            EXPECT_EQ(stored.top, 120);
        }
        // Shrinking far stops at a 100 x 40 body below the caption.
        const RECT grip = pCtrl->GetLayout().GetGrip(nZoom);
        Drag(pCtrl, POINT{grip.left + 2, grip.top + 2}, -900, -900);
        EXPECT_TRUE(pNote->GetRect() == MakeRect(100, 120, NOTE_MIN_WIDTH, nCaption + NOTE_MIN_HEIGHT))
            << Str(pNote->GetRect());
        EXPECT_EQ(RectHeight(ZoomRect(pCtrl->GetLayout().GetBodyRect(), nZoom)),
                  ZoomLength(nCaption + NOTE_MIN_HEIGHT, nZoom) - ZoomLength(nCaption, nZoom));
    }
}

// 100 -> 150 -> 100: the same windows (the calls' parameters too) and the
// objects' rectangles never change.
TEST_F(CanvasCtrlsTest, ZoomComesBackExactly)
{
    CObjFunc* pFunc = MakeCall("Math/Add", "Add", {101, 101});
    auto* pCall = Make<CCtrlFunc>(pFunc);
    auto* pConstant = new CObjConstant(GenerateObjectId(), "unit");
    pConstant->SetRect(MakeRect(333, 77, 91, 43));
    m_objects.emplace_back(pConstant);
    auto* pConstCtrl = Make<CCtrlConstant>(pConstant);
    auto* pNote = new CObjSticky(GenerateObjectId(), "unit", NOTE_TO_DO, "x");
    pNote->SetRect(MakeRect(17, 301, 163, 107));
    m_objects.emplace_back(pNote);
    auto* pNoteCtrl = Make<CCtrlTextNote>(pNote);
    auto* pPort = new CObjPort(GenerateObjectId(), "unit", 1, "Customer", "Integer");
    pPort->SetRect(MakeRect(511, 203, 0, 0));
    m_objects.emplace_back(pPort);
    auto* pPortCtrl = Make<CCtrlPort>(pPort);
    ASSERT_TRUE(pCall && pConstCtrl && pNoteCtrl && pPortCtrl);
    auto pLink = std::make_unique<CCtrlLink>("l", pConstCtrl->GetOutputPort(), pCall->GetInputPorts()[1]);
    ASSERT_TRUE(pLink->CreateCtrl(&m_canvas, nullptr, 100));

    std::vector<CGraphicalCtrl*> windows = {pCall,
                                            pConstCtrl,
                                            pNoteCtrl,
                                            pPortCtrl,
                                            pLink.get(),
                                            pCall->GetInputPorts()[0],
                                            pCall->GetOutputPorts()[0],
                                            pConstCtrl->GetOutputPort(),
                                            pPortCtrl->GetInParam()};
    std::vector<RECT> before;
    for (CGraphicalCtrl* pWnd : windows)
        before.push_back(WindowIn(pWnd));
    const std::vector<RECT> objects = {pFunc->GetRect(), pConstant->GetRect(), pNote->GetRect(), pPort->GetRect()};

    SendMessageToCtrls(&m_canvas, WM_AE_SETZOOM, 150, 0, FALSE);
    // At 150 % the calls' image is 48 pixels and positions are scaled.
    EXPECT_EQ(WindowIn(pCall).left, 151);
    EXPECT_EQ(WindowIn(pCall).top, 151);
    EXPECT_EQ(RectWidth(WindowIn(pConstCtrl)), pConstCtrl->GetLayout().GetWindowSize(150).cx);
    SendMessageToCtrls(&m_canvas, WM_AE_SETZOOM, 100, 0, FALSE);
    for (size_t i = 0; i < windows.size(); ++i)
        EXPECT_TRUE(WindowIn(windows[i]) == before[i]) << i << " " << Str(WindowIn(windows[i])) << Str(before[i]);
    EXPECT_TRUE(pFunc->GetRect() == objects[0]);
    EXPECT_TRUE(pConstant->GetRect() == objects[1]);
    EXPECT_TRUE(pNote->GetRect() == objects[2]);
    EXPECT_TRUE(pPort->GetRect() == objects[3]);
    // Out of range: refused, nothing changes.
    EXPECT_FALSE(pCall->SetZoom(19));
    EXPECT_FALSE(pCall->SetZoom(401));
    EXPECT_EQ(pCall->GetZoom(), 100);
    EXPECT_TRUE(pCall->SetZoom(20));
    EXPECT_TRUE(pCall->SetZoom(400));
}

TEST_F(CanvasCtrlsTest, ConstantValueAndNoteTextGoIntoTheModel)
{
    auto* pConstant = new CObjConstant(GenerateObjectId(), "unit");
    pConstant->SetValueAt("7", 0);
    m_objects.emplace_back(pConstant);
    auto* pCtrl = Make<CCtrlConstant>(pConstant);
    ASSERT_NE(pCtrl, nullptr);
    EXPECT_EQ(pCtrl->GetValueText(), "7");
    // Created from an empty rectangle: 80 x 40.
    EXPECT_TRUE(pConstant->GetRect() == MakeRect(0, 0, 0, 0));
    EXPECT_EQ(pCtrl->GetModelSize().cx, 80);
    m_canvas.m_notices.clear();
    pCtrl->GetValueEdit()->SetWindowText("\"Age\"");
    EXPECT_EQ(pConstant->GetValueAt(0), "\"Age\"");
    EXPECT_GE(m_canvas.Count(WM_AE_CTRLMOVED, pConstant->GetId()), 1);

    auto* pNote = new CObjSticky(GenerateObjectId(), "unit", NOTE_DESCRIPTION, "old");
    m_objects.emplace_back(pNote);
    auto* pNoteCtrl = Make<CCtrlTextNote>(pNote);
    ASSERT_NE(pNoteCtrl, nullptr);
    EXPECT_EQ(pNoteCtrl->GetText(), "old");
    pNoteCtrl->GetEdit()->SetWindowText("new text");
    EXPECT_EQ(pNote->GetContent(), "new text");

    // Moving writes the rectangle at 100 %, also when zoomed.
    pCtrl->SetZoom(200);
    Drag(pCtrl, POINT{30, 4}, 40, 20);
    EXPECT_TRUE(pConstant->GetRect() == MakeRect(20, 10, 80, 40)) << Str(pConstant->GetRect());
}

TEST_F(CanvasCtrlsTest, SelectionAttachedListAndNotices)
{
    CObjFunc* pFunc = MakeCall("Math/Add", "Add", {10, 10});
    auto* pCall = Make<CCtrlFunc>(pFunc);
    ASSERT_NE(pCall, nullptr);
    pCall->SetSelected(true, 2);
    EXPECT_TRUE(pCall->IsSelected());
    pCall->SetSelected(false, 0);
    EXPECT_FALSE(pCall->IsSelected());
    // Attaching twice keeps one entry; detaching a stranger changes nothing.
    CCtrlLink other("x", nullptr, nullptr);
    pCall->AttachCtrl(&other);
    pCall->AttachCtrl(&other);
    EXPECT_EQ(pCall->GetAttachedCount(), 1);
    CCtrlLink stranger("y", nullptr, nullptr);
    pCall->DetachCtrl(&stranger);
    EXPECT_EQ(pCall->GetAttachedCount(), 1);
    pCall->DetachCtrl(&other);
    // A double click reaches the canvas; so does a move, with the call's id.
    m_canvas.m_notices.clear();
    pCall->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, Point(40, 10));
    EXPECT_EQ(m_canvas.Count(WM_AE_CTRLDBLCLK, pFunc->GetId()), 1);
    pCall->MoveBy(4, 0);
    EXPECT_GE(m_canvas.Count(WM_AE_CTRLMOVED, pFunc->GetId()), 1);
    // A link dropped on an input is recorded there; removing its source empties it.
    CCtrlParamIn* pIn = pCall->GetInputPorts()[0];
    EXPECT_TRUE(pIn->DropLink("const-1"));
    EXPECT_EQ(pIn->GetInLink().GetLinkId(), "link-new");
    EXPECT_EQ(pIn->GetInLink().GetFromType(), "Integer");
    SendMessageToCtrls(&m_canvas, WM_AE_OBJECTREMOVED, reinterpret_cast<WPARAM>("other"), 0, TRUE);
    EXPECT_TRUE(pIn->GetInLink().HasLink());
    SendMessageToCtrls(&m_canvas, WM_AE_OBJECTREMOVED, reinterpret_cast<WPARAM>("const-1"), 0, TRUE);
    EXPECT_FALSE(pIn->GetInLink().HasLink());
    // The canvas refuses: the record stays as it was.
    m_canvas.m_strNewLink.Empty();
    EXPECT_TRUE(pIn->DropLink("a") == FALSE || pIn->GetInLink().GetFromId() == "a");
    // Destroying the window tells the canvas.
    const CString strId = pFunc->GetId();
    pCall->DestroyWindow();
    EXPECT_EQ(m_canvas.Count(WM_AE_CTRLDESTROYED, strId), 1);
}

// Each control painted into an image through a CDC, and the whole canvas.
TEST_F(CanvasCtrlsTest, ControlsPaint)
{
    CObjFunc* pFunc = MakeCall("Math/Add", "Add numbers", {30, 30});
    auto* pCall = Make<CCtrlFunc>(pFunc);
    auto* pConstant = new CObjConstant(GenerateObjectId(), "unit");
    pConstant->SetValueAt("42", 0);
    pConstant->SetRect(MakeRect(30, 160, 0, 0));
    m_objects.emplace_back(pConstant);
    auto* pConstCtrl = Make<CCtrlConstant>(pConstant);
    auto* pNote = new CObjSticky(GenerateObjectId(), "unit", NOTE_COMMENT, "Adds the two numbers");
    pNote->SetRect(MakeRect(300, 160, 160, 90));
    m_objects.emplace_back(pNote);
    auto* pNoteCtrl = Make<CCtrlTextNote>(pNote);
    auto* pPort = new CObjPort(GenerateObjectId(), "unit", 0, "Customer", "Integer");
    pPort->SetRect(MakeRect(300, 30, 0, 0));
    m_objects.emplace_back(pPort);
    auto* pPortCtrl = Make<CCtrlPort>(pPort);
    ASSERT_TRUE(pCall && pConstCtrl && pNoteCtrl && pPortCtrl);
    auto pLink = std::make_unique<CCtrlLink>("l", pConstCtrl->GetOutputPort(), pCall->GetInputPorts()[1]);
    ASSERT_TRUE(pLink->CreateCtrl(&m_canvas, nullptr, 100));
    pCall->SetSelected(true, 2);

    struct Item {
        const char* pszName;
        CGraphicalCtrl* pCtrl;
    } items[] = {{"call", pCall},     {"constant", pConstCtrl}, {"note", pNoteCtrl},
                 {"port", pPortCtrl}, {"link", pLink.get()},    {"input", pCall->GetInputPorts()[0]}};
    for (const Item& item : items) {
        CRect client;
        item.pCtrl->GetClientRect(&client);
        ASSERT_GT(client.Width(), 0) << item.pszName;
        QImage image(client.Width(), client.Height(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            CDC dc;
            ASSERT_TRUE(dc.BeginPaintOn(&image));
            item.pCtrl->Paint(&dc);
        }
        // Something was drawn, and nothing outside the outline.
        int nPainted = 0;
        int nOutside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != 0xFFFFFFFF) {
                    ++nPainted;
                    nOutside += item.pCtrl->HitTest(POINT{x, y}) ? 0 : 1;
                }
            }
        }
        EXPECT_GT(nPainted, 0) << item.pszName;
        EXPECT_EQ(nOutside, 0) << item.pszName;
        SavePicture(image, item.pszName);
    }
    QImage whole = m_canvas.GetWidget()->grab().toImage();
    SavePicture(whole, "canvas");
    SendMessageToCtrls(&m_canvas, WM_AE_SETZOOM, 150, 0, FALSE);
    SavePicture(m_canvas.GetWidget()->grab().toImage(), "canvas150");
    SendMessageToCtrls(&m_canvas, WM_AE_SETZOOM, 100, 0, FALSE);
}

// A parameter's label is painted as drawText paints it in the label's box
// (top left, clipped to the box): the same pixels in and around the box,
// for labels that fit their box and labels whose glyphs reach beyond it (a
// descender, a hook left of the first advance, a glyph past the last one).
TEST_F(CanvasCtrlsTest, ParameterLabelsPaintAsDrawTextClippedToTheirBox)
{
    const CEditorSettings settings = CEditorSettings::Defaults();
    const int nPoints = settings.paramLabelFont.size > 0 ? settings.paramLabelFont.size : 10;
    QFont font(settings.paramLabelFont.family.IsEmpty()
                   ? QStringLiteral("Sans Serif")
                   : QString::fromLocal8Bit(settings.paramLabelFont.family.GetString()));
    font.setPixelSize(std::max(1, (nPoints * 96 + 36) / 72));
    const QColor pen(static_cast<int>((settings.textLabelColor >> 16) & 0xFF),
                     static_cast<int>((settings.textLabelColor >> 8) & 0xFF),
                     static_cast<int>(settings.textLabelColor & 0xFF),
                     static_cast<int>((settings.textLabelColor >> 24) & 0xFF));
    const char* labels[] = {"a", "result", "jig", "jjj", "fff", "Wy", "ffj_"};
    for (const char* pszLabel : labels) {
        const std::string path = std::string("Test/") + pszLabel;
        m_host.m_blocks[path] = {{pszLabel, "Integer", true, true, false, 0}};
        CObjFunc* pFunc = MakeCall(path.c_str(), "Label", {40, 40});
        auto* pCall = Make<CCtrlFunc>(pFunc);
        ASSERT_TRUE(pCall != nullptr && pCall->GetInputPorts().GetSize() == 1) << pszLabel;
        CCtrlParamIn* pInput = pCall->GetInputPorts()[0];
        CRect place;
        pInput->GetWindowRect(&place);
        m_canvas.ScreenToClient(&place);
        const RECT label = pInput->GetLayout().GetLabelRect();
        const QRect box(place.left + label.left, place.top + label.top, label.right - label.left,
                        label.bottom - label.top);
        ASSERT_FALSE(box.isEmpty()) << pszLabel;
        // Three pixels around the box but on the symbol's side (right).
        const QRect around = box.adjusted(-3, -3, 0, 3);
        const QImage shown =
            CanvasPicture(m_canvas, RECT{around.left(), around.top(), around.right() + 1, around.bottom() + 1})
                .convertToFormat(QImage::Format_ARGB32);
        QImage expected(around.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        {
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::TextAntialiasing, settings.bTextLabelAntiAliased);
            painter.setFont(font);
            painter.setPen(pen);
            painter.drawText(QRectF(box.translated(-around.topLeft())), Qt::AlignLeft | Qt::AlignTop,
                             QString::fromLatin1(pszLabel));
        }
        expected = expected.convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(shown.size(), expected.size()) << pszLabel;
        int nDiffer = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                nDiffer += shown.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(nDiffer, 0) << pszLabel;
        m_ctrls.pop_back(); // the next call takes the same place
    }
}

namespace {

// A canvas control that records what its drop target hands it.
class CRecordingCtrl : public CGraphicalCtrl {
public:
    CRecordingCtrl() : CGraphicalCtrl("rec")
    {
        RegisterCtrlClass("Graphical_TestCtrl", true);
        m_bDropTarget = true;
    }
    ~CRecordingCtrl() override
    {
        if (IsCreated())
            DestroyWindow();
    }
    void BuildRegion(CCtrlShape& shape) override
    {
        shape.Clear();
        shape.Add(RECT{0, 0, 100, 60});
    }
    BOOL CreateCtrlWindow(CWnd* pParent, const POINT* pPos) override
    {
        return CreatePlain("Graphical_TestCtrl", "Test", 0, pParent, pPos, 100, 60);
    }
    void Paint(CDC*) override {}
    DROPEFFECT OnCtrlDragEnter(COleDataObject*, DWORD, CPoint point) override
    {
        m_calls.push_back("enter " + std::to_string(point.y));
        return DROPEFFECT_NONE;
    }
    DROPEFFECT OnCtrlDragOver(COleDataObject*, DWORD, CPoint point) override
    {
        m_calls.push_back("over " + std::to_string(point.y));
        return DROPEFFECT_COPY;
    }
    DROPEFFECT OnCtrlDragScroll(DWORD, CPoint point) override
    {
        m_calls.push_back("scroll " + std::to_string(point.y));
        return point.y < 5 ? DROPEFFECT_SCROLL : DROPEFFECT_NONE;
    }
    void OnCtrlDragLeave() override { m_calls.push_back("leave"); }
    DROPEFFECT OnCtrlDropEx(COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) override
    {
        m_calls.push_back("dropex");
        return static_cast<DROPEFFECT>(-1);
    }
    BOOL OnCtrlDrop(COleDataObject*, DROPEFFECT effect, CPoint) override
    {
        m_calls.push_back(effect == DROPEFFECT_COPY ? "drop copy" : "drop other");
        return TRUE;
    }
    std::vector<std::string> m_calls;
};

DROPEFFECT DragTextOver(std::initializer_list<std::pair<CWnd*, CPoint>> points, bool bDrop)
{
    HGLOBAL hMem = GlobalAlloc(GHND, 4);
    std::memcpy(GlobalLock(hMem), "out", 3);
    GlobalUnlock(hMem);
    COleDataSource source;
    source.CacheGlobalData(static_cast<CLIPFORMAT>(RegisterClipboardFormat("Canvas Test Data")), hMem);
    CDragScript script;
    CDragScript::Drag& drag = script.NextDrag();
    for (const auto& [pWnd, point] : points)
        drag.Over(pWnd, point);
    if (!bDrop)
        drag.Cancel();
    return source.DoDragDrop(DROPEFFECT_COPY);
}

} // namespace

// The control drop target of the canvas hands every drag event over a
// control to the control's OnCtrl* operations, at the control's client
// point (the scroll answer standing for enter and over where it scrolls),
// and returns their answers; a window that shows no canvas control takes
// nothing, whatever the drag.
TEST_F(CanvasCtrlsTest, ControlDropTargetForwardsToTheControlOnly)
{
    CRecordingCtrl ctrl;
    const POINT at{20, 20};
    ASSERT_TRUE(ctrl.CreateCtrl(&m_canvas, &at, 100));
    CCtrlDropTarget target;
    ASSERT_TRUE(target.Register(&m_canvas));
    EXPECT_EQ(DragTextOver({{&m_canvas, CPoint(30, 22)}, {&m_canvas, CPoint(30, 50)}}, true), DROPEFFECT_COPY);
    EXPECT_EQ(ctrl.m_calls,
              (std::vector<std::string>{"scroll 2", "scroll 2", "scroll 30", "over 30", "dropex", "drop copy"}));
    ctrl.m_calls.clear();
    EXPECT_EQ(DragTextOver({{&m_canvas, CPoint(30, 50)}}, false), DROPEFFECT_NONE);
    EXPECT_EQ(ctrl.m_calls, (std::vector<std::string>{"scroll 30", "enter 30", "scroll 30", "over 30", "leave"}));

    // Not a canvas control: refused at every step, and nothing reaches it.
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, nullptr, "Plain", WS_CHILD | WS_VISIBLE, CRect(300, 20, 400, 80), &m_canvas, 0));
    CCtrlDropTarget plainTarget;
    ASSERT_TRUE(plainTarget.Register(&plain));
    EXPECT_EQ(DragTextOver({{&plain, CPoint(10, 30)}}, true), DROPEFFECT_NONE);
    COleDataObject data;
    EXPECT_EQ(plainTarget.OnDragEnter(&plain, &data, MK_LBUTTON, CPoint(1, 1)), DROPEFFECT_NONE);
    EXPECT_EQ(plainTarget.OnDragOver(&plain, &data, MK_LBUTTON, CPoint(1, 1)), DROPEFFECT_NONE);
    EXPECT_EQ(plainTarget.OnDragScroll(&plain, MK_LBUTTON, CPoint(1, 1)), DROPEFFECT_NONE);
    EXPECT_FALSE(plainTarget.OnDrop(&plain, &data, DROPEFFECT_COPY, CPoint(1, 1)));
    EXPECT_EQ(plainTarget.OnDropEx(&plain, &data, DROPEFFECT_COPY, DROPEFFECT_COPY, CPoint(1, 1)),
              static_cast<DROPEFFECT>(-1));
    plainTarget.OnDragLeave(&plain);
    EXPECT_EQ(plainTarget.OnDragOver(nullptr, &data, MK_LBUTTON, CPoint(1, 1)), DROPEFFECT_NONE);
}

// A constant makes its value edit only when editing starts; until then its
// body paints the value where and as the edit shows it.
TEST_F(CanvasCtrlsTest, ConstantValueEditIsMadeWhenEditingStarts)
{
    struct Case {
        const char* pszValue;
        int nZoom;
    } cases[] = {{"42", 100}, {"\"Age\"", 100}, {"3.25", 150}, {"long words wrap in the body", 100}};
    // Each clear of the others: the canvas shows them all (and the edit open).
    int nCase = 0;
    for (const Case& c : cases) {
        auto* pConstant = new CObjConstant(GenerateObjectId(), "unit");
        pConstant->SetValueAt(c.pszValue, 0);
        pConstant->SetRect(MakeRect(30 + 200 * (nCase % 2), 30 + 170 * (nCase / 2), 0, 0));
        ++nCase;
        m_objects.emplace_back(pConstant);
        auto* pCtrl = Make<CCtrlConstant>(pConstant, c.nZoom);
        ASSERT_NE(pCtrl, nullptr);
        EXPECT_FALSE(pCtrl->IsEditing()) << c.pszValue;
        EXPECT_EQ(pCtrl->GetValueText(), c.pszValue);
        const QImage painted = CanvasPicture(m_canvas, WindowIn(pCtrl));
        ASSERT_NE(pCtrl->BeginEdit()->GetSafeHwnd(), nullptr);
        EXPECT_TRUE(pCtrl->IsEditing());
        CString text;
        pCtrl->GetValueEdit()->GetWindowText(text);
        EXPECT_EQ(text, c.pszValue);
        const QImage edited = CanvasPicture(m_canvas, WindowIn(pCtrl));
        ASSERT_EQ(painted.size(), edited.size());
        // The same picture, but for a few pixels of the text's rendering.
        int nDiffer = 0;
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x)
                nDiffer += painted.pixel(x, y) != edited.pixel(x, y) ? 1 : 0;
        EXPECT_LT(nDiffer, painted.width() * painted.height() / 50) << c.pszValue << " at " << c.nZoom;
        if (c.nZoom == 100 && c.pszValue[0] == '4') {
            SavePicture(painted, "constantpainted");
            SavePicture(edited, "constantedited");
        }
    }

    // A click on the value starts editing with the caret there; a press on
    // the body's margin does not (it moves the constant).
    auto* pConstant = new CObjConstant(GenerateObjectId(), "unit");
    pConstant->SetValueAt("12345", 0);
    pConstant->SetRect(MakeRect(200, 200, 0, 0));
    m_objects.emplace_back(pConstant);
    auto* pCtrl = Make<CCtrlConstant>(pConstant);
    ASSERT_NE(pCtrl, nullptr);
    pCtrl->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    pCtrl->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_FALSE(pCtrl->IsEditing());
    const RECT edit = pCtrl->GetLayout().GetEditRect(100);
    pCtrl->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(edit.right - 2, edit.top + 8));
    ASSERT_TRUE(pCtrl->IsEditing());
    int nStart = -1, nEnd = -1;
    pCtrl->GetValueEdit()->GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, 5); // after the last digit
}

// The line of a link being dragged follows the pointer: the drag asks its
// drop source at each point, which draws the line from the start to the
// pointer, and takes it away when the drag ends.
TEST_F(CanvasCtrlsTest, LinkDropSourceDrawsTheLineAtEachPointOfTheDrag)
{
    class CRecordingSource : public CLinkDropSource {
    public:
        using CLinkDropSource::CLinkDropSource;
        std::vector<CPoint> m_points; // the line's end at each feedback
        int m_nShown = 0;             // feedbacks after which a line was drawn
        SCODE GiveFeedback(DROPEFFECT effect) override
        {
            const SCODE answer = CLinkDropSource::GiveFeedback(effect);
            m_points.push_back(GetLastPoint());
            m_nShown += IsBandShown() ? 1 : 0;
            return answer;
        }
    };
    CPoint start(40, 50);
    m_canvas.ClientToScreen(&start);
    for (bool bDrop : {true, false}) {
        CRecordingSource dropSource(&m_canvas, &m_canvas, start.x, start.y);
        EXPECT_EQ(dropSource.GetStartPoint(), CPoint(40, 50));
        // The scroll effect alone is refused.
        EXPECT_EQ(dropSource.GiveFeedback(DROPEFFECT_SCROLL), static_cast<SCODE>(0x80070057u));
        dropSource.m_points.clear();
        HGLOBAL hData = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4);
        COleDataSource source;
        source.CacheGlobalData(static_cast<CLIPFORMAT>(RegisterClipboardFormat("Clipboard_FuncLink")), hData);
        CDragScript script;
        CDragScript::Drag& drag = script.NextDrag()
                                      .Over(&m_canvas, CPoint(100, 60))
                                      .Over(&m_canvas, CPoint(100, 60))
                                      .Over(&m_canvas, CPoint(300, 200))
                                      .Over(&m_canvas, CPoint(20, 400));
        if (!bDrop)
            drag.Cancel();
        source.DoDragDrop(DROPEFFECT_COPY, nullptr, &dropSource);
        EXPECT_EQ(dropSource.m_points,
                  (std::vector<CPoint>{CPoint(100, 60), CPoint(100, 60), CPoint(300, 200), CPoint(20, 400)}));
        EXPECT_EQ(dropSource.m_nShown, 4);
        // Dropped or given up, the line is gone.
        EXPECT_FALSE(dropSource.IsBandShown()) << bDrop;
    }
    // Without the canvas nothing is drawn.
    CLinkDropSource lost(nullptr, &m_canvas, 0, 0);
    EXPECT_EQ(lost.GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
    EXPECT_FALSE(lost.IsBandShown());
}
