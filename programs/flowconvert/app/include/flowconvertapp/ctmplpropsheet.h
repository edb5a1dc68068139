// CTmplPropSheet: the three pages that edit the template the editor holds:
// general (0), declarations (1) and ports (2), all made at once and read
// from the server. Saving checks every page before it stores any: a page
// that refuses its rows comes to the front with its message, then the
// sheet's, and nothing is written. CDlgTemplateProperties is the modeless
// window the sheet lives in, with Save (1069), Reload (1070) and Close
// (1071) under it.
#pragma once

#include <flowconvertapp/ctmplproppagedeclaration.h>
#include <flowconvertapp/ctmplproppagegeneral.h>
#include <flowconvertapp/ctmplproppageports.h>
#include <flowconvertapp/flowconvertapp_export.h>

#include <afx/cdialog.h>
#include <afx/cpropertysheet.h>

#include <memory>

namespace flowconvert {

class FLOWCONVERTAPP_EXPORT CTmplPropSheet : public CPropertySheet {
public:
    explicit CTmplPropSheet(CWnd* pParentWnd);
    ~CTmplPropSheet() override;

    BOOL OnInitDialog() override;
    // Every page checked, then the template's data stored (properties as
    // their difference, the blocks, the ports and the texts, the template
    // saved by the ports and again by the sheet) and read back; false after
    // the boxes that say why.
    bool SavePages();
    // The template read again from the server into every page; the pages'
    // edits go.
    bool LoadPages();

    CTmplPropPageGeneral& GetGeneralPage() { return m_pageGeneral; }
    CTmplPropPageDeclaration& GetDeclarationPage() { return m_pageDeclaration; }
    CTmplPropPagePorts& GetPortsPage() { return m_pagePorts; }

private:
    CTmplPropPageGeneral m_pageGeneral;
    CTmplPropPageDeclaration m_pageDeclaration;
    CTmplPropPagePorts m_pagePorts;
};

class FLOWCONVERTAPP_EXPORT CDlgTemplateProperties : public CDialog {
public:
    static constexpr UINT kTemplate = 175;
    static constexpr UINT kSheetFrame = 1005;
    // The smallest size its pages' controls fit in.
    static constexpr int kMinWidth = 520;
    static constexpr int kMinHeight = 440;
    static constexpr UINT kSave = 1069;
    static constexpr UINT kReload = 1070;
    static constexpr UINT kClose = 1071;

    CDlgTemplateProperties();
    ~CDlgTemplateProperties() override;

    BOOL Create(CWnd* pParentWnd);
    CTmplPropSheet* GetSheet() const { return m_pSheet.get(); }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSave();
    afx_msg void OnReload();
    afx_msg void OnCloseButton();
    // The sheet across the window above its buttons, Reload in the middle.
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CTmplPropSheet> m_pSheet;
};

} // namespace flowconvert
