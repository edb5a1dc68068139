// Binary layout of a compiled resource library (.res), shared by the writer
// (rccheck) and the run-time loader.
//
// All integers are little-endian.
//
//   offset size  field
//   0      8     magic "SRES\r\n\x1a\n" (catches text-mode and truncation damage)
//   8      2     format version (kResFormatVersion)
//   10     2     header size in bytes (32 for version 1)
//   12     4     number of directory entries
//   16     4     total file size in bytes
//   20     4     CRC-32 (IEEE 802.3) of every byte after the header
//   24     8     reserved, zero
//   32     n*16  directory: { u32 type; u32 id; u32 offset; u32 size } per entry,
//                sorted by (type, id) without duplicates
//   ...          payloads; each entry's bytes are [offset, offset + size) of the
//                file and lie after the directory
//
// Payload of an RT_STRING entry: the string's UTF-8 bytes without terminator.
// Later resource kinds (dialog templates, menus, accelerators) add their own
// payload layouts under their own type numbers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace rc {

// Resource type numbers, the same as the Windows resource format uses.
inline constexpr std::uint32_t kTypeMenu = 4;
inline constexpr std::uint32_t kTypeDialog = 5;
inline constexpr std::uint32_t kTypeString = 6;
inline constexpr std::uint32_t kTypeAccelerator = 9;

inline constexpr std::array<std::uint8_t, 8> kResMagic = {'S', 'R', 'E', 'S', '\r', '\n', 0x1a, '\n'};
inline constexpr std::uint16_t kResFormatVersion = 1;
inline constexpr std::size_t kResHeaderSize = 32;
inline constexpr std::size_t kResEntrySize = 16;
// Upper bound the loader accepts; resource libraries are far smaller.
inline constexpr std::size_t kResMaxFileSize = std::size_t{256} << 20;

inline std::uint16_t ReadLE16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t ReadLE32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline void WriteLE16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void WriteLE32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// CRC-32 as used by zip and PNG (reflected polynomial 0xEDB88320).
inline std::uint32_t ResCrc32(std::span<const std::uint8_t> bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

} // namespace rc
