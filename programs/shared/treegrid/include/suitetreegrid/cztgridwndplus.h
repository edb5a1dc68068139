// CZTGridWndPlus: a grid window whose rows form a tree. Each row keeps a
// small record in its row header cell (value text, item data, depth,
// parent row, container flag or row flag, path, attribute index, tag), and
// its first data column holds the tree cell: the indentation of the row's
// depth and, for a row with children, its expand or collapse button. The
// derived grids decide what the record means and build the tree with these
// operations. What the programs' grids differ in is chosen with Options.
#pragma once

#include <suitetreegrid/suitetreegrid_export.h>

#include <suitetreegrid/treegridids.h>
#include <utils/ztgridcommon.h>

#include <vector>

class CBitmapBtnEdit;
class CIndentEdit;

class SUITETREEGRID_EXPORT CZTGridWndPlus : public CZTGridCommon {
    DECLARE_DYNAMIC(CZTGridWndPlus)
public:
    // Where the row's value text is kept in its row header cell.
    enum class RowValueStore {
        HeaderValue, // the cell's value: the text the row header shows
        ChoiceList,  // the cell's choice list: kept with the row, never shown
    };
    // How cut, paste and clear treat the grid's cells.
    enum class ClipboardRules {
        Grid,            // the suite grid's own (ZTGrid)
        ProtectReadOnly, // CZTGridCommon's: protected cells are left alone
    };
    struct Options {
        RowValueStore rowValue = RowValueStore::HeaderValue;
        ClipboardRules clipboard = ClipboardRules::Grid;
    };

    CZTGridWndPlus();
    explicit CZTGridWndPlus(const Options& options);
    ~CZTGridWndPlus() override;

    // The row header cell's value text and item data; false (nothing
    // stored) for row 0 and rows beyond the row count.
    virtual BOOL SetRowValue(ROWCOL nRow, const CString& strValue);
    virtual CString GetRowValue(ROWCOL nRow);
    virtual BOOL SetRowData(ROWCOL nRow, void* pData);
    virtual void* GetRowData(ROWCOL nRow);
    // Whether the row's tree cell holds an expand or collapse button, and
    // whether that button is the expanded one.
    virtual BOOL HasRowButton(ROWCOL nRow);
    virtual BOOL IsRowExpanded(ROWCOL nRow);

    // The user attributes of the row header cell; a missing one reads as
    // 0, false or empty.
    int GetRowLevel(ROWCOL nRow);
    void SetRowLevel(ROWCOL nRow, int nLevel);
    ROWCOL GetParentRow(ROWCOL nRow);
    void SetParentRow(ROWCOL nRow, ROWCOL nParentRow);
    // Attribute 317 read either as the text "true" / "false" (container)
    // or as a whole number (row flag): a grid uses one of the two.
    BOOL IsRowContainer(ROWCOL nRow);
    void SetRowContainer(ROWCOL nRow, BOOL bContainer);
    int GetRowFlag(ROWCOL nRow);
    void SetRowFlag(ROWCOL nRow, int nFlag);
    CString GetRowPath(ROWCOL nRow);
    BOOL SetRowPath(ROWCOL nRow, const CString& strPath);
    int GetRowAttrIndex(ROWCOL nRow);
    void SetRowAttrIndex(ROWCOL nRow, int nIndex);
    int GetRowTag(ROWCOL nRow);
    void SetRowTag(ROWCOL nRow, int nTag);

    // The record with a path and a container flag.
    void SetRowInfo(ROWCOL nRow, const CString& strValue, const CString& strPath, ROWCOL nParentRow, int nLevel,
                    BOOL bContainer, void* pData);
    void GetRowInfo(ROWCOL nRow, CString& strValue, CString& strPath, ROWCOL& nParentRow, int& nLevel, BOOL& bContainer,
                    void*& pData);
    // The record with a row flag.
    void SetRowInfo(ROWCOL nRow, const CString& strValue, ROWCOL nParentRow, int nLevel, void* pData, int nFlag);
    struct RowInfo {
        CString value;
        ROWCOL parent = 0;
        int level = 0;
        void* data = nullptr;
        int flag = 0;
    };
    RowInfo GetRowInfo(ROWCOL nRow);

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
    // The first row whose value text equals the text exactly; -1 when none.
    long FindRowByValue(const CString& strValue);
    // Scrolls the row into view and selects (or deselects) its cells; with
    // bAdd the rows selected before stay selected. Always true.
    BOOL SelectRow(ROWCOL nRow, BOOL bSelect, BOOL bAdd);
    // SelectRow on the first row whose value text equals the text in any
    // case; false when there is none.
    BOOL SelectRowByValue(const CString& strValue, BOOL bSelect, BOOL bAdd);
    // The position of the row among the rows after the parent up to it that
    // share its depth, counted from 0; -1 for rows out of range.
    long GetSiblingIndex(ROWCOL nRow, ROWCOL nParentRow);
    // Creates and registers the tree cell controls of every depth.
    void RegisterTreeControls();

    // ZTGrid's initial update, the kit's undo off, the tree cell controls.
    void OnGridInitialUpdate() override;
    // Selected cells are drawn dark blue with white text.
    void OnGetDrawStyle(ROWCOL nRow, ROWCOL nCol, CGridStyle& style) override;
    BOOL HighlightsSelection() const override { return FALSE; }
    BOOL PasteTextFromBuffer(const char* psz, DWORD size, const CGridRange& target) override;
    BOOL CutRange(CGridRangeList& selection, BOOL bStyleOrValue = FALSE) override;
    BOOL ClearCells(CGridRangeList& selection, BOOL bStyleOrValue = FALSE) override;

    int GetIndentStep() const { return m_nIndentStep; }
    int GetLevelLimit() const { return m_nLevelLimit; }
    const Options& GetOptions() const { return m_options; }

protected:
    int m_nIndentStep = 10;
    int m_nLevelLimit = 50;
    std::vector<CBitmapBtnEdit*> m_expandedButtons;
    std::vector<CBitmapBtnEdit*> m_collapsedButtons;
    std::vector<CIndentEdit*> m_indentControls;

    DECLARE_MESSAGE_MAP()

private:
    BOOL SetTreeControl(ROWCOL nRow, WORD nBaseID);
    CString ReadAttr(ROWCOL nRow, WORD nID);
    long ReadLongAttr(ROWCOL nRow, WORD nID);
    void StoreAttr(ROWCOL nRow, WORD nID, const CString& strValue);
    void StoreLongAttr(ROWCOL nRow, WORD nID, long nValue);
    BOOL InRange(ROWCOL nRow);
    CBitmapBtnEdit* RowButton(ROWCOL nRow);

    Options m_options;
};
