/*
 * Packs dragged attribute identifiers and server objects into global memory blocks, reads such
 * blocks back, and draws an image under the cursor during a drag. Each record kind has a maker and
 * a reader that must agree on byte offsets, and both go through the same little-endian integer
 * helpers. Attribute records also carry a random value kept per process, so a reader accepts only
 * records made in its own process. Makers hand the block to the caller. The drop source starts its
 * image in OnBeginDrag, moves it from QueryContinueDrag, and ends it there or in the destructor.
 */
#include <mapwrightui/busobjdragdrop.h>

#include <afx/cimagelist.h>
#include <afx/cwinapp.h>
#include <afx/winmsg.h>
#include <win/globalmem.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>

namespace mapwright {
namespace {

// "MBOA", the nonce, the count, then the identifiers, each ending in a zero.
constexpr char kBoDragMagic[4] = {'M', 'B', 'O', 'A'};
constexpr size_t kBoDragNonceSize = 16;
constexpr size_t kBoDragHeaderSize = sizeof kBoDragMagic + kBoDragNonceSize + 4;

// Filled on the first call and unchanged until the process ends, so records made early in a
// session still match later.
const std::array<unsigned char, kBoDragNonceSize>& BoDragProcessNonce()
{
    static const std::array<unsigned char, kBoDragNonceSize> s_nonce = [] {
        std::array<unsigned char, kBoDragNonceSize> nonce{};
        std::random_device device;
        for (unsigned char& byte : nonce)
            byte = static_cast<unsigned char>(device());
        return nonce;
    }();
    return s_nonce;
}

// A text of a fixed field: up to its first zero or the field's end.
CString BoDragFieldText(const unsigned char* pField, size_t nSize)
{
    const auto* pEnd = static_cast<const unsigned char*>(std::memchr(pField, 0, nSize));
    const size_t nLength = pEnd != nullptr ? static_cast<size_t>(pEnd - pField) : nSize;
    return CString(reinterpret_cast<const char*>(pField), static_cast<int>(nLength));
}

// Copies at most nSize - 1 bytes and writes no terminator, so the field must already be zeroed. A
// 70-character server name in a 64-byte field keeps 63 characters and the zero after them.
void BoDragPutField(unsigned char* pField, size_t nSize, const CString& strText)
{
    const size_t nLength = std::min(static_cast<size_t>(strText.GetLength()), nSize - 1);
    std::memcpy(pField, strText.GetString(), nLength);
}

// Lowest byte first: 258 is stored as 2, 1, 0, 0.
void BoDragPutUInt(unsigned char* p, UINT nValue)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>((nValue >> (8 * i)) & 0xFF);
}

UINT BoDragGetUInt(const unsigned char* p)
{
    return static_cast<UINT>(p[0]) | static_cast<UINT>(p[1]) << 8 | static_cast<UINT>(p[2]) << 16 |
           static_cast<UINT>(p[3]) << 24;
}

} // namespace

CLIPFORMAT GetAttrDragFormat()
{
    static const auto s_format = static_cast<CLIPFORMAT>(RegisterClipboardFormat("CF_MAP_BOATTR"));
    return s_format;
}

CLIPFORMAT GetRZObjFormat()
{
    static const auto s_format = static_cast<CLIPFORMAT>(RegisterClipboardFormat("CF_RZOBJ"));
    return s_format;
}

// The size is the 24-byte header plus each length and its zero: "A.B" and "C" give 24 + 4 + 2 = 30
// bytes. The caller owns the result, which is null when memory could not be had.
HGLOBAL MakeAttrDragRecord(const CStringArray& ids)
{
    size_t nSize = kBoDragHeaderSize;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        nSize += static_cast<size_t>(ids[i].GetLength()) + 1;
    HGLOBAL hRecord = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, nSize);
    auto* p = static_cast<unsigned char*>(GlobalLock(hRecord));
    // Locking a null handle also yields null, so this one test covers a failed allocation and a
    // failed lock.
    if (p == nullptr) {
        GlobalFree(hRecord);
        return nullptr;
    }
    std::memcpy(p, kBoDragMagic, sizeof kBoDragMagic);
    std::memcpy(p + sizeof kBoDragMagic, BoDragProcessNonce().data(), kBoDragNonceSize);
    BoDragPutUInt(p + sizeof kBoDragMagic + kBoDragNonceSize, static_cast<UINT>(ids.GetSize()));
    size_t nAt = kBoDragHeaderSize;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        // Only the characters are copied; the zero that ends each identifier comes from
        // GMEM_ZEROINIT.
        std::memcpy(p + nAt, ids[i].GetString(), static_cast<size_t>(ids[i].GetLength()));
        nAt += static_cast<size_t>(ids[i].GetLength()) + 1;
    }
    GlobalUnlock(hRecord);
    return hRecord;
}

