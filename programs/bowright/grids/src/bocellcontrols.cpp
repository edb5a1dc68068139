/*
 * Gives the button in a name cell its expand or collapse picture and turns a click into
 * ToggleExpandAt on the grid.
 */
#include <bowrightgrids/bocellcontrols.h>

#include <bowrightgrids/attrrows.h>
#include <bowrightgrids/cattrgridctrl.h>

#include "bowrightgridsres.h"
#include "grids_p.h"

#include <gridkit/cgridcore.h>

namespace bowright {

CBitmapBtnEdit::CBitmapBtnEdit(CGridCore* pGrid, WORD nID, bool bCollapsed, int nIndent)
    : ::CBitmapBtnEdit(pGrid, nID, bCollapsed, nIndent, kButtonSize)
{
    const CGridsResources scope;
    LoadPicture(bCollapsed ? IDB_ATTR_EXPAND : IDB_ATTR_COLLAPSE);
}

void CBitmapBtnEdit::OnClickedButton(CGridChild*)
{
    auto* grid = dynamic_cast<CAttrGridCtrl*>(Grid());
    if (grid == nullptr)
        return;
    // The clicked cell is made current first, and the cell that is current afterwards decides: the
    // toggle runs only if it lies in the name column.
    grid->SetCurrentCell(GetRow(), GetCol());
    ROWCOL row = 0;
    ROWCOL col = 0;
    if (grid->GetCurrentCell(row, col) && static_cast<int>(col) == ColumnIndex(kColName))
        grid->ToggleExpandAt(row, col);
}

} // namespace bowright
