/*
 * Edits the branches of a decision symbol in a grid with one row per branch, and builds guard
 * conditions in a small dialog. LoadComponent fills the type, condition, label and comment columns
 * from the branches, and SaveComponent reads them back, deriving the default branch's condition
 * from the normal ones. The type of a row decides which control its condition cell gets, so each
 * change of type goes through FormatConditionCell. The condition editor is opened from the grid's
 * menu, works on the current cell and hands back finished text that the grid puts into that cell.
 */
#include <flowwrightprops/ccomppropdecision.h>

#include "flowwrightpropsres.h"
#include "props_p.h"

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightmodel/cdiagrampath.h>
#include <flowwrightmodel/cflowwrightmodel.h>
#include <flowwrightmodel/cztsymdecision.h>
#include <flowwrightmodel/czttemplatedom.h>
#include <flowwrightmodel/iztcomponent.h>

#include <afx/cstringarray.h>
#include <afx/cdc.h>
#include <afx/cmenu.h>
#include <afx/cwnd.h>
#include <afx/msgbox.h>
#include <afx/wingdi.h>
#include <afx/winmsg.h>
#include <gridkit/cgridcontrol.h>
#include <gridkit/cgridrange.h>
#include <gridkit/cgridstyle.h>

#include <algorithm>

