// The header a tool puts before the drawing in a top-level diagram's
// client data, against bytes written out by hand.

#include <idlorb/clientdata.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Signature, block length 128 (little-endian), id counter 32812 = 0x802C,
// 124 further header bytes 0x01..0x7C, then a 4-byte drawing "DRAW".
std::vector<std::uint8_t> fixture()
{
    const char signature[] = "CLIENT DATA, VERSION:000.002.100";
    std::vector<std::uint8_t> b(signature, signature + 32);
    for (std::uint8_t v : {0x80, 0x00, 0x00, 0x00})
        b.push_back(v);
    for (std::uint8_t v : {0x2C, 0x80, 0x00, 0x00})
        b.push_back(v);
    for (int i = 1; i <= 124; ++i)
        b.push_back(static_cast<std::uint8_t>(i));
    for (char c : std::string("DRAW"))
        b.push_back(static_cast<std::uint8_t>(c));
    return b;
}

TEST(ClientData, HandWrittenHeaderIsReadFieldByField)
{
    std::vector<std::uint8_t> bytes = fixture();
    ASSERT_EQ(bytes.size(), 168u);
    auto parsed = idlorb::parseClientData(bytes);
    ASSERT_TRUE(parsed.has_value());
    ASSERT_TRUE(parsed->header.has_value());
    EXPECT_EQ(parsed->header->idCounter, 32812);
    for (int i = 0; i < 124; ++i)
        EXPECT_EQ(parsed->header->rest[static_cast<size_t>(i)], i + 1) << i;
    ASSERT_EQ(parsed->drawing.size(), 4u);
    EXPECT_EQ(std::string(parsed->drawing.begin(), parsed->drawing.end()), "DRAW");
    EXPECT_EQ(parsed->drawing.data(), bytes.data() + 164);
}

TEST(ClientData, BuildingGivesTheHandWrittenBytes)
{
    idlorb::ClientHeader header;
    header.idCounter = 32812;
    for (int i = 0; i < 124; ++i)
        header.rest[static_cast<size_t>(i)] = static_cast<std::uint8_t>(i + 1);
    const std::uint8_t drawing[] = {'D', 'R', 'A', 'W'};
    EXPECT_EQ(idlorb::buildClientData(header, drawing), fixture());
}

TEST(ClientData, AHeaderWithoutDrawingIsAnEmptyDrawing)
{
    std::vector<std::uint8_t> bytes = fixture();
    bytes.resize(164);
    auto parsed = idlorb::parseClientData(bytes);
    ASSERT_TRUE(parsed && parsed->header);
    EXPECT_TRUE(parsed->drawing.empty());
}

// Every length from the recognised 20 characters up to one byte short of
// the header is refused. Each buffer is a heap block of exactly that size,
// so a read past its end shows under the address sanitizer.
TEST(ClientData, AShortBufferIsRefusedWithoutReadingPastItsEnd)
{
    const std::vector<std::uint8_t> whole = fixture();
    for (size_t n = 20; n < 164; ++n) {
        std::unique_ptr<std::uint8_t[]> cut(new std::uint8_t[n]);
        std::copy(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n), cut.get());
        EXPECT_FALSE(idlorb::parseClientData({cut.get(), n}).has_value()) << n;
    }
}

TEST(ClientData, AnotherBlockLengthIsRefused)
{
    std::vector<std::uint8_t> bytes = fixture();
    bytes[32] = 0x7F;
    EXPECT_FALSE(idlorb::parseClientData(bytes).has_value());
    bytes = fixture();
    bytes[35] = 0x01;
    EXPECT_FALSE(idlorb::parseClientData(bytes).has_value());
}

TEST(ClientData, BytesWithoutTheSignatureAreAllDrawing)
{
    const std::vector<std::vector<std::uint8_t>> cases = {
        {},
        {'C', 'L', 'I', 'E', 'N', 'T'}, // shorter than the signature
        {'C', 'L', 'I', 'E', 'N', 'T', ' ', 'D', 'A', 'T', 'A', ',', ' ', 'V', 'E', 'R', 'S', 'I', 'O', 'X', 0},
        std::vector<std::uint8_t>(300, 0xAB),
    };
    for (const auto& bytes : cases) {
        auto parsed = idlorb::parseClientData(bytes);
        ASSERT_TRUE(parsed.has_value()) << bytes.size();
        EXPECT_FALSE(parsed->header.has_value());
        EXPECT_EQ(parsed->drawing.size(), bytes.size());
    }
}

TEST(ClientData, OnlyTheFirstTwentyCharactersAreRecognised)
{
    std::vector<std::uint8_t> bytes = fixture();
    bytes[25] = 'x'; // inside ":000.002.100": still a header
    auto parsed = idlorb::parseClientData(bytes);
    ASSERT_TRUE(parsed && parsed->header);
    EXPECT_EQ(parsed->header->idCounter, 32812);
}

} // namespace
