// Window messages that several of the program's windows send or answer,
// defined once so that a file may include the headers of all of them.
#pragma once

#include <win/wintypes.h>

namespace mapwright {

// The find bar's request to select an attribute (wParam: its identifier text).
inline constexpr UINT UWM_SELECT_ATTRIBUTE = 7581;
// Sent by the main frame to all its descendants once the map workspace shows.
inline constexpr UINT UWM_MAP_WORKSPACE_SHOWN = 7598;

} // namespace mapwright
