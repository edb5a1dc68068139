// Code page conversions: UTF-8 both ways with replacement of bad input,
// a Latin-1 native code page, size queries and buffer limits; the shared
// UTF conversions underneath say when they replaced something.
#include <win/codepage.h>
#include <win/utf.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The first call, with a null buffer, asks for the number of UTF-16 units; the second fills a
// string of exactly that size and must report the same count. The length is passed explicitly, so
// embedded NULs are converted and no terminator is counted. Empty input also ends as "<fail>",
// because a length of zero is an error rather than an empty result.
std::u16string ToWide(UINT cp, const std::string& in, DWORD flags = 0)
{
    const int n = MultiByteToWideChar(cp, flags, in.data(), static_cast<int>(in.size()), nullptr, 0);
    if (n <= 0)
        return u"<fail>";
    std::u16string out(static_cast<size_t>(n), u'\0');
    EXPECT_EQ(n, MultiByteToWideChar(cp, flags, in.data(), static_cast<int>(in.size()), out.data(), n));
    return out;
}

// Same two-step scheme in the other direction. defaultChar and used go to both calls, so used ends
// up as the filling call left it. Both default to null because CP_UTF8 refuses a non-null used.
std::string ToNarrow(UINT cp, const std::u16string& in, LPCSTR defaultChar = nullptr, BOOL* used = nullptr)
{
    const int n = WideCharToMultiByte(cp, 0, in.data(), static_cast<int>(in.size()), nullptr, 0, defaultChar, used);
    if (n <= 0)
        return "<fail>";
    std::string out(static_cast<size_t>(n), '\0');
    EXPECT_EQ(n, WideCharToMultiByte(cp, 0, in.data(), static_cast<int>(in.size()), out.data(), n, defaultChar, used));
    return out;
}

