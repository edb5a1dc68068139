/*
 * Lays out edit cells that give up part of their width to a picture. GetCellRect takes a strip off
 * the left of the text, AddBorders adds the same strip to the wanted size, and OnInitChildren puts
 * the picture button, made in the constructor, into it. The three must use the same widths, or the
 * text is cut or runs into the picture. NewTreeButtonEdit instead sets up the grid kit's own
 * control and chooses its picture.
 */
#include <suitetreegrid/cgridcelleditctrls.h>

#include "suitetreegridres.h"
#include "treegrid_p.h"

#include <utils/resourcedll.h>

#include <algorithm>
#include <optional>

namespace {

// The gap between the picture and the text, and before the picture.
constexpr int kBitmapGap = 3;

// Runs in the constructors' initialiser lists, where the CGridEditControl base is already complete
// and can take the child.
CGridBitmapButtonChild* AddBitmapChild(CGridControl* pControl, UINT nIDBitmap)
{
    auto* pChild = new CGridBitmapButtonChild(pControl);
    pChild->LoadBitmaps(nIDBitmap);
    pControl->AddChild(pChild);
    return pChild;
}

CRect ShiftedLeft(const CRect& rect, int nShift)
{
    CRect text(rect);
    text.left += nShift;
    return text;
}

} // namespace

// A cell 20 high at (0, 0) with indentation 10 puts a 16 x 16 picture at left 13, top 2 (half of
// the 4 spare pixels). Its right edge, 29, is where the text of CBitmapIndentEdit begins: 10 + 16
// + 3.
CRect IndentedBitmapRect(const CRect& rectCell, int nIndent, int nWidth, int nHeight)
{
    const int nFree = std::max(0, rectCell.Height() - nHeight);
    const int nOffset = nFree / 2;
    const int nLeft = rectCell.left + nIndent + kBitmapGap;
    CRect rect(nLeft, rectCell.top + nOffset, nLeft + nWidth, rectCell.top + nOffset + nHeight);
    CRect clipped;
    if (!clipped.IntersectRect(&rect, &rectCell))
        return CRect(0, 0, 0, 0);
    return clipped;
}

// ---------------------------------------------------------------------------

CBitmapBtnEdit* NewTreeButtonEdit(CGridCore* pGrid, WORD nID, bool bCollapsed, int nIndent)
{
    auto* pControl = new CBitmapBtnEdit(pGrid, nID, bCollapsed, nIndent);
    const UINT nIDBitmap = bCollapsed ? IDB_TREEGRID_COLLAPSED : IDB_TREEGRID_EXPANDED;
    // The library's own resources, the current ones when those could not be loaded.
    std::optional<CResSwap> swap;
    // The optional lives to the end of the function, so the swap is still in force when
    // LoadPicture runs.
    if (const HINSTANCE hResources = treegrid::GetResourceModule())
        swap.emplace(hResources);
    pControl->LoadPicture(nIDBitmap);
    return pControl;
}

// ---------------------------------------------------------------------------

CBitmapEdit::CBitmapEdit(CGridCore* pGrid, WORD nID, UINT nIDBitmap)
    : CGridEditControl(pGrid, nID),
      m_pButton(AddBitmapChild(this, nIDBitmap))
{}

CRect CBitmapEdit::GetCellRect(ROWCOL, ROWCOL, const CRect& rectItem, const CGridStyle*)
{
    return ShiftedLeft(rectItem, m_nBitmapWidth + kBitmapGap);
}

CSize CBitmapEdit::AddBorders(CSize size, const CGridStyle& style)
{
    return CGridEditControl::AddBorders(CSize(size.cx + m_nBitmapWidth + kBitmapGap, size.cy), style);
}

void CBitmapEdit::OnInitChildren(ROWCOL, ROWCOL, const CRect& rect)
{
    m_pButton->SetRect(IndentedBitmapRect(rect, 0, m_nBitmapWidth, m_nBitmapHeight));
}

void CBitmapEdit::OnClickedButton(CGridChild*) {}

// ---------------------------------------------------------------------------

CBitmapIndentEdit::CBitmapIndentEdit(CGridCore* pGrid, WORD nID, UINT nIDBitmap, int nIndent)
    : CGridEditControl(pGrid, nID),
      m_pButton(AddBitmapChild(this, nIDBitmap)),
      m_nIndent(nIndent)
{}

CRect CBitmapIndentEdit::GetCellRect(ROWCOL, ROWCOL, const CRect& rectItem, const CGridStyle*)
{
    return ShiftedLeft(rectItem, m_nIndent + m_nBitmapWidth + kBitmapGap);
}

CSize CBitmapIndentEdit::AddBorders(CSize size, const CGridStyle& style)
{
    // The same width as GetCellRect takes away; at indentation 20 both are 39.
    return CGridEditControl::AddBorders(CSize(size.cx + m_nIndent + m_nBitmapWidth + kBitmapGap, size.cy), style);
}

void CBitmapIndentEdit::OnInitChildren(ROWCOL, ROWCOL, const CRect& rect)
{
    m_pButton->SetRect(IndentedBitmapRect(rect, m_nIndent, m_nBitmapWidth, m_nBitmapHeight));
}
