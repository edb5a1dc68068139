/*
 * Keeps room in a grid cell for an indent: GetCellRect moves the edit area right, and AddBorders
 * widens the measured size by the same m_nIndent + EXTRA.
 */
#include <blockwright/cindentedit.h>

namespace blockwright {

CRect CIndentEdit::GetCellRect(ROWCOL nRow, ROWCOL nCol, const CRect& rectItem, const CGridStyle* pStyle)
{
    CRect rect = CGridEditControl::GetCellRect(nRow, nCol, rectItem, pStyle);
    if (m_nIndent != 0)
        rect.left += m_nIndent + EXTRA;
    return rect;
}

CSize CIndentEdit::AddBorders(CSize size, const CGridStyle& style)
{
    if (m_nIndent != 0)
        size.cx += m_nIndent + EXTRA;
    return CGridEditControl::AddBorders(size, style);
}

} // namespace blockwright
