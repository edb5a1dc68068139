// CBitmapBtnEdit: an edit cell of the grid kit with a small picture button
// at its left, after an indent; the cell's text begins right behind the
// button. The picture is a boxed plus sign while the open flag is set, a
// boxed minus sign otherwise. A click on the button reaches the grid as a
// click on the cell's button; the cell does nothing with it itself.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <gridkit/cgridcontrol.h>

namespace blockwright {

class BLOCKWRIGHTEDITOR_EXPORT CBitmapBtnEdit : public CGridEditControl {
public:
    static constexpr int BUTTON_WIDTH = 16;
    static constexpr int BUTTON_HEIGHT = 16;
    static constexpr int BUTTON_GAP = 3;

    CBitmapBtnEdit(CGridCore* pGrid, WORD nID, bool bOpen, int nIndent);

    bool IsOpen() const { return m_bOpen; }
    int GetIndent() const { return m_nIndent; }
    CGridBitmapButtonChild* GetButton() const { return m_pButton; }

    const char* GetControlClass() const override { return "CBitmapBtnEdit"; }
    using CGridControl::GetCellRect;
    // The text area: the cell less the indent, the button and the gap.
    CRect GetCellRect(ROWCOL nRow, ROWCOL nCol, const CRect& rectItem, const CGridStyle* pStyle) override;
    CSize AddBorders(CSize size, const CGridStyle& style) override;
    // The button, centred vertically, clipped to the cell.
    void OnInitChildren(ROWCOL nRow, ROWCOL nCol, const CRect& rect) override;
    // Where the button goes in a cell rectangle.
    CRect GetButtonRect(const CRect& rect) const;

private:
    CGridBitmapButtonChild* m_pButton; // owned by the cell's children
    bool m_bOpen;
    int m_nButtonWidth = BUTTON_WIDTH;
    int m_nButtonHeight = BUTTON_HEIGHT;
    int m_nIndent;
};

} // namespace blockwright
