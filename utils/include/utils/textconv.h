// Conversions between the native code page, UTF-8 and UTF-16 (WCHAR). Sources
// are taken up to their NUL terminator; characters the native code page cannot
// hold become its replacement character. No conversion fails: invalid or empty
// input gives an empty (or partly replaced) result.
#pragma once

#include <utilscore/utilscore_export.h>
#include <afx/cstring.h>
#include <win/wintypes.h>

// Native text to UTF-8.
UTILSCORE_EXPORT CString NativeToUTF8(const CString& strNative);
// Native text to a NUL-terminated UTF-16 buffer from new WCHAR[]; the caller frees it with delete[].
UTILSCORE_EXPORT WCHAR* NativeToUCS2(const CString& strNative);
// NUL-terminated UTF-16 text to native text; null gives an empty text.
UTILSCORE_EXPORT CString UCS2ToNative(const WCHAR* pwszText);
// UTF-8 text to native text.
UTILSCORE_EXPORT CString UTF8ToNative(const CString& strUTF8);
// UTF-8 text to a NUL-terminated UTF-16 buffer from new WCHAR[]; the caller frees it with delete[].
UTILSCORE_EXPORT WCHAR* UTF8ToUCS2(const CString& strUTF8);
// NUL-terminated UTF-16 text to UTF-8; null gives an empty text.
UTILSCORE_EXPORT CString UCS2ToUTF8(const WCHAR* pwszText);
