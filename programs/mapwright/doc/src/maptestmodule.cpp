// Load-time frame of the map document's test and documentation sources:
// their resource library and the shared texts of maptest_p.h.
#include "maptest_p.h"

#include "mapwrightdoc_p.h"

#include <mapwrightdoc/cmiscutils.h>

#include <utils/resourcedll.h>

#include <afx/afxres.h>

#include <iterator>

namespace mapwright {
namespace {

HINSTANCE g_hTestResources = nullptr;

class CMapTestModule {
public:
    CMapTestModule()
    {
        HINSTANCE previous = AfxGetResourceHandle();
        if (GetResourceDll("MapwrightTestRes.dll"))
            g_hTestResources = AfxGetResourceHandle();
        AfxSetResourceHandle(previous);
    }
};

CMapTestModule g_testModule;

} // namespace

CString TestString(UINT nId)
{
    CString strText;
    if (g_hTestResources != nullptr && strText.LoadString(g_hTestResources, nId))
        return strText;
    return CMiscUtils::LoadResString(nId);
}

CString TestFormat(UINT nId, std::initializer_list<CString> args)
{
    CString strText = TestString(nId);
    // From the last so that %1 does not take the front of %10.
    int n = static_cast<int>(args.size());
    for (auto it = std::rbegin(args); it != std::rend(args); ++it, --n) {
        CString strMarker;
        strMarker.Format("%%%d", n);
        strText.Replace(strMarker, *it);
    }
    return strText;
}

void TestOutput(UINT nId)
{
    DocOutputLine(TestString(nId));
}

void TestOutputF(UINT nId, std::initializer_list<CString> args)
{
    DocOutputLine(TestFormat(nId, args));
}

} // namespace mapwright
