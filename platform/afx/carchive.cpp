#include <afx/carchive.h>
#include <afx/cfile.h>

#include "classregistry_p.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Tags of the object stream. A WORD tag is a null reference (0), an object
// index (1 to 0x7FFE), a class index with the high bit set, a new class
// (0xFFFF), or 0x7FFF announcing a DWORD tag for large indexes.
constexpr WORD wNullTag = 0;
constexpr WORD wNewClassTag = 0xFFFF;
constexpr WORD wClassTag = 0x8000;
constexpr WORD wBigObjectTag = 0x7FFF;
constexpr DWORD dwBigClassTag = 0x80000000u;
constexpr DWORD nMaxMapCount = 0x3FFFFFFEu;

template <class T> void PutLittleEndian(BYTE* p, T value)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        p[i] = static_cast<BYTE>(static_cast<ULONGLONG>(value) >> (8 * i));
}

template <class T> T GetLittleEndian(const BYTE* p)
{
    ULONGLONG value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<ULONGLONG>(p[i]) << (8 * i);
    return static_cast<T>(value);
}

// Pointer -> index, open addressing in one array: an archive of a large
// document meets tens of thousands of objects, and a node per entry made
// the table's upkeep cost more than the objects' own data.
class PointerIndex {
public:
    // The index of p, or nullptr.
    const size_t* Find(const void* p) const
    {
        const Slot* pSlot = const_cast<PointerIndex*>(this)->FindSlot(p);
        return pSlot ? &pSlot->index : nullptr;
    }
    // False when p is there already (its index is kept, or with bReplace
    // replaced by index).
    bool Insert(const void* p, size_t index, bool bReplace = false)
    {
        if ((m_nUsed + 1) * 4 > m_slots.size() * 3)
            Grow();
        // The first mark on the way is taken again: an address freed and
        // made anew (as a reader's temporary objects are) must not lengthen
        // the run of its home slot each time.
        Slot* pFree = nullptr;
        size_t i = Home(p);
        for (; m_slots[i].p != nullptr; i = (i + 1) & (m_slots.size() - 1)) {
            if (m_slots[i].p == p) {
                if (bReplace)
                    m_slots[i].index = index;
                return false;
            }
            if (pFree == nullptr && m_slots[i].p == Tombstone())
                pFree = &m_slots[i];
        }
        if (pFree == nullptr) {
            pFree = &m_slots[i];
            ++m_nUsed;
        }
        *pFree = {p, index};
        return true;
    }
    // Room for nEntries in all without growing (the table never shrinks).
    void Reserve(size_t nEntries)
    {
        size_t nSlots = m_slots.empty() ? 1024 : m_slots.size();
        while ((nEntries + 1) * 4 > nSlots * 3)
            nSlots *= 2;
        if (nSlots > m_slots.size())
            Rehash(nSlots);
    }
    // Forgets p: its slot keeps a mark that ends no search.
    void Erase(const void* p)
    {
        if (Slot* pSlot = FindSlot(p))
            pSlot->p = Tombstone();
    }

private:
    struct Slot {
        const void* p = nullptr;
        size_t index = 0;
    };
    static const void* Tombstone() { return &s_tombstone; }
    Slot* FindSlot(const void* p)
    {
        if (m_slots.empty())
            return nullptr;
        for (size_t i = Home(p);; i = (i + 1) & (m_slots.size() - 1)) {
            if (m_slots[i].p == p)
                return &m_slots[i];
            if (m_slots[i].p == nullptr)
                return nullptr;
        }
    }
    // The address in units of the allocator's 16-byte alignment, modulo the
    // table: objects an archive meets one after another were mostly made
    // one after another, so their slots lie near each other and a large
    // table is walked nearly in order instead of missing the cache on
    // every object (a scattering hash made each look-up a miss, the most
    // of an archive's time). Regular spacing wraps round the table at most
    // a few times at three quarters full: short runs.
    size_t Home(const void* p) const
    {
        return static_cast<size_t>(reinterpret_cast<std::uintptr_t>(p) >> 4) & (m_slots.size() - 1);
    }
    void Grow() { Rehash(m_slots.empty() ? 1024 : m_slots.size() * 2); }
    void Rehash(size_t nSlots)
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.assign(nSlots, Slot{});
        m_nUsed = 0;
        for (const Slot& slot : old)
            if (slot.p != nullptr && slot.p != Tombstone())
                Insert(slot.p, slot.index);
    }
    static inline const char s_tombstone = 0;
    std::vector<Slot> m_slots;
    size_t m_nUsed = 0; // tombstones count as used until the next growth
};

} // namespace

