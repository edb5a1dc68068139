// CArchive: buffered binary serialization over a CFile in the framework's
// archive format (little-endian numbers, length-prefixed strings, objects
// with class tags and back-references).
#pragma once

#include <afx/cexception.h>
#include <afx/cobject.h>
#include <afx/cstring.h>

#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

class CFile;
class CDocument;

class PLATFORM_EXPORT CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    // The archive keeps its own buffer of nBufSize bytes; lpBuf is not used.
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    // Closes the archive (flushing a storing one) unless closed, aborted or bNoFlushOnDelete.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsByteSwapping() const { return FALSE; }
    BOOL IsBufferEmpty() const;
    CFile* GetFile() const { return m_pFile; }

    // Schema of the object being loaded (once; then -1); set by ReadObject.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Writes buffered data (storing), or puts unread buffered bytes back into
    // the file position (loading). Does not close the file.
    void Flush();
    // Flushes and detaches from the file.
    void Close();
    // Detaches without writing buffered data; never throws.
    void Abort();

    // Raw bytes: Read returns fewer at end of file; Write always writes all.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);

    // Text lines: ReadString strips "\n" or "\r\n" and returns FALSE at end;
    // the buffer form keeps the "\n". WriteString writes the text as given.
    BOOL ReadString(CString& rString);
    LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    void WriteString(LPCTSTR lpsz);

    // Objects: a class tag (new class or back-reference) then the object's
    // data, or a back-reference to an object already written; 0 for null.
    // ReadObject throws CArchiveException* (badClass) when the object is not
    // of pClassRefRequested. The objects read form a graph owned by the
    // caller, so classes hold the objects they read without freeing them (as
    // the object collections do). When reading an object fails, the archive
    // frees it and every object created while it was read, then rethrows.
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    void WriteObject(const CObject* pOb);
    // Writes pOb (not null) as WriteObject writes an object not written
    // before: its class tag, then its data, taking the next index. It is
    // not entered among the objects written (no look-up, no entry), so it
    // is for an object that is never written before or after, on its own
    // or by reference: a member written only with its owner. A later
    // WriteObject of it would write it whole again.
    void WriteNewObject(const CObject* pOb);
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                             DWORD* pObTag = nullptr);
    void WriteClass(const CRuntimeClass* pClassRef);
    void SerializeClass(const CRuntimeClass* pClassRef);
    // Room for about nObjects objects and classes in the archive's tables of
    // objects written or read, so that a large document does not grow them
    // step by step; a hint only (at most kMaxReservedObjects are reserved),
    // the tables still grow past it.
    void ReserveObjects(size_t nObjects);
    static constexpr size_t kMaxReservedObjects = size_t{1} << 20;
    // Gives an object an index without writing or reading it, so later references work.
    void MapObject(const CObject* pOb);

    // An object read by this archive passes to the reader that owns it from
    // now on: a failed load no longer frees it itself (its owner does). With
    // bForget, later references to it are damaged data (the reader is about
    // to free it, as a container copied out). False when the object was not
    // created by this load, was handed over before (two owners), or is
    // still being read (an object enclosing the reader: its own owner).
    bool HandOver(const CObject* pOb, bool bForget = false);
    // For readers that hand over everything they keep: frees every object
    // this load made that was not handed over (an object of damaged data
    // that no reader took), newest first; later references to them are
    // damaged data.
    void FreeUnclaimed();

    // Limits of a load from data of unknown origin. With loadable classes
    // set, a class tag may name only one of those classes (by exact name),
    // any other is badClass even when registered; an empty list allows every
    // registered class. Objects nest (an object read while reading another)
    // at most nMaxDepth deep; deeper is badIndex, so damaged data cannot
    // exhaust the stack. The default depth is kDefaultMaxObjectDepth.
    void SetLoadableClasses(std::initializer_list<const CRuntimeClass*> classes);
    void SetLoadableClasses(const std::vector<const CRuntimeClass*>& classes);
    void SetMaxObjectDepth(UINT nMaxDepth) { m_nMaxObjectDepth = nMaxDepth; }
    UINT GetObjectDepth() const { return m_nObjectDepth; }
    static constexpr UINT kDefaultMaxObjectDepth = 256;

    // Element counts: a WORD, or 0xFFFF followed by a DWORD.
    DWORD_PTR ReadCount();
    void WriteCount(DWORD_PTR dwCount);

    // Numbers, little-endian. LONG and int are the same 32-bit type, and
    // LONGLONG is C++ long here: a long is written as 8 bytes.
    CArchive& operator<<(BYTE by);
    CArchive& operator<<(WORD w);
    CArchive& operator<<(LONG l);
    CArchive& operator<<(DWORD dw);
    CArchive& operator<<(LONGLONG ll);
    CArchive& operator<<(ULONGLONG ull);
    CArchive& operator<<(short w) { return *this << static_cast<WORD>(w); }
    CArchive& operator<<(char ch) { return *this << static_cast<BYTE>(ch); }
    CArchive& operator<<(bool b) { return *this << static_cast<BYTE>(b ? 1 : 0); }
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);
    CArchive& operator<<(const CString& str);
    CArchive& operator<<(const char* psz) { return *this << CString(psz); }
    CArchive& operator<<(const CObject* pOb)
    {
        WriteObject(pOb);
        return *this;
    }

    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(LONG& l);
    CArchive& operator>>(DWORD& dw);
    CArchive& operator>>(LONGLONG& ll);
    CArchive& operator>>(ULONGLONG& ull);
    CArchive& operator>>(short& w);
    CArchive& operator>>(char& ch);
    CArchive& operator>>(bool& b);
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);
    CArchive& operator>>(CString& str);
    CArchive& operator>>(CObject*& pOb)
    {
        pOb = ReadObject(nullptr);
        return *this;
    }
    CArchive& operator>>(const CObject*& pOb)
    {
        pOb = ReadObject(nullptr);
        return *this;
    }

    CDocument* m_pDocument = nullptr;
    CString m_strFileName;
    // What the reader of a whole document hands the readers of its elements
    // for the time of one load or store (its schema, its lookup tables); the
    // archive neither reads nor owns it.
    void* m_pContext = nullptr;

