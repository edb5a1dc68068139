// Load-time frame of the template model library: its resource library.
#include "flowwrightmodel_p.h"

#include <utils/resourcedll.h>

#include <afx/afxres.h>

namespace flowwright {
namespace {

HINSTANCE g_hResources = nullptr;

class CFlowwrightModelModule {
public:
    CFlowwrightModelModule()
    {
        // Looked up through its own handle: the program's current resource
        // handle stays as it was.
        HINSTANCE previous = AfxGetResourceHandle();
        if (GetResourceDll("FlowwrightModelRes.dll"))
            g_hResources = AfxGetResourceHandle();
        AfxSetResourceHandle(previous);
    }
};

CFlowwrightModelModule g_module;

} // namespace

CString LoadModelString(UINT nID)
{
    CString strText;
    if (g_hResources != nullptr && strText.LoadString(g_hResources, nID))
        return strText;
    return DllLoadString(nID);
}

} // namespace flowwright
