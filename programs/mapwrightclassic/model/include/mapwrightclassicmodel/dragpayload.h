// What a clipboard or drag payload of a business object or attribute
// carries: the process that made it and the object's path, never an
// address. The receiver resolves the path by name in its own map and
// refuses a payload of another process or of an object that is gone.
#pragma once

#include <mapwrightclassicmodel/mapwrightclassicmodel_export.h>

#include <afx/cstring.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace mapwrightclassic {

class CNativeMapModel;
class CObjMapBODefAttr;

struct DragPayload {
    std::uint32_t nProcessId = 0;
    CString strPath; // GetPath without index and type
};

// "MWCP", a version byte, the process id (4 bytes), the path's length (2
// bytes) and the path; paths are at most kMaxPayloadPath bytes.
inline constexpr size_t kMaxPayloadPath = 4096;
MAPWRIGHTCLASSICMODEL_EXPORT std::vector<BYTE> EncodeDragPayload(const DragPayload& payload);
// Nothing for bytes of another form, cut short or too long.
MAPWRIGHTCLASSICMODEL_EXPORT std::optional<DragPayload> DecodeDragPayload(const BYTE* pData, size_t nSize);
// The attribute the payload names in map; null with kIdsPayloadForeign for
// a payload of another process, kIdsPayloadGone for a path the map no
// longer has (after a refresh, say).
MAPWRIGHTCLASSICMODEL_EXPORT CObjMapBODefAttr* ResolveDragPayload(const CNativeMapModel& map,
                                                                  const DragPayload& payload,
                                                                  std::uint32_t nOwnProcessId, UINT& nMessageId);

} // namespace mapwrightclassic