namespace flowwright {
namespace {

// Undo recording off while the grid formats its cells (the user's edits
// alone are steps to undo).
class CUndoOff {
public:
    explicit CUndoOff(CGridCore& grid) : m_grid(grid) { m_grid.EnableUndo(FALSE); }
    // Runs on every way out of the scope, early returns included.
    ~CUndoOff() { m_grid.EnableUndo(TRUE); }
    CUndoOff(const CUndoOff&) = delete;
    CUndoOff& operator=(const CUndoOff&) = delete;

private:
    // Held by reference, so the grid has to outlive this object.
    CGridCore& m_grid;
};

// A row header drawn as a button face showing the branch's picture.
class CBranchButton : public CGridControl {
public:
    CBranchButton(CGridCore* pGrid, WORD nID, UINT nIDBitmap) : CGridControl(pGrid, nID), m_pButton(nullptr)
    {
        m_pButton = new CGridBitmapButtonChild(this);
        AddChild(m_pButton);
        m_pButton->LoadBitmaps(nIDBitmap);
    }
    GridEditorKind GetEditorKind() const override { return GridEditorKind::None; }
    BOOL HasOwnDraw() const override { return TRUE; }
    void OnInitChildren(ROWCOL, ROWCOL, const CRect& rect) override
    {
        // The picture in the middle of the cell.
        const CSize size = m_pButton->GetBitmapID() != 0 ? CSize(16, 16) : CSize(0, 0);
        // Half the spare width goes to the left: in a cell 33 wide a picture of 16 starts 8 in.
        // When the cell is narrower than the picture, std::max keeps it at the cell's edge and the
        // clipping below cuts the rest.
        const int nLeft = rect.left + std::max(0, (rect.Width() - size.cx) / 2);
        const int nTop = rect.top + std::max(0, (rect.Height() - size.cy) / 2);
        CRect button(nLeft, nTop, nLeft + size.cx, nTop + size.cy);
        CRect clipped;
        clipped.IntersectRect(&button, &rect);
        m_pButton->SetRect(clipped);
    }
    void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGridStyle&, const CGridStyle*) override
    {
        pDC->FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
        pDC->Draw3dRect(&rect, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        // The picture's rectangle is worked out again on each draw, so it follows a cell that has
        // moved or changed size.
        OnInitChildren(nRow, nCol, rect);
        m_pButton->Draw(pDC, FALSE);
    }

private:
    CGridBitmapButtonChild* m_pButton;
};

// The branch-type list: a row whose type is the default branch offers
// "Default" when its list opens, whatever the column's list says.
class CTypeCombo : public CGridComboBox {
public:
    CTypeCombo(CGridCore* pGrid, WORD nID) : CGridComboBox(pGrid, nID, Store::ListText) {}
    BOOL OnOpenList(ROWCOL nRow, ROWCOL nCol, CString& strChoiceList, int& nSelect) override
    {
        const CString& strValue = Grid()->GetValueRowCol(nRow, nCol);
        // Other rows keep the column's list and selection as they came in.
        if (strValue.CompareNoCase("Default") != 0)
            return TRUE;
        // Added only when absent, as the column's list may already hold it. The index is looked up
        // after this, so it counts the entry just added.
        if (ZTGrid::GetChoiceIndex(strChoiceList, "Default") < 0)
            strChoiceList += "\nDefault";
        nSelect = static_cast<int>(ZTGrid::GetChoiceIndex(strChoiceList, "Default"));
        return TRUE;
    }
};

} // namespace

// ---- the grid ----

const char* const CDecisionGrid::kTypeChoices = "\nNormal\nException\nDefault";
// Given to the whole type column while one row is the default branch, so that no second row can
// pick it.
const char* const CDecisionGrid::kTypeChoicesNoDefault = "\nNormal\nException";
const char* const CDecisionGrid::kExceptionChoices =
    "\nAnyException\nAttributeException\nJavaException\nObjectException\nServiceCallException\nSystemException\n"
    "TimeoutException\nTransactionException\n";

BEGIN_MESSAGE_MAP(CDecisionGrid, ZTGrid)
    ON_COMMAND(ID_DECISION_EDIT_CONDITION, OnEditCondition)
END_MESSAGE_MAP()

CDecisionGrid::CDecisionGrid() = default;

CDecisionGrid::~CDecisionGrid() = default;

// Sets up the grid once: sizes and headings, then the controls, then the cell styles that refer to
// those controls by number. The last step attaches the context menu. Needs the window to be
// subclassed already.
void CDecisionGrid::InitGrid()
{
    const CPropsResources resources;
    {
        const CUndoOff undoOff(*this);
        SetRowCount(kRowCount);
        SetColCount(kCommentCol);
        SetColWidth(0, 0, 33);
        SetRowHeight(1, kRowCount, 33);
        SetValueRange(CGridRange(0, kTypeCol), PropsString(IDS_DECISION_TYPE_HEADING));
        SetValueRange(CGridRange(0, kConditionCol), PropsString(IDS_DECISION_CONDITION_HEADING));
        SetValueRange(CGridRange(0, kLabelCol), PropsString(IDS_DECISION_LABEL_HEADING));
        SetValueRange(CGridRange(0, kCommentCol), PropsString(IDS_DECISION_COMMENT_HEADING));
        SetColWidth(kTypeCol, kTypeCol, 66);
        SetColWidth(kConditionCol, kConditionCol, 99);
        SetColWidth(kLabelCol, kLabelCol, 99);
        SetColWidth(kCommentCol, kCommentCol, 165);
    }
    for (ROWCOL nRow = 1; nRow <= kRowCount; ++nRow) {
        // Row and picture run in step: row 1 takes kFirstRowButton and IDB_DECISION_BRANCH_1, row
        // 2 the next number of each. Both number ranges must therefore stay consecutive for
        // kRowCount rows, and the header cells styled further down use the same sum.
        const WORD nControl = static_cast<WORD>(kFirstRowButton - 1 + nRow);
        RegisterControl(nControl,
                        new CBranchButton(this, nControl, static_cast<UINT>(IDB_DECISION_BRANCH_1 - 1 + nRow)));
    }
    RegisterControl(kTypeCombo, new CTypeCombo(this, kTypeCombo));
    RegisterControl(kExceptionCombo, new CGridComboBox(this, kExceptionCombo, CGridComboBox::Store::ListText));
    {
        const CUndoOff undoOff(*this);
        for (ROWCOL nRow = 1; nRow <= kRowCount; ++nRow)
            SetStyleRange(CGridRange(nRow, 0), CGridStyle().SetControl(static_cast<WORD>(kFirstRowButton - 1 + nRow)));
        SetStyleRange(CGridRange(1, kTypeCol, kRowCount, kTypeCol),
                      CGridStyle().SetControl(kTypeCombo).SetChoiceList(kTypeChoices));
    }
    auto* pMenu = new CMenu;
    // Once loaded, the menu is handed to the grid and not deleted here; only a menu that failed to
    // load is.
    if (pMenu->LoadMenu(IDR_DECISION_GRID_MENU))
        SetContextMenu(pMenu, this);
    else
        delete pMenu;
}

// Changes the list of all rows at once. It does not switch undo recording off itself; the callers
// do.
void CDecisionGrid::SetTypeChoices(const char* pszChoices)
{
    SetStyleRange(CGridRange(1, kTypeCol, kRowCount, kTypeCol), CGridStyle().SetChoiceList(pszChoices));
}

// Picks the editor of a condition cell from the row's type: none for a default branch, a list of
// exception names for an exception, free text for the rest. Under read-only every type gets the
// plain edit control. The default case also empties the cell, so a caller with a value to show
// must set it after this call.
void CDecisionGrid::FormatConditionCell(const CString& strType, ROWCOL nRow, bool bReadOnly)
{
    const CUndoOff undoOff(*this);
    const CGridRange cell(nRow, kConditionCol);
    if (bReadOnly) {
        SetStyleRange(cell, CGridStyle().SetControl(GRID_IDS_CTRL_EDIT));
    } else if (strType.CompareNoCase("Default") == 0) {
        SetStyleRange(
            cell, CGridStyle().SetValue("").SetControl(GRID_IDS_CTRL_STATIC).SetInterior(GetSysColor(COLOR_BTNFACE)));
    } else if (strType.CompareNoCase("Exception") == 0) {
        SetStyleRange(cell, CGridStyle()
                                .SetControl(kExceptionCombo)
                                .SetChoiceList(kExceptionChoices)
                                .SetInterior(GetSysColor(COLOR_WINDOW)));
    } else {
        SetStyleRange(cell, CGridStyle().SetControl(GRID_IDS_CTRL_EDIT).SetInterior(GetSysColor(COLOR_WINDOW)));
    }
}

BOOL CDecisionGrid::OnStartEditing(ROWCOL nRow, ROWCOL nCol)
{
    // Refuses every edit before the choice lists are touched.
    if (m_bReadOnly)
        return FALSE;
    if (nCol == kTypeCol && CGridCore::GetValueRowCol(nRow, nCol).CompareNoCase("Default") == 0) {
        // The default row may stay the default: every row offers it again
        // until the edit ends with another choice.
        const CUndoOff undoOff(*this);
        SetTypeChoices(kTypeChoices);
    }
    return ZTGrid::OnStartEditing(nRow, nCol);
}

BOOL CDecisionGrid::OnEndEditing(ROWCOL nRow, ROWCOL nCol)
{
    // The base class ends the edit first; the type is read from the cell after that.
    const BOOL bResult = ZTGrid::OnEndEditing(nRow, nCol);
    if (m_bReadOnly || nCol != kTypeCol || nRow < 1 || nRow > kRowCount)
        return bResult;
    const CString strType = CGridCore::GetValueRowCol(nRow, nCol);
    // Leaving the default row as it was takes "Default" away from the other rows again. If the row
    // now has another type, the full list set in OnStartEditing stays, so any row may become the
    // default.
    if (strType.CompareNoCase("Default") == 0) {
        // Only one row is the default branch.
        const CUndoOff undoOff(*this);
        SetTypeChoices(kTypeChoicesNoDefault);
    }
    // Keeps the condition cell in step with the new type; a row turned into the default loses its
    // condition text here.
    FormatConditionCell(strType, nRow, false);
    return bResult;
}

// Sends a right click on a free-text condition to ZTGrid, and all others straight to CGridWnd.
// Exception lists and the static default cell are not free text, so they take the second way.
BOOL CDecisionGrid::OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt)
{
    if (nCol == kConditionCol && nRow >= 1 && nRow <= kRowCount) {
        const WORD nControl = ComposeStyleRowCol(nRow, nCol).GetControl();
        if (nControl == 0 || nControl == GRID_IDS_CTRL_EDIT) {
            // OnEditCondition works on the current cell, so the clicked one has to become current
            // before the menu can be used.
            SetCurrentCell(nRow, nCol);
            return ZTGrid::OnRButtonClickedRowCol(nRow, nCol, nFlags, pt);
        }
    }
    return CGridWnd::OnRButtonClickedRowCol(nRow, nCol, nFlags, pt);
}

