// RegistryStore: keeps the in-memory tree in step with the per-user file and
// writes this process's pending changes into it.
#include "regstore.h"

#include <win/winerror.h>

#include "errnomap.h"
#include "fileutil.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <fcntl.h>
#include <pthread.h>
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
    static RegistryStore* store = [] {
        auto* created = new RegistryStore;
        // Pending changes are written at exit. A forked child drops the
        // copies of its parent's: the parent writes them itself.
        std::atexit([] {
            if (LONG rc = Instance().Flush(); rc != ERROR_SUCCESS)
                std::fprintf(stderr, "registry: pending changes could not be written at exit (error %ld)\n",
                             static_cast<long>(rc));
        });
        pthread_atfork([] { StoreMutex().lock(); }, [] { StoreMutex().unlock(); },
                       [] {
                           Instance().m_pending.clear();
                           Instance().m_loaded = false;
                           StoreMutex().unlock();
                       });
        return created;
    }();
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

// Makes the tree that of path. When the environment now points at another
// file, the pending changes are first written to the one they were made for.
void RegistryStore::SyncLocked(const std::string& path)
{
    if (m_loaded && path != m_path && !m_pending.empty()) {
        if (LONG rc = FlushLocked(); rc != ERROR_SUCCESS) {
            std::fprintf(stderr, "registry: %zu pending change(s) to %s are lost (error %ld)\n", m_pending.size(),
                         m_path.c_str(), static_cast<long>(rc));
            m_pending.clear();
        }
    }
    if (!m_loaded || path != m_path) {
        m_path = path;
        m_loaded = false;
    }
    ReloadIfChangedLocked();
}

// Reloads the tree when the file differs from what was loaded, and replays
// the pending changes on top of the new contents.
void RegistryStore::ReloadIfChangedLocked()
{
    struct stat st {};
    if (m_loaded) {
        const FileStamp now = ::stat(m_path.c_str(), &st) == 0 ? FromStat(st) : FileStamp{};
        if (now == m_stamp)
            return;
    }

    m_tree = RegTree{};
    m_loaded = true;
    m_stamp = FileStamp{};
    m_loadError = 0;
    m_corrupt = false;
    m_corruptText.clear();

    UniqueFd fd(::open(m_path.c_str(), O_RDONLY | O_CLOEXEC));
    std::string text;
    if (!fd) {
        if (errno != ENOENT) // a missing store is an empty registry
            m_loadError = errno;
    } else if (::fstat(fd.get(), &st) != 0 || !ReadAll(fd.get(), text)) {
        m_loadError = errno; // the stamp stays unset: tried again next time
    } else {
        m_stamp = FromStat(st);
        m_tree.lastWrite = ToFileTime(m_stamp.mtimeSec, m_stamp.mtimeNsec);
        RegParseResult parsed = ParseRegistryText(text, m_tree);
        if (parsed.badLines > 0) {
            std::fprintf(stderr,
                         "registry: ignored %d unreadable line(s) in %s (first at line %d); "
                         "the file is kept as %s.corrupt on the next change\n",
                         parsed.badLines, m_path.c_str(), parsed.firstBadLine, m_path.c_str());
            m_corrupt = true;
            m_corruptText = std::move(text);
        }
    }
    for (const RegChange& change : m_pending)
        m_tree.Apply(change);
}

// Replays the pending changes onto the file's current contents and writes
// the result, all under the lock file.
LONG RegistryStore::FlushLocked()
{
    if (m_pending.empty())
        return ERROR_SUCCESS;
    if (int err = MakeDirectories(DirectoryOf(m_path), 0700); err != 0)
        return static_cast<LONG>(ErrorFromErrno(err));
    StoreLock lock(m_path + ".lock");
    if (lock.Error() != 0)
        return static_cast<LONG>(ErrorFromErrno(lock.Error()));
    ReloadIfChangedLocked();
    if (m_loadError != 0)
        return static_cast<LONG>(ErrorFromErrno(m_loadError)); // never replace a file that could not be read
    if (LONG rc = SaveLocked(); rc != ERROR_SUCCESS)
        return rc;
    m_pending.clear();
    return ERROR_SUCCESS;
}

LONG RegistryStore::SaveLocked()
{
    if (m_corrupt) {
        // Keep the damaged original for inspection before it is replaced.
        if (int err = WriteFileAtomically(m_path + ".corrupt", m_corruptText, 0600); err != 0)
            return static_cast<LONG>(ErrorFromErrno(err));
    }
    const std::string text = FormatRegistryText(m_tree);
    struct stat st {};
    int err = WriteFileAtomically(m_path, text, 0600, &st);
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

LONG RegistryStore::Change(const std::function<LONG(RegTree&, std::vector<RegChange>& changes)>& fn)
{
    std::lock_guard guard(StoreMutex());
    SyncLocked(StorePath());
    std::vector<RegChange> changes;
    const LONG rc = fn(m_tree, changes);
    for (RegChange& change : changes) {
        if (m_tree.Apply(change))
            m_pending.push_back(std::move(change));
    }
    return rc;
}

LONG RegistryStore::Flush()
{
    std::lock_guard guard(StoreMutex());
    return FlushLocked();
}

bool RegistryStore::HasPendingChangesUnder(int root, const std::vector<std::string>& path)
{
    std::lock_guard guard(StoreMutex());
    return std::any_of(m_pending.begin(), m_pending.end(), [&](const RegChange& change) {
        return change.root == root && change.path.size() >= path.size() &&
               std::equal(path.begin(), path.end(), change.path.begin(), RegNameEquals);
    });
}

} // namespace win_internal
