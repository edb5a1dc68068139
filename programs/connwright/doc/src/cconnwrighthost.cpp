/*
 * Holds the one host pointer shared by the program, null until set and not owned here, and fills
 * names into resource strings.
 */
#include <connwrightdoc/cconnwrighthost.h>
#include <connwrightdoc/cconnwrightpagehost.h>

#include <utils/resourcedll.h>

namespace connwright {

namespace {

CConnwrightHost* g_pHost = nullptr;

} // namespace

CConnwrightHost::~CConnwrightHost() = default;

CConnwrightPageHost::~CConnwrightPageHost() = default;

CConnwrightHost* GetConnwrightHost()
{
    return g_pHost;
}

void SetConnwrightHost(CConnwrightHost* pHost)
{
    g_pHost = pHost;
}

CString LoadStringWithName(unsigned int nId, const CString& strName)
{
    CString strText = DllLoadString(nId);
    // "%1" takes precedence over "%s"; text with neither comes back unchanged.
    if (strText.Find("%1") >= 0)
        strText.Replace("%1", strName);
    else if (strText.Find("%s") >= 0)
        strText.Replace("%s", strName);
    return strText;
}

} // namespace connwright
