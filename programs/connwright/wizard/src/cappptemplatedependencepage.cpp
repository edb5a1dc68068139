// The wizard's dependencies page: conditional dependants of the template's
// properties, edited per rule (condition property, operator, value).
#include <connwrightwizard/cappptemplatedependencepage.h>

#include <connwrightwizard/valuerules.h>

#include "connwrightwizardres.h"
#include "wizard_p.h"

#include <utils/afxmessageboxf.h>

#include <afx/cdataexchange.h>
#include <afx/commctrl.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <gridkit/cgridrange.h>
#include <gridkit/cgridstyle.h>

#include <algorithm>
#include <cstdio>

namespace connwright {
namespace {

using srvlink2::QvProperty;
using srvlink2::QvPropertyList;
using Dependency = srvlink2::QvProperty::QvDependency;

constexpr int kDependantNameWidth = 140;
constexpr int kDependantValueWidth = 80;
// Spaces put before a name for each level: a sub-property at level 2 is shown after 6 spaces.
constexpr int kDependantIndent = 3;

// The one table behind both directions: OnInitDialog fills the operator list from the texts, and
// OperatorCode turns a chosen text back into the code that GetQvOp takes. A new operator needs
// both halves here.
const struct {
    const char* text;
    const char* code;
} kOperators[] = {{"==", "EQ"}, {"!=", "NE"}, {"<", "LT"}, {">", "GT"}, {">=", "GE"}, {"<=", "LE"}};

// A rule is identified by operator and condition value together; the value is compared exactly,
// case included. A null entry belongs to no rule.
bool IsEntryOf(const Dependency* pEntry, srvlink2::_E_QvOperation op, const CString& strValue)
{
    return pEntry != nullptr && pEntry->m_operator == op && pEntry->m_strConditionValue == strValue;
}

// Takes the rule's entries out of the property's conditions and those of its
// sub-dependants (the property that read or made an entry keeps owning it).
void RemoveRuleEntries(QvProperty* pProperty, srvlink2::_E_QvOperation op, const CString& strValue)
{
    // Only entries of this one rule leave the list; the property's entries for other operators or
    // values stay. GetNext moves pos on before the removal, so the loop never continues from a
    // removed node.
    CList<Dependency*>& conditions = pProperty->GetConditions();
    for (POSITION pos = conditions.GetHeadPosition(); pos != nullptr;) {
        const POSITION at = pos;
        if (IsEntryOf(conditions.GetNext(pos), op, strValue))
            conditions.RemoveAt(at);
    }
    // Sub-dependants carry entries of their own for the same rule, so the whole branch is cleared,
    // not just its top.
    for (POSITION pos = pProperty->GetChildren().GetHeadPosition(); pos != nullptr;)
        RemoveRuleEntries(pProperty->GetChildren().GetNext(pos), op, strValue);
}

bool HasAnyCondition(QvProperty* pProperty)
{
    // Looks through the whole branch: a dependant without entries of its own still counts as long
    // as one of its sub-dependants has one.
    if (!pProperty->GetConditions().IsEmpty())
        return true;
    for (POSITION pos = pProperty->GetChildren().GetHeadPosition(); pos != nullptr;)
        if (HasAnyCondition(pProperty->GetChildren().GetNext(pos)))
            return true;
    return false;
}

// Dependants left without any rule are dropped.
void PruneEmptyDependants(QvPropertyList& list)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const POSITION at = pos;
        QvProperty* pProperty = list.GetNext(pos);
        if (pProperty == nullptr)
            continue;
        // Children are pruned before their parent is judged, so an empty branch goes from the
        // leaves up. A dependant is taken out of the list before it is deleted, which leaves no
        // dangling pointer in it.
        PruneEmptyDependants(pProperty->GetChildren());
        if (!HasAnyCondition(pProperty)) {
            list.RemoveAt(at);
            delete pProperty;
        }
    }
}

// Searches this one list only, not the children of its members, and skips null entries. The first
// name that matches regardless of case wins.
QvProperty* FindNoCase(QvPropertyList& list, const CString& strName)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        QvProperty* pProperty = list.GetNext(pos);
        if (pProperty != nullptr && pProperty->GetName().CompareNoCase(strName) == 0)
            return pProperty;
    }
    return nullptr;
}

// A dependant that only carries a name, as the template reader makes them.
QvProperty* NewDependant(const CString& strName)
{
    return new QvProperty(strName, "", srvlink2::QV_TYPE_NONE, nullptr);
}

CString FormatText(UINT nFormat, const CString& strFirst, const CString& strSecond = CString())
{
    // The formats are the library's own; texts from a template are only ever arguments.
    char szText[1024];
    // A text longer than 1023 characters is cut off, still terminated. A format with a single
    // placeholder ignores the second argument, so callers with one text can leave strSecond out.
    std::snprintf(szText, sizeof szText, ConnwrightWizardString(nFormat).GetString(), strFirst.GetString(),
                  strSecond.GetString());
    return szText;
}

} // namespace

