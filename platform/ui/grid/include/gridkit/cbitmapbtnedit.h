// The cells of a tree drawn in a grid column: CBitmapBtnEdit (indentation,
// then the square expand or collapse button of a row with children, then
// the text) and CIndentEdit (indentation only, for a row without children:
// its text lines up with the text of the button rows). The button is a
// picture child placed kGap pixels after the indentation, centred in
// height and cut to the cell; a click on it goes to the grid as a click on
// the cell's button unless a derived control answers OnClickedButton. The
// button's picture is the owner's: LoadPicture reads it from the resources
// current at that time.
#pragma once

#include <gridkit/cgridcontrol.h>

class PLATFORMUI_EXPORT CBitmapBtnEdit : public CGridEditControl {
public:
    static constexpr int kGap = 3;
    static constexpr int kDefaultButtonSize = 16;

    // bCollapsed: the control of collapsed rows (its button expands).
    CBitmapBtnEdit(CGridCore* pGrid, WORD nID, bool bCollapsed, int nIndent, int nButtonSize = kDefaultButtonSize);

    bool IsCollapsed() const { return m_bCollapsed; }
    int GetIndent() const { return m_nIndent; }
    CGridBitmapButtonChild* GetButton() const { return m_pButton; }
    // False when the picture is not in the current resources.
    BOOL LoadPicture(UINT nIDBitmap) { return m_pButton->LoadBitmaps(nIDBitmap); }

    const char* GetControlClass() const override { return "CBitmapBtnEdit"; }
    // The text area: the cell less the indentation, the gap and the button.
    CRect GetCellRect(ROWCOL nRow, ROWCOL nCol, const CRect& rectItem, const CGridStyle* pStyle) override;
    using CGridControl::GetCellRect;
    CSize AddBorders(CSize size, const CGridStyle& style) override;
    void OnInitChildren(ROWCOL nRow, ROWCOL nCol, const CRect& rect) override;
    // Where the button sits in a cell rectangle (empty when it is cut away).
    CRect ButtonRect(const CRect& rectCell) const;

private:
    CGridBitmapButtonChild* m_pButton; // owned by the control's children
    bool m_bCollapsed;
    int m_nIndent;
    int m_nButtonSize;
};

// Indentation only: the text moves right by the indentation and kExtra
// pixels (not at all at indentation 0).
class PLATFORMUI_EXPORT CIndentEdit : public CGridEditControl {
public:
    static constexpr int kExtra = 14;

    CIndentEdit(CGridCore* pGrid, WORD nID, int nIndent) : CGridEditControl(pGrid, nID), m_nIndent(nIndent) {}

    int GetIndent() const { return m_nIndent; }
    const char* GetControlClass() const override { return "CIndentEdit"; }
    CRect GetCellRect(ROWCOL nRow, ROWCOL nCol, const CRect& rectItem, const CGridStyle* pStyle) override;
    using CGridControl::GetCellRect;
    CSize AddBorders(CSize size, const CGridStyle& style) override;

private:
    int m_nIndent;
};
