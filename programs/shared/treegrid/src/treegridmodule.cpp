// SuiteTreeGrid's resource library.
#include "treegrid_p.h"

#include <utils/resmodule.h>

namespace treegrid {
namespace {

constexpr CResModule kTreeGridResources("SuiteTreeGridRes.dll");

} // namespace

HINSTANCE GetResourceModule()
{
    return kTreeGridResources.GetHandle();
}

} // namespace treegrid
