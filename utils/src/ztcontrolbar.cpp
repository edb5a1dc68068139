#include <utils/ztcontrolbar.h>

ZTControlBar::ZTControlBar()
    : m_crWhite(RGB(255, 255, 255)),
      m_crRed(RGB(255, 0, 0)),
      m_crActiveCaption(::GetSysColor(COLOR_ACTIVECAPTION)),
      m_crCaptionText(::GetSysColor(COLOR_CAPTIONTEXT))
{}

ZTControlBar::~ZTControlBar() = default;

void ZTControlBar::AdjustInsideRectForGripper(CRect& rect, BOOL bHorz)
{
    if (!(m_dwZTStyle & ZTCB_TIGHTGRIPPER)) {
        SECControlBar::AdjustInsideRectForGripper(rect, bHorz);
        return;
    }
    if (bHorz)
        rect.left += GetGripperWidth();
    else
        rect.top += GetGripperHeight();
}

void ZTControlBar::DrawGripper(CDC* pDC, CRect& rect)
{
    SECControlBar::DrawGripper(pDC, rect);
}
