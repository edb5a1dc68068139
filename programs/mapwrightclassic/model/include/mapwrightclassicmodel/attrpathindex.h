// The attributes of a map being read, found by their paths (variable name
// and attribute names joined by ".", no index, no type): the links, the
// operations' inputs and the verb descriptions of a map's client data name
// their attributes this way. The paths' bytes are kept in one block and the
// table holds positions into it, so entering thousands of attributes makes
// no text and no node for each.
#pragma once

#include <mapwrightclassicmodel/mapwrightclassicmodel_export.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CString;

namespace mapwrightclassic {

class CObjMapBODefAttr;

class MAPWRIGHTCLASSICMODEL_EXPORT AttrPathIndex {
public:
    // Room for nPaths paths of nBytes bytes in all, taken at once.
    void Reserve(size_t nPaths, size_t nBytes);
    // Enters pAttr under path; a path entered before now names pAttr. A
    // path ends at its first NUL byte, as a text of the archive does.
    void Add(std::string_view path, CObjMapBODefAttr* pAttr);
    void Add(const CString& path, CObjMapBODefAttr* pAttr);
    // The attribute entered last under path, or null.
    CObjMapBODefAttr* Find(std::string_view path) const;
    CObjMapBODefAttr* Find(const CString& path) const;
    size_t GetCount() const { return m_entries.size(); }

private:
    struct Entry {
        size_t offset;
        size_t length;
        uint32_t hash;
        CObjMapBODefAttr* pAttr;
    };
    // A slot holds its entry's hash beside the entry's index, so that a
    // probe passes other paths' slots without reading their entries.
    struct Slot {
        uint32_t hash;
        uint32_t entry; // entry index + 1; 0 for an empty slot
    };
    // The slot of path: the one holding it, or the empty one it would take.
    size_t SlotOf(std::string_view path, uint32_t hash) const;
    void Rehash(size_t nSlots);

    std::string m_keys;
    std::vector<Entry> m_entries;
    std::vector<Slot> m_slots;
};

} // namespace mapwrightclassic
