// Load-time frame of Blockwright: its resource library and the XML parser's
// platform, held for the life of the process.
#include <blockwright/blockwright.h>

#include <utils/resmodule.h>
#include <utils/ztxmlparser.h>

#include <cstdlib>

namespace blockwright {
namespace {

constexpr CResModule kBlockwrightResources("BlockwrightRes.dll");

HINSTANCE g_hResourceModule = nullptr;

class CBlockwrightModule {
public:
    CBlockwrightModule()
    {
        // Loaded when the library starts; its resources are looked up through
        // their own handle, so the program's current resource handle stays as
        // it was.
        SetResourceModule(kBlockwrightResources.GetHandle());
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
    if (g_hResourceModule != nullptr && text.LoadString(g_hResourceModule, nID))
        return text;
    return DllLoadString(nID);
}

int LoadResInt(UINT nID)
{
    return std::atoi(LoadResString(nID));
}

void DebugTrace(int, const char*, const char*, const char*) {}

} // namespace blockwright
