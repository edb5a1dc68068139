// ZTGrid: the base of the suite's grid windows. Adds a context menu on a
// right click, action styles, choice-list helpers, a cell-value accessor
// that reads the text being typed, an editing flag, header double click to
// fit a column, combo drop-down widening and a default font face chosen by
// the system's ANSI code page.
#pragma once

#include <utils/utils_export.h>
#include <gridkit/cgridwnd.h>

#include <vector>

class CMenu;
class CComboBox;
class CMapStringToPtr;

// Action style bits (AddActionStyle's second argument).
enum : DWORD {
    ZTGRID_AS_UNDO = 0x1,         // kit switch 1: undo enabled
    ZTGRID_AS_LOCKREADONLY = 0x2, // kit switch 2: read-only cells refuse programmatic changes
    ZTGRID_AS_DISPLAYTEXT = 0x4,  // GetValueRowCol reads keyed/indexed combo cells as shown
    ZTGRID_AS_8 = 0x8,
};
// Action bits (AddActionStyle's first argument): turn the switches of the style bits on or off.
enum : DWORD { ZTGRID_ACTION_SET = 0x1, ZTGRID_ACTION_CLEAR = 0x2 };

class UTILS_EXPORT ZTGrid : public CGridWnd {
    DECLARE_DYNCREATE(ZTGrid)
public:
    ZTGrid();
    ~ZTGrid() override;

    void AddActionStyle(DWORD dwActions, DWORD dwStyle);
    DWORD GetActionFlags() const { return m_dwActionFlags; }
    DWORD GetActionStyle() const { return m_dwActionStyle; }
    // The grid owns pMenu from now on (a menu set before is deleted); its
    // first submenu is shown. pCmdWnd (null: the grid) updates and receives
    // its commands.
    void SetContextMenu(CMenu* pMenu, CWnd* pCmdWnd = nullptr);
    BOOL OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;

    // Zero-based index of value in a line-feed separated list, -1 when absent.
    static long GetChoiceIndex(const CString& strChoiceList, LPCTSTR pszValue);
    // The keys of pMap joined by line feeds (byte order when bSort).
    static CString CreateChoiceList(CMapStringToPtr* pMap, bool bSort);

    // The cell's value: the shown text of keyed/indexed combo cells with
    // ZTGRID_AS_DISPLAYTEXT, the typed text of the active current cell,
    // else the stored value. Valid until the next call.
    const CString& GetValueRowCol(ROWCOL nRow, ROWCOL nCol);
    long GetLongValueRowCol(ROWCOL nRow, ROWCOL nCol);

    BOOL OnStartEditing(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnEndEditing(ROWCOL nRow, ROWCOL nCol) override;
    bool IsEditing() const { return m_bEditing; }
    // The cell made current and opened for editing with its list dropped
    // down (a grid whose click on a list cell opens the list at once);
    // FALSE when the cell does not open.
    BOOL DropDownCellList(ROWCOL nRow, ROWCOL nCol);

    // A double click on a header cell fits its column.
    BOOL DoLButtonDblClk(UINT nFlags, CPoint pt) override;
    // The earlier grids keep the grid kit's initial settings.
#if !SUITE_EARLIER_GENERATION
    static void AdjustDropDownWidth(CComboBox* pComboBox);
    void OnGridInitialUpdate() override;
#endif

    // The face name for an ANSI code page (empty: keep the font); for 932
    // only when faces holds the Japanese face.
    static CString FontFaceForCodePage(UINT nCodePage, const std::vector<CString>& faces);
    // Puts the code page's face into the standard style of grid.
    static void ApplyCodePageFont(CGridCore& grid);
    // Fits the column under pt when pt is on a header cell; false otherwise.
    static BOOL FitHeaderColumn(CGridCore& grid, CPoint pt);

protected:
    CMenu* m_pContextMenu = nullptr;
    CWnd* m_pCmdWnd = nullptr;
    DWORD m_dwActionFlags = 0;
    DWORD m_dwActionStyle = 0;
    CString m_strValue;
    bool m_bEditing = false;
};
