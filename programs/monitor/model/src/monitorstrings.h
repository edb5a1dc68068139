// The texts of the Monitor's object model, by string number.
#pragma once

#include <afx/cstring.h>

namespace monitor {

// The text of string id; empty for a number the model does not use.
CString MonitorString(unsigned id);

} // namespace monitor
