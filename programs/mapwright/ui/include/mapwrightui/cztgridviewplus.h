// CZTGridViewPlus: the tree-grid rows of CZTGridWndPlus on a grid view. The
// same row record in the row header cell, the same tree cell controls of
// each depth and the same row operations; the selection is drawn as the
// grid kit draws it.
#pragma once

#include <mapwrightui/mapwrightui_export.h>
#include <mapwrightui/treegridids.h>

#include <utils/ztgridview.h>

#include <vector>

class CBitmapBtnEdit;
namespace blockwright {
class CIndentEdit;
}
using CIndentEdit = blockwright::CIndentEdit;

class MAPWRIGHTUI_EXPORT CZTGridViewPlus : public ZTGridView {
    DECLARE_DYNAMIC(CZTGridViewPlus)
public:
    CZTGridViewPlus();
    ~CZTGridViewPlus() override;

    // The row header cell's value and item data; false (nothing stored)
    // for row 0 and rows beyond the row count.
    virtual BOOL SetRowValue(ROWCOL nRow, const CString& strValue);
    virtual CString GetRowValue(ROWCOL nRow);
    virtual BOOL SetRowData(ROWCOL nRow, void* pData);
    virtual void* GetRowData(ROWCOL nRow);
    BOOL HasRowButton(ROWCOL nRow);
    BOOL IsRowExpanded(ROWCOL nRow);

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

    // As CZTGridWndPlus: parents from depths, roots, subtrees, tree cells
    // by depth, finding, selecting and sibling positions.
    BOOL RebuildParentRows();
    long GetRootRow(ROWCOL nRow);
    BOOL GetChildRange(ROWCOL nRow, ROWCOL& nFirst, ROWCOL& nLast);
    BOOL SetRowExpandedButton(ROWCOL nRow);
    BOOL SetRowCollapsedButton(ROWCOL nRow);
    BOOL SetRowLeafIndent(ROWCOL nRow);
    long FindRowByValue(const CString& strValue);
    BOOL SelectRow(ROWCOL nRow, BOOL bSelect, BOOL bAdd);
    BOOL SelectRowByValue(const CString& strValue, BOOL bSelect, BOOL bAdd);
    long GetSiblingIndex(ROWCOL nRow, ROWCOL nParentRow);
    void RegisterTreeControls();

    void OnGridInitialUpdate() override;

    int GetIndentStep() const { return m_nIndentStep; }
    int GetLevelLimit() const { return m_nLevelLimit; }

protected:
    int m_nIndentStep;
    int m_nLevelLimit;
    std::vector<CBitmapBtnEdit*> m_expandedButtons;
    std::vector<CBitmapBtnEdit*> m_collapsedButtons;
    std::vector<CIndentEdit*> m_indentControls;
};
