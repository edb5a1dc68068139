#include <blockwright/cbitmapbtnedit.h>

#include <blockwright/editorresources.h>

#include <algorithm>

#include "../../res/blockwrightres.h"

namespace blockwright {

CBitmapBtnEdit::CBitmapBtnEdit(CGridCore* pGrid, WORD nID, bool bOpen, int nIndent)
    : CGridEditControl(pGrid, nID),
      m_pButton(new CGridBitmapButtonChild(this)),
      m_bOpen(bOpen),
      m_nIndent(nIndent)
{
    AddChild(m_pButton);
    const CEditorResourceScope resources;
    m_pButton->LoadBitmaps(bOpen ? IDB_AE_OPENBUTTON : IDB_AE_CLOSEBUTTON);
}

CRect CBitmapBtnEdit::GetCellRect(ROWCOL nRow, ROWCOL nCol, const CRect& rectItem, const CGridStyle* pStyle)
{
    CRect rect = CGridEditControl::GetCellRect(nRow, nCol, rectItem, pStyle);
    rect.left += m_nIndent + m_nButtonWidth + BUTTON_GAP;
    return rect;
}

CSize CBitmapBtnEdit::AddBorders(CSize size, const CGridStyle& style)
{
    const CSize base =
        CGridEditControl::AddBorders(CSize(size.cx + m_nIndent + m_nButtonWidth + BUTTON_GAP, size.cy), style);
    return CSize(base.cx, size.cy);
}

CRect CBitmapBtnEdit::GetButtonRect(const CRect& rect) const
{
    const int left = rect.left + m_nIndent + BUTTON_GAP;
    const int freeHeight = std::max(0, static_cast<int>(rect.Height()) - m_nButtonHeight);
    const int top = rect.top + freeHeight / 2;
    CRect button(left, top, left + m_nButtonWidth, top + m_nButtonHeight);
    CRect clipped;
    clipped.IntersectRect(&button, &rect);
    return clipped;
}

void CBitmapBtnEdit::OnInitChildren(ROWCOL, ROWCOL, const CRect& rect)
{
    m_pButton->SetRect(GetButtonRect(rect));
}

} // namespace blockwright
