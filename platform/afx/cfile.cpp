/*
 * Implements file access directly on POSIX descriptors, with no buffer of its own between the
 * caller and the system calls. OpenDescriptor does the checks, the opening and the locking, and
 * Open then stores the descriptor as m_hFile, which reading, writing and seeking use until Close
 * or Abort resets it to hFileNull. Opening and status queries report failure by return value,
 * while most other operations throw a CFileException built from errno. m_strFileName supplies the
 * name for those exceptions.
 */
#include <afx/cfile.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Descriptor 0 becomes a null HANDLE, so a closed file must be recognised by comparing with
// hFileNull, not with null.
HANDLE ToHandle(int fd)
{
    return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(fd));
}

// A cause of 0 or more overrides the one derived from nErrno, for callers that know better what
// went wrong. Without an error object the details are dropped and only the caller's return value
// tells of the failure.
void SetError(CFileException* pError, int nErrno, const char* lpszFileName, int cause = -1)
{
    if (pError == nullptr)
        return;
    pError->m_cause = cause >= 0 ? cause : CFileException::ErrnoToException(nErrno);
    pError->m_lOsError = nErrno;
    pError->m_strFileName = lpszFileName;
}

// The full path of a name, without resolving links; the name itself when
// it cannot be made absolute.
CString FullPath(const char* lpszFileName)
{
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::absolute(lpszFileName, ec);
    if (ec)
        return CString(lpszFileName);
    // Dot segments are removed from the text alone, without asking the file system:
    // "/tmp/a/../b.txt" becomes "/tmp/b.txt".
    return CString(path.lexically_normal().string());
}

// Advisory lock for a share mode: readers that deny writers share a lock,
// everything else that denies access locks exclusively.
int LockFor(UINT nOpenFlags)
{
    const UINT share = nOpenFlags & 0x70;
    const bool writes = (nOpenFlags & (CFile::modeWrite | CFile::modeReadWrite)) != 0;
    switch (share) {
    // Only a reader that denies writers gets the shared lock, so several such readers can coexist.
    // A result of 0 means that no lock is taken.
    case CFile::shareExclusive:
    case CFile::shareDenyRead: return LOCK_EX;
    case CFile::shareDenyWrite: return writes ? LOCK_EX : LOCK_SH;
    default: return 0;
    }
}

void FillStatus(const struct stat& st, const CString& strFullName, CFileStatus& rStatus)
{
    rStatus.m_ctime = CTime(st.st_ctime);
    rStatus.m_mtime = CTime(st.st_mtime);
    rStatus.m_atime = CTime(st.st_atime);
    rStatus.m_size = static_cast<ULONGLONG>(st.st_size);
    rStatus.m_attribute = CFile::normal;
    if (S_ISDIR(st.st_mode))
        rStatus.m_attribute |= CFile::directory;
    // Read-only means that nobody has write permission: mode 0444 qualifies, 0644 does not,
    // whoever is asking.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        rStatus.m_attribute |= CFile::readOnly;
    // Hidden means that the last path component starts with a dot. For "/home/.profile" nSlash is
    // 5 and the character at 6 decides. Without a slash nSlash is -1 and the first character is
    // tested; the length check covers an empty name or one ending in a slash.
    const int nSlash = strFullName.ReverseFind('/');
    if (strFullName.GetLength() > nSlash + 1 && strFullName[nSlash + 1] == '.')
        rStatus.m_attribute |= CFile::hidden;
    std::snprintf(rStatus.m_szFullName, sizeof rStatus.m_szFullName, "%s", strFullName.GetString());
}

} // namespace

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

// An attached handle is not closed by the destructor; the caller closes it, or calls Close or
// Abort here.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

