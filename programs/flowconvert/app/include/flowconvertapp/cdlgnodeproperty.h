// CDlgNodeProperty: the modeless dialog of the selected symbol or link of a
// diagram window: its label and description above, and under them the
// property sheet whose page shows the settings of the component's kind
// (an action's code; a service call's regular and compensating port, verb
// and business object, the ports and verbs chosen in the grid of the
// template's ports; an iterator's attribute or object, business object and
// variable; a transition's guard condition or exception name).
// Apply writes what differs back to the component, relabels it and
// marks the diagram modified; Reload shows the component again; Close hides
// the dialog. A read-only diagram shows its values in read-only controls.
#pragma once

#include <flowconvertapp/ccomppropsheet.h>
#include <flowconvertapp/flowconvertapp_export.h>

#include <afx/cdialog.h>
#include <afx/cedit.h>
#include <afx/cstring.h>

#include <memory>

class CODComponent;

namespace flowconvert {

class CScnEditController;
class IZTComponent;

class FLOWCONVERTAPP_EXPORT CDlgNodeProperty : public CDialog {
public:
    static constexpr UINT kTemplate = 146;
    static constexpr UINT kLabel = 1002;
    static constexpr UINT kDescription = 1003;
    // The frame the sheet covers.
    static constexpr UINT kSheetFrame = 1005;
    // The pages' controls, by the ids the dialog's users know them by.
    static constexpr UINT kCode = CCompPropPageAction::kCode;
    static constexpr UINT kTransition = CCompPropPageLinkTransition::kTransition;
    static constexpr UINT kException = CCompPropPageLinkTransition::kException;
    static constexpr UINT kCondition = CCompPropPageLinkTransition::kCondition;
    static constexpr UINT kExceptionNames = CCompPropPageLinkTransition::kExceptionNames;
    static constexpr UINT kPortVerbs = CCompPropPageServiceCall::kPortVerbs;
    static constexpr UINT kTakeRegular = CCompPropPageServiceCall::kTakeRegular;
    static constexpr UINT kTakeCompensation = CCompPropPageServiceCall::kTakeCompensation;
    static constexpr UINT kClearCell = CCompPropPageServiceCall::kClearCell;
    static constexpr UINT kRegPort = CCompPropPageServiceCall::kRegPort;
    static constexpr UINT kRegVerb = CCompPropPageServiceCall::kRegVerb;
    static constexpr UINT kRegBusObj = CCompPropPageServiceCall::kRegBusObj;
    static constexpr UINT kCmpPort = CCompPropPageServiceCall::kCmpPort;
    static constexpr UINT kCmpVerb = CCompPropPageServiceCall::kCmpVerb;
    static constexpr UINT kCmpBusObj = CCompPropPageServiceCall::kCmpBusObj;
    static constexpr UINT kIterAttribute = CCompPropPageIterator::kAttribute;
    static constexpr UINT kIterObject = CCompPropPageIterator::kObject;
    static constexpr UINT kIterBusObj = CCompPropPageIterator::kBusObj;
    static constexpr UINT kIterVariable = CCompPropPageIterator::kVariable;
    static constexpr UINT kApply = 1069;
    static constexpr UINT kReload = 1070;
    static constexpr UINT kClose = 1071;

    CDlgNodeProperty();
    ~CDlgNodeProperty() override;

    BOOL Create(CWnd* pParentWnd);
    // Makes the component current (a symbol or link of the controller's
    // model) and shows it; bForce shows a hidden dialog. Changes left
    // unapplied to the one shown before are asked about first (33488).
    void ShowComponent(CODComponent* pComponent, bool bForce, CScnEditController* pController);
    // Forgets the component (its controller too when bForgetController),
    // with bAsk after asking about changes left unapplied.
    void ClearComponent(bool bForgetController, bool bAsk = true);
    // When the controls differ from the component: message 33488 asks
    // whether to apply them (yes, no and, with bCancel, cancel); yes
    // applies. The answer; IDNO when nothing differs.
    int AskToApply(bool bCancel);
    void Reload();
    // Whether the controls differ from the component; bApply writes them back.
    bool Apply(bool bApply);
    CODComponent* GetComponent() const { return m_pComponent; }
    // The component's model is going: nothing of it is kept.
    void ForgetController(const CScnEditController* pController);
    // A service call's port and verb grid.
    CGridPortVerb& GetPortVerbGrid();
    // An action's code editor.
    CCodeEditor& GetCodeEditor();
    // The sheet of the kinds' pages (null before the dialog is made), and
    // the place of the page in front (-1 without a sheet).
    CCompPropSheet* GetSheet() const { return m_pSheet.get(); }
    int GetActivePage() const;
    // A control of the dialog or of one of its pages (the page in front
    // first), null when there is none of that id.
    CWnd* FindControl(UINT nID);
    // The grid's current cell taken as the service call's regular (or
    // compensating) port and verb; the label shows the regular "port.verb".
    void TakeAsRegular();
    void TakeAsCompensation();
    // The current cell's use cleared by its mark: Regular empties the
    // regular port, verb and the label; Compensation the compensating port
    // and verb; Reg & Comp both; an unmarked cell changes nothing.
    void ClearCell();
    // The current component's waiting find hit: its control focused and
    // the occurrence selected there; the hit is then cleared.
    void ShowHit();
    // Replaces the occurrence selected in the current hit's control (the
    // selection equal to the text searched for, in any case) and applies;
    // a read-only control refuses with a box. Whether it was replaced.
    bool ReplaceInCurrentHit(const CString& strFind, const CString& strReplacement);

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnApplyButton();
    afx_msg void OnReloadButton();
    afx_msg void OnCloseButton();
    // The window's own close: as the Close button.
    void OnCancel() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    IZTComponent* Current() const;
    // The control that shows a search field of the current component.
    CEdit* HitControl(int nField);
    // The kind's page brought to the front (the blank page for a kind
    // without one) and the edits made read only as the kind and the
    // diagram ask; whether the page in front changed.
    bool ShowKindPage(int nKind, bool bReadOnly);
    // The edits across, the buttons centred at the bottom, the sheet in
    // the space between (hidden when less than 20 pixels high).
    void Layout(int cx, int cy);
    // The smallest size the kind's page fits in; the window grows to it
    // (never shrinks) and cannot be made smaller.
    void EnsureMinimumSize(int nKind);

    CEdit m_editLabel;
    CEdit m_editDescription;
    std::unique_ptr<CCompPropSheet> m_pSheet;
    // The label and description as the edits showed them when loaded.
    CString m_strLabelShown;
    CString m_strDescriptionShown;
    CODComponent* m_pComponent = nullptr;
    bool m_bReadOnly = true;
    CScnEditController* m_pController = nullptr;
};

} // namespace flowconvert
