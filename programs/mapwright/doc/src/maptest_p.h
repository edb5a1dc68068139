// What the sources of the map document's test data, test runs, debugging,
// deploying and documentation share: their texts (resource library
// MapwrightTestRes, then the others) and output lines.
#pragma once

#include <utils/resmodule.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

#include <initializer_list>

namespace mapwright {

// Their resource library.
inline constexpr CResModule kTestResources("MapwrightTestRes.dll");

// The text of a string of MapwrightTestRes (else of the other libraries).
inline constexpr auto TestString = ResString<kTestResources>;
// The text with the arguments as inserts %1, %2 ...
inline CString TestFormat(UINT nId, std::initializer_list<CString> args)
{
    return kTestResources.Format(nId, args);
}
// One line of the output window: a string, or a formatted string.
void TestOutput(UINT nId);
void TestOutputF(UINT nId, std::initializer_list<CString> args);

} // namespace mapwright
