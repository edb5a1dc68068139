// CCanvasView: the lower pane of the Graphical tab where the activity is
// drawn. For now a plain view: it paints the canvas background and keeps
// the zoom the frame gives it (WM_AE_SETZOOM); the diagram and its controls
// come with the canvas itself.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <afx/cview.h>

namespace blockwright {

class BLOCKWRIGHTEDITOR_EXPORT CCanvasView : public CView {
    DECLARE_DYNCREATE(CCanvasView)
public:
    CCanvasView();
    ~CCanvasView() override;

    int GetZoom() const { return m_nZoom; }
    void OnDraw(CDC* pDC) override;

protected:
    // wParam the percentage (20 to 400): stored; nonzero when applied.
    afx_msg LRESULT OnSetZoom(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    int m_nZoom = 100;
};

} // namespace blockwright
