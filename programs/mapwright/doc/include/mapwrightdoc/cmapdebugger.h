// The server facade lives in Mapwright's window-free core; this header
// stays for the callers that include it from here.
#pragma once

#include <mapwrightcore/cmapdebugger.h>
