// The utilities library's own resource library, loaded when the library loads.
#pragma once

#include <afx/cstring.h>
#include <win/wintypes.h>

// Handle of UtilsRes, valid from the library's load to its unload.
HINSTANCE UtilsResourceHandle();

// String nID of UtilsRes; empty when it has none.
CString UtilsLoadString(UINT nID);
