// The mapping canvas's link records: CRowAnchor (the two anchor points of
// one visible grid row), CMapFlow (the arrow or arc from one source row to
// one destination row) and CLineClipper (whether a straight link meets the
// small rectangle around a mouse click).
#pragma once

#include <mapwrightcanvas/mapwrightcanvas_export.h>

#include <afx/crect.h>
#include <afx/cstring.h>

class CDC;

namespace mapwright {

class CLinkCanvas;

// One fully visible grid row: its window's variable, the row's attribute
// identifier and the anchors at the row's height on the window's left and
// right edges, in the canvas view's client coordinates.
struct MAPWRIGHTCANVAS_EXPORT CRowAnchor {
    CString m_strVarName;
    CString m_strId;
    CPoint m_ptLeft;
    CPoint m_ptRight;
};

class MAPWRIGHTCANVAS_EXPORT CMapFlow {
public:
    // What Layout found.
    enum class Shape { NoAnchor, Overlapping, Straight, Arc };

    CMapFlow(const CString& strSourceId, const CString& strDestId, CLinkCanvas* pCanvas);
    virtual ~CMapFlow();
    CMapFlow(const CMapFlow&) = delete;
    CMapFlow& operator=(const CMapFlow&) = delete;

    // The variable part of an identifier: its text before the first '.' or '['.
    static CString VariableOf(const CString& strId);

    // Computes the geometry from the two rows' anchors: NoAnchor when either
    // row has none, Overlapping (geometry kept) when the two windows overlap
    // horizontally, else the new shape.
    Shape Layout();
    // Layout, then the arrow or the arc; false only when an anchor is missing.
    bool Draw(CDC* pDC);

    void SetHighlight(bool bHighlight) { m_bHighlight = bHighlight; }
    bool IsHighlighted() const { return m_bHighlight; }
    // The geometry of the last layout; false while the link was never laid out.
    bool GetGeometry(CPoint& ptFirst, CPoint& ptSecond, bool& bStraight) const;
    bool HasAnchors() const;

    const CString& GetSourceId() const { return m_strSourceId; }
    const CString& GetDestId() const { return m_strDestId; }
    const CString& GetSourceVar() const { return m_strSourceVar; }
    const CString& GetDestVar() const { return m_strDestVar; }

    // An arc's rectangle is the rectangle of its two points widened by this much left and right.
    static constexpr int kArcWidening = 25;

private:
    CString m_strSourceId;
    CString m_strDestId;
    CLinkCanvas* m_pCanvas;
    CString m_strSourceVar;
    CString m_strDestVar;
    bool m_bHighlight = false;
    CPoint m_ptFirst;
    CPoint m_ptSecond;
    bool m_bStraight = true;
    bool m_bLaidOut = false;
};

// Cohen-Sutherland clipping of a segment against a rectangle, in single
// precision; y grows downwards and points on an edge are inside.
class MAPWRIGHTCANVAS_EXPORT CLineClipper {
public:
    enum : int { OUT_LEFT = 1, OUT_RIGHT = 2, OUT_TOP = 4, OUT_BOTTOM = 8 };

    CLineClipper(int nLeft, int nTop, int nRight, int nBottom);

    int OutCode(float x, float y) const;
    // True when the segment meets the rectangle; the outputs are then the
    // clipped segment's ends (truncated toward zero), else all zero.
    bool Clip(int x1, int y1, int x2, int y2, int& nOutX1, int& nOutY1, int& nOutX2, int& nOutY2) const;

private:
    float m_fLeft;
    float m_fTop;
    float m_fRight;
    float m_fBottom;
};

} // namespace mapwright
