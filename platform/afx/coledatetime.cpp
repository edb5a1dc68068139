/*
 * Implements dates and time spans on a double that counts days, with the time of day in the
 * fraction. Fields become a DATE through Compose, which SetDateTime calls for parsed text and for
 * time_t values taken as local time; Split turns a DATE back into fields for the getters and for
 * formatting. Arithmetic and comparison convert to the linear count first and, for a date result,
 * back again. A status travels with each number, and the field getters give an error value unless
 * it is valid.
 */
#include <afx/clock.h>
#include <afx/coledatetime.h>

#include "timeformat_p.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include <strings.h>

// A DATE counts days from 1899-12-30. Before that day the whole part is the
// (negative) day and the fraction, still positive, is the time of day: -1.25
// is 1899-12-29 06:00. Arithmetic works on the plain linear day count.

namespace {

using namespace std::chrono;

constexpr double kMinDate = -657434.0; // 0100-01-01
constexpr double kMaxDate = 2958466.0; // 10000-01-01 (exclusive)
constexpr long long kSecondsPerDay = 86400;
const sys_days kEpoch = sys_days(year(1899) / December / 30);

// For -1.25 the whole part is -1 and the result -1 + 0.25 = -0.75, a quarter of a day after the
// start of day -1. A value such as -0.25 has whole part 0 and means the same moment as 0.25.
double ToLinear(DATE dt)
{
    if (dt >= 0)
        return dt;
    const double whole = std::trunc(dt);
    return whole + (whole - dt);
}

// Inverse of ToLinear: -0.75 has floor -1 and fraction 0.25, which gives -1 - 0.25 = -1.25.
DATE FromLinear(double linear)
{
    if (linear >= 0)
        return linear;
    const double day = std::floor(linear);
    const double fraction = linear - day;
    return fraction == 0 ? day : day - fraction;
}

bool InRange(DATE dt)
{
    // A NaN fails both comparisons and so counts as out of range.
    return dt >= kMinDate && dt < kMaxDate;
}

struct Parts {
    int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
};

// Breaks a DATE into fields, rounded to the nearest second.
std::optional<Parts> Split(DATE dt)
{
    if (!InRange(dt))
        return std::nullopt;
    // Rounding the whole count, not the seconds field, lets a carry reach the day: 0.999999 is
    // 86399.91 seconds, rounds to 86400 and becomes midnight of day 1 instead of second 60.
    const auto totalSeconds = static_cast<long long>(std::llround(ToLinear(dt) * kSecondsPerDay));
    long long days = totalSeconds / kSecondsPerDay;
    long long secondOfDay = totalSeconds % kSecondsPerDay;
    // Division truncates toward zero, so a linear -0.75 (-64800 seconds) first gives day 0 with a
    // negative remainder. The correction makes it second 21600, 06:00, of day -1.
    if (secondOfDay < 0) {
        secondOfDay += kSecondsPerDay;
        --days;
    }
    const sys_days date = kEpoch + std::chrono::days(days);
    const year_month_day ymd(date);
    const weekday wd(date);
    const sys_days jan1 = sys_days(ymd.year() / January / 1);
    // c_encoding is 0 for Sunday, so the weekday runs from 1 for Sunday to 7 for Saturday; 1
    // January is day 1 of the year.
    return Parts{static_cast<int>(ymd.year()),
                 static_cast<int>(static_cast<unsigned>(ymd.month())),
                 static_cast<int>(static_cast<unsigned>(ymd.day())),
                 static_cast<int>(secondOfDay / 3600),
                 static_cast<int>(secondOfDay / 60 % 60),
                 static_cast<int>(secondOfDay % 60),
                 static_cast<int>(wd.c_encoding()) + 1,
                 static_cast<int>((date - jan1).count()) + 1};
}

// The DATE for the fields, or nothing when a field is out of range.
std::optional<DATE> Compose(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    if (nYear < 100 || nYear > 9999 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour < 0 || nHour > 23 ||
        nMin < 0 || nMin > 59 || nSec < 0 || nSec > 59)
        return std::nullopt;
    const year_month_day ymd(year(nYear), month(static_cast<unsigned>(nMonth)), day(static_cast<unsigned>(nDay)));
    // The test above lets 30 February through; ok() checks the day against the month's length and
    // leap years.
    if (!ymd.ok())
        return std::nullopt;
    const long long days = (sys_days(ymd) - kEpoch).count();
    // The time is added to the linear day, since before the epoch the stored form would need it
    // subtracted. 1899-12-29 06:00 is -1 + 0.25 = -0.75, stored as -1.25.
    const double linear = static_cast<double>(days) + (nHour * 3600 + nMin * 60 + nSec) / double(kSecondsPerDay);
    return FromLinear(linear);
}

// Splits a span into signed parts rounded to the second.
struct SpanParts {
    long long days;
    int hours, minutes, seconds;
};

SpanParts SplitSpan(double span)
{
    // Division and remainder truncate toward zero, so the nonzero parts share the span's sign:
    // -1.5 days is -129600 seconds and splits into -1 day and -12 hours.
    const long long total = std::llround(span * kSecondsPerDay);
    return SpanParts{total / kSecondsPerDay, static_cast<int>(total / 3600 % 24), static_cast<int>(total / 60 % 60),
                     static_cast<int>(total % 60)};
}

// A small cursor over the text being parsed.
class Scanner {
public:
    // Keeps just a view, so the text must outlive the scanner.
    explicit Scanner(std::string_view text) : m_text(text) {}
    void SkipBlanks()
    {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t'))
            ++m_pos;
    }
    bool AtEnd() const { return m_pos >= m_text.size(); }
    // The '\0' at the end lets callers test the next character without a bounds check. Accept must
    // therefore not be asked for '\0', or it would step past the end.
    char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }
    bool Accept(char ch)
    {
        if (Peek() != ch)
            return false;
        ++m_pos;
        return true;
    }
    // Up to maxDigits decimal digits; the number of digits read goes to rDigits.
    std::optional<int> Number(int maxDigits, int* pDigits = nullptr)
    {
        int value = 0;
        int digits = 0;
        // Digits beyond the limit stay unread and make the caller's next separator test fail. The
        // limits of 2 and 4 used here keep the value well within int.
        while (digits < maxDigits && Peek() >= '0' && Peek() <= '9') {
            value = value * 10 + (m_text[m_pos++] - '0');
            ++digits;
        }
        if (pDigits != nullptr)
            *pDigits = digits;
        if (digits == 0)
            return std::nullopt;
        return value;
    }
    bool AcceptWord(std::string_view word)
    {
        // The length is compared first so that strncasecmp stays inside the view. Case is ignored,
        // so "pm" matches "PM".
        if (m_text.size() - m_pos < word.size() || strncasecmp(m_text.data() + m_pos, word.data(), word.size()) != 0)
            return false;
        m_pos += word.size();
        return true;
    }
    size_t Pos() const { return m_pos; }
    void Reset(size_t pos) { m_pos = pos; }

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

struct ParsedDate {
    int year, month, day;
};

// The digit count and the separator after the first number choose the format. Ranges are not
// checked here but later in Compose. A failure leaves the cursor where it stopped, so a caller
// that wants to try something else must reset it.
std::optional<ParsedDate> ParseDate(Scanner& s)
{
    int digits = 0;
    const auto first = s.Number(4, &digits);
    if (!first)
        return std::nullopt;
    if (digits == 4 && s.Accept('-')) { // YYYY-MM-DD
        const auto month = s.Number(2);
        if (!month || !s.Accept('-'))
            return std::nullopt;
        const auto day = s.Number(2);
        if (!day)
            return std::nullopt;
        return ParsedDate{*first, *month, *day};
    }
    if (digits <= 2 && s.Accept('/')) { // M/D/YYYY or M/D/YY
        const auto day = s.Number(2);
        if (!day || !s.Accept('/'))
            return std::nullopt;
        int yearDigits = 0;
        auto yearValue = s.Number(4, &yearDigits);
        if (!yearValue || yearDigits == 1 || yearDigits == 3)
            return std::nullopt;
        // Two-digit years below 30 fall in the 2000s: 29 becomes 2029, 30 becomes 1930.
        if (yearDigits == 2)
            *yearValue += *yearValue < 30 ? 2000 : 1900;
        return ParsedDate{*yearValue, *first, *day};
    }
    return std::nullopt;
}

struct ParsedTime {
    int hour, minute, second;
};

// Reads H:MM with optional seconds and an optional AM or PM. Without either word the hour is taken
// as read, and Compose later limits it to 0 to 23.
std::optional<ParsedTime> ParseTime(Scanner& s)
{
    const auto hour = s.Number(2);
    if (!hour || !s.Accept(':'))
        return std::nullopt;
    const auto minute = s.Number(2);
    if (!minute)
        return std::nullopt;
    int second = 0;
    if (s.Accept(':')) {
        const auto sec = s.Number(2);
        if (!sec)
            return std::nullopt;
        second = *sec;
    }
    int h = *hour;
    s.SkipBlanks();
    if (s.AcceptWord("AM")) {
        // A 12-hour clock has no hour 0 and none above 12. 12 AM becomes 0, 12 PM stays 12 and 1
        // PM becomes 13.
        if (h < 1 || h > 12)
            return std::nullopt;
        if (h == 12)
            h = 0;
    } else if (s.AcceptWord("PM")) {
        if (h < 1 || h > 12)
            return std::nullopt;
        if (h != 12)
            h += 12;
    }
    return ParsedTime{h, *minute, second};
}

} // namespace

