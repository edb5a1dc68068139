// ZTPropertyValueGrid: the base of the grids that list a property's possible
// values with their default marks: column 1 the value, column 2 a check box
// for a default value, any further column text of the derived grid's; the
// text columns are read only to the user, the grid writes them. The commands
// of its context menu work on the cell last clicked with either button, and
// its owner (a dialog page) is told of every change (WM_COMMAND with the
// grid's id and notice kValuesChanged). The availability of the menu's
// four value commands is the base's: where the command cell is, once the
// derived grid allows a change at all.
#pragma once

#include <utils/utils_export.h>
#include <utils/ztgrid.h>

class CCmdUI;
class CString;

class UTILS_EXPORT ZTPropertyValueGrid : public ZTGrid {
public:
    // The notice the owner gets on every change.
    static constexpr UINT kValuesChanged = 0x304;
    static constexpr ROWCOL kValueCol = 1;
    static constexpr ROWCOL kDefaultCol = 2;
    static constexpr int kRowHeight = 20;
    static constexpr int kRowHeaderWidth = 20;

    ZTPropertyValueGrid();
    ~ZTPropertyValueGrid() override;

    // The cell the commands work on: the cell last clicked with either
    // button (a row header is column 0), else the current cell.
    void SetCommandCell(ROWCOL nRow, ROWCOL nCol);
    // Rows nFirst to nLast kRowHeight high, the text columns read-only
    // text, the default column an unchecked box.
    void PrepareRows(ROWCOL nFirst, ROWCOL nLast);
    CWnd* GetOwnerPage() const { return m_pOwner; }

    // Whether the value commands apply now; none while CanChangeValues is
    // false. Append: the command cell is a row header (column 0; the
    // corner of an empty grid too), and CanAddValues. Insert: the header of
    // a row of values, and CanAddValues. Delete: that header with the row's
    // value selected. Edit: the value of a row.
    bool CanAppendValue();
    bool CanInsertValue();
    bool CanDeleteValues();
    bool CanEditValue();

    BOOL OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;
    // The context menu on a row header or on the value of a row; elsewhere
    // the plain grid's click.
    BOOL OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;

protected:
    // The derived grid's conditions: whether its values may change now, and
    // whether rows may be added besides.
    virtual bool CanChangeValues() = 0;
    virtual bool CanAddValues() { return true; }
    // Update handlers of the four commands (the derived grid maps its own
    // command ids to them).
    afx_msg void OnUpdateAppendValue(CCmdUI* pCmdUI);
    afx_msg void OnUpdateInsertValue(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDeleteValues(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditValue(CCmdUI* pCmdUI);

    // Tells the owner of a change (while it has a window).
    void TellOwner();
    // The command cell; false when there is none.
    bool GetCommandCell(ROWCOL& nRow, ROWCOL& nCol) const;
    // Whether the command cell is in column nCol (0: a row header) of a row
    // of values, its row in nRow.
    bool IsCommandCellOnRow(ROWCOL nCol, ROWCOL& nRow) const;
    // Writes a text cell, read only or not.
    void SetCellText(ROWCOL nRow, ROWCOL nCol, const CString& strText);
    // The first row whose value is strValue (case ignored); 0 when none.
    ROWCOL FindValueRow(const CString& strValue);
    // The context menu nMenu from the resources current now; the grid
    // handles its commands.
    void LoadContextMenu(UINT nMenu);
    // Removes the rows whose value or row header is selected (the first to
    // the last of them); the command cell goes to the row header before
    // them. The first row removed, 0 when none was selected.
    ROWCOL RemoveSelectedRows();

    CWnd* m_pOwner = nullptr;

private:
    bool m_bHasCommandCell = false;
    ROWCOL m_nCommandRow = 0;
    ROWCOL m_nCommandCol = 0;
};