// ---- CDependantsGrid ----

void CDependantsGrid::InitGrid()
{
    // Grid row 0 holds the column titles and column 0 is hidden, so the data starts at row 1 and
    // column 1.
    SetRowCount(0);
    SetColCount(3);
    HideCols(0, 0);
    SetColWidth(kNameCol, kNameCol, kDependantNameWidth);
    SetColWidth(kValueCol, kReadOnlyCol, kDependantValueWidth);
    SetStyleRange(CGridRange(0, kNameCol), CGridStyle().SetValue(ConnwrightWizardString(IDS_DEPENDANT_COLUMN)));
    SetStyleRange(CGridRange(0, kValueCol), CGridStyle().SetValue(ConnwrightWizardString(IDS_VALUE_COLUMN)));
    SetStyleRange(CGridRange(0, kReadOnlyCol), CGridStyle().SetValue(ConnwrightWizardString(IDS_READ_ONLY_COLUMN)));
}

void CDependantsGrid::RemoveAllRows()
{
    // m_rows and the grid's rows have to change together: grid row n is described by m_rows[n -
    // 1], and every lookup of this class relies on that.
    m_rows.clear();
    SetRowCount(0);
}

ROWCOL CDependantsGrid::AppendRow(QvProperty* pProperty, int nLevel, const CString& strName)
{
    // The record is added first, so the new size of m_rows is already the 1-based number of the
    // new grid row. Rows must be appended depth first, a property directly followed by its
    // sub-properties, because the tree is told from the order and the levels alone.
    m_rows.push_back(Row{pProperty, nLevel, strName});
    const auto nRow = static_cast<ROWCOL>(m_rows.size());
    SetRowCount(nRow);
    const CString strIndent(' ', nLevel * kDependantIndent);
    // The indent goes into the cell only; Row::strName keeps the bare name, which is what name
    // comparisons use. The name cell is read-only, while the value and read-only cells stay
    // editable.
    SetStyleRange(CGridRange(nRow, kNameCol),
                  CGridStyle().SetValue(strIndent + strName).SetReadOnly(TRUE).SetControl(GRID_IDS_CTRL_STATIC));
    SetStyleRange(CGridRange(nRow, kValueCol, nRow, kReadOnlyCol), CGridStyle().SetHorizontalAlignment(DT_CENTER));
    return nRow;
}

void CDependantsGrid::RemoveRowWithSubRows(ROWCOL nRow)
{
    if (nRow < 1 || nRow > m_rows.size())
        return;
    // nLast is a 1-based row, so m_rows[nLast] is the record of the row after it. With levels 0,
    // 1, 2, 0 and nRow 1, nLast moves to 3 and stops at the second 0: records 0 to 2 and grid rows
    // 1 to 3 go.
    ROWCOL nLast = nRow;
    while (nLast < m_rows.size() && m_rows[nLast].nLevel > m_rows[nRow - 1].nLevel)
        ++nLast;
    m_rows.erase(m_rows.begin() + static_cast<long>(nRow - 1), m_rows.begin() + static_cast<long>(nLast));
    RemoveRows(nRow, nLast);
}

ROWCOL CDependantsGrid::TopLevelRowOf(ROWCOL nRow) const
{
    // Gives 0 for a row outside the grid, which callers take as "no row". Otherwise it walks up to
    // the nearest row of level 0: with levels 0, 1, 2, 0, row 3 belongs to row 1.
    if (nRow < 1 || nRow > m_rows.size())
        return 0;
    while (nRow > 1 && m_rows[nRow - 1].nLevel > 0)
        --nRow;
    return nRow;
}

std::vector<ROWCOL> CDependantsGrid::SubRows(ROWCOL nRow) const
{
    std::vector<ROWCOL> rows;
    // nRow has to be 0 or an existing row. With levels 0, 1, 2, 1, 0, SubRows(1) looks for level
    // 1: it takes row 2, passes over the deeper row 3, takes row 4 and ends at row 5, giving 2 and
    // 4. SubRows(0) looks for level 0 and gives 1 and 5.
    const int nLevel = nRow == 0 ? 0 : m_rows[nRow - 1].nLevel + 1;
    for (ROWCOL i = nRow + 1; i <= m_rows.size(); ++i) {
        if (m_rows[i - 1].nLevel < nLevel)
            break;
        if (m_rows[i - 1].nLevel == nLevel)
            rows.push_back(i);
    }
    return rows;
}

CString CDependantsGrid::CellText(ROWCOL nRow, ROWCOL nCol)
{
    CString strText = GetValueRowCol(nRow, nCol);
    return strText;
}

