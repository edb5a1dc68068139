// The grids of the template's Java tables. CCodeEditorGrid: the common base
// (row headers, the rows menu 209: append, insert, delete, cut, copy,
// paste; always an empty row below the row being edited; every change told
// to the owner page by WM_COMMAND with the grid's id and a notice code).
// CImportsGrid: import name and comment (notice 770). CVariablesGrid: type,
// name, value, three modifiers and comment (notice 771); a type that is a
// business object of the current project makes the value a read-only
// `new BusObj("<type>")`.
#pragma once

#include <flowwrightsheet/flowwrightsheet_export.h>

#include <flowwrightmodel/guirecords.h>

#include <utils/ztgrid.h>

#include <afx/cstring.h>
#include <afx/cstringarray.h>

class CCmdUI;

namespace flowwright {

class FLOWWRIGHTSHEET_EXPORT CCodeEditorGrid : public ZTGrid {
public:
    CCodeEditorGrid();
    ~CCodeEditorGrid() override;

    // The window told of changes (none by default).
    void SetOwnerWnd(CWnd* pOwner) { m_pOwner = pOwner; }
    CWnd* GetOwnerWnd() const { return m_pOwner; }

    // Once, after the grid's window exists: no rows, the header sizes, the
    // rows menu, then the columns.
    virtual void SetupGrid();
    virtual void SetupColumns() = 0;
    // The cell rules of rows nFirst to nLast.
    virtual void UpdateRows(ROWCOL nFirst, ROWCOL nLast);
    // Clipboard commands are refused while the current cell is a header.
    virtual bool IsClipboardAllowed();
    virtual void NotifyModified();

    // The menu's commands and their conditions (the current cell).
    bool CanInsertRow();
    bool CanDeleteRows();
    afx_msg void OnAppendRow();
    afx_msg void OnInsertRow();
    afx_msg void OnDeleteRows();
    afx_msg void OnCutRows();
    afx_msg void OnCopyRows();
    afx_msg void OnPasteRows();

    BOOL OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;
    BOOL OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;
    void OnMovedCurrentCell(ROWCOL nRow, ROWCOL nCol) override;
    void OnModifyCell(ROWCOL nRow, ROWCOL nCol) override;

protected:
    // The notice code the owner gets.
    virtual UINT NoticeCode() const = 0;
    // Writes a cell even when it is read only.
    void SetCellText(ROWCOL nRow, ROWCOL nCol, const CString& strText);
    // An empty row at the end for the next entry.
    void AppendEmptyRow();
    // The row last clicked in the header column (0: none), else the current cell's.
    bool GetCommandRow(ROWCOL& nRow, ROWCOL& nCol) const;

    afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);
    afx_msg void OnUpdateInsertRow(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDeleteRows(CCmdUI* pCmdUI);
    afx_msg void OnUpdateCutRows(CCmdUI* pCmdUI);
    afx_msg void OnUpdateCopyRows(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePasteRows(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_pOwner = nullptr;
    bool m_bHasCommandCell = false;
    ROWCOL m_nCommandRow = 0;
    ROWCOL m_nCommandCol = 0;
};

class FLOWWRIGHTSHEET_EXPORT CImportsGrid : public CCodeEditorGrid {
public:
    static constexpr UINT kImportsChanged = 0x302;

    void SetupColumns() override;
    // One row per import and an empty last row (unless the last import is
    // empty); answers the imports' Java text.
    CString LoadImports(const CTabularImportArray& imports);
    // The rows, empty ones included, become the table; answers its Java text.
    CString SaveImports(CTabularImportArray& imports);

protected:
    UINT NoticeCode() const override { return kImportsChanged; }
};

class FLOWWRIGHTSHEET_EXPORT CVariablesGrid : public CCodeEditorGrid {
public:
    static constexpr UINT kVariablesChanged = 0x303;
    // The cell controls of the type column and the modifier columns.
    static constexpr WORD kTypeControl = 33674;
    static constexpr WORD kModifierControl = 33675;

    CVariablesGrid();

    void SetupColumns() override;
    void UpdateRows(ROWCOL nFirst, ROWCOL nLast) override;
    // Asks the host's server for the current project's business objects
    // (without messages; none when it has no link), then one row per
    // variable and an empty last row (unless the last variable is empty);
    // answers the declarations with their values written in.
    CString LoadVariables(const CTabularVariableArray& variables);
    // The rows, empty ones included, become the table; answers its
    // declarations (bLiteralValues: with their values; otherwise variables
    // set up in two steps are declared "null").
    CString SaveVariables(CTabularVariableArray& variables, bool bLiteralValues);

    // A business object's name that is not also a Java type.
    bool IsBusObjName(const CString& strType) const;
    const CStringArray& GetJavaTypes() const { return m_javaTypes; }
    const CStringArray& GetBusObjNames() const { return m_busObjNames; }

    BOOL OnEndEditing(ROWCOL nRow, ROWCOL nCol) override;

protected:
    UINT NoticeCode() const override { return kVariablesChanged; }

private:
    // The value column of one row by its type.
    void UpdateValueCell(ROWCOL nRow, const CString& strType);

    CStringArray m_javaTypes;
    CStringArray m_busObjNames;
};

} // namespace flowwright
