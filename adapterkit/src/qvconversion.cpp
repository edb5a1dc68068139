/*
 * Converts text between the native code page, UTF-8 and UTF-16. The append functions do the work
 * on strings and report failure as false; the from functions wrap them for C-style text and return
 * newly allocated results, or null on failure. Native to UTF-8 and back goes through UTF-16. Two
 * further functions map single bytes to UTF-8 and back without looking at the code page.
 */
#include <adapterkit/qvconversion.h>

#include "akinternal.h"

#include <win/codepage.h>
#include <win/utf.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Native text on this system is in the codeset of the user's locale, which
// the platform's OEM code page names (UTF-8 for a UTF-8 locale).
unsigned NativeCodePage()
{
    return GetOEMCP() == CP_UTF8 ? CP_UTF8 : CP_OEMCP;
}

} // namespace

// Ill-formed input becomes U+FFFD (one for each maximal ill-formed
// subsequence) and the conversion goes on, so these never fail.
bool QvConversion::appendUTF8AsUTF16(const char* text, size_t length, std::u16string& out)
{
    utf::Utf8ToUtf16(std::string_view(text, length), out);
    return true;
}

bool QvConversion::appendUTF16AsUTF8(const char16_t* text, size_t length, std::string& out)
{
    utf::Utf16ToUtf8(std::u16string_view(text, length), out);
    return true;
}

// The encoding name is only stored as a private copy; the code page comes from the system and not
// from this name.
QvConversion::QvConversion(const char* encoding) : m_codePage(NativeCodePage()), m_encoding(akStrDup(encoding)) {}

QvConversion::QvConversion(const QvConversion& other)
    : m_codePage(other.m_codePage),
      m_encoding(akStrDup(other.m_encoding))
{}

QvConversion& QvConversion::operator=(const QvConversion& other)
{
    // Without this check a self-assignment would free the name and then copy from the freed text.
    if (this != &other) {
        akFreeText(m_encoding);
        m_encoding = akStrDup(other.m_encoding);
        m_codePage = other.m_codePage;
    }
    return *this;
}

QvConversion::~QvConversion()
{
    akFreeText(m_encoding);
}

bool QvConversion::appendNativeAsUTF16(const char* text, size_t length, std::u16string& out) const
{
    // MultiByteToWideChar treats a length of 0 as an error, so empty text has to succeed here.
    if (length == 0)
        return true;
    if (m_codePage == CP_UTF8)
        return appendUTF8AsUTF16(text, length, out);
    // The system call takes an int. A larger length would change its value in the cast, and -1
    // would even mean text up to its terminator.
    if (length > static_cast<size_t>(INT32_MAX))
        return false;
    // The first call only measures; the second one writes into the space added for it.
    const int n = MultiByteToWideChar(m_codePage, 0, text, static_cast<int>(length), nullptr, 0);
    if (n <= 0)
        return false;
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(n));
    if (MultiByteToWideChar(m_codePage, 0, text, static_cast<int>(length), out.data() + at, n) != n) {
        // Cuts the string back to its old length, so a failed call leaves the caller's text as it
        // was.
        out.resize(at);
        return false;
    }
    return true;
}

bool QvConversion::appendUTF16AsNative(const char16_t* text, size_t length, std::string& out) const
{
    if (length == 0)
        return true;
    if (m_codePage == CP_UTF8)
        return appendUTF16AsUTF8(text, length, out);
    if (length > static_cast<size_t>(INT32_MAX))
        return false;
    const int n = WideCharToMultiByte(m_codePage, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return false;
    // The output is appended after what the string already holds, hence the offset on the second
    // call.
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(n));
    if (WideCharToMultiByte(m_codePage, 0, text, static_cast<int>(length), out.data() + at, n, nullptr, nullptr) != n) {
        out.resize(at);
        return false;
    }
    return true;
}

char16_t* QvConversion::fromNativeToUTF16(JNIEnv_*, const char* text, int& length) const
{
    if (!text || !*text) {
        length = 0;
        return nullptr;
    }
    // A negative length means the whole text; otherwise the shorter of the two counts, so 10 with
    // "abc" converts 3 bytes. The text needs a terminator in either case, because strlen runs on
    // it.
    const size_t bytes = length < 0 ? std::strlen(text) : std::min(static_cast<size_t>(length), std::strlen(text));
    std::u16string out;
    if (!appendNativeAsUTF16(text, bytes, out)) {
        length = 0;
        return nullptr;
    }
    // The array is zero-filled, so the extra unit is the terminator; length does not count it. The
    // caller owns the array and frees it with delete[].
    auto result = std::make_unique<char16_t[]>(out.size() + 1);
    std::copy(out.begin(), out.end(), result.get());
    length = static_cast<int>(out.size());
    return result.release();
}

char* QvConversion::fromUTF16ToNative(JNIEnv_*, const char16_t* text, int& length) const
{
    if (!text || !*text) {
        length = 0;
        return nullptr;
    }
    // Counted by hand in 16-bit units. With a length given, the count stops there, so the text
    // needs no terminator within that length.
    size_t units = 0;
    if (length < 0) {
        while (text[units])
            ++units;
    } else {
        // A given length never reaches past the text's terminator.
        while (units < static_cast<size_t>(length) && text[units])
            ++units;
    }
    std::string out;
    if (!appendUTF16AsNative(text, units, out)) {
        length = 0;
        return nullptr;
    }
    length = static_cast<int>(out.size());
    return akStrDup(out.data(), static_cast<int>(out.size()));
}

char* QvConversion::fromNativeToUTF8(JNIEnv_*, const char* text) const
{
    if (!text || !*text)
        return nullptr;
    std::u16string wide;
    std::string out;
    // Null means failure as well as empty input; the caller cannot tell the two apart from the
    // result.
    if (!appendNativeAsUTF16(text, std::strlen(text), wide) || !appendUTF16AsUTF8(wide.data(), wide.size(), out))
        return nullptr;
    return akStrDup(out.data(), static_cast<int>(out.size()));
}

char* QvConversion::fromUTF8ToNative(JNIEnv_*, const char* text) const
{
    if (!text || !*text)
        return nullptr;
    std::u16string wide;
    std::string out;
    if (!appendUTF8AsUTF16(text, std::strlen(text), wide) || !appendUTF16AsNative(wide.data(), wide.size(), out))
        return nullptr;
    return akStrDup(out.data(), static_cast<int>(out.size()));
}

char* QvConversion::fromEightBitCharToUTF8(const char* text)
{
    if (!text)
        return nullptr;
    std::string out;
    for (const char* p = text; *p; ++p) {
        const auto b = static_cast<unsigned char>(*p);
        if (b >= 0x80) {
            // A byte from 0x80 up becomes two: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 =
            // 0xA9.
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        } else {
            out.push_back(*p);
        }
    }
    return akStrDup(out.data(), static_cast<int>(out.size()));
}

char* QvConversion::fromUTF8ToEightBitChar(const char* text)
{
    if (!text)
        return nullptr;
    std::string out;
    for (const char* p = text; *p; ++p) {
        const auto b = static_cast<unsigned char>(*p);
        // A lead byte takes the next byte along; a lead byte at the very end stays as it is.
        if ((b & 0x80) && p[1]) {
            const auto c = static_cast<unsigned char>(*++p);
            // The reverse step: for 0xC3 0xA9, the shift leaves 0xC0 in the low byte, and 0xC0 |
            // 0x29 gives 0xE9 back.
            out.push_back(static_cast<char>((b << 6) | (c & 0x3F)));
        } else {
            out.push_back(*p);
        }
    }
    return akStrDup(out.data(), static_cast<int>(out.size()));
}
