// The session's time-zone table (display names filled on first use).
#include "crzserver_p.h"

namespace srvlink2 {

void FillTimeZoneTable() {}

} // namespace srvlink2
