// Conversions between UTF-8, UTF-16 and code points, shared by every layer
// that meets text in more than one form (the code-page layer, the XML
// documents, the protocol's wide strings). Ill-formed input is replaced by
// U+FFFD, one for each maximal ill-formed subsequence, so the text around a
// bad sequence survives; each function says whether it replaced anything.
#pragma once

#include <platform/platform_export.h>

#include <string>
#include <string_view>

namespace utf {

// Appends the UTF-8 form of one code point; a surrogate or a value above
// U+10FFFF is written as U+FFFD. False when it was replaced.
PLATFORM_EXPORT bool AppendUtf8(std::string& out, char32_t c);

// Appends the UTF-16 form of one code point (a pair above U+FFFF).
PLATFORM_EXPORT void AppendUtf16(std::u16string& out, char32_t c);

// Appends the UTF-16 form of UTF-8 text. False when anything was replaced.
PLATFORM_EXPORT bool Utf8ToUtf16(std::string_view s, std::u16string& out);

// Appends the UTF-8 form of UTF-16 text; surrogate pairs are joined, a lone
// surrogate becomes U+FFFD. False when anything was replaced.
PLATFORM_EXPORT bool Utf16ToUtf8(std::u16string_view s, std::string& out);

} // namespace utf
