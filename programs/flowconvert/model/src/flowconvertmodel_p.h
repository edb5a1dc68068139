// What the model library's sources share: its resource strings and drawings.
#pragma once

#include <afx/cstring.h>
#include <win/wintypes.h>

#include <cstddef>

namespace flowconvert {

CString LoadModelString(UINT nID);
// The drawing resource nID of this library's own resource library (never
// another library's of the same number); false when missing.
bool FindModelDrawing(UINT nID, const char*& pText, size_t& nLength);

} // namespace flowconvert
