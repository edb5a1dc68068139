// Conversions between code pages and UTF-16 (WCHAR) with the Win32
// semantics. The native (ANSI) code page is the codeset of the environment's
// locale (LC_ALL, LC_CTYPE, LANG; UTF-8 when none is named).
#pragma once

#include <platform/platform_export.h>
#include <win/winerror.h>
#include <win/wintypes.h>

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_UTF7 65000
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_COMPOSITECHECK 0x00000200
#define WC_NO_BEST_FIT_CHARS 0x00000400

// Converts to UTF-16. cbMultiByte -1: NUL-terminated input, counted in the result.
// cchWideChar 0 returns the size needed; bad input becomes U+FFFD per bad sequence
// (or fails with MB_ERR_INVALID_CHARS). Returns 0 and sets the last error on failure.
PLATFORM_EXPORT int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                                        LPWSTR lpWideCharStr, int cchWideChar);
// Converts from UTF-16. Characters the code page lacks become lpDefaultChar ("?") and set
// *lpUsedDefaultChar (both must be null for CP_UTF8); lone surrogates become U+FFFD in UTF-8.
PLATFORM_EXPORT int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                                        LPBOOL lpUsedDefaultChar);
// The Windows number of the native code page: 65001 for UTF-8, 1252 for Latin-1, ...; 0 if it has none.
PLATFORM_EXPORT UINT GetACP();
PLATFORM_EXPORT UINT GetOEMCP();
PLATFORM_EXPORT BOOL IsValidCodePage(UINT CodePage);
// The iconv codeset name of the native code page ("UTF-8", "ISO-8859-1", ...).
PLATFORM_EXPORT const char* AfxGetNativeCodeset();
// Overrides the native code page with an iconv codeset name (tests); nullptr restores the default.
PLATFORM_EXPORT BOOL AfxSetNativeCodePage(const char* iconvName);
