// CDlgCompileAll (template 177): the templates of one project that the
// application's Compile All then re-saves and compiles one after another. A
// project selector and CGridCompileAll, a grid with a compile check column,
// a re-save check column (shown when the caller marks rows for it) and the
// template names. The dialog only collects the choice: after OK the caller
// reads its own flag arrays.
#pragma once

#include <flowwrightdialogs/flowwrightdialogs_export.h>

#include <utils/ztgrid.h>

#include <afx/ccombobox.h>
#include <afx/cdialog.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>
#include <afx/cwordarray.h>

namespace flowwright {

// The grid shows and edits the caller's arrays; it owns none of them.
class FLOWWRIGHTDIALOGS_EXPORT CGridCompileAll : public ZTGrid {
public:
    static constexpr ROWCOL kCompileCol = 1;
    static constexpr ROWCOL kResaveCol = 2;

    // Points the grid at the caller's arrays (the row count is the re-save
    // array's size); the re-save column shows when any re-save flag is set.
    // Does not redraw.
    void SetData(CStringArray* pNames, CWordArray* pCompile, CWordArray* pResave);
    // Copies the names into the caller's name array, every row checked for
    // compiling and none for re-saving, the re-save column hidden; then
    // repopulates.
    void SetNames(const CStringArray& names);
    // The kit's set-up (no undo, the header font), then Populate.
    void InitGrid();
    // The rows and columns built from the arrays.
    void Populate();
    // Writes the check states back into the flag arrays and counts the rows
    // marked for re-saving and for compiling. A row checked for compiling
    // whose re-save box is unchecked comes back re-saved as well.
    void GetCounts(int& nResave, int& nCompile);
    // Button 3: every compile box checked, and every re-save box there is.
    void CheckAll();
    // Button 4: every compile box cleared; the re-save boxes stay.
    void ClearCompile();

    bool IsResaveColumnShown() const { return m_bResaveShown; }
    int GetRowCountOfData() const { return m_nRows; }
    // The width kept free for the vertical scroll bar: 5 up to 20 rows, else 26.
    int GetScrollAllowance() const { return m_nRows <= 20 ? 5 : 26; }
    ROWCOL GetNameCol() const { return m_bResaveShown ? 3 : 2; }
    // Whether the cell is a check box.
    bool IsCheckBox(ROWCOL nRow, ROWCOL nCol);

private:
    CStringArray* m_pNames = nullptr;
    CWordArray* m_pCompile = nullptr;
    CWordArray* m_pResave = nullptr;
    int m_nRows = 0;
    bool m_bResaveShown = false;
};

class FLOWWRIGHTDIALOGS_EXPORT CDlgCompileAll : public CDialog {
public:
    explicit CDlgCompileAll(CWnd* pParent = nullptr);
    ~CDlgCompileAll() override;

    // The caller's arrays: the names, a compile flag and a re-save flag per
    // name. Set before DoModal; read after OK.
    void SetData(CStringArray* pNames, CWordArray* pCompile, CWordArray* pResave);

    BOOL OnInitDialog() override;

    CGridCompileAll m_grid;
    CComboBox m_projects;
    // The project chosen last in the selector.
    CString m_strProject;

protected:
    void OnOK() override;
    afx_msg void OnCheckAll();
    afx_msg void OnClear();
    afx_msg void OnProjectChanged();
    DECLARE_MESSAGE_MAP()
};

} // namespace flowwright
