/*
 * Edits a template's trigger ports in a grid: one row per port with its name, its business object
 * type, and one column per verb. A verb cell is either a grey "not applicable" cell or a drop-down
 * naming a scenario, and the cell's text tells which. Columns are shared by all ports, so a verb
 * added for one port is marked not applicable in the other rows, and a column no row uses is
 * removed. LoadPorts fills the grid from the template DOM, SavePorts validates it and writes it
 * back, and CheckAllPorts compares it with the server. Small text and layout helpers for the sheet
 * pages are here too.
 */
#include <flowwrightsheet/cgridporttrigger.h>

#include <flowwrightsheet/itmplpropsheet.h>

#include "flowwrightsheetres.h"
#include "sheetpages_p.h"

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightmodel/ctrigports.h>
#include <flowwrightmodel/czttemplatedom.h>
#include <flowwrightserver/cztserver.h>

#include <utils/textparts.h>
#include <utils/ztfuncs.h>
#include <utils/ztstringarray.h>
#include <utils/ztutilwinregistry.h>

#include <afx/cstringarray.h>
#include <afx/cstringlist.h>
#include <afx/cwnd.h>
#include <afx/msgbox.h>

#include <gridkit/cgridrange.h>
#include <gridkit/cgridstyle.h>

#include <QAbstractItemView>

#include <cstdlib>

namespace flowwright {

namespace {

constexpr COLORREF kPortsGreyText = RGB(0x80, 0x80, 0x80);

// Takes at most three arguments, the size of the array. Unused places are empty strings, so a
// format always gets three values: one argument "P1" is passed as "P1", "", "".
CString PortsFormatted(UINT nId, std::initializer_list<const char*> args)
{
    const CString strFormat = SheetPagesString(nId);
    CString strText;
    const char* a[3] = {"", "", ""};
    int i = 0;
    for (const char* psz : args)
        a[i++] = psz;
    strText.Format(strFormat, a[0], a[1], a[2]);
    return strText;
}

bool PortsHolds(const CStringArray& items, const CString& strItem)
{
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        if (items[i] == strItem)
            return true;
    }
    return false;
}

// Null when there is no diagram host, so callers must test the result.
CZTTemplateDOM* PortsTemplateDOM()
{
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    return pHost != nullptr ? &pHost->GetTemplateDOM() : nullptr;
}

} // namespace

CString SheetPagesMessage(UINT nId, const CString& strArg1)
{
    return PortsFormatted(nId, {strArg1.GetString()});
}

CString SheetPagesMessage(UINT nId, const CString& strArg1, const CString& strArg2)
{
    return PortsFormatted(nId, {strArg1.GetString(), strArg2.GetString()});
}

CString SheetPagesMessage(UINT nId, const CString& strArg1, const CString& strArg2, const CString& strArg3)
{
    return PortsFormatted(nId, {strArg1.GetString(), strArg2.GetString(), strArg3.GetString()});
}

int SheetPagesBox(const CString& strText)
{
    return AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
}

// Returns client coordinates of the parent, the form MovePageChild needs to put the control back.
CRect PageChildRect(CWnd& parent, int nId)
{
    CRect rect;
    if (CWnd* pChild = parent.GetDlgItem(nId)) {
        pChild->GetWindowRect(&rect);
        parent.ScreenToClient(&rect);
    }
    return rect;
}

void MovePageChild(CWnd& parent, int nId, const CRect& rect)
{
    if (CWnd* pChild = parent.GetDlgItem(nId))
        pChild->MoveWindow(&rect);
}

// ---------------------------------------------------------------------------
// CGXComboBoxCustom

CGXComboBoxCustom::CGXComboBoxCustom(CGridCore* pGrid) : CGridComboBox(pGrid, kControlId, Store::Text) {}

// Reads the composed style, so a kind set on a whole column, as SetTypeCells does, counts for each
// of its cells. The attribute is kept as text, hence atoi; 0 means the cell has no list kind.
int CGXComboBoxCustom::GetListKind(CGridCore& grid, ROWCOL nRow, ROWCOL nCol)
{
    const CGridStyle style = grid.ComposeStyleRowCol(nRow, nCol);
    if (!style.GetIncludeUserAttribute(kListKindAttribute))
        return 0;
    return atoi(style.GetUserAttribute(kListKindAttribute).GetString());
}

