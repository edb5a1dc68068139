// What the sources of the template model library share.
#pragma once

#include <afx/cstring.h>
#include <diagramkit/odcomponent.h>
#include <win/wintypes.h>

namespace flowwright {

class CDiagramColors;

// The version word every class level of a symbol or link writes.
constexpr DWORD kKindVersion = 3;

// The bounds and the centre of a symbol's drawing, its label, ports and
// child symbols left out.
CRect ShapeBounds(const CODSymbolComponent& symbol);
CPoint ShapeCenter(const CODSymbolComponent& symbol);

// The host's colours, or a default set when no host is installed.
CDiagramColors& ModelColors();
// An option of the host; false without a host.
bool ModelOption(const char* pszName);

// A string of the library's resource library FlowwrightModelRes, else of
// the current resource chain; empty when none has it.
CString LoadModelString(UINT nID);

} // namespace flowwright
