/*
 * Holds a growing byte buffer that is appended to at its end and read from a separate position.
 * Numbers are stored as four bytes and strings as a length followed by their bytes, which is the
 * form the filter, selection, time range and stored query code build on. Reads report failure when
 * the bytes run out, so a loader can stop at a truncated record. Values must be read in the order
 * and types in which they were written.
 */
#include <eventwatchcore/cmemstream.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace eventwatch {

// The step is at least 1 because Reserve divides by it.
CMemStream::CMemStream(int nGrowBy) : m_nGrowBy(std::max(nGrowBy, 1))
{
    m_pBuffer = new unsigned char[static_cast<size_t>(m_nGrowBy)];
    m_nCapacity = m_nGrowBy;
}

CMemStream::~CMemStream()
{
    delete[] m_pBuffer;
}

void CMemStream::Reserve(int nNeeded)
{
    if (nNeeded <= m_nCapacity)
        return;
    // The next step boundary above nNeeded, within what a 32-bit length holds.
    const long long grown = (static_cast<long long>(nNeeded) / m_nGrowBy + 1) * m_nGrowBy;
    // With a step of 512, a need of 600 gives 1024, and a need of exactly 1024 gives 1536. The sum
    // is done in 64 bits so that it cannot overflow before the cap applies.
    const auto capacity = static_cast<std::int32_t>(std::min<long long>(grown, INT_MAX));
    // The new block is allocated before the old one is freed, so a failed allocation leaves the
    // stream intact.
    auto* buffer = new unsigned char[static_cast<size_t>(capacity)];
    if (m_nLength > 0)
        std::memcpy(buffer, m_pBuffer, static_cast<size_t>(m_nLength));
    delete[] m_pBuffer;
    m_pBuffer = buffer;
    m_nCapacity = capacity;
}

CMemStream& CMemStream::Write(const void* pData, int nCount)
{
    // The limit is written as a subtraction because m_nLength + nCount could itself overflow.
    // Refused input leaves the stream unchanged.
    if (nCount <= 0 || pData == nullptr || nCount > INT_MAX - m_nLength)
        return *this;
    // This may move the buffer, so the target address is formed afterwards, and pData must not
    // point into this stream's own buffer.
    Reserve(m_nLength + nCount);
    std::memcpy(m_pBuffer + m_nLength, pData, static_cast<size_t>(nCount));
    m_nLength += nCount;
    return *this;
}

int CMemStream::Read(void* pDest, int nCount)
{
    if (nCount <= 0)
        return 0;
    // A request beyond the end is cut short, and the return value tells how much was there.
    const int count = std::min(nCount, GetBytesLeft());
    if (count > 0 && pDest != nullptr)
        std::memcpy(pDest, m_pBuffer + m_nReadPos, static_cast<size_t>(count));
    m_nReadPos += count;
    return count;
}

namespace {

// Shifts put the low byte first whatever the machine's byte order: 0x01020304 is stored as 04 03
// 02 01.
void Put32(CMemStream& stream, std::uint32_t value)
{
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    stream.Write(bytes, 4);
}

bool Get32(CMemStream& stream, std::uint32_t& value)
{
    unsigned char bytes[4] = {};
    if (stream.Read(bytes, 4) != 4)
        return false;
    value = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
            static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return true;
}

} // namespace

void CMemStream::WriteLong(int nValue)
{
    Put32(*this, static_cast<std::uint32_t>(nValue));
}

void CMemStream::WriteLong(long nValue)
{
    // Where long has 64 bits, the upper half is dropped.
    Put32(*this, static_cast<std::uint32_t>(nValue));
}

void CMemStream::WriteLong(unsigned int nValue)
{
    Put32(*this, nValue);
}

bool CMemStream::ReadLong(int& nValue)
{
    std::uint32_t value = 0;
    if (!Get32(*this, value))
        return false;
    nValue = static_cast<std::int32_t>(value);
    return true;
}

bool CMemStream::ReadLong(long& nValue)
{
    // Going through int keeps the sign when long is wider: four bytes of FF read as -1.
    int value = 0;
    if (!ReadLong(value))
        return false;
    nValue = value;
    return true;
}

bool CMemStream::ReadLong(unsigned int& nValue)
{
    std::uint32_t value = 0;
    if (!Get32(*this, value))
        return false;
    nValue = value;
    return true;
}

void CMemStream::WriteString(const CString& strText)
{
    const int length = strText.GetLength();
    WriteLong(length);
    Write(strText.GetString(), length);
}

bool CMemStream::ReadString(CString& strText)
{
    int length = 0;
    if (!ReadLong(length))
        return false;
    if (length < 0 || length > GetBytesLeft()) {
        // A damaged length: nothing is allocated for it, and nothing after
        // it can be read in step any more.
        strText.Empty();
        m_nReadPos = m_nLength;
        return false;
    }
    strText = CString(reinterpret_cast<const char*>(m_pBuffer + m_nReadPos), length);
    m_nReadPos += length;
    return true;
}

// The allocated capacity is kept for the next use.
void CMemStream::Clear()
{
    m_nLength = 0;
    m_nReadPos = 0;
}

void CMemStream::Assign(const void* pData, int nCount)
{
    Clear();
    Write(pData, nCount);
}

} // namespace eventwatch