void CDecisionGrid::OnEditCondition()
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    // The command acts only with a condition cell current and never on the heading row.
    if (!GetCurrentCell(nRow, nCol) || nCol != kConditionCol || nRow < 1)
        return;
    CConditionEditorDlg dlg(m_pDecision, nullptr);
    if (dlg.DoModal() != IDOK)
        return;
    // An edit still open in the cell is dropped first, so that its text does not compete with the
    // built condition.
    CancelEditing();
    SetValueRange(CGridRange(nRow, nCol), dlg.GetCondition());
    OnModifyCell(nRow, nCol);
}

// ---- the page ----

BEGIN_MESSAGE_MAP(CCompPropPageDecision, CCompPropPage)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CCompPropPageDecision::CCompPropPageDecision() : CCompPropPage(IDD_COMP_PAGE_DECISION) {}

CCompPropPageDecision::~CCompPropPageDecision() = default;

BOOL CCompPropPageDecision::OnInitDialog()
{
    CCompPropPage::OnInitDialog();
    m_grid.SubclassDlgItem(IDC_DECISION_GRID, this);
    m_grid.InitGrid();
    return TRUE;
}

// Fills all rows from the decision, or blanks them when the component is not a decision. The grid
// is made writable first and gets its read-only state last, since the cells are written in
// between.
void CCompPropPageDecision::LoadComponent(bool bReadOnly, IZTComponent* pComponent)
{
    if (m_grid.GetSafeHwnd() == nullptr)
        return;
    auto* pDecision = dynamic_cast<CZTSymDecision*>(pComponent);
    // An edit left open belongs to the component shown before and must not end up in the new one.
    m_grid.CancelEditing();
    m_grid.SetGridReadOnly(false);
    // The condition editor takes its decision from the grid, so this is set on every load, null
    // included.
    m_grid.SetDecision(pDecision);
    const CUndoOff undoOff(m_grid);
    bool bHasDefault = false;
    if (pDecision == nullptr) {
        m_grid.SetValueRange(
            CGridRange(1, CDecisionGrid::kTypeCol, CDecisionGrid::kRowCount, CDecisionGrid::kCommentCol), "");
        for (ROWCOL nRow = 1; nRow <= CDecisionGrid::kRowCount; ++nRow)
            m_grid.FormatConditionCell("", nRow, bReadOnly);
    } else {
        // Branches beyond the grid's rows are not shown, and rows beyond the branches are filled
        // with empty text, which clears what the previous decision left there.
        const ROWCOL nBranches = std::min<ROWCOL>(CDecisionGrid::kRowCount, pDecision->m_branches.size());
        for (ROWCOL nRow = 1; nRow <= CDecisionGrid::kRowCount; ++nRow) {
            CString strType;
            CString strCondition;
            CString strLabel;
            CString strComment;
            if (nRow <= nBranches) {
                const CDecisionBranchInfo& branch = pDecision->m_branches[nRow - 1];
                switch (branch.m_nType) {
                // The condition of a default branch is left out, because it is derived from the
                // normal branches when saving.
                case CDecisionBranchInfo::kDefault:
                    strType = "Default";
                    bHasDefault = true;
                    break;
                case CDecisionBranchInfo::kNormal:
                    strType = "Normal";
                    strCondition = branch.m_strCondition;
                    break;
                case CDecisionBranchInfo::kException:
                    strType = "Exception";
                    strCondition = branch.m_strCondition;
                    break;
                // A type not listed above shows as empty, without its condition; label and comment
                // still appear.
                default: break;
                }
                strLabel = branch.m_strLabel;
                strComment = branch.m_strComment;
            }
            m_grid.SetValueRange(CGridRange(nRow, CDecisionGrid::kTypeCol), strType);
            // The cell's control first: a static default cell is emptied.
            m_grid.FormatConditionCell(strType, nRow, bReadOnly);
            m_grid.SetValueRange(CGridRange(nRow, CDecisionGrid::kConditionCol), strCondition);
            m_grid.SetValueRange(CGridRange(nRow, CDecisionGrid::kLabelCol), strLabel);
            m_grid.SetValueRange(CGridRange(nRow, CDecisionGrid::kCommentCol), strComment);
        }
    }
    const CGridRange types(1, CDecisionGrid::kTypeCol, CDecisionGrid::kRowCount, CDecisionGrid::kTypeCol);
    // With a default branch present the other rows may not choose it; without one, every row may.
    m_grid.SetStyleRange(types, CGridStyle().SetChoiceList(bHasDefault ? CDecisionGrid::kTypeChoicesNoDefault
                                                                       : CDecisionGrid::kTypeChoices));
    // Under read-only the type cells become plain edit cells, so no list is offered.
    m_grid.SetStyleRange(
        types, CGridStyle().SetControl(bReadOnly ? static_cast<WORD>(GRID_IDS_CTRL_EDIT) : CDecisionGrid::kTypeCombo));
    m_grid.SetGridReadOnly(bReadOnly);
}

