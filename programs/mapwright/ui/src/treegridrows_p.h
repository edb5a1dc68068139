// The row operations the tree-grid window and the tree-grid view share:
// the row record kept in the row header cell, tree cells by depth, parent
// rows, subtrees, finding and selecting rows. Both classes delegate here,
// each passing its own grid core.
#pragma once

#include <gridkit/cgridcore.h>

#include <vector>

class CBitmapBtnEdit;
namespace blockwright {
class CIndentEdit;
}
using CIndentEdit = blockwright::CIndentEdit;

namespace treegridrows {

BOOL InRange(CGridCore& grid, ROWCOL nRow);
BOOL SetRowValue(CGridCore& grid, ROWCOL nRow, const CString& strValue);
CString GetRowValue(CGridCore& grid, ROWCOL nRow);
BOOL SetRowData(CGridCore& grid, ROWCOL nRow, void* pData);
void* GetRowData(CGridCore& grid, ROWCOL nRow);
// The expand or collapse button in the row's tree cell, or null.
CBitmapBtnEdit* RowButton(CGridCore& grid, ROWCOL nRow);

// User attributes of the row header cell, read from its looked-up style.
CString ReadAttr(CGridCore& grid, ROWCOL nRow, WORD nID);
long ReadLongAttr(CGridCore& grid, ROWCOL nRow, WORD nID);
void StoreAttr(CGridCore& grid, ROWCOL nRow, WORD nID, const CString& strValue);
void StoreLongAttr(CGridCore& grid, ROWCOL nRow, WORD nID, long nValue);
int RowLevel(CGridCore& grid, ROWCOL nRow);
ROWCOL ParentRow(CGridCore& grid, ROWCOL nRow);

void RebuildParentRows(CGridCore& grid);
long GetRootRow(CGridCore& grid, ROWCOL nRow);
BOOL GetChildRange(CGridCore& grid, ROWCOL nRow, BOOL bExpanded, ROWCOL& nFirst, ROWCOL& nLast);
BOOL SetTreeControl(CGridCore& grid, ROWCOL nRow, WORD nBaseID, int nLevelLimit);
long FindRowByValue(CGridCore& grid, const CString& strValue, bool bNoCase);
BOOL SelectRow(CGridCore& grid, ROWCOL nRow, BOOL bSelect, BOOL bAdd);
long GetSiblingIndex(CGridCore& grid, ROWCOL nRow, ROWCOL nParentRow);
void RegisterTreeControls(CGridCore& grid, int nLevelLimit, int nIndentStep, std::vector<CBitmapBtnEdit*>& expanded,
                          std::vector<CBitmapBtnEdit*>& collapsed, std::vector<CIndentEdit*>& indents);

} // namespace treegridrows
