// String resources: LoadStringA, AfxLoadString and the CString members that
// load through the resource chain.
#include "reschain.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

namespace {

using res_internal::Lookup;

// Fills text and leaves the last error alone when the string is found. Any failure other than a
// bad handle is reported as a missing name.
Lookup LoadResourceString(HINSTANCE hInst, UINT nID, std::string& text)
{
    const Lookup result = res_internal::CopyResource(hInst, RT_STRING, nID, text);
    if (result != Lookup::Found)
        SetLastError(result == Lookup::BadHandle ? ERROR_INVALID_HANDLE : ERROR_RESOURCE_NAME_NOT_FOUND);
    return result;
}

// Keeps text in a CString whole, embedded NULs included.
void Assign(CString& target, const std::string& text)
{
    target = CString(text.data(), static_cast<int>(text.size()));
}

} // namespace

// Returns the bytes copied without the terminator. An empty string also gives 0, so 0 alone does
// not prove a failure.
int LoadStringA(HINSTANCE hInst, UINT nID, char* buf, int cchMax)
{
    if (buf == nullptr || cchMax <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string text;
    if (LoadResourceString(hInst, nID, text) != Lookup::Found) {
        buf[0] = '\0';
        return 0;
    }
    // With cchMax 4 and "a€b", n starts at 3, inside the three-byte euro sign, and steps back to
    // 1: the buffer gets "a".
    std::size_t n = std::min(text.size(), static_cast<std::size_t>(cchMax - 1));
    // Cut before a UTF-8 character that does not fit whole.
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
    return static_cast<int>(n);
}

BOOL AfxLoadString(UINT nID, CString& rString)
{
    std::string text;
    if (LoadResourceString(nullptr, nID, text) != Lookup::Found) {
        rString.Empty();
        return FALSE;
    }
    Assign(rString, text);
    return TRUE;
}

int AfxLoadString(UINT nID, char* pszBuf, UINT nMaxBuf)
{
    // Without the clamp 0xFFFFFFFF would turn into -1 and be refused as an invalid size. A size of
    // 0 is still refused.
    const int cchMax = static_cast<int>(std::min<UINT>(nMaxBuf, 0x7FFFFFFF));
    return LoadStringA(nullptr, nID, pszBuf, cchMax);
}

BOOL CString::LoadString(UINT nID)
{
    return AfxLoadString(nID, *this);
}

// Searches with the caller's handle where the other overload passes null; a failed load empties
// the string here too.
BOOL CString::LoadString(HINSTANCE hInstance, UINT nID)
{
    std::string text;
    if (LoadResourceString(hInstance, nID, text) != Lookup::Found) {
        Empty();
        return FALSE;
    }
    Assign(*this, text);
    return TRUE;
}

void CString::Format(UINT nFormatID, ...)
{
    // Stays empty when the load fails, so FormatV then gets an empty format.
    CString format;
    format.LoadString(nFormatID);
    va_list args;
    va_start(args, nFormatID);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatMessage(UINT nFormatID, ...)
{
    CString format;
    format.LoadString(nFormatID);
    va_list args;
    va_start(args, nFormatID);
    FormatMessageV(format, args);
    va_end(args);
}
