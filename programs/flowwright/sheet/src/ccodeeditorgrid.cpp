/*
 * Keeps the imports and variables of the Java page as editable tables and turns their rows into
 * code text. A shared grid class handles the row commands, their enabling and the change notice to
 * the owner, while two derived grids define columns and move rows between an array and the cells.
 * Loading fills the cells and then restyles the rows; saving reads the cells back into the array;
 * both return the formatted text. Row commands work on the last clicked cell, or on the current
 * cell when no click is remembered. The business object names fetched while loading variables also
 * steer later edits and saves.
 */
#include <flowwrightsheet/ccodeeditorgrid.h>

#include <flowwrightsheet/codetext.h>

#include "codeeditor_p.h"
#include "flowwrightsheetres.h"

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightserver/cztserver.h>

#include <afx/ccmdui.h>
#include <afx/cmenu.h>
#include <afx/wingdi.h>
#include <afx/winmsg.h>

#include <gridkit/cgridcontrol.h>
#include <gridkit/cgridrange.h>
#include <gridkit/cgridstyle.h>
#include <gridkit/cgridunlock.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace flowwright {
namespace {

constexpr int kRowHeaderWidth = 40;
constexpr int kHeaderRowHeight = 20;
constexpr int kImportColumnWidth = 180;
constexpr int kVariableColumnWidth = 60;

// Row 0 and column 0 are the grid's headers, so data cells count from 1 and row n belongs to array
// element n - 1.
constexpr ROWCOL kImportNameCol = 1;
constexpr ROWCOL kImportCommentCol = 2;

constexpr ROWCOL kTypeCol = 1;
constexpr ROWCOL kNameCol = 2;
constexpr ROWCOL kValueCol = 3;
// The second modifier has no constant of its own: it is kModifier1Col + 1, so the three modifier
// columns must stay adjacent.
constexpr ROWCOL kModifier1Col = 4;
constexpr ROWCOL kModifier3Col = 6;
constexpr ROWCOL kCommentCol = 7;

CString Trimmed(CString strText)
{
    strText.Trim();
    return strText;
}

bool Contains(const CStringArray& array, const CString& strItem)
{
    for (INT_PTR i = 0; i < array.GetSize(); ++i) {
        if (array[i] == strItem)
            return true;
    }
    return false;
}

bool IsEmptyImport(const CTabularImport& import)
{
    return import.m_strImportName.IsEmpty() && import.m_strComment.IsEmpty();
}

// The two-step initialization fields are not looked at. A blank row saved by SaveVariables still
// counts as empty, because its object type is copied from the empty type.
bool IsEmptyVariable(const CTabularVariable& variable)
{
    return variable.m_strVarType.IsEmpty() && variable.m_strObjectType.IsEmpty() && variable.m_strVarName.IsEmpty() &&
           variable.m_strVarValue.IsEmpty() && variable.m_strVarModifier1.IsEmpty() &&
           variable.m_strVarModifier2.IsEmpty() && variable.m_strVarModifier3.IsEmpty() &&
           variable.m_strComment.IsEmpty();
}

void SetHeader(CGridCore& grid, ROWCOL nCol, UINT nString)
{
    grid.SetStyleRange(CGridRange(0, nCol), CGridStyle().SetValue(CodeEditorString(nString)));
}

} // namespace

// ---------------------------------------------------------------------------
// CCodeEditorGrid

BEGIN_MESSAGE_MAP(CCodeEditorGrid, ZTGrid)
    ON_COMMAND(ID_GRID_APPEND_ROW, OnAppendRow)
    ON_COMMAND(ID_GRID_INSERT_ROW, OnInsertRow)
    ON_COMMAND(ID_GRID_DELETE_ROWS, OnDeleteRows)
    ON_COMMAND(ID_GRID_CUT, OnCutRows)
    ON_COMMAND(ID_GRID_COPY, OnCopyRows)
    ON_COMMAND(ID_GRID_PASTE, OnPasteRows)
    ON_UPDATE_COMMAND_UI(ID_GRID_APPEND_ROW, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_GRID_INSERT_ROW, OnUpdateInsertRow)
    ON_UPDATE_COMMAND_UI(ID_GRID_DELETE_ROWS, OnUpdateDeleteRows)
    ON_UPDATE_COMMAND_UI(ID_GRID_CUT, OnUpdateCutRows)
    ON_UPDATE_COMMAND_UI(ID_GRID_COPY, OnUpdateCopyRows)
    ON_UPDATE_COMMAND_UI(ID_GRID_PASTE, OnUpdatePasteRows)
