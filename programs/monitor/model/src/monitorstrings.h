// The texts of the Monitor's object model, by string number.
#pragma once

#include <afx/cstring.h>

namespace monitor {

// The text of string id; empty for a number the model does not use.
CString MonitorString(unsigned id);

// Shows an OK box; from another thread (a collaboration's operation
// thread) the box is shown on the user-interface thread.
void ShowBox(const CString& text, const CString& caption);

} // namespace monitor
