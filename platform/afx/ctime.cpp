/*
 * Builds calendar times and time spans from their parts and formats both as text. CTime keeps a
 * time_t, which is broken down on demand by localtime_r or gmtime_r and printed by FormatTm
 * through strftime. CTimeSpan keeps a number of seconds, whose parts FormatSpan prints with its
 * own small set of codes.
 */
#include <afx/cexception.h>
#include <afx/clock.h>
#include <afx/ctime.h>

#include "timeformat_p.h"

#include <locale.h>
#include <string>
#include <vector>

namespace afx_detail {

namespace {

// Created once, on first use, and kept for the life of the process. Day and month names therefore
// do not change with setlocale.
locale_t CLocale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// Rewrites the '#' flag into the '-' flag of strftime: "%#d" becomes "%-d", while "%#A" becomes
// "%A". The code letter itself is copied by the next round of the loop.
std::string TranslateFormat(const char* pszFormat)
{
    std::string out;
    for (const char* p = pszFormat; *p != '\0'; ++p) {
        out += *p;
        if (*p != '%' || p[1] == '\0')
            continue;
        ++p;
        if (*p == '#') {
            const char code = p[1];
            if (code == '\0')
                break;
            // Numeric codes lose their leading zeros; on the others '#' has no effect here.
            if (std::string_view("dHIjmMSUwWyY").find(code) != std::string_view::npos)
                out += '-';
            continue;
        }
        // Copying the character after '%' here keeps "%%" together, so its second half is not read
        // as the start of a code.
        out += *p;
    }
    return out;
}

} // namespace

CString FormatTm(const char* pszFormat, const struct tm& tm)
{
    if (pszFormat == nullptr || *pszFormat == '\0')
        return CString();
    const std::string format = TranslateFormat(pszFormat);
    std::vector<char> buffer(256);
    // strftime gives 0 both for "too small" and for an empty result; give up
    // growing at a size no sensible format reaches.
    while (buffer.size() <= 65536) {
        // The buffer sizes tried are 256, 1024, 4096, 16384 and 65536; after that the result is an
        // empty string.
        const size_t n = strftime_l(buffer.data(), buffer.size(), format.c_str(), &tm, CLocale());
        if (n > 0)
            return CString(buffer.data(), static_cast<int>(n));
        buffer.resize(buffer.size() * 4);
    }
    return CString();
}

// For 1 day, 2 hours and 5 minutes "%D d %H:%M" gives "1 d 02:05". Unknown codes and a '%' at the
// end are copied as they stand.
CString FormatSpan(const char* pszFormat, long long nDays, int nHours, int nMinutes, int nSeconds)
{
    CString result;
    if (pszFormat == nullptr)
        return result;
    for (const char* p = pszFormat; *p != '\0'; ++p) {
        if (*p != '%' || p[1] == '\0') {
            result += *p;
            continue;
        }
        switch (*++p) {
        case 'D': result.AppendFormat("%lld", nDays); break;
        case 'H': result.AppendFormat("%02d", nHours); break;
        case 'M': result.AppendFormat("%02d", nMinutes); break;
        case 'S': result.AppendFormat("%02d", nSeconds); break;
        case '%': result += '%'; break;
        default:
            result += '%';
            result += *p;
            break;
        }
    }
    return result;
}

} // namespace afx_detail

// The casts make the day and hour products time_t arithmetic. 1 day, 2 hours, 3 minutes and 4
// seconds give 86400 + 7200 + 180 + 4 = 93784.
CTimeSpan::CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
    : m_timeSpan(static_cast<time_t>(lDays) * 86400 + static_cast<time_t>(nHours) * 3600 + nMins * 60 + nSecs)
{}

CString CTimeSpan::Format(LPCTSTR pFormat) const
{
    return afx_detail::FormatSpan(pFormat, GetDays(), GetHours(), GetMinutes(), GetSeconds());
}

CTime CTime::GetCurrentTime()
{
    return CTime(AfxGetCurrentTime());
}

// Takes local time and throws on parts outside their ranges. The day is checked only against 31;
// mktime carries a surplus over, so 31 April becomes 1 May.
CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
    if (nYear < 1900 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour < 0 || nHour > 23 || nMin < 0 ||
        nMin > 59 || nSec < 0 || nSec > 59)
        AfxThrowInvalidArgException();
    struct tm tm {};
    tm.tm_year = nYear - 1900;
    tm.tm_mon = nMonth - 1;
    tm.tm_mday = nDay;
    tm.tm_hour = nHour;
    tm.tm_min = nMin;
    tm.tm_sec = nSec;
    tm.tm_isdst = nDST;
    m_time = mktime(&tm);
    // mktime returns -1 for failure but also for the second before the epoch, so -1 is accepted
    // when the date is 31 December 1969.
    if (m_time == static_cast<time_t>(-1) && !(tm.tm_year == 69 && tm.tm_mon == 11 && tm.tm_mday == 31))
        AfxThrowInvalidArgException();
}

// Fills the caller's struct and returns it; a null ptm gives null.
struct tm* CTime::GetGmtTm(struct tm* ptm) const
{
    return ptm ? gmtime_r(&m_time, ptm) : nullptr;
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const
{
    return ptm ? localtime_r(&m_time, ptm) : nullptr;
}

namespace {

// Each getter calls this anew, so the parts follow the time zone in force at the call.
struct tm LocalTm(time_t t)
{
    struct tm tm {};
    localtime_r(&t, &tm);
    return tm;
}

} // namespace

int CTime::GetYear() const
{
    return LocalTm(m_time).tm_year + 1900;
}
int CTime::GetMonth() const
{
    return LocalTm(m_time).tm_mon + 1;
}
int CTime::GetDay() const
{
    return LocalTm(m_time).tm_mday;
}
int CTime::GetHour() const
{
    return LocalTm(m_time).tm_hour;
}
int CTime::GetMinute() const
{
    return LocalTm(m_time).tm_min;
}
int CTime::GetSecond() const
{
    return LocalTm(m_time).tm_sec;
}
int CTime::GetDayOfWeek() const
{
    // tm_wday counts from 0 for Sunday, so Sunday is 1 and Saturday 7.
    return LocalTm(m_time).tm_wday + 1;
}

CString CTime::Format(LPCTSTR pFormat) const
{
    return afx_detail::FormatTm(pFormat, LocalTm(m_time));
}

CString CTime::FormatGmt(LPCTSTR pFormat) const
{
    struct tm tm {};
    gmtime_r(&m_time, &tm);
    return afx_detail::FormatTm(pFormat, tm);
}
