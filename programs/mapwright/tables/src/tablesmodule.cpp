// Load-time frame of the tables library: its resource library, and the
// helpers its views share.
#include "tables_p.h"

#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/cmiscutils.h>

#include <utils/busobj.h>
#include <utils/resourcedll.h>

#include <afx/afxres.h>

namespace mapwright {
namespace {

HINSTANCE g_hTablesResources = nullptr;

class CMapwrightTablesModule {
public:
    CMapwrightTablesModule()
    {
        // Looked up through its own handle: the program's current resource
        // handle stays as it was.
        HINSTANCE previous = AfxGetResourceHandle();
        if (GetResourceDll("MapwrightTablesRes.dll"))
            g_hTablesResources = AfxGetResourceHandle();
        AfxSetResourceHandle(previous);
    }
};

CMapwrightTablesModule g_tablesModule;

} // namespace

HINSTANCE GetTablesResourceModule()
{
    return g_hTablesResources;
}

CString LoadTablesString(UINT nId)
{
    CString strText;
    if (g_hTablesResources != nullptr && strText.LoadString(g_hTablesResources, nId))
        return strText;
    return CMiscUtils::LoadResString(nId);
}

CString FormatTablesString(UINT nId, const CString& strArg)
{
    CString strText = LoadTablesString(nId);
    if (strText.Find("%1") >= 0)
        strText.Replace("%1", strArg);
    else if (strText.Find("%s") >= 0)
        strText.Replace("%s", strArg);
    return strText;
}

CString MakeVariableLabel(const CBusObjBase& busObj)
{
    CString strLabel;
    strLabel.Format("%s (%s)", busObj.m_strBOType.GetString(), busObj.m_strVarName.GetString());
    return strLabel;
}

bool TablesPreference(const char* pszName)
{
    CMapwrightHost* pHost = GetMapwrightHost();
    return pHost != nullptr && pHost->GetPreference(pszName);
}

} // namespace mapwright