END_MESSAGE_MAP()

CCodeEditorGrid::CCodeEditorGrid() = default;

CCodeEditorGrid::~CCodeEditorGrid() = default;

// The menu is handed to the grid only when it loads; otherwise it is deleted here. SetupColumns
// runs last and lets the derived grid add its own columns and headers.
void CCodeEditorGrid::SetupGrid()
{
    SetRowCount(0);
    SetColWidth(0, 0, kRowHeaderWidth);
    SetRowHeight(0, 0, kHeaderRowHeight);
    auto* pMenu = new CMenu;
    CCodeEditorResources resources;
    if (pMenu->LoadMenu(IDR_CODE_GRID_MENU))
        SetContextMenu(pMenu, this);
    else
        delete pMenu;
    SetupColumns();
}

// Does nothing here. It is called after rows are added, pasted, cut or loaded, so a derived grid
// can restore whatever its cells need; the variables grid sets its lists and value cells this way.
void CCodeEditorGrid::UpdateRows(ROWCOL, ROWCOL) {}

// Without a current cell the clipboard is allowed; with one, it must lie outside the header row
// and the header column.
bool CCodeEditorGrid::IsClipboardAllowed()
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    if (!GetCurrentCell(nRow, nCol))
        return true;
    return nRow != 0 && nCol != 0;
}

// Sent in the form of a control's own notification, with the grid's id in the low word and the
// notice code in the high word. SendMessage returns only after the owner has handled it. Without
// an owner window nothing is sent.
void CCodeEditorGrid::NotifyModified()
{
    if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr)
        m_pOwner->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), NoticeCode()),
                              reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

// The unlock lasts for the whole write, because a value cell may have been made read-only by
// UpdateValueCell.
void CCodeEditorGrid::SetCellText(ROWCOL nRow, ROWCOL nCol, const CString& strText)
{
    CGridUnlock unlock(*this);
    SetValueRange(CGridRange(nRow, nCol), strText);
}

// Neither redraws nor notifies; the callers decide. With 3 rows the new one is row 4, which is
// also the new row count.
void CCodeEditorGrid::AppendEmptyRow()
{
    const ROWCOL nRow = GetRowCount() + 1;
    SetRowCount(nRow);
    UpdateRows(nRow, nRow);
}

// A remembered cell wins over the grid's current cell. When this returns false, the output values
// must not be used.
bool CCodeEditorGrid::GetCommandRow(ROWCOL& nRow, ROWCOL& nCol) const
{
    if (!m_bHasCommandCell)
        return GetCurrentCell(nRow, nCol) != FALSE;
    nRow = m_nCommandRow;
    nCol = m_nCommandCol;
    return true;
}

// The command cell must be the header of an existing data row. With 3 rows, (2, 0) qualifies,
// while (2, 1), (0, 0) and (4, 0) do not.
bool CCodeEditorGrid::CanInsertRow()
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    return GetCommandRow(nRow, nCol) && nCol == 0 && nRow >= 1 && nRow <= GetRowCount();
}

// Beyond the condition for inserting, the command row itself must be selected, in its header or
// its first column. Cut, copy and paste use the same test.
bool CCodeEditorGrid::CanDeleteRows()
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    return CanInsertRow() && GetCommandRow(nRow, nCol) && (IsCellSelected(nRow, 1) || IsCellSelected(nRow, 0));
}

void CCodeEditorGrid::OnAppendRow()
{
    AppendEmptyRow();
    Redraw();
    NotifyModified();
}

// The new row takes the command row's number and pushes that row down, so only this one number
// needs restyling.
void CCodeEditorGrid::OnInsertRow()
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    if (!CanInsertRow() || !GetCommandRow(nRow, nCol))
        return;
    InsertRows(nRow, 1);
    UpdateRows(nRow, nRow);
    Redraw();
    NotifyModified();
}

