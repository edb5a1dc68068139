// The Microsoft C runtime extras that ported code calls: path splitting,
// case-insensitive comparison, case conversion and number formatting.
#pragma once

#include <platform/platform_export.h>
#include <win/wintypes.h>

#include <cstdarg>
#include <cstddef>

#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

// Splits a path into folder (with trailing "/"), name and extension (with "."); drive is always "".
// Any output may be null; outputs are cut to the _MAX_* sizes.
PLATFORM_EXPORT void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
// Joins folder, name and extension (a "/" and a "." are added where missing) into a _MAX_PATH buffer.
PLATFORM_EXPORT void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext);

// ASCII case-insensitive comparisons.
PLATFORM_EXPORT int _stricmp(const char* a, const char* b);
PLATFORM_EXPORT int _strnicmp(const char* a, const char* b, size_t count);
inline int stricmp(const char* a, const char* b)
{
    return _stricmp(a, b);
}
inline int strnicmp(const char* a, const char* b, size_t count)
{
    return _strnicmp(a, b, count);
}
inline int _strcmpi(const char* a, const char* b)
{
    return _stricmp(a, b);
}

// In-place ASCII case conversion; returns s.
PLATFORM_EXPORT char* _strlwr(char* s);
PLATFORM_EXPORT char* _strupr(char* s);

// Number to text in radix 2..36 (lower-case digits); a minus sign only for radix 10.
PLATFORM_EXPORT char* _itoa(int value, char* buffer, int radix);
PLATFORM_EXPORT char* _ltoa(LONG value, char* buffer, int radix);
PLATFORM_EXPORT char* _ultoa(ULONG value, char* buffer, int radix);

// Bounded formatting: never writes past count bytes and always terminates (count > 0);
// returns the length, or -1 when the text was cut.
PLATFORM_EXPORT int _snprintf(char* buffer, size_t count, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
PLATFORM_EXPORT int _vsnprintf(char* buffer, size_t count, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));
