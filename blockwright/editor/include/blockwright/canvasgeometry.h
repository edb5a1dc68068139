// The canvas controls' geometry without any window: the outline of each kind
// of control at 100 % as a union of rectangles, where its parts stand, its
// link points, and the same scaled to a zoom. Every zoomed length is the
// 100 % length times the zoom factor (zoom x 0.01 in single precision),
// truncated toward zero, so a control's extents at a zoom depend only on its
// 100 % values and come back exactly when the zoom does.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <win/wintypes.h>

#include <vector>

namespace blockwright {

// Sizes shared by the controls (pixels at 100 %).
constexpr int PARAM_SYMBOL_SIZE = 16; // the parameter symbol, square
constexpr int LINK_STUB_LENGTH = 10;  // straight end segment of a link
constexpr int PORT_SYMBOL_WIDTH = 33; // the variable port pictures
constexpr int PORT_SYMBOL_HEIGHT = 32;
constexpr int PORT_PARAM_TOP = 10;  // where a port's parameters begin
constexpr int CTRL_LABEL_GAP = 5;   // between a block's or port's parts and its label
constexpr int CTRL_SHADOW = 5;      // drop shadow of constants and notes
constexpr int CTRL_EDIT_MARGIN = 8; // in-place edit inside a body
constexpr int CTRL_GRIP_SIZE = 10;  // resizing grip at a bottom-right corner
constexpr int CONSTANT_MIN_WIDTH = 80;
constexpr int CONSTANT_MIN_HEIGHT = 40;
constexpr int NOTE_MIN_WIDTH = 100;
constexpr int NOTE_MIN_HEIGHT = 40;
constexpr int ZOOM_MIN = 20;
constexpr int ZOOM_MAX = 400;

BLOCKWRIGHTEDITOR_EXPORT float ZoomFactor(int nZoom);
// n x factor, truncated toward zero.
BLOCKWRIGHTEDITOR_EXPORT int ZoomLength(int n, int nZoom);
// Each edge scaled.
BLOCKWRIGHTEDITOR_EXPORT RECT ZoomRect(const RECT& rect, int nZoom);
// A window length back at 100 %: the nearest 100 % length whose zoomed value
// is n when there is one (so that unzooming what was zoomed gives the value
// back), else n / factor rounded.
BLOCKWRIGHTEDITOR_EXPORT int UnzoomLength(int n, int nZoom);

BLOCKWRIGHTEDITOR_EXPORT RECT MakeRect(int x, int y, int cx, int cy);
inline int RectWidth(const RECT& r)
{
    return r.right - r.left;
}
inline int RectHeight(const RECT& r)
{
    return r.bottom - r.top;
}
// Right and bottom edges excluded, as window rectangles.
inline bool RectContains(const RECT& r, POINT pt)
{
    return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom;
}

// An outline: the union of its rectangles (empty ones are skipped).
class BLOCKWRIGHTEDITOR_EXPORT CCtrlShape {
public:
    void Clear() { m_rects.clear(); }
    void Add(const RECT& rect);
    // Adds another shape moved by (dx, dy).
    void Add(const CCtrlShape& shape, int dx, int dy);
    void Offset(int dx, int dy);
    bool IsEmpty() const { return m_rects.empty(); }
    // The bounds; (0, 0, 0, 0) when empty.
    RECT GetBounds() const;
    bool HitTest(POINT pt) const;
    // The shape at a zoom: each rectangle scaled.
    CCtrlShape Zoomed(int nZoom) const;
    const std::vector<RECT>& GetRects() const { return m_rects; }

private:
    std::vector<RECT> m_rects;
};

// A parameter control: the 16 x 16 symbol and its label (to the left of an
// input, to the right of an output). An empty label size hides the label.
struct BLOCKWRIGHTEDITOR_EXPORT CParamLayout {
    bool bInput = true;
    SIZE label{0, 0};

