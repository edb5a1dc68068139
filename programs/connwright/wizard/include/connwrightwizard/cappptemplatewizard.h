// The property template wizard: a modeless wizard sheet whose pages name a
// new application property template and pick the template it starts from
// (CAppTemplateNamePage), edit its properties and define the dependencies
// between them; Finish writes the new template file into the template
// folder (bin/Data/App below the home folder). The sheet owns the template
// being edited; when it ends it tells its parent window (message 0x443),
// which destroys it.
#pragma once

#include <connwrightwizard/connwrightwizard_export.h>

#include <srvlink2/qvproperty.h>

#include <utils/zttreectrl.h>

#include <afx/cbutton.h>
#include <afx/clistctrl.h>
#include <afx/cmenu.h>
#include <afx/cpropertysheet.h>
#include <afx/cstring.h>

namespace connwright {

class CONNWRIGHTWIZARD_EXPORT CAppTemplateWizard : public CPropertySheet {
public:
    // Posted to the parent window when the wizard has ended.
    static constexpr UINT kWizardClosed = 0x443;

    explicit CAppTemplateWizard(CWnd* pParent = nullptr);
    ~CAppTemplateWizard() override;

    // The template folder and a template's path in it.
    static CString TemplateFolder();
    static CString TemplatePath(const CString& strName);
    // A name that stays a file of the template folder: not empty, no folder
    // separator, no "..", no control character.
    static bool IsSafeTemplateName(const CString& strName);

    // The pages come from the library's templates: the library's resources
    // are current while the sheet is built and while it handles a message
    // (a page is made when it is first shown).
    INT_PTR DoModal() override;
    BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = static_cast<DWORD>(-1), DWORD dwExStyle = 0) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Replaces the property list by the properties read from the file (an
    // unreadable or empty file gives an empty list); always true.
    bool LoadBaseTemplate(const CString& strPath);
    // Writes the property list as the new template; false for an empty list,
    // a file of that name that has appeared since, or a write error.
    bool SaveTemplate();
    // Deletes the template's properties and tells the parent (once).
    void End();
    bool HasEnded() const { return m_bEnded; }

    srvlink2::QvPropertyList m_properties;
    CString m_strBaseTemplatePath;
    CString m_strNewTemplatePath;
    CString m_strNewTemplateName;

private:
    // Every page lets go of the properties before they are replaced or deleted.
    void ReleasePageProperties();

    bool m_bEnded = false;
};

class CONNWRIGHTWIZARD_EXPORT CAppTemplateBasePage : public CPropertyPage {
public:
    explicit CAppTemplateBasePage(UINT nIDTemplate) : CPropertyPage(nIDTemplate) {}
    CAppTemplateWizard* GetWizard() const;
    // Ends the wizard, then the page's own cancel.
    void OnCancel() override;
    // The wizard's properties are about to go: the page lets go of every
    // pointer to them (rows, items, the property its tabs show).
    virtual void ReleaseProperties() {}
};

class CONNWRIGHTWIZARD_EXPORT CAppTemplateNamePage : public CAppTemplateBasePage {
public:
    CAppTemplateNamePage();
    ~CAppTemplateNamePage() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

    // Shows the properties of the item's template (-1: the selected item).
    void Preview(int nItem = -1);
    // The quick find from the top and the finds from the selection.
    void QuickFind();
    afx_msg void OnFindNext();
    afx_msg void OnFindPrevious();
    // The popup menu's commands on the selected template.
    afx_msg void OnDeleteTemplate();
    afx_msg void OnRenameTemplate();
    // Whether the popup menu's commands apply to the selection.
    bool CanChangeSelected();

    CButton m_btnFindNext;
    CButton m_btnFindPrevious;
    CListCtrl m_templateList;
    CString m_strSearch;
    CMenu m_popupMenu;
    CString m_strNewName;
    ZTTreeCtrl* m_pPreview = nullptr;
    srvlink2::QvPropertyList m_previewProperties;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnChangeSearch();
    afx_msg void OnDoubleClickList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnClickList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnRightClickList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnKeyDownList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void FillTemplateList();
    // The template found by a search (selected by it) previewed.
    void SelectFound(int nFound);
    void UpdateMenu();
};

} // namespace connwright
