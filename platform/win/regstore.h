// The registry's in-memory tree and its per-user text file.
//
// The file is the truth: every operation first reloads it when it changed
// (another process wrote it), and every change is written back atomically
// under an exclusive lock on a separate lock file, so concurrent processes
// never lose each other's updates.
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

struct RegTree {
    std::array<RegNode, kRegRootCount> roots; // HKCR, HKCU, HKLM, HKU
    FILETIME lastWrite{};                     // modification time of the loaded file

    RegNode* Find(int root, const std::vector<std::string>& path);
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

    // Runs fn on the current tree (reloaded first if the file changed).
    LONG Read(const std::function<LONG(RegTree&)>& fn);
    // Runs fn under the file lock; when it reports a change, writes the file.
    LONG Write(const std::function<LONG(RegTree&, bool& changed)>& fn);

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
    LONG SaveLocked(const std::string& path);
    static FileStamp FromStat(const struct stat& st);

    std::string m_path; // file the tree was loaded from
    bool m_loaded = false;
    FileStamp m_stamp;
    RegTree m_tree;
    std::string m_corruptText; // the raw file, kept while it had bad lines
    bool m_corrupt = false;
};

} // namespace win_internal
