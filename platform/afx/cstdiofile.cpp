/*
 * Offers the CFile operations and line-based text access on a buffered C stream. Open obtains a
 * descriptor and wraps it with fdopen; from then on the stream owns it, and m_hFile repeats it for
 * the base class. Reading, writing and seeking use the stream, while the length calls flush it and
 * then turn to the base class. Close reports a failure as an exception, whereas Abort ignores it.
 */
#include <afx/cstdiofile.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <sys/types.h>
#include <unistd.h>

namespace {

// The C stream mode matching the open flags. Writing without modeCreate, and
// creating without truncating, append to the file as the classic stream mode "a" does.
const char* StreamMode(UINT nOpenFlags, bool& rAppend)
{
    // The low two bits hold the access mode. modeWrite alone gives "a", with modeCreate it gives
    // "w", and modeReadWrite alone gives "r+".
    const UINT access = nOpenFlags & 3;
    const bool create = (nOpenFlags & CFile::modeCreate) != 0;
    const bool noTruncate = (nOpenFlags & CFile::modeNoTruncate) != 0;
    rAppend = false;
    if (access == CFile::modeRead)
        return create ? "w+" : "r";
    if (create && !noTruncate)
        return access == CFile::modeReadWrite ? "w+" : "w";
    if (!create && access == CFile::modeReadWrite)
        return "r+";
    rAppend = true;
    return access == CFile::modeReadWrite ? "a+" : "a";
}

} // namespace

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

CStdioFile::CStdioFile() : m_pStream(nullptr) {}

