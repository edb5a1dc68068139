// What the writer's sources share: its resource strings.
#pragma once

#include <afx/cstring.h>
#include <win/wintypes.h>

namespace flowconvert {

CString LoadWriterString(UINT nID);

} // namespace flowconvert
