// The drag payload block of library and content items.
#include <blockwright/dragpayload.h>

#include <win/globalmem.h>

#include <cstring>

namespace blockwright {

HGLOBAL MakeDragPayload(int nType, int nSubCode, const char* pszText)
{
    const std::size_t nLength = pszText != nullptr ? std::strlen(pszText) : 0;
    // GHND zero-fills the block, so the extra byte is already the terminator and the text is
    // copied without one. The caller receives the handle.
    HGLOBAL hPayload = GlobalAlloc(GHND, sizeof(DragPayloadHeader) + nLength + 1);
    if (hPayload == nullptr)
        return nullptr;
    auto* pBytes = static_cast<unsigned char*>(GlobalLock(hPayload));
    // Only the low 16 bits of each number survive: -1 is read back as 65535.
    DragPayloadHeader header{static_cast<std::uint16_t>(nType), static_cast<std::uint16_t>(nSubCode)};
    std::memcpy(pBytes, &header, sizeof header);
    if (nLength > 0)
        std::memcpy(pBytes + sizeof header, pszText, nLength);
    GlobalUnlock(hPayload);
    return hPayload;
}

bool ReadDragPayload(HGLOBAL hPayload, int& nType, int& nSubCode, CString& strText)
{
    const std::size_t nSize = GlobalSize(hPayload);
    // The smallest valid block is a header and the terminator of an empty text.
    if (nSize < sizeof(DragPayloadHeader) + 1)
        return false;
    const auto* pBytes = static_cast<const unsigned char*>(GlobalLock(hPayload));
    if (pBytes == nullptr)
        return false;
    const char* pszText = reinterpret_cast<const char*>(pBytes + sizeof(DragPayloadHeader));
    const std::size_t nRoom = nSize - sizeof(DragPayloadHeader);
    // GlobalSize can exceed the size asked for, so the text ends at the first zero byte, searched
    // for only within the block. Without one, the outputs stay unchanged and the result is false.
    const void* pEnd = std::memchr(pszText, '\0', nRoom);
    if (pEnd != nullptr) {
        DragPayloadHeader header;
        std::memcpy(&header, pBytes, sizeof header);
        nType = header.nType;
        nSubCode = header.nSubCode;
        strText = CString(pszText, static_cast<int>(static_cast<const char*>(pEnd) - pszText));
    }
    GlobalUnlock(hPayload);
    return pEnd != nullptr;
}

} // namespace blockwright
