// Private profile (INI) files with the Win32 semantics: section and key
// names are case-insensitive, values are trimmed and unquoted, and writes keep
// every other line of the file as it was.
#pragma once

#include <platform/platform_export.h>
#include <win/wintypes.h>

// Reads a value (or lpDefault); null section lists the sections, null key the
// section's keys, as NUL-terminated names plus a final NUL. Returns chars copied.
PLATFORM_EXPORT DWORD GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                               LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName);
// Reads a value as a decimal integer; nDefault when the key is missing or empty.
PLATFORM_EXPORT UINT GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, int nDefault, LPCSTR lpFileName);
// Sets a value (creating file, section and key); null lpString deletes the key,
// null lpKeyName the whole section.
PLATFORM_EXPORT BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName);
// The section's "key=value" lines, each NUL-terminated, plus a final NUL.
PLATFORM_EXPORT DWORD GetPrivateProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize,
                                                LPCSTR lpFileName);
// The section names, each NUL-terminated, plus a final NUL.
PLATFORM_EXPORT DWORD GetPrivateProfileSectionNamesA(LPSTR lpszReturnBuffer, DWORD nSize, LPCSTR lpFileName);
// Replaces the section's keys by the "key=value\0...\0" list in lpString.
PLATFORM_EXPORT BOOL WritePrivateProfileSectionA(LPCSTR lpAppName, LPCSTR lpString, LPCSTR lpFileName);

#define GetPrivateProfileString GetPrivateProfileStringA
#define GetPrivateProfileInt GetPrivateProfileIntA
#define WritePrivateProfileString WritePrivateProfileStringA
#define GetPrivateProfileSection GetPrivateProfileSectionA
#define GetPrivateProfileSectionNames GetPrivateProfileSectionNamesA
#define WritePrivateProfileSection WritePrivateProfileSectionA
