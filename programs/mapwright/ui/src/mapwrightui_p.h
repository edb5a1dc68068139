// What the business object grids and the business object tree view share
// inside MapwrightUi: their resource library, its texts and boxes.
#pragma once

#include <utils/resmodule.h>

#include <afx/crect.h>
#include <afx/cstring.h>
#include <gridkit/cgridstyle.h>
#include <win/wintypes.h>

#include <functional>

class CMenu;
class CWnd;

namespace mapwright {

// MapwrightUi's resource library.
inline constexpr CResModule kUiResources("MapwrightUiRes.dll");

// Its handle (null when it could not be loaded).
inline constexpr auto GetUiResourceModule = ResHandle<kUiResources>;
// A text of MapwrightUiRes, else of the libraries the program loaded.
inline constexpr auto LoadUiString = ResString<kUiResources>;
// The text with the argument as insert %1.
inline CString FormatUiString(UINT nId, const CString& strArg)
{
    return kUiResources.Format(nId, {strArg});
}
// A box with the text and the program title as caption; the button pressed.
int UiMessageBox(CWnd* pWnd, const CString& strText, UINT nStyle);
// Loads a menu of MapwrightUiRes.
bool LoadUiMenu(CMenu& menu, UINT nId);

} // namespace mapwright

class CTreeComboCtrl;
class COperationBase;
class COleDataObject;

namespace mapwright {

class CBusObjWnd;
class CMapwrightDoc;

// The operation cells of the destination and temporary grids (columns 3
// and 4): the tree combo with the operation's text, its font and colour,
// and the comment; the operation tree and the choice applied from it.
namespace busobjops {

// The text of the operation cell: set value and submap with their
// strings, any other kind its name.
CString OperationText(const COperationBase* pOperation);
// Fills columns 3 and 4 of the row for the operation (null: none).
void SetOperationCells(CBusObjWnd& grid, ROWCOL nRow, const COperationBase* pOperation, bool bBreakpoint);
// Fills the operation tree of the row's cell: the destination's items, or
// with bTemporary the temporary attribute's. -1 without a tree or a
// connection, 0 when the identifier names no attribute, else 1.
LRESULT FillOperationTree(CBusObjWnd& grid, ROWCOL nRow, CTreeComboCtrl* pTree, bool bTemporary);
// Applies the tree's chosen item to the row; the result as WM_TC_CHOSEN answers.
LRESULT ApplyOperationChoice(CBusObjWnd& grid, ROWCOL nRow, CTreeComboCtrl* pTree, bool bTemporary);
// Starting to edit the comment of an attribute no operation writes: a
// custom operation without sources is made for it; false when the
// destination path cannot be built.
bool EnsureCommentOperation(CBusObjWnd& grid, ROWCOL nRow);
// Tells the canvas view (when there is one).
void Notify(CBusObjWnd& grid, int nKind, int nNumber, const CString& strText);

// The four columns' headers and the controls of the operation and comment
// columns.
void InitOperationColumns(CBusObjWnd& grid);
// Columns 1 to 4: 0.3, 0.2, 0.3 and 0.2 of the width (the last less a
// pixel); nothing for no width.
void SetOperationColumnWidths(CBusObjWnd& grid, int nWidth);
// A click in the grid: the canvas's windows and links are no longer selected.
void ClearCanvasSelection(CBusObjWnd& grid);
// The point hits no cell or header.
bool IsOutsideCells(CBusObjWnd& grid, CPoint pt);
// The operation menu of the destination at the cursor.
void TrackOperationMenu(CMapwrightDoc& doc, const CString& strDest);
// The drop kind over the point: none for another format, a row refuses
// turns away, or a row the drag started from.
DWORD DragOverRow(CBusObjWnd& grid, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point,
                  const std::function<bool(ROWCOL)>& refuses);
// Dropped source rows become the operation of the destination row under
// the point (asked before one replaces another); a drop onto itself is
// told, one on a row refuses turns away is left.
BOOL DropOntoRow(CBusObjWnd& grid, COleDataObject* pDataObject, DWORD dropEffect, CPoint point,
                 const std::function<bool(ROWCOL)>& refuses);

} // namespace busobjops
} // namespace mapwright
