// Resource types of the block images and the translation table, numbered
// as in the Windows resource format (BITMAP and RCDATA statements).
#pragma once

#include <afx/afxres.h>

namespace blockwright {

inline constexpr ResourceType kResourceBitmap = static_cast<ResourceType>(2);
inline constexpr ResourceType kResourceRcData = static_cast<ResourceType>(10);

} // namespace blockwright
