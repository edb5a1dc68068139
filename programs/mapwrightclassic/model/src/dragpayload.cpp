#include <mapwrightclassicmodel/cnativemapmodel.h>
#include <mapwrightclassicmodel/dragpayload.h>
#include <mapwrightclassicmodel/modelstrings.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace mapwrightclassic {

namespace {

constexpr char kMagic[4] = {'M', 'W', 'C', 'P'};
constexpr BYTE kVersion = 1;
constexpr size_t kHead = 4 + 1 + 4 + 2;

} // namespace

std::vector<BYTE> EncodeDragPayload(const DragPayload& payload)
{
    const size_t nPath = std::min(static_cast<size_t>(payload.strPath.GetLength()), kMaxPayloadPath);
    std::vector<BYTE> bytes(kHead + nPath);
    std::memcpy(bytes.data(), kMagic, 4);
    bytes[4] = kVersion;
    for (int i = 0; i < 4; ++i)
        bytes[5 + static_cast<size_t>(i)] = static_cast<BYTE>(payload.nProcessId >> (8 * i));
    bytes[9] = static_cast<BYTE>(nPath);
    bytes[10] = static_cast<BYTE>(nPath >> 8);
    std::memcpy(bytes.data() + kHead, payload.strPath.GetString(), nPath);
    return bytes;
}

std::optional<DragPayload> DecodeDragPayload(const BYTE* pData, size_t nSize)
{
    if (pData == nullptr || nSize < kHead || std::memcmp(pData, kMagic, 4) != 0 || pData[4] != kVersion)
        return std::nullopt;
    DragPayload payload;
    for (int i = 0; i < 4; ++i)
        payload.nProcessId |= static_cast<std::uint32_t>(pData[5 + i]) << (8 * i);
    const size_t nPath = static_cast<size_t>(pData[9]) | (static_cast<size_t>(pData[10]) << 8);
    if (nPath > kMaxPayloadPath || nSize != kHead + nPath)
        return std::nullopt;
    payload.strPath = CString(std::string(reinterpret_cast<const char*>(pData + kHead), nPath));
    return payload;
}

CObjMapBODefAttr* ResolveDragPayload(const CNativeMapModel& map, const DragPayload& payload,
                                     std::uint32_t nOwnProcessId, UINT& nMessageId)
{
    nMessageId = 0;
    if (payload.nProcessId != nOwnProcessId) {
        nMessageId = kIdsPayloadForeign;
        return nullptr;
    }
    for (const CBusObjWindowData* pWindow : map.m_windows) {
        CObArray attrs;
        pWindow->m_pDef->CollectAttrs(attrs);
        for (INT_PTR i = 0; i < attrs.GetSize(); ++i) {
            auto* pAttr = static_cast<CObjMapBODefAttr*>(attrs.GetAt(i));
            if (pAttr->GetPath(false, false) == payload.strPath)
                return pAttr;
        }
    }
    nMessageId = kIdsPayloadGone;
    return nullptr;
}

} // namespace mapwrightclassic
