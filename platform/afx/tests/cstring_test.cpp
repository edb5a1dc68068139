/*
 * Exercises CString by running edits, searches and conversions and comparing the results with
 * literal values. The tests share no state, and each builds its own strings. Several calls inside
 * a test work on the text left by the one before, so the order of statements matters there. Reads
 * through GetBuffer are paired with ReleaseBuffer, which sets the length again after direct
 * writes.
 */
#include <afx/cstring.h>
#include <win/codepage.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(CStringTest, FormatGrowsPastAnyFixedBuffer)
{
    std::string big(5000, 'x');
    CString s;
    s.Format("%s-%d-%.2f", big.c_str(), 42, 1.5);
    // The tail "-42-1.50" is 8 characters, because %.2f prints 1.5 as 1.50.
    EXPECT_EQ(s.GetLength(), 5000 + 8);
    EXPECT_STREQ(s.Right(8), "-42-1.50");
}

TEST(CStringTest, FormatMessageInserts)
{
    struct Case {
        const char* format;
        const char* expected;
    };
    // %0 ends the message, so " ignored" is dropped, and %n becomes CR LF. An insert may be used
    // twice or out of order.
    const Case cases[] = {
        {"%1 and %2", "one and two"},
        {"%2 before %1", "two before one"},
        {"100%% of %1%0 ignored", "100% of one"},
        {"line%nbreak", "line\r\nbreak"},
        {"%1%1", "oneone"},
    };
    for (const Case& c : cases) {
        CString s;
        s.FormatMessage(c.format, "one", "two");
        EXPECT_STREQ(s, c.expected) << c.format;
    }
    CString typed;
    typed.FormatMessage("%2!s! has %1!d! items (%3!5.1f!)", 7, "list", 2.25);
    // 2.25 is an exact tie in binary and rounds to the even digit, 2.2, which width 5 pads with
    // two spaces.
    EXPECT_STREQ(typed, "list has 7 items (  2.2)");
}

TEST(CStringTest, TrimFindMidReplace)
{
    CString s("  \tHello, World \r\n");
    s.Trim();
    EXPECT_STREQ(s, "Hello, World");
    EXPECT_EQ(s.Find(','), 5);
    EXPECT_EQ(s.Find("World"), 7);
    // The search starts at index 5, so it passes over the 'o' at 4 and finds the one at 8.
    EXPECT_EQ(s.Find('o', 5), 8);
    EXPECT_EQ(s.Find('z'), -1);
    EXPECT_EQ(s.Find('H', 100), -1);
    EXPECT_EQ(s.ReverseFind('o'), 8);
    EXPECT_STREQ(s.Mid(7), "World");
    EXPECT_STREQ(s.Mid(7, 100), "World");
    EXPECT_STREQ(s.Mid(100), "");
    EXPECT_STREQ(s.Left(5), "Hello");
    EXPECT_STREQ(s.Right(5), "World");
    EXPECT_EQ(s.Replace("o", "00"), 2);
    EXPECT_STREQ(s, "Hell00, W00rld");
    EXPECT_EQ(s.Replace("", "x"), 0);
    CString t("xxabcxx");
    EXPECT_STREQ(t.Trim('x'), "abc");
    CString u("--==a==--");
    EXPECT_STREQ(u.TrimLeft("-="), "a==--");
    EXPECT_STREQ(u.TrimRight("-="), "a");
}

TEST(CStringTest, CaseAndComparison)
{
    CString s("MiXeD 123");
    EXPECT_STREQ(CString(s).MakeLower(), "mixed 123");
    EXPECT_STREQ(CString(s).MakeUpper(), "MIXED 123");
    EXPECT_EQ(s.CompareNoCase("mixed 123"), 0);
    EXPECT_LT(CString("a").Compare("b"), 0);
    EXPECT_TRUE(CString("abc") == "abc");
    EXPECT_TRUE("abc" == CString("abc"));
    EXPECT_FALSE(CString("abc") != CString("abc"));
}

TEST(CStringTest, GetBufferAndReleaseBuffer)
{
    CString s("keep");
    char* p = s.GetBuffer(64);
    EXPECT_STREQ(p, "keep");
    std::strcpy(p, "written through the buffer");
    // Without an argument the length is taken from the terminator that strcpy wrote.
    s.ReleaseBuffer();
    EXPECT_STREQ(s, "written through the buffer");
    EXPECT_EQ(s.GetLength(), 26);

    p = s.GetBuffer(10);
    p[3] = '\0';
    s.ReleaseBuffer();
    EXPECT_STREQ(s, "wri");

    p = s.GetBufferSetLength(5);
    std::memcpy(p, "abcde", 5);
    // memcpy wrote no terminator, so the length is given: 2 of the 5 characters stay.
    s.ReleaseBuffer(2);
    EXPECT_STREQ(s, "ab");
}

TEST(CStringTest, TokenizeSkipsRunsOfDelimiters)
{
    CString s(";;a;bb;;c;");
    int pos = 0;
    std::string seen;
    // The end shows as pos == -1, not as an empty token, so pos is tested before each token is
    // used.
    for (CString tok = s.Tokenize(";", pos); pos != -1; tok = s.Tokenize(";", pos))
        seen += std::string(tok) + "|";
    EXPECT_EQ(seen, "a|bb|c|");
}

TEST(CStringTest, WideTextConvertsThroughNativeCodePage)
{
    const WCHAR wide[] = {u'G', u'r', 0x00FC, u'\u00DF', u'e', 0};
    CString s(wide);
    // The literal is split because 'e' is a hex digit and would otherwise extend the \x9F escape.
    EXPECT_STREQ(s, "Gr\xC3\xBC\xC3\x9F"
                    "e");
    WCHAR* back = s.AllocSysString();
    EXPECT_EQ(std::u16string(back), std::u16string(wide));
    // The caller owns the returned array.
    delete[] back;
    EXPECT_STREQ(CString(static_cast<const WCHAR*>(nullptr)), "");
    EXPECT_STREQ(CString(static_cast<const char*>(nullptr)), "");
}

TEST(CStringTest, EditingAtTheEdges)
{
    CString s("abc");
    // An index past the end is clamped, so 'd' is appended.
    s.Insert(100, 'd');
    s.Insert(0, "__");
    EXPECT_STREQ(s, "__abcd");
    s.Delete(0, 2);
    // Deleting from beyond the end changes nothing.
    s.Delete(10, 2);
    EXPECT_STREQ(s, "abcd");
    EXPECT_EQ(s.Remove('b'), 1);
    EXPECT_STREQ(s, "acd");
    s.SetAt(5, 'x');
    EXPECT_EQ(s.GetAt(5), '\0');
    s.Truncate(1);
    EXPECT_STREQ(s, "a");
}
