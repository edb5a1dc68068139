// The program's resource library, for the pieces of the suite that load
// their menus and texts from their owner's library.
#pragma once

#include <utils/resmodule.h>

namespace mapwrightclassic {

inline constexpr CResModule kClassicResources("MapwrightclassicRes.dll");

} // namespace mapwrightclassic
