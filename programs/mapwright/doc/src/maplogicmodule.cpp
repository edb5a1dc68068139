// The shared output lines, boxes and preferences of the map document's logic
// (maplogic_p.h).
#include "maplogic_p.h"

#include "mapwrightdoc_p.h"

#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/cmiscutils.h>

namespace mapwright {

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
    // Without a host the box still appears, only with no owner window.
    return CMiscUtils::MessageBoxText(pHost != nullptr ? pHost->GetMainWnd() : nullptr, strText, nStyle);
}

// A missing host reads like a preference that is switched off, so callers such as CheckExecOrder
// fall back to asking the user.
bool LogicPreference(const char* pszName)
{
    CMapwrightHost* pHost = GetMapwrightHost();
    return pHost != nullptr && pHost->GetPreference(pszName);
}

CString OrderText(int nOrder)
{
    // Gives callers the number as a CString, which the insert lists of LogicFormat and
    // LogicOutputF require.
    return CMiscUtils::IntToString(nOrder);
}

} // namespace mapwright
