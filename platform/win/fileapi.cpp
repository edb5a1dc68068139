// Files, folders and temporary files.
#include <win/fileapi.h>

#include "errnomap.h"
#include "fileutil.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using win_internal::FailWith;
using win_internal::FailWithErrno;
using win_internal::UniqueFd;

namespace {

// Copies s into a caller buffer the Win32 way: its length when it fits,
// otherwise the size needed including the terminator.
DWORD CopyOut(const std::string& s, DWORD nBufferLength, LPSTR lpBuffer)
{
    // "/tmp/" returns 5 when it fits and 6 when it does not, so a result of at least nBufferLength
    // tells the caller that nothing was written.
    if (!lpBuffer || s.size() + 1 > nBufferLength)
        return static_cast<DWORD>(s.size() + 1);
    std::memcpy(lpBuffer, s.c_str(), s.size() + 1);
    return static_cast<DWORD>(s.size());
}

// ENOENT means "file not found" when the folder exists, else "path not found".
BOOL FailForPath(int err, const char* path)
{
    if (err == ENOENT) {
        std::string parent(path);
        const size_t slash = parent.rfind('/');
        // The folder part of "x.txt" is ".", of "/x" it is "/", and of "/a/x" it is "/a".
        parent = slash == std::string::npos ? "." : (slash == 0 ? "/" : parent.substr(0, slash));
        struct stat st {};
        if (::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return FailWith(ERROR_PATH_NOT_FOUND);
        return FailWith(ERROR_FILE_NOT_FOUND);
    }
    return FailWithErrno(err);
}

bool BadPath(LPCSTR path)
{
    return !path || !*path;
}

// Copies the contents of an open file to another; 0 or an errno value.
int CopyContents(int from, int to)
{
    std::vector<char> buf(1 << 16);
    while (true) {
        ssize_t n = ::read(from, buf.data(), buf.size());
        if (n == 0)
            return 0;
        if (n < 0) {
            // A signal interrupted the call before any data was read, so it is simply repeated.
            if (errno == EINTR)
                continue;
            return errno;
        }
        // write may take fewer bytes than offered, so the rest is sent again from where it
        // stopped.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(to, buf.data() + done, static_cast<size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += w;
        }
    }
}

} // namespace

DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string path = (tmp && *tmp) ? tmp : "/tmp";
    if (path.back() != '/')
        path += '/';
    return CopyOut(path, nBufferLength, lpBuffer);
}

UINT GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName)
{
    if (!lpPathName || !lpTempFileName) {
        FailWith(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string base = lpPathName;
    if (!base.empty() && base.back() != '/')
        base += '/';
    // At most the first three characters of the prefix count, and strnlen never reads past them.
    if (lpPrefixString)
        base.append(lpPrefixString, strnlen(lpPrefixString, 3));

    auto nameFor = [&](UINT number) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%X.tmp", number);
        return base + hex;
    };
    auto store = [&](const std::string& name) {
        // The terminator needs a place too, so a name of exactly MAX_PATH characters is too long.
        if (name.size() >= MAX_PATH)
            return false;
        std::memcpy(lpTempFileName, name.c_str(), name.size() + 1);
        return true;
    };

    // A number given by the caller only shapes the name; no file is created or looked for. Just
    // the low 16 bits count: 0x12345 gives "2345.tmp" and returns 0x2345.
    if (uUnique != 0) {
        if (!store(nameFor(uUnique & 0xFFFF))) {
            FailWith(ERROR_BUFFER_OVERFLOW);
            return 0;
        }
        return uUnique & 0xFFFF;
    }
    // Start somewhere unpredictable and walk the 16-bit space until a name is free.
    static std::atomic<UINT> sequence{0};
    const auto now = static_cast<UINT>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The counter makes calls within one clock tick start at different numbers, and the process id
    // separates processes.
    UINT number = (now ^ static_cast<UINT>(::getpid()) * 2654435761u ^ sequence++ * 40503u) & 0xFFFF;
    for (UINT attempt = 0; attempt < 0xFFFF; ++attempt, number = (number + 1) & 0xFFFF) {
        // 0 is the failure result, so it cannot serve as a number.
        if (number == 0)
            continue;
        const std::string name = nameFor(number);
        if (name.size() >= MAX_PATH) {
            FailWith(ERROR_BUFFER_OVERFLOW);
            return 0;
        }
        // O_EXCL makes the test and the creation one step, so two processes cannot both get the
        // same name. The empty file stays behind to hold the name for the caller.
        UniqueFd fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (fd) {
            store(name);
            return number;
        }
        // Only a taken name is worth another number; other errors, such as a missing folder, end
        // the search at once.
        if (errno != EEXIST) {
            FailForPath(errno, name.c_str());
            return 0;
        }
    }
    FailWith(ERROR_FILE_EXISTS);
    return 0;
}

DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer)
{
    // With a null buffer, getcwd allocates one of the right size, which must be released with
    // free.
    char* cwd = ::getcwd(nullptr, 0);
    if (!cwd) {
        FailWithErrno(errno);
        return 0;
    }
    const std::string path = cwd;
    std::free(cwd);
    return CopyOut(path, nBufferLength, lpBuffer);
}

