// CGridPortTrigger: the template's ports and their triggering events as a
// table on the ports page. One row per port: its name (column 1) and
// business-object type (column 2, a drop-down of the server's business
// objects); one column per verb, sorted, whose cell names the scenario an
// event of that verb on that port starts ("<None>": none), or "N/A" (grey,
// not offered) when the port's type has no such verb. The grid loads the
// ports from the template document, checks them against the server's
// business objects, validates the rows and writes them back; every change
// marks the owning sheet modified.
//
// CGXComboBoxCustom: its drop-down cells, which fill their list only when it
// opens: list kind 1 the template's scenarios, 2 the server's business
// objects (the kind is the cell's user attribute 1).
#pragma once

#include <flowwrightsheet/flowwrightsheet_export.h>

#include <utils/ztgrid.h>

#include <afx/cstring.h>

class CStringArray;

namespace flowwright {

class CZTServer;
class ITmplPropSheet;

class FLOWWRIGHTSHEET_EXPORT CGXComboBoxCustom : public CGridComboBox {
public:
    // The id the grid registers it under, and the ids of its edit and list parts.
    static constexpr WORD kControlId = 52517;
    static constexpr UINT kEditId = 2001;
    static constexpr UINT kListId = 2002;
    // The cell's user attribute holding the list kind (a number as text).
    static constexpr WORD kListKindAttribute = 1;
    enum ListKind : int { kScenarios = 1, kBusinessObjects = 2 };

    explicit CGXComboBoxCustom(CGridCore* pGrid);

    // List kind 1: "<None>" and the template's scenarios (none: message
    // 33512, the list stays shut). Kind 2: the business objects of the
    // server's current project (no link: shut; none: message 33514). The
    // entry equal to the cell's text is highlighted.
    BOOL OnOpenList(ROWCOL nRow, ROWCOL nCol, CString& strChoiceList, int& nSelect) override;

    // The user's drop-down preference: a click on a cell opens its list at
    // once (on), or the first click only makes it current (off).
    void SetDropDownOnClick(bool bOn) { m_bDropDownOnClick = bOn; }
    bool IsDropDownOnClick() const { return m_bDropDownOnClick; }

    // The list kind of a cell's composed style; 0 when it has none.
    static int GetListKind(CGridCore& grid, ROWCOL nRow, ROWCOL nCol);

private:
    bool m_bDropDownOnClick = true;
};

class FLOWWRIGHTSHEET_EXPORT CGridPortTrigger : public ZTGrid {
public:
    // The text of a verb cell whose port's type has no such verb.
    static constexpr const char* kNotApplicable = "N/A";

    CGridPortTrigger();
    ~CGridPortTrigger() override;

    // Set-up when the page opens: grid settings, the drop-down control with
    // the user's preference "grdDDOn" (section "Preferences" of the suite's
    // common settings, default 1), and the owner told of changes.
    void Init(ITmplPropSheet* pOwner);

    // Fills the grid from the template document's ports; true.
    bool LoadPorts();
    // Validates the rows from first to last (the first refusal shows its
    // message: 33521 to 33525, or 33522 with 33642 and 33643) and, when all
    // pass, writes the ports into the template document. False, nothing
    // written, on a refusal.
    bool SavePorts();
    // Checks every row against the server, from the last to the first:
    // unknown types asked about (Yes removes the row, No keeps it and fails
    // the check), verbs gone from the server made "N/A", new ones offered
    // with "<None>". Unused verb columns go. strDeclarations gets the rows'
    // port declarations, last row first, joined by line feeds; bChanged
    // tells whether a row changed. With bReport, message 33531 (all passed)
    // or 33532. With bQuiet nothing is asked or told at all (a refresh on
    // opening): an unknown type's row is kept and fails the check, a row's
    // changes are made without their report. False when a row failed or
    // there is no server.
    bool CheckAllPorts(bool& bChanged, CString& strDeclarations, bool bReport, bool bQuiet = false);
    // Appends an empty row; its verb cells become empty scenario drop-downs.
    void AddPortRow();
    // Removes the selected whole rows, from the first to the last of them,
    // and marks the owner modified; nothing without a selection.
    void DeleteSelectedRows();
    // Every verb cell naming the old scenario names the new one.
    void RenameScenario(const CString& strOldName, const CString& strNewName);
    void SetModified(bool bModified);

    // Whether the cell is a verb cell its port's type does not have.
    bool IsNotApplicable(ROWCOL nRow, ROWCOL nCol);

    void OnModifyCell(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;
    // Clearing is allowed in the name column only.
    BOOL ClearCells(CGridRangeList& selection, BOOL bStyleOrValue = FALSE) override;
    BOOL CutRange(CGridRangeList& selection, BOOL bStyleOrValue = FALSE) override;

private:
    static constexpr ROWCOL kNameCol = 1;
    static constexpr ROWCOL kTypeCol = 2;
    static constexpr ROWCOL kFirstVerbCol = 3;

    static CZTServer* Server();
    void SetNotApplicable(ROWCOL nRow, ROWCOL nCol);
    void SetScenarioCell(ROWCOL nRow, ROWCOL nCol, const CString& strScenario);
    void SetTypeCells();
    // The verb column of that heading, 0 when none; AddVerbColumn appends
    // one whose cells are all "N/A".
    ROWCOL FindVerbColumn(const CString& strVerb);
    ROWCOL AddVerbColumn(const CString& strVerb);
    void RemoveUnusedVerbColumns();
    // The new type of a row: its verb cells from the server's verbs.
    void ApplyNewType(ROWCOL nRow);
    // One row of CheckAllPorts: false when it failed; bRemoved when the
    // user chose to remove it; bQuiet as for CheckAllPorts.
    bool CheckPortRow(ROWCOL nRow, const CStringArray& boNames, bool& bChanged, bool& bRemoved, CString& strDeclaration,
                      bool bQuiet);
    bool SelectionTouchesOtherColumns(const CGridRangeList& selection);

    ITmplPropSheet* m_pOwner = nullptr;
    CGXComboBoxCustom* m_pCombo = nullptr;
    bool m_bLoading = false;
};

} // namespace flowwright