BOOL CGXComboBoxCustom::OnOpenList(ROWCOL nRow, ROWCOL nCol, CString& strChoiceList, int& nSelect)
{
    const int nKind = GetListKind(*m_pGrid, nRow, nCol);
    // Cells of another kind keep the list behaviour of the base class.
    if (nKind != kScenarios && nKind != kBusinessObjects)
        return CGridComboBox::OnOpenList(nRow, nCol, strChoiceList, nSelect);

    CZTStringArray names;
    if (nKind == kScenarios) {
        CZTTemplateDOM* pDOM = PortsTemplateDOM();
        if (pDOM != nullptr)
            pDOM->GetScenarioNames(names);
        // A missing template DOM leaves the names empty too and gives the same message. Returning
        // FALSE leaves the list closed.
        if (names.GetSize() == 0) {
            SheetPagesBox(SheetPagesString(IDS_PORTS_NO_SCENARIOS));
            return FALSE;
        }
    } else {
        CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
        CZTServer* pServer = pHost != nullptr ? pHost->GetServer() : nullptr;
        if (pServer == nullptr || !pServer->EnsureConnected(true))
            return FALSE;
        if (!pServer->GetBONames(names, true))
            return FALSE; // the server told why
        if (names.GetSize() == 0) {
            SheetPagesBox(SheetPagesMessage(IDS_PORTS_NO_BUSINESS_OBJECTS, pServer->GetCurrentProjectName()));
            return FALSE;
        }
    }
    names.Sort();
    // Inserted after sorting, so that the "no scenario" entry stays first whatever the names are.
    if (nKind == kScenarios)
        names.InsertAt(0, CString(kNoScenario));
    strChoiceList = JoinParts(names, "\n");

    // The entry equal to the cell's text; a text naming none selects by its
    // number (the first entry for one that is not a number).
    CString strText;
    // Text being edited comes before the stored value, so the selection follows what the user
    // sees.
    if (!m_pGrid->GetEditText(strText))
        strText = m_pGrid->GetValueRowCol(nRow, nCol);
    nSelect = -1;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        if (names[i] == strText) {
            nSelect = static_cast<int>(i);
            break;
        }
    }
    // With five entries, "2" selects the third, "abc" gives 0 and so the first, while "7" or "-1"
    // is out of range and selects none.
    if (nSelect < 0) {
        const int nNumber = atoi(strText.GetString());
        nSelect = nNumber >= 0 && nNumber < names.GetSize() ? nNumber : -1;
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// CGridPortTrigger

CGridPortTrigger::CGridPortTrigger() = default;
CGridPortTrigger::~CGridPortTrigger() = default;

// Null either without a diagram host or when the host has no server; callers must handle both.
CZTServer* CGridPortTrigger::Server()
{
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    return pHost != nullptr ? pHost->GetServer() : nullptr;
}

// Must run before LoadPorts: it sets up the grid, registers the drop-down control that the cell
// styles refer to, and stores the owner that SetModified reports to.
void CGridPortTrigger::Init(ITmplPropSheet* pOwner)
{
    Initialize();
    m_pOwner = pOwner;
    // The program changes "N/A" cells into drop-downs and back; the user
    // still cannot edit them.
    SetLockReadOnly(FALSE);
    EnableUndo(FALSE);
    CGridFont normal;
    normal.SetBold(FALSE);
    ChangeStandardStyle(CGridStyle().SetFont(normal));
    SetStyleRange(CGridRange().SetRows(0), CGridStyle().SetFont(normal));
    AddUserAttribute(CGXComboBoxCustom::kListKindAttribute, "List kind");

    m_pCombo = new CGXComboBoxCustom(this);
    RegisterControl(CGXComboBoxCustom::kControlId, m_pCombo);
    CZTUtilWinRegistry common;
    // Opening on a single click is the default when the preference is not stored.
    m_pCombo->SetDropDownOnClick(common.GetProfileIntA("Preferences", "grdDDOn", 1) != 0);

    SetRowCount(0);
    SetColCount(2);
    SetValueRange(CGridRange(0, kNameCol), SheetPagesString(IDS_PORTS_NAME_HEADING));
    SetValueRange(CGridRange(0, kTypeCol), SheetPagesString(IDS_PORTS_TYPE_HEADING));
    SetColWidth(kNameCol, kNameCol, 140);
    SetColWidth(kTypeCol, kTypeCol, 140);
}

void CGridPortTrigger::SetModified(bool bModified)
{
    if (m_pOwner != nullptr)
        m_pOwner->SetModified(bModified);
}

// The name and type columns never count as not applicable, whatever their text. For a verb cell
// the text alone decides, so a cell that loses it would be treated as one holding a scenario.
bool CGridPortTrigger::IsNotApplicable(ROWCOL nRow, ROWCOL nCol)
{
    return nCol >= kFirstVerbCol && CGridCore::GetValueRowCol(nRow, nCol) == kNotApplicable;
}

// Counterpart of SetScenarioCell. It writes the text that IsNotApplicable tests and sets up a
// plain read-only cell without a list kind, so a click opens no list there.
void CGridPortTrigger::SetNotApplicable(ROWCOL nRow, ROWCOL nCol)
{
    SetStyleRange(CGridRange(nRow, nCol),
                  CGridStyle()
                      .SetControl(GRID_IDS_CTRL_STATIC)
                      .SetValue(kNotApplicable)
                      .SetTextColor(kPortsGreyText)
                      .SetReadOnly(TRUE),
                  gridCopy);
}

void CGridPortTrigger::SetScenarioCell(ROWCOL nRow, ROWCOL nCol, const CString& strScenario)
{
    SetStyleRange(
        CGridRange(nRow, nCol),
        CGridStyle()
            .SetControl(CGXComboBoxCustom::kControlId)
            .SetUserAttribute(CGXComboBoxCustom::kListKindAttribute, static_cast<long>(CGXComboBoxCustom::kScenarios))
            .SetValue(strScenario),
        gridCopy);
}

// Styles the column as a whole and sets no value, so the types already entered stay.
void CGridPortTrigger::SetTypeCells()
{
    SetStyleRange(CGridRange().SetCols(kTypeCol),
                  CGridStyle()
                      .SetControl(CGXComboBoxCustom::kControlId)
                      .SetUserAttribute(CGXComboBoxCustom::kListKindAttribute,
                                        static_cast<long>(CGXComboBoxCustom::kBusinessObjects)));
}

// Row 0 holds the verb names. A result of 0 means not found, which is unambiguous because verb
// columns start at kFirstVerbCol.
ROWCOL CGridPortTrigger::FindVerbColumn(const CString& strVerb)
{
    for (ROWCOL nCol = kFirstVerbCol; nCol <= GetColCount(); ++nCol) {
        if (CGridCore::GetValueRowCol(0, nCol) == strVerb)
            return nCol;
    }
    return 0;
}

ROWCOL CGridPortTrigger::AddVerbColumn(const CString& strVerb)
{
    const ROWCOL nCol = GetColCount() + 1;
    SetColCount(nCol);
    SetValueRange(CGridRange(0, nCol), strVerb);
    // Each row must be marked at once: a blank cell would pass for an applicable verb, and
    // SavePorts would try to store it.
    for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow)
        SetNotApplicable(nRow, nCol);
    return nCol;
}

