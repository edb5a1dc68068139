// Diagnostic files in the per-user log folder.
#include <blockwright/debugfiles.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace blockwright {

// Relative values are ignored, so the result is an absolute path or empty when neither variable
// gives one.
CString GetDebugLogFolder()
{
    const char* pszState = std::getenv("XDG_STATE_HOME");
    if (pszState != nullptr && pszState[0] == '/')
        return CString(pszState) + "/blockwright";
    const char* pszHome = std::getenv("HOME");
    if (pszHome == nullptr || pszHome[0] != '/')
        return CString();
    return CString(pszHome) + "/.local/state/blockwright";
}

namespace {

// Creates the folder and its missing parents, the last one private.
bool MakeFolder(const std::string& path)
{
    // For "/a/b" the first pass makes "/a" with 0755 and the second, where pos is npos, the whole
    // path with 0700. A folder that already exists is accepted and keeps its mode.
    for (std::size_t pos = 1; pos != std::string::npos;) {
        pos = path.find('/', pos + 1);
        const std::string part = path.substr(0, pos);
        if (::mkdir(part.c_str(), pos == std::string::npos ? 0700 : 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

} // namespace

bool WriteDebugFile(const char* pszFileName, const CString& strText)
{
    const CString strFolder = GetDebugLogFolder();
    if (strFolder.IsEmpty() || pszFileName == nullptr || std::string(pszFileName).find('/') != std::string::npos)
        return false;
    if (!MakeFolder(strFolder.GetString()))
        return false;
    // The file is removed and created relative to this descriptor, so both steps act on the same
    // folder even if its path is changed meanwhile.
    const int dir = ::open(strFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return false;
    ::unlinkat(dir, pszFileName, 0);
    // O_EXCL demands a new file, which is why the old one is unlinked first. If that unlink failed
    // because the file is still there, this open fails too.
    const int fd = ::openat(dir, pszFileName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    ::close(dir);
    if (fd < 0)
        return false;
    const char* p = strText.GetString();
    std::size_t nLeft = static_cast<std::size_t>(strText.GetLength());
    bool bOk = true;
    while (nLeft > 0) {
        // A write may take only part of the text, so the loop advances by n until nothing is left.
        const ssize_t n = ::write(fd, p, nLeft);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            bOk = false;
            break;
        }
        p += n;
        nLeft -= static_cast<std::size_t>(n);
    }
    // close stands first so that the descriptor is released even after a failed write.
    return ::close(fd) == 0 && bOk;
}

} // namespace blockwright
