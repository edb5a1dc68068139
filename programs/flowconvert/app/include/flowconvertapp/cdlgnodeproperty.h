// CDlgNodeProperty: the modeless dialog of the selected symbol or link of a
// diagram window: its label and description, and the settings of its kind
// (an action's code as text; a transition's guard condition or exception
// name; an iterator's attribute or object, business object and variable; a
// service call's regular and compensating port, verb and business object,
// the ports and verbs chosen in the grid of the template's ports).
// Apply writes what differs back to the component, relabels it and
// marks the diagram modified; Reload shows the component again; Close hides
// the dialog. A read-only diagram shows its values in read-only controls.
#pragma once

#include <flowconvertapp/ccodeeditor.h>
#include <flowconvertapp/cgridportverb.h>
#include <flowconvertapp/flowconvertapp_export.h>

#include <afx/ccombobox.h>
#include <afx/cdialog.h>
#include <afx/cedit.h>
#include <afx/cstring.h>

class CODComponent;

namespace flowconvert {

class CScnEditController;
class IZTComponent;

class FLOWCONVERTAPP_EXPORT CDlgNodeProperty : public CDialog {
public:
    static constexpr UINT kTemplate = 146;
    static constexpr UINT kLabel = 1002;
    static constexpr UINT kDescription = 1003;
    static constexpr UINT kCode = 1014;
    static constexpr UINT kTransition = 1011;
    static constexpr UINT kException = 1012;
    static constexpr UINT kCondition = 1013;
    static constexpr UINT kExceptionNames = 1016;
    static constexpr UINT kPortVerbs = 1090;
    static constexpr UINT kTakeRegular = 1091;
    static constexpr UINT kTakeCompensation = 1092;
    static constexpr UINT kClearCell = 1095;
    // A service call's choices: the port and verb come from the grid, the
    // business object is typed.
    static constexpr UINT kRegPort = 1022;
    static constexpr UINT kRegVerb = 1023;
    static constexpr UINT kRegBusObj = 1024;
    static constexpr UINT kCmpPort = 1028;
    static constexpr UINT kCmpVerb = 1029;
    static constexpr UINT kCmpBusObj = 1030;
    static constexpr UINT kIterAttribute = 1035;
    static constexpr UINT kIterObject = 1036;
    static constexpr UINT kIterBusObj = 1038;
    static constexpr UINT kIterVariable = 1039;
    static constexpr UINT kIterBusObjCaption = 1093;
    static constexpr UINT kIterVariableCaption = 1094;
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
    CGridPortVerb& GetPortVerbGrid() { return m_gridPortVerb; }
    // An action's code editor.
    CCodeEditor& GetCodeEditor() { return m_editCode; }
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
    afx_msg void OnModeClicked();
    afx_msg void OnTakeRegular();
    afx_msg void OnTakeCompensation();
    afx_msg void OnClearCell();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    IZTComponent* Current() const;
    // The control that shows a search field of the current component.
    CEdit* HitControl(int nField);
    void ShowKindControls(int nKind, bool bReadOnly);
    void SetTransitionMode(bool bTransition);
    // The grid's marks from the ports and verbs the edits hold.
    void MarkGrid();
    // The controls laid out in a client area of that size: the label and
    // description across, the buttons centred at the bottom, the kind's
    // controls in the space between.
    void Layout(int cx, int cy);
    // The smallest size the kind's controls fit in; the window grows to it
    // (never shrinks) and cannot be made smaller.
    void EnsureMinimumSize(int nKind);

    CEdit m_editLabel;
    CEdit m_editDescription;
    // An action's code, in place of the template's placeholder control.
    CCodeEditor m_editCode;
    CEdit m_editCondition;
    CEdit m_editIterBusObj;
    CEdit m_editIterVariable;
    CComboBox m_comboExceptions;
    CGridPortVerb m_gridPortVerb;
    // A service call's choices as shown, written back by Apply.
    CEdit m_editRegPort;
    CEdit m_editRegVerb;
    CEdit m_editRegBusObj;
    CEdit m_editCmpPort;
    CEdit m_editCmpVerb;
    CEdit m_editCmpBusObj;
    CODComponent* m_pComponent = nullptr;
    bool m_bReadOnly = true;
    int m_nKindShown = 0;
    CScnEditController* m_pController = nullptr;
};

} // namespace flowconvert
