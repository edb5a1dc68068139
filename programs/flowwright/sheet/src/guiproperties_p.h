// What the GUI properties page and its name dialog share: the library's
// resource library.
#pragma once

#include <utils/resmodule.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

namespace flowwright::guiproperties {

inline constexpr CResModule kResources("FlowwrightSheetRes.dll");

// Makes the library's resources current for the scope (templates, menus).
using CResources = CResScopeOf<kResources>;

inline constexpr auto String = ResString<kResources>;

} // namespace flowwright::guiproperties