// Reports failure by throwing, as a constructor has no return value. The local error object only
// collects the details; the thrown one is a separate heap object that a handler can Delete.
CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : CFile()
{
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

// Uses Abort rather than Close, because Close can throw and a destructor must not.
CFile::~CFile()
{
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();
}

int CFile::GetDescriptor() const
{
    return static_cast<int>(reinterpret_cast<INT_PTR>(m_hFile));
}

// Returns the descriptor, or -1 with pError filled in if given. It leaves m_hFile alone, and
// m_strFileName changes only on success. Each failure after the open closes the descriptor first,
// so none is leaked.
int CFile::OpenDescriptor(LPCTSTR lpszFileName, UINT nOpenFlags, bool bAppend, CFileException* pError)
{
    if (lpszFileName == nullptr || *lpszFileName == '\0') {
        SetError(pError, ENOENT, lpszFileName, CFileException::badPath);
        return -1;
    }
    int flags = O_CLOEXEC; // never handed to started programs
    switch (nOpenFlags & 3) {
    case modeRead: flags |= O_RDONLY; break;
    case modeWrite: flags |= O_WRONLY; break;
    case modeReadWrite: flags |= O_RDWR; break;
    default: SetError(pError, EINVAL, lpszFileName, CFileException::genericException); return -1;
    }
    // modeNoTruncate matters only together with modeCreate: an existing file then keeps its
    // contents instead of being emptied.
    if (nOpenFlags & modeCreate)
        flags |= (nOpenFlags & modeNoTruncate) ? O_CREAT : (O_CREAT | O_TRUNC);
    if (bAppend)
        flags |= O_APPEND;

    int fd = -1;
    // A signal can interrupt the open before it completes, in which case it is simply tried again.
    do {
        fd = ::open(lpszFileName, flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        SetError(pError, errno, lpszFileName);
        return -1;
    }
    // The system lets a directory be opened for reading, so it has to be turned away explicitly
    // here.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        SetError(pError, EISDIR, lpszFileName);
        return -1;
    }
    // LOCK_NB makes a conflict fail at once instead of waiting for the other holder. The lock
    // belongs to the open file, so closing the descriptor releases it.
    if (const int lock = LockFor(nOpenFlags); lock != 0 && ::flock(fd, lock | LOCK_NB) != 0) {
        // Saved before close, which may overwrite errno.
        const int nErrno = errno;
        ::close(fd);
        SetError(pError, nErrno, lpszFileName, CFileException::sharingViolation);
        return -1;
    }
    m_strFileName = FullPath(lpszFileName);
    return fd;
}

// A file that is still open is closed first, so after a failed Open the object is closed, not back
// on its earlier file.
BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    if (m_hFile != hFileNull)
        Abort();
    const int fd = OpenDescriptor(lpszFileName, nOpenFlags, false, pError);
    if (fd < 0)
        return FALSE;
    m_hFile = ToHandle(fd);
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

// Without a slash ReverseFind gives -1, so Mid starts at 0 and the whole name is returned.
CString CFile::GetFileName() const
{
    const CString path = GetFilePath();
    return path.Mid(path.ReverseFind('/') + 1);
}

// Only the last extension goes: "a.tar.gz" gives "a.tar". A leading dot does not count as one, so
// ".profile" stays whole.
CString CFile::GetFileTitle() const
{
    CString name = GetFileName();
    const int nDot = name.ReverseFind('.');
    return nDot > 0 ? name.Left(nDot) : name;
}

CString CFile::GetFilePath() const
{
    return m_strFileName;
}

void CFile::SetFilePath(LPCTSTR lpszNewName)
{
    m_strFileName = lpszNewName;
}

ULONGLONG CFile::GetPosition() const
{
    const off_t pos = ::lseek(GetDescriptor(), 0, SEEK_CUR);
    if (pos < 0)
        CFileException::ThrowErrno(errno, m_strFileName);
    return static_cast<ULONGLONG>(pos);
}

// Any nFrom other than begin or current counts from the end. The result is measured from the
// start: -10 from the end of a 100-byte file returns 90.
ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    const int whence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : SEEK_END;
    const off_t pos = ::lseek(GetDescriptor(), static_cast<off_t>(lOff), whence);
    if (pos < 0) {
        const int nErrno = errno;
        // EINVAL here points to an impossible target, such as one before the start, and is
        // reported as badSeek instead of the generic cause.
        AfxThrowFileException(nErrno == EINVAL ? CFileException::badSeek : CFileException::ErrnoToException(nErrno),
                              nErrno, m_strFileName);
    }
    return static_cast<ULONGLONG>(pos);
}

// Growing the file fills the new part with zeros, and the current position does not move in either
// direction.
void CFile::SetLength(ULONGLONG dwNewLen)
{
    if (::ftruncate(GetDescriptor(), static_cast<off_t>(dwNewLen)) != 0)
        CFileException::ThrowErrno(errno, m_strFileName);
}

