// CGridPortVerb: the grid of the node-property dialog in which a service
// call's port and verb are chosen, once for the regular call and once for
// the compensating one. A row per port of the template (its name in column
// 0), a column per verb of the template's ports; each cell reads
// "Regular", "Compensation", "Reg & Comp" or nothing. The cells are never
// typed in; a double click takes the cell as the regular choice.
#pragma once

#include <flowconvertapp/flowconvertapp_export.h>

#include <utils/ztgrid.h>

#include <afx/cstring.h>

#include <functional>
#include <vector>

namespace flowconvert {

class FLOWCONVERTAPP_EXPORT CGridPortVerb : public ZTGrid {
public:
    CGridPortVerb();
    ~CGridPortVerb() override;

    // The marks of the cells.
    static constexpr const char* kMarkRegular = "Regular";
    static constexpr const char* kMarkCompensation = "Compensation";
    static constexpr const char* kMarkBoth = "Reg & Comp";

    // Set up once, when the dialog is made.
    void Setup();
    // A row per port, a column per verb, every cell empty; then read only.
    void FillPorts(const std::vector<CString>& ports, const std::vector<CString>& verbs);
    // Each cell marked by the two choices (exact comparisons); a cell is
    // rewritten only when its text changes. Returns the cells rewritten.
    int MarkVerbs(const CString& strRegPort, const CString& strRegVerb, const CString& strCmpPort,
                  const CString& strCmpVerb);
    // The current cell's port, verb and mark; false (the port empty) when
    // the grid has no rows or no cell is current.
    bool GetSelectedCell(CString& strPort, CString& strVerb, CString& strMark);
    // What a double click on a cell runs (the dialog's take-as-regular).
    void SetOnDoubleClick(std::function<void()> onDoubleClick) { m_onDoubleClick = std::move(onDoubleClick); }

protected:
    BOOL OnLButtonDblClkRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;

private:
    std::function<void()> m_onDoubleClick;
};

} // namespace flowconvert
