// Load-time frame of the template wizard: its resource library.
#include "wizard_p.h"

#include <utils/resourcedll.h>

#include <afx/afxres.h>
#include <afx/commctrl.h>

namespace connwright {
namespace {

HINSTANCE g_hConnwrightWizardResources = nullptr;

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
