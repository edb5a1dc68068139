// CZTGridWndPlus: the base of Connwright's two property grids. Each row
// keeps its record in its row header cell: a value text (the cell's choice
// list, never shown), a data pointer (the cell's item data) and three whole
// numbers as user attributes (315 tree level, 316 parent row, 317 row
// flag). The first data column holds the tree cell of the row's level: an
// expanded or collapsed button, or a plain indent. The cell controls
// (CBitmapBtnEdit, CIndentEdit, CHeaderBtnControl) are Connwright's own.
#pragma once

#include <connwrightpropgrid/connwrightpropgrid_export.h>

#include <gridkit/cgridcontrol.h>
#include <utils/ztgridcommon.h>

#include <vector>

namespace connwright {

// User attributes of the row header cell and the ids of the cell controls
// Connwright registers.
enum : WORD {
    kUaRowLevel = 315,
    kUaParentRow = 316,
    kUaRowFlag = 317,
    kCtrlExpanded = 1501,
    kCtrlCollapsed = 1601,
    kCtrlLeafIndent = 1701,
    kCtrlHeaderButton = 61446,
    kCtrlCheckBox = 61466,
    kCtrlPassword = 52537,
    // The kit's controls under the numbers the pages use.
    kCtrlEdit = 52512,
    kCtrlStatic = 52513,
    kCtrlSpinEdit = 52519,
    kCtrlCellCheckBox = 52523,
    kCtrlChoiceList = 52529,
    // User attributes of a spin edit cell: its range and the message of a refusal.
    kUaSpinMinimum = 51011,
    kUaSpinMaximum = 51012,
    kUaSpinMessage = 51013,
};

// An edit cell with a 16 x 16 expand or collapse button after an indent.
class CONNWRIGHTPROPGRID_EXPORT CBitmapBtnEdit : public CGridEditControl {
public:
    CBitmapBtnEdit(CGridCore* pGrid, WORD nID, bool bCollapsed, int nIndent);
    bool IsCollapsed() const { return m_bCollapsed; }
    int GetIndent() const { return m_nIndent; }
    const char* GetControlClass() const override { return "CBitmapBtnEdit"; }
    CRect GetCellRect(ROWCOL nRow, ROWCOL nCol, const CRect& rectItem, const CGridStyle* pStyle) override;
    using CGridControl::GetCellRect;
    CSize AddBorders(CSize size, const CGridStyle& style) override;
    void OnInitChildren(ROWCOL nRow, ROWCOL nCol, const CRect& rect) override;

private:
    CGridBitmapButtonChild* m_pButton;
    int m_nButtonWidth = 16;
    int m_nButtonHeight = 16;
    bool m_bCollapsed;
    int m_nIndent;
};

// An edit cell whose text starts an indent to the right.
class CONNWRIGHTPROPGRID_EXPORT CIndentEdit : public CGridEditControl {
public:
    CIndentEdit(CGridCore* pGrid, WORD nID, int nIndent);
    int GetIndent() const { return m_nIndent; }
    const char* GetControlClass() const override { return "CIndentEdit"; }
    CRect GetCellRect(ROWCOL nRow, ROWCOL nCol, const CRect& rectItem, const CGridStyle* pStyle) override;
    using CGridControl::GetCellRect;
    CSize AddBorders(CSize size, const CGridStyle& style) override;

private:
    int m_nIndent;
};

// A column header drawn as a push button with the sort mark of the grid's
// last sort; a press and release over the cell (mouse or space key) is the
// cell's button click.
class CONNWRIGHTPROPGRID_EXPORT CHeaderBtnControl : public CGridStatic {
public:
    explicit CHeaderBtnControl(CGridCore* pGrid);
    const char* GetControlClass() const override { return "connwright::CHeaderBtnControl"; }
    BOOL HasOwnDraw() const override { return TRUE; }
    void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGridStyle& style,
              const CGridStyle* pStandardStyle) override;
    void InvertBorders(CDC*, const CRect&) override {}
    BOOL LButtonDown(UINT nFlags, CPoint pt, UINT nHitState) override;
    BOOL MouseMove(UINT nFlags, CPoint pt, UINT nHitState) override;
    BOOL LButtonUp(UINT nFlags, CPoint pt, UINT nHitState) override;
    BOOL KeyPressed(UINT nMessage, UINT nChar, UINT nRepCnt = 1, UINT nFlags = 0) override;
    bool IsTracking() const { return m_bTracking; }
    bool IsPressed() const { return m_bPressed; }

private:
    bool m_bTracking = false;
    bool m_bPressed = false;
    ROWCOL m_nPressRow = 0;
    ROWCOL m_nPressCol = 0;
};

