// What the sources of the template model library share.
#pragma once

#include <afx/cstring.h>
#include <win/wintypes.h>

namespace flowwright {

// A string of the library's resource library FlowwrightModelRes, else of
// the current resource chain; empty when none has it.
CString LoadModelString(UINT nID);

} // namespace flowwright
