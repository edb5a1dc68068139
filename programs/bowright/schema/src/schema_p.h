// What the schema library's sources share: its resource library.
#pragma once

#include <utils/resmodule.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

namespace bowright {

inline constexpr CResModule kSchemaResources("BowrightSchemaRes.dll");
using CSchemaResources = CResScopeOf<kSchemaResources>;

inline constexpr auto SchemaString = ResString<kSchemaResources>;

} // namespace bowright
