// Internal: timed entry into a critical section (for CCriticalSection::Lock).
#pragma once

#include <win/sync.h>

namespace win_internal {

// Enters the critical section, waiting at most milliseconds (INFINITE: no limit).
bool EnterCriticalSectionFor(LPCRITICAL_SECTION cs, DWORD milliseconds);

} // namespace win_internal
