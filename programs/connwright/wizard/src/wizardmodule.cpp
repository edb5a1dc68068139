// The template wizard's name dialog and the helpers of its property trees.
#include "wizard_p.h"

#include "connwrightwizardres.h"

#include <utils/utilfunc.h>

#include <afx/cdataexchange.h>

#include <afx/commctrl.h>

namespace connwright {
namespace {

constexpr int kMaxWizardName = 80;

} // namespace

CDlgWizardName::CDlgWizardName(const CString& strCaption, const CString& strName, CWnd* pParent, bool bPropertyRule)
    : CDialog(IDD_TEMPLATE_NEW_NAME, pParent, ResHandle<kConnwrightWizardResources>),
      m_strCaption(strCaption),
      m_strName(strName),
      m_bPropertyRule(bPropertyRule)
{}

BOOL CDlgWizardName::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    return TRUE;
}

void CDlgWizardName::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The length check has to follow the exchange of the same control, because it tests the text
    // just read and returns the focus there on failure.
    DDX_Text(pDX, IDC_NEW_NAME_TEXT, m_strName);
    DDV_MaxChars(pDX, m_strName, kMaxWizardName);
}

void CDlgWizardName::OnOK()
{
    // A name that is too long fails here and the dialog stays open. The limit counts the untrimmed
    // text, so 79 letters and two blanks are refused.
    if (!UpdateData(TRUE))
        return;
    m_strName.Trim();
    // Leaving without EndDialog keeps the dialog open, here without a message.
    if (m_strName.IsEmpty())
        return;
    if (m_bPropertyRule && !CUtilFunc::ValidateConnectorPropertyName(m_strName, 1))
        return;
    EndDialog(IDOK);
}

HTREEITEM FindChildItemNoCase(CTreeCtrl& tree, HTREEITEM hParent, const CString& strName)
{
    for (HTREEITEM h = tree.GetChildItem(hParent); h != nullptr; h = tree.GetNextSiblingItem(h))
        if (tree.GetItemText(h).CompareNoCase(strName) == 0)
            return h;
    return nullptr;
}

void InsertPropertyTree(CTreeCtrl& tree, srvlink2::QvPropertyList& list, HTREEITEM hParent)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        srvlink2::QvProperty* pProperty = list.GetNext(pos);
        // A skipped property is skipped with its whole branch: its children are not merged into
        // the item already standing there.
        if (pProperty == nullptr || FindChildItemNoCase(tree, hParent, pProperty->GetName()) != nullptr)
            continue;
        const HTREEITEM hItem = tree.InsertItem(pProperty->GetName(), hParent);
        // The item holds a bare pointer, so the property must outlive every use of the item data.
        tree.SetItemData(hItem, reinterpret_cast<DWORD_PTR>(pProperty));
        InsertPropertyTree(tree, pProperty->GetChildren(), hItem);
    }
}

void ExpandTreeBranches(CTreeCtrl& tree, HTREEITEM hParent)
{
    for (HTREEITEM h = tree.GetChildItem(hParent); h != nullptr; h = tree.GetNextSiblingItem(h)) {
        // An item without children has nothing to expand and ends the recursion.
        if (tree.GetChildItem(h) == nullptr)
            continue;
        tree.Expand(h, TVE_EXPAND);
        ExpandTreeBranches(tree, h);
    }
}

} // namespace connwright
