// Windows locale identifiers and locale information, derived from the POSIX
// locale of the environment (LC_ALL, then LC_MESSAGES, then LANG).
#pragma once

#include <platform/platform_export.h>
#include <win/winerror.h>
#include <win/wintypes.h>

#include <string>

using LCID = DWORD;
using LANGID = WORD;
using LCTYPE = DWORD;

#define MAKELANGID(p, s) (static_cast<WORD>((static_cast<WORD>(s) << 10) | static_cast<WORD>(p)))
#define PRIMARYLANGID(lgid) (static_cast<WORD>(lgid) & 0x3ff)
#define SUBLANGID(lgid) (static_cast<WORD>(lgid) >> 10)
#define MAKELCID(lgid, srtid)                                                                                          \
    ((static_cast<DWORD>(static_cast<WORD>(srtid)) << 16) | static_cast<DWORD>(static_cast<WORD>(lgid)))
#define LANGIDFROMLCID(lcid) (static_cast<WORD>(lcid))

#define LOCALE_NEUTRAL 0x0000
#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_CUSTOM_DEFAULT 0x0c00
#define LOCALE_CUSTOM_UNSPECIFIED 0x1000 // the user's locale when no Windows identifier exists

#define LOCALE_NOUSEROVERRIDE 0x80000000
#define LOCALE_USE_CP_ACP 0x40000000
#define LOCALE_RETURN_NUMBER 0x20000000

#define LOCALE_ILANGUAGE 0x0001
#define LOCALE_SABBREVLANGNAME 0x0003
#define LOCALE_SABBREVCTRYNAME 0x0007
#define LOCALE_IDEFAULTCODEPAGE 0x000B
#define LOCALE_SISO639LANGNAME 0x0059
#define LOCALE_SISO3166CTRYNAME 0x005A
#define LOCALE_SNAME 0x005C
#define LOCALE_SENGLANGUAGE 0x1001
#define LOCALE_SENGCOUNTRY 0x1002
#define LOCALE_IDEFAULTANSICODEPAGE 0x1004

// The user's locale (LOCALE_CUSTOM_UNSPECIFIED for locales without a Windows identifier).
PLATFORM_EXPORT LCID GetUserDefaultLCID();
PLATFORM_EXPORT LCID GetSystemDefaultLCID();
PLATFORM_EXPORT LCID GetThreadLocale();
PLATFORM_EXPORT LANGID GetUserDefaultLangID();
PLATFORM_EXPORT LANGID GetSystemDefaultLangID();
// One item of locale information; returns chars written with the terminator (cchData 0: the size needed).
PLATFORM_EXPORT int GetLocaleInfoA(LCID Locale, LCTYPE LCType, LPSTR lpLCData, int cchData);
// The folder name of the user's locale, e.g. "ENU_USA": language and country abbreviations.
PLATFORM_EXPORT std::string AfxGetLocaleFolderName();

#define GetLocaleInfo GetLocaleInfoA
