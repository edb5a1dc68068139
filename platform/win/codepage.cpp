// Code page conversions. UTF-8 goes through the shared UTF conversions
// (each maximal ill-formed subsequence becomes one U+FFFD); every other code
// page goes through iconv via UTF-32, with descriptors cached per thread.
#include <win/codepage.h>
#include <win/utf.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <iconv.h>

namespace {

// Converts text between UTF-16 and byte code pages in both directions and works out which code
// page is the native one. CodesetOf turns a page number into an iconv name: an empty name sends
// the call to the shared UTF-8 functions, and nullopt makes it fail. On the iconv route, text
// passes through UTF-32 code points, so decoding and encoding each need just one fixed partner
// format. Results are built in a local string and copied out last, so a call that fails leaves the
// caller's text buffer untouched. The native override is shared by all threads behind a mutex,
// while iconv descriptors belong to one thread each and need no lock.
constexpr char32_t kReplacement = 0xFFFD;

// --- the native code page -------------------------------------------------

std::mutex g_nativeMutex;
// Read and written only with g_nativeMutex held.
std::string g_nativeOverride; // empty: from the environment

// Looks at the override first, then at the locale variables in POSIX order of precedence. The
// first variable that is not empty decides, even when it names no codeset: "de_DE.ISO-8859-1@euro"
// gives "ISO-8859-1", while "C" gives "UTF-8" without a look at the later ones.
std::string NativeCodeset()
{
    {
        // The inner block drops the lock before the environment is read; the returned string is a
        // copy made while the lock is still held.
        std::lock_guard guard(g_nativeMutex);
        if (!g_nativeOverride.empty())
            return g_nativeOverride;
    }
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value)
            continue;
        std::string_view v(value);
        const size_t dot = v.find('.');
        if (dot == std::string_view::npos)
            return "UTF-8";
        std::string_view codeset = v.substr(dot + 1);
        // Without an '@', find gives npos and substr keeps the whole rest.
        codeset = codeset.substr(0, codeset.find('@'));
        return codeset.empty() ? "UTF-8" : std::string(codeset);
    }
    return "UTF-8";
}

// Upper case without '-', '_' and blanks: "iso-8859-1" -> "ISO88591".
std::string Normalize(std::string_view name)
{
    std::string out;
    // The unsigned type matters: toupper is undefined for negative values, which a plain char
    // above 0x7F can have.
    for (unsigned char c : name) {
        if (c != '-' && c != '_' && c != ' ')
            out += static_cast<char>(std::toupper(c));
    }
    return out;
}

bool IsUtf8Name(std::string_view name)
{
    return Normalize(name) == "UTF8";
}

// Maps a codeset name to a Windows number, or 0 when nothing matches. The table goes first, so
// "ISO-8859-1" becomes 1252 and not 28591; the numbered patterns below handle the rest.
UINT WindowsNumberOf(std::string_view codeset)
{
    const std::string n = Normalize(codeset);
    struct Alias {
        const char* name;
        UINT number;
    };
    // Names must be in the form Normalize produces, or they can never match. It keeps dots, so
    // "ANSI_X3.4-1968" is listed as "ANSIX3.41968".
    static const Alias aliases[] = {
        {"UTF8", 65001},      {"UTF7", 65000},
        {"ISO88591", 1252},   {"LATIN1", 1252},
        {"CP819", 1252},      {"WINDOWS1252", 1252},
        {"ISO885913", 28603}, {"ISO885915", 28605},
        {"LATIN9", 28605},    {"SHIFTJIS", 932},
        {"SJIS", 932},        {"WINDOWS31J", 932},
        {"EUCJP", 20932},     {"GBK", 936},
        {"GB2312", 936},      {"EUCCN", 936},
        {"GB18030", 54936},   {"BIG5", 950},
        {"BIG5HKSCS", 950},   {"EUCKR", 949},
        {"UHC", 949},         {"KOI8R", 20866},
        {"KOI8U", 21866},     {"ASCII", 20127},
        {"USASCII", 20127},   {"ANSIX3.41968", 20127},
        {"TIS620", 874},
    };
    for (const Alias& a : aliases) {
        if (n == a.name)
            return a.number;
    }
    // Single-digit parts only: "ISO-8859-2" normalizes to the eight characters "ISO88592" and
    // gives 28590 + 2 = 28592. Parts 13 and 15 come from the table.
    if (n.size() == 8 && n.starts_with("ISO8859") && n[7] >= '2' && n[7] <= '9')
        return 28590 + static_cast<UINT>(n[7] - '0');
    // "windows-1251" and "CP1251" both give 1251. The rest must be all digits, since atoi would
    // quietly stop at the first other character.
    for (std::string_view prefix : {"WINDOWS", "CP"}) {
        if (n.starts_with(prefix) && n.size() > prefix.size() &&
            std::all_of(n.begin() + static_cast<long>(prefix.size()), n.end(),
                        [](unsigned char c) { return std::isdigit(c); }))
            return static_cast<UINT>(std::atoi(n.c_str() + prefix.size()));
    }
    return 0;
}

