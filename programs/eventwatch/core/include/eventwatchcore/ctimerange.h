// CTimeRange: what the time range page holds and gives the query: any time,
// or a range between two date-times, since a number of units ago, or before
// a number of units ago. The range's texts are computed against a clock the
// caller gives (the local time as broken down), so that a range relative to
// now is the same for the same moment. The server's texts name the month in
// English whatever the desktop's language: the server reads them so.
#pragma once

#include <eventwatchcore/eventwatchcore_export.h>

#include <afx/cstring.h>

#include <ctime>
#include <functional>

namespace eventwatch {

class CMemStream;

class EVENTWATCHCORE_EXPORT CTimeRange {
public:
    // The range kinds (the page's radio buttons) and the units of a count.
    enum Kind { kNoKind = -1, kBetween = 0, kSince = 1, kBefore = 2 };
    enum Unit { kHours = 0, kDays = 1, kWeeks = 2, kMonths = 3, kYears = 4 };
    static constexpr int kMaxCount = 365;
    static constexpr int kVersion = 300;

    // A date-time to the second, as the page's fields show it.
    struct Moment {
        int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
        bool operator==(const Moment&) const = default;
        static Moment FromTm(const std::tm& tm);
        std::tm ToTm() const;
    };

    bool m_bRestricted = false;
    int m_nKind = kNoKind;
    int m_nCount = 1;
    int m_nUnit = kDays;
    Moment m_from;
    Moment m_to;

    // The defaults: any time, no kind chosen, 1 day.
    void Reset() { *this = CTimeRange(); }
    // Restricting with no kind chosen chooses "between".
    void Restrict(bool bRestricted);

    // The range's two texts at the moment now (local time): both empty when
    // unrestricted; a relative kind fills one of them (since: from, before:
    // to). bServer: the server's form "%B %d %Y %H:%M:00 " with English
    // month names; else strFormat (strftime) in the desktop's locale, the
    // seconds 0.
    void GetTimeRange(const std::tm& now, bool bServer, CString& strFrom, CString& strTo,
                      const char* pszFormat = "%Y-%m-%d %H:%M") const;
    // The moment nCount units before now, normalised as the calendar
    // normalises it (a month before 31 March is "31 February", early March).
    static std::tm Ago(const std::tm& now, int nCount, int nUnit);
    static CString ServerText(const std::tm& moment);

    // The stored query's part: 300, restricted, then (restricted) the kind
    // and either the two moments (six integers each) or the count and unit.
    void Store(CMemStream& stream) const;
    // Reads it back; a short read stops there and leaves the range as it
    // was (false), a complete one takes every value read (true).
    bool Load(CMemStream& stream);

    // The local time now, the page's clock unless a test sets another.
    static std::function<std::tm()>& Clock();
};

} // namespace eventwatch