void CCodeEditorGrid::OnDeleteRows()
{
    if (!CanDeleteRows())
        return;
    ROWCOL nFirst = 0;
    ROWCOL nLast = 0;
    // Row 0 is skipped, which leaves 0 free to mean that no selected row has been found yet.
    for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow) {
        if (IsCellSelected(nRow, 1) || IsCellSelected(nRow, 0)) {
            if (nFirst == 0)
                nFirst = nRow;
            nLast = nRow;
        }
    }
    if (nFirst == 0)
        return;
    RemoveRows(nFirst, nLast);
    ClearSelection();
    // The row above is selected and becomes the command row, so the delete command stays enabled
    // for a repeat. After deleting rows 3 to 4, row 2 is selected and (2, 0) is the command cell.
    // When row 1 was deleted there is no row above, and commands fall back to the current cell.
    if (nFirst > 1) {
        SelectRange(CGridRange(nFirst - 1, 0, nFirst - 1, GetColCount()));
        m_bHasCommandCell = true;
        m_nCommandRow = nFirst - 1;
        m_nCommandCol = 0;
    } else {
        m_bHasCommandCell = false;
    }
    NotifyModified();
}

void CCodeEditorGrid::OnCutRows()
{
    // The tests short-circuit: Cut runs only when both checks pass, and a failed cut sends no
    // notice.
    if (!CanDeleteRows() || !IsClipboardAllowed() || !Cut())
        return;
    UpdateRows(1, GetRowCount());
    NotifyModified();
}

void CCodeEditorGrid::OnCopyRows()
{
    if (CanDeleteRows() && IsClipboardAllowed())
        Copy();
}

void CCodeEditorGrid::OnPasteRows()
{
    if (!CanDeleteRows() || !IsClipboardAllowed() || !Paste())
        return;
    // Pasted types can change which value cells are fixed, so every row is restyled before the
    // owner hears of the change.
    UpdateRows(1, GetRowCount());
    NotifyModified();
}

void CCodeEditorGrid::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CCodeEditorGrid::OnUpdateInsertRow(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanInsertRow());
}

void CCodeEditorGrid::OnUpdateDeleteRows(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanDeleteRows());
}

void CCodeEditorGrid::OnUpdateCutRows(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanDeleteRows() && IsClipboardAllowed());
}

void CCodeEditorGrid::OnUpdateCopyRows(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanDeleteRows() && IsClipboardAllowed());
}

void CCodeEditorGrid::OnUpdatePasteRows(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanDeleteRows() && IsClipboardAllowed());
}

BOOL CCodeEditorGrid::OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    m_bHasCommandCell = true;
    m_nCommandRow = nRow;
    m_nCommandCol = nCol;
    return ZTGrid::OnLButtonClickedRowCol(nRow, nCol, nFlags, pt);
}

BOOL CCodeEditorGrid::OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    // The rows menu opens in the row-header column only.
    if (nCol != 0)
        return CGridWnd::OnRButtonClickedRowCol(nRow, nCol, nFlags, pt);
    // Recorded before the base class handles the click, so that the menu's enabling and commands
    // already see the clicked row.
    m_bHasCommandCell = true;
    m_nCommandRow = nRow;
    m_nCommandCol = nCol;
    return ZTGrid::OnRButtonClickedRowCol(nRow, nCol, nFlags, pt);
}

void CCodeEditorGrid::OnMovedCurrentCell(ROWCOL nRow, ROWCOL nCol)
{
    ZTGrid::OnMovedCurrentCell(nRow, nCol);
    // Once the current cell moves, an earlier click no longer names the row that commands work on.
    m_bHasCommandCell = false;
    // Always an empty row below the one being edited.
    if (nCol != 0 && nRow == GetRowCount()) {
        // With 3 rows, entering (3, 1) adds row 4. No notice is sent, so just moving into the last
        // row does not report an edit.
        AppendEmptyRow();
        Redraw();
    }
}

