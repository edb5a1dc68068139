// CAppTemplateDependencePage: the wizard's last page. For a condition
// property P, an operator and a condition value it lists the dependants,
// the properties that apply when P's value meets the condition, each with
// the value it then takes and whether it then is read-only. The rule shown
// is written into P's dependants when the condition changes and at Finish,
// which writes the new template.
//
// The dependants are shown in a grid of the grid kit (name, value,
// read-only), one row per property with its sub-properties indented below
// it; the rows are rebuilt whenever the rule shown changes.
#pragma once

#include <connwrightwizard/cappptemplatewizard.h>

#include <gridkit/cgridwnd.h>

#include <afx/ccombobox.h>

#include <vector>

namespace connwright {

class CAppTemplateDependencePage;

class CONNWRIGHTWIZARD_EXPORT CDependantsGrid : public CGridWnd {
public:
    struct Row {
        srvlink2::QvProperty* pProperty = nullptr;
        int nLevel = 0; // 0: a dependant, 1 and more: its sub-properties
        CString strName;
    };
    static constexpr ROWCOL kNameCol = 1;
    static constexpr ROWCOL kValueCol = 2;
    static constexpr ROWCOL kReadOnlyCol = 3;

    void InitGrid();
    void RemoveAllRows();
    // Appends a row; its value and read-only cells empty.
    ROWCOL AppendRow(srvlink2::QvProperty* pProperty, int nLevel, const CString& strName);
    // Removes the rows from nRow to the last row below it (its sub-rows).
    void RemoveRowWithSubRows(ROWCOL nRow);
    // The top-level row a row belongs to.
    ROWCOL TopLevelRowOf(ROWCOL nRow) const;
    // The rows right below nRow one level down (0: the top-level rows).
    std::vector<ROWCOL> SubRows(ROWCOL nRow) const;
    const Row& GetRow(ROWCOL nRow) const { return m_rows[nRow - 1]; }
    CString CellText(ROWCOL nRow, ROWCOL nCol);

    BOOL OnEndEditing(ROWCOL nRow, ROWCOL nCol) override;

    CAppTemplateDependencePage* m_pPage = nullptr;

private:
    std::vector<Row> m_rows;
};

class CONNWRIGHTWIZARD_EXPORT CAppTemplateDependencePage : public CAppTemplateBasePage {
public:
    CAppTemplateDependencePage();
    ~CAppTemplateDependencePage() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;
    // Back leaves the rule shown uncommitted and lets go of the rows.
    LRESULT OnWizardBack() override;
    void ReleaseProperties() override;

    // The operator code of an operator list text ("==" gives "EQ"; empty
    // for a text that is none of the six).
    static CString OperatorCode(const CString& strText);

    // The handlers of the page's controls.
    afx_msg void OnAdd();
    afx_msg void OnAddAll();
    afx_msg void OnRemove();
    afx_msg void OnRemoveAll();
    afx_msg void OnConditionPropertyChanged();
    afx_msg void OnOperatorChanged();
    afx_msg void OnConditionValueChosen();
    afx_msg void OnConditionValueTyped();
    // A cell of the dependants grid was edited (the text is stored already):
    // refusals and replacements of its text.
    void OnDependantCellEdited(ROWCOL nRow, ROWCOL nCol);
    // Writes the rule shown into P's dependants.
    void CommitRule();

    CComboBox m_conditionProperties;
    CComboBox m_operators;
    CComboBox m_conditionValues;
    CString m_strConditionValue;
    CString m_strValueInEffect;
    srvlink2::QvProperty* m_pConditionProperty = nullptr;
    CString m_strOperatorCode;
    srvlink2::QvPropertyList m_topLevel;
    srvlink2::QvPropertyList m_dependantList;
    ZTTreeCtrl* m_pPropertyTree = nullptr;
    CDependantsGrid m_dependants;
    srvlink2::QvPropertyList* m_pTemplate = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    void ConditionPropertyChanged(bool bCommit);
    void Reload();
    void LoadDependants();
    void ShowDependants(bool bWithValues);
    void ShowSubProperties(srvlink2::QvProperty* pProperty, srvlink2::QvProperty* pRuleOwner, int nLevel,
                           bool bWithValues);
    bool HasCompleteCondition() const;
    srvlink2::QvProperty* FindTopLevel(const CString& strName) const;
    srvlink2::QvProperty::QvDependency* MatchingEntry(srvlink2::QvProperty* pRuleOwner) const;
    void ShowEntry(ROWCOL nRow, srvlink2::QvProperty::QvDependency* pEntry);
    void CommitRows(ROWCOL nRow, srvlink2::QvProperty* pRuleOwner);
};

} // namespace connwright
