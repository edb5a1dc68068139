// Microsoft C runtime extras: path splitting, case helpers, number formatting.
#include <win/crt.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Copies s into out (if any), cut to size - 1 chars.
void CopyPart(std::string_view s, char* out, size_t size)
{
    if (!out)
        return;
    // size must be at least 1: size - 1 is unsigned and would wrap for 0. The spare char is for
    // the terminator.
    const size_t n = std::min(s.size(), size - 1);
    if (n > 0)
        std::memcpy(out, s.data(), n);
    out[n] = '\0';
}

int Fold(char c)
{
    return std::tolower(static_cast<unsigned char>(c));
}

char* FormatUnsigned(unsigned long long value, bool negative, char* buffer, int radix)
{
    if (!buffer)
        return buffer;
    // A radix outside 2 to 36 has no digit characters, so the result is an empty string.
    if (radix < 2 || radix > 36) {
        buffer[0] = '\0';
        return buffer;
    }
    // The longest case is 64 binary digits.
    char digits[72];
    size_t n = 0;
    // Digits come out lowest first and are reversed below. Testing at the end lets 0 produce "0"
    // instead of nothing.
    do {
        const auto d = static_cast<int>(value % static_cast<unsigned>(radix));
        digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        value /= static_cast<unsigned>(radix);
    } while (value);
    char* out = buffer;
    if (negative)
        *out++ = '-';
    while (n)
        *out++ = digits[--n];
    *out = '\0';
    return buffer;
}

// Only radix 10 shows a minus sign; other radixes print the bit pattern passed in asUnsigned.
char* FormatSigned(long long value, unsigned long long asUnsigned, char* buffer, int radix)
{
    // Negating as unsigned also works for the lowest long long, whose positive counterpart does
    // not fit the signed type.
    if (radix == 10 && value < 0)
        return FormatUnsigned(0ULL - static_cast<unsigned long long>(value), true, buffer, radix);
    return FormatUnsigned(asUnsigned, false, buffer, radix);
}

} // namespace

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext)
{
    const std::string_view p = path ? path : "";
    // There are no drive letters here, so the drive part is always empty.
    CopyPart("", drive, _MAX_DRIVE);
    const size_t slash = p.rfind('/');
    const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    CopyPart(p.substr(0, nameStart), dir, _MAX_DIR);
    const std::string_view name = p.substr(nameStart);
    // Searching only the name keeps dots in folders out of it. "/a.d/b.tar.gz" splits into
    // "/a.d/", "b.tar" and ".gz".
    const size_t dot = name.rfind('.');
    CopyPart(name.substr(0, dot), fname, _MAX_FNAME);
    CopyPart(dot == std::string_view::npos ? std::string_view() : name.substr(dot), ext, _MAX_EXT);
}

void _makepath(char* path, const char*, const char* dir, const char* fname, const char* ext)
{
    std::string out;
    if (dir && *dir) {
        out = dir;
        // A separator is added only where dir lacks one: "/a" and "/a/" both lead to "/a/name".
        if (out.back() != '/' && out.back() != '\\')
            out += '/';
    }
    if (fname)
        out += fname;
    if (ext && *ext) {
        if (*ext != '.')
            out += '.';
        out += ext;
    }
    CopyPart(out, path, _MAX_PATH);
}

int _stricmp(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const int d = Fold(*a) - Fold(*b);
        // The characters are equal by now, so testing one string for its end covers both.
        if (d != 0 || !*a)
            return d;
    }
}

int _strnicmp(const char* a, const char* b, size_t count)
{
    for (; count > 0; --count, ++a, ++b) {
        const int d = Fold(*a) - Fold(*b);
        if (d != 0 || !*a)
            return d;
    }
    return 0;
}

char* _strlwr(char* s)
{
    // Changes ASCII letters only, whatever the locale, unlike Fold. A null string is returned as
    // it is.
    for (char* p = s; p && *p; ++p) {
        if (*p >= 'A' && *p <= 'Z')
            *p = static_cast<char>(*p - 'A' + 'a');
    }
    return s;
}

char* _strupr(char* s)
{
    for (char* p = s; p && *p; ++p) {
        if (*p >= 'a' && *p <= 'z')
            *p = static_cast<char>(*p - 'a' + 'A');
    }
    return s;
}

char* _itoa(int value, char* buffer, int radix)
{
    // Converting at int width first keeps -1 in radix 16 at "ffffffff"; widening it directly would
    // give sixteen digits.
    return FormatSigned(value, static_cast<unsigned int>(value), buffer, radix);
}

char* _ltoa(LONG value, char* buffer, int radix)
{
    return FormatSigned(value, static_cast<ULONG>(value), buffer, radix);
}

char* _ultoa(ULONG value, char* buffer, int radix)
{
    return FormatUnsigned(value, false, buffer, radix);
}

int _vsnprintf(char* buffer, size_t count, const char* format, va_list args)
{
    if (count == 0 || !buffer)
        return -1;
    const int n = std::vsnprintf(buffer, count, format, args);
    // A result of exactly count is already cut, as the terminator takes one place: "abcd" with
    // count 4 stores "abc" and returns -1.
    return (n < 0 || static_cast<size_t>(n) >= count) ? -1 : n;
}

int _snprintf(char* buffer, size_t count, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = _vsnprintf(buffer, count, format, args);
    va_end(args);
    return n;
}
