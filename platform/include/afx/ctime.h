// CTime: an absolute time in whole seconds since 1970-01-01 UTC; CTimeSpan:
// a signed difference in seconds.
#pragma once

#include <afx/cstring.h>

#include <ctime>

class PLATFORM_EXPORT CTimeSpan {
public:
    CTimeSpan() = default;
    CTimeSpan(time_t seconds) : m_timeSpan(seconds) {}
    CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs);

    LONGLONG GetDays() const { return m_timeSpan / (24 * 3600); }
    LONGLONG GetTotalHours() const { return m_timeSpan / 3600; }
    LONG GetHours() const { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
    LONGLONG GetTotalMinutes() const { return m_timeSpan / 60; }
    LONG GetMinutes() const { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
    LONGLONG GetTotalSeconds() const { return m_timeSpan; }
    LONG GetSeconds() const { return static_cast<LONG>(GetTotalSeconds() - GetTotalMinutes() * 60); }
    time_t GetTimeSpan() const { return m_timeSpan; }

    // %D days, %H hours, %M minutes, %S seconds, %% a percent sign.
    CString Format(LPCTSTR pFormat) const;

    CTimeSpan operator+(CTimeSpan s) const { return CTimeSpan(m_timeSpan + s.m_timeSpan); }
    CTimeSpan operator-(CTimeSpan s) const { return CTimeSpan(m_timeSpan - s.m_timeSpan); }
    CTimeSpan& operator+=(CTimeSpan s)
    {
        m_timeSpan += s.m_timeSpan;
        return *this;
    }
    CTimeSpan& operator-=(CTimeSpan s)
    {
        m_timeSpan -= s.m_timeSpan;
        return *this;
    }
    friend auto operator<=>(const CTimeSpan&, const CTimeSpan&) = default;

private:
    time_t m_timeSpan = 0;
};

class PLATFORM_EXPORT CTime {
public:
    // Now, from the process clock (afx/clock.h).
    static CTime GetCurrentTime();

    CTime() = default;
    CTime(time_t time) : m_time(time) {}
    // Local time; nDST -1 lets the C library decide. Throws CInvalidArgException*
    // for a year before 1900 or a field out of range.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);

    struct tm* GetGmtTm(struct tm* ptm) const;
    struct tm* GetLocalTm(struct tm* ptm) const;
    time_t GetTime() const { return m_time; }

    // Local-time fields; GetDayOfWeek gives 1 for Sunday.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;

    // strftime codes in the C locale (English names), local time or UTC.
    // "%#d" style (no leading zero) is accepted.
    CString Format(LPCTSTR pFormat) const;
    CString FormatGmt(LPCTSTR pFormat) const;

    CTimeSpan operator-(CTime t) const { return CTimeSpan(m_time - t.m_time); }
    CTime operator-(CTimeSpan s) const { return CTime(m_time - s.GetTimeSpan()); }
    CTime operator+(CTimeSpan s) const { return CTime(m_time + s.GetTimeSpan()); }
    CTime& operator+=(CTimeSpan s)
    {
        m_time += s.GetTimeSpan();
        return *this;
    }
    CTime& operator-=(CTimeSpan s)
    {
        m_time -= s.GetTimeSpan();
        return *this;
    }
    friend auto operator<=>(const CTime&, const CTime&) = default;

private:
    time_t m_time = 0;
};
