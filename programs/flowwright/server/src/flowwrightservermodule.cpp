// The template server library's resource library.
#include "flowwrightserver_p.h"

#include <utils/resmodule.h>

namespace flowwright {
namespace {

constexpr CResModule kServerResources("FlowwrightServerRes.dll");

} // namespace

CString LoadServerString(UINT nID)
{
    return kServerResources.LoadString(nID);
}

} // namespace flowwright
