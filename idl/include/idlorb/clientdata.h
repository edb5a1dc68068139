// The client data a tool stores with a model scenario's top-level diagram:
// a 164-byte header before the drawing.
//
//   offset  size  content
//   0       32    "CLIENT DATA, VERSION:000.002.100" (ASCII, no terminator)
//   32      4     length of the header block, 32-bit little-endian: 128
//   36      128   the header block; its first 32-bit little-endian word is
//                 the scenario's id counter (the last graphics id handed
//                 out), the other 124 bytes are kept as they were read
//   164     rest  the drawing
//
// Bytes that do not begin with "CLIENT DATA, VERSION" are all drawing (a
// sub-diagram's data). Bytes that begin so but are too short for the whole
// header, or give another block length, are refused: nothing is read past
// the bytes received.
#pragma once

#include <idlorb/idlorb_export.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace idlorb {

inline constexpr char kClientDataSignature[] = "CLIENT DATA, VERSION:000.002.100";
inline constexpr std::size_t kClientDataSignatureSize = 32;
inline constexpr std::size_t kClientDataRecognizedSize = 20; // "CLIENT DATA, VERSION"
inline constexpr std::uint32_t kClientHeaderBlockSize = 128;
inline constexpr std::size_t kClientDataHeaderSize = kClientDataSignatureSize + 4 + kClientHeaderBlockSize;

struct ClientHeader {
    std::int32_t idCounter = 0;                                  // the last graphics id handed out
    std::array<std::uint8_t, kClientHeaderBlockSize - 4> rest{}; // kept as read
};

struct ClientData {
    std::optional<ClientHeader> header;    // none: the bytes are all drawing
    std::span<const std::uint8_t> drawing; // a view into the bytes parsed
};

// Splits stored client data into header and drawing; nullopt when the bytes
// begin like a header but do not hold a whole, valid one.
IDLORB_EXPORT std::optional<ClientData> parseClientData(std::span<const std::uint8_t> bytes);

// The bytes of a top-level diagram's client data: header, then drawing.
IDLORB_EXPORT std::vector<std::uint8_t> buildClientData(const ClientHeader& header,
                                                        std::span<const std::uint8_t> drawing);

} // namespace idlorb