// Negates each normal condition and joins the results, so the default holds when no normal branch
// does. The conditions "a > 1", " " and "b" give "!(a > 1) && !(b)". The brackets make the
// negation cover the whole condition, and blank ones are skipped because "!()" is no expression.
// Without usable conditions the result is empty.
CString CCompPropPageDecision::DefaultCondition(const CStringArray& normalConditions)
{
    CString strDefault;
    for (INT_PTR i = 0; i < normalConditions.GetSize(); ++i) {
        CString strCondition = normalConditions[i];
        strCondition.Trim();
        if (strCondition.IsEmpty())
            continue;
        if (strDefault.IsEmpty())
            strDefault = "!(" + strCondition + ")";
        else
            strDefault += " && !(" + strCondition + ")";
    }
    return strDefault;
}

// Compares each row with its branch and returns whether anything differs; the branches are written
// only when bApply is set. Only rows that have a branch are read, so saving never adds or removes
// one.
bool CCompPropPageDecision::SaveComponent(IZTComponent* pComponent, bool bApply)
{
    auto* pDecision = dynamic_cast<CZTSymDecision*>(pComponent);
    if (pDecision == nullptr || pDecision->m_branches.empty() || m_grid.GetSafeHwnd() == nullptr)
        return false;
    bool bChanged = false;
    CStringArray normalConditions;
    CDecisionBranchInfo* pDefault = nullptr;
    const ROWCOL nBranches = std::min<ROWCOL>(CDecisionGrid::kRowCount, pDecision->m_branches.size());
    for (ROWCOL nRow = 1; nRow <= nBranches; ++nRow) {
        CDecisionBranchInfo& branch = pDecision->m_branches[nRow - 1];
        const CString strType = m_grid.GetValueRowCol(nRow, CDecisionGrid::kTypeCol);
        // Empty or unknown type text is saved as a branch not used.
        int nType = CDecisionBranchInfo::kNotUsed;
        if (strType.CompareNoCase("Default") == 0) {
            nType = CDecisionBranchInfo::kDefault;
            // Points into m_branches, which keeps its size throughout the loop, so it can still be
            // used after it.
            pDefault = &branch;
        } else if (strType.CompareNoCase("Normal") == 0) {
            nType = CDecisionBranchInfo::kNormal;
        } else if (strType.CompareNoCase("Exception") == 0) {
            nType = CDecisionBranchInfo::kException;
        }
        const CString strCondition = m_grid.GetValueRowCol(nRow, CDecisionGrid::kConditionCol);
        // Collected from the grid and not from the branch, so the derived default is the same
        // whether the call applies or only asks.
        if (nType == CDecisionBranchInfo::kNormal)
            normalConditions.Add(strCondition);
        if (nType != branch.m_nType) {
            bChanged = true;
            if (bApply)
                branch.m_nType = nType;
        }
        // The default row is left out because its cell is empty; comparing it would report a
        // change each time and wipe the derived condition.
        if (nType != CDecisionBranchInfo::kDefault && strCondition != branch.m_strCondition) {
            bChanged = true;
            if (bApply)
                branch.m_strCondition = strCondition;
        }
        const CString strLabel = m_grid.GetValueRowCol(nRow, CDecisionGrid::kLabelCol);
        if (strLabel != branch.m_strLabel) {
            bChanged = true;
            if (bApply)
                branch.m_strLabel = strLabel;
        }
        const CString strComment = m_grid.GetValueRowCol(nRow, CDecisionGrid::kCommentCol);
        if (strComment != branch.m_strComment) {
            bChanged = true;
            if (bApply)
                branch.m_strComment = strComment;
        }
    }
    // Has to wait for the end of the loop, since the default row may stand above normal rows whose
    // conditions it needs. Editing one normal condition therefore changes two branches.
    const CString strDefault = DefaultCondition(normalConditions);
    if (pDefault != nullptr && pDefault->m_strCondition != strDefault) {
        bChanged = true;
        if (bApply)
            pDefault->m_strCondition = strDefault;
    }
    // Done once, after all types are stored.
    if (bApply && bChanged)
        pDecision->ApplyBranchColors();
    return bChanged;
}