// The iconv name of a code page; std::nullopt when it is not one we know.
// An empty string stands for UTF-8, which is converted without iconv.
std::optional<std::string> CodesetOf(UINT codePage)
{
    switch (codePage) {
    // All four default pages resolve to the same native codeset, so a changed override affects
    // each of them at once.
    case CP_ACP:
    case CP_OEMCP:
    case CP_MACCP:
    case CP_THREAD_ACP: {
        std::string native = NativeCodeset();
        return IsUtf8Name(native) ? std::string() : native;
    }
    case CP_UTF8: return std::string();
    case CP_UTF7: return std::string("UTF-7");
    case 1200:
    case 1201:
    case 12000:
    case 12001: return std::nullopt; // UTF-16/32 are not multibyte code pages
    case 20127: return std::string("ASCII");
    case 20866: return std::string("KOI8-R");
    case 21866: return std::string("KOI8-U");
    case 20932:
    case 51932: return std::string("EUC-JP");
    case 51949: return std::string("EUC-KR");
    case 936: return std::string("GBK");
    case 950: return std::string("BIG5");
    case 54936: return std::string("GB18030");
    case 10000: return std::string("MACINTOSH");
    case 28603: return std::string("ISO-8859-13");
    case 28605: return std::string("ISO-8859-15");
    default: break;
    }
    // 28592 becomes "ISO-8859-2"; 28603 and 28605 lie outside this range and have their own cases
    // above.
    if (codePage >= 28591 && codePage <= 28599)
        return "ISO-8859-" + std::to_string(codePage - 28590);
    // Not checked here: a number iconv does not know still yields a name, and the failure shows
    // only when Descriptor tries to open it.
    return "CP" + std::to_string(codePage);
}

// --- iconv descriptors, cached per thread -----------------------------------

class IconvCache {
public:
    // The cache is thread_local in Descriptor, so this runs as the thread ends.
    ~IconvCache()
    {
        for (auto& entry : m_descriptors)
            iconv_close(entry.second);
    }
    // A descriptor reset to its initial state, or (iconv_t)-1.
    iconv_t Get(const std::string& to, const std::string& from)
    {
        // The newline keeps the two names apart, so that "AB" + "C" and "A" + "BC" do not share a
        // key.
        const std::string key = to + '\n' + from;
        auto it = m_descriptors.find(key);
        if (it == m_descriptors.end()) {
            iconv_t cd = iconv_open(to.c_str(), from.c_str());
            // A failed open is not stored, so the next request for the same pair tries again.
            if (cd == reinterpret_cast<iconv_t>(-1))
                return cd;
            it = m_descriptors.emplace(key, cd).first;
        }
        // An earlier conversion may have stopped halfway and left shift state behind. Without this
        // reset it would leak into the next text.
        iconv(it->second, nullptr, nullptr, nullptr, nullptr);
        return it->second;
    }

private:
    std::map<std::string, iconv_t> m_descriptors;
};

iconv_t Descriptor(const std::string& to, const std::string& from)
{
    thread_local IconvCache cache;
    return cache.Get(to, from);
}

char32_t ReadUtf32Le(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    // Assembling single bytes works for any host byte order and alignment: AC 20 00 00 reads as
    // U+20AC. The top byte is widened to unsigned first because shifting it by 24 as an int could
    // reach the sign bit.
    return static_cast<char32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
}

