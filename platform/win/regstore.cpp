// RegistryStore: keeps the in-memory tree in step with the per-user file.
#include "regstore.h"

#include <win/winerror.h>

#include "errnomap.h"
#include "fileutil.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win_internal {

namespace {

std::mutex& StoreMutex()
{
    static std::mutex* m = new std::mutex; // outlives every static destructor
    return *m;
}

FILETIME ToFileTime(long long sec, long long nsec)
{
    const unsigned long long ticks = (static_cast<unsigned long long>(sec) + 11644473600ULL) * 10000000ULL +
                                     static_cast<unsigned long long>(nsec) / 100;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// Holds an exclusive flock on the store's lock file for its lifetime.
class StoreLock {
public:
    explicit StoreLock(const std::string& lockPath)
    {
        m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0) {
            m_error = errno;
            return;
        }
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                m_error = errno;
                break;
            }
        }
    }
    ~StoreLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    int Error() const { return m_error; }

private:
    int m_fd = -1;
    int m_error = 0;
};

std::string DirectoryOf(const std::string& path)
{
    return path.substr(0, path.rfind('/'));
}

} // namespace

RegistryStore& RegistryStore::Instance()
{
    static RegistryStore* store = new RegistryStore;
    return *store;
}

std::string RegistryStore::StorePath()
{
    return ConfigHome() + "/Orrisant/registry";
}

RegistryStore::FileStamp RegistryStore::FromStat(const struct stat& st)
{
    FileStamp s;
    s.present = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = static_cast<unsigned long long>(st.st_size);
    s.mtimeSec = st.st_mtim.tv_sec;
    s.mtimeNsec = st.st_mtim.tv_nsec;
    s.ctimeSec = st.st_ctim.tv_sec;
    s.ctimeNsec = st.st_ctim.tv_nsec;
    return s;
}

// Reloads the tree when the file differs from what was loaded (or the
// environment now points at another file).
void RegistryStore::SyncLocked(const std::string& path)
{
    if (m_loaded && path == m_path) {
        struct stat st {};
        const FileStamp now = ::stat(path.c_str(), &st) == 0 ? FromStat(st) : FileStamp{};
        if (now == m_stamp)
            return;
    }

    m_tree = RegTree{};
    m_path = path;
    m_loaded = true;
    m_stamp = FileStamp{};
    m_corrupt = false;
    m_corruptText.clear();

    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd)
        return; // no store yet: an empty registry
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return;
    m_stamp = FromStat(st);
    std::string text;
    if (!ReadAll(fd.get(), text)) {
        m_stamp = FileStamp{}; // try again next time
        return;
    }
    m_tree.lastWrite = ToFileTime(m_stamp.mtimeSec, m_stamp.mtimeNsec);
    RegParseResult parsed = ParseRegistryText(text, m_tree);
    if (parsed.badLines > 0) {
        std::fprintf(stderr,
                     "registry: ignored %d unreadable line(s) in %s (first at line %d); "
                     "the file is kept as %s.corrupt on the next change\n",
                     parsed.badLines, path.c_str(), parsed.firstBadLine, path.c_str());
        m_corrupt = true;
        m_corruptText = std::move(text);
    }
}

LONG RegistryStore::SaveLocked(const std::string& path)
{
    if (m_corrupt) {
        // Keep the damaged original for inspection before it is replaced.
        if (int err = WriteFileAtomically(path + ".corrupt", m_corruptText, 0600); err != 0)
            return static_cast<LONG>(ErrorFromErrno(err));
    }
    const std::string text = FormatRegistryText(m_tree);
    struct stat st {};
    int err = WriteFileAtomically(path, text, 0600, &st);
    if (err != 0)
        return static_cast<LONG>(ErrorFromErrno(err));
    m_corrupt = false;
    m_corruptText.clear();
    m_stamp = FromStat(st);
    m_tree.lastWrite = ToFileTime(m_stamp.mtimeSec, m_stamp.mtimeNsec);
    return ERROR_SUCCESS;
}

LONG RegistryStore::Read(const std::function<LONG(RegTree&)>& fn)
{
    std::lock_guard guard(StoreMutex());
    SyncLocked(StorePath());
    return fn(m_tree);
}

LONG RegistryStore::Write(const std::function<LONG(RegTree&, bool& changed)>& fn)
{
    std::lock_guard guard(StoreMutex());
    const std::string path = StorePath();
    if (int err = MakeDirectories(DirectoryOf(path), 0700); err != 0)
        return static_cast<LONG>(ErrorFromErrno(err));
    StoreLock lock(path + ".lock");
    if (lock.Error() != 0)
        return static_cast<LONG>(ErrorFromErrno(lock.Error()));
    SyncLocked(path);
    bool changed = false;
    LONG rc = fn(m_tree, changed);
    if (!changed)
        return rc;
    LONG saved = SaveLocked(path);
    if (saved != ERROR_SUCCESS) {
        m_loaded = false; // drop the unsaved change: reload from the file next time
        return saved;
    }
    return rc;
}

} // namespace win_internal
