// CZTGridWndPlus: a grid window whose rows form a tree. Each row keeps a
// small record in its row header cell (display value, item data, depth,
// parent row, container flag, path, attribute index, tag), and its first
// data column holds the tree cell: the indentation of the row's depth and,
// for a row with children, its expand or collapse button. The derived grids
// decide what the record means and build the tree with these operations.
#pragma once

#include <mapwrightui/mapwrightui_export.h>

#include <mapwrightui/treegridids.h>
#include <utils/ztgrid.h>

#include <vector>

class CBitmapBtnEdit;
namespace blockwright {
class CIndentEdit;
}
using CIndentEdit = blockwright::CIndentEdit;

class MAPWRIGHTUI_EXPORT CZTGridWndPlus : public ZTGrid {
    DECLARE_DYNAMIC(CZTGridWndPlus)
public:
    CZTGridWndPlus();
    ~CZTGridWndPlus() override;

    // The row header cell's value and item data; false (nothing stored)
    // for row 0 and rows beyond the row count.
    virtual BOOL SetRowValue(ROWCOL nRow, const CString& strValue);
    virtual CString GetRowValue(ROWCOL nRow);
    virtual BOOL SetRowData(ROWCOL nRow, void* pData);
    virtual void* GetRowData(ROWCOL nRow);
    // Whether the row's tree cell holds an expand or collapse button, and
    // whether that button is the expanded one.
    virtual BOOL HasRowButton(ROWCOL nRow);
    virtual BOOL IsRowExpanded(ROWCOL nRow);

    int GetRowLevel(ROWCOL nRow);
    void SetRowLevel(ROWCOL nRow, int nLevel);
    ROWCOL GetParentRow(ROWCOL nRow);
    void SetParentRow(ROWCOL nRow, ROWCOL nParentRow);
    BOOL IsRowContainer(ROWCOL nRow);
    void SetRowContainer(ROWCOL nRow, BOOL bContainer);
    CString GetRowPath(ROWCOL nRow);
    BOOL SetRowPath(ROWCOL nRow, const CString& strPath);
    int GetRowAttrIndex(ROWCOL nRow);
    void SetRowAttrIndex(ROWCOL nRow, int nIndex);
    int GetRowTag(ROWCOL nRow);
    void SetRowTag(ROWCOL nRow, int nTag);

    void SetRowInfo(ROWCOL nRow, const CString& strValue, const CString& strPath, ROWCOL nParentRow, int nLevel,
                    BOOL bContainer, void* pData);
    void GetRowInfo(ROWCOL nRow, CString& strValue, CString& strPath, ROWCOL& nParentRow, int& nLevel, BOOL& bContainer,
                    void*& pData);

    // Recomputes every row's parent row from the depths (rows follow their
    // parents); always true.
    BOOL RebuildParentRows();
    // The top-level ancestor of the row; -1 when its parent chain breaks.
    long GetRootRow(ROWCOL nRow);
    // The rows below an expanded row that belong to its subtree (first to
    // last; last == row when there are none); for a row that is not
    // expanded both are the row. The result is the expanded state.
    BOOL GetChildRange(ROWCOL nRow, ROWCOL& nFirst, ROWCOL& nLast);
    // Give the row's tree cell the control of its depth; false (nothing
    // changed) when the depth is not below the depth limit.
    BOOL SetRowExpandedButton(ROWCOL nRow);
    BOOL SetRowCollapsedButton(ROWCOL nRow);
    BOOL SetRowLeafIndent(ROWCOL nRow);
    // The first row whose display value equals the text exactly; -1 when none.
    long FindRowByValue(const CString& strValue);
    // Scrolls the row into view and selects (or deselects) its cells; with
    // bAdd the rows selected before stay selected. Always true.
    BOOL SelectRow(ROWCOL nRow, BOOL bSelect, BOOL bAdd);
    // SelectRow on the first row whose display value equals the text in any
    // case; false when there is none.
    BOOL SelectRowByValue(const CString& strValue, BOOL bSelect, BOOL bAdd);
    // The position of the row among the rows after the parent up to it that
    // share its depth, counted from 0; -1 for rows out of range.
    long GetSiblingIndex(ROWCOL nRow, ROWCOL nParentRow);
    // Creates and registers the tree cell controls of every depth.
    void RegisterTreeControls();

    void OnGridInitialUpdate() override;
    // Selected cells are drawn dark blue with white text.
    void OnGetDrawStyle(ROWCOL nRow, ROWCOL nCol, CGridStyle& style) override;
    BOOL HighlightsSelection() const override { return FALSE; }

    int GetIndentStep() const { return m_nIndentStep; }
    int GetLevelLimit() const { return m_nLevelLimit; }

protected:
    int m_nIndentStep;
    int m_nLevelLimit;
    std::vector<CBitmapBtnEdit*> m_expandedButtons;
    std::vector<CBitmapBtnEdit*> m_collapsedButtons;
    std::vector<CIndentEdit*> m_indentControls;

    DECLARE_MESSAGE_MAP()
};