void AppendUtf32Le(std::string& out, char32_t c)
{
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>((c >> 8) & 0xFF);
    out += static_cast<char>((c >> 16) & 0xFF);
    out += static_cast<char>((c >> 24) & 0xFF);
}

// --- decoding to code points -------------------------------------------------

bool DecodeIconv(const std::string& codeset, std::string_view s, std::u32string& out, bool& invalid)
{
    iconv_t cd = Descriptor("UTF-32LE", codeset);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    char* in = const_cast<char*>(s.data());
    size_t inLeft = s.size();
    char buf[4096];
    bool flushed = false;
    // Each round fills a fresh buffer. A full buffer (E2BIG) just leads to another round; once the
    // input is used up, a call with null input brings out anything iconv still holds, and only its
    // success ends the loop normally.
    while (!flushed) {
        char* outPtr = buf;
        size_t outLeft = sizeof buf;
        size_t rc;
        if (inLeft > 0) {
            rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        } else {
            rc = iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
            flushed = rc != static_cast<size_t>(-1);
        }
        // This runs before the error check so that characters converted ahead of a bad byte are
        // kept and stand before its replacement.
        for (const char* p = buf; p + 4 <= outPtr; p += 4)
            out += ReadUtf32Le(p);
        if (rc != static_cast<size_t>(-1) || errno == E2BIG)
            continue;
        invalid = true;
        out += kReplacement;
        if (errno == EILSEQ && inLeft > 0) {
            ++in; // skip the offending byte and go on
            --inLeft;
        } else {
            inLeft = 0; // an incomplete sequence at the end
            flushed = true;
        }
    }
    return true;
}

// --- encoding from code points -----------------------------------------------

void DecodeUtf16(std::u16string_view s, std::u32string& out)
{
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            out += 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else {
            out += c; // lone surrogates stay as they are: the encoder decides
        }
    }
}

// Returns false when iconv lacks the codeset or stops for a reason other than an unencodable
// character; out may then hold part of the text. defaultChar is appended as raw bytes, so it must
// already be in the target code page.
bool EncodeIconv(const std::string& codeset, std::u32string_view cps, std::string_view defaultChar, std::string& out,
                 bool& usedDefault)
{
    iconv_t cd = Descriptor(codeset, "UTF-32LE");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    std::string in32;
    in32.reserve(cps.size() * 4);
    for (char32_t c : cps)
        AppendUtf32Le(in32, c);
    char* in = in32.data();
    size_t inLeft = in32.size();
    char buf[4096];
    bool flushed = false;
    while (!flushed) {
        char* outPtr = buf;
        size_t outLeft = sizeof buf;
        size_t rc;
        if (inLeft > 0) {
            rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        } else {
            rc = iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
            flushed = rc != static_cast<size_t>(-1);
        }
        out.append(buf, static_cast<size_t>(outPtr - buf));
        if (rc != static_cast<size_t>(-1) || errno == E2BIG)
            continue;
        // iconv leaves the input pointer at the character it refused. Every code point takes
        // exactly four bytes here, so stepping over four lands on the next one.
        if (errno == EILSEQ && inLeft >= 4) {
            // A character the code page cannot hold (or a lone surrogate).
            out += defaultChar;
            usedDefault = true;
            in += 4;
            inLeft -= 4;
        } else {
            return false;
        }
    }
    return true;
}

