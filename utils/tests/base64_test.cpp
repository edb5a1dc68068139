// Base64 encoding and decoding: results, buffer rules and failures.
#include <utils/base64.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::u16string Widen(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

// Points into s, which has to outlive the result. For an empty string the pointer is still not
// null, so the empty case does not turn into the null pointer failure.
const BYTE* Bytes(const std::string& s)
{
    return reinterpret_cast<const BYTE*>(s.data());
}

struct EncodeCase {
    std::string input;
    std::string text;
};

// Inputs of one, two and three bytes leave two, one and no pads. In the last case FF 00 FE splits
// into the six-bit values 63, 48, 3 and 62, giving "/wD+", so both ends of the alphabet's symbols
// appear; the explicit length keeps the zero byte.
const EncodeCase kEncodeCases[] = {
    {"", ""},        {"A", "QQ=="},          {"AB", "QUI="},
    {"ABC", "QUJD"}, {"foobar", "Zm9vYmFy"}, {std::string("\xff\x00\xfe\x01", 4), "/wD+AQ=="},
};

// Room an encoding needs: the text and its terminator, only the terminator when empty.
DWORD RoomFor(const EncodeCase& c)
{
    return static_cast<DWORD>(c.text.size() + 1);
}

} // namespace

TEST(Base64Encode, GivesTheTextInExactlyTheRequiredRoom)
{
    for (const auto& c : kEncodeCases) {
        SCOPED_TRACE(c.text);
        std::vector<char> buffer(RoomFor(c), '#');
        ASSERT_EQ(Base64EncodeA(Bytes(c.input), static_cast<DWORD>(c.input.size()), buffer.data(), RoomFor(c)), 1);
        EXPECT_EQ(std::string(buffer.data()), c.text);

        if (!c.input.empty()) {
            std::vector<char> small(RoomFor(c) - 1, '#');
            EXPECT_EQ(Base64EncodeA(Bytes(c.input), static_cast<DWORD>(c.input.size()), small.data(), RoomFor(c) - 1),
                      0);
        }
    }
}

// The wide size is in bytes: QQ== with its terminator is 5 units, so 10 bytes pass and 9 fail.
// Success only has to be nonzero here, not 1.
TEST(Base64Encode, WideFormNeedsTwiceTheNarrowRoomInBytes)
{
    for (const auto& c : kEncodeCases) {
        SCOPED_TRACE(c.text);
        std::vector<WCHAR> buffer(RoomFor(c), u'#');
        const DWORD bytes = 2 * RoomFor(c);
        ASSERT_NE(Base64EncodeW(Bytes(c.input), static_cast<DWORD>(c.input.size()), buffer.data(), bytes), 0);
        EXPECT_EQ(std::u16string(buffer.data()), Widen(c.text));

        if (!c.input.empty()) {
            EXPECT_EQ(Base64EncodeW(Bytes(c.input), static_cast<DWORD>(c.input.size()), buffer.data(), bytes - 1), 0);
        }
    }
}

// Three bytes need room for 5 characters and both buffers have 16, so only the null pointer can
// make these calls fail.
TEST(Base64Encode, NullPointersFail)
{
    char text[16];
    WCHAR wide[16];
    const BYTE data[3] = {1, 2, 3};
    EXPECT_EQ(Base64EncodeA(nullptr, 3, text, sizeof text), 0);
    EXPECT_EQ(Base64EncodeA(data, 3, nullptr, sizeof text), 0);
    EXPECT_EQ(Base64EncodeW(nullptr, 3, wide, sizeof wide), 0);
    EXPECT_EQ(Base64EncodeW(data, 3, nullptr, sizeof wide), 0);
}