    RECT GetSymbolRect() const;
    RECT GetLabelRect() const;
    CCtrlShape GetShape() const;
    // Where a link touches the parameter and where its straight end begins,
    // in the control's client coordinates at the zoom.
    POINT GetAnchor(int nZoom) const;
    POINT GetStub(int nZoom) const;
};

// A block call: input ports stacked down the left of the image, outputs
// down its right, the label box centred below.
struct BLOCKWRIGHTEDITOR_EXPORT CFuncLayout {
    // Given.
    std::vector<SIZE> inputs;  // each input port's own outline size
    std::vector<SIZE> outputs; // each output port's
    SIZE image{32, 32};
    SIZE labelBox{0, 0}; // text size + 4
    bool bShowLabel = true;

    // Computed by Layout, at 100 %.
    POINT imagePos{0, 0};
    POINT labelPos{0, 0};
    std::vector<RECT> inputPlaces; // in the control's coordinates
    std::vector<RECT> outputPlaces;
    CCtrlShape shape;

    void Layout();
    // The ports' windows at a zoom, in the block's client coordinates.
    std::vector<RECT> GetInputWindows(int nZoom) const;
    std::vector<RECT> GetOutputWindows(int nZoom) const;
    RECT GetImageRect() const;
    RECT GetLabelRect() const;
};

// A variable port: one input parameter, the arrow picture, one output
// parameter, the name centred below.
struct BLOCKWRIGHTEDITOR_EXPORT CPortLayout {
    SIZE input{0, 0};
    SIZE output{0, 0};
    SIZE symbol{PORT_SYMBOL_WIDTH, PORT_SYMBOL_HEIGHT};
    SIZE label{0, 0};
    bool bShowLabel = true;

    POINT symbolPos{0, 0};
    POINT labelPos{0, 0};
    RECT inputPlace{};
    RECT outputPlace{};
    CCtrlShape shape;

    void Layout();
    RECT GetInputWindow(int nZoom) const;
    RECT GetOutputWindow(int nZoom) const;
    RECT GetSymbolRect() const;
    RECT GetLabelRect() const;
};

// A constant: the body (at least 80 x 40), its shadow, and the output port
// hanging from the middle of the body's right side.
struct BLOCKWRIGHTEDITOR_EXPORT CConstantLayout {
    SIZE body{CONSTANT_MIN_WIDTH, CONSTANT_MIN_HEIGHT};
    SIZE port{PARAM_SYMBOL_SIZE, PARAM_SYMBOL_SIZE};
    bool bShadow = true;

    RECT GetBodyRect() const;
    RECT GetShadowRect() const;
    RECT GetPortPlace() const;
    CCtrlShape GetShape() const;
    // At a zoom, in the control's client coordinates.
    SIZE GetWindowSize(int nZoom) const;
    RECT GetEditRect(int nZoom) const;
    RECT GetPortWindow(int nZoom) const;
    RECT GetGrip(int nZoom) const;
    // The body size for a dragged window size (client pixels at the zoom),
    // never below the minimum.
    SIZE BodyForWindowSize(int cx, int cy, int nZoom) const;
};

// A text note: the caption on top, the body below it (the note's rectangle
// holds both), its shadow.
struct BLOCKWRIGHTEDITOR_EXPORT CNoteLayout {
    SIZE caption{0, 0};
    SIZE note{150, 100}; // the object's width and height, caption included
    bool bShadow = true;

    RECT GetCaptionRect() const;
    RECT GetBodyRect() const;
    RECT GetShadowRect() const;
    CCtrlShape GetShape() const;
    SIZE GetWindowSize(int nZoom) const;
    RECT GetEditRect(int nZoom) const;
    RECT GetGrip(int nZoom) const;
    // The note size for a dragged body size (pixels at the zoom): the body
    // never below 100 x 40; the caption stays above it.
    SIZE NoteForBodySize(int cx, int cy, int nZoom) const;
};

} // namespace blockwright