void CGridPortTrigger::RemoveUnusedVerbColumns()
{
    // Runs from right to left, so removing a column does not shift those still to be tested.
    // Without port rows no column counts as used and all verb columns go.
    for (ROWCOL nCol = GetColCount(); nCol >= kFirstVerbCol; --nCol) {
        bool bUsed = false;
        for (ROWCOL nRow = 1; nRow <= GetRowCount() && !bUsed; ++nRow)
            bUsed = !IsNotApplicable(nRow, nCol);
        if (!bUsed)
            RemoveCols(nCol, nCol);
    }
}

bool CGridPortTrigger::LoadPorts()
{
    // While this is set, OnModifyCell neither marks the sheet modified nor rebuilds a row's verbs
    // through ApplyNewType.
    m_bLoading = true;
    CTrigPorts ports;
    // Without a template DOM the ports stay empty and the grid shows only its headings; the result
    // is still true.
    if (CZTTemplateDOM* pDOM = PortsTemplateDOM())
        pDOM->ReadPorts(ports);
    CStringList verbList;
    ports.GetAllVerbs(verbList);
    CZTStringArray verbs;
    for (POSITION pos = verbList.GetHeadPosition(); pos != nullptr;)
        verbs.Add(verbList.GetNext(pos));
    verbs.Sort();

    // Dropping all rows first clears the old cells before the columns are laid out for the new set
    // of verbs.
    SetRowCount(0);
    SetColCount(kTypeCol + static_cast<ROWCOL>(verbs.GetSize()));
    SetRowCount(static_cast<ROWCOL>(ports.GetCount()));
    SetValueRange(CGridRange(0, kNameCol), SheetPagesString(IDS_PORTS_NAME_HEADING));
    SetValueRange(CGridRange(0, kTypeCol), SheetPagesString(IDS_PORTS_TYPE_HEADING));
    // The sorted order fixes the columns: verbs "Close" and "Open" take kFirstVerbCol and the one
    // after it.
    for (INT_PTR i = 0; i < verbs.GetSize(); ++i)
        SetValueRange(CGridRange(0, kFirstVerbCol + static_cast<ROWCOL>(i)), verbs[i]);

    for (int nPort = 0; nPort < ports.GetCount(); ++nPort) {
        const ROWCOL nRow = static_cast<ROWCOL>(nPort) + 1;
        CString strName;
        CString strType;
        CStringList portVerbs;
        CStringList scenarios;
        ports.GetPort(nPort, strName, strType, portVerbs, scenarios);
        SetValueRange(CGridRange(nRow, kNameCol), strName);
        SetValueRange(CGridRange(nRow, kTypeCol), strType);
        CZTStringArray ownVerbs;
        CStringArray ownScenarios;
        for (POSITION pos = portVerbs.GetHeadPosition(); pos != nullptr;)
            ownVerbs.Add(portVerbs.GetNext(pos));
        for (POSITION pos = scenarios.GetHeadPosition(); pos != nullptr;)
            ownScenarios.Add(scenarios.GetNext(pos));
        for (INT_PTR v = 0; v < verbs.GetSize(); ++v) {
            const ROWCOL nCol = kFirstVerbCol + static_cast<ROWCOL>(v);
            // A port's verbs and scenarios are parallel lists. With verbs {Open, Close} and
            // scenarios {S1}, Open shows S1, Close has no partner and shows the "no scenario"
            // entry, and any other column is not applicable for this port.
            const int nAt = ownVerbs.Find(verbs[v]);
            if (nAt < 0)
                SetNotApplicable(nRow, nCol);
            else
                SetScenarioCell(nRow, nCol, nAt < ownScenarios.GetSize() ? ownScenarios[nAt] : CString(kNoScenario));
        }
    }
    SetTypeCells();
    m_bLoading = false;
    return true;
}

