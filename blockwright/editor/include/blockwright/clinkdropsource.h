// CLinkDropSource: the drop source of a link dragged from an output: while
// the drag runs it draws the provisional line from the output's anchor to
// the pointer on the canvas view (translucent grey), keeping the pixels
// under it and putting them back before the next line and when the drag
// ends, dropped or given up. It lives for one drag.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <afx/afxole.h>
#include <afx/cgdiobject.h>

#include <memory>

class CWnd;
class QPainterPath;

namespace blockwright {

class BLOCKWRIGHTEDITOR_EXPORT CLinkDropSource : public COleDropSource {
public:
    // The start point in screen coordinates (the view's client point is kept).
    CLinkDropSource(CWnd* pView, CWnd* pOwnerFrame, int x, int y);
    ~CLinkDropSource() override;
    CLinkDropSource(const CLinkDropSource&) = delete;
    CLinkDropSource& operator=(const CLinkDropSource&) = delete;

    // Draws the line to the pointer when it moved; the scroll effect alone
    // is refused (E_INVALIDARG).
    SCODE GiveFeedback(DROPEFFECT dropEffect) override;
    // The default answer; a drop or a cancel first takes the line away.
    SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) override;

    CPoint GetStartPoint() const { return m_ptStart; }
    CPoint GetLastPoint() const { return m_ptLast; }
    // Whether a line is drawn (its background kept).
    bool IsBandShown() const { return m_bSaved; }

private:
    void DrawBand();
    void EraseBand();

    CPoint m_ptStart;
    CPoint m_ptLast{-1, -1};
    std::unique_ptr<QPainterPath> m_pPath;
    CWnd* m_pOwnerFrame = nullptr;
    CWnd* m_pView = nullptr;
    CBitmap m_background;
    CRect m_rcBackground;
    bool m_bSaved = false;
};

} // namespace blockwright
