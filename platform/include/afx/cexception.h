// The framework's exception family. Exceptions are thrown as pointers made
// with new (AfxThrow...); the handler that catches one calls e->Delete().
#pragma once

#include <afx/cobject.h>
#include <afx/cstring.h>

class PLATFORM_EXPORT CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}

    // Frees an exception made with new; does nothing when auto-delete is off.
    void Delete();
    // Copies the message into the buffer (truncated); FALSE when there is none.
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;
    // Shows the message in a message box of type nType (0 is MB_OK); nMessageID
    // is the resource string shown when the exception has no message.
    virtual int ReportError(UINT nType = 0, UINT nMessageID = 0);

    BOOL m_bAutoDelete;
};

// An exception with a fixed message.
class PLATFORM_EXPORT CSimpleException : public CException {
    DECLARE_DYNAMIC(CSimpleException)
public:
    explicit CSimpleException(BOOL bAutoDelete = TRUE) : CException(bAutoDelete) {}
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

protected:
    virtual const char* GetMessageText() const;
};

class PLATFORM_EXPORT CMemoryException : public CSimpleException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    using CSimpleException::CSimpleException;

protected:
    const char* GetMessageText() const override;
};

class PLATFORM_EXPORT CNotSupportedException : public CSimpleException {
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    using CSimpleException::CSimpleException;

protected:
    const char* GetMessageText() const override;
};

class PLATFORM_EXPORT CInvalidArgException : public CSimpleException {
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    using CSimpleException::CSimpleException;

protected:
    const char* GetMessageText() const override;
};

// Thrown after the user has already been told about the problem.
class PLATFORM_EXPORT CUserException : public CSimpleException {
    DECLARE_DYNAMIC(CUserException)
public:
    using CSimpleException::CSimpleException;

protected:
    const char* GetMessageText() const override;
};

class PLATFORM_EXPORT CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);
    void Clear();

    // The cause for an errno value (m_lOsError holds errno on this system).
    static int ErrnoToException(int nErrno);
    static int OsErrorToException(LONG lOsError) { return ErrnoToException(static_cast<int>(lOsError)); }
    [[noreturn]] static void ThrowErrno(int nErrno, LPCTSTR lpszFileName = nullptr);
    [[noreturn]] static void ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = nullptr);

    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class PLATFORM_EXPORT CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema, bufferFull };

    explicit CArchiveException(int cause = none, LPCTSTR lpszArchiveName = nullptr);
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] PLATFORM_EXPORT void AfxThrowMemoryException();
[[noreturn]] PLATFORM_EXPORT void AfxThrowNotSupportedException();
[[noreturn]] PLATFORM_EXPORT void AfxThrowInvalidArgException();
[[noreturn]] PLATFORM_EXPORT void AfxThrowUserException();
[[noreturn]] PLATFORM_EXPORT void AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);
[[noreturn]] PLATFORM_EXPORT void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName = nullptr);

// Calls Delete on the caught exception when its handler ends, unless released.
class AfxExceptionAutoDelete {
public:
    explicit AfxExceptionAutoDelete(CException* e) : m_e(e) {}
    ~AfxExceptionAutoDelete()
    {
        if (m_e)
            m_e->Delete();
    }
    AfxExceptionAutoDelete(const AfxExceptionAutoDelete&) = delete;
    AfxExceptionAutoDelete& operator=(const AfxExceptionAutoDelete&) = delete;
    void Release() { m_e = nullptr; }

private:
    CException* m_e;
};

// The classic handler macros: TRY { } CATCH(CFileException, e) { } AND_CATCH(CException, e) { } END_CATCH.
// The caught exception is deleted when its handler ends; THROW_LAST() passes it on instead.
#define TRY try
#define CATCH(class_name, e)                                                                                           \
    catch (class_name * e)                                                                                             \
    {                                                                                                                  \
        AfxExceptionAutoDelete afxAutoDelete(e);
#define AND_CATCH(class_name, e)                                                                                       \
    }                                                                                                                  \
    catch (class_name * e)                                                                                             \
    {                                                                                                                  \
        AfxExceptionAutoDelete afxAutoDelete(e);
#define END_CATCH }
#define CATCH_ALL(e)                                                                                                   \
    catch (CException * e)                                                                                             \
    {                                                                                                                  \
        AfxExceptionAutoDelete afxAutoDelete(e);
#define AND_CATCH_ALL(e)                                                                                               \
    }                                                                                                                  \
    catch (CException * e)                                                                                             \
    {                                                                                                                  \
        AfxExceptionAutoDelete afxAutoDelete(e);
#define END_CATCH_ALL }
#define THROW(e) throw(e)
#define THROW_LAST()                                                                                                   \
    do {                                                                                                               \
        afxAutoDelete.Release();                                                                                       \
        throw;                                                                                                         \
    } while (0)
