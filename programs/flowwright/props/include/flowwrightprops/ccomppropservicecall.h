// CCompPropPageServiceCall: the page of the component property sheet that
// edits a service call: the port, verb and business-object variable the
// call goes through, and its compensation. Its Advanced button opens
// CAdvancedServiceCallPropDlg for the kind of call (synchronous, outbound,
// inbound), the wait time-out and the correlation set. The node-property
// dialog's label box, read only for a service call, shows the port and
// the verb joined by ".".
#pragma once

#include <flowwrightprops/ccomppropsheet.h>
#include <flowwrightprops/flowwrightprops_export.h>

#include <flowwrightmodel/cztsymbol.h>

#include <afx/cdialog.h>
#include <afx/cspinbuttonctrl.h>
#include <afx/cstring.h>

#include <functional>
#include <memory>

class CComboBox;

namespace flowwright {

class CZTSymServiceCall;

// The correlation attributes of the Advanced dialog: the attributes of the
// regular port's business-object type, each paired with a variable. The
// dialog works through this; the business-object grid in its correlation
// mode fills it.
class FLOWWRIGHTPROPS_EXPORT ICorrelationGrid {
public:
    virtual ~ICorrelationGrid();
    // Takes over the dialog's control nId for the business-object type.
    virtual void Attach(CWnd& dialog, int nId, const CString& strBusObjType) = 0;
    virtual void SetCorrelationAttributes(const CString& strBusObjType, const CCorrelationAttributeArray& pairs) = 0;
    virtual void GetCorrelationAttributes(CCorrelationAttributeArray& pairs) = 0;
};

class FLOWWRIGHTPROPS_EXPORT CAdvancedServiceCallPropDlg : public CDialog {
public:
    using GridFactory = std::function<std::unique_ptr<ICorrelationGrid>()>;
    // The grid of the dialogs made afterwards (empty: the pairs stay as
    // given); gives the former one back.
    static GridFactory SetGridFactory(GridFactory factory);
    // The grid's change notice (to the dialog, with the grid's id).
    static constexpr UINT kGridChanged = 773;

    CAdvancedServiceCallPropDlg(CCorrelationAttributeArray& attributes, bool bLongLived, bool bReadOnly, CWnd* pParent);
    ~CAdvancedServiceCallPropDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    // True when the controls differ from the values; with bApply they are
    // written into them.
    bool SaveValues(bool bApply);

    // The values, set before the dialog runs and read after OK.
    int m_nCallKind = -1;
    int m_nWaitType = -1;
    CString m_strWaitValue;
    bool m_bHasCorrelation = false;
    bool m_bInitialising = false;
    bool m_bAttributesChanged = false;
    CString m_strBusObjType;
    CString m_strRegBusObj;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnKindClicked();
    afx_msg void OnWaitClicked();
    afx_msg void OnValueClicked();
    afx_msg void OnCorrelationClicked();
    afx_msg void OnGridChanged();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* pInfo);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    bool Validate();
    void Enable(int nId, bool bEnable);
    bool IsEnabled(int nId);
    bool IsChecked(int nId) { return IsDlgButtonChecked(nId) != 0; }
    CCorrelationAttributeArray GridPairs();

    CCorrelationAttributeArray& m_attributes;
    bool m_bLongLived;
    bool m_bReadOnly;
    std::unique_ptr<ICorrelationGrid> m_pGrid;
    CSpinButtonCtrl m_spinDays;
    CSpinButtonCtrl m_spinHours;
    CSpinButtonCtrl m_spinMinutes;
    int m_nDays = 0;
    int m_nHours = 0;
    int m_nMinutes = 0;
};

class FLOWWRIGHTPROPS_EXPORT CCompPropPageServiceCall : public CCompPropPage {
public:
    CCompPropPageServiceCall();
    ~CCompPropPageServiceCall() override;
    int GetPagePosition() const override { return kPageServiceCall; }
    void SetLabelEdit(CEdit* pEdit) override { m_pLabel = pEdit; }
    void LoadComponent(bool bReadOnly, IZTComponent* pComponent) override;
    bool SaveComponent(IZTComponent* pComponent, bool bApply) override;

    // The advanced values the page holds (from the symbol, or the
    // Advanced dialog's OK).
    int GetCallKind() const { return m_nCallKind; }
    int GetWaitType() const { return m_nWaitType; }
    const CString& GetWaitValue() const { return m_strWaitValue; }
    bool HasCorrelation() const { return m_bHasCorrelation; }
    const CCorrelationAttributeArray& GetCorrelation() const { return m_attributes; }

protected:
    afx_msg void OnRegPortChanged();
    afx_msg void OnRegVerbChanged();
    afx_msg void OnCmpPortChanged();
    afx_msg void OnCompensateClicked();
    afx_msg void OnAdvanced();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CComboBox* Combo(int nId);
    void FillVerbs(int nPortId, int nVerbId);
    void RefillVerbs(int nPortId, int nVerbId);
    void UpdateLabel();
    void UpdateCompensation();
    bool SaveAdvanced(CZTSymServiceCall& call, bool bApply);

    CEdit* m_pLabel = nullptr;
    bool m_bReadOnly = false;
    bool m_bLongLived = false;
    int m_nCallKind = -1;
    int m_nWaitType = -1;
    CString m_strWaitValue;
    bool m_bHasCorrelation = false;
    bool m_bInitialising = false;
    CCorrelationAttributeArray m_attributes;
    bool m_bAttributesChanged = false;
};

} // namespace flowwright
