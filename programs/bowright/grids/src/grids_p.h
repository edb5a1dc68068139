// What the grids' sources share: their resource library and its strings.
#pragma once

#include <utils/resmodule.h>

#include <afx/cstring.h>

namespace bowright {

inline constexpr CResModule kGridsResources("BowrightGridsRes.dll");
using CGridsResources = CResScopeOf<kGridsResources>;

inline CString GridString(UINT nId)
{
    return kGridsResources.LoadString(nId);
}

} // namespace bowright
