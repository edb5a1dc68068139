// What the sources of the map document's test data, test runs, debugging,
// deploying and documentation share: their texts (resource library
// MapwrightTestRes, then the others) and output lines.
#pragma once

#include <afx/cstring.h>
#include <win/wintypes.h>

#include <initializer_list>

namespace mapwright {

// The text of a string of MapwrightTestRes (else of the other libraries).
CString TestString(UINT nId);
// The text with %1, %2 ... replaced by the arguments in order.
CString TestFormat(UINT nId, std::initializer_list<CString> args);
// One line of the output window: a string, or a formatted string.
void TestOutput(UINT nId);
void TestOutputF(UINT nId, std::initializer_list<CString> args);

} // namespace mapwright
