#include <win/utf.h>

namespace utf {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// Reads the code point of a multi-byte sequence that starts at s[i] and
// moves i past it. An ill-formed sequence gives U+FFFD and moves past its
// maximal ill-formed prefix only (at least one byte), so the next character
// is read afresh.
bool DecodeMultiByte(const unsigned char* s, size_t n, size_t& i, char32_t& cp)
{
    const unsigned char b = s[i];
    int need;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        need = 1;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        cp = b & 0x0F;
        if (b == 0xE0)
            lo = 0xA0; // no overlong forms
        else if (b == 0xED)
            hi = 0x9F; // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        cp = b & 0x07;
        if (b == 0xF0)
            lo = 0x90;
        else if (b == 0xF4)
            hi = 0x8F; // nothing above U+10FFFF
    } else {
        cp = kReplacement;
        ++i;
        return false;
    }
    size_t j = i + 1;
    int got = 0;
    for (; got < need && j < n; ++got, ++j) {
        const unsigned char c = s[j];
        if (c < lo || c > hi)
            break;
        lo = 0x80;
        hi = 0xBF;
        cp = (cp << 6) | (c & 0x3F);
    }
    i = j;
    if (got < need) {
        cp = kReplacement; // one replacement for the whole broken sequence
        return false;
    }
    return true;
}

char* PutUtf8(char* o, char32_t c)
{
    if (c < 0x80) {
        *o++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *o++ = static_cast<char>(0xC0 | (c >> 6));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *o++ = static_cast<char>(0xE0 | (c >> 12));
        *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *o++ = static_cast<char>(0xF0 | (c >> 18));
        *o++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return o;
}

bool IsPair(std::u16string_view s, size_t i)
{
    return s[i] >= 0xD800 && s[i] <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF;
}

} // namespace

void AppendUtf16(std::u16string& out, char32_t c)
{
    if (c >= 0x10000) {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(c));
    }
}

bool AppendUtf8(std::string& out, char32_t c)
{
    const bool valid = !IsSurrogate(c) && c <= 0x10FFFF;
    char buf[4];
    out.append(buf, static_cast<size_t>(PutUtf8(buf, valid ? c : kReplacement) - buf));
    return valid;
}

bool Utf8ToUtf16(std::string_view text, std::u16string& out)
{
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    const size_t at = out.size();
    out.resize(at + n); // never more units than bytes
    char16_t* o = out.data() + at;
    bool valid = true;
    size_t i = 0;
    while (i < n) {
        if (s[i] < 0x80) { // the common case, without the decoder's checks
            *o++ = s[i++];
            continue;
        }
        char32_t cp;
        valid &= DecodeMultiByte(s, n, i, cp);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            *o++ = static_cast<char16_t>(cp);
        }
    }
    out.resize(static_cast<size_t>(o - out.data()));
    return valid;
}

bool Utf16ToUtf8(std::u16string_view s, std::string& out)
{
    const size_t at = out.size();
    // An ASCII text (nearly every name and value a document holds) is
    // narrowed in one pass; at its first other character the text is
    // written again below, its exact size counted first.
    {
        out.resize(at + s.size());
        char* o = out.data() + at;
        size_t i = 0;
        for (; i < s.size() && s[i] < 0x80; ++i)
            o[i] = static_cast<char>(s[i]);
        if (i == s.size())
            return true;
        out.resize(at);
    }
    // The exact size first: large texts are then written into memory touched once.
    size_t bytes = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t u = s[i];
        if (u < 0x80) {
            bytes += 1;
        } else if (u < 0x800) {
            bytes += 2;
        } else if (IsPair(s, i)) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3; // a lone surrogate's U+FFFD too
        }
    }
    out.resize(at + bytes);
    char* o = out.data() + at;
    bool valid = true;
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c < 0x80) {
            *o++ = static_cast<char>(c);
            continue;
        }
        if (IsPair(s, i)) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(s[i + 1]) - 0xDC00);
            ++i;
        } else if (IsSurrogate(c)) {
            c = kReplacement;
            valid = false;
        }
        o = PutUtf8(o, c);
    }
    return valid;
}

} // namespace utf
