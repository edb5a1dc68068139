// The attribute grid's cell editors: CBOEditControl (plain text),
// CBOComboBoxControl (a drop-down list of choices), CBitmapBtnEdit (the
// name cell of a row that can be expanded: indentation, a 14 x 14 expand or
// collapse button, then the text) and CIndentEdit (the name cell of a row
// without button: the text lines up with the button rows). One editor object
// serves every cell whose style names its control identifier; the grid
// owns it.
#pragma once

#include <bowrightgrids/bowrightgrids_export.h>

#include <gridkit/cgridcontrol.h>

namespace bowright {

class BOWRIGHTGRIDS_EXPORT CBOEditControl : public CGridEditControl {
public:
    CBOEditControl(CGridCore* pGrid, WORD nID) : CGridEditControl(pGrid, nID) {}
    const char* GetControlClass() const override { return "CBOEditControl"; }
};

class BOWRIGHTGRIDS_EXPORT CBOComboBoxControl : public CGridComboBox {
public:
    CBOComboBoxControl(CGridCore* pGrid, WORD nID) : CGridComboBox(pGrid, nID, CGridComboBox::Store::ListText) {}
    const char* GetControlClass() const override { return "CBOComboBoxControl"; }
};

class BOWRIGHTGRIDS_EXPORT CBitmapBtnEdit : public CBOEditControl {
public:
    static constexpr int kButtonWidth = 14;
    static constexpr int kButtonHeight = 14;
    static constexpr int kGap = 3;
    // bCollapsed: the control of collapsed rows (its button expands).
    CBitmapBtnEdit(CGridCore* pGrid, WORD nID, bool bCollapsed, int nIndent);

    bool IsCollapsed() const { return m_bCollapsed; }
    int GetIndent() const { return m_nIndent; }
    const char* GetControlClass() const override { return "CBitmapBtnEdit"; }
    CRect GetCellRect(ROWCOL nRow, ROWCOL nCol, const CRect& rectItem, const CGridStyle* pStyle) override;
    using CGridControl::GetCellRect;
    CSize AddBorders(CSize size, const CGridStyle& style) override;
    void OnInitChildren(ROWCOL nRow, ROWCOL nCol, const CRect& rect) override;
    // The button: the grid expands or collapses the row when the cell is in
    // the Name column.
    using CGridControl::OnClickedButton;
    void OnClickedButton(CGridChild* pChild) override;
    // Where the button sits in a cell rectangle.
    CRect ButtonRect(const CRect& rectCell) const;

private:
    CGridBitmapButtonChild* m_pButton;
    bool m_bCollapsed;
    int m_nIndent;
};

class BOWRIGHTGRIDS_EXPORT CIndentEdit : public CBOEditControl {
public:
    static constexpr int kButtonWidth = 14;
    CIndentEdit(CGridCore* pGrid, WORD nID, int nIndent) : CBOEditControl(pGrid, nID), m_nIndent(nIndent) {}

    int GetIndent() const { return m_nIndent; }
    const char* GetControlClass() const override { return "CIndentEdit"; }
    CRect GetCellRect(ROWCOL nRow, ROWCOL nCol, const CRect& rectItem, const CGridStyle* pStyle) override;
    using CGridControl::GetCellRect;
    CSize AddBorders(CSize size, const CGridStyle& style) override;

private:
    int m_nIndent;
};

} // namespace bowright
