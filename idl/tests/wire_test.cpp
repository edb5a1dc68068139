// The text bridges between the tools' strings and omniORB's.

#include <idlorb/wire.h>

#include <gtest/gtest.h>

namespace {

TEST(Wire, ANullStringBecomesEmpty)
{
    EXPECT_STREQ(idlorb::inStr(nullptr), "");
    const char* s = "x";
    EXPECT_EQ(idlorb::inStr(s), s);
    EXPECT_EQ(idlorb::toStr(nullptr), "");
    EXPECT_EQ(idlorb::toU16(nullptr), u"");
    EXPECT_EQ(idlorb::toUtf8(nullptr), "");
    CORBA::WString_var empty = idlorb::dupWide(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(empty.in()[0], 0);
}

TEST(Wire, Utf16TextTravelsAsOneWideCharacterPerUnit)
{
    struct Case {
        std::u16string text;
        std::string utf8;
    } cases[] = {
        {u"", ""},
        {u"plain", "plain"},
        {u"\u00e4\u00df", "\xc3\xa4\xc3\x9f"},
        {u"\u65e5\u672c", "\xe6\x97\xa5\xe6\x9c\xac"},
        {u"\U0001F600", "\xf0\x9f\x98\x80"},
        {u"\uFFFF\u0001", "\xef\xbf\xbf\x01"},
    };
    for (const Case& c : cases) {
        CORBA::WString_var w = idlorb::dupWide(c.text);
        // omniORB sends each wide character as one UTF-16 unit.
        size_t n = 0;
        for (const CORBA::WChar* p = w.in(); *p; ++p, ++n)
            EXPECT_LE(static_cast<unsigned long>(*p), 0xFFFFul);
        EXPECT_EQ(n, c.text.size());
        EXPECT_EQ(idlorb::toU16(w.in()), c.text);
        EXPECT_EQ(idlorb::toUtf8(w.in()), c.utf8);
        CORBA::WString_var fromUtf8 = idlorb::dupWideUtf8(c.utf8);
        EXPECT_EQ(idlorb::toU16(fromUtf8.in()), c.text);
        idlorb::InWide in(c.text);
        EXPECT_EQ(idlorb::toU16(in), c.text);
    }
}

TEST(Wire, BrokenInputBecomesTheReplacementCharacter)
{
    struct Case {
        std::string utf8;
        std::u16string text;
    } cases[] = {
        {"\xff", u"\uFFFD"},
        {"a\xc3", u"a\uFFFD"},                   // cut short
        {"\xc0\xaf", u"\uFFFD\uFFFD"},           // overlong
        {"\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"}, // encoded surrogate
    };
    for (const Case& c : cases) {
        CORBA::WString_var w = idlorb::dupWideUtf8(c.utf8);
        EXPECT_EQ(idlorb::toU16(w.in()), c.text);
    }
    // An unpaired surrogate travels as it is and reads back as U+FFFD in UTF-8.
    CORBA::WString_var lone = idlorb::dupWide(std::u16string(1, char16_t(0xD800)));
    EXPECT_EQ(idlorb::toU16(lone.in()), std::u16string(1, char16_t(0xD800)));
    EXPECT_EQ(idlorb::toUtf8(lone.in()), "\xef\xbf\xbd");
    // A 32-bit value (made in this process) is split into its pair.
    CORBA::WChar wide[] = {0x1F600, 0};
    EXPECT_EQ(idlorb::toU16(wide), u"\U0001F600");
}

} // namespace
