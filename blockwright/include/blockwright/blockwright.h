// Blockwright's module services: its resource library, string resources and
// the trace hook that its XML and library code report to.
#pragma once

#include <blockwright/blockwright_export.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

namespace blockwright {

// Stores and answers the handle of Blockwright's resource library. The
// library loads "BlockwrightRes" when it is loaded and stores it here.
BLOCKWRIGHT_EXPORT void SetResourceModule(HINSTANCE hModule);
BLOCKWRIGHT_EXPORT HINSTANCE GetResourceModule();

// The string resource nID: from Blockwright's resource library first, then
// along the process's resource chain; empty when none has it.
BLOCKWRIGHT_EXPORT CString LoadResString(UINT nID);
// That string read as a decimal number (atoi: 0 when it is not one).
BLOCKWRIGHT_EXPORT int LoadResInt(UINT nID);

// Trace hook of the library's diagnostics (parse failures and the like).
// It does nothing: the texts are for a debugger's breakpoint.
BLOCKWRIGHT_EXPORT void DebugTrace(int nLevel, const char* pszClass, const char* pszOperation, const char* pszText);

} // namespace blockwright
