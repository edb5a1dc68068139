// The dates of the failed-event query: calendar arithmetic on plain year,
// month and day, the named time ranges, and the two texts of a date (shown
// with the resource's month names; sent with the English month names,
// whatever the process locale).
#pragma once

#include <monitordialogs/monitordialogs_export.h>

#include <afx/cstring.h>

namespace monitor {

struct MONITORDIALOGS_EXPORT CQueryDate {
    int m_year = 0;
    int m_month = 0; // 1 to 12
    int m_day = 0;
    int m_hour = 0;
    int m_minute = 0;

    bool IsValid() const;
    bool operator==(const CQueryDate&) const = default;
    // 0 Sunday to 6 Saturday.
    int DayOfWeek() const;
};

// 30 for April, June, September and November; February 29 in years
// divisible by 4, else 28; 31 otherwise.
MONITORDIALOGS_EXPORT int DaysInMonth(int year, int month);
// The date at 00:00 of year, month and day: a day below 1 counts back into
// the months before, a day past the month's end is the 1st of the next
// month, month 0 is December of the year before.
MONITORDIALOGS_EXPORT CQueryDate MakeDate(int year, int month, int day);
// Today in local time, at 00:00.
MONITORDIALOGS_EXPORT CQueryDate Today();

// The eight named ranges, in list order.
inline constexpr const char* kTimeRanges[8] = {"any time",  "today",     "yesterday",  "in last n days",
                                               "this week", "last week", "this month", "last month"};
inline constexpr const char* kLastNDays = "in last n days";

struct MONITORDIALOGS_EXPORT CQueryRange {
    CQueryDate m_start, m_end;
    bool m_startSet = false;
    bool m_endSet = false;
};
MONITORDIALOGS_EXPORT CQueryRange NamedRange(const CString& name, int dayCount, const CQueryDate& today);

// "<month> <day> <year>" with the given month names (1 to 12).
MONITORDIALOGS_EXPORT CString DisplayText(const CQueryDate& date, const CString (&months)[13]);
// "<Month> <dd> <yyyy> <HH>:<MM>:00 " with English month names.
MONITORDIALOGS_EXPORT CString WireText(const CQueryDate& date);

} // namespace monitor
