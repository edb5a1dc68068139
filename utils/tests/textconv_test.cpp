// The six text conversions between native text, UTF-8 and UTF-16.
#include <utils/textconv.h>

#include <win/codepage.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// One text in both encodings, so a case is the input in one direction and the expected result in
// the other. The converters receive a bare pointer, so a case must not hold an embedded NUL.
struct Unicode {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// The UTF-8 literal is split before the e because a hex escape swallows any hex digits after it:
// \x9fe would be read as one number. The clef is U+1D11E: less 0x10000 that is 0xD11E, whose upper
// ten bits 0x34 and lower ten bits 0x11E give the surrogates D834 and DD1E.
const Unicode kCases[] = {
    {"ascii", "Hello, world", u"Hello, world"},
    {"latin and euro",
     "Gr\xc3\xbc\xc3\x9f"
     "e \xe2\x82\xac",
     u"Gr\u00fc\u00dfe \u20ac"},
    {"outside the BMP", "clef \xf0\x9d\x84\x9e!", u"clef \xd834\xdd1e!"},
    {"empty", "", u""},
};

std::string Str(const CString& s)
{
    // Copying by length keeps a stray NUL inside the result visible to the comparison.
    return std::string(s.GetString(), static_cast<size_t>(s.GetLength()));
}

// Takes a heap buffer of the conversions and frees it with delete[].
std::u16string Take(WCHAR* p)
{
    std::unique_ptr<WCHAR[]> owned(p);
    EXPECT_NE(p, nullptr);
    return p != nullptr ? std::u16string(p) : std::u16string();
}

// Pins the native code page for a test and restores the default afterwards.
class NativeCodePage : public ::testing::Test {
protected:
    void Use(const char* iconvName) { ASSERT_TRUE(AfxSetNativeCodePage(iconvName)); }
    // Runs after a failed assertion too, so a pinned code page does not leak into later tests.
    void TearDown() override { AfxSetNativeCodePage(nullptr); }
};

} // namespace

TEST(TextConv, UnicodeConversionsAgreeOnEveryCase)
{
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Take(UTF8ToUCS2(c.utf8.c_str())), c.utf16);
        EXPECT_EQ(Str(UCS2ToUTF8(c.utf16.c_str())), c.utf8);
    }
}

using TextConvUtf8Native = NativeCodePage;

TEST_F(TextConvUtf8Native, NativeConversionsWithAUtf8CodePage)
{
    Use("UTF-8");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Take(NativeToUCS2(c.utf8.c_str())), c.utf16);
        EXPECT_EQ(Str(UCS2ToNative(c.utf16.c_str())), c.utf8);
        // With UTF-8 as the native encoding this conversion must change nothing.
        EXPECT_EQ(Str(NativeToUTF8(c.utf8.c_str())), c.utf8);
        EXPECT_EQ(Str(UTF8ToNative(c.utf8.c_str())), c.utf8);
    }
}

using TextConvLatin1Native = NativeCodePage;

TEST_F(TextConvLatin1Native, NativeTextAbove127RoundTripsThroughUtf8)
{
    Use("ISO-8859-1");
    const std::string native = "Gr\xfc\xdf"
                               "e, \xe9t\xe9 \xff";
    const CString utf8 = NativeToUTF8(native.c_str());
    // A Latin-1 byte is its own code point: 0xFC is U+00FC, which UTF-8 spreads over two bytes, C3
    // BC.
    EXPECT_EQ(Str(utf8), "Gr\xc3\xbc\xc3\x9f"
                         "e, \xc3\xa9t\xc3\xa9 \xc3\xbf");
    EXPECT_EQ(Str(UTF8ToNative(utf8)), native);

    EXPECT_EQ(Take(NativeToUCS2(native.c_str())), u"Gr\u00fc\u00dfe, \u00e9t\u00e9 \u00ff");
    EXPECT_EQ(Str(UCS2ToNative(u"\u00fc")), "\xfc");
}

TEST_F(TextConvLatin1Native, CharactersTheCodePageLacksAreReplaced)
{
    Use("ISO-8859-1");
    // The three bytes of the euro sign are one character, so one question mark replaces them, not
    // three.
    EXPECT_EQ(Str(UTF8ToNative("5 \xe2\x82\xac")), "5 ?");
    EXPECT_EQ(Str(UCS2ToNative(u"a\u20acb")), "a?b");
}

TEST(TextConv, InvalidInputNeverFails)
{
    // Bad UTF-8 sequences become U+FFFD; the text around them survives.
    EXPECT_EQ(Take(UTF8ToUCS2("ab\xff"
                              "cd")),
              u"ab\ufffdcd");
    EXPECT_EQ(Take(UTF8ToUCS2("abc\xe2\x82")), std::u16string(u"abc\ufffd"));
    const std::u16string truncated = Take(UTF8ToUCS2("\xc3"));
    // The lead byte stands right before the terminator. Nothing or one replacement is accepted;
    // more would mean that reading went on past the end.
    EXPECT_LE(truncated.size(), 1u);

    // A lone surrogate becomes U+FFFD in UTF-8.
    EXPECT_EQ(Str(UCS2ToUTF8(u"x\xd800y")), "x\xef\xbf\xbdy");

    EXPECT_TRUE(UCS2ToNative(nullptr).IsEmpty());
    EXPECT_TRUE(UCS2ToUTF8(nullptr).IsEmpty());
}
