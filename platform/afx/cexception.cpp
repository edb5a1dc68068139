/*
 * Turns failures into exception objects, and exception objects into readable text. The throwing
 * functions create the object with new and throw the pointer, so a handler catches a pointer and
 * disposes of it through Delete. ErrnoToException reduces a system error to a cause, and
 * GetErrorMessage later turns the cause into a sentence with the file name filled in. ReportError
 * shows the text that a class provides, or a fallback when it provides none.
 */
#include <afx/cexception.h>
#include <afx/msgbox.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The help context is set to 0 even when the call then fails for want of a buffer. Text that does
// not fit is cut, still null-terminated, and the result stays TRUE: with nMaxError 8, "Out of
// memory." arrives as "Out of ".
BOOL CopyMessage(const char* pszText, LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext)
{
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    if (lpszError == nullptr || nMaxError == 0)
        return FALSE;
    std::snprintf(lpszError, nMaxError, "%s", pszText);
    return TRUE;
}

// Each text holds exactly one %s, because FormatWithName passes exactly one argument, the name. A
// new cause needs a text of the same shape; until it has a case here it gets the default sentence.
const char* FileCauseText(int cause)
{
    switch (cause) {
    case CFileException::none: return "No error occurred while accessing %s.";
    case CFileException::fileNotFound: return "%s was not found.";
    case CFileException::badPath: return "The path of %s is not valid.";
    case CFileException::tooManyOpenFiles: return "%s could not be opened: too many files are open.";
    case CFileException::accessDenied: return "Access to %s was denied.";
    case CFileException::invalidFile: return "%s is not an open file.";
    case CFileException::removeCurrentDir: return "%s is the current folder and cannot be removed.";
    case CFileException::directoryFull: return "The folder of %s is full.";
    case CFileException::badSeek: return "The position in %s could not be set.";
    case CFileException::hardIO: return "A hardware error occurred while accessing %s.";
    case CFileException::sharingViolation: return "%s is in use by another program.";
    case CFileException::lockViolation: return "A locked region of %s was accessed.";
    case CFileException::diskFull: return "The disk is full while writing %s.";
    case CFileException::endOfFile: return "The end of %s was reached unexpectedly.";
    default: return "An unexpected error occurred while accessing %s.";
    }
}

// The same rule of one %s per text applies here, as these strings go through FormatWithName too.
const char* ArchiveCauseText(int cause)
{
    switch (cause) {
    case CArchiveException::none: return "No error occurred while reading or writing %s.";
    case CArchiveException::readOnly: return "%s cannot be written: the archive is for reading.";
    case CArchiveException::endOfFile: return "The end of %s was reached unexpectedly.";
    case CArchiveException::writeOnly: return "%s cannot be read: the archive is for writing.";
    case CArchiveException::badIndex: return "%s has an unexpected format (bad object reference).";
    case CArchiveException::badClass: return "%s contains an object of an unexpected class.";
    case CArchiveException::badSchema: return "%s contains an object of an unsupported version.";
    case CArchiveException::bufferFull: return "The archive buffer of %s is full.";
    default: return "An unexpected error occurred while reading or writing %s.";
    }
}

// pszFormat is interpreted as a format, so it must come from the two tables above. The name is
// only an argument, so a percent sign in it is printed as it stands. With cause fileNotFound and
// an empty name the result is "an unnamed file was not found."
BOOL FormatWithName(const char* pszFormat, const CString& strName, LPTSTR lpszError, UINT nMaxError,
                    UINT* pnHelpContext)
{
    CString text;
    text.Format(pszFormat, strName.IsEmpty() ? "an unnamed file" : strName.GetString());
    return CopyMessage(text, lpszError, nMaxError, pnHelpContext);
}

} // namespace

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

void CException::Delete()
{
    // An object with m_bAutoDelete set must have been created with new, as it destroys itself
    // here. The caller must not touch it afterwards.
    if (m_bAutoDelete)
        delete this;
}

