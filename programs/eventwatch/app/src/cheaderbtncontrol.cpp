/*
 * Draws a column header as a push button with a sort arrow and turns a press and release on the
 * same cell into a click. The press stores its row and column, and later events go back to that
 * cell with SetRowCol, since the control's current cell may have changed in between. m_bPressed
 * says whether the button looks pushed now, m_bCaptured whether a mouse press is still open. Draw
 * compares its cell with the stored one, so a change of m_bPressed is followed by Refresh.
 */
#include <eventwatchapp/cheaderbtncontrol.h>

#include <afx/cdc.h>
#include <afx/cgdiobject.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>
#include <gridkit/cgridcore.h>

namespace eventwatch {

CHeaderBtnControl::CHeaderBtnControl(CGridCore* pGrid) : CGridStatic(pGrid, kControlId) {}

// Does nothing, so the button's edges stay as Draw left them.
void CHeaderBtnControl::InvertBorders(CDC*, const CRect&) {}

BOOL CHeaderBtnControl::LButtonDown(UINT, CPoint, UINT)
{
    m_bCaptured = true;
    m_bPressed = true;
    m_nPressRow = m_nRow;
    m_nPressCol = m_nCol;
    Refresh();
    return TRUE;
}

BOOL CHeaderBtnControl::RButtonDown(UINT nFlags, CPoint pt, UINT nHitState)
{
    // The right button presses the header like the left, so its click reaches OnClickedButton too.
    return LButtonDown(nFlags, pt, nHitState);
}

BOOL CHeaderBtnControl::MouseMove(UINT, CPoint pt, UINT)
{
    if (!m_bCaptured)
        return TRUE;
    SetRowCol(m_nPressRow, m_nPressCol);
    // Dragging off the cell raises the button and dragging back pushes it again; a release outside
    // is no click.
    const bool inside = GetCellRect(m_nRow, m_nCol).PtInRect(pt) != FALSE;
    if (inside != m_bPressed) {
        m_bPressed = inside;
        Refresh();
    }
    return TRUE;
}

BOOL CHeaderBtnControl::LButtonUp(UINT, CPoint pt, UINT)
{
    SetRowCol(m_nPressRow, m_nPressCol);
    // Worked out before the flags are cleared. The flags and the redraw come before
    // OnClickedButton, so the click is handled with the button already raised.
    const bool click = m_bCaptured && m_bPressed && GetCellRect(m_nRow, m_nCol).PtInRect(pt);
    m_bCaptured = false;
    m_bPressed = false;
    Refresh();
    if (click)
        OnClickedButton();
    return TRUE;
}

BOOL CHeaderBtnControl::RButtonUp(UINT nFlags, CPoint pt, UINT nHitState)
{
    return LButtonUp(nFlags, pt, nHitState);
}

BOOL CHeaderBtnControl::KeyPressed(UINT nMessage, UINT nChar, UINT, UINT)
{
    if (nChar != VK_SPACE)
        return TRUE;
    // Space presses on key down and clicks on key up. It leaves m_bCaptured alone, so mouse moves
    // without a mouse press do not change the look.
    if (nMessage == WM_KEYDOWN) {
        m_bPressed = true;
        m_nPressRow = m_nRow;
        m_nPressCol = m_nCol;
        Refresh();
    } else if (nMessage == WM_KEYUP && m_bPressed) {
        SetRowCol(m_nPressRow, m_nPressCol);
        m_bPressed = false;
        Refresh();
        OnClickedButton();
    }
    return TRUE;
}

void CHeaderBtnControl::Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGridStyle& style, const CGridStyle*)
{
    if (rect.Width() <= 1 || rect.Height() <= 1)
        return;
    CRect arrowRect = rect;
    // In a cell from 0,0 to 100,20 the text ends at x 90, and the arrow spans x 85 to 94 and y 5
    // to 15.
    arrowRect.right -= 20;
    CRect textRect = rect;
    textRect.right -= 10;
    CGridCore* grid = Grid();
    const bool printing = grid != nullptr && grid->IsPrinting();
    const bool pushed = m_bPressed && nRow == m_nPressRow && nCol == m_nPressCol && !printing;
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    pDC->FillSolidRect(&rect, style.GetIncludeInterior() ? style.GetInterior() : GetSysColor(COLOR_BTNFACE));
    const CRect outer(rect.left, rect.top, rect.right - 1, rect.bottom - 1);
    pDC->Draw3dRect(&outer, dark, dark);
    // A pushed button keeps only the dark frame, and its arrow, not its caption, moves by one
    // pixel.
    if (pushed) {
        arrowRect.OffsetRect(1, 1);
    } else {
        const CRect inner(rect.left + 1, rect.top + 1, rect.right - 2, rect.bottom - 2);
        pDC->Draw3dRect(&inner, light, shadow);
        const CRect second(rect.left + 2, rect.top + 2, rect.right - 3, rect.bottom - 3);
        pDC->Draw3dRect(&second, light, shadow);
    }
    // The caption in the control's own small font (not while printing).
    CFont font;
    font.CreateFont(11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, nullptr);
    CFont* pOldFont = printing ? nullptr : pDC->SelectObject(&font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(style.GetIncludeTextColor() ? style.GetTextColor() : GetSysColor(COLOR_BTNTEXT));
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
        // DrawText honours DT_VCENTER and DT_BOTTOM only together with DT_SINGLELINE, so a wrapped
        // caption starts at the top.
        format |= style.GetWrapText() ? DT_WORDBREAK : DT_SINGLELINE;
        pDC->DrawText(text, &textRect, format);
    }
    // The font must leave the device context before it is destroyed, also on the early return
    // below.
    if (pOldFont != nullptr)
        pDC->SelectObject(pOldFont);
    if (grid == nullptr || nCol == 0 || nCol != grid->GetLastSortedCol())
        return;
    const int x = arrowRect.right + 5;
    const int t = arrowRect.top + 5;
    const int b = arrowRect.bottom - 5;
    CPen shadowPen(PS_SOLID, 1, shadow);
    CPen lightPen(PS_SOLID, 1, light);
    CPen* pOldPen = pDC->SelectObject(&shadowPen);
    if (!grid->IsSortAscending()) {
        // Descending: the point down.
        pDC->MoveTo(x, t);
        pDC->LineTo(x + 9, t);
        pDC->LineTo(x + 5, b);
        pDC->LineTo(x, t);
        // The right edge is drawn over in the light colour, which gives the arrow its relief.
        pDC->SelectObject(&lightPen);
        pDC->MoveTo(x + 9, t);
        pDC->LineTo(x + 5, b);
    } else {
        // Ascending: the point up.
        pDC->SelectObject(&lightPen);
        pDC->MoveTo(x, b);
        pDC->LineTo(x + 5, t);
        pDC->LineTo(x + 9, b);
        pDC->LineTo(x, b);
        pDC->SelectObject(&shadowPen);
        pDC->MoveTo(x, b);
        pDC->LineTo(x + 5, t);
    }
    pDC->SelectObject(pOldPen);
}

} // namespace eventwatch
