// Basic Windows-style types used throughout the suite, sized for 64-bit Linux.
// Anything that carries a pointer (WPARAM, LPARAM, LRESULT, handles) is
// pointer-sized; DWORD and LONG keep their 32-bit Windows widths.
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = int;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using SIZE_T = std::size_t;

using CHAR = char;
using TCHAR = char;
// UTF-16 code unit: the protocol's wide strings and the string forms are
// UTF-16, while wchar_t is 32-bit on Linux.
using WCHAR = char16_t;

using LPSTR = char*;
using LPCSTR = const char*;
using LPTSTR = char*;
using LPCTSTR = const char*;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPLONG = LONG*;
using LPBOOL = BOOL*;
using PLONG = LONG*;

using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;

// Opaque handle types: distinct pointer types so overloads stay apart.
#define SUITE_DECLARE_HANDLE(name)                                                                                     \
    struct name##__;                                                                                                   \
    using name = name##__*
SUITE_DECLARE_HANDLE(HINSTANCE);
SUITE_DECLARE_HANDLE(HKEY);
SUITE_DECLARE_HANDLE(HWND);
SUITE_DECLARE_HANDLE(HMENU);
SUITE_DECLARE_HANDLE(HBITMAP);
SUITE_DECLARE_HANDLE(HPALETTE);
SUITE_DECLARE_HANDLE(HICON);
SUITE_DECLARE_HANDLE(HCURSOR);
SUITE_DECLARE_HANDLE(HFONT);
SUITE_DECLARE_HANDLE(HBRUSH);
SUITE_DECLARE_HANDLE(HPEN);
SUITE_DECLARE_HANDLE(HDC);
using HMODULE = HINSTANCE;
using HANDLE = void*;
using HGLOBAL = HANDLE;
using PHKEY = HKEY*;
using REGSAM = DWORD;

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))

#ifndef MAX_PATH
#define MAX_PATH 260
#endif

#define MAKEWORD(a, b) (static_cast<WORD>((static_cast<BYTE>(a)) | (static_cast<WORD>(static_cast<BYTE>(b)) << 8)))
#define MAKELONG(a, b)                                                                                                 \
    (static_cast<LONG>((static_cast<DWORD>(static_cast<WORD>(a))) | (static_cast<DWORD>(static_cast<WORD>(b)) << 16)))
#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xffff))
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xffff))
#define LOBYTE(w) (static_cast<BYTE>(static_cast<DWORD_PTR>(w) & 0xff))
#define HIBYTE(w) (static_cast<BYTE>((static_cast<DWORD_PTR>(w) >> 8) & 0xff))

struct POINT {
    LONG x;
    LONG y;
};
struct SIZE {
    LONG cx;
    LONG cy;
};
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPPOINT = POINT*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

// 100-nanosecond intervals since 1601-01-01 (UTC), split into two halves.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
using PFILETIME = FILETIME*;
using LPFILETIME = FILETIME*;

// Accepted by the creation functions for source compatibility; ignored.
struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
