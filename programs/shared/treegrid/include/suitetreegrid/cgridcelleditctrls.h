// The grid cell controls that show a tree or a picture inside a text cell:
// the grid kit's CBitmapBtnEdit (indentation, then the expand or collapse
// button of a tree row) with the library's pictures, the kit's CIndentEdit
// (indentation only, for rows without children), CBitmapIndentEdit (indentation, then a picture button the grid answers)
// and CBitmapEdit (a picture before the text; clicks on it do nothing).
// Each is an edit cell that moves its text to the right to make room and
// places its 16 x 16 picture in the room it freed. A grid registers one
// instance per depth and picture it needs; the grid owns them. The pictures
// of CBitmapEdit and CBitmapIndentEdit are the caller's, loaded from the
// resources current when the control is made.
#pragma once

#include <suitetreegrid/suitetreegrid_export.h>

#include <gridkit/cbitmapbtnedit.h>
#include <gridkit/cgridcontrol.h>

// The tree grid's button control of a row at indentation nIndent: the
// grid kit's, its picture the library's own boxed plus (collapsed) or boxed
// minus (expanded).
SUITETREEGRID_EXPORT CBitmapBtnEdit* NewTreeButtonEdit(CGridCore* pGrid, WORD nID, bool bCollapsed, int nIndent);

class SUITETREEGRID_EXPORT CBitmapEdit : public CGridEditControl {
public:
    CBitmapEdit(CGridCore* pGrid, WORD nID, UINT nIDBitmap);

    const char* GetControlClass() const override { return "CBitmapEdit"; }
    CRect GetCellRect(ROWCOL nRow, ROWCOL nCol, const CRect& rectItem, const CGridStyle* pStyle) override;
    using CGridControl::GetCellRect;
    CSize AddBorders(CSize size, const CGridStyle& style) override;
    void OnInitChildren(ROWCOL nRow, ROWCOL nCol, const CRect& rect) override;
    // The picture is no button: a click on it does nothing.
    using CGridControl::OnClickedButton;
    void OnClickedButton(CGridChild* pChild) override;

private:
    int m_nBitmapWidth = 16;
    int m_nBitmapHeight = 16;
    CGridBitmapButtonChild* m_pButton;
};

class SUITETREEGRID_EXPORT CBitmapIndentEdit : public CGridEditControl {
public:
    CBitmapIndentEdit(CGridCore* pGrid, WORD nID, UINT nIDBitmap, int nIndent);

    int GetIndent() const { return m_nIndent; }
    const char* GetControlClass() const override { return "CBitmapIndentEdit"; }
    CRect GetCellRect(ROWCOL nRow, ROWCOL nCol, const CRect& rectItem, const CGridStyle* pStyle) override;
    using CGridControl::GetCellRect;
    CSize AddBorders(CSize size, const CGridStyle& style) override;
    void OnInitChildren(ROWCOL nRow, ROWCOL nCol, const CRect& rect) override;

private:
    CGridBitmapButtonChild* m_pButton;
    int m_nBitmapWidth = 16;
    int m_nBitmapHeight = 16;
    int m_nIndent;
};

// Where a 16 x 16 picture of an indented cell control sits in the cell
// rectangle: after the indentation and 3 pixels, centred in height (at the
// top of a lower cell), cut to the cell.
SUITETREEGRID_EXPORT CRect IndentedBitmapRect(const CRect& rectCell, int nIndent, int nWidth, int nHeight);