BOOL SetCurrentDirectoryA(LPCSTR lpPathName)
{
    if (BadPath(lpPathName))
        return FailWith(ERROR_INVALID_PARAMETER);
    return ::chdir(lpPathName) == 0 ? TRUE : FailForPath(errno, lpPathName);
}

DWORD GetFileAttributesA(LPCSTR lpFileName)
{
    struct stat st {};
    if (BadPath(lpFileName)) {
        FailWith(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    // stat follows symbolic links, so the answer describes the target of a link.
    if (::stat(lpFileName, &st) != 0) {
        FailForPath(errno, lpFileName);
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISDIR(st.st_mode))
        return FILE_ATTRIBUTE_DIRECTORY;
    // Only the owner's write bit is looked at, not whether this process may write the file.
    return (st.st_mode & S_IWUSR) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

BOOL SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes)
{
    struct stat st {};
    if (BadPath(lpFileName))
        return FailWith(ERROR_INVALID_PARAMETER);
    if (::stat(lpFileName, &st) != 0)
        return FailForPath(errno, lpFileName);
    mode_t mode = st.st_mode & 07777;
    // Setting read-only takes away every write bit, but clearing it gives back only the owner's:
    // 0664 becomes 0444 and then 0644.
    mode = (dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    return ::chmod(lpFileName, mode) == 0 ? TRUE : FailWithErrno(errno);
}

BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES)
{
    if (BadPath(lpPathName))
        return FailWith(ERROR_INVALID_PARAMETER);
    if (::mkdir(lpPathName, 0777) == 0)
        return TRUE;
    // For mkdir, ENOENT can only concern the folders leading to the new one, so FailForPath need
    // not look for the parent.
    return errno == ENOENT ? FailWith(ERROR_PATH_NOT_FOUND) : FailWithErrno(errno);
}

BOOL DeleteFileA(LPCSTR lpFileName)
{
    if (BadPath(lpFileName))
        return FailWith(ERROR_INVALID_PARAMETER);
    return ::unlink(lpFileName) == 0 ? TRUE : FailForPath(errno, lpFileName);
}

BOOL RemoveDirectoryA(LPCSTR lpPathName)
{
    if (BadPath(lpPathName))
        return FailWith(ERROR_INVALID_PARAMETER);
    if (::rmdir(lpPathName) == 0)
        return TRUE;
    return errno == ENOTDIR ? FailWith(ERROR_DIRECTORY) : FailForPath(errno, lpPathName);
}

BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists)
{
    if (BadPath(lpExistingFileName) || BadPath(lpNewFileName))
        return FailWith(ERROR_INVALID_PARAMETER);
    UniqueFd from(::open(lpExistingFileName, O_RDONLY | O_CLOEXEC));
    if (!from)
        return FailForPath(errno, lpExistingFileName);
    struct stat src {};
    // Asking the open descriptor, not the path, ensures that the details belong to the file
    // actually being read.
    if (::fstat(from.get(), &src) != 0)
        return FailWithErrno(errno);
    if (S_ISDIR(src.st_mode))
        return FailWith(ERROR_ACCESS_DENIED);
    struct stat dst {};
    if (::stat(lpNewFileName, &dst) == 0) {
        if (bFailIfExists)
            return FailWith(ERROR_FILE_EXISTS);
        // Device and inode also catch links and other spellings of the same path. This must come
        // before the open below, whose O_TRUNC would empty the source.
        if (dst.st_dev == src.st_dev && dst.st_ino == src.st_ino)
            return FailWith(ERROR_SHARING_VIOLATION); // copying a file onto itself
    }
    // O_EXCL covers a target that appears after the stat above; the open then fails with EEXIST
    // and reports the same error.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (bFailIfExists ? O_EXCL : O_TRUNC);
    // The umask trims this mode, and an existing file ignores it, so fchmod sets the source's bits
    // once the contents are copied.
    UniqueFd to(::open(lpNewFileName, flags, src.st_mode & 0777));
    if (!to)
        return errno == EEXIST ? FailWith(ERROR_FILE_EXISTS) : FailForPath(errno, lpNewFileName);
    if (int err = CopyContents(from.get(), to.get()); err != 0)
        return FailWithErrno(err);
    ::fchmod(to.get(), src.st_mode & 07777);
    return TRUE;
}

BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags)
{
    if (BadPath(lpExistingFileName) || BadPath(lpNewFileName))
        return FailWith(ERROR_INVALID_PARAMETER);
    const bool replace = (dwFlags & MOVEFILE_REPLACE_EXISTING) != 0;
    int rc;
    if (replace) {
        rc = ::rename(lpExistingFileName, lpNewFileName);
    } else {
        // RENAME_NOREPLACE lets the kernel check and rename in one step, so a target created
        // meanwhile is not overwritten.
        rc = ::renameat2(AT_FDCWD, lpExistingFileName, AT_FDCWD, lpNewFileName, RENAME_NOREPLACE);
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // File systems without RENAME_NOREPLACE: check, then rename.
            struct stat st {};
            // lstat does not follow links, so a symbolic link with no target still counts as
            // existing.
            if (::lstat(lpNewFileName, &st) == 0)
                return FailWith(ERROR_ALREADY_EXISTS);
            rc = ::rename(lpExistingFileName, lpNewFileName);
        }
    }
    if (rc == 0)
        return TRUE;
    if (errno == EEXIST)
        return FailWith(ERROR_ALREADY_EXISTS);
    // rename cannot cross file systems. With the flag set, the move becomes a copy and a delete,
    // for files only, since CopyFileA refuses folders.
    if (errno == EXDEV && (dwFlags & MOVEFILE_COPY_ALLOWED)) {
        struct stat st {};
        if (::stat(lpExistingFileName, &st) == 0 && S_ISDIR(st.st_mode))
            return FailWith(ERROR_NOT_SAME_DEVICE);
        // CopyFileA has already set the last error. Passing !replace keeps the rule about existing
        // targets the same on this route.
        if (!CopyFileA(lpExistingFileName, lpNewFileName, !replace))
            return FALSE;
        // The source goes only after the copy has succeeded, so a failed copy never loses it.
        return ::unlink(lpExistingFileName) == 0 ? TRUE : FailWithErrno(errno);
    }
    return FailForPath(errno, errno == ENOENT ? lpExistingFileName : lpNewFileName);
}

