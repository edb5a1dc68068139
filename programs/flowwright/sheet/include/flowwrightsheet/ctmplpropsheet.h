// CTmplPropSheet: the template definition as one property sheet with four
// tabs (general settings, Java declarations, GUI properties, ports and their
// triggering events), a child window of the template-definition view. It
// reads every page from the open template document, writes every page back
// on Apply, and shows unsaved changes through the view's Apply button.
#pragma once

#include <flowwrightsheet/flowwrightsheet_export.h>
#include <flowwrightsheet/itmplpropsheet.h>

#include <afx/cpropertysheet.h>

#include <memory>

namespace flowwright {

class CTemplatePropPage;
class CTmplPropPageDeclaration;
class CTmplPropPageGeneral;
class CTmplPropPagePorts;

class FLOWWRIGHTSHEET_EXPORT CTmplPropSheet : public CPropertySheet, public ITmplPropSheet {
public:
    CTmplPropSheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage);
    ~CTmplPropSheet() override;

    // Reads every page from the template document; when the ports are out
    // of date with the server, writes the refreshed ports back at once.
    void LoadPages();
    // Validates and writes every page in tab order (after checking the
    // ports against the server when asked); the first page that refuses
    // becomes the active page, tells why, and nothing after it is written.
    bool SavePages(bool bRefreshPortsFirst);
    bool RefreshPortsSection(bool& bChanged, bool bShowErrors) override;
    // The unsaved state, kept by the view that holds the sheet.
    bool IsModified() override;
    void SetModified(bool bModified) override;
    void RenameScenarioInPorts(const CString& strOldName, const CString& strNewName);
    // Commits an uncommitted edit of the GUI properties page (its selected
    // property); false when the commit was refused.
    bool CommitPendingPropertyEdit();
    // The Java editor follows the settings that hide sections again.
    void RefreshCodeEditor();

    CTmplPropPageGeneral& GetGeneralPage() { return *m_pGeneral; }
    CTmplPropPageDeclaration& GetDeclarationPage() { return *m_pDeclaration; }
    CTemplatePropPage& GetPropertiesPage() { return *m_pProperties; }
    CTmplPropPagePorts& GetPortsPage() { return *m_pPorts; }

    BOOL OnInitDialog() override;

private:
    std::unique_ptr<CTmplPropPageGeneral> m_pGeneral;
    std::unique_ptr<CTmplPropPageDeclaration> m_pDeclaration;
    std::unique_ptr<CTemplatePropPage> m_pProperties;
    std::unique_ptr<CTmplPropPagePorts> m_pPorts;
};

} // namespace flowwright
