// The writer library's resource library.
#include "flowconvertwriter_p.h"

#include <utils/resmodule.h>

namespace flowconvert {
namespace {

constexpr CResModule kWriterResources("FlowconvertWriterRes.dll");

} // namespace

CString LoadWriterString(UINT nID)
{
    return kWriterResources.LoadString(nID);
}

} // namespace flowconvert
