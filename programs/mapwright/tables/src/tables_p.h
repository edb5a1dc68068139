// What the tables' sources share: their resource library and the small
// helpers of the views and the dialog.
#pragma once

#include <utils/resmodule.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

class CBusObjBase;

namespace mapwright {

// The tables' resource library.
inline constexpr CResModule kTablesResources("MapwrightTablesRes.dll");

// Its handle (null when it could not be loaded).
inline constexpr auto GetTablesResourceModule = ResHandle<kTablesResources>;
// A string of the tables' library, else of the program's libraries.
inline constexpr auto LoadTablesString = ResString<kTablesResources>;
// The string with the argument as insert %1.
inline CString FormatTablesString(UINT nId, const CString& strArg)
{
    return kTablesResources.Format(nId, {strArg});
}
// "type (name)", as the trees and the variable table show a variable.
CString MakeVariableLabel(const CBusObjBase& busObj);
// A preference of the program (false without a host).
bool TablesPreference(const char* pszName);

} // namespace mapwright