void CCompPropPageDecision::OnSize(UINT nType, int cx, int cy)
{
    CCompPropPage::OnSize(nType, cx, cy);
    // A size message may come before OnInitDialog has subclassed the grid.
    if (m_grid.GetSafeHwnd() == nullptr)
        return;
    // The grid fills the page, its left and top offsets the margins.
    CRect grid = ChildRect(*this, IDC_DECISION_GRID);
    grid.right = std::max(grid.left, cx - grid.left);
    grid.bottom = std::max(grid.top, cy - grid.top);
    MoveChild(*this, IDC_DECISION_GRID, grid);
}

// ---- the condition editor ----

const char* const CConditionEditorDlg::kTypes[kTypeCount] = {"String", "boolean", "byte",  "short",
                                                             "int",    "long",    "float", "double"};

BEGIN_MESSAGE_MAP(CConditionEditorDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_CONDITION_VARIABLE, OnVariableChanged)
END_MESSAGE_MAP()

CConditionEditorDlg::CConditionEditorDlg(CZTSymDecision* pDecision, CWnd* pParent)
    : CDialog(IDD_CONDITION_EDITOR, pParent, ResHandle<kPropsResources>),
      m_pDecision(pDecision)
{}

CConditionEditorDlg::~CConditionEditorDlg() = default;

