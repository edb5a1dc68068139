// Times: the pinned process clock, CTime fields and formats, and
// COleDateTime's day numbers, parsing and formats. Local time is UTC here.
#include <afx/afx.h>
#include <afx/clock.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

// 2024-03-15 14:05:09 UTC, a Friday.
constexpr time_t kPinned = 1710511509;

// Runs each test in UTC with the clock held at kPinned, so expected texts and fields can be
// written as constants. TearDown gives the real clock back, since the time source is shared by the
// whole process and would leak into later tests.
class TimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        // The C library reads TZ again here; without this call, local-time conversions could keep
        // the zone of an earlier read.
        tzset();
        AfxSetCurrentTimeSource([] { return kPinned; });
    }
    void TearDown() override { AfxResetCurrentTimeSource(); }
};

} // namespace

// Checks both directions of the clock hook: a set source reaches CTime and COleDateTime alike, and
// a reset brings back the system time.
TEST_F(TimeTest, PinnedClockDrivesBothTimeClasses)
{
    EXPECT_EQ(CTime::GetCurrentTime().GetTime(), kPinned);
    const COleDateTime now = COleDateTime::GetCurrentTime();
    EXPECT_EQ(now.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(now.GetYear(), 2024);
    EXPECT_EQ(now.GetMonth(), 3);
    EXPECT_EQ(now.GetDay(), 15);
    EXPECT_EQ(now.GetHour(), 14);
    EXPECT_EQ(now.GetMinute(), 5);
    EXPECT_EQ(now.GetSecond(), 9);

    // TearDown resets once more after this, so a second reset in a row has to be harmless.
    AfxResetCurrentTimeSource();
    const time_t before = std::time(nullptr);
    const time_t real = CTime::GetCurrentTime().GetTime();
    EXPECT_GE(real, before);
    // The real clock moves between the two reads, so an exact match could fail; five seconds leave
    // room for a slow machine.
    EXPECT_LE(real, before + 5);
}

TEST_F(TimeTest, LogLineFormatUsesEnglishNames)
{
    const CTime now = CTime::GetCurrentTime();
    // The doubled colons are plain text between the codes and must come out unchanged.
    EXPECT_EQ(now.Format("%A, %B %d, %Y, %H::%M::%S"), "Friday, March 15, 2024, 14::05::09");
    EXPECT_EQ(now.FormatGmt("%Y%m%dT%H:%M:%S"), "20240315T14:05:09");
    // The # flag drops leading zeros: day 05 prints as 5, month 03 as 3 and hour 07 as 7. The
    // final h follows a space, so it is literal text.
    EXPECT_EQ(CTime(2024, 3, 5, 7, 0, 0).Format("%#d.%#m. %#H h"), "5.3. 7 h");
    EXPECT_EQ(now.Format(""), "");
    // C's tm_wday counts Friday as 5 from Sunday 0; this numbering is one higher.
    EXPECT_EQ(now.GetDayOfWeek(), 6); // Sunday is 1
}

TEST_F(TimeTest, FieldsArithmeticAndSpans)
{
    const CTime t(2024, 2, 28, 23, 30, 0);
    EXPECT_EQ(t.GetYear(), 2024);
    EXPECT_EQ(t.GetMonth(), 2);
    // 25 hours after 23:30 on 28 February is 00:30 on 1 March, because 2024 has a 29 February. In
    // a common year the day would be 2.
    const CTime later = t + CTimeSpan(1, 1, 0, 0); // across the leap day
    EXPECT_EQ(later.GetMonth(), 3);
    EXPECT_EQ(later.GetDay(), 1);
    EXPECT_EQ(later.GetHour(), 0);
    const CTimeSpan span = later - t;
    // GetTotalHours gives the whole span, while GetDays and GetHours split it: 25 hours are 1 day
    // and 1 remaining hour.
    EXPECT_EQ(span.GetTotalHours(), 25);
    EXPECT_EQ(span.GetDays(), 1);
    EXPECT_EQ(span.GetHours(), 1);
    // Days print without padding, the other fields with two digits.
    EXPECT_EQ(CTimeSpan(2, 3, 4, 5).Format("%D days %H:%M:%S %%"), "2 days 03:04:05 %");
    EXPECT_LT(t, later);

    bool threw = false;
    try {
        CTime bad(2024, 13, 1, 0, 0, 0);
    } catch (CInvalidArgException* e) {
        // The exception arrives as a pointer, and MFC-style exceptions are released through
        // Delete(), not with the delete operator.
        e->Delete();
        threw = true;
    }
    // Checked after the try block, so the test also fails when month 13 is accepted without an
    // exception.
    EXPECT_TRUE(threw);
}

TEST_F(TimeTest, OleDateTimeDayNumbers)
{
    struct Case {
        int y, mo, d, h, mi, s;
        double date;
    };
    // The whole part counts days from 1899-12-30 and the fraction is the time of day. 06:00 on the
    // day before day 0 is therefore -1 with .25 appended, -1.25, and not the arithmetic sum -0.75.
    // The last two rows are the first and last dates of the supported range.
    const Case cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},     {1899, 12, 30, 12, 0, 0, 0.5},   {1900, 1, 1, 0, 0, 0, 2.0},
        {1899, 12, 29, 6, 0, 0, -1.25}, // before day 0 the fraction stays positive
        {2000, 1, 1, 18, 0, 0, 36526.75}, {100, 1, 1, 0, 0, 0, -657434.0}, {9999, 12, 31, 0, 0, 0, 2958465.0},
    };
    for (const Case& c : cases) {
        COleDateTime dt;
        EXPECT_EQ(dt.SetDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s), 0);
        EXPECT_DOUBLE_EQ(dt.m_dt, c.date) << c.y << "-" << c.mo << "-" << c.d;
        // The way back must split the number by the same rule; for -1.25 that means day 29 at 6
        // o'clock.
        const COleDateTime back(c.date);
        EXPECT_EQ(back.GetYear(), c.y);
        EXPECT_EQ(back.GetMonth(), c.mo);
        EXPECT_EQ(back.GetDay(), c.d);
        EXPECT_EQ(back.GetHour(), c.h);
    }
}

