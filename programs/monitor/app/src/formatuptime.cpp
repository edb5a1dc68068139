// Duration texts of the views and the frame.
#include <monitorapp/formatuptime.h>

#include "monitorres.h"

#include <utils/resourcedll.h>

#include <cstdlib>

namespace monitor {

void FormatDuration(long long nMilliseconds, CString& out)
{
    if (nMilliseconds < 0)
        return;
    const long long s = nMilliseconds / 1000;
    const long long h = s / 3600;
    const long long m = (s % 3600) / 60;
    const long long sec = s % 60;
    if (h > 0)
        out.Format(DllLoadString(IDS_UPTIME_HMS).GetString(), h, m, sec);
    else if (m > 0)
        out.Format(DllLoadString(IDS_UPTIME_MS).GetString(), m, sec);
    else
        out.Format(DllLoadString(IDS_UPTIME_S).GetString(), sec);
}

void FormatUpTime(const char* pszMilliseconds, CString& out)
{
    if (pszMilliseconds == nullptr || *pszMilliseconds == '\0')
        return;
    FormatDuration(std::atoll(pszMilliseconds), out);
}

} // namespace monitor
