/*
 * Holds the arithmetic of the canvas: lengths and rectangles between 100 % and a zoom, shapes made
 * of rectangles, and the layouts of parameters, calls, ports, constants and notes. A layout is
 * kept at 100 %; for calls and ports Layout has to run after the sizes are set, and the place and
 * shape getters then read its results. Methods that take a zoom scale the single lengths and build
 * window rectangles from them, so that rounding leaves neighbouring windows touching.
 */
#include <blockwright/canvasgeometry.h>

#include <algorithm>
#include <cmath>

namespace blockwright {

float ZoomFactor(int nZoom)
{
    return nZoom == 100 ? 1.0f : static_cast<float>(nZoom) * 0.01f;
}

// The fraction is cut off towards zero: 15 at 150 % is 22.5 and gives 22, and -7 at 50 % gives -3.
int ZoomLength(int n, int nZoom)
{
    if (nZoom == 100)
        return n;
    return static_cast<int>(static_cast<float>(n) * ZoomFactor(nZoom));
}

RECT ZoomRect(const RECT& rect, int nZoom)
{
    return RECT{ZoomLength(rect.left, nZoom), ZoomLength(rect.top, nZoom), ZoomLength(rect.right, nZoom),
                ZoomLength(rect.bottom, nZoom)};
}

// Undoes ZoomLength as far as its rounding allows. At 150 %, 22 divides to 14.67, is rounded to
// 15, and 15 zooms to 22 again, so 15 is the answer. No whole length zooms to 23, so there the
// rounded guess of 15 is returned. The zoom must not be 0, as it is the divisor.
int UnzoomLength(int n, int nZoom)
{
    if (nZoom == 100)
        return n;
    const int nGuess = static_cast<int>(std::lround(static_cast<double>(n) / ZoomFactor(nZoom)));
    // Prefer the value whose zoomed length is exactly n, nearest the guess.
    for (int d : {0, 1, -1, 2, -2, 3, -3}) {
        if (ZoomLength(nGuess + d, nZoom) == n)
            return nGuess + d;
    }
    return nGuess;
}

RECT MakeRect(int x, int y, int cx, int cy)
{
    return RECT{x, y, x + cx, y + cy};
}

namespace {

void OffsetRect(RECT* pRect, int dx, int dy)
{
    pRect->left += dx;
    pRect->right += dx;
    pRect->top += dy;
    pRect->bottom += dy;
}

} // namespace

// CCtrlShape

void CCtrlShape::Add(const RECT& rect)
{
    // Empty and inverted rectangles are dropped, so a part without size never widens the bounds or
    // takes a hit.
    if (rect.right > rect.left && rect.bottom > rect.top)
        m_rects.push_back(rect);
}

void CCtrlShape::Add(const CCtrlShape& shape, int dx, int dy)
{
    for (const RECT& r : shape.m_rects)
        Add(RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy});
}