bool ReadAttrDragRecord(HGLOBAL hRecord, CStringArray& ids)
{
    ids.RemoveAll();
    if (hRecord == nullptr)
        return false;
    const size_t nSize = GlobalSize(hRecord);
    const auto* p = static_cast<const unsigned char*>(GlobalLock(hRecord));
    if (p == nullptr)
        return false;
    bool bOk = nSize >= kBoDragHeaderSize && std::memcmp(p, kBoDragMagic, sizeof kBoDragMagic) == 0 &&
               std::memcmp(p + sizeof kBoDragMagic, BoDragProcessNonce().data(), kBoDragNonceSize) == 0;
    if (bOk) {
        // The count decides where reading stops, because GlobalSize may report more bytes than
        // were asked for.
        const UINT nCount = BoDragGetUInt(p + sizeof kBoDragMagic + kBoDragNonceSize);
        size_t nAt = kBoDragHeaderSize;
        for (UINT n = 0; n < nCount && bOk; ++n) {
            // After the last identifier nAt can equal nSize, so the bound is tested before the
            // search. An identifier without a zero inside the block fails the whole record.
            const auto* pEnd =
                nAt < nSize ? static_cast<const unsigned char*>(std::memchr(p + nAt, 0, nSize - nAt)) : nullptr;
            if (pEnd == nullptr) {
                bOk = false;
                break;
            }
            ids.Add(CString(reinterpret_cast<const char*>(p + nAt), static_cast<int>(pEnd - (p + nAt))));
            nAt = static_cast<size_t>(pEnd - p) + 1;
        }
    }
    GlobalUnlock(hRecord);
    // Drops identifiers read before the failure, so a false result always comes with an empty
    // list.
    if (!bOk)
        ids.RemoveAll();
    return bOk;
}

bool ReadAttrDragRecord(const COleDataObject* pDataObject, CStringArray& ids)
{
    ids.RemoveAll();
    if (pDataObject == nullptr || !pDataObject->IsDataAvailable(GetAttrDragFormat()))
        return false;
    HGLOBAL hRecord = pDataObject->GetGlobalData(GetAttrDragFormat());
    const bool bOk = ReadAttrDragRecord(hRecord, ids);
    // GetGlobalData hands over a block that the caller must free, whether or not the record was
    // accepted.
    if (hRecord != nullptr)
        GlobalFree(hRecord);
    return bOk;
}

HGLOBAL MakeRZObjRecord(const CString& strServer, const CString& strName)
{
    // Fixed offsets: producer at 0, server at 8, name at 72, type at 328. Bytes 4 to 7 stay zero.
    HGLOBAL hRecord = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kRZObjRecordSize);
    auto* p = static_cast<unsigned char*>(GlobalLock(hRecord));
    if (p == nullptr) {
        GlobalFree(hRecord);
        return nullptr;
    }
    BoDragPutUInt(p, kRZObjProducerMapwright);
    BoDragPutField(p + 8, 64, strServer);
    BoDragPutField(p + 72, 256, strName);
    BoDragPutUInt(p + 328, kRZObjTypeBusObj);
    GlobalUnlock(hRecord);
    return hRecord;
}

// True means only that the block was large enough and could be locked; comparing the producer and
// type is left to the caller. On false the record holds its default values.
bool ReadRZObjRecord(HGLOBAL hRecord, RZObjRecord& record)
{
    record = RZObjRecord();
    if (hRecord == nullptr || GlobalSize(hRecord) < kRZObjRecordSize)
        return false;
    const auto* p = static_cast<const unsigned char*>(GlobalLock(hRecord));
    if (p == nullptr)
        return false;
    record.nProducer = BoDragGetUInt(p);
    record.strServer = BoDragFieldText(p + 8, 64);
    record.strName = BoDragFieldText(p + 72, 256);
    record.nType = BoDragGetUInt(p + 328);
    GlobalUnlock(hRecord);
    return true;
}

// The image list is borrowed, not owned, and may be null, in which case the drag runs without an
// image.
CDropSourceBusObj::CDropSourceBusObj(CImageList* pImages) : m_pImages(pImages) {}

CDropSourceBusObj::~CDropSourceBusObj()
{
    if (m_bShowing)
        CImageList::EndDrag();
}

BOOL CDropSourceBusObj::OnBeginDrag(CWnd* pWnd)
{
    const BOOL bStart = COleDropSource::OnBeginDrag(pWnd);
    if (bStart && m_pImages != nullptr && m_pImages->GetImageCount() > 0) {
        CImageList::DragShowNolock(TRUE);
        if (m_pImages->BeginDrag(0, CPoint(0, 0))) {
            CPoint point;
            GetCursorPos(&point);
            // With a null window the position is in screen coordinates, which is what GetCursorPos
            // returns.
            CImageList::DragEnter(nullptr, point);
            m_bShowing = true;
        }
    }
    return bStart;
}

SCODE CDropSourceBusObj::GiveFeedback(DROPEFFECT dropEffect)
{
    return COleDropSource::GiveFeedback(dropEffect);
}

SCODE CDropSourceBusObj::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState)
{
    CPoint point;
    GetCursorPos(&point);
    if (m_bShowing) {
        // Escape, the right button or releasing the left one ends the drag, so the image is
        // removed before the base class answers. Clearing m_bShowing keeps the destructor from
        // ending it a second time.
        if (bEscapePressed || (dwKeyState & MK_RBUTTON) != 0 || (dwKeyState & MK_LBUTTON) == 0) {
            CImageList::DragLeave(nullptr);
            CImageList::EndDrag();
            m_bShowing = false;
        } else {
            CImageList::DragMove(point);
        }
    }
    return COleDropSource::QueryContinueDrag(bEscapePressed, dwKeyState);
}

} // namespace mapwright
