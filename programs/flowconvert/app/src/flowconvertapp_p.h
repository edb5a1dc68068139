// What the program's own files share: its texts and its settings' section.
#pragma once

#include <utils/resmodule.h>

#include <afx/cstring.h>

namespace flowconvert {

inline constexpr CResModule kAppResources("FlowconvertRes.dll");
inline constexpr const char* kSettings = "Settings";

inline CString AppString(UINT nID)
{
    return kAppResources.LoadString(nID);
}

} // namespace flowconvert