CStdioFile::CStdioFile(FILE* pOpenStream) : CFile(), m_pStream(pOpenStream)
{
    // The base class works on a descriptor, so its length calls need the one under the stream.
    if (pOpenStream != nullptr)
        m_hFile = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(fileno(pOpenStream)));
}

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags) : m_pStream(nullptr)
{
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CStdioFile::~CStdioFile()
{
    if (m_pStream != nullptr && m_bCloseOnDelete)
        Abort();
    // The stream owned the descriptor; keep the base class from closing it again.
    m_hFile = hFileNull;
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Opening again first closes the earlier stream, and errors from that are not reported.
    if (m_pStream != nullptr)
        Abort();
    bool append = false;
    const char* mode = StreamMode(nOpenFlags, append);
    // Creating a file opened for reading needs a descriptor that can write too ("w+").
    const UINT nFlags =
        (nOpenFlags & 3) == modeRead && (nOpenFlags & modeCreate) ? nOpenFlags | modeReadWrite : nOpenFlags;
    const int fd = OpenDescriptor(lpszFileName, nFlags, append, pError);
    if (fd < 0)
        return FALSE;
    // Unlike fopen, fdopen does not empty the file for a "w" mode; it just attaches a stream to
    // the descriptor.
    m_pStream = ::fdopen(fd, mode);
    if (m_pStream == nullptr) {
        // Saved at once because close may overwrite errno.
        const int nErrno = errno;
        ::close(fd);
        if (pError != nullptr) {
            pError->m_cause = CFileException::ErrnoToException(nErrno);
            pError->m_lOsError = nErrno;
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_hFile = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(fd));
    m_bCloseOnDelete = TRUE;
    m_bText = (nOpenFlags & typeBinary) == 0;
    return TRUE;
}

void CStdioFile::WriteString(LPCTSTR lpsz)
{
    if (lpsz == nullptr)
        AfxThrowInvalidArgException();
    if (std::fputs(lpsz, m_pStream) == EOF)
        CFileException::ThrowErrno(errno, m_strFileName);
}

LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax)
{
    if (lpsz == nullptr || nMax == 0)
        AfxThrowInvalidArgException();
    // fgets keeps the newline and stores at most nMax - 1 characters. Its null means either an
    // error or the end of the file with nothing read, which ferror tells apart.
    if (std::fgets(lpsz, static_cast<int>(nMax), m_pStream) == nullptr) {
        if (std::ferror(m_pStream)) {
            // A mark left set would make a later read that merely reaches the end look like a
            // failure.
            std::clearerr(m_pStream);
            CFileException::ThrowErrno(errno, m_strFileName);
        }
        return nullptr;
    }
    if (m_bText) {
        const size_t n = std::strlen(lpsz);
        // A text line "ab\r\n" becomes "ab\n"; in binary mode it stays as read.
        if (n >= 2 && lpsz[n - 2] == '\r' && lpsz[n - 1] == '\n') {
            lpsz[n - 2] = '\n';
            lpsz[n - 1] = '\0';
        }
    }
    return lpsz;
}

BOOL CStdioFile::ReadString(CString& rString)
{
    std::string line;
    bool gotAny = false;
    // An int, so that EOF differs from a byte of value 255.
    int ch;
    while ((ch = std::getc(m_pStream)) != EOF) {
        gotAny = true;
        if (ch == '\n')
            break;
        line += static_cast<char>(ch);
    }
    if (ch == EOF && std::ferror(m_pStream)) {
        std::clearerr(m_pStream);
        CFileException::ThrowErrno(errno, m_strFileName);
    }
    if (!line.empty() && line.back() == '\r' && ch == '\n')
        line.pop_back();
    rString = CString(line);
    // An empty line still read its newline and gives TRUE; FALSE means the end came before the
    // first character.
    return gotAny ? TRUE : FALSE;
}

ULONGLONG CStdioFile::GetPosition() const
{
    const off_t pos = ::ftello(m_pStream);
    if (pos < 0)
        CFileException::ThrowErrno(errno, m_strFileName);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom)
{
    const int whence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : SEEK_END;
    if (::fseeko(m_pStream, static_cast<off_t>(lOff), whence) != 0) {
        const int nErrno = errno;
        AfxThrowFileException(nErrno == EINVAL ? CFileException::badSeek : CFileException::ErrnoToException(nErrno),
                              nErrno, m_strFileName);
    }
    // fseeko returns just success or failure, so the new position has to be asked for.
    return GetPosition();
}

void CStdioFile::SetLength(ULONGLONG dwNewLen)
{
    // Buffered writes must reach the file first, or they would be written after the change and
    // could lengthen it again.
    if (std::fflush(m_pStream) != 0)
        CFileException::ThrowErrno(errno, m_strFileName);
    CFile::SetLength(dwNewLen);
}

ULONGLONG CStdioFile::GetLength() const
{
    // Bytes still in the buffer would be missing from the length the base class finds.
    if (std::fflush(m_pStream) != 0)
        CFileException::ThrowErrno(errno, m_strFileName);
    return CFile::GetLength();
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    const size_t n = std::fread(lpBuf, 1, nCount, m_pStream);
    // A short count without an error is the end of the file and is returned as it is.
    if (n < nCount && std::ferror(m_pStream)) {
        std::clearerr(m_pStream);
        CFileException::ThrowErrno(errno, m_strFileName);
    }
    return static_cast<UINT>(n);
}

void CStdioFile::Write(const void* lpBuf, UINT nCount)
{
    if (std::fwrite(lpBuf, 1, nCount, m_pStream) != nCount)
        CFileException::ThrowErrno(errno, m_strFileName);
}

void CStdioFile::Flush()
{
    if (m_pStream != nullptr && std::fflush(m_pStream) != 0)
        CFileException::ThrowErrno(errno, m_strFileName);
}

void CStdioFile::Close()
{
    if (m_pStream == nullptr)
        return;
    FILE* pStream = m_pStream;
    // The members are cleared before fclose because the stream is gone even when it fails. After
    // the exception the destructor then finds nothing to close a second time.
    m_pStream = nullptr;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    if (std::fclose(pStream) != 0)
        CFileException::ThrowErrno(errno, m_strFileName);
}

void CStdioFile::Abort()
{
    // fclose still tries to write what is buffered, so Abort does not undo earlier writes.
    if (m_pStream != nullptr)
        std::fclose(m_pStream);
    m_pStream = nullptr;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
}
