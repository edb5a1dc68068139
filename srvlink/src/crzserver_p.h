// Inside the server session: what its parts in several files share.
#pragma once

#include <afx/cstring.h>

namespace srvlink2 {

// Fills the process-wide time-zone table's display names once per process
// (later calls do nothing); called by every session's constructor.
void FillTimeZoneTable();

// A string of srvlink2's resource library; empty when it has none.
CString SrvlinkLoadString(unsigned nID);

} // namespace srvlink2
