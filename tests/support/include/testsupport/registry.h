// A value of the registry store as a test reads it back.
#pragma once

#include <win/registry.h>

namespace testsupport {

// The DWORD value under HKEY_CURRENT_USER\<key>; dwMissing when the key or
// the value is not there.
inline DWORD ReadRegistryDword(const char* pszKey, const char* pszName, DWORD dwMissing)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, pszKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return dwMissing;
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = 0;
    const LONG rc = RegQueryValueExA(key, pszName, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? value : dwMissing;
}

} // namespace testsupport
