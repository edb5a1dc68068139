// Writes arbitrary bytes to a private profile (INI) file and reads it through
// every reading call, with roomy and with tiny buffers; then adds a key to
// its first section and checks that the key reads back and the keys that
// were there keep their values.
#include <win/profile.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr size_t kMaxNames = 8; // sections and keys looked at per input
constexpr const char* kNewKey = "FuzzAddedKey";
constexpr const char* kNewValue = "added value";

// A file in TMPDIR (or /tmp), made once; removed at exit.
std::string MakeTempFile()
{
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/profilefuzz-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0) {
        std::perror("mkstemp");
        std::abort();
    }
    ::close(fd);
    return path;
}

struct TempFile {
    std::string m_path = MakeTempFile();
    ~TempFile() { ::unlink(m_path.c_str()); }
};

void WriteFile(const std::string& path, const uint8_t* pData, size_t nSize)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(pData, 1, nSize, f) != nSize || std::fclose(f) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
}

// Splits a "a\0b\0\0" list of n bytes.
std::vector<std::string> SplitList(const char* p, DWORD n)
{
    std::vector<std::string> names;
    for (DWORD i = 0; i < n && names.size() < kMaxNames;) {
        const std::string name(p + i);
        names.push_back(name);
        i += static_cast<DWORD>(name.size()) + 1;
    }
    return names;
}

// Every list call must fit and terminate its buffer whatever its size.
void ReadListsWithTinyBuffers(const std::string& path, const std::string& section)
{
    for (DWORD nSize : {1u, 2u, 3u, 7u}) {
        std::vector<char> buf(nSize + 1, '#');
        const DWORD n = GetPrivateProfileSectionNames(buf.data(), nSize, path.c_str());
        if (n >= nSize || buf[nSize] != '#' || buf[n] != '\0')
            std::abort();
        GetPrivateProfileSection(section.c_str(), buf.data(), nSize, path.c_str());
        if (buf[nSize] != '#')
            std::abort();
        GetPrivateProfileString(section.c_str(), nullptr, "default", buf.data(), nSize, path.c_str());
        if (buf[nSize] != '#')
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static TempFile file;
    if (nSize > (1u << 16))
        return 0;
    const std::string& path = file.m_path;
    WriteFile(path, pData, nSize);

    static char buf[1 << 17];
    const DWORD nNames = GetPrivateProfileSectionNames(buf, sizeof buf, path.c_str());
    const std::vector<std::string> sections = SplitList(buf, nNames);
    struct Entry {
        std::string section, key, value;
    };
    std::vector<Entry> entries;
    for (const std::string& section : sections) {
        GetPrivateProfileSection(section.c_str(), buf, sizeof buf, path.c_str());
        const DWORD nKeys = GetPrivateProfileString(section.c_str(), nullptr, "", buf, sizeof buf, path.c_str());
        for (const std::string& key : SplitList(buf, nKeys)) {
            GetPrivateProfileInt(section.c_str(), key.c_str(), -1, path.c_str());
            GetPrivateProfileString(section.c_str(), key.c_str(), "default", buf, sizeof buf, path.c_str());
            entries.push_back({section, key, buf});
        }
    }
    if (!sections.empty())
        ReadListsWithTinyBuffers(path, sections.front());

    // Lists cannot carry names with NULs or empty names, so the write check
    // only runs on files whose names came through whole. A write syncs the
    // file to disk, so it runs on one input in four (by size, so that a
    // reproducer still reproduces) to keep the fuzzer fast.
    if (nSize % 4 != 0 || sections.empty() || sections.front().empty() || std::memchr(pData, '\0', nSize) != nullptr)
        return 0;
    const std::string& first = sections.front();
    if (!WritePrivateProfileString(first.c_str(), kNewKey, kNewValue, path.c_str()))
        std::abort();
    GetPrivateProfileString(first.c_str(), kNewKey, "", buf, sizeof buf, path.c_str());
    if (std::strcmp(buf, kNewValue) != 0) {
        std::fprintf(stderr, "added key reads back as '%s'\n", buf);
        std::abort();
    }
    for (const Entry& e : entries) {
        if (strcasecmp(e.key.c_str(), kNewKey) == 0)
            continue;
        GetPrivateProfileString(e.section.c_str(), e.key.c_str(), "default", buf, sizeof buf, path.c_str());
        if (e.value != buf) {
            std::fprintf(stderr, "[%s] %s was '%s', after adding a key '%s'\n", e.section.c_str(), e.key.c_str(),
                         e.value.c_str(), buf);
            std::abort();
        }
    }
    return 0;
}