// A class without a text of its own ends up here: the buffer becomes an empty string and FALSE
// tells ReportError to look elsewhere.
BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    if (lpszError != nullptr && nMaxError > 0)
        lpszError[0] = '\0';
    return FALSE;
}

// Tries three sources in turn: the exception's own text, the string resource nMessageID if it is
// not 0, and a fixed sentence. The own text wins even when a resource is given, and it is cut at
// 511 characters.
int CException::ReportError(UINT nType, UINT nMessageID)
{
    char szMessage[512];
    CString text;
    if (GetErrorMessage(szMessage, sizeof szMessage))
        text = szMessage;
    else if (nMessageID == 0 || !text.LoadString(nMessageID))
        text = "No error message is available.";
    return AfxMessageBox(text, nType, 0);
}

// Derived simple exceptions override only GetMessageText; the buffer handling stays in one place.
BOOL CSimpleException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    return CopyMessage(GetMessageText(), lpszError, nMaxError, pnHelpContext);
}

const char* CSimpleException::GetMessageText() const
{
    return "An unknown error occurred.";
}

const char* CMemoryException::GetMessageText() const
{
    return "Out of memory.";
}

const char* CNotSupportedException::GetMessageText() const
{
    return "An unsupported operation was attempted.";
}

const char* CInvalidArgException::GetMessageText() const
{
    return "An invalid argument was encountered.";
}

const char* CUserException::GetMessageText() const
{
    return "The operation was stopped.";
}

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
    : m_cause(cause),
      m_lOsError(lOsError),
      m_strFileName(lpszFileName)
{}

// Puts the object back into the no-error state so that it can be filled again. The system error
// becomes -1, which is not an errno value.
void CFileException::Clear()
{
    m_cause = none;
    m_lOsError = -1;
    m_strFileName.Empty();
}

// Several errno values share one cause, so the cause alone does not tell which error occurred.
// ThrowErrno therefore keeps the number itself in m_lOsError.
int CFileException::ErrnoToException(int nErrno)
{
    switch (nErrno) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EXDEV: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    // CFile::Rename raises EEXIST when the new name is taken, so that case reaches the user as
    // denied access.
    case EEXIST:
    case ENOTEMPTY: return accessDenied;
    case EBADF: return invalidFile;
    case ESPIPE: return badSeek;
    case EIO: return hardIO;
    // A non-blocking flock reports EWOULDBLOCK when a conflicting lock is held elsewhere.
    case EWOULDBLOCK:
    case EBUSY:
    case ETXTBSY: return sharingViolation;
    case EDEADLK:
    case ENOLCK: return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    default: return genericException;
    }
}

// The number arrives by value, so later calls that change errno cannot alter the exception.
// ENOENT, for example, gives cause fileNotFound with ENOENT kept in m_lOsError.
void CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName)
{
    throw new CFileException(ErrnoToException(nErrno), nErrno, lpszFileName);
}

// System error numbers are treated as errno values, so both throwers use the same mapping.
void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName)
{
    ThrowErrno(static_cast<int>(lOsError), lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    return FormatWithName(FileCauseText(m_cause), m_strFileName, lpszError, nMaxError, pnHelpContext);
}

CArchiveException::CArchiveException(int cause, LPCTSTR lpszArchiveName)
    : m_cause(cause),
      m_strFileName(lpszArchiveName)
{}

BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    return FormatWithName(ArchiveCauseText(m_cause), m_strFileName, lpszError, nMaxError, pnHelpContext);
}

void AfxThrowMemoryException()
{
    throw new CMemoryException;
}

void AfxThrowNotSupportedException()
{
    throw new CNotSupportedException;
}

void AfxThrowInvalidArgException()
{
    throw new CInvalidArgException;
}

void AfxThrowUserException()
{
    throw new CUserException;
}

// The cause is taken as given and not derived from lOsError. CFile::Seek depends on this to report
// badSeek for EINVAL, which ErrnoToException would turn into genericException.
void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}

void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}