class CONNWRIGHTPROPGRID_EXPORT CZTGridWndPlus : public CZTGridCommon {
    DECLARE_DYNAMIC(CZTGridWndPlus)
public:
    CZTGridWndPlus();
    ~CZTGridWndPlus() override;

    // False (nothing stored) for row 0 and rows beyond the row count.
    virtual bool SetRowValue(ROWCOL nRow, const CString& strValue);
    virtual CString GetRowValue(ROWCOL nRow);
    virtual bool SetRowData(ROWCOL nRow, void* pData);
    virtual void* GetRowData(ROWCOL nRow);
    // Whether cell (row, 1) holds an expand or collapse button, and whether
    // it is the expanded one.
    virtual bool HasRowButton(ROWCOL nRow);
    virtual bool IsRowExpanded(ROWCOL nRow);

    int GetRowLevel(ROWCOL nRow);
    void SetRowLevel(ROWCOL nRow, int nLevel);
    ROWCOL GetParentRow(ROWCOL nRow);
    void SetParentRow(ROWCOL nRow, ROWCOL nParent);
    int GetRowFlag(ROWCOL nRow);
    void SetRowFlag(ROWCOL nRow, int nFlag);
    void SetRowInfo(ROWCOL nRow, const CString& strValue, ROWCOL nParent, int nLevel, void* pData, int nFlag);
    struct RowInfo {
        CString value;
        ROWCOL parent = 0;
        int level = 0;
        void* data = nullptr;
        int flag = 0;
    };
    RowInfo GetRowInfo(ROWCOL nRow);

    // Recomputes every row's parent from the levels; always true.
    bool RebuildParentRows();
    // The tree cell of the row's level; false (nothing set) when the level
    // is not below the level limit.
    bool SetRowExpandedButton(ROWCOL nRow);
    bool SetRowCollapsedButton(ROWCOL nRow);
    bool SetRowLeafIndent(ROWCOL nRow);
    // Creates and registers the tree cells of every level.
    void RegisterTreeControls();
    // Registers the kit's controls under the numbers the pages use.
    void RegisterCellControls();
    // A column of the column tables: its title, and its width, widened when
    // the title with the header button's sort mark needs more.
    void SetColumnFromTable(ROWCOL nCol, int nWidth, const CString& strTitle);

    void OnGridInitialUpdate() override;
    // A spin edit cell takes only whole numbers of 32 bits between its
    // minimum and maximum (user attributes 51011 and 51012); otherwise its
    // message (51013) is shown and the editor stays open.
    BOOL OnValidateCell(ROWCOL nRow, ROWCOL nCol) override;
    // Whole numbers of 32 bits ("-0" too, blanks around allowed); false for
    // anything else or a number out of range.
    static bool ParseWholeNumber(const CString& strText, int& nValue);
    // Selected cells are drawn dark blue with white text.
    void OnGetDrawStyle(ROWCOL nRow, ROWCOL nCol, CGridStyle& style) override;
    BOOL HighlightsSelection() const override { return FALSE; }

    int GetIndentStep() const { return m_nIndentStep; }
    int GetLevelLimit() const { return m_nLevelLimit; }

protected:
    bool SetTreeControl(ROWCOL nRow, WORD nBase);
    void StoreNumber(ROWCOL nRow, WORD nAttribute, long nValue);
    long ReadNumber(ROWCOL nRow, WORD nAttribute);

    int m_nIndentStep = 10;
    int m_nLevelLimit = 50;
    std::vector<CBitmapBtnEdit*> m_expandedButtons;
    std::vector<CBitmapBtnEdit*> m_collapsedButtons;
    std::vector<CIndentEdit*> m_leafIndents;
};

} // namespace connwright