bool CGridPortTrigger::SavePorts()
{
    // Ends an open edit first, so that the text just typed is in the cell and gets saved.
    if (IsActiveCurrentCell())
        EndEditing();
    CStringArray scenarios;
    CZTTemplateDOM* pDOM = PortsTemplateDOM();
    if (pDOM == nullptr)
        return false;
    pDOM->GetScenarioNames(scenarios);

    CTrigPorts ports;
    CStringArray names;
    // Stops at the first bad row with a message. Ports are gathered in a local object until all
    // rows have passed, so a refusal leaves the template as it was.
    for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow) {
        CString strName = CGridCore::GetValueRowCol(nRow, kNameCol);
        strName.Trim();
        const CString strType = CGridCore::GetValueRowCol(nRow, kTypeCol);
        if (strName.IsEmpty()) {
            SheetPagesBox(SheetPagesString(IDS_PORTS_NAME_EMPTY));
            return false;
        }
        if (!IsAlphaNumericUnderscoreOnly(strName.GetString(), false)) {
            const CString strFormat = SheetPagesString(IDS_PORTS_NAME_INVALID) +
                                      SheetPagesString(IDS_PORTS_NAME_RULE1) + SheetPagesString(IDS_PORTS_NAME_RULE2);
            CString strText;
            strText.Format(strFormat, strName.GetString());
            SheetPagesBox(strText);
            return false;
        }
        if (strType.IsEmpty()) {
            SheetPagesBox(SheetPagesMessage(IDS_PORTS_TYPE_EMPTY, strName));
            return false;
        }
        // The comparison is exact and case-sensitive: "P1" twice is refused, "P1" and "p1" are two
        // ports.
        if (PortsHolds(names, strName)) {
            SheetPagesBox(SheetPagesMessage(IDS_PORTS_NAME_TWICE, strName));
            return false;
        }
        names.Add(strName);
        const int nPort = ports.AddPort(strName, strType);
        for (ROWCOL nCol = kFirstVerbCol; nCol <= GetColCount(); ++nCol) {
            // Verbs that do not apply are not stored; their absence is what makes LoadPorts mark
            // the cell again.
            if (IsNotApplicable(nRow, nCol))
                continue;
            const CString strScenario = CGridCore::GetValueRowCol(nRow, nCol);
            // "No scenario" is a valid choice; any other text must name a scenario the template
            // has now, so one deleted meanwhile is caught here.
            if (strScenario != kNoScenario && !PortsHolds(scenarios, strScenario)) {
                SheetPagesBox(SheetPagesMessage(IDS_PORTS_NO_SUCH_SCENARIO, strName, strScenario));
                return false;
            }
            ports.AddVerb(nPort, CGridCore::GetValueRowCol(0, nCol), strScenario);
        }
    }
    pDOM->WritePorts(ports);
    return true;
}

