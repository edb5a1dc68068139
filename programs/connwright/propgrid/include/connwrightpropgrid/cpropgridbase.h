// CPropGridBase: the base of Connwright's two property grids, on the shared
// tree grid. Each row keeps its record in its row header cell: a value text
// (the cell's choice list, never shown), a data pointer (the cell's item
// data) and three whole numbers as user attributes (315 tree level, 316
// parent row, 317 row flag); cut and clear leave protected cells alone. The
// first data column holds the tree cell of the row's level. On top of the
// tree grid it registers the kit's cell controls under the numbers the
// pages use, checks spin edit cells and fits the columns to their titles.
#pragma once

#include <connwrightpropgrid/connwrightpropgrid_export.h>
#include <connwrightpropgrid/userpropcol.h>

#include <suitetreegrid/cztgridwndplus.h>

#include <functional>

namespace connwright {

// The ids of the cell controls the pages use and the user attributes of
// their cells.
enum : WORD {
    kCtrlExpanded = ZTGRID_IDC_EXPANDED,
    kCtrlCollapsed = ZTGRID_IDC_COLLAPSED,
    kCtrlLeafIndent = ZTGRID_IDC_INDENT,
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

class CONNWRIGHTPROPGRID_EXPORT CPropGridBase : public CZTGridWndPlus {
    DECLARE_DYNAMIC(CPropGridBase)
public:
    CPropGridBase();
    ~CPropGridBase() override;

    // Registers the kit's controls under the numbers the pages use.
    void RegisterCellControls();
    // A column of the column tables: its title, and its width, widened when
    // the title with the header button's sort mark needs more.
    void SetColumnFromTable(ROWCOL nCol, int nWidth, const CString& strTitle);
    // Columns 0 to nLastCol from the column table (the tables are filled
    // first when empty), with header buttons in the title row.
    void SetColumnsFromTable(UserPropColArray& columns, ROWCOL nLastCol);
    // The grid's keys go to onKey first; true from it takes the key.
    void FilterGridKeys(std::function<bool(int nKey, bool bShift)> onKey);
    // The context menu nMenuId of this library's resources, its commands
    // sent to pTarget.
    void LoadContextMenu(UINT nMenuId, CWnd* pTarget);

    // The tree grid's initial update, then the page controls.
    void OnGridInitialUpdate() override;
    // A spin edit cell takes only whole numbers of 32 bits between its
    // minimum and maximum (user attributes 51011 and 51012); otherwise its
    // message (51013) is shown and the editor stays open.
    BOOL OnValidateCell(ROWCOL nRow, ROWCOL nCol) override;
    // Whole numbers of 32 bits ("-0" too, blanks around allowed); false for
    // anything else or a number out of range.
    static bool ParseWholeNumber(const CString& strText, int& nValue);
};

} // namespace connwright
