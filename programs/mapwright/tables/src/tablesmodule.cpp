// The helpers the tables' views share.
#include "tables_p.h"

#include <mapwrightdoc/cmapwrighthost.h>

#include <utils/busobj.h>

namespace mapwright {

// Makes the label shown for a variable, such as "Order (TheOrder)" for type Order and name
// TheOrder, and reads preferences through the program's host.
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
