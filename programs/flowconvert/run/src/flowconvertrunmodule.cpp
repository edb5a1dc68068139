// The run library's resource library.
#include "flowconvertrun_p.h"

#include <flowconvertrun/itemplatesource.h>

#include <utils/resmodule.h>

namespace flowconvert {
namespace {

constexpr CResModule kRunResources("FlowconvertRunRes.dll");

} // namespace

ITemplateSource::~ITemplateSource() = default;

CString LoadRunString(UINT nID)
{
    return kRunResources.LoadString(nID);
}

} // namespace flowconvert