void CCodeEditorGrid::OnModifyCell(ROWCOL nRow, ROWCOL nCol)
{
    ZTGrid::OnModifyCell(nRow, nCol);
    NotifyModified();
}

// ---------------------------------------------------------------------------
// CImportsGrid

void CImportsGrid::SetupColumns()
{
    SetColCount(2);
    SetColWidth(kImportNameCol, kImportCommentCol, kImportColumnWidth);
    SetHeader(*this, kImportNameCol, IDS_COL_IMPORT);
    SetHeader(*this, kImportCommentCol, IDS_COL_COMMENT);
}

CString CImportsGrid::LoadImports(const CTabularImportArray& imports)
{
    CString strText;
    const auto nImports = static_cast<ROWCOL>(imports.GetSize());
    // A saved table usually ends with the blank row the grid keeps at its end. Counting it avoids
    // adding another on each load: 2 imports give 3 rows, are saved as 3 entries, and load as 3
    // rows again.
    const bool bEmptyLast = nImports > 0 && IsEmptyImport(imports[imports.GetSize() - 1]);
    // Dropping to zero rows first discards the old rows before the new count is set.
    SetRowCount(0);
    SetRowCount(bEmptyLast ? nImports : nImports + 1);
    for (ROWCOL nRow = 1; nRow <= nImports; ++nRow) {
        const CTabularImport& import = imports[static_cast<INT_PTR>(nRow - 1)];
        SetCellText(nRow, kImportNameCol, import.m_strImportName);
        SetCellText(nRow, kImportCommentCol, import.m_strComment);
        AppendCodeLine(strText, FormatImport(import));
    }
    UpdateRows(1, GetRowCount());
    Redraw();
    return strText;
}

// The array is resized to the row count, blank rows included, and its names and comments are
// overwritten. Import names are trimmed, comments are kept as typed.
CString CImportsGrid::SaveImports(CTabularImportArray& imports)
{
    CString strText;
    const ROWCOL nRows = GetRowCount();
    imports.SetSize(static_cast<INT_PTR>(nRows));
    for (ROWCOL nRow = 1; nRow <= nRows; ++nRow) {
        CTabularImport& import = imports[static_cast<INT_PTR>(nRow - 1)];
        import.m_strImportName = Trimmed(GetValueRowCol(nRow, kImportNameCol));
        import.m_strComment = GetValueRowCol(nRow, kImportCommentCol);
        AppendCodeLine(strText, FormatImport(import));
    }
    return strText;
}

// ---------------------------------------------------------------------------
// CVariablesGrid

CVariablesGrid::CVariablesGrid()
{
    // These names serve twice: they open the type column's choice list, and IsBusObjName never
    // treats one of them as a business object.
    for (const char* pszType : {"byte", "short", "int", "long", "float", "double", "char", "boolean", "Object",
                                "String", "BusObj", "BusObjArray"})
        m_javaTypes.Add(pszType);
}

void CVariablesGrid::SetupColumns()
{
    SetColCount(kCommentCol);
    SetColWidth(kTypeCol, kCommentCol, kVariableColumnWidth);
    // The order must match the column constants, since column n takes entry n - 1.
    const UINT headers[] = {IDS_COL_VAR_TYPE,  IDS_COL_VAR_NAME,  IDS_COL_VAR_VALUE, IDS_COL_MODIFIER1,
                            IDS_COL_MODIFIER2, IDS_COL_MODIFIER3, IDS_COL_COMMENT};
    for (ROWCOL nCol = kTypeCol; nCol <= kCommentCol; ++nCol)
        SetHeader(*this, nCol, headers[nCol - 1]);
    // Both lists come from the cell's choice list: the type may be typed,
    // a modifier only chosen.
    RegisterControl(kTypeControl, new CGridComboBox(this, kTypeControl));
    RegisterControl(kModifierControl, new CGridComboBox(this, kModifierControl, CGridComboBox::Store::ListText));
}

// The comparison is case-sensitive and uses the names from the last LoadVariables. When no names
// could be fetched, no type counts as a business object.
bool CVariablesGrid::IsBusObjName(const CString& strType) const
{
    return !strType.IsEmpty() && Contains(m_busObjNames, strType) && !Contains(m_javaTypes, strType);
}

