// CHeaderBtnControl: the event grid's header cells as push buttons. A cell
// is drawn raised (sunken while pressed), its caption in a small font of the
// control's own, and the column the grid sorts by carries a triangle
// pointing up (ascending) or down (descending), read from the grid's sort
// state. A click, by the mouse or the space bar, is reported to the grid as
// the cell's button (OnClickedButtonRowCol); a press released outside the
// cell reports nothing. The utilities library has a control of this name
// with a choice of fonts; this one always draws its own.
#pragma once

#include <eventwatchapp/eventwatchapp_export.h>

#include <gridkit/cgridcontrol.h>

namespace eventwatch {

class EVENTWATCHAPP_EXPORT CHeaderBtnControl : public CGridStatic {
public:
    // The identifier the event grid registers it under.
    static constexpr WORD kControlId = 58113;

    explicit CHeaderBtnControl(CGridCore* pGrid);

    const char* GetControlClass() const override { return "eventwatch::CHeaderBtnControl"; }
    BOOL HasOwnDraw() const override { return TRUE; }
    void InvertBorders(CDC* pDC, const CRect& rect) override;
    void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGridStyle& style,
              const CGridStyle* pStandardStyle) override;
    BOOL MouseMove(UINT nFlags, CPoint pt, UINT nHitState) override;
    BOOL LButtonDown(UINT nFlags, CPoint pt, UINT nHitState) override;
    BOOL LButtonUp(UINT nFlags, CPoint pt, UINT nHitState) override;
    BOOL RButtonDown(UINT nFlags, CPoint pt, UINT nHitState) override;
    BOOL RButtonUp(UINT nFlags, CPoint pt, UINT nHitState) override;
    BOOL KeyPressed(UINT nMessage, UINT nChar, UINT nRepCnt = 1, UINT nFlags = 0) override;
    BOOL WantsKeyUp() const override { return TRUE; }

    bool IsPressed() const { return m_bPressed; }
    bool IsCaptured() const { return m_bCaptured; }

private:
    bool m_bPressed = false;
    bool m_bCaptured = false;
    ROWCOL m_nPressRow = 0;
    ROWCOL m_nPressCol = 0;
};

} // namespace eventwatch
