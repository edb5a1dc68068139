// COleDateTime: a date and time as days since 1899-12-30 (the fraction is the
// time of day), with a validity status; COleDateTimeSpan: a difference in days.
#pragma once

#include <afx/cstring.h>

#include <ctime>

using DATE = double;

// Format and ParseDateTime flags.
#define VAR_TIMEVALUEONLY (0x00000001u)
#define VAR_DATEVALUEONLY (0x00000002u)
// Field value returned by a date or time that is not valid.
#define AFX_OLE_DATETIME_ERROR (-1)

class PLATFORM_EXPORT COleDateTimeSpan {
public:
    enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTimeSpan() = default;
    COleDateTimeSpan(double dblSpanSrc) : m_span(dblSpanSrc) {}
    COleDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);
    void SetDateTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    DateTimeSpanStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeSpanStatus status) { m_status = status; }

    double GetTotalDays() const { return m_span; }
    double GetTotalHours() const { return m_span * 24; }
    double GetTotalMinutes() const { return m_span * 24 * 60; }
    // Rounded to the nearest second.
    double GetTotalSeconds() const;
    // Parts of the span rounded to the second; all carry the span's sign.
    LONG GetDays() const;
    LONG GetHours() const;
    LONG GetMinutes() const;
    LONG GetSeconds() const;

    // %D days, %H hours, %M minutes, %S seconds, %% a percent sign.
    CString Format(LPCTSTR pFormat) const;

    operator double() const { return m_span; }
    COleDateTimeSpan operator+(const COleDateTimeSpan& s) const;
    COleDateTimeSpan operator-(const COleDateTimeSpan& s) const;
    COleDateTimeSpan operator-() const;
    COleDateTimeSpan& operator+=(const COleDateTimeSpan& s) { return *this = *this + s; }
    COleDateTimeSpan& operator-=(const COleDateTimeSpan& s) { return *this = *this - s; }
    bool operator==(const COleDateTimeSpan& s) const { return m_status == s.m_status && m_span == s.m_span; }
    bool operator<(const COleDateTimeSpan& s) const { return m_span < s.m_span; }
    bool operator>(const COleDateTimeSpan& s) const { return m_span > s.m_span; }
    bool operator<=(const COleDateTimeSpan& s) const { return m_span <= s.m_span; }
    bool operator>=(const COleDateTimeSpan& s) const { return m_span >= s.m_span; }

    double m_span = 0;
    DateTimeSpanStatus m_status = valid;
};

class PLATFORM_EXPORT COleDateTime {
public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

    // Local date and time now, from the process clock (afx/clock.h).
    static COleDateTime GetCurrentTime();

    COleDateTime() = default;
    COleDateTime(DATE dtSrc);
    // Local time of a time_t.
    COleDateTime(time_t timeSrc);
    COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    COleDateTime& operator=(DATE dtSrc);
    COleDateTime& operator=(time_t timeSrc);

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }

    // Each returns 0 on success; 1 (and status invalid) for a value out of
    // range (years 100 to 9999).
    int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    int SetDate(int nYear, int nMonth, int nDay) { return SetDateTime(nYear, nMonth, nDay, 0, 0, 0); }
    int SetTime(int nHour, int nMin, int nSec) { return SetDateTime(1899, 12, 30, nHour, nMin, nSec); }

    // Fields; AFX_OLE_DATETIME_ERROR when not valid. GetDayOfWeek gives 1 for Sunday.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;
    int GetDayOfYear() const;
    // Fills a struct tm (tm_isdst -1); FALSE when not valid.
    BOOL GetAsTm(struct tm& rTm) const;

    // Reads "YYYY-MM-DD", "M/D/YYYY" (two-digit years 00-29 are 20xx), an optional
    // time "H:MM[:SS]" with optional AM/PM after a blank or 'T', or a time alone.
    // On failure: false and status invalid.
    bool ParseDateTime(LPCTSTR lpszDate, DWORD dwFlags = 0);
    // "M/D/YYYY h:mm:ss AM": the date alone when the time is midnight, the time
    // alone when the date is 1899-12-30; flags restrict to one part.
    // "Invalid DateTime" when invalid, empty when null.
    CString Format(DWORD dwFlags = 0) const;
    // strftime codes in the C locale.
    CString Format(LPCTSTR lpszFormat) const;

    operator DATE() const { return m_dt; }
    COleDateTime operator+(const COleDateTimeSpan& s) const;
    COleDateTime operator-(const COleDateTimeSpan& s) const;
    COleDateTimeSpan operator-(const COleDateTime& d) const;
    COleDateTime& operator+=(const COleDateTimeSpan& s) { return *this = *this + s; }
    COleDateTime& operator-=(const COleDateTimeSpan& s) { return *this = *this - s; }
    bool operator==(const COleDateTime& d) const { return m_status == d.m_status && m_dt == d.m_dt; }
    bool operator<(const COleDateTime& d) const;
    bool operator>(const COleDateTime& d) const { return d < *this; }
    bool operator<=(const COleDateTime& d) const { return !(d < *this); }
    bool operator>=(const COleDateTime& d) const { return !(*this < d); }

    DATE m_dt = 0;
    DateTimeStatus m_status = valid;
};