// COleDateTimeSpan

COleDateTimeSpan::COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
{
    SetDateTimeSpan(lDays, nHours, nMins, nSecs);
}

void COleDateTimeSpan::SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
{
    // The parts need not be in their usual ranges and may differ in sign: 1 day and -12 hours give
    // 0.5. The sum is formed in double, so large hour or minute counts do not overflow int.
    m_span = lDays + (static_cast<double>(nHours) * 3600 + nMins * 60.0 + nSecs) / kSecondsPerDay;
    m_status = valid;
}

double COleDateTimeSpan::GetTotalSeconds() const
{
    // Seconds are seldom exact as fractions of a day, so rounding restores the whole number.
    return static_cast<double>(std::llround(m_span * kSecondsPerDay));
}

LONG COleDateTimeSpan::GetDays() const
{
    return static_cast<LONG>(SplitSpan(m_span).days);
}
LONG COleDateTimeSpan::GetHours() const
{
    return SplitSpan(m_span).hours;
}
LONG COleDateTimeSpan::GetMinutes() const
{
    return SplitSpan(m_span).minutes;
}
LONG COleDateTimeSpan::GetSeconds() const
{
    return SplitSpan(m_span).seconds;
}

CString COleDateTimeSpan::Format(LPCTSTR pFormat) const
{
    const SpanParts parts = SplitSpan(m_span);
    return afx_detail::FormatSpan(pFormat, parts.days, parts.hours, parts.minutes, parts.seconds);
}

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& s) const
{
    COleDateTimeSpan result(m_span + s.m_span);
    // The left operand's status wins when it is not valid; otherwise the right one's is taken, so
    // the result is valid just when both are.
    result.m_status = m_status != valid ? m_status : s.m_status;
    return result;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& s) const
{
    COleDateTimeSpan result(m_span - s.m_span);
    result.m_status = m_status != valid ? m_status : s.m_status;
    return result;
}

