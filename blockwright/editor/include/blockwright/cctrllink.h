// CCtrlLink: a link on the canvas, from an output end (an output parameter,
// a constant's or port's output) to an input end. Its window is exactly the
// routed line (straight, Z-shaped or a loop, see linkroute.h), so only the
// line can be clicked; it re-routes whenever an end moves, its selection
// (2 pixels wide) or the zoom changes.
#pragma once

#include <blockwright/cgraphicalctrl.h>

#include <memory>

class QPainterPath;
class QRegion;

namespace blockwright {

struct LinkRoute;

class BLOCKWRIGHTEDITOR_EXPORT CCtrlLink : public CGraphicalCtrl {
    DECLARE_DYNAMIC(CCtrlLink)

public:
    CCtrlLink(const CString& strId, CGraphicalCtrl* pFrom, CGraphicalCtrl* pTo);
    // Detaches from both ends.
    ~CCtrlLink() override;

    CGraphicalCtrl* GetFromCtrl() const { return m_pFrom; }
    CGraphicalCtrl* GetToCtrl() const { return m_pTo; }
    // The route's path in the link window's coordinates.
    const QPainterPath& GetPath() const;
    // Whether the path's area meets the rectangle (link window coordinates).
    bool IntersectsRect(const RECT& rect) const;
    // Rebuilds the path from the ends and moves and shapes the window.
    void Reroute();

    BOOL CreateCtrlWindow(CWnd* pParent, const POINT* pPos) override;
    void BuildRegion(CCtrlShape& shape) override;
    void ApplyShape() override;
    void SetSelected(bool bSelect, int nFocus) override;
    bool SetZoom(int nPercent) override;
    bool HitTest(POINT ptClient) override;
    void ForgetCtrl(CGraphicalCtrl* pCtrl) override;
    void Paint(CDC* pDC) override;

protected:
    afx_msg LRESULT OnEndMoved(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CGraphicalCtrl* m_pFrom;
    CGraphicalCtrl* m_pTo;
    std::unique_ptr<QPainterPath> m_pPath;
    std::unique_ptr<QRegion> m_pRegion;
};

} // namespace blockwright