private:
    struct Maps;

    void ReadExact(void* lpBuf, UINT nCount);
    void FillBuffer();
    // Kept within the library, so that its object readers and writers,
    // which call them for every object, have them inlined.
    PLATFORM_NO_EXPORT void CheckMode(bool bLoading) const;
    PLATFORM_NO_EXPORT Maps& GetMaps();

    CFile* m_pFile;
    UINT m_nMode;
    UINT m_nObjectSchema = static_cast<UINT>(-1);
    std::unique_ptr<BYTE[]> m_buffer;
    UINT m_nBufSize;
    UINT m_nBufCur = 0; // next byte to read or write
    UINT m_nBufMax = 0; // end of the bytes read into the buffer (loading)
    std::unique_ptr<Maps> m_maps;
    std::vector<const CRuntimeClass*> m_loadable;
    UINT m_nMaxObjectDepth = kDefaultMaxObjectDepth;
    UINT m_nObjectDepth = 0;
};

// How the collection templates store their elements: CString as a string,
// plain numbers and records as their bytes; anything else throws
// CNotSupportedException*. Other types need an overload or specialization
// SerializeElements(CArchive&, T*, INT_PTR) beside their declaration.
template <class TYPE> void SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount)
{
    if constexpr (std::is_same_v<TYPE, CString>) {
        for (INT_PTR i = 0; i < nCount; ++i) {
            if (ar.IsStoring())
                ar << pElements[i];
            else
                ar >> pElements[i];
        }
    } else if constexpr (std::is_trivially_copyable_v<TYPE> && !std::is_pointer_v<TYPE>) {
        const auto nBytes = static_cast<UINT>(static_cast<SIZE_T>(nCount) * sizeof(TYPE));
        if (ar.IsStoring()) {
            ar.Write(pElements, nBytes);
        } else if (ar.Read(pElements, nBytes) != nBytes) {
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
        }
    } else {
        (void)ar;
        (void)pElements;
        (void)nCount;
        AfxThrowNotSupportedException();
    }
}
