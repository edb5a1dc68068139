// The time range page's range against a clock the test sets: absolute and
// relative ranges in the server's form (English month names whatever the
// locale), the calendar's normalisation (a month before 31 March), the
// restricted choice choosing "between", and its stored part round and short.
#include <eventwatchcore/cmemstream.h>
#include <eventwatchcore/ctimerange.h>
#include <eventwatchcore/indoubtsession.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using eventwatch::CMemStream;
using eventwatch::CTimeRange;

// Sets the process's time zone for each test and puts it back afterwards, so the tests neither
// depend on the machine's zone nor change it for others in the same run.
class TimeRange : public testing::Test {
protected:
    void SetUp() override
    {
        // One zone without summer time, so that the table's hours hold.
        const char* tz = std::getenv("TZ");
        // Copied before setenv runs, since the pointer getenv returned need not stay valid once
        // the environment changes.
        m_strOldTz = tz != nullptr ? tz : "";
        // An unset TZ and an empty one mean different things to the C library, so the empty string
        // alone could not tell TearDown which to restore.
        m_bHadTz = tz != nullptr;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    void TearDown() override
    {
        // Either branch is followed by tzset, because the library may go on using the old zone
        // until it reads the variable again.
        if (m_bHadTz)
            ::setenv("TZ", m_strOldTz.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // The month counts from 1 here; ToTm turns it into the form std::tm uses, where January is 0
    // and years count from 1900.
    static std::tm At(int year, int month, int day, int hour, int minute, int second)
    {
        return CTimeRange::Moment{year, month, day, hour, minute, second}.ToTm();
    }
    std::string m_strOldTz;
    bool m_bHadTz = false;
};

TEST_F(TimeRange, RangesAgainstTheClockInTheServersForm)
{
    struct Case {
        const char* what;
        std::tm now;
        bool restricted;
        int kind, count, unit;
        // An empty bound means open on that side: "since" fills only from, "before" only to, and
        // an unrestricted range neither.
        const char* from;
        const char* to;
    };
    // The 27 seconds are there to be dropped: the ranges below end in :00.
    const std::tm may = At(2026, 5, 14, 9, 41, 27);
    // Two weeks before May 14 is April 30, and ten hours before 09:41 falls on the previous day at
    // 23:41. One month before 31 March gives 31 February: with 28 days in 2027 that is three days
    // over, March 03, and with 29 in 2028 two days over, March 02. The space at the end belongs to
    // the server's form.
    const Case cases[] = {
        {"unrestricted", may, false, CTimeRange::kSince, 3, CTimeRange::kDays, "", ""},
        {"since 3 days", may, true, CTimeRange::kSince, 3, CTimeRange::kDays, "May 11 2026 09:41:00 ", ""},
        {"since 2 weeks", may, true, CTimeRange::kSince, 2, CTimeRange::kWeeks, "April 30 2026 09:41:00 ", ""},
        {"before 10 hours", may, true, CTimeRange::kBefore, 10, CTimeRange::kHours, "", "May 13 2026 23:41:00 "},
        {"since 1 year", may, true, CTimeRange::kSince, 1, CTimeRange::kYears, "May 14 2025 09:41:00 ", ""},
        {"since 0 days", may, true, CTimeRange::kSince, 0, CTimeRange::kDays, "May 14 2026 09:41:00 ", ""},
        // A month before 31 March is "31 February": early March.
        {"before 1 month on 31 March", At(2027, 3, 31, 12, 0, 0), true, CTimeRange::kBefore, 1, CTimeRange::kMonths, "",
         "March 03 2027 12:00:00 "},
        {"before 1 month on 31 March, leap year", At(2028, 3, 31, 12, 0, 0), true, CTimeRange::kBefore, 1,
         CTimeRange::kMonths, "", "March 02 2028 12:00:00 "},
    };
    for (const Case& c : cases) {
        CTimeRange range;
        range.m_bRestricted = c.restricted;
        range.m_nKind = c.kind;
        range.m_nCount = c.count;
        range.m_nUnit = c.unit;
        // Both start as "x", so a bound that should be empty has to be cleared by the call.
        CString from("x"), to("x");
        range.GetTimeRange(c.now, true, from, to);
        EXPECT_EQ(std::string(from), c.from) << c.what;
        EXPECT_EQ(std::string(to), c.to) << c.what;
    }
}

TEST_F(TimeRange, BetweenTwoMomentsTheSecondsAreDroppedAndTheMonthIsEnglish)
{
    // A desktop in another language still sends English month names.
    const char* previous = std::setlocale(LC_TIME, nullptr);
    // Kept as a copy because a later setlocale call may overwrite the string it returned.
    const std::string saved = previous != nullptr ? previous : "C";
    std::setlocale(LC_TIME, "de_DE.UTF-8");
    CTimeRange range;
    // Restrict is more than setting m_bRestricted: with no kind chosen yet it also picks one,
    // which the other tests do by hand.
    range.Restrict(true);
    EXPECT_EQ(range.m_nKind, CTimeRange::kBetween) << "restricting with no kind chooses between";
    // The seconds 59 and 30 are cut and not rounded: 07:05:59 becomes 07:05:00.
    range.m_from = {2026, 12, 1, 7, 5, 59};
    range.m_to = {2027, 1, 2, 23, 59, 30};
    CString from, to;
    // The clock plays no part between two fixed moments; May 14 leaves no trace in either bound.
    range.GetTimeRange(At(2026, 5, 14, 9, 41, 27), true, from, to);
    EXPECT_EQ(std::string(from), "December 01 2026 07:05:00 ");
    EXPECT_EQ(std::string(to), "January 02 2027 23:59:00 ");
    // With false the given format is used in place of the server's form, so there is no trailing
    // space. Its %S still prints 00, as the seconds are dropped before formatting.
    range.GetTimeRange(At(2026, 5, 14, 9, 41, 27), false, from, to, "%Y-%m-%d %H:%M:%S");
    EXPECT_EQ(std::string(from), "2026-12-01 07:05:00") << "the desktop's form shows no seconds";
    // The locale belongs to the whole process. The checks above are EXPECT and not ASSERT, so this
    // line is reached even when one of them fails.
    std::setlocale(LC_TIME, saved.c_str());

    // A kind already chosen stays when the range is restricted again.
    range.m_nKind = CTimeRange::kBefore;
    // Lifting the restriction keeps the kind, so switching it off and on again returns to the
    // user's earlier choice.
    range.Restrict(false);
    range.Restrict(true);
    EXPECT_EQ(range.m_nKind, CTimeRange::kBefore);
}

// The in-doubt session's name holds minutes and seconds, the month in English.
TEST_F(TimeRange, TheInDoubtSessionNameNamesTheMomentToTheSecond)
{
    EXPECT_EQ(std::string(eventwatch::InDoubtSessionName(At(2026, 3, 5, 7, 8, 9))), "2026:March:05:07:08:09");
    // These two moments differ only in the minute, so a name built from hour and second alone
    // would be the same for both.
    EXPECT_NE(eventwatch::InDoubtSessionName(At(2026, 3, 5, 7, 8, 9)),
              eventwatch::InDoubtSessionName(At(2026, 3, 5, 7, 9, 9)))
        << "two sessions of one hour";
}

TEST_F(TimeRange, TheStoredPartGoesRoundAndAShortOneChangesNothing)
{
    CTimeRange between;
    between.Restrict(true);
    between.m_from = {2026, 2, 3, 4, 5, 6};
    between.m_to = {2026, 7, 8, 9, 10, 11};
    CTimeRange relative;
    relative.m_bRestricted = true;
    relative.m_nKind = CTimeRange::kSince;
    relative.m_nCount = 3;
    relative.m_nUnit = CTimeRange::kDays;
    const CTimeRange unrestricted;
    // One range of each sort, since what has to come back depends on the kind: moments for
    // between, count and unit for a relative range.
    const CTimeRange* const stored3[] = {&between, &relative, &unrestricted};
    for (const CTimeRange* stored : stored3) {
        CMemStream stream(512);
        stored->Store(stream);
        CTimeRange loaded;
        // Neither the default nor the stored 3, so a count that Load fails to set is noticed.
        loaded.m_nCount = 99;
        ASSERT_TRUE(loaded.Load(stream));
        EXPECT_EQ(loaded.m_bRestricted, stored->m_bRestricted);
        EXPECT_EQ(loaded.m_nKind, stored->m_nKind);
        if (stored->m_nKind == CTimeRange::kBetween) {
            // Storing keeps the seconds, although GetTimeRange leaves them out of its text.
            EXPECT_EQ(loaded.m_from, stored->m_from) << "to the second";
            EXPECT_EQ(loaded.m_to, stored->m_to);
        } else if (stored->m_bRestricted) {
            EXPECT_EQ(loaded.m_nCount, 3);
            EXPECT_EQ(loaded.m_nUnit, CTimeRange::kDays);
        }
        EXPECT_EQ(stream.GetBytesLeft(), 0);
    }
    // The bytes: 300, restricted 1, kind 1, count 3, unit 1.
    CMemStream stream(512);
    relative.Store(stream);
    // Five integers of four bytes; a relative range stores no moments.
    ASSERT_EQ(stream.GetLength(), 20);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetBuffer()), 20),
              std::string("\x2c\x01\0\0\x01\0\0\0\x01\0\0\0\x03\0\0\0\x01\0\0\0", 20));
    // Cut short anywhere: the range stays as it was.
    for (int cut = 0; cut < 20; cut += 4) {
        CMemStream shortStream(512);
        shortStream.Assign(stream.GetBuffer(), cut);
        CTimeRange loaded;
        EXPECT_FALSE(loaded.Load(shortStream)) << cut;
        EXPECT_FALSE(loaded.m_bRestricted) << cut;
        // 1 is the count a new range starts with; the stored 3 must not show through.
        EXPECT_EQ(loaded.m_nCount, 1) << cut;
    }
}

} // namespace
