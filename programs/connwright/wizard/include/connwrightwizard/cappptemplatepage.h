// CAppTemplatePage: the wizard's property list page. The template's
// properties stand in a tree; properties are created beside or below the
// selected one, deleted and renamed, and the selected property's settings
// are edited on two tabs: General (type, description, customer flag,
// required, deprecated, overridden) and Value (maximum string length,
// maximum number of values, the valid and default values). Each tab applies
// its controls to the property it shows on message 0x443 and shows another
// on 0x442 (lParam: the property, or null).
#pragma once

#include <connwrightwizard/cappptemplatewizard.h>
#include <connwrightwizard/cpropertyvaluegrid.h>

#include <utils/zt3dtab.h>

#include <afx/ccombobox.h>
#include <afx/cdialog.h>
#include <afx/cmenu.h>
#include <afx/cspinbuttonctrl.h>

namespace connwright {

constexpr UINT WM_TEMPLATE_SHOW_PROPERTY = 0x442;
constexpr UINT WM_TEMPLATE_APPLY_PROPERTY = 0x443;

class CONNWRIGHTWIZARD_EXPORT CAppTemplateGeneral : public CDialog {
public:
    CAppTemplateGeneral();
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CComboBox m_typeList;
    CString m_strUpdateMethod;
    CString m_strDescription;
    CComboBox m_customerFlagList;
    int m_nRequired = 1;
    int m_nDeprecated = 0;
    int m_nOverridden = 0;
    srvlink2::QvProperty* m_pProperty = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg LRESULT OnShowProperty(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnApplyProperty(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTypeChanged();
    afx_msg void OnCustomerFlagChanged();
    DECLARE_MESSAGE_MAP()
};

class CONNWRIGHTWIZARD_EXPORT CAppTemplateValue : public CDialog {
public:
    CAppTemplateValue();
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    srvlink2::QvProperty* m_pProperty = nullptr;
    CSpinButtonCtrl m_spin;
    CPropertyValueGrid m_valueGrid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg LRESULT OnShowProperty(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnApplyProperty(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSpinDelta(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

class CONNWRIGHTWIZARD_EXPORT CAppTemplatePage : public CAppTemplateBasePage {
public:
    CAppTemplatePage();
    ~CAppTemplatePage() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

    // Applies the tabs to the property they show, then shows the selected one.
    void ShowSelectedProperty();
    afx_msg void OnNewProperty();
    afx_msg void OnNewChildProperty();
    afx_msg void OnDeleteProperty();
    afx_msg void OnRenameProperty();
    void UpdateButtons();
    void ReleaseProperties() override;

    ZT3DTab m_tabWnd;
    CAppTemplateGeneral m_general;
    CAppTemplateValue m_value;
    CMenu m_popupMenu;
    ZTTreeCtrl* m_pTree = nullptr;
    srvlink2::QvPropertyList* m_pTemplate = nullptr;

protected:
    afx_msg void OnSelChangedTree(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnRightClickTree(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnUpdateNeedsSelection(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    void SendToTabs(UINT nMessage, srvlink2::QvProperty* pProperty);
    srvlink2::QvProperty* SelectedProperty() const;
    void SelectNewItem(HTREEITEM hItem);

    bool m_bReleasing = false;
};

} // namespace connwright