// Indexes given to classes and objects in the order first met; both share
// one numbering that starts at 1 (0 is the null reference).
struct CArchive::Maps {
    PointerIndex stored; // storing: pointer -> index
    struct Entry {
        void* p;
        bool isClass;
        bool created = false;   // made by ReadObject and not handed over
        bool forgotten = false; // handed over to be freed: not to be referred to
        bool reading = false;   // its own data are being read (an enclosing object)
    };
    std::vector<Entry> loaded{Entry{nullptr, false}};             // loading: index -> entry
    std::unordered_map<const CRuntimeClass*, UINT> loadedSchemas; // older schema of versionable classes
    // Loading: object made -> its index, for the objects a reader hands
    // over after others were read (the elements of an array, say). Made
    // on the first such hand-over from the objects not yet handed over,
    // then kept as objects are made: most loads hand every object over as
    // soon as it is read, and none of them needs the table.
    PointerIndex createdAt;
    bool bCreatedIndexed = false;
    // The object ReadObject made and returned last, and its index: the one
    // a reader hands over next, nearly always.
    const void* pLastRead = nullptr;
    size_t nLastRead = 0;
    // Objects made by ReadObject, still held and not handed over: a load
    // whose readers took everything has nothing to free.
    size_t nUnclaimed = 0;
    DWORD nMapCount = 1;
};

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*)
    : m_pFile(pFile),
      m_nMode(nMode),
      m_nBufSize(nBufSize < 16 ? 16u : static_cast<UINT>(nBufSize))
{
    if (pFile == nullptr)
        AfxThrowInvalidArgException();
    m_buffer = std::make_unique<BYTE[]>(m_nBufSize);
    m_strFileName = pFile->GetFilePath();
}

CArchive::~CArchive()
{
    if (m_pFile == nullptr || (m_nMode & bNoFlushOnDelete))
        return;
    try {
        Close();
    } catch (CException* e) {
        e->Delete();
        Abort();
    }
}

namespace {

// Out of line, so that the accessors below stay small enough to be inlined
// into every object read and write.
template <class T> [[gnu::noinline]] void MakeOnce(std::unique_ptr<T>& p)
{
    p = std::make_unique<T>();
}

[[noreturn, gnu::noinline, gnu::cold]] void ThrowModeError(int nCause, const CString& strFileName)
{
    AfxThrowArchiveException(nCause, strFileName);
}

} // namespace

inline CArchive::Maps& CArchive::GetMaps()
{
    if (!m_maps) [[unlikely]]
        MakeOnce(m_maps);
    return *m_maps;
}

inline void CArchive::CheckMode(bool bLoading) const
{
    if (m_pFile != nullptr && (IsLoading() != FALSE) == bLoading) [[likely]]
        return;
    if (m_pFile == nullptr)
        ThrowModeError(CArchiveException::genericException, m_strFileName);
    ThrowModeError(bLoading ? CArchiveException::writeOnly : CArchiveException::readOnly, m_strFileName);
}

BOOL CArchive::IsBufferEmpty() const
{
    return m_nBufCur >= m_nBufMax;
}

UINT CArchive::GetObjectSchema()
{
    const UINT nResult = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1);
    return nResult;
}

void CArchive::Flush()
{
    if (m_pFile == nullptr)
        return;
    if (IsLoading()) {
        // Give back what was read ahead, so the file position follows the archive.
        if (m_nBufMax > m_nBufCur)
            m_pFile->Seek(-static_cast<LONGLONG>(m_nBufMax - m_nBufCur), CFile::current);
        m_nBufCur = m_nBufMax = 0;
        return;
    }
    if (m_nBufCur > 0) {
        const UINT n = m_nBufCur;
        m_nBufCur = 0;
        m_pFile->Write(m_buffer.get(), n);
    }
}

