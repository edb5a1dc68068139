/*
 * Loads a resource library into memory and finds resources in it by type and id. Load does the
 * file access and hands the bytes to FromBytes, which checks header, checksum and table entries
 * before it gives out a module. Find then relies on the order FromBytes enforced. Entries point
 * into the module's own buffer, so they are usable only while the module lives.
 */
#include "resmodule.h"

#include "resformat.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace res_internal {

namespace {

// A strict order: false for equal keys. FromBytes and Find share it, so the order checked is the
// order searched.
bool Before(const ResourceEntry& a, ResourceType type, UINT id)
{
    return a.type != type ? a.type < type : a.id < id;
}

} // namespace

std::unique_ptr<ResourceModule> ResourceModule::Load(const std::string& path, DWORD* pError)
{
    // Needs a non-null pError; on success *pError is left untouched.
    const auto fail = [pError](DWORD error) {
        *pError = error;
        return std::unique_ptr<ResourceModule>();
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_MOD_NOT_FOUND);
    struct stat st {};
    // Checked before the buffer is allocated. A directory can be opened read-only too, hence the
    // test for a regular file.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        static_cast<std::uint64_t>(st.st_size) > rc::kResMaxFileSize) {
        ::close(fd);
        return fail(ERROR_BAD_EXE_FORMAT);
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(done); // a file that shrank while read fails validation below
    auto module = FromBytes(std::move(bytes));
    if (!module)
        return fail(ERROR_BAD_EXE_FORMAT);
    return module;
}

std::unique_ptr<ResourceModule> ResourceModule::FromBytes(std::vector<std::uint8_t> bytes)
{
    using namespace rc;
    const std::size_t size = bytes.size();
    if (size < kResHeaderSize || size > kResMaxFileSize)
        return nullptr;
    const std::uint8_t* p = bytes.data();
    if (!std::equal(kResMagic.begin(), kResMagic.end(), p))
        return nullptr;
    if (ReadLE16(p + 8) != kResFormatVersion || ReadLE16(p + 10) != kResHeaderSize)
        return nullptr;
    const std::size_t count = ReadLE32(p + 12);
    // Dividing avoids an overflowing product: with room for two and a half entries, count may be 2
    // at most. The subtraction cannot wrap, as size was checked above.
    if (ReadLE32(p + 16) != size || count > (size - kResHeaderSize) / kResEntrySize)
        return nullptr;
    if (ReadLE32(p + 24) != 0 || ReadLE32(p + 28) != 0)
        return nullptr; // reserved
    if (ReadLE32(p + 20) != ResCrc32(std::span(bytes).subspan(kResHeaderSize)))
        return nullptr;

    const std::size_t payloadStart = kResHeaderSize + count * kResEntrySize;
    // The constructor is private, which std::make_unique cannot reach.
    std::unique_ptr<ResourceModule> module(new ResourceModule);
    module->m_entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = p + kResHeaderSize + i * kResEntrySize;
        const auto type = static_cast<ResourceType>(ReadLE32(e));
        const UINT id = ReadLE32(e + 4);
        const std::size_t offset = ReadLE32(e + 8);
        const std::size_t length = ReadLE32(e + 12);
        // offset is compared with size first, so size - offset cannot wrap. An empty resource at
        // the very end, offset == size and length 0, passes.
        if (offset < payloadStart || offset > size || length > size - offset)
            return nullptr;
        if (!module->m_entries.empty() && !Before(module->m_entries.back(), type, id))
            return nullptr; // unsorted or duplicate: lookups could not trust the order
        module->m_entries.push_back(ResourceEntry{type, id, p + offset, static_cast<DWORD>(length)});
    }
    module->m_bytes = std::move(bytes); // moving a vector keeps its buffer, so data pointers stay valid
    return module;
}

const ResourceEntry* ResourceModule::Find(ResourceType type, UINT id) const
{
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), std::pair{type, id},
                                     [](const ResourceEntry& e, const std::pair<ResourceType, UINT>& key) {
                                         return Before(e, key.first, key.second);
                                     });
    // lower_bound may stop at a larger key: with ids 1 and 5 of one type, a search for 3 lands on
    // 5.
    if (it == m_entries.end() || it->type != type || it->id != id)
        return nullptr;
    return &*it;
}

} // namespace res_internal