BOOL CDependantsGrid::OnEndEditing(ROWCOL nRow, ROWCOL nCol)
{
    // The page sees the edit before the base class ends it. It refuses a text by writing another
    // into the cell, not through the return value, which is the base class's alone. Without a page
    // the grid works unchecked.
    if (m_pPage != nullptr)
        m_pPage->OnDependantCellEdited(nRow, nCol);
    return CGridWnd::OnEndEditing(nRow, nCol);
}

// ---- CAppTemplateDependencePage ----

BEGIN_MESSAGE_MAP(CAppTemplateDependencePage, CAppTemplateBasePage)
    ON_BN_CLICKED(IDC_DEPENDANT_ADD, OnAdd)
    ON_BN_CLICKED(IDC_DEPENDANT_ADD_ALL, OnAddAll)
    ON_BN_CLICKED(IDC_DEPENDANT_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_DEPENDANT_REMOVE_ALL, OnRemoveAll)
    ON_CBN_SELCHANGE(IDC_CONDITION_PROPERTY, OnConditionPropertyChanged)
    ON_CBN_SELCHANGE(IDC_CONDITION_OPERATOR, OnOperatorChanged)
    ON_CBN_SELCHANGE(IDC_CONDITION_VALUE_LIST, OnConditionValueChosen)
    ON_EN_CHANGE(IDC_CONDITION_VALUE_TEXT, OnConditionValueTyped)
END_MESSAGE_MAP()

CAppTemplateDependencePage::CAppTemplateDependencePage() : CAppTemplateBasePage(IDD_TEMPLATE_DEPENDENCIES) {}

CAppTemplateDependencePage::~CAppTemplateDependencePage()
{
    // Null when the dialog was never initialized, since the tree is made in OnInitDialog; deleting
    // null does nothing.
    delete m_pPropertyTree;
}

CString CAppTemplateDependencePage::OperatorCode(const CString& strText)
{
    // The text has to match exactly. The empty result for any other text makes
    // HasCompleteCondition false, so no rule is then read or written.
    for (const auto& op : kOperators)
        if (strText == op.text)
            return op.code;
    return CString();
}

void CAppTemplateDependencePage::DoDataExchange(CDataExchange* pDX)
{
    CAppTemplateBasePage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CONDITION_VALUE_TEXT, m_strConditionValue);
    DDX_Control(pDX, IDC_CONDITION_PROPERTY, m_conditionProperties);
    DDX_Control(pDX, IDC_CONDITION_OPERATOR, m_operators);
    DDX_Control(pDX, IDC_CONDITION_VALUE_LIST, m_conditionValues);
}

BOOL CAppTemplateDependencePage::OnInitDialog()
{
    CAppTemplateBasePage::OnInitDialog();
    m_pPropertyTree = new ZTTreeCtrl;
    m_pPropertyTree->SubclassDlgItem(IDC_DEPENDENCY_PROPERTIES, this);
    m_dependants.SubclassDlgItem(IDC_DEPENDANTS, this);
    m_dependants.m_pPage = this;
    m_dependants.InitGrid();
    // Filled only when the list is still empty, so operators already in it are not doubled.
    if (m_operators.GetCount() == 0)
        for (const auto& op : kOperators)
            m_operators.AddString(op.text);
    m_operators.SetCurSel(0);
    return TRUE;
}

BOOL CAppTemplateDependencePage::OnSetActive()
{
    CAppTemplateWizard* pWizard = GetWizard();
    if (pWizard != nullptr)
        pWizard->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    // Everything shown is rebuilt on each activation, because the earlier pages may have added,
    // renamed or deleted properties since the last one.
    if (m_pPropertyTree != nullptr)
        m_pPropertyTree->DeleteAllItems();
    m_dependants.RemoveAllRows();
    m_dependantList.RemoveAll();
    m_topLevel.RemoveAll();
    m_pTemplate = pWizard != nullptr ? &pWizard->m_properties : nullptr;
    m_conditionProperties.ResetContent();
    m_pConditionProperty = nullptr;
    if (m_pTemplate != nullptr) {
        for (POSITION pos = m_pTemplate->GetHeadPosition(); pos != nullptr;) {
            QvProperty* pProperty = m_pTemplate->GetNext(pos);
            if (pProperty == nullptr)
                continue;
            // These pointers are borrowed: the wizard's property list owns the properties, and
            // ReleaseProperties drops them before that list changes.
            m_topLevel.AddTail(pProperty);
            // AddString returns the place the name really got, which in a sorted list need not be
            // the template's order. The property is therefore tied to that item and is later found
            // through the item data, never by counting.
            const int nItem = m_conditionProperties.AddString(pProperty->GetName());
            m_conditionProperties.SetItemDataPtr(nItem, pProperty);
        }
        if (m_pPropertyTree != nullptr)
            InsertPropertyTree(*m_pPropertyTree, *m_pTemplate, TVI_ROOT);
    }
    if (m_conditionProperties.GetCount() > 0) {
        m_conditionProperties.SetCurSel(0);
        m_pConditionProperty = static_cast<QvProperty*>(m_conditionProperties.GetItemDataPtr(0));
    }
    // The grid was just emptied: nothing to commit.
    ConditionPropertyChanged(false);
    if (m_pPropertyTree != nullptr) {
        ExpandTreeBranches(*m_pPropertyTree, TVI_ROOT);
        m_pPropertyTree->Invalidate();
    }
    return CAppTemplateBasePage::OnSetActive();
}

