// The texts of the Monitor's object model, by string number.
#pragma once

#include <afx/cstring.h>

#include <string.h>

namespace monitor {

// The text of string id; empty for a number the model does not use.
CString MonitorString(unsigned id);

// Shows an OK box; from another thread (a collaboration's operation
// thread) the box is shown on the user-interface thread.
void ShowBox(const CString& text, const CString& caption);

// Overwrites a secret (a password the server described) before it goes.
inline void WipeText(CString& text)
{
    if (text.GetLength() > 0)
        explicit_bzero(text.GetBuffer(), static_cast<size_t>(text.GetLength()));
    text.Empty();
}

} // namespace monitor
