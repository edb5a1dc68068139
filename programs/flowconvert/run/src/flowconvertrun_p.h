// What the run's sources share: its resource strings.
#pragma once

#include <afx/cstring.h>
#include <win/wintypes.h>

namespace flowconvert {

CString LoadRunString(UINT nID);

} // namespace flowconvert
