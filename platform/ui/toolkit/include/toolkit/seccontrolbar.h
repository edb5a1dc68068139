// SECControlBar: a docking control bar that reserves room for its gripper.
#pragma once

#include <afx/ccontrolbar.h>
#include <afx/crect.h>
#include <platformui/platformui_export.h>

class CDC;

class PLATFORMUI_EXPORT SECControlBar : public CControlBar {
public:
    SECControlBar();
    ~SECControlBar() override;

    // The gripper's size, and the border kept around it.
    int GetGripperWidth() const { return m_cxGripper; }
    int GetGripperHeight() const { return m_cyGripper; }
    static constexpr int kGripperBorder = 2;

    // Moves the inside rectangle's left (horizontal bar) or top edge past the
    // gripper and its borders.
    virtual void AdjustInsideRectForGripper(CRect& rect, BOOL bHorz);
    // Draws two raised lines along the gripper.
    virtual void DrawGripper(CDC* pDC, CRect& rect);

protected:
    int m_cxGripper = 8;
    int m_cyGripper = 8;
};