// Gives the operators a type allows as one text parted by line breaks, the form UpdateOperators
// splits. Upper and lower case are not told apart. An empty result marks a type without operators,
// which BuildCondition relies on too.
CString CConditionEditorDlg::OperatorsOf(const CString& strType)
{
    if (strType.CompareNoCase("String") == 0)
        return "compareTo\ncompareToIgnoreCase\nstartsWith\nendsWith";
    if (strType.CompareNoCase("boolean") == 0)
        return "==\n!=";
    // Starts at 2 because String and boolean, handled above, are the first two entries of kTypes.
    // A type added to the table from there on counts as a number.
    for (int i = 2; i < kTypeCount; ++i) {
        if (strType.CompareNoCase(kTypes[i]) == 0)
            return "==\n!=\n<\n<=\n>\n>=";
    }
    return "";
}

// Puts the parts together as a Java expression. String operators become method calls: name,
// compareTo and "x" give name.compareTo("x") == 0, while startsWith already yields a boolean and
// gets no comparison. Other types use infix form, as in count < 5. The value goes in as typed, so
// a string literal must bring its own quotes. A type without operators gives an empty text.
CString CConditionEditorDlg::BuildCondition(const CString& strType, const CString& strVariable,
                                            const CString& strOperator, const CString& strValue)
{
    if (strType.CompareNoCase("String") == 0) {
        // A comparison gives an int: the guard holds when the two are equal.
        const bool bCompare = strOperator == "compareTo" || strOperator == "compareToIgnoreCase";
        return strVariable + "." + strOperator + "(" + strValue + ")" + (bCompare ? " == 0" : "");
    }
    if (OperatorsOf(strType).IsEmpty())
        return "";
    return strVariable + " " + strOperator + " " + strValue;
}

// Trimmed, so that a field holding only blanks counts as empty in OnOK.
CString CConditionEditorDlg::ItemText(int nId) const
{
    CString strText;
    GetDlgItemText(nId, strText);
    strText.Trim();
    return strText;
}

