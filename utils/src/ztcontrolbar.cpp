/*
 * Makes room for a bar's gripper and draws it. With ZTCB_TIGHTGRIPPER set, the inside rectangle
 * gives up just the gripper's own width or height; without it the base class decides. In the
 * earlier generation, DrawGripper paints a caption strip with the window text and buttons for the
 * same style, while the other build leaves the painting to the base class.
 */
#include <utils/ztcontrolbar.h>

#include <afx/cdc.h>
#include <afx/cgdiobject.h>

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
    // Only one edge moves: with a gripper width of 10, a horizontal bar's left edge goes from 0 to
    // 10.
    if (bHorz)
        rect.left += GetGripperWidth();
    else
        rect.top += GetGripperHeight();
}

#if SUITE_EARLIER_GENERATION
void ZTControlBar::DrawGripper(CDC* pDC, CRect& rect)
{
    if (!(m_dwZTStyle & ZTCB_TIGHTGRIPPER)) {
        SECControlBar::DrawGripper(pDC, rect);
        return;
    }
    // A floating bar gets no strip.
    if (pDC == nullptr || IsFloating())
        return;
    CRect r = rect;
    r.DeflateRect(1, 1);
    const int m = kGripperBorder;
    CString caption;
    GetWindowText(caption);
    const BOOL bHorz = IsDockedHorizontally();
    CFont font;
    CRect g;
    if (bHorz) {
        // A strip down the left edge; the caption runs upwards from its foot.
        r = CRect(r.left, r.top + m, r.left + GetGripperWidth(), r.bottom - m);
        g = CRect(r.left - 2, r.top - 2, r.right, r.bottom + 2);
        // A caption face that exists (the earlier build named a misspelt one).
        font.CreateFont(-14, 0, 900, 900, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEVICE_PRECIS,
                        CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH, "Arial");
    } else {
        // A strip along the top edge.
        r = CRect(r.left + m, r.top, r.right - m, r.top + GetGripperHeight());
        g = CRect(r.left - 2, r.top, r.right, r.top + GetGripperHeight() + 4);
        font.CreateFont(-8, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEVICE_PRECIS,
                        CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH, "MS Sans Serif");
    }
    pDC->FillSolidRect(&g, m_crActiveCaption);
    g.DeflateRect(2, 2);
    CFont* oldFont = pDC->SelectObject(&font);
    const COLORREF oldColor = pDC->SetTextColor(m_crCaptionText);
    // Saved after the font and text colour are set, so RestoreDC undoes the clip and background
    // settings but leaves those two selected.
    const int saved = pDC->SaveDC();
    pDC->IntersectClipRect(&g);
    if (bHorz) {
        pDC->SetBkMode(TRANSPARENT);
        pDC->TextOut(g.left - 1, g.bottom - 10, caption);
    } else {
        pDC->SetBkMode(OPAQUE);
        pDC->SetBkColor(m_crActiveCaption);
        pDC->TextOut(g.left + 10, g.top - 1, caption);
    }
    pDC->RestoreDC(saved);
    // Drawn after RestoreDC, so the caption's clip does not cut the buttons, while its colour and
    // font still apply.
    for (const DWORD button : {static_cast<DWORD>(0x400), static_cast<DWORD>(0x800)})
        if (GetExBarStyle() & button)
            DrawGripperButton(pDC, r, button, bHorz);
    pDC->SetTextColor(oldColor);
    // The font is local and must be out of the device context before it is destroyed on return.
    pDC->SelectObject(oldFont);
}
#else
void ZTControlBar::DrawGripper(CDC* pDC, CRect& rect)
{
    SECControlBar::DrawGripper(pDC, rect);
}
#endif
