// The Win32 registry functions: key handles and the operations on the store.
//
// An open HKEY names a key by its path, not a node in memory: the tree is
// reloaded whenever another process changes the file, and a handle whose key
// was deleted reports ERROR_KEY_DELETED. Changes stay pending in memory until
// RegFlushKey, RegCloseKey of a key with pending changes at or below it, or
// process exit writes them.
#include <win/registry.h>

#include "regstore.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_map>

using win_internal::RegChange;
using win_internal::RegistryStore;
using win_internal::RegNode;
using win_internal::RegTree;
using win_internal::RegValue;

namespace {

constexpr size_t kMaxKeyNameLength = 255;
constexpr size_t kMaxValueNameLength = 16383;
constexpr ULONG_PTR kFirstRoot = 0x80000000u;
// Deleting through a handle needs some write right on it.
constexpr REGSAM kDeleteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | 0x00010000 /* DELETE */;

struct KeyRef {
    int root = 0;
    std::vector<std::string> path;
    REGSAM access = 0;
};

class KeyHandleTable {
public:
    static KeyHandleTable& Instance()
    {
        static KeyHandleTable* table = new KeyHandleTable;
        return *table;
    }

    HKEY Add(KeyRef ref)
    {
        std::lock_guard guard(m_mutex);
        m_next += 4;
        m_keys.emplace(m_next, std::move(ref));
        return reinterpret_cast<HKEY>(m_next);
    }

    std::optional<KeyRef> Get(HKEY h)
    {
        const auto value = reinterpret_cast<ULONG_PTR>(h);
        if (value >= kFirstRoot && value < kFirstRoot + win_internal::kRegRootCount)
            return KeyRef{static_cast<int>(value - kFirstRoot), {}, KEY_ALL_ACCESS};
        std::lock_guard guard(m_mutex);
        auto it = m_keys.find(value);
        if (it == m_keys.end())
            return std::nullopt;
        return it->second;
    }