// Compares one port with the server and adapts its verb cells. Returns false when the type is
// unknown or its verbs cannot be read, true when the row matches, was adapted or was removed.
// bChanged is only ever set to true, so it adds up over the rows of CheckAllPorts, which also
// makes sure there is a server before calling.
bool CGridPortTrigger::CheckPortRow(ROWCOL nRow, const CStringArray& boNames, bool& bChanged, bool& bRemoved,
                                    CString& strDeclaration, bool bQuiet)
{
    CZTServer* pServer = Server();
    const CString strName = CGridCore::GetValueRowCol(nRow, kNameCol);
    const CString strType = CGridCore::GetValueRowCol(nRow, kTypeCol);
    bRemoved = false;
    if (!PortsHolds(boNames, strType)) {
        const CString strQuestion =
            SheetPagesMessage(IDS_PORTS_TYPE_UNKNOWN, strType, pServer->GetCurrentProjectName(), strName);
        // Unasked, the port stays: it is removed only on the user's word.
        if (!bQuiet && AfxMessageBox(strQuestion, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            // A removed port no longer fails the check, hence true. Its declaration stays empty
            // and bRemoved tells the caller to leave it out.
            RemoveRows(nRow, nRow);
            bRemoved = true;
            bChanged = true;
            return true;
        }
        CZTServer::MakePortDeclaration(strName, strType, strDeclaration);
        return false;
    }

    CStringArray serverVerbs;
    if (!pServer->GetBOVerbs(strType, serverVerbs)) {
        // Without the server's verbs the row is left as it is.
        CZTServer::MakePortDeclaration(strName, strType, strDeclaration);
        return false;
    }
    // Holds the verbs of both sides once each, while usedVerbs keeps the row's own. With {Close,
    // Open} in the row and {Open, Print} on the server, Close becomes not applicable, Print is
    // added without a scenario and Open keeps its scenario.
    CZTStringArray allVerbs;
    CStringArray usedVerbs;
    for (ROWCOL nCol = kFirstVerbCol; nCol <= GetColCount(); ++nCol) {
        if (!IsNotApplicable(nRow, nCol)) {
            usedVerbs.Add(CGridCore::GetValueRowCol(0, nCol));
            allVerbs.Add(CGridCore::GetValueRowCol(0, nCol));
        }
    }
    allVerbs.Append(serverVerbs);
    allVerbs.Unique();
    allVerbs.Sort();
    CString strReport;
    for (INT_PTR i = 0; i < allVerbs.GetSize(); ++i) {
        const CString& strVerb = allVerbs[i];
        const bool bUsed = PortsHolds(usedVerbs, strVerb);
        const bool bOnServer = PortsHolds(serverVerbs, strVerb);
        if (bUsed && !bOnServer) {
            strReport += SheetPagesMessage(IDS_PORTS_VERB_GONE, strVerb);
            // The column is certain to exist, as the verb was read from its heading. It is not
            // removed here because other ports may use it.
            SetNotApplicable(nRow, FindVerbColumn(strVerb));
        } else if (bOnServer && !bUsed) {
            strReport += SheetPagesMessage(IDS_PORTS_VERB_NEW, strVerb);
            // Another port may already have brought in this column; it is added only when missing.
            ROWCOL nCol = FindVerbColumn(strVerb);
            if (nCol == 0)
                nCol = AddVerbColumn(strVerb);
            SetScenarioCell(nRow, nCol, kNoScenario);
        }
    }
    CZTServer::MakePortDeclaration(strName, strType, strDeclaration);
    if (!strReport.IsEmpty()) {
        // Quiet mode suppresses only the message: the cells have been changed and the caller must
        // learn of it.
        bChanged = true;
        if (!bQuiet)
            AfxMessageBox(SheetPagesMessage(IDS_PORTS_CHECK_HEADING, strName, strType) + strReport, MB_OK);
    }
    return true;
}

bool CGridPortTrigger::CheckAllPorts(bool& bChanged, CString& strDeclarations, bool bReport, bool bQuiet)
{
    bChanged = false;
    strDeclarations.Empty();
    CZTServer* pServer = Server();
    if (pServer == nullptr)
        return false;
    if (IsActiveCurrentCell())
        EndEditing();
    // A listing that fails (the server told why) is no answer: without it
    // every port would look unknown and be offered for removal.
    CStringArray boNames;
    if (!pServer->GetBONames(boNames, true))
        return false;
    bool bPassed = true;
    bool bFirst = true;
    // Goes from the last row up, because CheckPortRow may remove the row it is given and only rows
    // already checked then move. The declarations therefore come out in reverse: rows A, B, C give
    // C, B, A, one per line.
    for (ROWCOL nRow = GetRowCount(); nRow >= 1; --nRow) {
        bool bRemoved = false;
        CString strDeclaration;
        if (!CheckPortRow(nRow, boNames, bChanged, bRemoved, strDeclaration, bQuiet))
            bPassed = false;
        if (bRemoved || strDeclaration.IsEmpty())
            continue;
        if (!bFirst)
            strDeclarations += "\n";
        strDeclarations += strDeclaration;
        bFirst = false;
    }
    // Done after the loop, when the verb cells of all rows are settled.
    RemoveUnusedVerbColumns();
    if (bReport && !bQuiet)
        SheetPagesBox(SheetPagesString(bPassed ? IDS_PORTS_CHECK_PASSED : IDS_PORTS_CHECK_FAILED));
    return bPassed;
}

void CGridPortTrigger::AddPortRow()
{
    const ROWCOL nRow = GetRowCount() + 1;
    SetRowCount(nRow);
    // Applied again so that the type cell of the new row offers the business objects as well.
    SetTypeCells();
    for (ROWCOL nRowAt = 1; nRowAt <= nRow; ++nRowAt) {
        for (ROWCOL nCol = kFirstVerbCol; nCol <= GetColCount(); ++nCol) {
            if (!IsNotApplicable(nRowAt, nCol))
                SetScenarioCell(nRowAt, nCol, CGridCore::GetValueRowCol(nRowAt, nCol));
        }
    }
    SetCurrentCell(nRow, kNameCol);
}

void CGridPortTrigger::DeleteSelectedRows()
{
    ROWCOL nFirst = 0;
    ROWCOL nLast = 0;
    for (const CGridRange& range : GetSelectedRanges()) {
        // Only selections of whole rows count. nFirst stays 0 when there are none, and then
        // nothing is deleted or marked modified.
        if (!range.IsRows())
            continue;
        if (nFirst == 0 || range.top < nFirst)
            nFirst = range.top;
        if (range.bottom > nLast)
            nLast = range.bottom;
    }
    if (nFirst == 0)
        return;
    if (nFirst < 1)
        nFirst = 1;
    if (nLast > GetRowCount())
        nLast = GetRowCount();
    // The open edit is dropped, not stored, since its cell may lie in the rows about to go.
    if (IsActiveCurrentCell())
        CancelEditing();
    if (nFirst <= nLast)
        RemoveRows(nFirst, nLast);
    ClearSelection();
    // The cursor goes to the row above the deleted ones: after deleting from row 4 it stands on 3,
    // after deleting from row 1 on the new first row. An empty grid has no cell to go to.
    if (GetRowCount() > 0)
        SetCurrentCell(nFirst > 1 ? nFirst - 1 : 1, kNameCol);
    SetModified(true);
}

// Cells refer to scenarios by name only. If a rename did not reach them, SavePorts would refuse
// the old name once the template no longer lists it.
void CGridPortTrigger::RenameScenario(const CString& strOldName, const CString& strNewName)
{
    for (ROWCOL nRow = 1; nRow <= GetRowCount(); ++nRow) {
        for (ROWCOL nCol = kFirstVerbCol; nCol <= GetColCount(); ++nCol) {
            if (CGridCore::GetValueRowCol(nRow, nCol) == strOldName)
                SetScenarioCell(nRow, nCol, strNewName);
        }
    }
}

// Rebuilds the row's verb cells for its new type; scenarios chosen for the old type are dropped,
// even for a verb both types have. Changing from {Open, Close} to {Open, Print} reuses the Open
// column, adds Print, and removes Close unless another port uses it.
void CGridPortTrigger::ApplyNewType(ROWCOL nRow)
{
    const CString strType = CGridCore::GetValueRowCol(nRow, kTypeCol);
    CStringArray verbs;
    // Without a server the list stays empty: all verbs of the row become not applicable and the
    // "no verbs" message appears.
    if (CZTServer* pServer = Server())
        pServer->GetBOVerbs(strType, verbs);
    for (ROWCOL nCol = kFirstVerbCol; nCol <= GetColCount(); ++nCol)
        SetNotApplicable(nRow, nCol);
    for (INT_PTR i = 0; i < verbs.GetSize(); ++i) {
        ROWCOL nCol = FindVerbColumn(verbs[i]);
        if (nCol == 0)
            nCol = AddVerbColumn(verbs[i]);
        SetScenarioCell(nRow, nCol, kNoScenario);
    }
    // Must come after the new verbs are entered, or columns they could reuse would be removed
    // first.
    RemoveUnusedVerbColumns();
    if (verbs.GetSize() == 0)
        SheetPagesBox(SheetPagesMessage(IDS_PORTS_TYPE_NO_VERBS, strType));
}

void CGridPortTrigger::OnModifyCell(ROWCOL nRow, ROWCOL nCol)
{
    ZTGrid::OnModifyCell(nRow, nCol);
    // Filling the grid and writing headings are not edits by the user.
    if (m_bLoading || nRow == 0)
        return;
    SetModified(true);
    // ApplyNewType writes only verb columns, so it cannot set off this branch again.
    if (nCol == kTypeCol)
        ApplyNewType(nRow);
}

BOOL CGridPortTrigger::OnLButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    const BOOL bResult = ZTGrid::OnLButtonClickedRowCol(nRow, nCol, nFlags, pt);
    // With the drop-down preference on, a click on a drop-down cell opens its list.
    if (m_pCombo == nullptr || !m_pCombo->IsDropDownOnClick() || nRow == 0 || nCol == 0 ||
        CGXComboBoxCustom::GetListKind(*this, nRow, nCol) == 0 || IsCellProtected(nRow, nCol))
        return bResult;
    return DropDownCellList(nRow, nCol) ? TRUE : bResult;
}

