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
    void DrawGripper(CDC* pDC, CRect& rect) override;

protected:
    DWORD m_dwZTStyle = 0;
    COLORREF m_crWhite;
    COLORREF m_crRed;
    COLORREF m_crActiveCaption;
    COLORREF m_crCaptionText;
};