BOOL MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName)
{
    return MoveFileExA(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

DWORD GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart)
{
    if (BadPath(lpFileName)) {
        FailWith(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string input = lpFileName;
    if (input.front() != '/') {
        char* cwd = ::getcwd(nullptr, 0);
        if (!cwd) {
            FailWithErrno(errno);
            return 0;
        }
        input = std::string(cwd) + "/" + input;
        std::free(cwd);
    }
    // Resolve "." and ".." without touching the file system, as Windows does.
    std::vector<std::string> parts;
    size_t pos = 0;
    // Empty parts and "." are dropped and ".." removes the part before it: "/a/./b//../c" becomes
    // "/a/c".
    while (pos <= input.size()) {
        size_t slash = input.find('/', pos);
        if (slash == std::string::npos)
            slash = input.size();
        const std::string part = input.substr(pos, slash - pos);
        if (part == "..") {
            // ".." at the root has nothing to remove and stays at the root.
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = slash + 1;
    }
    std::string full;
    for (const std::string& part : parts)
        full += "/" + part;
    if (full.empty() || input.back() == '/')
        full += '/'; // the root, or a folder given with its trailing separator

    const DWORD rc = CopyOut(full, nBufferLength, lpBuffer);
    // CopyOut returns size + 1 when the text does not fit, so equality means lpBuffer was filled
    // and may be pointed into. Otherwise *lpFilePart is left as it was.
    if (lpFilePart && rc == full.size()) {
        // full always contains a slash, so rfind finds one. If it is the last character there is
        // no file name, and the caller gets null.
        const size_t name = full.rfind('/') + 1;
        *lpFilePart = name < full.size() ? lpBuffer + name : nullptr;
    }
    return rc;
}

int AfxReplaceFile(const char* path, std::string_view data)
{
    if (!path || !*path)
        return EINVAL;
    struct stat old {};
    // An existing file passes on its permission bits; -1 stands for no old file to take them from.
    const int mode = ::stat(path, &old) == 0 ? static_cast<int>(old.st_mode & 07777) : -1;
    // The result is an errno value with 0 for success, as with CopyContents, not a BOOL.
    return win_internal::WriteFileAtomically(path, data, mode);
}
