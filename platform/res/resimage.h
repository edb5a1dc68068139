// The resources a script compiles to, keyed by (type, id), and their
// serialisation to a .res file (layout in resformat.h).
#pragma once

#include "rctoken.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace rc {

struct ResourceItem {
    std::vector<std::uint8_t> data;
    std::string file; // where the resource was defined, for duplicate reports
    int line = 0;
};

class ResourceImage {
public:
    using Key = std::pair<std::uint32_t, std::uint32_t>; // (type, id)

    // Adds a resource. When (type, id) is taken nothing changes and the
    // existing item is returned; nullptr means it was added.
    const ResourceItem* Add(std::uint32_t type, std::uint32_t id, std::vector<std::uint8_t> data,
                            const SourceLocation& where);
    const ResourceItem* Find(std::uint32_t type, std::uint32_t id) const;
    std::size_t Count() const { return m_items.size(); }
    const std::map<Key, ResourceItem>& Items() const { return m_items; }

    // The bytes of the .res file.
    std::vector<std::uint8_t> Serialize() const;
    // Writes the .res file atomically (a temporary file beside it, then a
    // rename), creating missing folders; throws std::runtime_error.
    void WriteFile(const std::filesystem::path& path) const;

private:
    std::map<Key, ResourceItem> m_items;
};

} // namespace rc
