// Internal helpers of the Win32 layer: errno to Win32 error translation.
#pragma once

#include <win/wintypes.h>

namespace win_internal {

// The Win32 error code closest to an errno value.
DWORD ErrorFromErrno(int err);
// Sets the last error from errno value err and returns FALSE.
BOOL FailWithErrno(int err);
// Sets the last error and returns FALSE.
BOOL FailWith(DWORD error);

} // namespace win_internal
