// The failed-event query's dates.
#include <monitordialogs/querydates.h>

#include <ctime>

namespace monitor {

// The && chain tests the month before the day, because DaysInMonth answers 31 for a month number
// outside 1 to 12.
bool CQueryDate::IsValid() const
{
    return m_month >= 1 && m_month <= 12 && m_day >= 1 && m_day <= DaysInMonth(m_year, m_month) && m_year > 0 &&
           m_hour >= 0 && m_hour <= 23 && m_minute >= 0 && m_minute <= 59;
}

int CQueryDate::DayOfWeek() const
{
    // Sakamoto's rule on the Gregorian calendar.
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the year before, so that a leap day comes at the end of the
    // counted year. For 2 March 2025 the sum is 2025 + 506 - 20 + 5 + 2 + 2 = 2520, which leaves
    // 0, a Sunday. The month must be 1 to 12, since it indexes the table.
    int y = m_year - (m_month < 3 ? 1 : 0);
    return (y + y / 4 - y / 100 + y / 400 + t[m_month - 1] + m_day) % 7;
}

int DaysInMonth(int year, int month)
{
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    case 2: return year % 4 == 0 ? 29 : 28;
    default: return 31;
    }
}

CQueryDate MakeDate(int year, int month, int day)
{
    // Months are brought into range before days, because the steps below need the length of a real
    // month.
    while (month < 1) {
        month += 12;
        --year;
    }
    while (month > 12) {
        month -= 12;
        ++year;
    }
    // Each pass goes back one month and adds its length: day -5 of January becomes 26 December of
    // the year before.
    while (day < 1) {
        if (--month < 1) {
            month = 12;
            --year;
        }
        day += DaysInMonth(year, month);
    }
    if (day > DaysInMonth(year, month)) {
        day = 1;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    CQueryDate d;
    d.m_year = year;
    d.m_month = month;
    d.m_day = day;
    return d;
}

CQueryDate Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0. The time of day is dropped.
    return MakeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

CQueryRange NamedRange(const CString& name, int dayCount, const CQueryDate& today)
{
    CQueryRange r;
    const int y = today.m_year, m = today.m_month, d = today.m_day;
    // This can be zero or negative when the week began in the previous month; MakeDate then
    // borrows from that month.
    const int sunday = d - today.DayOfWeek();
    if (name == "today") {
        r.m_start = today;
        r.m_startSet = true;
    } else if (name == "yesterday") {
        r.m_start = MakeDate(y, m, d - 1);
        r.m_end = today;
        r.m_startSet = r.m_endSet = true;
    } else if (name == kLastNDays) {
        r.m_start = MakeDate(y, m, d - dayCount);
        r.m_startSet = true;
    } else if (name == "this week") {
        r.m_start = MakeDate(y, m, sunday);
        r.m_startSet = true;
    } else if (name == "last week") {
        r.m_start = MakeDate(y, m, sunday - 7);
        // The end is the first day after the period, here the Sunday that opens the current week.
        r.m_end = MakeDate(y, m, sunday);
        r.m_startSet = r.m_endSet = true;
    } else if (name == "this month") {
        r.m_start = MakeDate(y, m, 1);
        r.m_startSet = true;
    } else if (name == "last month") {
        r.m_start = MakeDate(y, m - 1, 1);
        r.m_end = MakeDate(y, m, 1);
        r.m_startSet = r.m_endSet = true;
    }
    // A name that matches no branch leaves both set flags as CQueryRange starts them.
    return r;
}

CString DisplayText(const CQueryDate& date, const CString (&months)[13])
{
    CString text;
    const CString& month = date.m_month >= 1 && date.m_month <= 12 ? months[date.m_month] : months[0];
    text.Format("%s %d %d", month.GetString(), date.m_day, date.m_year);
    return text;
}

CString WireText(const CQueryDate& date)
{
    static const char* const kMonths[] = {"",     "January", "February",  "March",   "April",    "May",     "June",
                                          "July", "August",  "September", "October", "November", "December"};
    CString text;
    // Month names are fixed here, unlike in DisplayText, which takes them from its caller. Seconds
    // are written as 00 and the text ends in a space.
    text.Format("%s %02d %d %02d:%02d:00 ", kMonths[date.m_month >= 1 && date.m_month <= 12 ? date.m_month : 0],
                date.m_day, date.m_year, date.m_hour, date.m_minute);
    return text;
}

} // namespace monitor
