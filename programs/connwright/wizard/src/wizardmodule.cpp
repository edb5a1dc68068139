// Load-time frame of the template wizard: its resource library.
#include "wizard_p.h"

#include "connwrightwizardres.h"

#include <utils/resourcedll.h>
#include <utils/utilfunc.h>

#include <afx/cdataexchange.h>

#include <afx/afxres.h>
#include <afx/commctrl.h>

namespace connwright {
namespace {

HINSTANCE g_hConnwrightWizardResources = nullptr;
constexpr int kMaxWizardName = 80;

class CConnwrightWizardModule {
public:
    CConnwrightWizardModule()
    {
        // Looked up through its own handle: the program's current resource
        // handle stays as it was.
        HINSTANCE previous = AfxGetResourceHandle();
        if (GetResourceDll("ConnwrightWizardRes.dll"))
            g_hConnwrightWizardResources = AfxGetResourceHandle();
        AfxSetResourceHandle(previous);
    }
};

CConnwrightWizardModule g_connwrightWizardModule;

} // namespace

CConnwrightWizardResources::CConnwrightWizardResources() : m_hPrevious(AfxGetResourceHandle())
{
    if (g_hConnwrightWizardResources != nullptr)
        AfxSetResourceHandle(g_hConnwrightWizardResources);
}

CConnwrightWizardResources::~CConnwrightWizardResources()
{
    AfxSetResourceHandle(m_hPrevious);
}

CString ConnwrightWizardString(UINT nId)
{
    CString strText;
    if (g_hConnwrightWizardResources == nullptr || !strText.LoadString(g_hConnwrightWizardResources, nId)) {
        if (!AfxLoadString(nId, strText))
            strText.Empty();
    }
    return strText;
}

CDlgWizardName::CDlgWizardName(const CString& strCaption, const CString& strName, CWnd* pParent, bool bPropertyRule)
    : CDialog(IDD_TEMPLATE_NEW_NAME, pParent),
      m_strCaption(strCaption),
      m_strName(strName),
      m_bPropertyRule(bPropertyRule)
{}

INT_PTR CDlgWizardName::DoModal()
{
    CConnwrightWizardResources resources;
    return CDialog::DoModal();
}

BOOL CDlgWizardName::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    return TRUE;
}

void CDlgWizardName::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NEW_NAME_TEXT, m_strName);
    DDV_MaxChars(pDX, m_strName, kMaxWizardName);
}

void CDlgWizardName::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_strName.Trim();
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
        if (pProperty == nullptr || FindChildItemNoCase(tree, hParent, pProperty->GetName()) != nullptr)
            continue;
        const HTREEITEM hItem = tree.InsertItem(pProperty->GetName(), hParent);
        tree.SetItemData(hItem, reinterpret_cast<DWORD_PTR>(pProperty));
        InsertPropertyTree(tree, pProperty->GetChildren(), hItem);
    }
}

void ExpandTreeBranches(CTreeCtrl& tree, HTREEITEM hParent)
{
    for (HTREEITEM h = tree.GetChildItem(hParent); h != nullptr; h = tree.GetNextSiblingItem(h)) {
        if (tree.GetChildItem(h) == nullptr)
            continue;
        tree.Expand(h, TVE_EXPAND);
        ExpandTreeBranches(tree, h);
    }
}

HINSTANCE ConnwrightWizardResourceHandle()
{
    return g_hConnwrightWizardResources;
}

} // namespace connwright