void CAppTemplateDependencePage::ConditionPropertyChanged(bool bCommit)
{
    // Must run before anything below: the rows, m_pConditionProperty, m_strOperatorCode and
    // m_strValueInEffect still describe the old rule together. With emptied rows bCommit has to be
    // false, as CommitRule would first remove the rule's stored entries and then have no rows to
    // put back.
    if (bCommit)
        CommitRule();
    // No selection means the template has no property to choose; the page then stays as it is.
    const int nSelected = m_conditionProperties.GetCurSel();
    if (nSelected < 0)
        return;
    m_dependantList.RemoveAll();
    m_dependants.RemoveAllRows();
    m_pConditionProperty = static_cast<QvProperty*>(m_conditionProperties.GetItemDataPtr(nSelected));
    CString strOperator;
    if (m_operators.GetCurSel() >= 0)
        m_operators.GetLBText(m_operators.GetCurSel(), strOperator);
    m_strOperatorCode = OperatorCode(strOperator);
    CWnd* pText = GetDlgItem(IDC_CONDITION_VALUE_TEXT);
    // A property without possible values gets the free text edit, started with its current value;
    // one with possible values gets the list of them. Just one of the two controls is visible, and
    // the other handlers tell by that visibility which one holds the condition value.
    if (m_pConditionProperty == nullptr || m_pConditionProperty->GetPossibleValues().IsEmpty()) {
        m_conditionValues.ShowWindow(SW_HIDE);
        pText->ShowWindow(SW_SHOW);
        m_strConditionValue = m_pConditionProperty != nullptr ? m_pConditionProperty->GetValue() : CString();
        m_strValueInEffect = m_strConditionValue;
        SetDlgItemText(IDC_CONDITION_VALUE_TEXT, m_strConditionValue);
    } else {
        pText->ShowWindow(SW_HIDE);
        m_conditionValues.ShowWindow(SW_SHOW);
        m_conditionValues.ResetContent();
        // The array is not empty in this branch, so item 0 exists for the selection and the text
        // read below.
        CArray<srvlink2::QvPropertyValue>& values = m_pConditionProperty->GetPossibleValues();
        for (INT_PTR i = 0; i < values.GetSize(); ++i)
            m_conditionValues.AddString(values[i].GetValue());
        // The first valid value is the condition until another is chosen:
        // no rule is read for a value of the property shown before.
        m_conditionValues.SetCurSel(0);
        m_conditionValues.GetLBText(0, m_strConditionValue);
        m_strValueInEffect = m_strConditionValue;
    }
    LoadDependants();
}

void CAppTemplateDependencePage::OnConditionPropertyChanged()
{
    ConditionPropertyChanged(true);
}

void CAppTemplateDependencePage::OnOperatorChanged()
{
    // Saves the rows under the old operator, which m_strOperatorCode still holds although the list
    // already shows the new one; Reload is what reads the list. Going from "==" to "!=", the rows
    // are stored as EQ and then the NE entries are loaded. In the reverse order the EQ rows would
    // be lost.
    CommitRule();
    Reload();
}

void CAppTemplateDependencePage::OnConditionValueChosen()
{
    // m_strValueInEffect still holds the previous value here, so the rows are stored under the
    // value they were shown for. It may change only after this call.
    CommitRule();
    if (m_conditionValues.GetCurSel() >= 0)
        m_conditionValues.GetLBText(m_conditionValues.GetCurSel(), m_strConditionValue);
    m_strValueInEffect = m_strConditionValue;
    Reload();
}

void CAppTemplateDependencePage::OnConditionValueTyped()
{
    CWnd* pText = GetDlgItem(IDC_CONDITION_VALUE_TEXT);
    // While the property has a list of values the edit is hidden, and a notice from it must not
    // replace the value chosen in the list.
    if (pText == nullptr || !pText->IsWindowVisible())
        return;
    GetDlgItemText(IDC_CONDITION_VALUE_TEXT, m_strConditionValue);
    m_strValueInEffect = m_strConditionValue;
    Reload();
}

