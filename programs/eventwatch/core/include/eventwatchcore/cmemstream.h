// CMemStream: the growable byte stream in which each query page of the
// failed-event console writes its part of a stored query, and reads it back
// in the same order. Integers are four bytes, least significant first;
// strings their byte length as such an integer and then their bytes, with
// no terminating zero. Reads report failure through their results and
// never read past what was written: a stored length beyond the bytes left
// is refused before anything is allocated for it.
#pragma once

#include <eventwatchcore/eventwatchcore_export.h>

#include <afx/cstring.h>

#include <cstdint>

namespace eventwatch {

class EVENTWATCHCORE_EXPORT CMemStream {
public:
    // The buffer grows by nGrowBy bytes at a time (at least one).
    explicit CMemStream(int nGrowBy = 256);
    ~CMemStream();
    CMemStream(const CMemStream&) = delete;
    CMemStream& operator=(const CMemStream&) = delete;

    // Makes the capacity at least nNeeded bytes: the next multiple of the
    // step above nNeeded, so that at least a step beyond a multiple is kept.
    void Reserve(int nNeeded);
    // Appends nCount bytes (nothing for a count of 0 or less).
    CMemStream& Write(const void* pData, int nCount);
    // Copies up to nCount bytes from the read position; the count copied.
    int Read(void* pDest, int nCount);

    // One 4-byte integer; a read succeeds only when all four bytes were
    // there (otherwise the read position moves to the end). A long is
    // written as its low four bytes and read back sign-extended.
    void WriteLong(int nValue);
    void WriteLong(long nValue);
    void WriteLong(unsigned int nValue);
    bool ReadLong(int& nValue);
    bool ReadLong(long& nValue);
    bool ReadLong(unsigned int& nValue);
    // One string. Reading a length that is negative or larger than the
    // bytes left fails with the text emptied and the read position at the
    // end; with fewer than four bytes left it fails and leaves the text.
    void WriteString(const CString& strText);
    bool ReadString(CString& strText);

    // Length and read position back to 0; the buffer is kept.
    void Clear();
    void Rewind() { m_nReadPos = 0; }
    const unsigned char* GetBuffer() const { return m_pBuffer; }
    int GetLength() const { return m_nLength; }
    int GetCapacity() const { return m_nCapacity; }
    int GetReadPosition() const { return m_nReadPos; }
    int GetBytesLeft() const { return m_nLength - m_nReadPos; }
    // Replaces the contents by nCount bytes (a stored query read back).
    void Assign(const void* pData, int nCount);

private:
    unsigned char* m_pBuffer = nullptr;
    std::int32_t m_nLength = 0;
    std::int32_t m_nCapacity = 0;
    std::int32_t m_nGrowBy = 256;
    std::int32_t m_nReadPos = 0;
};

} // namespace eventwatch