COleDateTimeSpan COleDateTimeSpan::operator-() const
{
    COleDateTimeSpan result(-m_span);
    result.m_status = m_status;
    return result;
}

// COleDateTime

COleDateTime COleDateTime::GetCurrentTime()
{
    return COleDateTime(AfxGetCurrentTime());
}

COleDateTime::COleDateTime(DATE dtSrc) : m_dt(dtSrc), m_status(InRange(dtSrc) ? valid : invalid) {}

COleDateTime::COleDateTime(time_t timeSrc)
{
    *this = timeSrc;
}

COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
}

COleDateTime& COleDateTime::operator=(DATE dtSrc)
{
    m_dt = dtSrc;
    m_status = InRange(dtSrc) ? valid : invalid;
    return *this;
}

COleDateTime& COleDateTime::operator=(time_t timeSrc)
{
    struct tm tm {};
    // The time can be too large for the fields of tm, in which case there is no date to set.
    if (localtime_r(&timeSrc, &tm) == nullptr) {
        m_dt = 0;
        m_status = invalid;
        return *this;
    }
    SetDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return *this;
}

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    const std::optional<DATE> dt = Compose(nYear, nMonth, nDay, nHour, nMin, nSec);
    // Rejected fields leave DATE 0 with status invalid, and the return value is 1 instead of 0.
    m_dt = dt.value_or(0);
    m_status = dt ? valid : invalid;
    return dt ? 0 : 1;
}