// Takes the condition from the controls again and rebuilds the rows from the stored entries. It
// writes nothing back, so rows that are to be kept have to be committed before the call.
void CAppTemplateDependencePage::Reload()
{
    const int nSelected = m_conditionProperties.GetCurSel();
    if (nSelected < 0)
        return;
    m_pConditionProperty = static_cast<QvProperty*>(m_conditionProperties.GetItemDataPtr(nSelected));
    CString strOperator;
    if (m_operators.GetCurSel() >= 0)
        m_operators.GetLBText(m_operators.GetCurSel(), strOperator);
    m_strOperatorCode = OperatorCode(strOperator);
    CWnd* pText = GetDlgItem(IDC_CONDITION_VALUE_TEXT);
    if (pText != nullptr && pText->IsWindowVisible()) {
        GetDlgItemText(IDC_CONDITION_VALUE_TEXT, m_strConditionValue);
        m_strValueInEffect = m_strConditionValue;
    } else if (m_conditionValues.GetCurSel() >= 0) {
        m_conditionValues.GetLBText(m_conditionValues.GetCurSel(), m_strConditionValue);
        m_strValueInEffect = m_strConditionValue;
    }
    m_dependantList.RemoveAll();
    m_dependants.RemoveAllRows();
    LoadDependants();
}

bool CAppTemplateDependencePage::HasCompleteCondition() const
{
    // Guards both reading and writing of rules. Once it holds, m_pConditionProperty can be used
    // without a null check and the operator code is one of the six in kOperators. An empty value
    // is no condition.
    return m_pConditionProperty != nullptr && !m_strOperatorCode.IsEmpty() && !m_strValueInEffect.IsEmpty();
}

QvProperty* CAppTemplateDependencePage::FindTopLevel(const CString& strName) const
{
    // Leads from a dependant, which may carry no more than a name, to the template's own property
    // of that name, the one with the possible values and children the page needs.
    for (POSITION pos = m_topLevel.GetHeadPosition(); pos != nullptr;) {
        QvProperty* pProperty = m_topLevel.GetNext(pos);
        if (pProperty != nullptr && pProperty->GetName().CompareNoCase(strName) == 0)
            return pProperty;
    }
    return nullptr;
}

QvProperty::QvDependency* CAppTemplateDependencePage::MatchingEntry(QvProperty* pRuleOwner) const
{
    // A null owner gives a null entry, and ShowEntry ignores that in turn, so the calls can be
    // chained for a property that has no stored dependant yet.
    if (pRuleOwner == nullptr)
        return nullptr;
    const srvlink2::_E_QvOperation op = QvProperty::GetQvOp(m_strOperatorCode);
    CList<Dependency*>& conditions = pRuleOwner->GetConditions();
    for (POSITION pos = conditions.GetHeadPosition(); pos != nullptr;) {
        Dependency* pEntry = conditions.GetNext(pos);
        if (IsEntryOf(pEntry, op, m_strValueInEffect))
            return pEntry;
    }
    return nullptr;
}

void CAppTemplateDependencePage::LoadDependants()
{
    // With an incomplete condition the rows stay empty, as the callers have just removed them.
    if (!HasCompleteCondition())
        return;
    QvPropertyList& dependants = m_pConditionProperty->GetDependants();
    for (POSITION pos = dependants.GetHeadPosition(); pos != nullptr;) {
        QvProperty* pDependant = dependants.GetNext(pos);
        if (pDependant == nullptr || MatchingEntry(pDependant) == nullptr)
            continue;
        // The list takes the template's property, not the stored dependant. A dependant whose name
        // the template does not have gets no row.
        if (QvProperty* pProperty = FindTopLevel(pDependant->GetName()))
            m_dependantList.AddTail(pProperty);
    }
    ShowDependants(true);
    // This copies the edit's text into m_strConditionValue even while the list of values is the
    // visible control. Rules are therefore matched and stored by m_strValueInEffect, which the
    // data exchange leaves alone.
    UpdateData(TRUE);
}

void CAppTemplateDependencePage::ShowEntry(ROWCOL nRow, QvProperty::QvDependency* pEntry)
{
    if (pEntry == nullptr || pEntry->m_strValue.IsEmpty())
        return;
    m_dependants.SetValueRange(CGridRange(nRow, CDependantsGrid::kValueCol), pEntry->m_strValue);
    // CommitRule reads the flag back by comparing the cell with "true", so the two texts have to
    // stay in step with that comparison.
    m_dependants.SetValueRange(CGridRange(nRow, CDependantsGrid::kReadOnlyCol), pEntry->m_nReadOnly ? "true" : "false");
}

