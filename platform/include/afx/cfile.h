// CFile: unbuffered binary file on a POSIX file descriptor, and CFileStatus.
#pragma once

#include <afx/cexception.h>
#include <afx/cobject.h>
#include <afx/cstring.h>
#include <afx/ctime.h>

struct CFileStatus {
    CTime m_ctime; // status change time
    CTime m_mtime; // last write
    CTime m_atime; // last access
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0; // CFile::Attribute bits
    char m_szFullName[MAX_PATH] = {};
};

class PLATFORM_EXPORT CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000
    };
    enum Attribute : BYTE {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    static const HANDLE hFileNull;

    CFile();
    // Wraps an open descriptor (as a HANDLE); it is not closed on destruction.
    explicit CFile(HANDLE hFile);
    // Opens the file or throws CFileException*.
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override;

    // Opens the file; on failure returns FALSE and fills pError when given.
    // New files get mode 0666 less the umask. Share modes other than
    // shareCompat and shareDenyNone take an advisory lock (flock).
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

    virtual CString GetFileName() const;  // "name.ext"
    virtual CString GetFileTitle() const; // "name"
    virtual CString GetFilePath() const;  // full path
    virtual void SetFilePath(LPCTSTR lpszNewName);

    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual ULONGLONG GetLength() const;

    // Reads up to nCount bytes; returns the number read (0 at end of file).
    virtual UINT Read(void* lpBuf, UINT nCount);
    // Writes all nCount bytes or throws.
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual void Flush();
    // Closes the file; throws on error.
    virtual void Close();
    // Closes the file ignoring errors; never throws.
    virtual void Abort();

    BOOL GetStatus(CFileStatus& rStatus) const;
    // FALSE when the file does not exist.
    static BOOL GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus);
    // Renames; fails when the new name exists. Throws CFileException*.
    static void Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);
    static void Remove(LPCTSTR lpszFileName);

    operator HANDLE() const { return m_hFile; }

    HANDLE m_hFile; // the descriptor as a HANDLE; hFileNull when closed
    BOOL m_bCloseOnDelete;
    CString m_strFileName;

protected:
    // Opens a descriptor for the flags (plus O_APPEND when bAppend) and records
    // the full path; -1 on failure.
    int OpenDescriptor(LPCTSTR lpszFileName, UINT nOpenFlags, bool bAppend, CFileException* pError);
    int GetDescriptor() const;
};
