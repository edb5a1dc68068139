// CIndentEdit: an edit cell of the grid kit whose text is indented (by the
// indent plus 14 pixels when the indent is not 0).
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <gridkit/cgridcontrol.h>

namespace blockwright {

class BLOCKWRIGHTEDITOR_EXPORT CIndentEdit : public CGridEditControl {
public:
    static constexpr int EXTRA = 14;

    CIndentEdit(CGridCore* pGrid, WORD nID, int nIndent) : CGridEditControl(pGrid, nID), m_nIndent(nIndent) {}

    int GetIndent() const { return m_nIndent; }
    const char* GetControlClass() const override { return "CIndentEdit"; }
    using CGridControl::GetCellRect;
    CRect GetCellRect(ROWCOL nRow, ROWCOL nCol, const CRect& rectItem, const CGridStyle* pStyle) override;
    CSize AddBorders(CSize size, const CGridStyle& style) override;

private:
    int m_nIndent;
};

} // namespace blockwright