namespace {

struct DecodeCase {
    const char* name;
    std::string text;
    DWORD capacity;
    BOOL result;
    DWORD count;         // the count after the call
    std::string decoded; // the bytes written on success
};

// On failure the count depends on the cause. A wrong length, more than two pads or too little room
// leaves the capacity in place (5 characters: 8 stays 8), while a misplaced pad or foreign
// character leaves the size of the full text (8 characters: 6). QQ=B succeeds with the values 16,
// 16, 0 and 1, which make 41 00 01.
const DecodeCase kDecodeCases[] = {
    {"one byte, room for one", "QQ==", 1, 1, 1, "A"},
    {"one byte, no room", "QQ==", 0, 0, 0, ""},
    {"one byte, ample room", "QQ==", 8, 1, 1, "A"},
    {"two bytes", "QUI=", 2, 1, 2, "AB"},
    {"three bytes", "QUJD", 3, 1, 3, "ABC"},
    {"two groups", "QUJDQQ==", 4, 1, 4, "ABCA"},
    {"two groups, short by one", "QUJDQQ==", 3, 0, 3, ""},
    {"all alphabet ends", "/wD+AQ==", 4, 1, 4, std::string("\xff\x00\xfe\x01", 4)},
    {"length 5", "QUJDQ", 8, 0, 8, ""},
    {"three pads", "Q===", 8, 0, 8, ""},
    {"only pads", "====", 8, 0, 8, ""},
    {"pad inside the last group reads as zero", "QQ=B", 3, 1, 3, std::string("\x41\x00\x01", 3)},
    {"pad in an earlier group", "Q=QQQUJD", 8, 0, 6, ""},
    {"character outside the alphabet", "QU!D", 8, 0, 3, ""},
    {"empty text", "", 8, 0, 0, ""},
};

} // namespace

TEST(Base64Decode, TableOfCases)
{
    for (const auto& c : kDecodeCases) {
        SCOPED_TRACE(c.name);
        // The extra byte shows a write past the capacity, and it keeps data() from being null when
        // the capacity is 0.
        std::vector<BYTE> out(c.capacity + 1, 0xCC);
        DWORD count = c.capacity;
        EXPECT_EQ(Base64DecodeA(c.text.c_str(), out.data(), &count), c.result);
        EXPECT_EQ(count, c.count);
        if (c.result) {
            EXPECT_EQ(std::string(out.begin(), out.begin() + count), c.decoded);
            EXPECT_EQ(out[c.capacity], 0xCC) << "wrote past the capacity";
        }

        std::vector<BYTE> wideOut(c.capacity + 1, 0xCC);
        DWORD wideCount = c.capacity;
        EXPECT_EQ(Base64DecodeW(Widen(c.text).c_str(), wideOut.data(), &wideCount), c.result);
        EXPECT_EQ(wideCount, c.count);
        if (c.result) {
            EXPECT_EQ(std::string(wideOut.begin(), wideOut.begin() + wideCount), c.decoded);
        }
    }
}

TEST(Base64Decode, NullPointersAndNonAsciiWideTextFail)
{
    BYTE out[8];
    DWORD count = sizeof out;
    EXPECT_EQ(Base64DecodeA(nullptr, out, &count), 0);
    EXPECT_EQ(Base64DecodeA("QUJD", nullptr, &count), 0);
    EXPECT_EQ(Base64DecodeA("QUJD", out, nullptr), 0);
    EXPECT_EQ(Base64DecodeW(nullptr, out, &count), 0);
    // This text has a unit outside ASCII that still fits in a byte; the next has one that does
    // not.
    EXPECT_EQ(Base64DecodeW(u"QUé=", out, &count), 0);
    EXPECT_EQ(Base64DecodeW(u"QU\u20acD", out, &count), 0);
}

TEST(Base64, RoundTripOfEveryByteValueAtEveryRemainder)
{
    std::vector<BYTE> all(256);
    for (int i = 0; i < 256; ++i)
        all[static_cast<size_t>(i)] = static_cast<BYTE>(i);

    // After whole groups of three these leave 1, 0 and 2 bytes, so the texts end in two, no and
    // one pad.
    for (DWORD n : {256u, 255u, 254u}) {
        SCOPED_TRACE(n);
        // Four characters for each started group of three, plus the terminator: 256 bytes make 86
        // groups and need 345.
        const DWORD room = 4 * ((n + 2) / 3) + 1;
        std::vector<char> text(room);
        ASSERT_EQ(Base64EncodeA(all.data(), n, text.data(), room), 1);
        ASSERT_EQ(std::strlen(text.data()), room - 1);

        // Exactly n bytes, so the decoder must take the pads off its size: 86 groups would be 258
        // bytes without that.
        std::vector<BYTE> back(n);
        DWORD count = n;
        ASSERT_EQ(Base64DecodeA(text.data(), back.data(), &count), 1);
        ASSERT_EQ(count, n);
        EXPECT_TRUE(std::equal(back.begin(), back.end(), all.begin()));

        std::vector<WCHAR> wide(room);
        ASSERT_NE(Base64EncodeW(all.data(), n, wide.data(), 2 * room), 0);
        std::vector<BYTE> wideBack(n);
        DWORD wideCount = n;
        ASSERT_EQ(Base64DecodeW(wide.data(), wideBack.data(), &wideCount), 1);
        EXPECT_EQ(wideBack, back);
    }
}