TEST_F(TimeTest, OleDateTimeRejectsImpossibleDates)
{
    struct Case {
        int y, mo, d, h, mi, s;
    };
    // Years 99 and 10000 lie just outside the range accepted above; the other rows break one field
    // each, such as 29 February in a common year or hour 24.
    const Case cases[] = {{2023, 2, 29, 0, 0, 0}, {99, 1, 1, 0, 0, 0},    {10000, 1, 1, 0, 0, 0},
                          {2024, 4, 31, 0, 0, 0}, {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}};
    for (const Case& c : cases) {
        COleDateTime dt;
        // A refused date returns 1 and also marks the object, so the status, the field getters and
        // Format all report the error afterwards.
        EXPECT_EQ(dt.SetDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s), 1) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(dt.GetStatus(), COleDateTime::invalid);
        EXPECT_EQ(dt.GetYear(), AFX_OLE_DATETIME_ERROR);
        EXPECT_EQ(dt.Format(), "Invalid DateTime");
    }
}

TEST_F(TimeTest, OleDateTimeArithmeticAcrossDayZero)
{
    const COleDateTime before(1899, 12, 29, 23, 0, 0);
    // The stored number cannot simply be added to. 23:00 on the 29th is about -1.9583; adding 2/24
    // gives -1.875, which reads as 21:00 on the same day. The sum has to be made on a continuous
    // time line to reach 01:00 on the 30th.
    const COleDateTime after = before + COleDateTimeSpan(0, 2, 0, 0);
    EXPECT_EQ(after.GetDay(), 30);
    EXPECT_EQ(after.GetHour(), 1);
    const COleDateTimeSpan span = after - before;
    EXPECT_EQ(span.GetTotalSeconds(), 7200.0);
    EXPECT_EQ(span.GetHours(), 2);
    EXPECT_TRUE(before < after);

    const COleDateTime early(1899, 12, 29, 6, 0, 0); // -1.25
    const COleDateTime late(1899, 12, 29, 18, 0, 0); // -1.75, yet later in time
    // Comparing the raw numbers would put -1.75 before -1.25 and reverse the order.
    EXPECT_TRUE(early < late);
    EXPECT_EQ((late - early).GetHours(), 12);
    EXPECT_EQ(COleDateTimeSpan(1, 2, 3, 4).Format("%D:%H:%M:%S"), "1:02:03:04");
}

