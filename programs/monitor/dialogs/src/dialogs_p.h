// What the Monitor's dialogs share: their resource library and its strings.
#pragma once

#include <monitordialogs/monitordialogs_export.h>

#include <utils/resmodule.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

#include <initializer_list>

namespace monitor {

inline constexpr CResModule kMonitorDialogsResources("MonitorDialogsRes.dll");
using CMonitorDialogsResources = CResScopeOf<kMonitorDialogsResources>;

inline constexpr auto DialogString = ResString<kMonitorDialogsResources>;

} // namespace monitor