namespace {

// Gives nothing for a null or invalid status, and Split then tests the range of the number as
// well. The getters below each split the DATE anew, so GetAsTm is cheaper when several fields are
// needed.
std::optional<Parts> ValidParts(const COleDateTime& dt)
{
    if (dt.GetStatus() != COleDateTime::valid)
        return std::nullopt;
    return Split(dt.m_dt);
}

} // namespace

int COleDateTime::GetYear() const
{
    const auto p = ValidParts(*this);
    return p ? p->year : AFX_OLE_DATETIME_ERROR;
}
int COleDateTime::GetMonth() const
{
    const auto p = ValidParts(*this);
    return p ? p->month : AFX_OLE_DATETIME_ERROR;
}
int COleDateTime::GetDay() const
{
    const auto p = ValidParts(*this);
    return p ? p->day : AFX_OLE_DATETIME_ERROR;
}
int COleDateTime::GetHour() const
{
    const auto p = ValidParts(*this);
    return p ? p->hour : AFX_OLE_DATETIME_ERROR;
}
int COleDateTime::GetMinute() const
{
    const auto p = ValidParts(*this);
    return p ? p->minute : AFX_OLE_DATETIME_ERROR;
}
int COleDateTime::GetSecond() const
{
    const auto p = ValidParts(*this);
    return p ? p->second : AFX_OLE_DATETIME_ERROR;
}
int COleDateTime::GetDayOfWeek() const
{
    const auto p = ValidParts(*this);
    return p ? p->dayOfWeek : AFX_OLE_DATETIME_ERROR;
}
int COleDateTime::GetDayOfYear() const
{
    const auto p = ValidParts(*this);
    return p ? p->dayOfYear : AFX_OLE_DATETIME_ERROR;
}

BOOL COleDateTime::GetAsTm(struct tm& rTm) const
{
    const auto p = ValidParts(*this);
    if (!p)
        return FALSE;
    rTm = {};
    // tm counts years from 1900 and months, weekdays and days of the year from 0.
    rTm.tm_year = p->year - 1900;
    rTm.tm_mon = p->month - 1;
    rTm.tm_mday = p->day;
    rTm.tm_hour = p->hour;
    rTm.tm_min = p->minute;
    rTm.tm_sec = p->second;
    rTm.tm_wday = p->dayOfWeek - 1;
    rTm.tm_yday = p->dayOfYear - 1;
    // A negative value marks daylight saving as unknown and leaves mktime to work it out.
    rTm.tm_isdst = -1;
    return TRUE;
}

