// CBusObjSrcWnd: the grid window of a source variable on the mapping
// canvas: the read-only attribute tree of the base, whose rows the user
// drags onto destination and temporary grids. It is no drop target.
#pragma once

#include <mapwrightui/cbusobjwnd.h>

namespace mapwright {

class MAPWRIGHTUI_EXPORT CBusObjSrcWnd : public CBusObjWnd {
    DECLARE_DYNAMIC(CBusObjSrcWnd)
public:
    CBusObjSrcWnd(CBusObjBase* pVariable, CWnd* pParent);
    ~CBusObjSrcWnd() override;

    void InitGrid() override;
    int GetCaptionImage() const override { return 0; }
    // Column 1 0.7 of the client width, column 2 the rest less a pixel.
    void ApplyColumnWidths() override;

    BOOL OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;
    // A double click beside the rows and columns fits the columns again.
    BOOL DoLButtonDblClk(UINT nFlags, CPoint pt) override;

protected:
    DECLARE_MESSAGE_MAP()
};

} // namespace mapwright