ULONGLONG CFile::GetLength() const
{
    struct stat st {};
    if (::fstat(GetDescriptor(), &st) != 0)
        CFileException::ThrowErrno(errno, m_strFileName);
    return static_cast<ULONGLONG>(st.st_size);
}

// Repeats until nCount bytes have arrived or the end is reached, since one system read may deliver
// less. With 30 bytes left and 100 requested, the first pass reads 30, the second gets 0, and 30
// is returned; the end of the file is no exception.
UINT CFile::Read(void* lpBuf, UINT nCount)
{
    auto* p = static_cast<char*>(lpBuf);
    UINT nDone = 0;
    while (nDone < nCount) {
        const ssize_t n = ::read(GetDescriptor(), p + nDone, nCount - nDone);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            CFileException::ThrowErrno(errno, m_strFileName);
        }
        if (n == 0)
            break;
        nDone += static_cast<UINT>(n);
    }
    return nDone;
}

// Continues after a partial write from the first byte not yet written. If a later pass throws, the
// earlier bytes are already in the file.
void CFile::Write(const void* lpBuf, UINT nCount)
{
    const auto* p = static_cast<const char*>(lpBuf);
    UINT nDone = 0;
    while (nDone < nCount) {
        const ssize_t n = ::write(GetDescriptor(), p + nDone, nCount - nDone);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            CFileException::ThrowErrno(errno, m_strFileName);
        }
        nDone += static_cast<UINT>(n);
    }
}

void CFile::Flush()
{
    if (m_hFile == hFileNull)
        return;
    // EINVAL and EROFS mean that the target, a pipe for example, does not support syncing, so they
    // do not count as failures.
    if (::fsync(GetDescriptor()) != 0 && errno != EINVAL && errno != EROFS)
        CFileException::ThrowErrno(errno, m_strFileName);
}

void CFile::Close()
{
    if (m_hFile == hFileNull)
        return;
    const int fd = GetDescriptor();
    // The members are reset before the close, so that even if it throws the object is closed and
    // the destructor will not close the same descriptor number again.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    // On Linux the descriptor is already released when close reports EINTR, so the call is neither
    // repeated nor treated as an error.
    if (::close(fd) != 0 && errno != EINTR)
        CFileException::ThrowErrno(errno, m_strFileName);
}

// Closes without reporting errors, which suits the destructor and Open. It does not look at
// m_bCloseOnDelete, so an attached handle is closed as well.
void CFile::Abort()
{
    if (m_hFile == hFileNull)
        return;
    ::close(GetDescriptor());
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    struct stat st {};
    if (m_hFile == hFileNull || ::fstat(GetDescriptor(), &st) != 0)
        return FALSE;
    FillStatus(st, m_strFileName, rStatus);
    return TRUE;
}

// Works by name without opening the file. On failure it returns FALSE and leaves rStatus
// untouched.
BOOL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus)
{
    struct stat st {};
    if (lpszFileName == nullptr || ::stat(lpszFileName, &st) != 0)
        return FALSE;
    FillStatus(st, FullPath(lpszFileName), rStatus);
    return TRUE;
}

// Never meant to replace an existing target: RENAME_NOREPLACE makes the system refuse with EEXIST.
// Exceptions carry the old name, even when the new one is the cause.
void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName)
{
    if (::renameat2(AT_FDCWD, lpszOldName, AT_FDCWD, lpszNewName, RENAME_NOREPLACE) == 0)
        return;
    if (errno != EINVAL && errno != ENOSYS)
        CFileException::ThrowErrno(errno, lpszOldName);
    // The file system cannot refuse to replace by itself: check first.
    struct stat st {};
    // lstat does not follow links, so a link whose target is gone still counts as an existing
    // name.
    if (::lstat(lpszNewName, &st) == 0)
        CFileException::ThrowErrno(EEXIST, lpszOldName);
    if (::rename(lpszOldName, lpszNewName) != 0)
        CFileException::ThrowErrno(errno, lpszOldName);
}

// Removes the name only; a process that has the file open can go on using its contents.
void CFile::Remove(LPCTSTR lpszFileName)
{
    if (::unlink(lpszFileName) != 0)
        CFileException::ThrowErrno(errno, lpszFileName);
}