// A business object's value is derived, not typed: type Customer, if listed, gives new
// BusObj("Customer") in a grey read-only cell. For other types only the style is reset and the
// text stays, so loaded values survive the restyling.
void CVariablesGrid::UpdateValueCell(ROWCOL nRow, const CString& strType)
{
    CGridUnlock unlock(*this);
    const CGridRange cell(nRow, kValueCol);
    if (IsBusObjName(strType)) {
        SetStyleRange(
            cell,
            CGridStyle().SetControl(GRID_IDS_CTRL_STATIC).SetReadOnly(TRUE).SetInterior(GetSysColor(COLOR_BTNFACE)));
        CString strValue;
        strValue.Format("new BusObj(\"%s\")", static_cast<const char*>(strType));
        SetValueRange(cell, strValue);
    } else {
        SetStyleRange(
            cell,
            CGridStyle().SetControl(GRID_IDS_CTRL_EDIT).SetReadOnly(FALSE).SetInterior(GetSysColor(COLOR_WINDOW)));
    }
}

void CVariablesGrid::UpdateRows(ROWCOL nFirst, ROWCOL nLast)
{
    // Callers may pass (1, 0) for an empty grid, and row 0 must keep its header style, so both are
    // turned away before any range is built.
    if (GetRowCount() == 0 || nFirst < 1)
        return;
    nLast = std::min(nLast, GetRowCount());
    if (nLast < nFirst)
        return;
    // The Java types come first, then the business objects in sorted order. Each name is preceded
    // by a newline, the first included.
    CString strTypes;
    for (INT_PTR i = 0; i < m_javaTypes.GetSize(); ++i)
        strTypes += "\n" + m_javaTypes[i];
    for (INT_PTR i = 0; i < m_busObjNames.GetSize(); ++i)
        strTypes += "\n" + m_busObjNames[i];
    CGridUnlock unlock(*this);
    SetStyleRange(CGridRange(nFirst, kTypeCol, nLast, kTypeCol),
                  CGridStyle().SetControl(kTypeControl).SetChoiceList(strTypes));
    SetStyleRange(CGridRange(nFirst, kModifier1Col, nLast, kModifier3Col),
                  CGridStyle()
                      .SetControl(kModifierControl)
                      .SetChoiceList("\nprivate\nprotected\npublic\nfinal\ntransient\nvolatile"));
    // Value cells depend on their own row's type, so they cannot be styled as one block like the
    // other columns.
    for (ROWCOL nRow = nFirst; nRow <= nLast; ++nRow)
        UpdateValueCell(nRow, Trimmed(GetValueRowCol(nRow, kTypeCol)));
}

BOOL CVariablesGrid::OnEndEditing(ROWCOL nRow, ROWCOL nCol)
{
    // The base class goes first so that the type read below is the one just entered.
    const BOOL bResult = CCodeEditorGrid::OnEndEditing(nRow, nCol);
    if (nCol == kTypeCol && nRow >= 1 && nRow <= GetRowCount())
        UpdateValueCell(nRow, Trimmed(GetValueRowCol(nRow, kTypeCol)));
    return bResult;
}

