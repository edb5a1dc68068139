// Load-time frame of MapwrightUi: its resource library.
#include "mapwrightui_p.h"

#include <mapwrightdoc/cmiscutils.h>
#include <utils/resourcedll.h>

#include <afx/afxres.h>
#include <afx/cmenu.h>

namespace mapwright {
namespace {

HINSTANCE g_hUiResources = nullptr;

class CMapwrightUiModule {
public:
    CMapwrightUiModule()
    {
        // Found through its own handle: the program's current resource
        // handle stays as it was.
        HINSTANCE previous = AfxGetResourceHandle();
        if (GetResourceDll("MapwrightUiRes.dll"))
            g_hUiResources = AfxGetResourceHandle();
        AfxSetResourceHandle(previous);
    }
};

CMapwrightUiModule g_uiModule;

} // namespace

HINSTANCE GetUiResourceModule()
{
    return g_hUiResources;
}

CString LoadUiString(UINT nId)
{
    CString strText;
    if (g_hUiResources != nullptr && strText.LoadString(g_hUiResources, nId))
        return strText;
    return CMiscUtils::LoadResString(nId);
}

CString FormatUiString(UINT nId, const CString& strArg)
{
    CString strText = LoadUiString(nId);
    if (strText.Find("%1") >= 0) {
        strText.Replace("%1", strArg);
        return strText;
    }
    if (strText.Find("%s") >= 0) {
        CString strFormatted;
        strFormatted.Format(strText.GetString(), strArg.GetString());
        return strFormatted;
    }
    return strText;
}

int UiMessageBox(CWnd* pWnd, const CString& strText, UINT nStyle)
{
    return CMiscUtils::MessageBoxText(pWnd, strText, nStyle);
}

bool LoadUiMenu(CMenu& menu, UINT nId)
{
    if (g_hUiResources == nullptr)
        return false;
    CResSwap swap(g_hUiResources);
    return menu.LoadMenu(nId) != FALSE;
}

} // namespace mapwright
