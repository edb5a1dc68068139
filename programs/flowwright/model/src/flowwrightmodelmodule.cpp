// The template model library's resource library.
#include "flowwrightmodel_p.h"

#include <utils/resmodule.h>

namespace flowwright {
namespace {

constexpr CResModule kModelResources("FlowwrightModelRes.dll");

// Loaded with the library, not on first use: the symbols' drawings are
// looked up through the chain of loaded resource libraries.
[[maybe_unused]] const bool g_bModelResourcesLoaded = kModelResources.GetHandle() != nullptr;

} // namespace

CString LoadModelString(UINT nID)
{
    return kModelResources.LoadString(nID);
}

} // namespace flowwright
