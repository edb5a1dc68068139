// What the sources of the options sheet share: their resource library, the
// colour settings they edit and the page's well items.
#pragma once

#include <utils/resmodule.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

namespace flowwright {

class CDiagramColors;

inline constexpr CResModule kOptionsResources("FlowwrightOptionsRes.dll");
using COptionsResources = CResScopeOf<kOptionsResources>;

inline constexpr auto OptionsString = ResString<kOptionsResources>;

// The program's colour settings (the model host's); without a host, one
// kept here, read from the settings once.
CDiagramColors& OptionsColors();

} // namespace flowwright