void CArchive::Close()
{
    if (m_pFile == nullptr)
        return;
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    m_pFile = nullptr;
    m_nBufCur = m_nBufMax = 0;
}

void CArchive::FillBuffer()
{
    m_nBufCur = 0;
    m_nBufMax = m_pFile->Read(m_buffer.get(), m_nBufSize);
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    CheckMode(true);
    auto* p = static_cast<BYTE*>(lpBuf);
    UINT nDone = 0;
    while (nDone < nMax) {
        if (m_nBufCur >= m_nBufMax) {
            // Large reads bypass the buffer.
            if (nMax - nDone >= m_nBufSize) {
                const UINT n = m_pFile->Read(p + nDone, nMax - nDone);
                nDone += n;
                break;
            }
            FillBuffer();
            if (m_nBufMax == 0)
                break;
        }
        const UINT n = std::min(nMax - nDone, m_nBufMax - m_nBufCur);
        std::memcpy(p + nDone, m_buffer.get() + m_nBufCur, n);
        m_nBufCur += n;
        nDone += n;
    }
    return nDone;
}

void CArchive::ReadExact(void* lpBuf, UINT nCount)
{
    if (Read(lpBuf, nCount) != nCount)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    CheckMode(false);
    const auto* p = static_cast<const BYTE*>(lpBuf);
    while (nMax > 0) {
        if (m_nBufCur == m_nBufSize)
            Flush();
        if (m_nBufCur == 0 && nMax >= m_nBufSize) {
            m_pFile->Write(p, nMax);
            return;
        }
        const UINT n = std::min(nMax, m_nBufSize - m_nBufCur);
        std::memcpy(m_buffer.get() + m_nBufCur, p, n);
        m_nBufCur += n;
        p += n;
        nMax -= n;
    }
}

// Numbers

// A number goes straight into or out of the buffer when the buffer has room
// or holds it (nearly always); else through Write and ReadExact, which
// check the mode and move the buffer on.
#define AFX_ARCHIVE_NUMBER(T)                                                                                          \
    CArchive& CArchive::operator<<(T value)                                                                            \
    {                                                                                                                  \
        if (m_pFile != nullptr && IsStoring() && m_nBufCur + sizeof(T) <= m_nBufSize) {                                \
            PutLittleEndian(m_buffer.get() + m_nBufCur, value);                                                        \
            m_nBufCur += sizeof(T);                                                                                    \
            return *this;                                                                                              \
        }                                                                                                              \
        BYTE bytes[sizeof(T)];                                                                                         \
        PutLittleEndian(bytes, value);                                                                                 \
        Write(bytes, sizeof bytes);                                                                                    \
        return *this;                                                                                                  \
    }                                                                                                                  \
    CArchive& CArchive::operator>>(T& value)                                                                           \
    {                                                                                                                  \
        if (m_pFile != nullptr && IsLoading() && m_nBufCur + sizeof(T) <= m_nBufMax) {                                 \
            value = GetLittleEndian<T>(m_buffer.get() + m_nBufCur);                                                    \
            m_nBufCur += sizeof(T);                                                                                    \
            return *this;                                                                                              \
        }                                                                                                              \
        BYTE bytes[sizeof(T)];                                                                                         \
        ReadExact(bytes, sizeof bytes);                                                                                \
        value = GetLittleEndian<T>(bytes);                                                                             \
        return *this;                                                                                                  \
    }

AFX_ARCHIVE_NUMBER(BYTE)
AFX_ARCHIVE_NUMBER(WORD)
AFX_ARCHIVE_NUMBER(LONG)
AFX_ARCHIVE_NUMBER(DWORD)
AFX_ARCHIVE_NUMBER(LONGLONG)
AFX_ARCHIVE_NUMBER(ULONGLONG)
#undef AFX_ARCHIVE_NUMBER

CArchive& CArchive::operator>>(short& w)
{
    WORD value = 0;
    *this >> value;
    w = static_cast<short>(value);
    return *this;
}

CArchive& CArchive::operator>>(char& ch)
{
    BYTE value = 0;
    *this >> value;
    ch = static_cast<char>(value);
    return *this;
}

CArchive& CArchive::operator>>(bool& b)
{
    BYTE value = 0;
    *this >> value;
    b = value != 0;
    return *this;
}

