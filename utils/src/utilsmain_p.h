// The utilities' own resource library, loaded when UtilsCore loads. Both
// halves (UtilsCore and Utils) take their strings and templates from it, so
// these two are exported for Utils; they are not part of the public headers.
#pragma once

#include <utilscore/utilscore_export.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

// Handle of UtilsRes, valid from the library's load to its unload.
UTILSCORE_EXPORT HINSTANCE UtilsResourceHandle();

// String nID of UtilsRes; empty when it has none.
UTILSCORE_EXPORT CString UtilsLoadString(UINT nID);