    std::optional<KeyRef> Remove(HKEY h)
    {
        std::lock_guard guard(m_mutex);
        auto node = m_keys.extract(reinterpret_cast<ULONG_PTR>(h));
        if (!node)
            return std::nullopt;
        return std::move(node.mapped());
    }

private:
    std::mutex m_mutex;
    std::unordered_map<ULONG_PTR, KeyRef> m_keys;
    ULONG_PTR m_next = 0x1000;
};

bool IsPredefined(HKEY h)
{
    const auto value = reinterpret_cast<ULONG_PTR>(h);
    return value >= kFirstRoot && value < kFirstRoot + win_internal::kRegRootCount;
}

// Splits a subkey path at backslashes; empty parts (doubled or outer
// separators) are skipped. False for names Windows would refuse.
bool SplitSubKey(LPCSTR subKey, std::vector<std::string>& parts)
{
    parts.clear();
    if (!subKey)
        return true;
    std::string_view rest(subKey);
    while (!rest.empty()) {
        const size_t sep = rest.find('\\');
        std::string_view part = rest.substr(0, sep);
        if (!part.empty()) {
            if (part.size() > kMaxKeyNameLength ||
                std::any_of(part.begin(), part.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
                return false;
            parts.emplace_back(part);
        }
        if (sep == std::string_view::npos)
            break;
        rest.remove_prefix(sep + 1);
    }
    return true;
}

std::vector<std::string> Join(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    std::vector<std::string> all = a;
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

REGSAM EffectiveAccess(REGSAM sam)
{
    return (sam & MAXIMUM_ALLOWED) ? static_cast<REGSAM>(KEY_ALL_ACCESS) : sam;
}

// Copies name (with terminator) into a buffer of *cch chars; *cch becomes its length.
LONG CopyName(const std::string& name, LPSTR buffer, LPDWORD cch)
{
    if (name.size() + 1 > *cch)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *cch = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Stores data in lpData/lpcbData with the usual size-query rules.
LONG CopyData(const std::vector<BYTE>& data, LPBYTE lpData, LPDWORD lpcbData)
{
    if (!lpcbData)
        return ERROR_SUCCESS;
    const auto size = static_cast<DWORD>(data.size());
    if (lpData && *lpcbData < size) {
        *lpcbData = size;
        return ERROR_MORE_DATA;
    }
    if (lpData && size)
        std::memcpy(lpData, data.data(), size);
    *lpcbData = size;
    return ERROR_SUCCESS;
}

// Resolves a handle and checks that it grants one of the rights in need.
LONG ResolveKey(HKEY hKey, REGSAM need, KeyRef& ref)
{
    auto found = KeyHandleTable::Instance().Get(hKey);
    if (!found)
        return ERROR_INVALID_HANDLE;
    if (need && !(found->access & need))
        return ERROR_ACCESS_DENIED;
    ref = std::move(*found);
    return ERROR_SUCCESS;
}

RegChange MakeChange(RegChange::Kind kind, const KeyRef& ref, std::vector<std::string> path)
{
    RegChange change;
    change.kind = kind;
    change.root = ref.root;
    change.path = std::move(path);
    return change;
}

} // namespace

LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD /*ulOptions*/, REGSAM samDesired, PHKEY phkResult)
{
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    KeyRef ref;
    if (LONG rc = ResolveKey(hKey, 0, ref); rc != ERROR_SUCCESS)
        return rc;
    std::vector<std::string> parts;
    if (!SplitSubKey(lpSubKey, parts))
        return ERROR_INVALID_PARAMETER;
    LONG rc = RegistryStore::Instance().Read([&](RegTree& tree) -> LONG {
        RegNode* base = tree.Find(ref.root, ref.path);
        if (!base)
            return ERROR_KEY_DELETED;
        return tree.Find(ref.root, Join(ref.path, parts)) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
    if (rc != ERROR_SUCCESS)
        return rc;
    *phkResult = KeyHandleTable::Instance().Add(KeyRef{ref.root, Join(ref.path, parts), EffectiveAccess(samDesired)});
    return ERROR_SUCCESS;
}

LONG RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult)
{
    return RegOpenKeyExA(hKey, lpSubKey, 0, KEY_ALL_ACCESS, phkResult);
}

LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD /*Reserved*/, LPSTR /*lpClass*/, DWORD /*dwOptions*/,
                     REGSAM samDesired, LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, PHKEY phkResult,
                     LPDWORD lpdwDisposition)
{
    if (!phkResult || !lpSubKey)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    KeyRef ref;
    if (LONG rc = ResolveKey(hKey, 0, ref); rc != ERROR_SUCCESS)
        return rc;
    std::vector<std::string> parts;
    if (!SplitSubKey(lpSubKey, parts))
        return ERROR_INVALID_PARAMETER;
    const std::vector<std::string> path = Join(ref.path, parts);
    // A deeper key could not be read back from the store.
    if (path.size() > win_internal::kMaxKeyDepth)
        return ERROR_INVALID_PARAMETER;
    bool created = false;
    LONG rc = RegistryStore::Instance().Change([&](RegTree& tree, std::vector<RegChange>& changes) -> LONG {
        if (!tree.Find(ref.root, ref.path))
            return ERROR_KEY_DELETED;
        if (tree.Find(ref.root, path))
            return ERROR_SUCCESS;
        if (!(ref.access & KEY_CREATE_SUB_KEY))
            return ERROR_ACCESS_DENIED;
        changes.push_back(MakeChange(RegChange::Kind::CreateKey, ref, path));
        created = true;
        return ERROR_SUCCESS;
    });
    if (rc != ERROR_SUCCESS)
        return rc;
    if (lpdwDisposition)
        *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *phkResult = KeyHandleTable::Instance().Add(KeyRef{ref.root, path, EffectiveAccess(samDesired)});
    return ERROR_SUCCESS;
}

LONG RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult)
{
    return RegCreateKeyExA(hKey, lpSubKey ? lpSubKey : "", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                           phkResult, nullptr);
}

LONG RegCloseKey(HKEY hKey)
{
    auto ref = IsPredefined(hKey) ? KeyHandleTable::Instance().Get(hKey) : KeyHandleTable::Instance().Remove(hKey);
    if (!ref)
        return ERROR_INVALID_HANDLE;
    RegistryStore& store = RegistryStore::Instance();
    return store.HasPendingChangesUnder(ref->root, ref->path) ? store.Flush() : ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                      LPDWORD lpcbData)
{
    if (lpReserved || (lpData && !lpcbData))
        return ERROR_INVALID_PARAMETER;
    KeyRef ref;
    if (LONG rc = ResolveKey(hKey, KEY_QUERY_VALUE, ref); rc != ERROR_SUCCESS)
        return rc;
    return RegistryStore::Instance().Read([&](RegTree& tree) -> LONG {
        RegNode* node = tree.Find(ref.root, ref.path);
        if (!node)
            return ERROR_KEY_DELETED;
        RegValue* value = node->FindValue(lpValueName ? lpValueName : "");
        if (!value)
            return ERROR_FILE_NOT_FOUND;
        if (lpType)
            *lpType = value->type;
        return CopyData(value->data, lpData, lpcbData);
    });
}

LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD /*Reserved*/, DWORD dwType, const BYTE* lpData, DWORD cbData)
{
    if (!lpData && cbData)
        return ERROR_INVALID_PARAMETER;
    const std::string_view name = lpValueName ? lpValueName : "";
    if (name.size() > kMaxValueNameLength)
        return ERROR_INVALID_PARAMETER;
    KeyRef ref;
    if (LONG rc = ResolveKey(hKey, KEY_SET_VALUE, ref); rc != ERROR_SUCCESS)
        return rc;
    RegChange change = MakeChange(RegChange::Kind::SetValue, ref, ref.path);
    change.valueName = name;
    change.type = dwType;
    change.data.assign(lpData, lpData + cbData);
    return RegistryStore::Instance().Change([&](RegTree& tree, std::vector<RegChange>& changes) -> LONG {
        if (!tree.Find(ref.root, ref.path))
            return ERROR_KEY_DELETED;
        changes.push_back(std::move(change));
        return ERROR_SUCCESS;
    });
}

LONG RegQueryValueA(HKEY hKey, LPCSTR lpSubKey, LPSTR lpData, PLONG lpcbData)
{
    if (lpData && !lpcbData)
        return ERROR_INVALID_PARAMETER;
    std::vector<std::string> parts;
    if (!SplitSubKey(lpSubKey, parts))
        return ERROR_INVALID_PARAMETER;
    KeyRef ref;
    if (LONG rc = ResolveKey(hKey, parts.empty() ? KEY_QUERY_VALUE : 0, ref); rc != ERROR_SUCCESS)
        return rc;
    return RegistryStore::Instance().Read([&](RegTree& tree) -> LONG {
        if (!tree.Find(ref.root, ref.path))
            return ERROR_KEY_DELETED;
        RegNode* node = tree.Find(ref.root, Join(ref.path, parts));
        if (!node)
            return ERROR_FILE_NOT_FOUND;
        // An unset default value reads as an empty string.
        std::vector<BYTE> text;
        if (RegValue* value = node->FindValue(""))
            text = value->data;
        if (text.empty() || text.back() != 0)
            text.push_back(0);
        if (!lpcbData)
            return ERROR_SUCCESS;
        DWORD cb = *lpcbData > 0 ? static_cast<DWORD>(*lpcbData) : 0;
        LONG rc = CopyData(text, reinterpret_cast<LPBYTE>(lpData), &cb);
        *lpcbData = static_cast<LONG>(cb);
        return rc;
    });
}

LONG RegSetValueA(HKEY hKey, LPCSTR lpSubKey, DWORD dwType, LPCSTR lpData, DWORD /*cbData*/)
{
    if (dwType != REG_SZ || !lpData)
        return ERROR_INVALID_PARAMETER;
    std::vector<std::string> parts;
    if (!SplitSubKey(lpSubKey, parts))
        return ERROR_INVALID_PARAMETER;
    KeyRef ref;
    if (LONG rc = ResolveKey(hKey, parts.empty() ? KEY_SET_VALUE : 0, ref); rc != ERROR_SUCCESS)
        return rc;
    const std::vector<std::string> path = Join(ref.path, parts);
    RegChange change = MakeChange(RegChange::Kind::SetValue, ref, path);
    change.type = REG_SZ;
    change.data.assign(lpData, lpData + std::strlen(lpData) + 1);
    return RegistryStore::Instance().Change([&](RegTree& tree, std::vector<RegChange>& changes) -> LONG {
        if (!tree.Find(ref.root, ref.path))
            return ERROR_KEY_DELETED;
        if (!tree.Find(ref.root, path)) {
            if (!(ref.access & KEY_CREATE_SUB_KEY))
                return ERROR_ACCESS_DENIED;
            changes.push_back(MakeChange(RegChange::Kind::CreateKey, ref, path));
        }
        changes.push_back(std::move(change));
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName)
{
    KeyRef ref;
    if (LONG rc = ResolveKey(hKey, KEY_SET_VALUE, ref); rc != ERROR_SUCCESS)
        return rc;
    const std::string_view name = lpValueName ? lpValueName : "";
    return RegistryStore::Instance().Change([&](RegTree& tree, std::vector<RegChange>& changes) -> LONG {
        RegNode* node = tree.Find(ref.root, ref.path);
        if (!node)
            return ERROR_KEY_DELETED;
        if (!node->FindValue(name))
            return ERROR_FILE_NOT_FOUND;
        changes.push_back(MakeChange(RegChange::Kind::DeleteValue, ref, ref.path));
        changes.back().valueName = name;
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey)
{
    if (!lpSubKey)
        return ERROR_INVALID_PARAMETER;
    std::vector<std::string> parts;
    if (!SplitSubKey(lpSubKey, parts))
        return ERROR_INVALID_PARAMETER;
    KeyRef ref;
    if (LONG rc = ResolveKey(hKey, kDeleteRights, ref); rc != ERROR_SUCCESS)
        return rc;
    const std::vector<std::string> path = Join(ref.path, parts);
    if (path.empty())
        return ERROR_ACCESS_DENIED; // a predefined root
    return RegistryStore::Instance().Change([&](RegTree& tree, std::vector<RegChange>& changes) -> LONG {
        if (!tree.Find(ref.root, ref.path))
            return ERROR_KEY_DELETED;
        RegNode* node = tree.Find(ref.root, path);
        if (!node)
            return ERROR_FILE_NOT_FOUND;
        if (!node->children.empty())
            return ERROR_ACCESS_DENIED;
        changes.push_back(MakeChange(RegChange::Kind::DeleteKey, ref, path));
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteTreeA(HKEY hKey, LPCSTR lpSubKey)
{
    std::vector<std::string> parts;
    if (!SplitSubKey(lpSubKey, parts))
        return ERROR_INVALID_PARAMETER;
    KeyRef ref;
    if (LONG rc = ResolveKey(hKey, kDeleteRights, ref); rc != ERROR_SUCCESS)
        return rc;
    const std::vector<std::string> path = Join(ref.path, parts);
    return RegistryStore::Instance().Change([&](RegTree& tree, std::vector<RegChange>& changes) -> LONG {
        if (!tree.Find(ref.root, ref.path))
            return ERROR_KEY_DELETED;
        if (!tree.Find(ref.root, path))
            return ERROR_FILE_NOT_FOUND;
        // No subkey: empty the key itself but keep it.
        changes.push_back(
            MakeChange(parts.empty() ? RegChange::Kind::EmptyKey : RegChange::Kind::DeleteTree, ref, path));
        return ERROR_SUCCESS;
    });
}

LONG RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved, LPSTR lpClass,
                   LPDWORD lpcchClass, PFILETIME lpftLastWriteTime)
{
    if (!lpName || !lpcchName || lpReserved)
        return ERROR_INVALID_PARAMETER;
    KeyRef ref;
    if (LONG rc = ResolveKey(hKey, KEY_ENUMERATE_SUB_KEYS, ref); rc != ERROR_SUCCESS)
        return rc;
    return RegistryStore::Instance().Read([&](RegTree& tree) -> LONG {
        RegNode* node = tree.Find(ref.root, ref.path);
        if (!node)
            return ERROR_KEY_DELETED;
        if (dwIndex >= node->children.size())
            return ERROR_NO_MORE_ITEMS;
        if (LONG rc = CopyName(node->children[dwIndex]->name, lpName, lpcchName); rc != ERROR_SUCCESS)
            return rc;
        if (lpClass && lpcchClass && *lpcchClass > 0)
            lpClass[0] = '\0';
        if (lpcchClass)
            *lpcchClass = 0;
        if (lpftLastWriteTime)
            *lpftLastWriteTime = tree.lastWrite;
        return ERROR_SUCCESS;
    });
}

LONG RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName)
{
    DWORD cch = cchName;
    return RegEnumKeyExA(hKey, dwIndex, lpName, &cch, nullptr, nullptr, nullptr, nullptr);
}

LONG RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                   LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    if (!lpValueName || !lpcchValueName || lpReserved || (lpData && !lpcbData))
        return ERROR_INVALID_PARAMETER;
    KeyRef ref;
    if (LONG rc = ResolveKey(hKey, KEY_QUERY_VALUE, ref); rc != ERROR_SUCCESS)
        return rc;
    return RegistryStore::Instance().Read([&](RegTree& tree) -> LONG {
        RegNode* node = tree.Find(ref.root, ref.path);
        if (!node)
            return ERROR_KEY_DELETED;
        if (dwIndex >= node->values.size())
            return ERROR_NO_MORE_ITEMS;
        const RegValue& value = node->values[dwIndex];
        if (LONG rc = CopyName(value.name, lpValueName, lpcchValueName); rc != ERROR_SUCCESS)
            return rc;
        if (lpType)
            *lpType = value.type;
        return CopyData(value.data, lpData, lpcbData);
    });
}

LONG RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                      LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen,
                      LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime)
{
    if (lpReserved)
        return ERROR_INVALID_PARAMETER;
    KeyRef ref;
    if (LONG rc = ResolveKey(hKey, KEY_QUERY_VALUE, ref); rc != ERROR_SUCCESS)
        return rc;
    return RegistryStore::Instance().Read([&](RegTree& tree) -> LONG {
        RegNode* node = tree.Find(ref.root, ref.path);
        if (!node)
            return ERROR_KEY_DELETED;
        size_t maxKey = 0, maxName = 0, maxData = 0;
        for (const auto& child : node->children)
            maxKey = std::max(maxKey, child->name.size());
        for (const RegValue& v : node->values) {
            maxName = std::max(maxName, v.name.size());
            maxData = std::max(maxData, v.data.size());
        }
        if (lpClass && lpcchClass && *lpcchClass > 0)
            lpClass[0] = '\0';
        if (lpcchClass)
            *lpcchClass = 0;
        if (lpcSubKeys)
            *lpcSubKeys = static_cast<DWORD>(node->children.size());
        if (lpcbMaxSubKeyLen)
            *lpcbMaxSubKeyLen = static_cast<DWORD>(maxKey);
        if (lpcbMaxClassLen)
            *lpcbMaxClassLen = 0;
        if (lpcValues)
            *lpcValues = static_cast<DWORD>(node->values.size());
        if (lpcbMaxValueNameLen)
            *lpcbMaxValueNameLen = static_cast<DWORD>(maxName);
        if (lpcbMaxValueLen)
            *lpcbMaxValueLen = static_cast<DWORD>(maxData);
        if (lpcbSecurityDescriptor)
            *lpcbSecurityDescriptor = 0;
        if (lpftLastWriteTime)
            *lpftLastWriteTime = tree.lastWrite;
        return ERROR_SUCCESS;
    });
}

LONG RegFlushKey(HKEY hKey)
{
    KeyRef ref;
    if (LONG rc = ResolveKey(hKey, 0, ref); rc != ERROR_SUCCESS)
        return rc;
    return RegistryStore::Instance().Flush();
}

std::string RegistryStorePath()
{
    return RegistryStore::StorePath();
}