bool COleDateTime::ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags)
{
    Scanner s(lpszDate ? lpszDate : "");
    s.SkipBlanks();
    // These defaults stand for DATE 0, so a time alone falls on the epoch day and a date alone
    // means midnight.
    ParsedDate date{1899, 12, 30};
    ParsedTime time{0, 0, 0};
    bool ok = false;
    const size_t start = s.Pos();
    if (auto d = ParseDate(s)) {
        date = *d;
        ok = true;
        const size_t afterDate = s.Pos();
        if (s.Accept('T') || (s.Peek() == ' ' || s.Peek() == '\t')) {
            s.SkipBlanks();
            // A failed time with text left over is an error. If the text ran out, the cursor
            // returns to the end of the date, so the final test passes trailing blanks but rejects
            // a lone "T" or a bare "7".
            if (auto t = ParseTime(s))
                time = *t;
            else if (!s.AtEnd())
                ok = false;
            else
                s.Reset(afterDate);
        }
    } else {
        // ParseDate has already consumed the hour of a text such as "7:05", so the time must be
        // read from the start again.
        s.Reset(start);
        if (auto t = ParseTime(s)) {
            time = *t;
            ok = true;
        }
    }
    s.SkipBlanks();
    ok = ok && s.AtEnd();
    if (ok) {
        // The flags take effect after the whole text was parsed, so the part they drop must still
        // be well formed.
        if (dwFlags & VAR_TIMEVALUEONLY)
            date = {1899, 12, 30};
        if (dwFlags & VAR_DATEVALUEONLY)
            time = {0, 0, 0};
        ok = SetDateTime(date.year, date.month, date.day, time.hour, time.minute, time.second) == 0;
    }
    // A failed parse also discards the value held before the call.
    if (!ok) {
        m_dt = 0;
        m_status = invalid;
    }
    return ok;
}

CString COleDateTime::Format(DWORD dwFlags) const
{
    if (m_status == null)
        return CString();
    const auto p = ValidParts(*this);
    if (!p)
        return CString("Invalid DateTime");
    const bool isEpochDay = p->year == 1899 && p->month == 12 && p->day == 30;
    const bool isMidnight = p->hour == 0 && p->minute == 0 && p->second == 0;
    // A zero date part is left out, and so is a midnight time after a real date.
    bool showDate = !isEpochDay;
    // DATE 0 would otherwise give an empty text; it shows as 12:00:00 AM.
    bool showTime = !isMidnight || isEpochDay;
    if (dwFlags & VAR_DATEVALUEONLY) {
        showDate = true;
        showTime = false;
    } else if (dwFlags & VAR_TIMEVALUEONLY) {
        showDate = false;
        showTime = true;
    }
    CString text;
    if (showDate)
        text.Format("%d/%d/%d", p->month, p->day, p->year);
    if (showTime) {
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        const int hour12 = p->hour % 12 == 0 ? 12 : p->hour % 12;
        if (!text.IsEmpty())
            text += ' ';
        text.AppendFormat("%d:%02d:%02d %s", hour12, p->minute, p->second, p->hour < 12 ? "AM" : "PM");
    }
    return text;
}

CString COleDateTime::Format(LPCTSTR lpszFormat) const
{
    if (m_status == null)
        return CString();
    struct tm tm {};
    if (!GetAsTm(tm))
        return CString("Invalid DateTime");
    return afx_detail::FormatTm(lpszFormat, tm);
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& s) const
{
    // Half a day after -1.25 is -0.75 + 0.5 = -0.25, stored as -1.75: 18:00 on the same day.
    // Adding to the stored number would give -0.75 instead.
    COleDateTime result(FromLinear(ToLinear(m_dt) + s.m_span));
    // With two valid operands the constructor's range test decides the status, so a sum beyond the
    // limits is invalid. Otherwise null takes precedence over invalid.
    if (m_status != valid || s.m_status != COleDateTimeSpan::valid)
        result.m_status = (m_status == null || s.m_status == COleDateTimeSpan::null) ? null : invalid;
    return result;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& s) const
{
    return *this + (-s);
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& d) const
{
    COleDateTimeSpan result(ToLinear(m_dt) - ToLinear(d.m_dt));
    if (m_status != valid || d.m_status != valid)
        result.m_status = (m_status == null || d.m_status == null) ? COleDateTimeSpan::null : COleDateTimeSpan::invalid;
    return result;
}

bool COleDateTime::operator<(const COleDateTime& d) const
{
    // Stored numbers run backwards within a day before the epoch: -1.75 is later than -1.25. The
    // linear counts, -0.25 and -0.75, compare correctly.
    return ToLinear(m_dt) < ToLinear(d.m_dt);
}
