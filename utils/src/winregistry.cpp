// CWinRegistry: typed values in sections below one application key.
#include <utils/winregistry.h>

#include "utilsinternal_p.h"

#include <win/registry.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Read and write access to a key and its values.
constexpr REGSAM kAccess = 0x2001f;

// Opens the key if it is already there and creates it otherwise. A null parent or name gives a
// null pointer without a registry call, so calls can be chained and a failure at one level carries
// through to the last.
RegKeyPtr CreateKey(HKEY parent, const char* name)
{
    HKEY h = nullptr;
    if (parent == nullptr || name == nullptr ||
        RegCreateKeyExA(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, kAccess, nullptr, &h, nullptr) !=
            ERROR_SUCCESS)
        return nullptr;
    return RegKeyPtr(h);
}

} // namespace

// Each key is the parent of the next. If one level fails, the levels below come back null and
// m_hAppKey stays null; profile calls without an hParent then return their default or false.
CWinRegistry::CWinRegistry(const char* pszCompany, const char* pszApplication) : m_hAppKey(nullptr)
{
    RegKeyPtr software = CreateKey(HKEY_CURRENT_USER, "software");
    RegKeyPtr company = CreateKey(software.get(), pszCompany);
    RegKeyPtr app = CreateKey(company.get(), pszApplication);
    // The application key now belongs to the object and is closed in the destructor. An open key
    // does not depend on its parent's handle, so the two keys above need not be kept.
    m_hAppKey = app.release();
}

CWinRegistry::~CWinRegistry()
{
    if (m_hAppKey != nullptr)
        RegCloseKey(m_hAppKey);
}

// Used by the writers: a missing section is created. The handle passes to the caller, who must
// close it.
HKEY CWinRegistry::GetSectionKey(const char* pszSection, HKEY hParent)
{
    return CreateKey(hParent ? hParent : m_hAppKey, pszSection).release();
}

// Used by the readers: a missing section gives null and is not created, so asking for a value
// leaves no empty key behind. The caller must close the handle.
HKEY CWinRegistry::OpenSectionKey(const char* pszSection, HKEY hParent)
{
    HKEY parent = hParent ? hParent : m_hAppKey;
    HKEY h = nullptr;
    if (parent == nullptr || pszSection == nullptr ||
        RegOpenKeyExA(parent, pszSection, 0, kAccess, &h) != ERROR_SUCCESS)
        return nullptr;
    return h;
}

bool CWinRegistry::DeleteSection(const char* pszSection, HKEY hParent)
{
    HKEY parent = hParent ? hParent : m_hAppKey;
    // With no subkey named, RegDeleteTree empties the key it is given, so a null or empty name
    // must stop here or the whole parent would be cleared.
    if (parent == nullptr || pszSection == nullptr || *pszSection == '\0')
        return false;
    return RegDeleteTreeA(parent, pszSection) == ERROR_SUCCESS;
}

