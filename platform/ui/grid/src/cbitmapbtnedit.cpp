/*
 * Lays out edit cells whose text begins right of an indent, in one class with a bitmap button
 * between indent and text. The text rectangle, the measured width and the button rectangle are
 * summed from the same indent, gap and button size, so a change to one sum has to be made in the
 * others.
 */
#include <gridkit/cbitmapbtnedit.h>

#include <algorithm>

CBitmapBtnEdit::CBitmapBtnEdit(CGridCore* pGrid, WORD nID, bool bCollapsed, int nIndent, int nButtonSize)
    : CGridEditControl(pGrid, nID),
      m_pButton(new CGridBitmapButtonChild(this)),
      m_bCollapsed(bCollapsed),
      m_nIndent(nIndent),
      m_nButtonSize(nButtonSize)
{
    AddChild(m_pButton);
}

CRect CBitmapBtnEdit::GetCellRect(ROWCOL, ROWCOL, const CRect& rectItem, const CGridStyle*)
{
    CRect text(rectItem);
    text.left += m_nIndent + kGap + m_nButtonSize;
    return text;
}

CSize CBitmapBtnEdit::AddBorders(CSize size, const CGridStyle& style)
{
    return CGridEditControl::AddBorders(CSize(size.cx + m_nIndent + kGap + m_nButtonSize, size.cy), style);
}

CRect CBitmapBtnEdit::ButtonRect(const CRect& rectCell) const
{
    // Centres the button: a cell 20 high with a button of 12 leaves 8, so it starts 4 below the
    // top. In a lower cell the offset is 0 and the button is clipped at the cell's edge.
    const int nTop = rectCell.top + std::max(0, rectCell.Height() - m_nButtonSize) / 2;
    const int nLeft = rectCell.left + m_nIndent + kGap;
    const CRect button(nLeft, nTop, nLeft + m_nButtonSize, nTop + m_nButtonSize);
    CRect clipped;
    if (!clipped.IntersectRect(&button, &rectCell))
        return CRect(0, 0, 0, 0);
    return clipped;
}

void CBitmapBtnEdit::OnInitChildren(ROWCOL, ROWCOL, const CRect& rect)
{
    m_pButton->SetRect(ButtonRect(rect));
}

CRect CIndentEdit::GetCellRect(ROWCOL, ROWCOL, const CRect& rectItem, const CGridStyle*)
{
    CRect text(rectItem);
    if (m_nIndent != 0)
        text.left += m_nIndent + kExtra;
    return text;
}

CSize CIndentEdit::AddBorders(CSize size, const CGridStyle& style)
{
    if (m_nIndent != 0)
        size.cx += m_nIndent + kExtra;
    return CGridEditControl::AddBorders(size, style);
}
