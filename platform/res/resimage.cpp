/*
 * Collects compiled resources in an ordered map and turns them into one resource library on disk.
 * Add fills the map and refuses a key that is taken, Serialize lays out header, entry table and
 * payloads in key order, and WriteFile puts those bytes in place by way of a temporary file.
 * Neither of the last two changes the map, so an image can be written more than once.
 */
#include "resimage.h"

#include "resformat.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace rc {

const ResourceItem* ResourceImage::Add(std::uint32_t type, std::uint32_t id, std::vector<std::uint8_t> data,
                                       const SourceLocation& where)
{
    // On a duplicate the new bytes are dropped with the temporary item. The returned pointer
    // survives later calls, since std::map does not move its nodes.
    auto [it, added] = m_items.try_emplace(Key{type, id}, ResourceItem{std::move(data), where.FileName(), where.line});
    return added ? nullptr : &it->second;
}

const ResourceItem* ResourceImage::Find(std::uint32_t type, std::uint32_t id) const
{
    const auto it = m_items.find(Key{type, id});
    return it == m_items.end() ? nullptr : &it->second;
}

std::vector<std::uint8_t> ResourceImage::Serialize() const
{
    std::size_t total = kResHeaderSize + m_items.size() * kResEntrySize;
    for (const auto& [key, item] : m_items)
        total += item.data.size();
    if (total > kResMaxFileSize)
        throw std::runtime_error("resources too large for one resource library");

    // Zero-filled, so header words not written below stay 0; the loader refuses a file whose words
    // at 24 and 28 are not.
    std::vector<std::uint8_t> out(total);
    std::ranges::copy(kResMagic, out.begin());
    WriteLE16(&out[8], kResFormatVersion);
    WriteLE16(&out[10], static_cast<std::uint16_t>(kResHeaderSize));
    WriteLE32(&out[12], static_cast<std::uint32_t>(m_items.size()));
    WriteLE32(&out[16], static_cast<std::uint32_t>(total));

    std::size_t entry = kResHeaderSize;
    // Items of 5 and 3 bytes land at payload and payload + 5, and total is then payload + 8.
    std::size_t payload = kResHeaderSize + m_items.size() * kResEntrySize;
    for (const auto& [key, item] : m_items) { // std::map keeps the (type, id) order the loader relies on
        WriteLE32(&out[entry], key.first);
        WriteLE32(&out[entry + 4], key.second);
        WriteLE32(&out[entry + 8], static_cast<std::uint32_t>(payload));
        WriteLE32(&out[entry + 12], static_cast<std::uint32_t>(item.data.size()));
        std::ranges::copy(item.data, out.begin() + static_cast<std::ptrdiff_t>(payload));
        entry += kResEntrySize;
        payload += item.data.size();
    }
    // Comes last because it covers the finished table and payloads; the header, which holds the
    // checksum, is left out.
    WriteLE32(&out[20], ResCrc32(std::span(out).subspan(kResHeaderSize)));
    return out;
}

void ResourceImage::WriteFile(const std::filesystem::path& path) const
{
    // Built before the disk is touched, so an oversized image throws without leaving a file
    // behind.
    const std::vector<std::uint8_t> bytes = Serialize();
    const auto fail = [&path](const std::string& what, int err) {
        throw std::runtime_error(path.string() + ": " + what + ": " + std::strerror(err));
    };

    std::error_code ec;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    if (ec)
        fail("cannot create folder", ec.value());

    std::filesystem::path temp = path;
    temp += ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        fail("cannot create file", errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(temp.c_str());
            fail("cannot write file", err);
        }
        done += static_cast<std::size_t>(n);
    }
    // Flushed before the rename, so the final name does not come to stand for data that failed to
    // reach the disk. The first error is the one reported.
    int err = ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        fail("cannot write file", err);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        fail("cannot replace file", err);
    }
}

} // namespace rc