CArchive& CArchive::operator<<(float f)
{
    DWORD bits = 0;
    static_assert(sizeof bits == sizeof f);
    std::memcpy(&bits, &f, sizeof f);
    return *this << bits;
}

CArchive& CArchive::operator>>(float& f)
{
    DWORD bits = 0;
    *this >> bits;
    std::memcpy(&f, &bits, sizeof f);
    return *this;
}

CArchive& CArchive::operator<<(double d)
{
    ULONGLONG bits = 0;
    static_assert(sizeof bits == sizeof d);
    std::memcpy(&bits, &d, sizeof d);
    return *this << bits;
}

CArchive& CArchive::operator>>(double& d)
{
    ULONGLONG bits = 0;
    *this >> bits;
    std::memcpy(&d, &bits, sizeof d);
    return *this;
}

DWORD_PTR CArchive::ReadCount()
{
    WORD wCount = 0;
    *this >> wCount;
    if (wCount != 0xFFFF)
        return wCount;
    DWORD dwCount = 0;
    *this >> dwCount;
    if (dwCount != 0xFFFFFFFFu)
        return dwCount;
    ULONGLONG qwCount = 0;
    *this >> qwCount;
    return static_cast<DWORD_PTR>(qwCount);
}

void CArchive::WriteCount(DWORD_PTR dwCount)
{
    if (dwCount < 0xFFFF) {
        *this << static_cast<WORD>(dwCount);
        return;
    }
    *this << static_cast<WORD>(0xFFFF);
    if (dwCount < 0xFFFFFFFFu) {
        *this << static_cast<DWORD>(dwCount);
        return;
    }
    *this << static_cast<DWORD>(0xFFFFFFFFu) << static_cast<ULONGLONG>(dwCount);
}

// Strings: a length prefix (BYTE under 0xFF; else 0xFF and a WORD under
// 0xFFFE; else 0xFF, 0xFFFF and a DWORD; else also 0xFFFFFFFF and a QWORD),
// then the bytes. A prefix of 0xFF 0xFFFE marks UTF-16 text, whose length
// prefix follows; it is converted to the native code page on reading.

CArchive& CArchive::operator<<(const CString& str)
{
    const auto nLength = static_cast<ULONGLONG>(str.GetLength());
    if (nLength < 0xFF) {
        *this << static_cast<BYTE>(nLength);
    } else if (nLength < 0xFFFE) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(nLength);
    } else if (nLength < 0xFFFFFFFFu) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(nLength);
    } else {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(0xFFFFFFFFu) << nLength;
    }
    Write(str.GetString(), static_cast<UINT>(nLength));
    return *this;
}

CArchive& CArchive::operator>>(CString& str)
{
    bool wide = false;
    ULONGLONG nLength = 0;
    for (;;) {
        BYTE bLength = 0;
        *this >> bLength;
        if (bLength < 0xFF) {
            nLength = bLength;
            break;
        }
        WORD wLength = 0;
        *this >> wLength;
        if (wLength == 0xFFFE) {
            if (wide) // two markers in a row
                AfxThrowArchiveException(CArchiveException::genericException, m_strFileName);
            wide = true;
            continue;
        }
        if (wLength < 0xFFFF) {
            nLength = wLength;
            break;
        }
        DWORD dwLength = 0;
        *this >> dwLength;
        if (dwLength < 0xFFFFFFFFu) {
            nLength = dwLength;
            break;
        }
        *this >> nLength;
        break;
    }
    // Read in pieces so that a damaged length fails at the end of the file
    // instead of allocating its claimed size up front. A UTF-16 length whose
    // byte count does not fit 64 bits cannot be in any file either.
    if (wide && nLength > ~ULONGLONG{0} / 2)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
    const ULONGLONG nBytes = wide ? nLength * 2 : nLength;
    // A text the buffer holds whole is taken from it in one copy.
    if (!wide && nBytes <= m_nBufMax - m_nBufCur) {
        str = CString(
            std::string_view(reinterpret_cast<const char*>(m_buffer.get() + m_nBufCur), static_cast<size_t>(nBytes)));
        m_nBufCur += static_cast<UINT>(nBytes);
        return *this;
    }
    std::string bytes;
    char chunk[4096];
    for (ULONGLONG nDone = 0; nDone < nBytes;) {
        const auto n = static_cast<UINT>(std::min<ULONGLONG>(sizeof chunk, nBytes - nDone));
        ReadExact(chunk, n);
        bytes.append(chunk, n);
        nDone += n;
    }
    if (!wide) {
        str = CString(bytes);
        return *this;
    }
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = GetLittleEndian<char16_t>(reinterpret_cast<const BYTE*>(bytes.data()) + 2 * i);
    str = CString(text.c_str());
    return *this;
}

