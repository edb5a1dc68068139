#include <blockwright/ccanvasview.h>

#include <blockwright/aemessages.h>
#include <blockwright/csessionprofile.h>

#include <afx/cdc.h>

namespace blockwright {

IMPLEMENT_DYNCREATE(CCanvasView, CView)

BEGIN_MESSAGE_MAP(CCanvasView, CView)
    ON_MESSAGE(WM_AE_SETZOOM, OnSetZoom)
END_MESSAGE_MAP()

CCanvasView::CCanvasView() = default;
CCanvasView::~CCanvasView() = default;

void CCanvasView::OnDraw(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    ARGB background = 0xFFFFFFFF;
    if (CSessionProfile* pProfile = GetSessionProfile())
        background = pProfile->GetSettings().canvasBackground;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, RGB((background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF));
}

LRESULT CCanvasView::OnSetZoom(WPARAM wParam, LPARAM)
{
    const int nZoom = static_cast<int>(wParam);
    if (nZoom < 20 || nZoom > 400)
        return 0;
    m_nZoom = nZoom;
    Invalidate();
    return 1;
}

} // namespace blockwright
