// The typed value rules and range texts, as tables.
#include <suitevaluerules/valuerules.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace suite;

// One row of the table below: a type name, the text offered for it and whether CheckTypedValue has
// to accept it.
struct RuleCase {
    const char* type;
    const char* text;
    bool accepted;
};

TEST(SuiteValueRules, TypedValuesAsATable)
{
    // Rows sit in pairs around the edges of a rule: 2147483647 passes and 2147483648 fails, so
    // Integer ends at the signed 32-bit limits. Zero differs by type, as Integer takes "-0" while
    // Float refuses "-0.0".
    const RuleCase cases[] = {
        {"Integer", "0", true},
        {"Integer", "00", true},
        {"Integer", "-0", true}, // accepted like any other zero
        {"Integer", " \t42\t ", true},
        {"Integer", "2147483647", true},
        {"Integer", "-2147483648", true},
        {"Integer", "2147483648", false},
        {"Integer", "-2147483649", false},
        {"Integer", "99999999999999999999", false},
        {"Integer", "0x10", false},
        {"Integer", "12abc", false},
        {"Integer", "+5", false},
        {"Integer", "- 5", false},
        {"Integer", "", false},
        {"Integer", "1 ~ 5", false},
        {"integer", "7", true},
        {"Double", "1.5", true},
        {"Double", " -2.5e3 ", true},
        {"Float", "0.0", true},
        {"Float", "-0.0", false},
        {"Double", "1e999", false},
        {"Double", "inf", false},
        {"Double", "nan", false},
        {"Double", "0x1p3", false},
        {"Double", "1.5x", false},
        {"Double", ".", false},
        {"URL", " HTTP://example.org", true},
        {"URL", "https://a", true},
        {"URL", "ftp://a", false},
        {"URL", "1 ~ 5", false},
        {"String", "", true},
        {"Boolean", "anything", true},
        {"Date", "2026-12-18", true},
        {"Date", "12/18/2026", true},
        {"Date", "not a date", false},
        {"Time", "13:45", true},
        {"Time", "25:99", false},
    };
    for (const RuleCase& c : cases) {
        // Each row gets its own CString, so no row can see what a call did to an earlier one.
        CString text = c.text;
        EXPECT_EQ(CheckTypedValue(c.type, text), c.accepted) << c.type << " '" << c.text << "'";
    }
}

TEST(SuiteValueRules, IntegerValuesAreReadWhole)
{
    // Starts at 1, so the first check passes only if the parser really stores the zero.
    long nValue = 1;
    ASSERT_TRUE(ParseIntegerValue("-0", &nValue));
    EXPECT_EQ(nValue, 0);
    ASSERT_TRUE(ParseIntegerValue("-2147483648", &nValue));
    // Written as a subtraction because 2147483648 alone does not fit a 32-bit long; the minus sign
    // is applied only after the literal is read.
    EXPECT_EQ(nValue, -2147483647L - 1);
    ASSERT_TRUE(ParseIntegerValue(" 2147483647 ", &nValue));
    EXPECT_EQ(nValue, 2147483647L);
}

TEST(SuiteValueRules, DatesAndTimesAreRewrittenInTheLocaleForm)
{
    // Month and day differ, so a swapped order would show as 8/12/2026.
    CString date = "2026-12-08";
    ASSERT_TRUE(NormalizeDateValue(date));
    EXPECT_STREQ(date, "12/8/2026");
    CString time = "13:05";
    ASSERT_TRUE(NormalizeTimeValue(time));
    EXPECT_STREQ(time, "1:05:00 PM");
}

TEST(SuiteValueRules, RangeTextNeedsTheSeparatorAfterTheFirstCharacter)
{
    CString strMin;
    CString strMax;
    // Here the separator " ~ " starts at position 0, which leaves no lower bound; the next text
    // fails for want of the blanks.
    EXPECT_FALSE(SplitRangeText(" ~ 5", strMin, strMax));
    EXPECT_FALSE(SplitRangeText("10~20", strMin, strMax));
    ASSERT_TRUE(SplitRangeText("10 ~ 20", strMin, strMax));
    EXPECT_STREQ(strMin, "10");
    EXPECT_STREQ(strMax, "20");
    EXPECT_STREQ(MakeRangeText("a", "b"), "a ~ b");
    EXPECT_TRUE(IsOrderedType("TIME"));
    EXPECT_FALSE(IsOrderedType("URL"));
}

} // namespace