// Only cell ranges lying wholly in the name column pass. A range from name to type is refused, and
// so are whole rows, whole columns or the whole table.
bool CGridPortTrigger::SelectionTouchesOtherColumns(const CGridRangeList& selection)
{
    for (const CGridRange& range : selection) {
        if (range.IsCells() ? (range.left != kNameCol || range.right != kNameCol) : true)
            return true;
    }
    return false;
}

BOOL CGridPortTrigger::ClearCells(CGridRangeList& selection, BOOL bStyleOrValue)
{
    // Types and verb cells must not be blanked: a cleared "not applicable" cell would lose the
    // text that marks it and pass for a verb in use.
    if (SelectionTouchesOtherColumns(selection))
        return FALSE;
    const BOOL bCleared = ZTGrid::ClearCells(selection, bStyleOrValue);
    if (bCleared)
        SetModified(true);
    return bCleared;
}

BOOL CGridPortTrigger::CutRange(CGridRangeList& selection, BOOL bStyleOrValue)
{
    // The same limit as in ClearCells, since cutting empties the cells too; the sheet is marked
    // modified only if the base class did cut.
    if (SelectionTouchesOtherColumns(selection))
        return FALSE;
    const BOOL bCut = ZTGrid::CutRange(selection, bStyleOrValue);
    if (bCut)
        SetModified(true);
    return bCut;
}

} // namespace flowwright
