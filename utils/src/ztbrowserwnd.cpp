/*
 * Applies the code page font after the base grid's initial update, outside the earlier generation,
 * and offers double clicks to the header column fit before the base class.
 */
#include <utils/ztbrowserwnd.h>
#include <utils/ztgrid.h>

IMPLEMENT_DYNCREATE(ZTBrowserWnd, CGridWnd)

ZTBrowserWnd::ZTBrowserWnd() = default;

ZTBrowserWnd::~ZTBrowserWnd() = default;

#if !SUITE_EARLIER_GENERATION
void ZTBrowserWnd::OnGridInitialUpdate()
{
    CGridWnd::OnGridInitialUpdate();
    ZTGrid::ApplyCodePageFont(*this);
}
#endif

BOOL ZTBrowserWnd::DoLButtonDblClk(UINT nFlags, CPoint pt)
{
    if (ZTGrid::FitHeaderColumn(*this, pt))
        return TRUE;
    return CGridWnd::DoLButtonDblClk(nFlags, pt);
}
