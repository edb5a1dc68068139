// Load-time frame of SuiteTreeGrid: its resource library.
#include "treegrid_p.h"

#include <utils/resourcedll.h>

#include <afx/afxres.h>

namespace treegrid {
namespace {

HINSTANCE g_hResources = nullptr;

class CTreeGridModule {
public:
    CTreeGridModule()
    {
        // Found through its own handle: the program's current resource
        // handle stays as it was.
        HINSTANCE previous = AfxGetResourceHandle();
        if (GetResourceDll("SuiteTreeGridRes.dll"))
            g_hResources = AfxGetResourceHandle();
        AfxSetResourceHandle(previous);
    }
};

CTreeGridModule g_module;

} // namespace

HINSTANCE GetResourceModule()
{
    return g_hResources;
}

} // namespace treegrid