CString CVariablesGrid::LoadVariables(const CTabularVariableArray& variables)
{
    // The names must be renewed before any row is filled, because both the choice list and the
    // value cells depend on them. Without a host, a server or a connection the list stays empty
    // and the table still loads.
    m_busObjNames.RemoveAll();
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    CZTServer* pServer = pHost != nullptr ? pHost->GetServer() : nullptr;
    if (pServer != nullptr && pServer->EnsureConnected(false)) {
        CStringArray names;
        if (pServer->GetBONames(names, false)) {
            std::vector<CString> sorted;
            for (INT_PTR i = 0; i < names.GetSize(); ++i)
                sorted.push_back(names[i]);
            // strcmp orders by byte value, so capitals come before small letters: Order sorts
            // ahead of address.
            std::sort(sorted.begin(), sorted.end(),
                      [](const CString& a, const CString& b) { return std::strcmp(a, b) < 0; });
            for (const CString& strName : sorted)
                m_busObjNames.Add(strName);
        }
    }
    CString strText;
    const auto nVariables = static_cast<ROWCOL>(variables.GetSize());
    const bool bEmptyLast = nVariables > 0 && IsEmptyVariable(variables[variables.GetSize() - 1]);
    SetRowCount(0);
    SetRowCount(bEmptyLast ? nVariables : nVariables + 1);
    for (ROWCOL nRow = 1; nRow <= nVariables; ++nRow) {
        const CTabularVariable& variable = variables[static_cast<INT_PTR>(nRow - 1)];
        // Listed in column order, so that column n shows entry n - 1; a new column needs its place
        // here and in SaveVariables.
        const CString* fields[] = {&variable.m_strVarType,      &variable.m_strVarName,
                                   &variable.m_strVarValue,     &variable.m_strVarModifier1,
                                   &variable.m_strVarModifier2, &variable.m_strVarModifier3,
                                   &variable.m_strComment};
        for (ROWCOL nCol = kTypeCol; nCol <= kCommentCol; ++nCol)
            SetCellText(nRow, nCol, *fields[nCol - 1]);
    }
    // Needs the cells filled: it reads each type and may replace the value just written with a
    // constructor call.
    UpdateRows(1, GetRowCount());
    // The text shows what the rows show: a business object's constructor
    // call even where the table still holds an older value.
    for (ROWCOL nRow = 1; nRow <= nVariables; ++nRow) {
        // Works on a copy, so the caller's array keeps its stored value.
        CTabularVariable variable = variables[static_cast<INT_PTR>(nRow - 1)];
        if (IsBusObjName(Trimmed(variable.m_strVarType)))
            variable.m_strVarValue = GetValueRowCol(nRow, kValueCol);
        AppendCodeLine(strText, FormatDeclaration(variable, true));
    }
    Redraw();
    return strText;
}

// Call after LoadVariables, whose names decide which types are business objects. Every grid row,
// blank ones too, becomes an array element, and all text but the comment is trimmed.
CString CVariablesGrid::SaveVariables(CTabularVariableArray& variables, bool bLiteralValues)
{
    CString strText;
    const ROWCOL nRows = GetRowCount();
    variables.SetSize(static_cast<INT_PTR>(nRows));
    for (ROWCOL nRow = 1; nRow <= nRows; ++nRow) {
        CTabularVariable& variable = variables[static_cast<INT_PTR>(nRow - 1)];
        variable.m_strVarType = Trimmed(GetValueRowCol(nRow, kTypeCol));
        variable.m_strVarName = Trimmed(GetValueRowCol(nRow, kNameCol));
        variable.m_strVarValue = Trimmed(GetValueRowCol(nRow, kValueCol));
        variable.m_strVarModifier1 = Trimmed(GetValueRowCol(nRow, kModifier1Col));
        variable.m_strVarModifier2 = Trimmed(GetValueRowCol(nRow, kModifier1Col + 1));
        variable.m_strVarModifier3 = Trimmed(GetValueRowCol(nRow, kModifier3Col));
        variable.m_strComment = GetValueRowCol(nRow, kCommentCol);
        // A listed name such as Customer is stored with object type BusObj and starts as null.
        // BusObj and BusObjArray also start as null but keep their own name as object type. An int
        // needs no second step and has object type int.
        if (IsBusObjName(variable.m_strVarType)) {
            variable.m_bNeedsTwoStepInit = true;
            variable.m_strFirstStepInit = "null";
            variable.m_strObjectType = "BusObj";
        } else if (variable.m_strVarType == "BusObj" || variable.m_strVarType == "BusObjArray") {
            variable.m_bNeedsTwoStepInit = true;
            variable.m_strFirstStepInit = "null";
            variable.m_strObjectType = variable.m_strVarType;
        } else {
            variable.m_bNeedsTwoStepInit = false;
            // SetSize keeps existing elements, so a null left from the row's earlier type has to
            // be cleared here.
            variable.m_strFirstStepInit.Empty();
            variable.m_strObjectType = variable.m_strVarType;
        }
        AppendCodeLine(strText, FormatDeclaration(variable, bLiteralValues));
    }
    return strText;
}

} // namespace flowwright
