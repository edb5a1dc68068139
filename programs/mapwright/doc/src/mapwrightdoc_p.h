// What the sources of the map document library share.
#pragma once

#include <utils/resmodule.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

namespace mapwright {

class CMapwrightHost;

// The library's resource library.
inline constexpr CResModule kDocResources("MapwrightDocRes.dll");

// Its handle, null when it was not found.
inline constexpr auto GetDocResourceModule = ResHandle<kDocResources>;

// Appends a line to the host's output window (nothing without a host).
void DocOutputLine(const CString& strLine);
// A "\t>>> " trace line, only in the host's verbose mode.
void DocTraceLine(const CString& strLine);

} // namespace mapwright
