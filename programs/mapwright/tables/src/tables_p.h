// What the tables' sources share: their resource library and the small
// helpers of the views and the dialog.
#pragma once

#include <afx/cstring.h>
#include <win/wintypes.h>

class CBusObjBase;

namespace mapwright {

// The tables' resource library (null when it could not be loaded).
HINSTANCE GetTablesResourceModule();
// A string of the tables' library, else of the program's libraries.
CString LoadTablesString(UINT nId);
// The string formatted with one text argument (%s or %1).
CString FormatTablesString(UINT nId, const CString& strArg);
// "type (name)", as the trees and the variable table show a variable.
CString MakeVariableLabel(const CBusObjBase& busObj);
// A preference of the program (false without a host).
bool TablesPreference(const char* pszName);

} // namespace mapwright