void CAppTemplateDependencePage::ShowDependants(bool bWithValues)
{
    for (POSITION pos = m_dependantList.GetHeadPosition(); pos != nullptr;) {
        QvProperty* pProperty = m_dependantList.GetNext(pos);
        if (pProperty == nullptr)
            continue;
        // A property that already has a top-level row is passed over. OnAdd can thus append to the
        // list and call this again: existing rows keep what was typed in them and only the new
        // property gets a row.
        bool bShown = false;
        for (ROWCOL nRow : m_dependants.SubRows(0))
            bShown = bShown || m_dependants.GetRow(nRow).strName.CompareNoCase(pProperty->GetName()) == 0;
        if (bShown)
            continue;
        const ROWCOL nRow = m_dependants.AppendRow(pProperty, 0, pProperty->GetName());
        // The template's property supplies the name and children of the row, while the rule owner,
        // the dependant stored under P, supplies the entries. It is null when P has no dependant
        // of that name.
        QvProperty* pRuleOwner =
            m_pConditionProperty != nullptr
                ? QvProperty::FindPropertyInList(m_pConditionProperty->GetDependants(), pProperty->GetName())
                : nullptr;
        // False for properties just added by the user: their cells start empty even if an entry is
        // stored.
        if (bWithValues)
            ShowEntry(nRow, MatchingEntry(pRuleOwner));
        ShowSubProperties(pProperty, pRuleOwner, 1, bWithValues);
    }
    m_dependants.Redraw();
}

void CAppTemplateDependencePage::ShowSubProperties(QvProperty* pProperty, QvProperty* pRuleOwner, int nLevel,
                                                   bool bWithValues)
{
    // Walks the template's children and the stored dependants side by side. Where the stored side
    // has no match, pChildOwner is null and the rows of that branch still appear, with empty
    // cells.
    for (POSITION pos = pProperty->GetChildren().GetHeadPosition(); pos != nullptr;) {
        QvProperty* pChild = pProperty->GetChildren().GetNext(pos);
        if (pChild == nullptr)
            continue;
        const ROWCOL nRow = m_dependants.AppendRow(pChild, nLevel, pChild->GetName());
        QvProperty* pChildOwner =
            pRuleOwner != nullptr ? FindNoCase(pRuleOwner->GetChildren(), pChild->GetName()) : nullptr;
        if (bWithValues)
            ShowEntry(nRow, MatchingEntry(pChildOwner));
        ShowSubProperties(pChild, pChildOwner, nLevel + 1, bWithValues);
    }
}

void CAppTemplateDependencePage::CommitRule()
{
    if (!HasCompleteCondition())
        return;
    const srvlink2::_E_QvOperation op = QvProperty::GetQvOp(m_strOperatorCode);
    // The rule is replaced, not merged: its entries are removed everywhere first, then each row
    // adds one. A dependant whose row was removed so loses its entry, and committing the same rows
    // twice leaves no duplicates. Entries of P's other rules are untouched.
    QvPropertyList& dependants = m_pConditionProperty->GetDependants();
    for (POSITION pos = dependants.GetHeadPosition(); pos != nullptr;)
        RemoveRuleEntries(dependants.GetNext(pos), op, m_strValueInEffect);
    for (ROWCOL nRow : m_dependants.SubRows(0)) {
        QvProperty* pProperty = m_dependants.GetRow(nRow).pProperty;
        if (pProperty == nullptr)
            continue;
        // The rule owner is the dependant of that exact name; a new one is
        // a name-only dependant that P owns (never the template's property).
        QvProperty* pRuleOwner = QvProperty::FindPropertyInList(dependants, pProperty->GetName());
        if (pRuleOwner == nullptr) {
            pRuleOwner = NewDependant(pProperty->GetName());
            dependants.AddTail(pRuleOwner);
        }
        const CString strReadOnly = m_dependants.CellText(nRow, CDependantsGrid::kReadOnlyCol);
        // The entry is handed over to the rule owner. An empty value cell still makes an entry,
        // which keeps the property a dependant of this rule, and any read-only text other than
        // "true", also an empty one, is stored as 0.
        pRuleOwner->AddOwnedCondition(new Dependency(op, m_strValueInEffect,
                                                     m_dependants.CellText(nRow, CDependantsGrid::kValueCol),
                                                     strReadOnly.CompareNoCase("true") == 0 ? 1 : 0));
        pRuleOwner->SetHasConditions(1);
        CommitRows(nRow, pRuleOwner);
    }
    // Comes last, because a dependant emptied by the removal above may have been filled again from
    // its row. What is still without any entry is deleted.
    PruneEmptyDependants(dependants);
}

