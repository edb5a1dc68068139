// The model library's resource library.
#include "flowconvertmodel_p.h"

#include <afx/afxres.h>
#include <utils/resmodule.h>

namespace flowconvert {
namespace {

// Both functions below go through this one object, so strings and drawings come from the same
// library.
constexpr CResModule kModelResources("FlowconvertModelRes.dll");
constexpr ResourceType kDrawingResource = static_cast<ResourceType>(10); // RCDATA

} // namespace

CString LoadModelString(UINT nID)
{
    return kModelResources.LoadString(nID);
}

bool FindModelDrawing(UINT nID, const char*& pText, size_t& nLength)
{
    HINSTANCE hModule = kModelResources.GetHandle();
    // A null handle skips the lookup, so a resource library that could not be had ends in the same
    // false as a missing drawing.
    const ResourceEntry* pEntry = hModule != nullptr ? AfxFindResource(hModule, kDrawingResource, nID) : nullptr;
    if (pEntry == nullptr || pEntry->data == nullptr)
        return false;
    // The pointer goes straight into the resource's data without a copy, so the caller must go by
    // nLength and not expect a terminator.
    pText = reinterpret_cast<const char*>(pEntry->data);
    nLength = pEntry->size;
    return true;
}

} // namespace flowconvert
