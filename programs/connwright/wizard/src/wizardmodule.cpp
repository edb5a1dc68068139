// Load-time frame of the template wizard: its resource library.
#include "wizard_p.h"

#include <utils/resourcedll.h>

#include <afx/afxres.h>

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

HINSTANCE ConnwrightWizardResourceHandle()
{
    return g_hConnwrightWizardResources;
}

} // namespace connwright
