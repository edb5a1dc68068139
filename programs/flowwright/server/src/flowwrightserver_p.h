// What the template server's sources share: its resource strings.
#pragma once

#include <afx/cstring.h>
#include <win/wintypes.h>

namespace flowwright {

// A string of FlowwrightServerRes (then of the program's resources).
CString LoadServerString(UINT nID);

} // namespace flowwright