BOOL CArchive::ReadString(CString& rString)
{
    std::string line;
    bool gotAny = false;
    char ch = 0;
    while (Read(&ch, 1) == 1) {
        gotAny = true;
        if (ch == '\n')
            break;
        line += ch;
    }
    if (ch == '\n' && !line.empty() && line.back() == '\r')
        line.pop_back();
    rString = CString(line);
    return gotAny ? TRUE : FALSE;
}

LPTSTR CArchive::ReadString(LPTSTR lpsz, UINT nMax)
{
    if (lpsz == nullptr || nMax == 0)
        AfxThrowInvalidArgException();
    UINT n = 0;
    char ch = 0;
    while (n + 1 < nMax && Read(&ch, 1) == 1) {
        lpsz[n++] = ch;
        if (ch == '\n')
            break;
    }
    lpsz[n] = '\0';
    return n == 0 ? nullptr : lpsz;
}

void CArchive::WriteString(LPCTSTR lpsz)
{
    if (lpsz == nullptr)
        AfxThrowInvalidArgException();
    Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

// Objects

void CArchive::FreeUnclaimed()
{
    if (!m_maps)
        return;
    for (size_t i = m_maps->loaded.size(); m_maps->nUnclaimed > 0 && i-- > 1;) {
        Maps::Entry& entry = m_maps->loaded[i];
        if (!entry.created || entry.p == nullptr)
            continue;
        CObject* pOb = static_cast<CObject*>(entry.p);
        m_maps->createdAt.Erase(pOb);
        entry.p = nullptr;
        entry.created = false;
        entry.forgotten = true;
        --m_maps->nUnclaimed;
        delete pOb;
    }
}

void CArchive::SetLoadableClasses(std::initializer_list<const CRuntimeClass*> classes)
{
    m_loadable.assign(classes.begin(), classes.end());
}

void CArchive::SetLoadableClasses(const std::vector<const CRuntimeClass*>& classes)
{
    m_loadable = classes;
}

bool CArchive::HandOver(const CObject* pOb, bool bForget)
{
    if (pOb == nullptr || !m_maps)
        return false;
    size_t nIndex = m_maps->nLastRead;
    // Its entry still holds it unless it was freed since (then the table
    // tells whether the address was made anew).
    if (pOb != m_maps->pLastRead || m_maps->loaded[nIndex].p != pOb) {
        if (!m_maps->bCreatedIndexed) {
            m_maps->bCreatedIndexed = true;
            for (size_t i = 1; i < m_maps->loaded.size(); ++i) {
                const Maps::Entry& made = m_maps->loaded[i];
                if (made.created && made.p != nullptr)
                    m_maps->createdAt.Insert(made.p, i, true);
            }
        }
        const size_t* pIndex = m_maps->createdAt.Find(pOb);
        if (pIndex == nullptr)
            return false;
        nIndex = *pIndex;
    }
    Maps::Entry& entry = m_maps->loaded[nIndex];
    // An object still being read encloses the reader: taking it would make
    // an owner of its own owner.
    if (!entry.created || entry.reading)
        return false;
    entry.created = false;
    --m_maps->nUnclaimed;
    if (bForget) {
        entry.p = nullptr;
        entry.forgotten = true;
        m_maps->createdAt.Erase(pOb);
    }
    return true;
}

void CArchive::ReserveObjects(size_t nObjects)
{
    nObjects = std::min<size_t>(nObjects, kMaxReservedObjects);
    Maps& maps = GetMaps();
    if (IsStoring()) {
        maps.stored.Reserve(nObjects);
    } else {
        maps.loaded.reserve(nObjects + 1);
    }
}

void CArchive::MapObject(const CObject* pOb)
{
    Maps& maps = GetMaps();
    if (maps.nMapCount >= nMaxMapCount)
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    if (IsStoring()) {
        if (pOb != nullptr && maps.stored.Insert(pOb, maps.nMapCount))
            ++maps.nMapCount;
    } else {
        maps.loaded.push_back({const_cast<CObject*>(pOb), false});
        ++maps.nMapCount;
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    CheckMode(false);
    if (pClassRef == nullptr || !pClassRef->IsSerializable())
        AfxThrowNotSupportedException();
    Maps& maps = GetMaps();
    if (const size_t* pIndex = maps.stored.Find(pClassRef)) {
        const auto nIndex = static_cast<DWORD>(*pIndex);
        if (nIndex < wBigObjectTag)
            *this << static_cast<WORD>(wClassTag | nIndex);
        else
            *this << wBigObjectTag << static_cast<DWORD>(dwBigClassTag | nIndex);
        return;
    }
    *this << wNewClassTag;
    pClassRef->Store(*this);
    if (maps.nMapCount >= nMaxMapCount)
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    maps.stored.Insert(pClassRef, maps.nMapCount++);
}

namespace {

// The tag of a class written before (nearly every object's), its index as
// WriteClass writes it, without WriteClass's checks of a class met for the
// first time. False, and nothing written, for a class not written yet or
// when no index is left for the object that follows.
template <class Maps> bool WriteKnownClassTag(CArchive& ar, Maps& maps, const CRuntimeClass* pClassRef)
{
    const size_t* pClassIndex = maps.stored.Find(pClassRef);
    if (pClassIndex == nullptr || maps.nMapCount >= nMaxMapCount)
        return false;
    const auto nClassIndex = static_cast<DWORD>(*pClassIndex);
    if (nClassIndex < wBigObjectTag)
        ar << static_cast<WORD>(wClassTag | nClassIndex);
    else
        ar << wBigObjectTag << static_cast<DWORD>(dwBigClassTag | nClassIndex);
    return true;
}

} // namespace

void CArchive::WriteObject(const CObject* pOb)
{
    CheckMode(false);
    if (pOb == nullptr) {
        *this << wNullTag;
        return;
    }
    Maps& maps = GetMaps();
    if (const size_t* pIndex = maps.stored.Find(pOb)) {
        const auto nIndex = static_cast<DWORD>(*pIndex);
        if (nIndex < wBigObjectTag)
            *this << static_cast<WORD>(nIndex);
        else
            *this << wBigObjectTag << nIndex;
        return;
    }
    const CRuntimeClass* pClassRef = pOb->GetRuntimeClass();
    if (WriteKnownClassTag(*this, maps, pClassRef)) {
        maps.stored.Insert(pOb, maps.nMapCount++);
        const_cast<CObject*>(pOb)->Serialize(*this);
        return;
    }
    WriteClass(pClassRef);
    if (maps.nMapCount >= nMaxMapCount)
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    maps.stored.Insert(pOb, maps.nMapCount++);
    const_cast<CObject*>(pOb)->Serialize(*this);
}

void CArchive::WriteNewObject(const CObject* pOb)
{
    CheckMode(false);
    if (pOb == nullptr)
        AfxThrowInvalidArgException();
    Maps& maps = GetMaps();
    assert(maps.stored.Find(pOb) == nullptr && "an object written before");
    const CRuntimeClass* pClassRef = pOb->GetRuntimeClass();
    if (!WriteKnownClassTag(*this, maps, pClassRef)) {
        WriteClass(pClassRef);
        if (maps.nMapCount >= nMaxMapCount)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    }
    ++maps.nMapCount;
    const_cast<CObject*>(pOb)->Serialize(*this);
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    CheckMode(true);
    Maps& maps = GetMaps();
    WORD wTag = 0;
    *this >> wTag;
    DWORD obTag = 0;
    if (wTag == wBigObjectTag)
        *this >> obTag;
    else
        obTag = (static_cast<DWORD>(wTag & wClassTag) << 16) | (wTag & ~wClassTag);

    if (!(obTag & dwBigClassTag)) { // an object reference, not a class
        if (pObTag == nullptr)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        *pObTag = obTag;
        return nullptr;
    }

    CRuntimeClass* pClassRef = nullptr;
    UINT nSchema = 0;
    if (wTag == wNewClassTag) {
        WORD wSchema = 0;
        WORD nLen = 0;
        *this >> wSchema >> nLen;
        std::string name(nLen, '\0');
        ReadExact(name.data(), nLen);
        if (m_loadable.empty()) {
            pClassRef = afx_detail::FindClass(name.c_str(), pClassRefRequested);
        } else {
            auto it = std::find_if(m_loadable.begin(), m_loadable.end(),
                                   [&](const CRuntimeClass* p) { return name == p->m_lpszClassName; });
            pClassRef = it != m_loadable.end() ? const_cast<CRuntimeClass*>(*it) : nullptr;
        }
        if (pClassRef == nullptr || !pClassRef->IsSerializable())
            AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
        nSchema = wSchema;
        const UINT nOwnSchema = pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA;
        if (nSchema != nOwnSchema) {
            if (!(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
                AfxThrowArchiveException(CArchiveException::badSchema, m_strFileName);
            maps.loadedSchemas[pClassRef] = nSchema;
        }
        if (maps.nMapCount >= nMaxMapCount)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        maps.loaded.push_back({pClassRef, true});
        ++maps.nMapCount;
    } else {
        const DWORD nClassIndex = obTag & ~dwBigClassTag;
        if (nClassIndex == 0 || nClassIndex >= maps.loaded.size() || !maps.loaded[nClassIndex].isClass)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        pClassRef = static_cast<CRuntimeClass*>(maps.loaded[nClassIndex].p);
        nSchema = pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA;
        if (!maps.loadedSchemas.empty()) { // a versionable class of an older schema
            auto it = maps.loadedSchemas.find(pClassRef);
            if (it != maps.loadedSchemas.end())
                nSchema = it->second;
        }
    }

    if (pClassRefRequested != nullptr && !pClassRef->IsDerivedFrom(pClassRefRequested))
        AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    if (pSchema != nullptr)
        *pSchema = nSchema;
    else
        m_nObjectSchema = nSchema;
    if (pObTag != nullptr)
        *pObTag = obTag;
    return pClassRef;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef)
{
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef);
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);
    Maps& maps = GetMaps();

    if (pClassRef == nullptr) { // null or an object read before
        if (obTag >= maps.loaded.size() || maps.loaded[obTag].isClass || maps.loaded[obTag].forgotten)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        auto* pOb = static_cast<CObject*>(maps.loaded[obTag].p);
        if (pOb != nullptr && pClassRefRequested != nullptr && !pOb->IsKindOf(pClassRefRequested))
            AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
        return pOb;
    }

    if (m_nObjectDepth >= m_nMaxObjectDepth)
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    CObject* pOb = pClassRef->CreateObject();
    if (pOb == nullptr)
        AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    // The object gets its index before its data is read, so that its own
    // members can refer back to it.
    const size_t nIndex = maps.loaded.size();
    maps.loaded.push_back({pOb, false, true});
    // An address freed by an earlier failed read takes its new index.
    if (maps.bCreatedIndexed)
        maps.createdAt.Insert(pOb, nIndex, true);
    ++maps.nUnclaimed;
    ++maps.nMapCount;
    const UINT nOldSchema = m_nObjectSchema;
    m_nObjectSchema = nSchema;
    ++m_nObjectDepth;
    maps.loaded[nIndex].reading = true;
    try {
        pOb->Serialize(*this);
        --m_nObjectDepth;
        maps.loaded[nIndex].reading = false;
    } catch (...) {
        --m_nObjectDepth;
        maps.loaded[nIndex].reading = false;
        // Neither the half-read object nor any object created while it was
        // read reaches the caller, so they are freed here, newest first; the
        // failed reads nested in this one have freed theirs already.
        for (size_t i = maps.loaded.size(); i-- > nIndex;) {
            Maps::Entry& entry = maps.loaded[i];
            if (entry.created && entry.p != nullptr) {
                --maps.nUnclaimed;
                maps.createdAt.Erase(entry.p);
                delete static_cast<CObject*>(entry.p);
                entry.p = nullptr;
            }
        }
        throw;
    }
    m_nObjectSchema = nOldSchema;
    maps.pLastRead = pOb;
    maps.nLastRead = nIndex;
    return pOb;
}
