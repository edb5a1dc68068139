// What the sources of the template wizard share: their resource library.
#pragma once

#include <connwrightwizard/connwrightwizard_export.h>

#include <srvlink2/qvproperty.h>
#include <utils/resmodule.h>

#include <afx/cdialog.h>
#include <afx/cstring.h>
#include <afx/ctreectrl.h>
#include <win/wintypes.h>

namespace connwright {

// The library's resource library.
inline constexpr CResModule kConnwrightWizardResources("ConnwrightWizardRes.dll");

// Makes the library's resources current (templates are looked up there)
// and gives the previous handle back at the end of the scope.
using CConnwrightWizardResources = CResScopeOf<kConnwrightWizardResources>;

// A string of the library's resources, then of the others loaded.
inline constexpr auto ConnwrightWizardString = ResString<kConnwrightWizardResources>;

// The library's resource handle (null when its library was not found).
inline constexpr auto ConnwrightWizardResourceHandle = ResHandle<kConnwrightWizardResources>;

// The one-line name dialog of the wizard's pages (a template's or a
// property's name), at most 80 characters, trimmed, never empty; with the
// property rule the name must also pass the connector property name rules
// (which show their own message).
class CONNWRIGHTWIZARD_EXPORT CDlgWizardName : public CDialog {
public:
    CDlgWizardName(const CString& strCaption, const CString& strName, CWnd* pParent, bool bPropertyRule = false);
    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_strCaption;
    CString m_strName;
    bool m_bPropertyRule;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Inserts the properties below hParent, each with its name as text and the
// property as item data, its children below it; a name already standing
// among the same parent's items (ignoring case) is skipped.
CONNWRIGHTWIZARD_EXPORT void InsertPropertyTree(CTreeCtrl& tree, srvlink2::QvPropertyList& list, HTREEITEM hParent);
// Expands every item from hParent down.
CONNWRIGHTWIZARD_EXPORT void ExpandTreeBranches(CTreeCtrl& tree, HTREEITEM hParent);
// The item below hParent whose text equals the name ignoring case; null when none.
CONNWRIGHTWIZARD_EXPORT HTREEITEM FindChildItemNoCase(CTreeCtrl& tree, HTREEITEM hParent, const CString& strName);

} // namespace connwright
