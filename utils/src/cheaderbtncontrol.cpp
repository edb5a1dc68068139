#include <utils/cheaderbtncontrol.h>

#include <afx/cdc.h>
#include <afx/cgdiobject.h>
#include <afx/winmsg.h>
#include <gridkit/cgridcore.h>

CHeaderBtnControl::CHeaderBtnControl(CGridCore* pGrid, bool bUseStyleFont)
    : CGridStatic(pGrid),
      m_bUseStyleFont(bUseStyleFont)
{}

void CHeaderBtnControl::InvertBorders(CDC*, const CRect&) {}

BOOL CHeaderBtnControl::LButtonDown(UINT, CPoint, UINT)
{
    m_bTracking = TRUE;
    m_bPressed = TRUE;
    m_nPressRow = m_nRow;
    m_nPressCol = m_nCol;
    Refresh();
    return TRUE;
}

BOOL CHeaderBtnControl::RButtonDown(UINT nFlags, CPoint pt, UINT nHitState)
{
    return LButtonDown(nFlags, pt, nHitState);
}

BOOL CHeaderBtnControl::LButtonUp(UINT, CPoint pt, UINT)
{
    SetRowCol(m_nPressRow, m_nPressCol);
    const CRect rect = GetCellRect(m_nRow, m_nCol);
    if (m_bTracking && m_bPressed && rect.PtInRect(pt))
        OnClickedButton();
    m_bPressed = FALSE;
    m_bTracking = FALSE;
    Refresh();
    return TRUE;
}

BOOL CHeaderBtnControl::RButtonUp(UINT nFlags, CPoint pt, UINT nHitState)
{
    return LButtonUp(nFlags, pt, nHitState);
}

BOOL CHeaderBtnControl::MouseMove(UINT, CPoint pt, UINT)
{
    if (m_bTracking) {
        SetRowCol(m_nPressRow, m_nPressCol);
        const BOOL inside = GetCellRect(m_nRow, m_nCol).PtInRect(pt) ? TRUE : FALSE;
        if (inside != m_bPressed) {
            m_bPressed = inside;
            Refresh();
        }
    }
    return TRUE;
}

BOOL CHeaderBtnControl::KeyPressed(UINT nMessage, UINT nChar, UINT, UINT)
{
    if (nChar == 0x20) {
        if (nMessage == WM_KEYDOWN) {
            m_bPressed = TRUE;
            m_nPressRow = m_nRow;
            m_nPressCol = m_nCol;
            Refresh();
        } else if (nMessage == WM_KEYUP && m_bPressed) {
            SetRowCol(m_nPressRow, m_nPressCol);
            OnClickedButton();
            m_bPressed = FALSE;
            Refresh();
        }
    }
    return TRUE;
}

void CHeaderBtnControl::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGridStyle& style,
                             const CGridStyle* pStandardStyle)
{
    CRect textRect = rect;
    textRect.right -= 10;
    CRect arrowRect = rect;
    arrowRect.right -= 20;
    if (rect.Width() <= 1 || rect.Height() <= 1)
        return;
    CGridCore* grid = Grid();
    // The press belongs to one cell; the header cells of this grid are never
    // the current cell, so the pressed cell itself gates the sunken look.
    const bool sunken = m_bPressed && nRow == m_nPressRow && nCol == m_nPressCol && grid && !grid->IsPrinting();
    const COLORREF textColor = style.GetIncludeTextColor() ? style.GetTextColor() : GetSysColor(COLOR_BTNTEXT);
    pDC->FillSolidRect(&rect, style.GetIncludeInterior() ? style.GetInterior() : GetSysColor(COLOR_BTNFACE));
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF light = GetSysColor(COLOR_3DHILIGHT);
    const COLORREF shadow = GetSysColor(COLOR_3DSHADOW);
    CRect outer(rect.left, rect.top, rect.right - 1, rect.bottom - 1);
    pDC->Draw3dRect(&outer, dark, dark);
    if (!sunken) {
        CRect inner(rect.left, rect.top, rect.right - 2, rect.bottom - 2);
        pDC->Draw3dRect(&inner, light, shadow);
    } else {
        arrowRect.OffsetRect(1, 1);
    }
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(textColor);
    CFont smallFont;
    CFont* pOldFont = nullptr;
    if (!m_bUseStyleFont) {
        smallFont.CreateFont(-10, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, nullptr);
        if (!grid || !grid->IsPrinting())
            pOldFont = pDC->SelectObject(&smallFont);
    }
    CString text;
    if (GetControlText(text, nRow, nCol, nullptr, style)) {
        UINT format = DT_NOPREFIX;
        switch (style.GetHorizontalAlignment()) {
        case DT_CENTER: format |= DT_CENTER; break;
        case DT_RIGHT: format |= DT_RIGHT; break;
        default: format |= DT_LEFT; break;
        }
        switch (style.GetVerticalAlignment()) {
        case DT_VCENTER: format |= DT_VCENTER; break;
        case DT_BOTTOM: format |= DT_BOTTOM; break;
        default: format |= DT_TOP; break;
        }
        format |= style.GetWrapText() ? DT_WORDBREAK : DT_SINGLELINE;
        pDC->DrawText(text, &textRect, format);
    }
    (void)pStandardStyle;
    if (grid && nCol != 0 && nCol == grid->GetLastSortedCol()) {
        const int r = arrowRect.right;
        const int t = arrowRect.top;
        const int b = arrowRect.bottom;
        CPen shadowPen(PS_SOLID, 1, shadow);
        CPen lightPen(PS_SOLID, 1, light);
        CPen* pOldPen = pDC->SelectObject(&shadowPen);
        if (!grid->IsSortAscending()) {
            // pointing down
            pDC->MoveTo(r + 5, t + 5);
            pDC->LineTo(r + 14, t + 5);
            pDC->LineTo(r + 10, b - 5);
            pDC->LineTo(r + 5, t + 5);
            pDC->SelectObject(&lightPen);
            pDC->MoveTo(r + 14, t + 5);
            pDC->LineTo(r + 10, b - 5);
        } else {
            // pointing up
            pDC->SelectObject(&lightPen);
            pDC->MoveTo(r + 5, b - 5);
            pDC->LineTo(r + 10, t + 5);
            pDC->LineTo(r + 14, b - 5);
            pDC->LineTo(r + 5, b - 5);
            pDC->SelectObject(&shadowPen);
            pDC->MoveTo(r + 5, b - 5);
            pDC->LineTo(r + 10, t + 5);
        }
        pDC->SelectObject(pOldPen);
    }
    if (pOldFont)
        pDC->SelectObject(pOldFont);
}
