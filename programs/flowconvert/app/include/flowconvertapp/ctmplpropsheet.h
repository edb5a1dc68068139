// CTmplPropSheet: the three pages that edit the template the editor holds:
// general (0), declarations (1) and ports (2), all made at once and read
// from the server. Saving checks every page before it stores any: a page
// that refuses its rows comes to the front with its message, then the
// sheet's, and nothing is written. The sheet lives in the template
// properties' view (CScnTemplView).
#pragma once

#include <flowconvertapp/ctmplproppagedeclaration.h>
#include <flowconvertapp/ctmplproppagegeneral.h>
#include <flowconvertapp/ctmplproppageports.h>
#include <flowconvertapp/flowconvertapp_export.h>

#include <afx/cpropertysheet.h>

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

} // namespace flowconvert
