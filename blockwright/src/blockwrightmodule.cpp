// Load-time frame of Blockwright: its resource library and the XML parser's
// platform, held for the life of the process.
#include <blockwright/blockwright.h>

#include <utils/resourcedll.h>
#include <utils/ztxmlparser.h>

#include <afx/afxres.h>

#include <cstdlib>

namespace blockwright {
namespace {

HINSTANCE g_hResourceModule = nullptr;

class CBlockwrightModule {
public:
    CBlockwrightModule()
    {
        // The library's resources are looked up through their own handle, so
        // the program's current resource handle stays as it was.
        HINSTANCE previous = AfxGetResourceHandle();
        if (GetResourceDll("BlockwrightRes.dll"))
            SetResourceModule(AfxGetResourceHandle());
        AfxSetResourceHandle(previous);
        ZTXmlPlatform::HoldForProcess();
    }
};

CBlockwrightModule g_module;

} // namespace

void SetResourceModule(HINSTANCE hModule)
{
    g_hResourceModule = hModule;
}

HINSTANCE GetResourceModule()
{
    return g_hResourceModule;
}

CString LoadResString(UINT nID)
{
    CString text;
    if (g_hResourceModule == nullptr || !text.LoadString(g_hResourceModule, nID)) {
        if (!AfxLoadString(nID, text))
            text.Empty();
    }
    return text;
}

int LoadResInt(UINT nID)
{
    return std::atoi(LoadResString(nID));
}

void DebugTrace(int, const char*, const char*, const char*) {}

} // namespace blockwright