void CAppTemplateDependencePage::CommitRows(ROWCOL nRow, QvProperty* pRuleOwner)
{
    const srvlink2::_E_QvOperation op = QvProperty::GetQvOp(m_strOperatorCode);
    // Goes one level down per call and ends at rows without sub-rows, so the stored sub-dependants
    // take the nesting of the rows.
    for (ROWCOL nSub : m_dependants.SubRows(nRow)) {
        // The bare name from the row record; the cell's own text begins with the indent and would
        // match no property.
        const CString strName = m_dependants.GetRow(nSub).strName;
        QvProperty* pKid = FindNoCase(pRuleOwner->GetChildren(), strName);
        if (pKid == nullptr) {
            pKid = NewDependant(strName);
            // A new sub-dependant is linked both ways, to its parent and into the parent's
            // children, through which the next commit and the pruning reach it.
            pKid->SetParent(pRuleOwner);
            pRuleOwner->GetChildren().AddTail(pKid);
        }
        const CString strReadOnly = m_dependants.CellText(nSub, CDependantsGrid::kReadOnlyCol);
        pKid->AddOwnedCondition(new Dependency(op, m_strValueInEffect,
                                               m_dependants.CellText(nSub, CDependantsGrid::kValueCol),
                                               strReadOnly.CompareNoCase("true") == 0 ? 1 : 0));
        pKid->SetHasConditions(1);
        CommitRows(nSub, pKid);
    }
}

void CAppTemplateDependencePage::OnAdd()
{
    if (!HasCompleteCondition()) {
        AfxMessageBox(ConnwrightWizardString(IDS_CONDITION_INCOMPLETE), MB_OK);
        return;
    }
    if (m_pPropertyTree == nullptr)
        return;
    HTREEITEM hItem = m_pPropertyTree->GetSelectedItem();
    // Without a selection the first property of the tree is taken.
    if (hItem == nullptr)
        hItem = m_pPropertyTree->GetRootItem();
    if (hItem == nullptr)
        return;
    // Dependants are added as whole top-level properties: a selected sub-property stands for the
    // property at the top of its branch, whose sub-properties all get rows.
    for (HTREEITEM hParent = m_pPropertyTree->GetParentItem(hItem); hParent != nullptr;
         hParent = m_pPropertyTree->GetParentItem(hItem))
        hItem = hParent;
    auto* pProperty = reinterpret_cast<QvProperty*>(m_pPropertyTree->GetItemData(hItem));
    if (pProperty == nullptr)
        return;
    // A property cannot depend on its own value. The condition property is not null here, as
    // HasCompleteCondition has been passed.
    if (pProperty->GetName() == m_pConditionProperty->GetName()) {
        AfxMessageBoxF(MB_OK, ConnwrightWizardString(IDS_CONDITION_ON_ITSELF).GetString(),
                       pProperty->GetName().GetString());
        return;
    }
    m_dependantList.AddTail(pProperty);
    ShowDependants(false);
    ExpandTreeBranches(*m_pPropertyTree, TVI_ROOT);
    m_pPropertyTree->Invalidate();
}

void CAppTemplateDependencePage::OnAddAll()
{
    if (!HasCompleteCondition()) {
        AfxMessageBox(ConnwrightWizardString(IDS_CONDITION_INCOMPLETE), MB_OK);
        return;
    }
    // Starts from an empty grid, so values typed into earlier rows are gone and all new rows have
    // empty cells. P's stored dependants change only with the next CommitRule.
    m_dependants.RemoveAllRows();
    m_dependantList.RemoveAll();
    if (m_pPropertyTree != nullptr) {
        for (HTREEITEM h = m_pPropertyTree->GetRootItem(); h != nullptr; h = m_pPropertyTree->GetNextSiblingItem(h)) {
            auto* pProperty = reinterpret_cast<QvProperty*>(m_pPropertyTree->GetItemData(h));
            if (pProperty != nullptr && pProperty->GetName() != m_pConditionProperty->GetName())
                m_dependantList.AddTail(pProperty);
        }
    }
    ShowDependants(false);
}

void CAppTemplateDependencePage::OnRemove()
{
    ROWCOL nRow = 0;
    ROWCOL nCol = 0;
    if (!m_dependants.GetCurrentCell(nRow, nCol))
        return;
    // Any row of a branch will do: with a sub-property's cell current, the whole dependant is
    // removed, not the single sub-row.
    const ROWCOL nTop = m_dependants.TopLevelRowOf(nRow);
    if (nTop == 0)
        return;
    QvProperty* pProperty = m_dependants.GetRow(nTop).pProperty;
    if (pProperty == nullptr) {
        AfxMessageBox(ConnwrightWizardString(IDS_NOTHING_CHOSEN_CAPTION), MB_OK);
        return;
    }
    for (POSITION pos = m_dependantList.GetHeadPosition(); pos != nullptr;) {
        const POSITION at = pos;
        if (m_dependantList.GetNext(pos)->GetName() == pProperty->GetName()) {
            m_dependantList.RemoveAt(at);
            break;
        }
    }
    m_dependants.RemoveRowWithSubRows(nTop);
}

void CAppTemplateDependencePage::OnRemoveAll()
{
    // Both have to be emptied: ShowDependants gives a row to every listed property that has none,
    // so a list left filled would bring the rows back at the next OnAdd.
    m_dependants.RemoveAllRows();
    m_dependantList.RemoveAll();
}