BOOL CConditionEditorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_comboVariable.SubclassDlgItem(IDC_CONDITION_VARIABLE, this);
    m_comboOperator.SubclassDlgItem(IDC_CONDITION_OPERATOR, this);
    CString strScenario;
    // Each step may come up empty: no decision, no model of this kind, no document or an empty
    // path. The scenario name then stays empty and only the template's variables are listed.
    if (m_pDecision != nullptr) {
        auto* pModel = dynamic_cast<CFlowwrightModel*>(m_pDecision->GetModel());
        CFlowwrightDoc* pDoc = pModel != nullptr ? pModel->GetDocument() : nullptr;
        if (pDoc != nullptr && !pDoc->GetDiagramPath().IsEmpty())
            strScenario = pDoc->GetDiagramPath().GetFirstName();
    }
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    if (pHost != nullptr) {
        CZTTemplateDOM& dom = pHost->GetTemplateDOM();
        // Asks for the names one type at a time, because the answer carries names alone; the loop
        // index is then known to be the type of each name.
        auto addVariables = [&](bool bScenario) {
            for (int nType = 0; nType < kTypeCount; ++nType) {
                CStringArray filter;
                filter.Add(kTypes[nType]);
                CStringArray names;
                if (bScenario)
                    dom.ReadScenarioVariables(strScenario, filter, names);
                else
                    dom.ReadTemplateVariables(filter, names);
                for (INT_PTR i = 0; i < names.GetSize(); ++i) {
                    const int nItem = m_comboVariable.AddString(names[i]);
                    // The type index is stored at the position AddString returned, which also
                    // holds if the list sorts its entries. A negative result means the name was
                    // not added.
                    if (nItem >= 0)
                        m_comboVariable.SetItemData(nItem, static_cast<DWORD_PTR>(nType));
                }
            }
        };
        addVariables(false);
        if (!strScenario.IsEmpty())
            addVariables(true);
    }
    UpdateOperators();
    return TRUE;
}

void CConditionEditorDlg::OnVariableChanged()
{
    const int nItem = m_comboVariable.GetCurSel();
    // With nothing selected, kTypeCount stands for no type. The range check below turns that, and
    // any other value outside the table, into an empty type field.
    const DWORD_PTR nType = nItem >= 0 ? m_comboVariable.GetItemData(nItem) : static_cast<DWORD_PTR>(kTypeCount);
    SetDlgItemText(IDC_CONDITION_TYPE, nType < static_cast<DWORD_PTR>(kTypeCount) ? kTypes[nType] : "");
    UpdateOperators();
}

// Rebuilds the operator list when the type shown differs from the one it was last built for, which
// m_strType remembers.
void CConditionEditorDlg::UpdateOperators()
{
    const CString strType = ItemText(IDC_CONDITION_TYPE);
    // With an unchanged type the list and the chosen operator are left alone. This also ends the
    // first call when no type is shown yet.
    if (strType.CompareNoCase(m_strType) == 0)
        return;
    m_strType = strType;
    // Read before ResetContent, which clears the edit text along with the list.
    const CString strKept = ItemText(IDC_CONDITION_OPERATOR);
    m_comboOperator.ResetContent();
    const CString strOperators = OperatorsOf(strType);
    if (strOperators.IsEmpty())
        return;
    int nStart = 0;
    // Cuts the text at its line breaks. For "==\n!=" the first round takes 0 to 2, the second
    // starts at 3, finds no further break and takes the rest up to 5; nStart is then 6 and the
    // loop ends.
    while (nStart <= strOperators.GetLength()) {
        int nEnd = strOperators.Find('\n', nStart);
        if (nEnd < 0)
            nEnd = strOperators.GetLength();
        m_comboOperator.AddString(strOperators.Mid(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    // The operator typed or chosen before stays when the new type has it.
    const int nFound = m_comboOperator.FindString(-1, strKept);
    // FindString matches by prefix and ignores case, searching from the top. "<" stands before
    // "<=" and "compareTo" before "compareToIgnoreCase", so the shorter operator finds itself
    // first.
    if (nFound >= 0)
        m_comboOperator.SetCurSel(nFound);
}

// Checks the three fields in order and reports the first one that is empty. The dialog then stays
// open, as the base class's OnOK is not reached.
void CConditionEditorDlg::OnOK()
{
    const CString strVariable = ItemText(IDC_CONDITION_VARIABLE);
    const CString strOperator = ItemText(IDC_CONDITION_OPERATOR);
    const CString strValue = ItemText(IDC_CONDITION_VALUE);
    UINT nMissing = 0;
    if (strVariable.IsEmpty())
        nMissing = IDS_CONDITION_NO_VARIABLE;
    else if (strOperator.IsEmpty())
        nMissing = IDS_CONDITION_NO_OPERATOR;
    else if (strValue.IsEmpty())
        nMissing = IDS_CONDITION_NO_VALUE;
    if (nMissing != 0) {
        AfxMessageBox(PropsString(nMissing), MB_OK | MB_ICONSTOP);
        return;
    }
    // Stored before the base class ends the dialog, because the grid fetches it through
    // GetCondition after DoModal returns.
    m_strCondition = BuildCondition(m_strType, strVariable, strOperator, strValue);
    CDialog::OnOK();
}

} // namespace flowwright
