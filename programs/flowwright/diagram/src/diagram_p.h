// What the sources of the diagram editor's windows share: their resource
// library.
#pragma once

#include <utils/resmodule.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

namespace flowwright {

// The library's resource library.
inline constexpr CResModule kFlowwrightDiagramResources("FlowwrightDiagramRes.dll");

// Makes the library's resources current (templates are looked up there)
// and gives the previous handle back at the end of the scope.
using CFlowwrightDiagramResources = CResScopeOf<kFlowwrightDiagramResources>;

// A string of the library's resources, then of the others loaded.
inline constexpr auto FlowwrightDiagramString = ResString<kFlowwrightDiagramResources>;

} // namespace flowwright
