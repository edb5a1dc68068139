// A mapping link (CDataFlow) from a source attribute to a destination
// attribute, stored in the client data by the two attributes' paths, with
// the end points of its arrow; and the line clipper (CClipRect) with which
// the map view selects links inside a dragged rectangle.
#pragma once

#include <mapwrightclassicmodel/mapwrightclassicmodel_export.h>

#include <afx/cobject.h>
#include <afx/cstring.h>

#include <cstddef>

namespace mapwrightclassic {

class CObjMapBODefAttr;

// Rectangle in map view client coordinates.
struct FlowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Where the rows of attributes stand on the map view (the window side
// answers it from its tree lists and business object windows).
class MAPWRIGHTCLASSICMODEL_EXPORT FlowRowLocator {
public:
    virtual ~FlowRowLocator() = default;
    // The row's visible rectangle and its business object window's
    // rectangle; false when the row is not visible.
    virtual bool Locate(const CObjMapBODefAttr& attr, FlowRect& row, FlowRect& window) const = 0;
    // True when both attributes are rows of one tree list.
    virtual bool SameList(const CObjMapBODefAttr& a, const CObjMapBODefAttr& b) const = 0;
};

class MAPWRIGHTCLASSICMODEL_EXPORT CDataFlow : public CObject {
    DECLARE_SERIAL(CDataFlow)
public:
    CDataFlow() = default;
    // Does not register itself with the attributes (its creator does).
    CDataFlow(CObjMapBODefAttr* pSource, CObjMapBODefAttr* pDest, const FlowRowLocator* pLocator = nullptr);
    // Leaves the source's outgoing and the destination's incoming list.
    ~CDataFlow() override;
    // From a cache of blocks of this size (a map's read and its freeing
    // make and free thousands at once; src/blockcache_p.h).
    static void* operator new(std::size_t nSize);
    static void operator delete(void* p, std::size_t nSize) noexcept;
    // Storing writes the two paths (no index, no type); loading reads them
    // into the stored paths and asks the load context to attach the link.
    void Serialize(CArchive& ar) override;

    void UpdatePosition(const FlowRowLocator* pLocator);
    // The same points without storing them; false when a row is not visible.
    bool GetEndPoints(const FlowRowLocator* pLocator, int& x1, int& y1, int& x2, int& y2,
                      bool* pSameList = nullptr) const;
    void GetPosition(int& x1, int& y1, int& x2, int& y2) const;

    CObjMapBODefAttr* m_pSource = nullptr; // not owned
    CObjMapBODefAttr* m_pDest = nullptr;   // not owned
    CString m_strSourcePath;               // as read, until attached
    CString m_strDestPath;
    int m_bSelected = 0;
    int m_x1 = 0;
    int m_y1 = 0;
    int m_x2 = 0;
    int m_y2 = 0;
    int m_bSameList = 0;
    int m_bVisible = 0;
};

// Cohen-Sutherland clipping against a rectangle whose edges are inside.
class MAPWRIGHTCLASSICMODEL_EXPORT CClipRect {
public:
    CClipRect(int left, int top, int right, int bottom);
    // 8 below, else 4 above; plus 2 right, else 1 left.
    void OutCode(float x, float y, int& code) const;
    // 1 with the clipped segment when some part lies inside; else 0 and all
    // four outputs 0.
    int ClipLine(int x1, int y1, int x2, int y2, int& ox1, int& oy1, int& ox2, int& oy2) const;

private:
    float m_left;
    float m_top;
    float m_right;
    float m_bottom;
};

// The filled arrow head at (x2, y2): the end point and the two points 14
// pixels back at 10 degrees either side of the line, truncated.
MAPWRIGHTCLASSICMODEL_EXPORT void ArrowHeadPoints(int x1, int y1, int x2, int y2, int outX[3], int outY[3]);

} // namespace mapwrightclassic
