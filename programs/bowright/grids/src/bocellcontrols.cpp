#include <bowrightgrids/bocellcontrols.h>

#include <bowrightgrids/attrrows.h>
#include <bowrightgrids/cattrgridctrl.h>

#include "bowrightgridsres.h"
#include "grids_p.h"

#include <gridkit/cgridcore.h>

#include <algorithm>

namespace bowright {

CBitmapBtnEdit::CBitmapBtnEdit(CGridCore* pGrid, WORD nID, bool bCollapsed, int nIndent)
    : CBOEditControl(pGrid, nID),
      m_pButton(new CGridBitmapButtonChild(this)),
      m_bCollapsed(bCollapsed),
      m_nIndent(nIndent)
{
    const CGridsResources scope;
    m_pButton->LoadBitmaps(bCollapsed ? IDB_ATTR_EXPAND : IDB_ATTR_COLLAPSE);
    AddChild(m_pButton);
}

CRect CBitmapBtnEdit::GetCellRect(ROWCOL, ROWCOL, const CRect& rectItem, const CGridStyle*)
{
    CRect text(rectItem);
    text.left += m_nIndent + kButtonWidth + kGap;
    return text;
}

CSize CBitmapBtnEdit::AddBorders(CSize size, const CGridStyle& style)
{
    return CBOEditControl::AddBorders(CSize(size.cx + m_nIndent + kButtonWidth + kGap, size.cy), style);
}

CRect CBitmapBtnEdit::ButtonRect(const CRect& rectCell) const
{
    const int offset = std::max(0, (rectCell.Height() - kButtonHeight) / 2);
    const int left = rectCell.left + m_nIndent + kGap;
    const CRect button(left, rectCell.top + offset, left + kButtonWidth, rectCell.top + offset + kButtonHeight);
    CRect clipped;
    if (!clipped.IntersectRect(&button, &rectCell))
        return CRect(0, 0, 0, 0);
    return clipped;
}

void CBitmapBtnEdit::OnInitChildren(ROWCOL, ROWCOL, const CRect& rect)
{
    m_pButton->SetRect(ButtonRect(rect));
}

void CBitmapBtnEdit::OnClickedButton(CGridChild*)
{
    auto* grid = dynamic_cast<CAttrGridCtrl*>(Grid());
    if (grid == nullptr)
        return;
    grid->SetCurrentCell(GetRow(), GetCol());
    ROWCOL row = 0;
    ROWCOL col = 0;
    if (grid->GetCurrentCell(row, col) && static_cast<int>(col) == ColumnIndex(kColName))
        grid->ToggleExpandAt(row, col);
}

CRect CIndentEdit::GetCellRect(ROWCOL, ROWCOL, const CRect& rectItem, const CGridStyle*)
{
    CRect text(rectItem);
    if (m_nIndent != 0)
        text.left += m_nIndent + kButtonWidth;
    return text;
}

CSize CIndentEdit::AddBorders(CSize size, const CGridStyle& style)
{
    if (m_nIndent != 0)
        size.cx += m_nIndent + kButtonWidth;
    return CBOEditControl::AddBorders(size, style);
}

} // namespace bowright