void CAppTemplateDependencePage::OnDependantCellEdited(ROWCOL nRow, ROWCOL nCol)
{
    // The title row and the name column hold nothing the user can enter.
    if (nRow < 1 || nRow > m_dependants.GetRowCount() || nCol == CDependantsGrid::kNameCol)
        return;
    QvProperty* pProperty = m_dependants.GetRow(nRow).pProperty;
    if (pProperty == nullptr)
        return;
    const CString strText = m_dependants.CellText(nRow, nCol);
    // A property that takes two or more values cannot be given one by a rule, so either cell is
    // emptied again after the message.
    if (pProperty->GetNumOfMultiValues() >= 2) {
        AfxMessageBox(ConnwrightWizardString(IDS_MULTIPLE_VALUES_DEPENDANT), MB_OK);
        m_dependants.SetValueRange(CGridRange(nRow, nCol), "");
        return;
    }
    if (nCol == CDependantsGrid::kReadOnlyCol) {
        // An empty cell is accepted and counts as not read-only when committed. For any other text
        // the answer decides: Yes writes "true", everything else "false".
        if (!strText.IsEmpty() && strText.CompareNoCase("true") != 0 && strText.CompareNoCase("false") != 0) {
            const int nAnswer =
                AfxMessageBox(ConnwrightWizardString(IDS_READ_ONLY_QUESTION), MB_YESNO | MB_ICONINFORMATION);
            m_dependants.SetValueRange(CGridRange(nRow, nCol), nAnswer == IDYES ? "true" : "false");
            m_dependants.Redraw();
        }
        return;
    }
    CArray<srvlink2::QvPropertyValue>& values = pProperty->GetPossibleValues();
    // Only a range in the first possible value is checked; for a property with plain values any
    // text is kept.
    if (values.IsEmpty() || !values[0].IsRangeValue())
        return;
    double dMin = 0;
    double dMax = 0;
    // Range ends that do not parse as decimal numbers leave the typed text unchecked.
    if (!ParseDecimalValue(values[0].GetMinValue(), &dMin) || !ParseDecimalValue(values[0].GetMaxValue(), &dMax))
        return;
    double dValue = 0;
    const bool bNumber = ParseDecimalValue(strText, &dValue);
    // The ends count as inside and may be given in either order: for 10 and 5, the texts 5 and 7
    // are kept, while 12 is replaced by the first possible value. So is a text that is no number.
    if (bNumber && dValue >= std::min(dMin, dMax) && dValue <= std::max(dMin, dMax))
        return;
    AfxMessageBox(FormatText(IDS_VALUE_OUTSIDE_RANGE, values[0].GetMinValue(), values[0].GetMaxValue()) +
                      FormatText(IDS_RANGE_VALUE_TAKEN, values[0].GetValue()),
                  MB_OK);
    m_dependants.SetValueRange(CGridRange(nRow, nCol), values[0].GetValue());
}

void CAppTemplateDependencePage::ReleaseProperties()
{
    m_dependants.RemoveAllRows();
    m_dependantList.RemoveAll();
    m_topLevel.RemoveAll();
    m_conditionProperties.ResetContent();
    // The operator code and the value in effect stay set, but with no condition property
    // HasCompleteCondition is false, so a later CommitRule does nothing instead of following a
    // dead pointer.
    m_pConditionProperty = nullptr;
    m_pTemplate = nullptr;
    // The tree's items hold property pointers as their data. The handle is checked because the
    // tree object can outlive its window.
    if (m_pPropertyTree != nullptr && m_pPropertyTree->GetSafeHwnd() != nullptr)
        m_pPropertyTree->DeleteAllItems();
}

LRESULT CAppTemplateDependencePage::OnWizardBack()
{
    // The earlier pages may replace or delete the properties: no row, list
    // entry or condition property is kept pointing at them.
    ReleaseProperties();
    return CAppTemplateBasePage::OnWizardBack();
}

BOOL CAppTemplateDependencePage::OnWizardFinish()
{
    // Comes before the save, because SaveTemplate writes the property list and the rule shown is
    // part of it only once committed.
    CommitRule();
    UpdateData(TRUE);
    CAppTemplateWizard* pWizard = GetWizard();
    if (pWizard == nullptr)
        return FALSE;
    // Returning FALSE keeps the wizard open for another try. The rows are still there, and the
    // next Finish replaces the entries just committed instead of adding to them.
    if (!pWizard->SaveTemplate()) {
        AfxMessageBoxF(MB_OK, ConnwrightWizardString(IDS_TEMPLATE_NOT_SAVED).GetString(),
                       pWizard->m_strNewTemplateName.GetString());
        return FALSE;
    }
    // Only after a successful save, since End deletes the template's properties.
    pWizard->End();
    return TRUE;
}

} // namespace connwright
