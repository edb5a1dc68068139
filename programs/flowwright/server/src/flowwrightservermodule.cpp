// Load-time frame of the template server library: its resource library.
#include "flowwrightserver_p.h"

#include <utils/resourcedll.h>

#include <afx/afxres.h>

namespace flowwright {
namespace {

HINSTANCE g_hResources = nullptr;

class CFlowwrightServerModule {
public:
    CFlowwrightServerModule()
    {
        // Looked up through its own handle: the program's current resource
        // handle stays as it was.
        HINSTANCE previous = AfxGetResourceHandle();
        if (GetResourceDll("FlowwrightServerRes.dll"))
            g_hResources = AfxGetResourceHandle();
        AfxSetResourceHandle(previous);
    }
};

CFlowwrightServerModule g_module;

} // namespace

CString LoadServerString(UINT nID)
{
    CString strText;
    if (g_hResources != nullptr && strText.LoadString(g_hResources, nID))
        return strText;
    return DllLoadString(nID);
}

} // namespace flowwright
