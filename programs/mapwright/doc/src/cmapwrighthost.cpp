// The process's host of the map document and its defaults; the table
// search interface's destructor.
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/cmaptablerows.h>
#include <mapwrightdoc/cmaptablesearch.h>

#include "mapwrightdoc_p.h"

#include <afx/cwinapp.h>
#include <afx/cwnd.h>

namespace mapwright {
namespace {

CMapwrightHost* g_pHost = nullptr;

} // namespace

CMapwrightHost::~CMapwrightHost()
{
    if (g_pHost == this)
        g_pHost = nullptr;
}

CWnd* CMapwrightHost::GetMainWnd()
{
    return AfxGetMainWnd();
}

bool CMapwrightHost::GetPreference(const CString& /*strName*/)
{
    return false;
}

DWORD CMapwrightHost::GetDropKeyMask(int nDropKind)
{
    switch (nDropKind) {
    case 1: return 8;  // Ctrl
    case 2: return 32; // Alt
    default: return 0; // custom, and kinds without keys
    }
}

void CMapwrightHost::SendToDescendants(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (CWnd* pMain = GetMainWnd())
        pMain->SendMessageToDescendants(nMessage, wParam, lParam, TRUE);
}

UINT CMapwrightHost::TrackOperationMenu(const MenuItemState* /*pItems*/, int /*nItems*/, POINT /*point*/)
{
    return 0;
}

CMapwrightHost* GetMapwrightHost()
{
    return g_pHost;
}

CMapwrightHost* SetMapwrightHost(CMapwrightHost* pHost)
{
    CMapwrightHost* pPrevious = g_pHost;
    g_pHost = pHost;
    return pPrevious;
}

void DocOutputLine(const CString& strLine)
{
    if (g_pHost != nullptr)
        g_pHost->AddOutputLine(strLine);
}

void DocTraceLine(const CString& strLine)
{
    if (g_pHost != nullptr && g_pHost->IsVerboseTrace())
        g_pHost->AddOutputLine(strLine);
}

} // namespace mapwright

namespace mapwright {

CMapTableSearch::~CMapTableSearch() = default;

CMapTableRows::~CMapTableRows() = default;

} // namespace mapwright
