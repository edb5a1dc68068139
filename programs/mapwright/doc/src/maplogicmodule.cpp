// Load-time frame of the map document's logic: its resource library, and
// the shared texts, boxes and preferences of maplogic_p.h.
#include "maplogic_p.h"

#include "mapwrightdoc_p.h"

#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/cmiscutils.h>

#include <utils/resourcedll.h>

#include <afx/afxres.h>

namespace mapwright {
namespace {

HINSTANCE g_hLogicResources = nullptr;

class CMapLogicModule {
public:
    CMapLogicModule()
    {
        HINSTANCE previous = AfxGetResourceHandle();
        if (GetResourceDll("MapwrightLogicRes.dll"))
            g_hLogicResources = AfxGetResourceHandle();
        AfxSetResourceHandle(previous);
    }
};

CMapLogicModule g_logicModule;

} // namespace

CString LogicString(UINT nId)
{
    CString strText;
    if (g_hLogicResources != nullptr && strText.LoadString(g_hLogicResources, nId))
        return strText;
    return CMiscUtils::LoadResString(nId);
}

CString LogicFormat(UINT nId, std::initializer_list<CString> args)
{
    CString strText = LogicString(nId);
    // From the last so that %1 does not take the front of %10.
    int n = static_cast<int>(args.size());
    for (auto it = std::rbegin(args); it != std::rend(args); ++it, --n) {
        CString strMarker;
        strMarker.Format("%%%d", n);
        strText.Replace(strMarker, *it);
    }
    return strText;
}

void LogicOutput(UINT nId)
{
    DocOutputLine(LogicString(nId));
}

void LogicOutputF(UINT nId, std::initializer_list<CString> args)
{
    DocOutputLine(LogicFormat(nId, args));
}

int LogicMessageBox(UINT nId, UINT nStyle)
{
    return LogicMessageBoxText(LogicString(nId), nStyle);
}

int LogicMessageBoxText(const CString& strText, UINT nStyle)
{
    CMapwrightHost* pHost = GetMapwrightHost();
    return CMiscUtils::MessageBoxText(pHost != nullptr ? pHost->GetMainWnd() : nullptr, strText, nStyle);
}

bool LogicPreference(const char* pszName)
{
    CMapwrightHost* pHost = GetMapwrightHost();
    return pHost != nullptr && pHost->GetPreference(pszName);
}

CString OrderText(int nOrder)
{
    return CMiscUtils::IntToString(nOrder);
}

} // namespace mapwright
