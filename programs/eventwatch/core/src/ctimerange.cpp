/*
 * Keeps the time limit for the events: none, between two moments, or since or before a moment some
 * units ago. GetTimeRange turns it into a from and a to text, either in the server's form or in a
 * format of the caller's choice. Relative limits are worked out from the "now" passed in, so a
 * stored range moves along with the time. Calendar arithmetic is left to mktime, which brings
 * overflowing fields back into range.
 */
#include <eventwatchcore/cmemstream.h>
#include <eventwatchcore/ctimerange.h>

#include <algorithm>
#include <cstdio>

namespace eventwatch {

namespace {

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

} // namespace

CTimeRange::Moment CTimeRange::Moment::FromTm(const std::tm& tm)
{
    // std::tm counts years from 1900 and months from 0, a Moment uses calendar numbers: 126 and 4
    // become 2026 and 5.
    return Moment{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::tm CTimeRange::Moment::ToTm() const
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value lets mktime find out whether daylight saving time applies at that moment.
    tm.tm_isdst = -1;
    return tm;
}

void CTimeRange::Restrict(bool bRestricted)
{
    // Lifting the limit leaves kind and values in place, so setting it again brings them back. The
    // first limit without a kind becomes "between".
    m_bRestricted = bRestricted;
    if (bRestricted && m_nKind == kNoKind)
        m_nKind = kBetween;
}

std::tm CTimeRange::Ago(const std::tm& now, int nCount, int nUnit)
{
    std::tm moment = now;
    // The fields may leave their range here. One day before 1 March makes day 0, which mktime
    // turns into the last day of February; one month before 31 March makes 31 February, which
    // becomes 3 March in a common year.
    switch (nUnit) {
    case kHours: moment.tm_hour -= nCount; break;
    case kDays: moment.tm_mday -= nCount; break;
    case kWeeks: moment.tm_mday -= nCount * 7; break;
    case kMonths: moment.tm_mon -= nCount; break;
    case kYears: moment.tm_year -= nCount; break;
    default: break;
    }
    moment.tm_isdst = -1;
    // Called for its effect on the structure; the returned time is not needed.
    std::mktime(&moment);
    return moment;
}

// The month names come from the table and not from strftime, so the text does not change with the
// locale. Seconds are written as 00 and the trailing space belongs to the form: "May 14 2026
// 09:05:00 ".
CString CTimeRange::ServerText(const std::tm& moment)
{
    // "%B %d %Y %H:%M:00 " with the month's English name.
    const int month = std::clamp(moment.tm_mon, 0, 11);
    char text[64];
    std::snprintf(text, sizeof text, "%s %02d %04d %02d:%02d:00 ", kMonthNames[month], moment.tm_mday,
                  moment.tm_year + 1900, moment.tm_hour, moment.tm_min);
    return text;
}

void CTimeRange::GetTimeRange(const std::tm& now, bool bServer, CString& strFrom, CString& strTo,
                              const char* pszFormat) const
{
    strFrom.Empty();
    strTo.Empty();
    if (!m_bRestricted)
        return;
    const auto format = [&](std::tm moment) -> CString {
        if (bServer)
            return ServerText(moment);
        // Seconds are dropped to agree with the server form, which has whole minutes.
        moment.tm_sec = 0;
        char text[128];
        // strftime returns 0 when the result does not fit, and the text is then empty.
        const std::size_t n = std::strftime(text, sizeof text, pszFormat, &moment);
        return CString(text, static_cast<int>(n));
    };
    // A relative limit is open on one side: "since" fills strFrom, the other kind strTo, and the
    // remaining text stays empty.
    if (m_nKind != kBetween) {
        const CString text = format(Ago(now, m_nCount, m_nUnit));
        (m_nKind == kSince ? strFrom : strTo) = text;
        return;
    }
    // The fields' values, normalised as the calendar reads them.
    std::tm from = m_from.ToTm(), to = m_to.ToTm();
    // Must come before formatting: 30 February is turned into 2 March in a common year.
    std::mktime(&from);
    std::mktime(&to);
    strFrom = format(from);
    strTo = format(to);
}

// The length depends on the content: two numbers without a limit, fifteen for "between", five for
// a relative limit. Load takes the same branches.
void CTimeRange::Store(CMemStream& stream) const
{
    stream.WriteLong(kVersion);
    stream.WriteLong(m_bRestricted ? 1 : 0);
    if (!m_bRestricted)
        return;
    stream.WriteLong(m_nKind);
    if (m_nKind == kBetween) {
        for (const Moment* m : {&m_from, &m_to})
            for (int v : {m->year, m->month, m->day, m->hour, m->minute, m->second})
                stream.WriteLong(v);
    } else {
        stream.WriteLong(m_nCount);
        stream.WriteLong(m_nUnit);
    }
}

bool CTimeRange::Load(CMemStream& stream)
{
    int version = 0, restricted = 0;
    if (!stream.ReadLong(version) || !stream.ReadLong(restricted))
        return false;
    // Starting from a copy keeps the values the record does not contain, and a failed read leaves
    // this object untouched.
    CTimeRange read = *this;
    read.m_bRestricted = restricted != 0;
    if (read.m_bRestricted) {
        if (!stream.ReadLong(read.m_nKind))
            return false;
        if (read.m_nKind == kBetween) {
            for (Moment* m : {&read.m_from, &read.m_to})
                for (int* v : {&m->year, &m->month, &m->day, &m->hour, &m->minute, &m->second})
                    if (!stream.ReadLong(*v))
                        return false;
        } else {
            if (!stream.ReadLong(read.m_nCount) || !stream.ReadLong(read.m_nUnit))
                return false;
            // Stored numbers outside the range are pulled to its nearest end, so a count of -5
            // becomes 0.
            read.m_nCount = std::clamp(read.m_nCount, 0, kMaxCount);
            read.m_nUnit = std::clamp(read.m_nUnit, static_cast<int>(kHours), static_cast<int>(kYears));
        }
    }
    *this = read;
    return true;
}

// Returns a reference to the one shared clock, so assigning to it replaces the time source for all
// its callers. The default gives local time.
std::function<std::tm()>& CTimeRange::Clock()
{
    static std::function<std::tm()> s_clock = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return local;
    };
    return s_clock;
}

} // namespace eventwatch