int CWinRegistry::GetProfileIntA(const char* pszSection, const char* pszEntry, int nDefault, HKEY hParent)
{
    RegKeyPtr section(OpenSectionKey(pszSection, hParent));
    if (!section)
        return nDefault;
    DWORD value = 0;
    DWORD type = 0;
    // Limits the read to four bytes. A longer stored value makes the query fail, and nDefault is
    // returned.
    DWORD size = sizeof(value);
    if (RegQueryValueExA(section.get(), pszEntry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
        ERROR_SUCCESS)
        return nDefault;
    return static_cast<int>(value);
}

bool CWinRegistry::GetProfileBool(const char* pszSection, const char* pszEntry, bool bDefault, HKEY hParent)
{
    // The default travels as 1 or 0 and goes through the same test as a stored number, so a stored
    // 2 reads as true.
    return GetProfileIntA(pszSection, pszEntry, bDefault ? 1 : 0, hParent) != 0;
}

CString CWinRegistry::GetProfileStringA(const char* pszSection, const char* pszEntry, const char* pszDefault,
                                        HKEY hParent)
{
    const CString strDefault(pszDefault);
    RegKeyPtr section(OpenSectionKey(pszSection, hParent));
    if (!section)
        return strDefault;
    DWORD type = 0;
    DWORD size = 0;
    // Without a buffer this call only reports the size in bytes.
    if (RegQueryValueExA(section.get(), pszEntry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return strDefault;
    // The extra zero byte ends the text even if the value was stored without a terminator: "abc"
    // with its terminator has size 4 and gets 5 bytes. If the value grows before the second call,
    // that call fails and the default is returned.
    std::vector<BYTE> buffer(size + 1, 0);
    if (RegQueryValueExA(section.get(), pszEntry, nullptr, &type, buffer.data(), &size) != ERROR_SUCCESS)
        return strDefault;
    // The text ends at the first zero byte (the stored terminator).
    return CString(reinterpret_cast<const char*>(buffer.data()));
}

bool CWinRegistry::WriteProfileInt(const char* pszSection, const char* pszEntry, int nValue, HKEY hParent)
{
    RegKeyPtr section(GetSectionKey(pszSection, hParent));
    if (!section)
        return false;
    // A negative number keeps its bits: -1 is stored as 0xffffffff, and GetProfileIntA casts it
    // back to -1.
    const DWORD value = static_cast<DWORD>(nValue);
    return RegSetValueExA(section.get(), pszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                          sizeof(value)) == ERROR_SUCCESS;
}

bool CWinRegistry::WriteProfileBool(const char* pszSection, const char* pszEntry, bool bValue, HKEY hParent)
{
    return WriteProfileInt(pszSection, pszEntry, bValue ? 1 : 0, hParent);
}

bool CWinRegistry::WriteProfileStringA(const char* pszSection, const char* pszEntry, const char* pszValue, HKEY hParent)
{
    RegKeyPtr section(GetSectionKey(pszSection, hParent));
    if (!section)
        return false;
    const std::string value = pszValue ? pszValue : "";
    // The size of a REG_SZ value includes the terminator, so "abc" is written as 4 bytes and a
    // null pszValue as 1.
    return RegSetValueExA(section.get(), pszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

bool CWinRegistry::GetSubKeys(HKEY hKey, CStringArray& arrNames, unsigned long* pnSubKeys,
                              unsigned long* pnMaxSubKeyLen, unsigned long* pnValues)
{
    arrNames.RemoveAll();
    // Cleared before the first check, so a failure leaves zeros and an empty list instead of the
    // caller's old values.
    for (unsigned long* p : {pnSubKeys, pnMaxSubKeyLen, pnValues})
        if (p != nullptr)
            *p = 0;
    if (hKey == nullptr)
        return false;
    DWORD subKeys = 0;
    DWORD maxLen = 0;
    DWORD values = 0;
    if (RegQueryInfoKeyA(hKey, nullptr, nullptr, nullptr, &subKeys, &maxLen, nullptr, &values, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS)
        return false;
    if (pnSubKeys)
        *pnSubKeys = subKeys;
    if (pnMaxSubKeyLen)
        *pnMaxSubKeyLen = maxLen;
    if (pnValues)
        *pnValues = values;

    // maxLen does not count the terminator, hence the 1. A longest name of 20 gives 21, which the
    // lower limit raises to 512.
    std::vector<char> name(std::max<std::size_t>(static_cast<std::size_t>(maxLen) + 1, 512));
    for (DWORD index = 0;; ++index) {
        // RegEnumKeyExA reads the buffer size from len and overwrites it with the name's length,
        // so it must be set again for each name.
        DWORD len = static_cast<DWORD>(name.size());
        if (RegEnumKeyExA(hKey, index, name.data(), &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        arrNames.Add(CString(name.data(), static_cast<int>(len)));
    }
    return true;
}

// Deletes the subkeys of the application key with their contents. The key itself and the values
// directly in it stay, and m_hAppKey remains open.
bool CWinRegistry::CleanUp()
{
    if (m_hAppKey == nullptr)
        return true;
    // Collect first: deleting while enumerating would shift the indexes.
    std::vector<std::string> names;
    char name[512];
    for (DWORD index = 0;; ++index) {
        DWORD len = sizeof(name);
        if (RegEnumKeyExA(m_hAppKey, index, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, len);
    }
    for (const std::string& n : names)
        RegDeleteTreeA(m_hAppKey, n.c_str());
    return true;
}
