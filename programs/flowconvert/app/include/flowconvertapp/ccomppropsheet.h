// CCompPropSheet: the sheet inside the node-property dialog that shows the
// settings of the selected symbol's or link's kind, one page per kind, its
// tabs hidden (the dialog picks the page): blank (0, every kind without a
// page of its own), action (1, the code), service call (2, the port and
// verb grid with the six choices), iterator (3) and transition link (4).
// CCompPropPage: what every page offers the dialog: the component loaded
// into its controls, and the controls compared with the component and,
// when asked, written back. A page never writes on its own.
#pragma once

#include <flowconvertapp/ccodeeditor.h>
#include <flowconvertapp/cgridportverb.h>
#include <flowconvertapp/flowconvertapp_export.h>

#include <suitecomponentdata/ccomponentsheet.h>

#include <afx/ccombobox.h>
#include <afx/cedit.h>
#include <afx/cpropertysheet.h>
#include <afx/cstring.h>

class CODComponent;

namespace flowconvert {

// The pages' places in the sheet.
enum ECompPage : int { kPageBlank = 0, kPageAction = 1, kPageServiceCall = 2, kPageIterator = 3, kPageTransition = 4 };

class FLOWCONVERTAPP_EXPORT CCompPropPage : public CPropertyPage {
public:
    explicit CCompPropPage(UINT nTemplate);
    ~CCompPropPage() override;

    // The controls filled from the component (of the page's kind; another
    // is none), read only as asked.
    virtual void LoadComponent(bool bReadOnly, CODComponent* pComponent);
    // Whether the controls differ from the component; bApply writes each
    // difference back.
    virtual bool SaveComponent(CODComponent* pComponent, bool bApply);
    // The edit that shows a search field of the page's kind, or null.
    virtual CEdit* GetSearchEdit(int nField);
};

class FLOWCONVERTAPP_EXPORT CCompPropPageBlank : public CCompPropPage {
public:
    static constexpr UINT kTemplate = 107;
    CCompPropPageBlank();
};

class FLOWCONVERTAPP_EXPORT CCompPropPageAction : public CCompPropPage {
public:
    static constexpr UINT kTemplate = 149;
    static constexpr UINT kCode = 1014;
    CCompPropPageAction();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void LoadComponent(bool bReadOnly, CODComponent* pComponent) override;
    bool SaveComponent(CODComponent* pComponent, bool bApply) override;
    CCodeEditor& GetCodeEditor() { return m_editCode; }

protected:
    // The editor fills the page with its left margin all round.
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CCodeEditor m_editCode;
    // The code as the editor showed it when loaded.
    CString m_strCodeShown;
};

class FLOWCONVERTAPP_EXPORT CCompPropPageIterator : public CCompPropPage {
public:
    static constexpr UINT kTemplate = 151;
    static constexpr UINT kAttribute = 1035;
    static constexpr UINT kObject = 1036;
    static constexpr UINT kFrame = 1037;
    static constexpr UINT kBusObj = 1038;
    static constexpr UINT kVariable = 1039;
    static constexpr UINT kBusObjCaption = 1093;
    static constexpr UINT kVariableCaption = 1094;
    CCompPropPageIterator();

    BOOL OnInitDialog() override;
    void LoadComponent(bool bReadOnly, CODComponent* pComponent) override;
    bool SaveComponent(CODComponent* pComponent, bool bApply) override;
    CEdit* GetSearchEdit(int nField) override;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CEdit m_editBusObj;
    CEdit m_editVariable;
};

class FLOWCONVERTAPP_EXPORT CCompPropPageLinkTransition : public CCompPropPage {
public:
    static constexpr UINT kTemplate = 148;
    static constexpr UINT kFrame = 1010;
    static constexpr UINT kTransition = 1011;
    static constexpr UINT kException = 1012;
    static constexpr UINT kCondition = 1013;
    static constexpr UINT kTextCaption = 1015;
    static constexpr UINT kExceptionNames = 1016;
    CCompPropPageLinkTransition();

    BOOL OnInitDialog() override;
    void LoadComponent(bool bReadOnly, CODComponent* pComponent) override;
    bool SaveComponent(CODComponent* pComponent, bool bApply) override;
    CEdit* GetSearchEdit(int nField) override;

protected:
    afx_msg void OnModeClicked();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    // Transition mode shows the condition, exception mode the names.
    void SetTransitionMode(bool bTransition);

    CEdit m_editCondition;
    CComboBox m_comboExceptions;
};

class FLOWCONVERTAPP_EXPORT CCompPropPageServiceCall : public CCompPropPage {
public:
    static constexpr UINT kTemplate = 150;
    static constexpr UINT kPortVerbs = 1090;
    static constexpr UINT kTakeRegular = 1091;
    static constexpr UINT kTakeCompensation = 1092;
    static constexpr UINT kClearCell = 1095;
    static constexpr UINT kRegPort = 1022;
    static constexpr UINT kRegVerb = 1023;
    static constexpr UINT kRegBusObj = 1024;
    static constexpr UINT kCmpPort = 1028;
    static constexpr UINT kCmpVerb = 1029;
    static constexpr UINT kCmpBusObj = 1030;
    CCompPropPageServiceCall();

    BOOL OnInitDialog() override;
    // The grid filled with the template's ports and verbs (read from the
    // server, which serves the window's events meanwhile), the six choices
    // shown and marked in it.
    void LoadComponent(bool bReadOnly, CODComponent* pComponent) override;
    bool SaveComponent(CODComponent* pComponent, bool bApply) override;
    CEdit* GetSearchEdit(int nField) override;
    // The dialog's label edit, which shows the regular "port.verb".
    void SetLabelEdit(CEdit* pLabel) { m_pLabel = pLabel; }
    CGridPortVerb& GetGrid() { return m_gridPortVerb; }
    // The grid's current cell taken as the regular (compensating) port and
    // verb; Clear empties the choice the cell is marked with.
    void TakeAsRegular();
    void TakeAsCompensation();
    void ClearCell();

protected:
    afx_msg void OnTakeRegular();
    afx_msg void OnTakeCompensation();
    afx_msg void OnClearCell();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void MarkGrid();

    CGridPortVerb m_gridPortVerb;
    CEdit m_editRegPort;
    CEdit m_editRegVerb;
    CEdit m_editRegBusObj;
    CEdit m_editCmpPort;
    CEdit m_editCmpVerb;
    CEdit m_editCmpBusObj;
    CEdit* m_pLabel = nullptr;
};

// The pages in their places (ECompPage), the blank page in front at first.
class FLOWCONVERTAPP_EXPORT CCompPropSheet : public suite::CComponentSheet {
public:
    CCompPropSheet(LPCTSTR pszCaption, CWnd* pParentWnd);
    ~CCompPropSheet() override;

    CCompPropPage* GetActiveCompPage() const;

    CCompPropPageAction& GetActionPage() { return m_pageAction; }
    CCompPropPageServiceCall& GetServiceCallPage() { return m_pageServiceCall; }
    CCompPropPageIterator& GetIteratorPage() { return m_pageIterator; }
    CCompPropPageLinkTransition& GetTransitionPage() { return m_pageTransition; }

private:
    CCompPropPageBlank m_pageBlank;
    CCompPropPageAction m_pageAction;
    CCompPropPageServiceCall m_pageServiceCall;
    CCompPropPageIterator m_pageIterator;
    CCompPropPageLinkTransition m_pageTransition;
};

} // namespace flowconvert
