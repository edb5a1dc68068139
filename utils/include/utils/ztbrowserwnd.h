// ZTBrowserWnd: the grid window of record browsers, with ZTGrid's initial
// update (code-page font) and header double click (fit the column).
#pragma once

#include <utils/utils_export.h>
#include <gridkit/cgridwnd.h>

class UTILS_EXPORT ZTBrowserWnd : public CGridWnd {
    DECLARE_DYNCREATE(ZTBrowserWnd)
public:
    ZTBrowserWnd();
    ~ZTBrowserWnd() override;
#if !SUITE_EARLIER_GENERATION
    void OnGridInitialUpdate() override;
#endif
    BOOL DoLButtonDblClk(UINT nFlags, CPoint pt) override;
};
