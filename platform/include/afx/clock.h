// The process clock: where CTime and COleDateTime read "now", so that tests
// can pin the times written into documents.
#pragma once

#include <platform/platform_export.h>

#include <ctime>
#include <functional>

// Makes "now" come from source; an empty function restores the system clock.
PLATFORM_EXPORT void AfxSetCurrentTimeSource(std::function<time_t()> source);
// Restores the system clock.
PLATFORM_EXPORT void AfxResetCurrentTimeSource();
// The current time in seconds since 1970-01-01 UTC, from the process clock.
PLATFORM_EXPORT time_t AfxGetCurrentTime();
