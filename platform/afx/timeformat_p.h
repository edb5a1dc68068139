// strftime in the C locale, shared by CTime and COleDateTime.
#pragma once

#include <afx/cstring.h>

#include <ctime>

namespace afx_detail {

// Formats with strftime codes in the C locale; "%#x" (no leading zero, as
// the other platform spells it) becomes "%-x".
CString FormatTm(const char* pszFormat, const struct tm& tm);

// %D days, %H hours, %M minutes, %S seconds, %% percent, for time spans.
CString FormatSpan(const char* pszFormat, long long nDays, int nHours, int nMinutes, int nSeconds);

} // namespace afx_detail
