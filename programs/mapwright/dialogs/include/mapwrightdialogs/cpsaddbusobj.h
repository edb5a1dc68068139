// CPSAddBusObj: the sheet that adds business objects and temporary
// variables to the open map (add mode: both pages, closed with Close) or
// edits the attributes of one temporary variable (edit mode: that page
// alone, stored on OK). CPPBusObj also serves alone to choose a business
// object type (its add buttons hidden).
#pragma once

#include <mapwrightdialogs/mapwrightdialogs_export.h>

#include <utils/ztgrid.h>

#include <afx/cbutton.h>
#include <afx/clistctrl.h>
#include <afx/cpropertysheet.h>
#include <afx/cstring.h>

class CBusObjTmp;

namespace mapwright {

class CPPTmpBo;

// The business object page: the project's business objects, a prefix
// search, and the buttons adding the selected ones as sources or
// destinations.
class MAPWRIGHTDIALOGS_EXPORT CPPBusObj : public CPropertyPage {
    DECLARE_DYNCREATE(CPPBusObj)
public:
    CPPBusObj();
    BOOL OnInitDialog() override;
    void OnOK() override;

    bool m_bShowAddButtons = true;
    CString m_strSelected;
    CButton m_btnAddSource;
    CButton m_btnAddDestination;
    CButton m_btnDown;
    CButton m_btnUp;
    CListCtrl m_list;
    int m_nSearchPos = -1;
    CString m_strFind;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnChangeFind();
    afx_msg void OnDown();
    afx_msg void OnUp();
    afx_msg void OnAddSource();
    afx_msg void OnAddDestination();
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void AddSelected(int nRole);
    void UpdateAddButtons();
    DECLARE_MESSAGE_MAP()
};

// The grid of a temporary variable's attributes: column 1 the name,
// column 2 the type; the last row is the new-row line.
class MAPWRIGHTDIALOGS_EXPORT CPPTmpBoGrid : public ZTGrid {
public:
    // The row header's user attribute holding an attribute's position as loaded.
    static constexpr WORD kPositionAttr = 319;

    CPPTmpBoGrid();
    void OnGridInitialUpdate() override;
    // Fills the grid from the variable (empty without one) and appends the new-row line.
    void Load();
    // The rows the attribute rows span: 1 to GetDataRowCount().
    ROWCOL GetDataRowCount() const;
    // Asks about rows without a name or a type; OK deletes the row, Cancel
    // leaves it and makes the grid invalid. True when valid.
    bool Validate();
    // The variable's attributes become the grid's data rows, in order.
    void StoreInto(CBusObjTmp& variable);
    // The position a data row was loaded from, -1 for a row added in the grid.
    long GetRowPosition(ROWCOL nRow);
    bool IsNewRowLine(ROWCOL nRow) const { return nRow == GetRowCount() && nRow >= 1; }
    BOOL OnValidateCell(ROWCOL nRow, ROWCOL nCol) override;
    void OnMovedCurrentCell(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;
    // Deletes the first selected data row (the row menu's command).
    void DeleteFirstSelectedRow();

    CPPTmpBo* m_pPage = nullptr;
    CBusObjTmp* m_pVariable = nullptr;
    CString m_strNewRowMarker;

protected:
    void AppendNewRowLine();
};

// The temporary-variable page: the variable's name, its attribute grid and
// (add mode) the button adding it to the map.
class MAPWRIGHTDIALOGS_EXPORT CPPTmpBo : public CPropertyPage {
    DECLARE_DYNCREATE(CPPTmpBo)
public:
    CPPTmpBo();
    CPPTmpBo(bool bAddMode, CBusObjTmp* pTemporary);
    ~CPPTmpBo() override;
    CPPTmpBo(const CPPTmpBo&) = delete;
    CPPTmpBo& operator=(const CPPTmpBo&) = delete;

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    void Reset();
    CPPTmpBoGrid& GetGrid() { return *m_pGrid; }

    bool m_bAddMode = true;
    CPPTmpBoGrid* m_pGrid = nullptr;
    CBusObjTmp* m_pTmpVar = nullptr;
    CString m_strVarName;

protected:
    afx_msg void OnAdd();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Edit mode: applies the grid to the variable and its operations; false
    // when the user kept the page open.
    bool StoreEdits();
    DECLARE_MESSAGE_MAP()
};

class MAPWRIGHTDIALOGS_EXPORT CPSAddBusObj : public CPropertySheet {
public:
    // Add mode (bAddMode): both pages; edit mode: the temporary variable's page.
    CPSAddBusObj(CWnd* pParent, bool bAddMode, CBusObjTmp* pTemporary = nullptr);
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    CPPBusObj m_busObjPage;
    CPPTmpBo m_tmpBoPage;
    bool m_bAddMode;
};

// A one-page sheet (caption 627) of CPPBusObj without its add buttons:
// the chosen business object's name, empty when cancelled or none chosen.
MAPWRIGHTDIALOGS_EXPORT CString ChooseBusObjType(CWnd* pParent);

} // namespace mapwright
