// Internal file helpers: descriptors, whole-file reads, atomic replacement.
#include "fileutil.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win_internal {

// Wraps POSIX file descriptors and builds whole-file reads, file replacement, directory creation
// and the config path on top of them. A replacement is written to a uniquely named sibling file,
// synced, then renamed over the target, and finally the folder is synced. UniqueFd closes the
// descriptor on whichever path leaves these steps.
UniqueFd::~UniqueFd()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        // Release empties other, so its destructor cannot close the descriptor that now belongs
        // here.
        m_fd = other.Release();
    }
    return *this;
}

int UniqueFd::Release()
{
    int fd = m_fd;
    m_fd = -1;
    return fd;
}

bool ReadAll(int fd, std::string& text)
{
    char buf[16384];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0)
            return true;
        if (n < 0) {
            // A signal may interrupt the read before any data arrives; that is retried. On a real
            // error, text keeps what was appended so far.
            if (errno == EINTR)
                continue;
            return false;
        }
        text.append(buf, static_cast<size_t>(n));
    }
}

namespace {

int WriteFully(int fd, std::string_view data)
{
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // write may accept fewer bytes than asked, so drop what was taken and loop for the rest.
        data.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

void SyncDirectory(const std::string& dir)
{
    UniqueFd fd(::open(dir.empty() ? "/" : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd)
        ::fsync(fd.get()); // best effort: the rename itself is already atomic
}

} // namespace

int WriteFileAtomically(const std::string& path, std::string_view data, int exactMode, struct stat* written)
{
    static std::atomic<unsigned> counter{0};
    const size_t slash = path.rfind('/');
    // For "/name" this is empty, which SyncDirectory takes as the root.
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);

    std::string temp;
    UniqueFd fd;
    for (int attempt = 0; attempt < 100 && !fd; ++attempt) {
        temp = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        // O_EXCL makes open fail if the name exists, so a leftover or another writer's file is not
        // overwritten; the loop then tries the next counter value.
        fd = UniqueFd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                             exactMode >= 0 ? static_cast<mode_t>(exactMode) : 0666));
        if (!fd && errno != EEXIST)
            return errno;
    }
    if (!fd)
        return EEXIST;

    int err = 0;
    // The mode passed to open is reduced by the umask; fchmod sets it exactly.
    if (exactMode >= 0 && ::fchmod(fd.get(), static_cast<mode_t>(exactMode)) != 0)
        err = errno;
    if (err == 0)
        err = WriteFully(fd.get(), data);
    // Sync before the rename, or a crash could leave path naming a file whose data never reached
    // the disk.
    if (err == 0 && ::fsync(fd.get()) != 0)
        err = errno;
    if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        return err;
    }
    SyncDirectory(dir);
    if (written)
        ::fstat(fd.get(), written);
    return 0;
}

int MakeDirectories(const std::string& dir, unsigned mode)
{
    if (dir.empty())
        return 0;
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    const size_t slash = dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0) {
        if (int err = MakeDirectories(dir.substr(0, slash), mode); err != 0)
            return err;
    }
    // EEXIST is accepted because another process may create dir after the stat above, and because
    // for "a/b/" the recursion has already made "a/b".
    if (::mkdir(dir.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST)
        return errno;
    return 0;
}

std::string ConfigHome()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.config";
    std::vector<char> buf(16384);
    struct passwd pw {};
    struct passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir)
        return std::string(result->pw_dir) + "/.config";
    return "/tmp/.config";
}

} // namespace win_internal
