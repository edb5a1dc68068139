/*
 * Splits a client data blob into an optional header and the drawing bytes behind it, and joins the
 * two again. The layout is a signature, a little-endian 32-bit block size, the block itself (id
 * counter first, then bytes carried through unchanged) and the drawing. Input without the
 * signature counts as all drawing and leaves the header unset.
 */
#include <idlorb/clientdata.h>

#include <algorithm>
#include <cstring>

namespace idlorb {

namespace {

std::uint32_t readLe32(const std::uint8_t* p)
{
    // Widened before shifting, as a promoted int could overflow into its sign bit at 24. Bytes 01
    // 02 00 00 give 513.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void writeLe32(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

} // namespace

std::optional<ClientData> parseClientData(std::span<const std::uint8_t> bytes)
{
    ClientData out;
    bool recognized = bytes.size() >= kClientDataRecognizedSize &&
                      std::memcmp(bytes.data(), kClientDataSignature, kClientDataRecognizedSize) == 0;
    if (!recognized) {
        out.drawing = bytes;
        return out;
    }
    // The signature matched, so a short blob is a failure here, not a bare drawing.
    if (bytes.size() < kClientDataHeaderSize)
        return std::nullopt;
    // Any other block size would put the drawing at a different offset.
    if (readLe32(bytes.data() + kClientDataSignatureSize) != kClientHeaderBlockSize)
        return std::nullopt;
    const std::uint8_t* block = bytes.data() + kClientDataSignatureSize + 4;
    ClientHeader header;
    header.idCounter = static_cast<std::int32_t>(readLe32(block));
    std::copy(block + 4, block + kClientHeaderBlockSize, header.rest.begin());
    out.header = header;
    out.drawing = bytes.subspan(kClientDataHeaderSize);
    return out;
}

std::vector<std::uint8_t> buildClientData(const ClientHeader& header, std::span<const std::uint8_t> drawing)
{
    std::vector<std::uint8_t> out(kClientDataHeaderSize + drawing.size());
    std::memcpy(out.data(), kClientDataSignature, kClientDataSignatureSize);
    writeLe32(out.data() + kClientDataSignatureSize, kClientHeaderBlockSize);
    std::uint8_t* block = out.data() + kClientDataSignatureSize + 4;
    writeLe32(block, static_cast<std::uint32_t>(header.idCounter));
    std::copy(header.rest.begin(), header.rest.end(), block + 4);
    std::copy(drawing.begin(), drawing.end(), out.begin() + static_cast<std::ptrdiff_t>(kClientDataHeaderSize));
    return out;
}

} // namespace idlorb
