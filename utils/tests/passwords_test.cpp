// Stored passwords: the sealed form written now, the older forms still read,
// and the per-user key file that protects them.
#include <utils/utilfunc.h>

#include "passwordcodec.h"
#include "profiletestutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include <sys/stat.h>

namespace {

using profiletest::LegacyText;

bool AllDigits(const CString& s)
{
    // An empty string also passes, since all_of is true for no elements. A caller that needs
    // digits to be present has to check the length itself.
    return std::all_of(s.str().begin(), s.str().end(), [](char c) { return c >= '0' && c <= '9'; });
}

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(0, ::stat(path.c_str(), &st)) << path;
    // The mask keeps the permission bits and drops the file type, so a regular file's 0100600
    // becomes 0600.
    return st.st_mode & 07777;
}

} // namespace

TEST(StoredPassword, SealedFormIsDigitsAndRoundTrips)
{
    // The list covers an empty password, one just under the 12-character limit, UTF-8 bytes and
    // one of digits only. The UTF-8 literal is split because a "c" right after \xA9 would be read
    // as part of the hex escape.
    const char* passwords[] = {"",
                               "a",
                               "exactly11ch",
                               "a much longer pass phrase with blanks",
                               ("sp\xC3\xA9"
                                "cial;,=\"'"),
                               "0123456789012345"};
    for (const char* pw : passwords) {
        SCOPED_TRACE(pw);
        const CString sealed = CUtilFunc::encode_string(pw);
        // Stored text shorter than 12 characters is read as a plain password, so a sealed text
        // must never be that short. The leading "00" marks the sealed form.
        ASSERT_GE(sealed.GetLength(), 12);
        EXPECT_EQ(0, sealed.Find("00"));
        EXPECT_TRUE(AllDigits(sealed));
        // An empty password is found in every string, so the search is skipped for it.
        EXPECT_EQ(std::string::npos, *pw ? sealed.str().find(pw) : std::string::npos);
        CString back = "junk";
        EXPECT_TRUE(CUtilFunc::decode_string(sealed, back));
        EXPECT_EQ(CString(pw), back);
    }
}

TEST(StoredPassword, SamePasswordSealsDifferentlyEachTime)
{
    // Equal passwords give different stored texts, so comparing those texts does not tell whether
    // the passwords match. They have to be decoded first.
    EXPECT_NE(CUtilFunc::encode_string("secret"), CUtilFunc::encode_string("secret"));
}

TEST(StoredPassword, TamperedSealedTextIsRejected)
{
    const std::string sealed = CUtilFunc::encode_string("secret").str();
    // After the "00" mark each byte is a group of three digits, up to 255. The last case has 20
    // groups of 111, all well formed, so only its length can cause the refusal.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"last digit changed", sealed.substr(0, sealed.size() - 1) + (sealed.back() == '0' ? "1" : "0")},
        {"one group missing", sealed.substr(0, sealed.size() - 3)},
        {"length not whole groups", sealed.substr(0, sealed.size() - 1)},
        {"group above 255", sealed.substr(0, sealed.size() - 3) + "999"},
        {"too short for a nonce", "00" + std::string(60, '1')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The output starts as junk to show that a failed decode empties it rather than leaving
        // the old text.
        CString out = "junk";
        EXPECT_FALSE(CUtilFunc::decode_string(c.text.c_str(), out));
        EXPECT_TRUE(out.IsEmpty());
    }
}

TEST(StoredPassword, OlderFormsAreStillRead)
{
    // Length decides first: 11 characters are plain even when all are digits, while from 12 on the
    // text must be a valid coded form or it is refused. Up to nine filler digits may follow a
    // legacy text, so nine plus the added "0" are one too many.
    struct Case {
        std::string stored;
        bool ok;
        const char* password;
    } cases[] = {
        {"", true, ""},
        {"eleven char", true, "eleven char"}, // shorter than 12: plain
        {"12345678901", true, "12345678901"}, // plain even when all digits
        {LegacyText("secret", 10, 0), true, "secret"},
        {LegacyText("secret", 57, 9), true, "secret"},
        {LegacyText("", 99, 4), true, ""},
        {LegacyText("a longer legacy password!", 42, 3), true, "a longer legacy password!"},
        {"twelve chars", false, ""},                    // 12 or more, not digits
        {"123456789012345", false, ""},                 // digits that are no legacy text
        {LegacyText("secret", 57, 9) + "0", false, ""}, // ten filler digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        CString out = "junk";
        EXPECT_EQ(c.ok, CUtilFunc::decode_string(c.stored.c_str(), out));
        EXPECT_EQ(CString(c.password), out);
    }
}

TEST(StoredPassword, LegacyChecksumCatchesAChangedDigit)
{
    std::string text = LegacyText("secret", 33, 2);
    // The last two digits are filler, so the index counts back past them to reach a digit that the
    // checksum covers.
    text[text.size() - 4] = text[text.size() - 4] == '0' ? '1' : '0'; // last password byte
    CString out;
    EXPECT_FALSE(CUtilFunc::decode_string(text.c_str(), out));
}

TEST(StoredPassword, KeyFileIsPrivateAndOthersReadableKeyIsRefused)
{
    // Sealing comes first because it makes sure the key file and its folder exist before their
    // modes are read.
    const CString sealed = CUtilFunc::encode_string("secret");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(nullptr, config) << "ctest gives every test program its own config folder";
    const std::string key = std::string(config) + "/Orrisant/secret.key";
    const std::string folder = key.substr(0, key.rfind('/'));
    EXPECT_EQ(0600u, ModeOf(key));
    EXPECT_EQ(0700u, ModeOf(folder));

    // Mode 0644 lets the group and others read the key. From then on both directions must refuse,
    // decoding with FALSE and an empty output, sealing with an empty text.
    ASSERT_EQ(0, ::chmod(key.c_str(), 0644));
    CString out = "junk";
    EXPECT_FALSE(CUtilFunc::decode_string(sealed, out));
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_TRUE(CUtilFunc::encode_string("secret").IsEmpty()) << "must not seal with an exposed key";

    // Restoring the mode makes the old sealed text readable again, which also shows that the
    // refused calls did not replace the key. Later tests in the same program need the key as well.
    ASSERT_EQ(0, ::chmod(key.c_str(), 0600));
    EXPECT_TRUE(CUtilFunc::decode_string(sealed, out));
    EXPECT_EQ(CString("secret"), out);
}
