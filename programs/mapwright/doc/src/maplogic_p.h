// What the map document's validation, opening, saving, compiling, search and
// renaming sources share: their texts (resource library MapwrightLogicRes),
// output lines, message boxes and the host's preferences.
#pragma once

#include <utils/resmodule.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

#include <initializer_list>
#include <iterator>

namespace mapwright {

// Their resource library.
inline constexpr CResModule kLogicResources("MapwrightLogicRes.dll");

// The text of a string of MapwrightLogicRes (else of the other libraries).
inline constexpr auto LogicString = ResString<kLogicResources>;
// The text with the arguments as inserts %1, %2 ...
inline CString LogicFormat(UINT nId, std::initializer_list<CString> args)
{
    return kLogicResources.Format(nId, args);
}
// One line of the output window: a string, or a formatted string.
void LogicOutput(UINT nId);
void LogicOutputF(UINT nId, std::initializer_list<CString> args);
// A message box over the main window with the application title as caption.
int LogicMessageBox(UINT nId, UINT nStyle);
int LogicMessageBoxText(const CString& strText, UINT nStyle);
// A preference of section "Preferences"; false without a host.
bool LogicPreference(const char* pszName);
// The execution order's text.
CString OrderText(int nOrder);

} // namespace mapwright