// Keeps the locale variables and the native code page as they were.
class CodePageTest : public ::testing::Test {
protected:
    static constexpr const char* kVars[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    void SetUp() override
    {
        for (size_t i = 0; i < 3; ++i) {
            // The value is copied before unsetenv, since the pointer from getenv may not survive a
            // change to the environment. The optional keeps an unset variable apart from an empty
            // one.
            const char* v = std::getenv(kVars[i]);
            m_saved[i] = v ? std::optional<std::string>(v) : std::nullopt;
            unsetenv(kVars[i]);
        }
        // With the other two variables gone, this value alone decides the native code page, so
        // CP_ACP means UTF-8 until a test changes it.
        setenv("LANG", "en_US.UTF-8", 1);
    }
    void TearDown() override
    {
        // A native code page set by name belongs to the process, not to the fixture. Dropping it
        // here covers a test that stopped at a failed ASSERT before its own reset.
        AfxSetNativeCodePage(nullptr);
        for (size_t i = 0; i < 3; ++i) {
            if (m_saved[i])
                setenv(kVars[i], m_saved[i]->c_str(), 1);
            else
                unsetenv(kVars[i]);
        }
    }
    std::optional<std::string> m_saved[3];
};

TEST_F(CodePageTest, Utf8ToWide)
{
    struct Case {
        const char* what;
        std::string in;
        std::u16string out;
    };
    // A hex escape swallows every hex digit after it, so the literals are split before "e" and
    // "b". The number of replacements follows the valid prefix: E2 82 is a good start cut short
    // and gives one. C0 can never begin a sequence and AF is a stray continuation byte, which
    // gives two. ED allows 80 to 9F as its second byte, so in ED A0 80 the three bytes are
    // replaced one by one.
    const Case cases[] = {
        {"ascii", "hello", u"hello"},
        {"two and three byte forms",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC",
         u"Grüße €"},
        {"outside the BMP", "\xF0\x9D\x84\x9E", u"\U0001D11E"},
        {"bad lead byte",
         "a\xFF"
         "b",
         u"a\uFFFDb"},
        {"cut sequence is one replacement", "\xE2\x82x", u"\uFFFDx"},
        {"overlong form", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"truncated at the end", "ok\xF0\x9D\x84", u"ok\uFFFD"},
        {"embedded NUL kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.out, ToWide(CP_UTF8, c.in));
        EXPECT_EQ(c.out, ToWide(CP_ACP, c.in)); // the native code page is UTF-8 here
    }
    EXPECT_EQ(65001u, GetACP());
}

TEST_F(CodePageTest, SizesTerminatorsAndErrors)
{
    WCHAR buf[8];
    EXPECT_EQ(6, MultiByteToWideChar(CP_UTF8, 0, "hello", -1, nullptr, 0)); // terminator counted
    EXPECT_EQ(6, MultiByteToWideChar(CP_UTF8, 0, "hello", -1, buf, 8));
    // Six units are compared, so the terminator is checked along with the letters.
    EXPECT_EQ(std::u16string(u"hello", 6), std::u16string(buf, 6));
    // Five units would hold the letters but not the terminator, and that already counts as too
    // small.
    EXPECT_EQ(0, MultiByteToWideChar(CP_UTF8, 0, "hello", -1, buf, 5));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
    // With this flag a bad byte fails the whole call instead of turning into U+FFFD.
    EXPECT_EQ(0, MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xFF", 2, buf, 8));
    EXPECT_EQ(static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION), GetLastError());
    EXPECT_EQ(0, MultiByteToWideChar(CP_UTF8, 0, "x", 0, buf, 8));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    EXPECT_EQ(0, MultiByteToWideChar(1200, 0, "x", 1, buf, 8)); // UTF-16 is no multibyte code page

    char out[8];
    // The euro sign takes three bytes in UTF-8 and the terminator one. The next call offers three
    // bytes and must fail.
    EXPECT_EQ(4, WideCharToMultiByte(CP_UTF8, 0, u"\u20AC", -1, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(0, WideCharToMultiByte(CP_UTF8, 0, u"\u20AC", -1, out, 3, nullptr, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
    BOOL used = FALSE;
    // UTF-8 can encode every character, so there is no default character to report. Asking for the
    // flag is an error even for a plain "x".
    EXPECT_EQ(0, WideCharToMultiByte(CP_UTF8, 0, u"x", -1, out, 8, nullptr, &used));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST_F(CodePageTest, WideToUtf8ReplacesLoneSurrogates)
{
    struct Case {
        std::u16string in;
        std::string out;
    };
    const Case cases[] = {
        {u"plain", "plain"},
        {u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {std::u16string(u"a") + char16_t(0xD800) + u"b", "a\xEF\xBF\xBD"
                                                         "b"}, // lone high surrogate
        {std::u16string(1, char16_t(0xDC00)), "\xEF\xBF\xBD"}, // lone low surrogate
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.out, ToNarrow(CP_UTF8, c.in));
    const std::u16string lone(1, char16_t(0xD800));
    // The strict flag already applies to a size query, so a caller learns of the bad unit before
    // allocating anything.
    EXPECT_EQ(0, WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone.data(), 1, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION), GetLastError());
}

TEST_F(CodePageTest, Latin1NativeCodePage)
{
    ASSERT_TRUE(AfxSetNativeCodePage("ISO-8859-1"));
    // GetACP answers 1252, yet CP_ACP and an explicit 1252 still convert differently after this:
    // the euro sign becomes "?" through CP_ACP and 0x80 through 1252.
    EXPECT_EQ(1252u, GetACP());
    BOOL used = FALSE;
    EXPECT_EQ("A\xE9?", ToNarrow(CP_ACP, u"A\u00E9\u20AC", nullptr, &used));
    EXPECT_TRUE(used);
    EXPECT_EQ("A\xE9#", ToNarrow(CP_ACP, u"A\u00E9\u20AC", "#", &used));
    // used may still be TRUE from the conversions above, so this shows that a conversion without
    // replacement clears it.
    EXPECT_EQ("plain", ToNarrow(CP_ACP, u"plain", nullptr, &used));
    EXPECT_FALSE(used);
    EXPECT_EQ("?", ToNarrow(CP_ACP, std::u16string(1, char16_t(0xD800)), nullptr, &used));
    EXPECT_TRUE(used);
    EXPECT_EQ(u"caf\u00E9\u00FF", ToWide(CP_ACP, "caf\xE9\xFF"));
    // Windows-1252 has the euro sign where Latin-1 has a control character.
    EXPECT_EQ("\x80", ToNarrow(1252, u"\u20AC"));
    EXPECT_EQ(u"\u20AC", ToWide(1252, "\x80"));

    // An unknown name is refused and leaves the earlier choice in force. Null then goes back to
    // the environment, which SetUp made UTF-8.
    EXPECT_FALSE(AfxSetNativeCodePage("NO-SUCH-CHARSET"));
    EXPECT_EQ(1252u, GetACP());
    ASSERT_TRUE(AfxSetNativeCodePage(nullptr));
    EXPECT_EQ(65001u, GetACP());
}

TEST_F(CodePageTest, NativeCodePageFromTheEnvironment)
{
    struct Case {
        const char* lang;
        UINT acp;
    };
    // The part after the dot decides, whether spelled "UTF-8" or "utf8", and a modifier such as
    // "@euro" does not disturb it. A locale without a charset, here "C", counts as UTF-8.
    const Case cases[] = {
        {"de_DE.ISO-8859-1", 1252},  {"de_DE.ISO-8859-15@euro", 28605},
        {"ja_JP.eucJP", 20932},      {"ru_RU.KOI8-R", 20866},
        {"en_US.utf8", 65001},       {"C", 65001},
        {"pl_PL.ISO-8859-2", 28592},
    };
    // Nothing is reset between the rounds, so GetACP has to notice the changed variable by itself;
    // a value cached at first use would fail from the second case on.
    for (const Case& c : cases) {
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(c.acp, GetACP()) << c.lang;
    }
    setenv("LANG", "de_DE.ISO-8859-1", 1);
    EXPECT_EQ("\xFC", ToNarrow(CP_ACP, u"\u00FC"));
    setenv("LC_CTYPE", "en_US.UTF-8", 1); // LC_CTYPE comes before LANG
    EXPECT_EQ("\xC3\xBC", ToNarrow(CP_ACP, u"\u00FC"));
    EXPECT_TRUE(IsValidCodePage(1252));
    EXPECT_FALSE(IsValidCodePage(1200));
}

} // namespace

namespace {

TEST(Utf, ConversionsReportReplacements)
{
    std::u16string wide;
    EXPECT_TRUE(utf::Utf8ToUtf16("Gr\xC3\xBC\xC3\x9F"
                                 "e \xF0\x9D\x84\x9E",
                                 wide));
    EXPECT_EQ(u"Grüße \U0001D11E", wide);
    wide.clear();
    // The false result reports a replacement, not a failure: the output is still complete, with
    // one U+FFFD for the cut sequence.
    EXPECT_FALSE(utf::Utf8ToUtf16("a\xE2\x82"
                                  "b",
                                  wide));
    EXPECT_EQ(u"a\uFFFDb", wide);

    std::string narrow = "x"; // appended to, never replaced
    EXPECT_TRUE(utf::Utf16ToUtf8(u"\u00FC\U0001F600", narrow));
    EXPECT_EQ("x\xC3\xBC\xF0\x9F\x98\x80", narrow);
    narrow.clear();
    EXPECT_FALSE(utf::Utf16ToUtf8(std::u16string(1, char16_t(0xDC00)) + u"a", narrow));
    EXPECT_EQ("\xEF\xBF\xBD"
              "a",
              narrow);
    // An ASCII text, one whose first other character follows an ASCII run,
    // and an empty one, each appended after what is there.
    narrow = "x";
    EXPECT_TRUE(utf::Utf16ToUtf8(u"plain", narrow));
    EXPECT_TRUE(utf::Utf16ToUtf8(u"ab\u00FCc", narrow));
    EXPECT_TRUE(utf::Utf16ToUtf8(u"", narrow));
    EXPECT_EQ("xplainab\xC3\xBC"
              "c",
              narrow);

    narrow.clear();
    // 0x10FFFF is the last code point and D800 is a surrogate, so neither value can be encoded.
    // Each call still appends one U+FFFD, which makes the six bytes checked below.
    EXPECT_FALSE(utf::AppendUtf8(narrow, 0x110000));
    EXPECT_FALSE(utf::AppendUtf8(narrow, 0xD800));
    EXPECT_EQ("\xEF\xBF\xBD\xEF\xBF\xBD", narrow);
    wide.clear();
    // Above the BMP a pair is needed: 0x10400 less 0x10000 is 0x400, whose upper ten bits are 1
    // and lower ten 0, giving D801 DC00.
    utf::AppendUtf16(wide, 0x10400);
    EXPECT_EQ(u"\U00010400", wide);
}

} // namespace
