// Texts of a duration given in milliseconds: "2 hr 5 min 7 sec", "5 min 7
// sec" or "7 sec" (strings 63530 to 63532); the text of a start time the
// server gives.
#pragma once

#include <monitorapp/monitorapp_export.h>

#include <afx/cstring.h>

namespace monitor {

// A decimal text of milliseconds; an empty or absent text leaves out alone.
MONITORAPP_EXPORT void FormatUpTime(const char* pszMilliseconds, CString& out);
// A negative number leaves out alone.
MONITORAPP_EXPORT void FormatDuration(long long nMilliseconds, CString& out);
// "YYYY-MM-DD  HH:MM:SS, <zone>" as the long date of the locale, the time
// and the zone's long name; a text without a date and time as it came.
MONITORAPP_EXPORT CString FormatStartTime(const CString& strRaw);

} // namespace monitor
