// Load-time frame of the map document library: its resource library.
#include "mapwrightdoc_p.h"

#include <utils/resourcedll.h>

#include <afx/afxres.h>

namespace mapwright {
namespace {

HINSTANCE g_hDocResources = nullptr;

class CMapwrightDocModule {
public:
    CMapwrightDocModule()
    {
        // Looked up through its own handle: the program's current resource
        // handle stays as it was.
        HINSTANCE previous = AfxGetResourceHandle();
        if (GetResourceDll("MapwrightDocRes.dll"))
            g_hDocResources = AfxGetResourceHandle();
        AfxSetResourceHandle(previous);
    }
};

CMapwrightDocModule g_docModule;

} // namespace

HINSTANCE GetDocResourceModule()
{
    return g_hDocResources;
}

} // namespace mapwright
