// ZTControlBar: a docking control bar with the suite's style bit that lets
// the gripper take only its own width (or height).
#pragma once

#include <utils/utils_export.h>

#include <toolkit/seccontrolbar.h>

#include <afx/wingdi.h>

// The gripper takes exactly its own size.
inline constexpr DWORD ZTCB_TIGHTGRIPPER = 0x1;

class UTILS_EXPORT ZTControlBar : public SECControlBar {
public:
    ZTControlBar();
    ~ZTControlBar() override;

    void SetZTStyle(DWORD dwStyle) { m_dwZTStyle = dwStyle; }
    DWORD GetZTStyle() const { return m_dwZTStyle; }

    void AdjustInsideRectForGripper(CRect& rect, BOOL bHorz) override;
    // The kit's gripper. The earlier generation draws its own when the style
    // bit ZTCB_TIGHTGRIPPER is set and the bar is docked: the bar's caption
    // on a strip of the active-caption colour down its left side (docked at
    // the top or bottom, the text running upwards) or along its top, then
    // the gripper buttons of its extended style; a floating bar draws
    // nothing there.
    void DrawGripper(CDC* pDC, CRect& rect) override;

protected:
    DWORD m_dwZTStyle = 0;
    COLORREF m_crWhite;
    COLORREF m_crRed;
    COLORREF m_crActiveCaption;
    COLORREF m_crCaptionText;
};