int FailConversion(DWORD error)
{
    SetLastError(error);
    return 0;
}

} // namespace

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar)
{
    // -1 is the only negative length allowed and means a terminated string. A null output buffer
    // is fine only when its size is 0, the size query.
    if (!lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
        (cchWideChar > 0 && !lpWideCharStr))
        return FailConversion(ERROR_INVALID_PARAMETER);
    const std::optional<std::string> codeset = CodesetOf(CodePage);
    if (!codeset)
        return FailConversion(ERROR_INVALID_PARAMETER);
    // With -1 the terminator is converted and counted too: "ab" has length 3, and the output ends
    // in a null of its own. With an explicit length none is added.
    const size_t length = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
    const std::string_view input(lpMultiByteStr, length);

    std::u16string wide;
    bool invalid = false;
    if (codeset->empty()) {
        invalid = !utf::Utf8ToUtf16(input, wide);
    } else {
        std::u32string cps;
        if (!DecodeIconv(*codeset, input, cps, invalid))
            return FailConversion(ERROR_INVALID_PARAMETER);
        for (char32_t c : cps)
            utf::AppendUtf16(wide, c);
    }
    // Tested before the size query returns, so a strict caller learns of bad input already when
    // asking for the size.
    if (invalid && (dwFlags & MB_ERR_INVALID_CHARS))
        return FailConversion(ERROR_NO_UNICODE_TRANSLATION);
    if (cchWideChar == 0)
        return static_cast<int>(wide.size());
    if (wide.size() > static_cast<size_t>(cchWideChar))
        return FailConversion(ERROR_INSUFFICIENT_BUFFER);
    std::copy(wide.begin(), wide.end(), lpWideCharStr);
    return static_cast<int>(wide.size());
}

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar)
{
    if (!lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
        (cbMultiByte > 0 && !lpMultiByteStr))
        return FailConversion(ERROR_INVALID_PARAMETER);
    // As on Windows, the UTF code pages take no default character.
    if ((CodePage == CP_UTF8 || CodePage == CP_UTF7) && (lpDefaultChar || lpUsedDefaultChar))
        return FailConversion(ERROR_INVALID_PARAMETER);
    const std::optional<std::string> codeset = CodesetOf(CodePage);
    if (!codeset)
        return FailConversion(ERROR_INVALID_PARAMETER);
    // For -1 this cast gives a huge value, which the next lines replace.
    size_t length = static_cast<size_t>(cchWideChar);
    if (cchWideChar == -1)
        length = std::char_traits<char16_t>::length(lpWideCharStr) + 1;

    const std::u16string_view input(lpWideCharStr, length);
    std::string out;
    bool usedDefault = false;
    if (codeset->empty()) {
        const bool invalid = !utf::Utf16ToUtf8(input, out);
        if (invalid && (dwFlags & WC_ERR_INVALID_CHARS))
            return FailConversion(ERROR_NO_UNICODE_TRANSLATION);
    } else {
        std::u32string cps;
        DecodeUtf16(input, cps);
        // A null or empty default character falls back to "?".
        const std::string_view defaultChar = (lpDefaultChar && *lpDefaultChar) ? lpDefaultChar : "?";
        if (!EncodeIconv(*codeset, cps, defaultChar, out, usedDefault))
            return FailConversion(ERROR_INVALID_PARAMETER);
    }
    // Set before the size checks, so it is filled in for a size query and for a buffer that is too
    // small as well.
    if (lpUsedDefaultChar)
        *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
    if (cbMultiByte == 0)
        return static_cast<int>(out.size());
    if (out.size() > static_cast<size_t>(cbMultiByte))
        return FailConversion(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(lpMultiByteStr, out.data(), out.size());
    return static_cast<int>(out.size());
}

const char* AfxGetNativeCodeset()
{
    // One copy per thread: the override may change between calls.
    thread_local std::string name;
    // The returned pointer is good until the next call on the same thread, which may reallocate
    // the string.
    name = NativeCodeset();
    return name.c_str();
}

UINT GetACP()
{
    // 0 when the native codeset has no known Windows number.
    return WindowsNumberOf(NativeCodeset());
}

UINT GetOEMCP()
{
    return GetACP();
}

BOOL IsValidCodePage(UINT CodePage)
{
    const std::optional<std::string> codeset = CodesetOf(CodePage);
    if (!codeset)
        return FALSE;
    // Opening a descriptor is the actual test; a successful one stays cached for later conversions
    // on this thread.
    return codeset->empty() || Descriptor("UTF-32LE", *codeset) != reinterpret_cast<iconv_t>(-1);
}

BOOL AfxSetNativeCodePage(const char* iconvName)
{
    // The name is tried before the override is touched, so a rejected one leaves the previous
    // setting in force. Null skips the test and returns control to the environment.
    if (iconvName && !IsUtf8Name(iconvName) && Descriptor("UTF-32LE", iconvName) == reinterpret_cast<iconv_t>(-1)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard guard(g_nativeMutex);
    g_nativeOverride = iconvName ? iconvName : "";
    return TRUE;
}
