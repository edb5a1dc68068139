// Message box with a printf-formatted text.
#include <utils/afxmessageboxf.h>

#include <afx/msgbox.h>

#include <array>
#include <cstdarg>
#include <cstdio>

namespace {

constexpr size_t kMessageBufferSize = 2048;

} // namespace

int AfxMessageBoxF(UINT nType, const char* pszFormat, ...)
{
    // A buffer per call, so concurrent callers cannot overwrite each other's text;
    // vsnprintf cuts a longer text at 2047 characters.
    std::array<char, kMessageBufferSize> buffer{};
    if (pszFormat != nullptr) {
        va_list args;
        va_start(args, pszFormat);
        std::vsnprintf(buffer.data(), buffer.size(), pszFormat, args);
        va_end(args);
    }
    return AfxMessageBox(buffer.data(), nType);
}