TEST_F(TimeTest, OleDateTimeParsesCommonForms)
{
    struct Case {
        const char* text;
        bool ok;
        int y, mo, d, h, mi, s;
    };
    // Two-digit years fall into different centuries: 24 becomes 2024 and 75 becomes 1975. A text
    // with a time alone lands on day 0, 1899-12-30, and 12:30 am is hour 0. Trailing text, or PM
    // after an hour above 12, makes the whole text fail.
    const Case cases[] = {
        {"2024-03-15 14:05:09", true, 2024, 3, 15, 14, 5, 9},
        {"2024-03-15T14:05", true, 2024, 3, 15, 14, 5, 0},
        {"  03/15/2024  ", true, 2024, 3, 15, 0, 0, 0},
        {"3/5/24", true, 2024, 3, 5, 0, 0, 0},
        {"3/5/75", true, 1975, 3, 5, 0, 0, 0},
        {"3/15/2024 2:05 PM", true, 2024, 3, 15, 14, 5, 0},
        {"12:30 am", true, 1899, 12, 30, 0, 30, 0},
        {"2024-02-30", false, 0, 0, 0, 0, 0, 0},
        {"2024-03-15 x", false, 0, 0, 0, 0, 0, 0},
        {"13:00 PM", false, 0, 0, 0, 0, 0, 0},
        {"yesterday", false, 0, 0, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Starts from a valid date, so a failed parse is seen to change the status to invalid and
        // not to leave the old value standing.
        COleDateTime dt(2000, 1, 1, 0, 0, 0);
        EXPECT_EQ(dt.ParseDateTime(c.text), c.ok) << '"' << c.text << '"';
        if (!c.ok) {
            EXPECT_EQ(dt.GetStatus(), COleDateTime::invalid) << c.text;
            continue;
        }
        EXPECT_EQ(dt.GetYear(), c.y) << c.text;
        EXPECT_EQ(dt.GetMonth(), c.mo) << c.text;
        EXPECT_EQ(dt.GetDay(), c.d) << c.text;
        EXPECT_EQ(dt.GetHour(), c.h) << c.text;
        EXPECT_EQ(dt.GetMinute(), c.mi) << c.text;
        EXPECT_EQ(dt.GetSecond(), c.s) << c.text;
    }
    COleDateTime dateOnly;
    // The flag drops the time even though the text holds one, so 14:05 becomes midnight.
    EXPECT_TRUE(dateOnly.ParseDateTime("2024-03-15 14:05", VAR_DATEVALUEONLY));
    EXPECT_EQ(dateOnly.GetHour(), 0);
}

TEST_F(TimeTest, OleDateTimeFormats)
{
    EXPECT_EQ(COleDateTime(2024, 3, 5, 14, 5, 9).Format(), "3/5/2024 2:05:09 PM");
    // At exactly midnight the default format leaves the time out.
    EXPECT_EQ(COleDateTime(2024, 3, 5, 0, 0, 0).Format(), "3/5/2024");
    EXPECT_EQ(COleDateTime(1899, 12, 30, 0, 0, 30).Format(), "12:00:30 AM");
    EXPECT_EQ(COleDateTime().Format(), "12:00:00 AM"); // day 0 shows only its time
    EXPECT_EQ(COleDateTime(2024, 3, 5, 14, 5, 9).Format(VAR_DATEVALUEONLY), "3/5/2024");
    EXPECT_EQ(COleDateTime(2024, 3, 5, 14, 5, 9).Format(VAR_TIMEVALUEONLY), "2:05:09 PM");
    EXPECT_EQ(COleDateTime(2024, 3, 5, 14, 5, 9).Format("%Y-%m-%d %H:%M:%S %a"), "2024-03-05 14:05:09 Tue");
    COleDateTime nullDate;
    // A null date formats as empty text, unlike an invalid one, which gives "Invalid DateTime".
    nullDate.SetStatus(COleDateTime::null);
    EXPECT_EQ(nullDate.Format(), "");
}
