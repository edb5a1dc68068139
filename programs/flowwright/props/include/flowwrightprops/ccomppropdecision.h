// The decision page of the component property sheet: the seven branches of
// a decision in a grid (CDecisionGrid), one row per branch port, stored
// back into the decision with the default branch's condition computed from
// the normal ones; and the condition editor (CConditionEditorDlg), which
// builds a Java comparison from a variable, an operator and a value.
#pragma once

#include <flowwrightprops/ccomppropsheet.h>
#include <flowwrightprops/flowwrightprops_export.h>

#include <afx/ccombobox.h>
#include <afx/cdialog.h>
#include <afx/cstring.h>
#include <utils/ztgrid.h>

class CStringArray;

namespace flowwright {

class CZTSymDecision;

class FLOWWRIGHTPROPS_EXPORT CDecisionGrid : public ZTGrid {
public:
    // The grid's rows and columns.
    static constexpr ROWCOL kRowCount = 7;
    static constexpr ROWCOL kTypeCol = 1;
    static constexpr ROWCOL kConditionCol = 2;
    static constexpr ROWCOL kLabelCol = 3;
    static constexpr ROWCOL kCommentCol = 4;
    // The registered cell controls: the row buttons (row i has the control
    // kFirstRowButton - 1 + i), the branch type and the exception lists.
    static constexpr WORD kFirstRowButton = 33664;
    static constexpr WORD kTypeCombo = 33671;
    static constexpr WORD kExceptionCombo = 33678;

    // The type lists: with and without the default branch, and the exceptions.
    static const char* const kTypeChoices;
    static const char* const kTypeChoicesNoDefault;
    static const char* const kExceptionChoices;

    CDecisionGrid();
    ~CDecisionGrid() override;

    // Sizes, headers, cell controls and the context menu; once, after the
    // grid took over its control.
    void InitGrid();
    // The condition cell of the row as the branch type asks: a plain edit,
    // the exception list, or an empty grey static cell for the default.
    void FormatConditionCell(const CString& strType, ROWCOL nRow, bool bReadOnly);

    // The decision loaded last (null: none), for the condition editor.
    CZTSymDecision* GetDecision() const { return m_pDecision; }
    void SetDecision(CZTSymDecision* pDecision) { m_pDecision = pDecision; }
    // A read-only grid opens no editor.
    bool IsGridReadOnly() const { return m_bReadOnly; }
    void SetGridReadOnly(bool bReadOnly) { m_bReadOnly = bReadOnly; }

    BOOL OnStartEditing(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnEndEditing(ROWCOL nRow, ROWCOL nCol) override;
    BOOL OnRButtonClickedRowCol(ROWCOL nRow, ROWCOL nCol, UINT nFlags, CPoint pt) override;

    // The context menu's command: the condition editor for the current
    // condition cell, whose value takes the editor's result after OK.
    afx_msg void OnEditCondition();

protected:
    DECLARE_MESSAGE_MAP()

private:
    void SetTypeChoices(const char* pszChoices);

    CZTSymDecision* m_pDecision = nullptr;
    bool m_bReadOnly = false;
};

class FLOWWRIGHTPROPS_EXPORT CCompPropPageDecision : public CCompPropPage {
public:
    CCompPropPageDecision();
    ~CCompPropPageDecision() override;
    int GetPagePosition() const override { return kPageDecision; }
    BOOL OnInitDialog() override;
    void LoadComponent(bool bReadOnly, IZTComponent* pComponent) override;
    bool SaveComponent(IZTComponent* pComponent, bool bApply) override;

    CDecisionGrid& GetGrid() { return m_grid; }

    // The default branch's condition for the normal branches' conditions:
    // each non-empty one (trimmed) negated, joined by " && ".
    static CString DefaultCondition(const CStringArray& normalConditions);

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CDecisionGrid m_grid;
};

class FLOWWRIGHTPROPS_EXPORT CConditionEditorDlg : public CDialog {
public:
    // The types the editor knows, in the order of their index.
    static constexpr int kTypeCount = 8;
    static const char* const kTypes[kTypeCount];

    // The decision names the diagram whose scenario's variables are offered
    // besides the template's (null: the template's only).
    explicit CConditionEditorDlg(CZTSymDecision* pDecision, CWnd* pParent = nullptr);
    ~CConditionEditorDlg() override;

    // The condition built when the editor closed with OK.
    const CString& GetCondition() const { return m_strCondition; }

    // The condition for a variable of the type, an operator and a value;
    // empty for a type the editor does not know.
    static CString BuildCondition(const CString& strType, const CString& strVariable, const CString& strOperator,
                                  const CString& strValue);
    // The operators offered for a type, line-feed separated (empty: none).
    static CString OperatorsOf(const CString& strType);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    afx_msg void OnVariableChanged();
    DECLARE_MESSAGE_MAP()

private:
    void UpdateOperators();
    CString ItemText(int nId) const;

    CZTSymDecision* m_pDecision;
    CComboBox m_comboVariable;
    CComboBox m_comboOperator;
    CString m_strType; // the type the operators were listed for
    CString m_strCondition;
};

} // namespace flowwright
