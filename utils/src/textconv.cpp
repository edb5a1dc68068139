// Conversions between the native code page, UTF-8 and UTF-16. Each conversion
// asks the converter for the size it needs (terminator included), allocates
// exactly that and converts; a failed conversion gives an empty result.
#include <utils/textconv.h>

#include <win/codepage.h>

#include <memory>

namespace {

// A NUL-terminated UTF-16 buffer holding pszText converted from nCodePage.
std::unique_ptr<WCHAR[]> ToWide(UINT nCodePage, const char* pszText)
{
    const int needed = MultiByteToWideChar(nCodePage, 0, pszText, -1, nullptr, 0);
    if (needed <= 0)
        return std::unique_ptr<WCHAR[]>(new WCHAR[1]{0});
    std::unique_ptr<WCHAR[]> wide(new WCHAR[static_cast<size_t>(needed)]());
    if (MultiByteToWideChar(nCodePage, 0, pszText, -1, wide.get(), needed) <= 0)
        wide[0] = 0;
    wide[static_cast<size_t>(needed) - 1] = 0;
    return wide;
}

// pwszText converted to nCodePage; empty for null or unconvertible text.
CString FromWide(UINT nCodePage, const WCHAR* pwszText)
{
    CString result;
    if (pwszText == nullptr)
        return result;
    const int needed = WideCharToMultiByte(nCodePage, 0, pwszText, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return result;
    char* buffer = result.GetBuffer(needed);
    if (WideCharToMultiByte(nCodePage, 0, pwszText, -1, buffer, needed, nullptr, nullptr) <= 0)
        buffer[0] = '\0';
    buffer[needed - 1] = '\0';
    result.ReleaseBuffer(); // length up to the terminator
    return result;
}

} // namespace

CString NativeToUTF8(const CString& strNative)
{
    return FromWide(CP_UTF8, ToWide(CP_ACP, strNative).get());
}

WCHAR* NativeToUCS2(const CString& strNative)
{
    return ToWide(CP_ACP, strNative).release();
}

CString UCS2ToNative(const WCHAR* pwszText)
{
    return FromWide(CP_ACP, pwszText);
}

CString UTF8ToNative(const CString& strUTF8)
{
    return FromWide(CP_ACP, ToWide(CP_UTF8, strUTF8).get());
}

WCHAR* UTF8ToUCS2(const CString& strUTF8)
{
    return ToWide(CP_UTF8, strUTF8).release();
}

CString UCS2ToUTF8(const WCHAR* pwszText)
{
    return FromWide(CP_UTF8, pwszText);
}
