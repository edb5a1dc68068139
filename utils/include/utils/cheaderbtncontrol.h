// CHeaderBtnControl: draws a header cell as a push button that sinks while
// pressed, with a sort triangle on the grid's last sorted column; a
// completed click (mouse, either button, or the space bar) is reported to
// the grid as OnClickedButtonRowCol for the cell.
#pragma once

#include <utils/utils_export.h>
#include <gridkit/cgridcontrol.h>

class UTILS_EXPORT CHeaderBtnControl : public CGridStatic {
public:
    CHeaderBtnControl(CGridCore* pGrid, bool bUseStyleFont = true);
    CHeaderBtnControl(const CHeaderBtnControl&) = default;
    CHeaderBtnControl& operator=(const CHeaderBtnControl&) = default;

    void InvertBorders(CDC* pDC, const CRect& rect) override;
    BOOL HasOwnDraw() const override { return TRUE; }
    void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGridStyle& style,
              const CGridStyle* pStandardStyle) override;
    BOOL MouseMove(UINT nFlags, CPoint pt, UINT nHitState) override;
    BOOL LButtonDown(UINT nFlags, CPoint pt, UINT nHitState) override;
    BOOL LButtonUp(UINT nFlags, CPoint pt, UINT nHitState) override;
    BOOL RButtonDown(UINT nFlags, CPoint pt, UINT nHitState) override;
    BOOL RButtonUp(UINT nFlags, CPoint pt, UINT nHitState) override;
    BOOL KeyPressed(UINT nMessage, UINT nChar, UINT nRepCnt = 1, UINT nFlags = 0) override;
    const char* GetControlClass() const override { return "CHeaderBtnControl"; }

    bool IsPressed() const { return m_bPressed; }
    bool IsTracking() const { return m_bTracking; }

protected:
    BOOL m_bPressed = FALSE;
    BOOL m_bTracking = FALSE;
    bool m_bUseStyleFont;
    // The cell the button press belongs to (one control serves many cells).
    ROWCOL m_nPressRow = 0;
    ROWCOL m_nPressCol = 0;
};
