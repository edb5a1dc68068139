// Conversions between native texts and xerces' UTF-16 strings. The native
// code page is UTF-8 on every supported system, so that case is converted
// directly; any other code page goes through the platform's code-page layer.
#include "ztxmltext_p.h"

#include <utils/textconv.h>

#include <win/codepage.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace ztxml {

namespace {

bool NativeIsUtf8()
{
    static const bool bUtf8 = GetACP() == CP_UTF8;
    return bUtf8;
}

// Decodes UTF-8; malformed sequences become U+FFFD.
void Utf8ToUtf16(const unsigned char* p, size_t n, std::u16string& out)
{
    out.reserve(out.size() + n);
    size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            out.push_back(static_cast<char16_t>(c));
            ++i;
            continue;
        }
        int nMore = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if ((c & 0xE0) == 0xC0) { nMore = 1; cp = c & 0x1F; minimum = 0x80; }
        else if ((c & 0xF0) == 0xE0) { nMore = 2; cp = c & 0x0F; minimum = 0x800; }
        else if ((c & 0xF8) == 0xF0) { nMore = 3; cp = c & 0x07; minimum = 0x10000; }
        else { out.push_back(u'\uFFFD'); ++i; continue; }
        if (i + static_cast<size_t>(nMore) >= n) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        bool bOk = true;
        for (int k = 1; k <= nMore; ++k) {
            const unsigned char cc = p[i + static_cast<size_t>(k)];
            if ((cc & 0xC0) != 0x80) { bOk = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!bOk || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        i += static_cast<size_t>(nMore) + 1;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
}

} // namespace

std::u16string ToXml(const char* pszText)
{
    std::u16string out;
    if (pszText == nullptr || *pszText == '\0') return out;
    if (NativeIsUtf8()) {
        Utf8ToUtf16(reinterpret_cast<const unsigned char*>(pszText), std::strlen(pszText), out);
        return out;
    }
    std::unique_ptr<WCHAR[]> wide(NativeToUCS2(CString(pszText)));
    if (wide) out = wide.get();
    return out;
}

void AppendUtf8(std::string& out, const XMLCh* p, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        char32_t c = p[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(p[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
}

CString FromXml(const XMLCh* pText)
{
    if (pText == nullptr || *pText == 0) return CString();
    if (NativeIsUtf8()) {
        std::string out;
        size_t n = 0;
        while (pText[n] != 0) ++n;
        out.reserve(n);
        AppendUtf8(out, pText, n);
        return CString(out);
    }
    return UCS2ToNative(pText);
}

} // namespace ztxml
