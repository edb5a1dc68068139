#include <toolkit/seccontrolbar.h>

#include <afx/cdc.h>

SECControlBar::SECControlBar() = default;
SECControlBar::~SECControlBar() = default;

void SECControlBar::AdjustInsideRectForGripper(CRect& rect, BOOL bHorz)
{
    if (bHorz)
        rect.left += m_cxGripper + 2 * kGripperBorder;
    else
        rect.top += m_cyGripper + 2 * kGripperBorder;
}

void SECControlBar::DrawGripper(CDC* pDC, CRect& rect)
{
    if (!pDC)
        return;
    const CRect line(rect.left + kGripperBorder, rect.top + kGripperBorder, rect.left + kGripperBorder + 3,
                     rect.bottom - kGripperBorder);
    pDC->Draw3dRect(&line, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_3DSHADOW));
    const CRect second(line.left + 4, line.top, line.right + 4, line.bottom);
    pDC->Draw3dRect(&second, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_3DSHADOW));
}
