// The registry's in-memory tree and its per-user text file.
//
// Changes are kept in memory as a list of pending operations. The tree this
// process sees is the file (reloaded whenever another process replaced it)
// with those operations replayed on top. A flush takes an exclusive lock on
// a separate lock file, replays the operations onto the file's current
// contents and replaces the file atomically, so concurrent processes never
// lose each other's flushed updates.
#pragma once

#include <win/wintypes.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct stat;

namespace win_internal {

struct RegValue {
    std::string name; // case of first creation
    DWORD type = 0;
    std::vector<BYTE> data;
};

struct RegNode {
    std::string name;                               // case of first creation
    std::vector<std::unique_ptr<RegNode>> children; // creation order
    std::vector<RegValue> values;                   // creation order

    RegNode* FindChild(std::string_view childName) const;
    RegValue* FindValue(std::string_view valueName);
    // The child with that name, created (appended) when missing.
    RegNode* AddChild(std::string_view childName);
    bool RemoveChild(const RegNode* child);
};

// Case-insensitive comparison of registry names (ASCII letters fold).
bool RegNameEquals(std::string_view a, std::string_view b);

constexpr int kRegRootCount = 4;
// Keys nest at most this deep below a root, as in the Windows registry; a
// deeper section of the store file is a bad line, so that a damaged file
// cannot make the recursive tree code (writing, freeing) run out of stack.
constexpr size_t kMaxKeyDepth = 512;

// One change to the tree, kept pending until a flush replays it onto the
// file's current contents. A change to a key that is gone by then (another
// process deleted it) is dropped; a key deletion leaves a key that gained
// subkeys meanwhile alone.
struct RegChange {
    enum class Kind {
        CreateKey,   // the key and its missing parents
        SetValue,    // valueName = type/data
        DeleteValue, // valueName
        DeleteKey,   // a key without subkeys
        DeleteTree,  // a key with everything below it
        EmptyKey,    // every subkey and value of the key, keeping the key
    };
    Kind kind = Kind::CreateKey;
    int root = 0;
    std::vector<std::string> path;
    std::string valueName;
    DWORD type = 0;
    std::vector<BYTE> data;
};

struct RegTree {
    std::array<RegNode, kRegRootCount> roots; // HKCR, HKCU, HKLM, HKU
    FILETIME lastWrite{};                     // modification time of the loaded file

    RegNode* Find(int root, const std::vector<std::string>& path);
    // Applies one change; false when it changed nothing (or no longer applies).
    bool Apply(const RegChange& change);
};

// Text form of a tree; bad lines are counted, good ones kept.
struct RegParseResult {
    int badLines = 0;
    int firstBadLine = 0;
};
RegParseResult ParseRegistryText(std::string_view text, RegTree& tree);
std::string FormatRegistryText(const RegTree& tree);
// The root key names as they appear in section headers.
const char* RegRootName(int root);

class RegistryStore {
public:
    static RegistryStore& Instance();

    // Runs fn on the current tree: the file (reloaded first if it changed)
    // with this process's pending changes on top.
    LONG Read(const std::function<LONG(RegTree&)>& fn);
    // Runs fn on the current tree like Read; the changes fn adds are applied
    // to the tree and kept pending.
    LONG Change(const std::function<LONG(RegTree&, std::vector<RegChange>& changes)>& fn);
    // Writes every pending change to the file. On failure the file is left
    // as it was and the changes stay pending.
    LONG Flush();
    // Whether a pending change concerns the key or a key below it.
    bool HasPendingChangesUnder(int root, const std::vector<std::string>& path);

    // The store file for the current environment.
    static std::string StorePath();

private:
    struct FileStamp {
        bool present = false;
        unsigned long long dev = 0, ino = 0, size = 0;
        long long mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
        bool operator==(const FileStamp&) const = default;
    };

    void SyncLocked(const std::string& path);
    void ReloadIfChangedLocked();
    LONG FlushLocked();
    LONG SaveLocked();
    static FileStamp FromStat(const struct stat& st);

    std::string m_path; // file the tree was loaded from; the pending changes are for it
    bool m_loaded = false;
    FileStamp m_stamp;
    int m_loadError = 0; // errno when the file exists but could not be read
    RegTree m_tree;
    std::string m_corruptText; // the raw file, kept while it had bad lines
    bool m_corrupt = false;
    std::vector<RegChange> m_pending; // in the order they were made
};

} // namespace win_internal