void CCtrlShape::Offset(int dx, int dy)
{
    for (RECT& r : m_rects) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

RECT CCtrlShape::GetBounds() const
{
    // A shape without rectangles has empty bounds at the origin.
    if (m_rects.empty())
        return RECT{0, 0, 0, 0};
    RECT b = m_rects.front();
    for (const RECT& r : m_rects) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool CCtrlShape::HitTest(POINT pt) const
{
    // Only the rectangles themselves count, so a point in a gap between them misses even though it
    // lies within GetBounds.
    return std::any_of(m_rects.begin(), m_rects.end(), [&](const RECT& r) { return RectContains(r, pt); });
}

CCtrlShape CCtrlShape::Zoomed(int nZoom) const
{
    CCtrlShape zoomed;
    // Going through Add drops a rectangle that shrinks to nothing at a small zoom.
    for (const RECT& r : m_rects)
        zoomed.Add(ZoomRect(r, nZoom));
    return zoomed;
}

// CParamLayout

RECT CParamLayout::GetSymbolRect() const
{
    // An input has its label on the left and the symbol after it, an output the other way round,
    // so both symbols lie against the image between them.
    return bInput ? MakeRect(label.cx, 0, PARAM_SYMBOL_SIZE, PARAM_SYMBOL_SIZE)
                  : MakeRect(0, 0, PARAM_SYMBOL_SIZE, PARAM_SYMBOL_SIZE);
}

RECT CParamLayout::GetLabelRect() const
{
    return bInput ? MakeRect(0, 0, label.cx, label.cy) : MakeRect(PARAM_SYMBOL_SIZE, 0, label.cx, label.cy);
}

CCtrlShape CParamLayout::GetShape() const
{
    CCtrlShape shape;
    shape.Add(GetSymbolRect());
    shape.Add(GetLabelRect());
    return shape;
}

POINT CParamLayout::GetAnchor(int nZoom) const
{
    const int half = PARAM_SYMBOL_SIZE / 2;
    // Half way down the symbol: at its left edge for an input, at its middle for an output.
    return bInput ? POINT{ZoomLength(label.cx, nZoom), ZoomLength(half, nZoom)}
                  : POINT{ZoomLength(half, nZoom), ZoomLength(half, nZoom)};
}

POINT CParamLayout::GetStub(int nZoom) const
{
    const int half = PARAM_SYMBOL_SIZE / 2;
    // The stub ends outside the parameter, to the left of an input and beyond the label of an
    // output, so that a link clears the text before it turns.
    if (bInput)
        return POINT{ZoomLength(-LINK_STUB_LENGTH, nZoom), ZoomLength(half, nZoom)};
    const POINT anchor = GetAnchor(nZoom);
    return POINT{anchor.x + ZoomLength(label.cx + LINK_STUB_LENGTH, nZoom), anchor.y};
}

// CFuncLayout

void CFuncLayout::Layout()
{
    shape.Clear();
    inputPlaces.assign(inputs.size(), RECT{});
    outputPlaces.assign(outputs.size(), RECT{});
    // Inputs stacked from the top, right-aligned on the image's left edge.
    int nWidest = 0;
    for (const SIZE& s : inputs)
        nWidest = std::max<int>(nWidest, s.cx);
    int y = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        inputPlaces[i] = MakeRect(nWidest - inputs[i].cx, y, inputs[i].cx, inputs[i].cy);
        y += inputs[i].cy;
    }
    const int nImageRight = nWidest + image.cx;
    y = 0;
    for (size_t i = 0; i < outputs.size(); ++i) {
        outputPlaces[i] = MakeRect(nImageRight, y, outputs[i].cx, outputs[i].cy);
        y += outputs[i].cy;
    }
    // The label goes below the tallest of the image and the two parameter stacks.
    int nHeight = image.cy;
    for (const RECT& r : inputPlaces)
        nHeight = std::max<int>(nHeight, r.bottom);
    for (const RECT& r : outputPlaces)
        nHeight = std::max<int>(nHeight, r.bottom);
    // The label centred under the image; a wider label starts at the left
    // edge and pushes everything else right.
    const int nLabelWidth = bShowLabel ? labelBox.cx : 0;
    const int half = nLabelWidth / 2;
    const int centre = nWidest + image.cx / 2;
    int shift = 0;
    // With inputs 40 wide, an image of 32 and a label of 50, the centre is 56 and the label starts
    // at 31. A label of 120 needs 60 to the left of the centre, so the image moves to 44 and the
    // inputs and outputs shift by 4.
    if (centre >= half) {
        imagePos = POINT{nWidest, 0};
        labelPos = POINT{centre - half, nHeight + CTRL_LABEL_GAP};
    } else {
        imagePos = POINT{half - image.cx / 2, 0};
        labelPos = POINT{0, nHeight + CTRL_LABEL_GAP};
        shift = imagePos.x - nWidest;
    }
    for (RECT& r : inputPlaces) {
        r.left += shift;
        r.right += shift;
        shape.Add(r);
    }
    shape.Add(GetImageRect());
    for (RECT& r : outputPlaces) {
        r.left += shift;
        r.right += shift;
        shape.Add(r);
    }
    if (bShowLabel)
        shape.Add(GetLabelRect());
}

// The zoomed heights are summed, rather than the sums zoomed, so the windows touch without gaps or
// overlaps. Two inputs 15 high at 150 % are 22 each and end at 44, where zooming the total of 30
// would give 45. The right edges meet the image.
std::vector<RECT> CFuncLayout::GetInputWindows(int nZoom) const
{
    std::vector<RECT> windows;
    const int x = ZoomLength(imagePos.x, nZoom);
    int y = 0;
    for (const RECT& r : inputPlaces) {
        const int cx = ZoomLength(RectWidth(r), nZoom);
        const int cy = ZoomLength(RectHeight(r), nZoom);
        windows.push_back(MakeRect(x - cx, y, cx, cy));
        y += cy;
    }
    return windows;
}

std::vector<RECT> CFuncLayout::GetOutputWindows(int nZoom) const
{
    std::vector<RECT> windows;
    // Left edge zoomed from the image's unzoomed right edge, then stacked as in GetInputWindows.
    const int x = ZoomLength(imagePos.x + image.cx, nZoom);
    int y = 0;
    for (const RECT& r : outputPlaces) {
        const int cx = ZoomLength(RectWidth(r), nZoom);
        const int cy = ZoomLength(RectHeight(r), nZoom);
        windows.push_back(MakeRect(x, y, cx, cy));
        y += cy;
    }
    return windows;
}

RECT CFuncLayout::GetImageRect() const
{
    return MakeRect(imagePos.x, imagePos.y, image.cx, image.cy);
}

RECT CFuncLayout::GetLabelRect() const
{
    return MakeRect(labelPos.x, labelPos.y, labelBox.cx, labelBox.cy);
}

// CPortLayout

void CPortLayout::Layout()
{
    shape.Clear();
    const int nIn = input.cx;
    inputPlace = MakeRect(0, PORT_PARAM_TOP, input.cx, input.cy);
    const int nWidth = nIn + symbol.cx;
    outputPlace = MakeRect(nWidth, PORT_PARAM_TOP, output.cx, output.cy);
    // The parameters start PORT_PARAM_TOP down, so either of them can reach lower than the symbol;
    // the label has to clear the lowest.
    const int nHeight = std::max<int>(symbol.cy, std::max<int>(PORT_PARAM_TOP + input.cy, PORT_PARAM_TOP + output.cy));
    const int nLabelWidth = bShowLabel ? label.cx : 0;
    int shift = 0;
    if (nWidth >= nLabelWidth) {
        symbolPos = POINT{nIn, 0};
        // Centred under the symbol rather than the whole port: with an input of 20, a symbol of 30
        // and a label of 40 it starts at 20 + 15 - 20 = 15.
        labelPos = POINT{nIn + symbol.cx / 2 - nLabelWidth / 2, nHeight + CTRL_LABEL_GAP};
        if (labelPos.x < 0) {
            // A label wider than the symbol's centre allows: start it at 0.
            shift = -labelPos.x;
            labelPos.x = 0;
            symbolPos.x += shift;
        }
    } else {
        symbolPos = POINT{nLabelWidth / 2 - symbol.cx / 2, 0};
        labelPos = POINT{0, nHeight + CTRL_LABEL_GAP};
        shift = symbolPos.x - nIn;
    }
    // Both parameters move with the symbol, so they stay against its sides.
    OffsetRect(&inputPlace, shift, 0);
    OffsetRect(&outputPlace, shift, 0);
    shape.Add(inputPlace);
    shape.Add(GetSymbolRect());
    shape.Add(outputPlace);
    if (bShowLabel)
        shape.Add(GetLabelRect());
}

RECT CPortLayout::GetInputWindow(int nZoom) const
{
    const int cx = ZoomLength(input.cx, nZoom);
    // Measured back from the zoomed symbol edge, so that rounding opens no gap between input and
    // symbol.
    return MakeRect(ZoomLength(symbolPos.x, nZoom) - cx, ZoomLength(PORT_PARAM_TOP, nZoom), cx,
                    ZoomLength(input.cy, nZoom));
}

RECT CPortLayout::GetOutputWindow(int nZoom) const
{
    return MakeRect(ZoomLength(symbolPos.x + symbol.cx, nZoom), ZoomLength(PORT_PARAM_TOP, nZoom),
                    ZoomLength(output.cx, nZoom), ZoomLength(output.cy, nZoom));
}

RECT CPortLayout::GetSymbolRect() const
{
    return MakeRect(symbolPos.x, symbolPos.y, symbol.cx, symbol.cy);
}

RECT CPortLayout::GetLabelRect() const
{
    return MakeRect(labelPos.x, labelPos.y, label.cx, label.cy);
}

// CConstantLayout

RECT CConstantLayout::GetBodyRect() const
{
    return MakeRect(0, 0, body.cx, body.cy);
}

RECT CConstantLayout::GetShadowRect() const
{
    return MakeRect(CTRL_SHADOW, CTRL_SHADOW, body.cx, body.cy);
}

RECT CConstantLayout::GetPortPlace() const
{
    // The port's top, not its middle, is at half the body's height.
    return MakeRect(body.cx + (bShadow ? CTRL_SHADOW : 0), body.cy / 2, port.cx, port.cy);
}

CCtrlShape CConstantLayout::GetShape() const
{
    CCtrlShape shape;
    shape.Add(GetBodyRect());
    if (bShadow)
        shape.Add(GetShadowRect());
    shape.Add(GetPortPlace());
    return shape;
}

SIZE CConstantLayout::GetWindowSize(int nZoom) const
{
    const int s = bShadow ? ZoomLength(CTRL_SHADOW, nZoom) : 0;
    const int h = ZoomLength(body.cy, nZoom);
    // The port hangs from the body's middle and can reach below body and shadow; the window has to
    // hold whichever is lower. GetPortWindow halves the zoomed height in the same way: 15 at 150 %
    // is 22 and gives 11, where zooming the half of 7 would give 10.
    const int nPortBottom = ZoomLength(body.cy, nZoom) / 2 + ZoomLength(port.cy, nZoom);
    return SIZE{ZoomLength(body.cx, nZoom) + s + ZoomLength(port.cx, nZoom), std::max(h + s, nPortBottom)};
}

RECT CConstantLayout::GetEditRect(int nZoom) const
{
    const int m = ZoomLength(CTRL_EDIT_MARGIN, nZoom);
    return MakeRect(m, m, ZoomLength(body.cx, nZoom) - 2 * m, ZoomLength(body.cy, nZoom) - 2 * m);
}

RECT CConstantLayout::GetPortWindow(int nZoom) const
{
    const int s = bShadow ? ZoomLength(CTRL_SHADOW, nZoom) : 0;
    return MakeRect(ZoomLength(body.cx, nZoom) + s, ZoomLength(body.cy, nZoom) / 2, ZoomLength(port.cx, nZoom),
                    ZoomLength(port.cy, nZoom));
}

RECT CConstantLayout::GetGrip(int nZoom) const
{
    const int r = ZoomLength(body.cx, nZoom);
    const int b = ZoomLength(body.cy, nZoom);
    // The grip keeps its size in pixels at every zoom, so it can still be caught when the constant
    // is small.
    return RECT{r - CTRL_GRIP_SIZE, b - CTRL_GRIP_SIZE, r, b};
}

SIZE CConstantLayout::BodyForWindowSize(int cx, int cy, int nZoom) const
{
    // The size is taken as that of the zoomed body; nothing is subtracted for shadow or port. The
    // minimums apply at 100 %.
    return SIZE{std::max(UnzoomLength(cx, nZoom), CONSTANT_MIN_WIDTH),
                std::max(UnzoomLength(cy, nZoom), CONSTANT_MIN_HEIGHT)};
}

// CNoteLayout

RECT CNoteLayout::GetCaptionRect() const
{
    return MakeRect(0, 0, caption.cx, caption.cy);
}

RECT CNoteLayout::GetBodyRect() const
{
    // The note's height includes the caption, so the body runs from the caption's bottom to the
    // note's.
    return RECT{0, caption.cy, note.cx, note.cy};
}

RECT CNoteLayout::GetShadowRect() const
{
    RECT r = GetBodyRect();
    OffsetRect(&r, CTRL_SHADOW, CTRL_SHADOW);
    return r;
}

CCtrlShape CNoteLayout::GetShape() const
{
    CCtrlShape shape;
    shape.Add(GetCaptionRect());
    shape.Add(GetBodyRect());
    if (bShadow)
        shape.Add(GetShadowRect());
    return shape;
}

SIZE CNoteLayout::GetWindowSize(int nZoom) const
{
    const int s = bShadow ? ZoomLength(CTRL_SHADOW, nZoom) : 0;
    // The caption may be wider than the note, and the wider one sets the window's width.
    return SIZE{std::max(ZoomLength(note.cx, nZoom), ZoomLength(caption.cx, nZoom)) + s,
                ZoomLength(note.cy, nZoom) + s};
}

RECT CNoteLayout::GetEditRect(int nZoom) const
{
    const RECT body = ZoomRect(GetBodyRect(), nZoom);
    const int m = ZoomLength(CTRL_EDIT_MARGIN, nZoom);
    return RECT{body.left + m, body.top + m, body.right - m, body.bottom - m};
}

RECT CNoteLayout::GetGrip(int nZoom) const
{
    const RECT body = ZoomRect(GetBodyRect(), nZoom);
    return RECT{body.right - CTRL_GRIP_SIZE, body.bottom - CTRL_GRIP_SIZE, body.right, body.bottom};
}

SIZE CNoteLayout::NoteForBodySize(int cx, int cy, int nZoom) const
{
    const int w = std::max(UnzoomLength(cx, nZoom), NOTE_MIN_WIDTH);
    const int h = std::max(UnzoomLength(cy, nZoom), NOTE_MIN_HEIGHT);
    // Adds back the caption that the body size leaves out. Above the minimums, a body of 150 by
    // 150 at 150 % with a caption 20 high makes a note of 100 by 120.
    return SIZE{w, caption.cy + h};
}

} // namespace blockwright
