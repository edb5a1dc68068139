// One loaded resource library: the validated bytes of its .res file and the
// directory of its resources (layout in resformat.h).
#pragma once

#include <afx/afxres.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace res_internal {

class ResourceModule {
public:
    // Reads and validates a .res file; null with *pError set when it is
    // missing (ERROR_MOD_NOT_FOUND), unreadable or malformed (ERROR_BAD_EXE_FORMAT).
    static std::unique_ptr<ResourceModule> Load(const std::string& path, DWORD* pError);
    // Validates .res bytes; null when any field, offset or length is off.
    static std::unique_ptr<ResourceModule> FromBytes(std::vector<std::uint8_t> bytes);

    const ResourceEntry* Find(ResourceType type, UINT id) const;
    std::size_t Count() const { return m_entries.size(); }

private:
    ResourceModule() = default;

    std::vector<std::uint8_t> m_bytes;
    std::vector<ResourceEntry> m_entries; // sorted by (type, id); data points into m_bytes
};

} // namespace res_internal
