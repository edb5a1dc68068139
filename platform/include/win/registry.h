// The Win32 registry API over a per-user text store
// ($XDG_CONFIG_HOME/Orrisant/registry). Key and value names are
// case-insensitive; functions return Win32 error codes (ERROR_SUCCESS on success).
//
// Changes are kept in memory (reads in this process see them) and written to
// the store by RegFlushKey, by RegCloseKey of a key with changes at or below
// it, and at process exit. Writing merges them into the store's current
// contents, so changes other processes wrote meanwhile are kept; once the
// call returns, other processes see them. A failed write returns an error,
// leaves the store as it was and keeps the changes pending.
#pragma once

#include <platform/platform_export.h>
#include <win/winerror.h>
#include <win/wintypes.h>

#include <string>

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000003u)))

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define KEY_READ 0x20019
#define KEY_EXECUTE KEY_READ
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F
#define MAXIMUM_ALLOWED 0x02000000

#define REG_OPTION_NON_VOLATILE 0x0
#define REG_OPTION_VOLATILE 0x1

#define REG_CREATED_NEW_KEY 0x1
#define REG_OPENED_EXISTING_KEY 0x2

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_QWORD 11

// Opens an existing key; never creates it.
PLATFORM_EXPORT LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
// Opens an existing key with all access.
PLATFORM_EXPORT LONG RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);
// Creates a key and its missing parents, or opens it; *lpdwDisposition tells which.
PLATFORM_EXPORT LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                                     REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                                     LPDWORD lpdwDisposition);
// Creates or opens a key with all access.
PLATFORM_EXPORT LONG RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);
// Closes a key handle (a predefined root stays open). When the process has
// pending changes at or below the key, writes them all, as RegFlushKey does.
PLATFORM_EXPORT LONG RegCloseKey(HKEY hKey);

// Reads a value; null lpData asks for the size; ERROR_MORE_DATA when the buffer is small.
PLATFORM_EXPORT LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                                      LPDWORD lpcbData);
// Stores cbData bytes of lpData as the value (strings: the caller's size, terminator included).
PLATFORM_EXPORT LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                                    DWORD cbData);
// Reads the default (unnamed) value of a subkey as a string.
PLATFORM_EXPORT LONG RegQueryValueA(HKEY hKey, LPCSTR lpSubKey, LPSTR lpData, PLONG lpcbData);
// Sets the default value of a subkey (created if missing); dwType must be REG_SZ.
PLATFORM_EXPORT LONG RegSetValueA(HKEY hKey, LPCSTR lpSubKey, DWORD dwType, LPCSTR lpData, DWORD cbData);
// Deletes a value (null name: the default value).
PLATFORM_EXPORT LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName);
// Deletes a key without subkeys (ERROR_ACCESS_DENIED when it has some).
PLATFORM_EXPORT LONG RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey);
// Deletes a subkey with everything below it; null lpSubKey empties hKey itself.
PLATFORM_EXPORT LONG RegDeleteTreeA(HKEY hKey, LPCSTR lpSubKey);

// The name of the dwIndex-th subkey (creation order); ERROR_NO_MORE_ITEMS past the end.
PLATFORM_EXPORT LONG RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                                   LPSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime);
// The name of the dwIndex-th subkey into a buffer of cchName chars.
PLATFORM_EXPORT LONG RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName);
// The name, type and data of the dwIndex-th value (creation order).
PLATFORM_EXPORT LONG RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName,
                                   LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
// Counts and maximum lengths (chars without terminator; data in bytes) of a key's contents.
PLATFORM_EXPORT LONG RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved,
                                      LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen,
                                      LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen,
                                      LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime);
// Writes every pending change of the process (not only the key's) to the store.
PLATFORM_EXPORT LONG RegFlushKey(HKEY hKey);

// The file that holds the registry of the current user.
PLATFORM_EXPORT std::string RegistryStorePath();

#define RegOpenKeyEx RegOpenKeyExA
#define RegOpenKey RegOpenKeyA
#define RegCreateKeyEx RegCreateKeyExA
#define RegCreateKey RegCreateKeyA
#define RegQueryValueEx RegQueryValueExA
#define RegSetValueEx RegSetValueExA
#define RegQueryValue RegQueryValueA
#define RegSetValue RegSetValueA
#define RegDeleteValue RegDeleteValueA
#define RegDeleteKey RegDeleteKeyA
#define RegDeleteTree RegDeleteTreeA
#define RegEnumKeyEx RegEnumKeyExA
#define RegEnumKey RegEnumKeyA
#define RegEnumValue RegEnumValueA
#define RegQueryInfoKey RegQueryInfoKeyA
