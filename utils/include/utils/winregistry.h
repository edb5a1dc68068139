// CWinRegistry: per-user settings of one application under
// HKEY_CURRENT_USER\software\<company>\<application>. Sections are subkeys of
// the application key (or of a key the caller passes); reads fall back to
// their defaults and never create anything, writes create what they need.
#pragma once

#include <utilscore/utilscore_export.h>

#include <afx/cstringarray.h>
#include <afx/cstring.h>
#include <win/wintypes.h>

class UTILSCORE_EXPORT CWinRegistry {
public:
    // Opens (creating when missing) software\<company>\<application> of the
    // current user; on failure every read gives its default and writes fail.
    CWinRegistry(const char* pszCompany, const char* pszApplication);
    // Profile objects own their application key, so they are not copied.
    CWinRegistry(const CWinRegistry&) = delete;
    CWinRegistry& operator=(const CWinRegistry&) = delete;
    virtual ~CWinRegistry();

    // The entry of the section, or nDefault when the section or the entry is
    // missing or the value is longer than four bytes.
    int GetProfileIntA(const char* pszSection, const char* pszEntry, int nDefault, HKEY hParent = nullptr);
    // GetProfileIntA with 1 or 0 as default, then "not zero".
    bool GetProfileBool(const char* pszSection, const char* pszEntry, bool bDefault, HKEY hParent = nullptr);
    // The string entry, or pszDefault (empty when null) on any failure.
    CString GetProfileStringA(const char* pszSection, const char* pszEntry, const char* pszDefault = nullptr,
                              HKEY hParent = nullptr);

    // Writes a DWORD; true on success.
    bool WriteProfileInt(const char* pszSection, const char* pszEntry, int nValue, HKEY hParent = nullptr);
    // Writes 1 or 0 as a DWORD.
    bool WriteProfileBool(const char* pszSection, const char* pszEntry, bool bValue, HKEY hParent = nullptr);
    // Writes a string value (its size counts the terminating zero).
    bool WriteProfileStringA(const char* pszSection, const char* pszEntry, const char* pszValue,
                             HKEY hParent = nullptr);

    // Replaces arrNames by the names of hKey's subkeys in enumeration order;
    // the optional counts receive the subkey count, the longest subkey name
    // and the value count. False when hKey is null or cannot be queried.
    bool GetSubKeys(HKEY hKey, CStringArray& arrNames, unsigned long* pnSubKeys = nullptr,
                    unsigned long* pnMaxSubKeyLen = nullptr, unsigned long* pnValues = nullptr);
    // Deletes every subkey of the application key (with all below them).
    bool CleanUp();

protected:
    // Opens the section under hParent (or the application key), creating it
    // when missing; null on failure. The caller closes it.
    HKEY GetSectionKey(const char* pszSection, HKEY hParent = nullptr);
    // Opens an existing section without creating it; null when missing.
    HKEY OpenSectionKey(const char* pszSection, HKEY hParent = nullptr);
    // Deletes a subkey of hParent (or of the application key) with everything below it.
    bool DeleteSection(const char* pszSection, HKEY hParent = nullptr);

    HKEY m_hAppKey;
};
