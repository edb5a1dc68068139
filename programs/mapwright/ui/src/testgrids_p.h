// What the test input grid (CTestSrcGrid) and the test result grid
// (CTestDestGrid) share: their colours, the type check, the rows of a
// business object's verb and attributes and of a container's entries, the
// saving of a top row's object, column fitting, the row menu and the path
// selection.
#pragma once

#include <afx/cstring.h>
#include <gridkit/cgridstyle.h>
#include <afx/crect.h>
#include <afx/wingdi.h>
#include <win/wintypes.h>

#include <functional>
#include <typeinfo>
#include <initializer_list>
#include <vector>

class BOAttrType;
class CBusObjBase;
class BusObjContainer;
class CMenu;
class CZTGridWndPlus;

namespace mapwright::testgrids {

inline constexpr COLORREF kGrey = RGB(231, 231, 231);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);
inline constexpr int kVerbTag = 5;
inline constexpr UINT kFitColumns = 7597;
inline constexpr UINT kExpand = 40054;
inline constexpr UINT kCollapse = 40055;
inline constexpr UINT kSaveTestData = 40051;
inline constexpr UINT kCopy = 57634;

// The type names a business object the server knows (while connected).
bool TypeExists(const CString& strType);
// A variable the grid shows a top row for: of exactly that kind (input or
// output) and of a type the server knows.
bool IsShownVariable(const CBusObjBase* pVar, const std::type_info& kind);
// The current cell's row; 0 without a current cell or out of range.
ROWCOL CurrentRow(CZTGridWndPlus& grid);
// A top row of the grid (in range, depth 0).
bool IsTopRow(CZTGridWndPlus& grid, ROWCOL nRow);

// Read-only grey static text.
void SetStaticCell(CZTGridWndPlus& grid, ROWCOL nRow, ROWCOL nCol, const CString& strText);
// The tree cell of a row: read-only grey text.
void SetTreeCell(CZTGridWndPlus& grid, ROWCOL nRow, const CString& strText);
// The tree cell of a verb row: the verb caption in italic blue, over the
// first two columns, with the type "String" below it.
void SetVerbLabelCells(CZTGridWndPlus& grid, ROWCOL nRow);
// An attribute's type, with the cardinality of a multiple one.
CString AttrTypeText(const BOAttrType& desc);
// The text of a simple attribute value; empty for none or the blank value.
CString AttrValueText(const void* pValue);
// The texts of a container entry row: "parent [i]" and the identifier "parent[i]".
CString EntryLabel(CZTGridWndPlus& grid, ROWCOL nParent, int nIndex);
CString EntryValue(CZTGridWndPlus& grid, ROWCOL nParent, int nIndex);

// The indexes of a container's entries that hold an object.
std::vector<int> ContainerEntries(const BusObjContainer& container);
// The verb row (-1) and one per attribute.
std::vector<int> VerbAndAttrIndexes(int nCount);
// Inserts one child row after the row for each attribute index, with its
// depth, parent and index, refreshes each through refresh and rebuilds the
// parent rows.
void InsertChildRows(CZTGridWndPlus& grid, ROWCOL nRow, const std::vector<int>& indexes,
                     const std::function<void(ROWCOL)>& refresh);

// Writes the top row's object to the file; false when nothing was written.
BOOL SaveTopRowTo(CZTGridWndPlus& grid, ROWCOL nRow, const CString& strPath);
// The save dialog for a top row's object; false when the row has none or
// the dialog was cancelled.
bool AskSavePath(CZTGridWndPlus& grid, ROWCOL nRow, CString& strPath);

// Columns 1 to n as shares of the grid's width (the last one pixel
// narrower); false while the grid has no width.
BOOL FitColumnShares(CZTGridWndPlus& grid, std::initializer_list<double> shares);
// Shows the pop-up at the client point.
void TrackRowMenu(CZTGridWndPlus& grid, CMenu& popup, CPoint pt);
// The point lies outside the grid's cells.
bool IsOutsideCells(CZTGridWndPlus& grid, CPoint pt);
// The row whose value is the path, expanding through expand the rows on
// the way whose value begins it; 0 when none.
ROWCOL FindPathRow(CZTGridWndPlus& grid, const CString& strPath, const std::function<void(ROWCOL)>& expand);

} // namespace mapwright::testgrids
