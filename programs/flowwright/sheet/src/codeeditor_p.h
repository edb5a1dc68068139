// What the sources of the code editor, the code grids and the declarations
// page share: their resource library.
#pragma once

#include <utils/resmodule.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

namespace flowwright {

inline constexpr CResModule kCodeEditorResources("FlowwrightSheetRes.dll");

// Makes the library's resources current (templates and menus are looked up
// there) and gives the previous handle back at the end of the scope.
using CCodeEditorResources = CResScopeOf<kCodeEditorResources>;

inline constexpr auto CodeEditorString = ResString<kCodeEditorResources>;

} // namespace flowwright
