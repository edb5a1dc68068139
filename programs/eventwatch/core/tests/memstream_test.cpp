// The stored query's byte stream: every value kind goes round, the growth
// steps, and damaged contents (a stored length past the end, a negative
// one, an empty stream, a short integer) are refused without allocation.
#include <eventwatchcore/cmemstream.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using eventwatch::CMemStream;

TEST(MemStream, EveryValueKindGoesRoundInOrder)
{
    // The values come to 41 bytes, so a growth step of 8 makes the buffer grow several times while
    // earlier contents must survive.
    CMemStream stream(8);
    stream.WriteLong(301);
    stream.WriteLong(-5L);
    // Too large for a signed 32-bit integer, so it comes back right only if the four bytes are
    // read as unsigned.
    stream.WriteLong(4000000000u);
    stream.WriteString("CollabA");
    stream.WriteString("");
    // The literal is split because a hex escape takes as many hex digits as follow, and "e" is
    // one: "\x9fe" would be a single escape.
    stream.WriteString("Stra\xc3\x9f"
                       "e");
    const char raw[] = {'\x01', '\x00', '\xff'};
    stream.Write(raw, 3);
    // Four bytes least significant first, strings without a terminating zero.
    ASSERT_GE(stream.GetLength(), 8);
    // 301 is 0x12d, hence 2d 01 00 00, and -5 in two's complement is fb ff ff ff. A long also
    // takes four bytes here, whatever its size in memory.
    EXPECT_EQ(std::memcmp(stream.GetBuffer(), "\x2d\x01\x00\x00\xfb\xff\xff\xff", 8), 0);
    EXPECT_EQ(stream.GetLength(), 4 * 3 + (4 + 7) + 4 + (4 + 7) + 3);

    int version = 0;
    long negative = 0;
    unsigned int big = 0;
    // Preset to "x" so that reading the empty string has to overwrite something.
    CString name("x"), empty("x"), wide;
    char back[3] = {};
    ASSERT_TRUE(stream.ReadLong(version));
    ASSERT_TRUE(stream.ReadLong(negative));
    ASSERT_TRUE(stream.ReadLong(big));
    ASSERT_TRUE(stream.ReadString(name));
    ASSERT_TRUE(stream.ReadString(empty));
    ASSERT_TRUE(stream.ReadString(wide));
    // Asks for five bytes with three left. Read returns the count it delivered, and back has room
    // for just those three.
    EXPECT_EQ(stream.Read(back, 5), 3) << "never past the length";
    EXPECT_EQ(version, 301);
    EXPECT_EQ(negative, -5L);
    EXPECT_EQ(big, 4000000000u);
    EXPECT_EQ(std::string(name), "CollabA");
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(std::string(wide), "Stra\xc3\x9f"
                                 "e");
    EXPECT_EQ(std::memcmp(back, raw, 3), 0);
    EXPECT_EQ(stream.GetBytesLeft(), 0);

    stream.Rewind();
    ASSERT_TRUE(stream.ReadLong(version));
    EXPECT_EQ(version, 301);
}

TEST(MemStream, GrowsByWholeStepsAndClearKeepsTheBuffer)
{
    struct Case {
        int step;
        int needed;
        int capacity;
    };
    // The capacity is (needed / step + 1) * step in whole numbers: 100 / 64 is 1, giving 128. An
    // exact multiple gets one step more, so 128 gives 192. A step of 0 works like a step of 1: 3
    // gives 4.
    const Case cases[] = {{64, 10, 64}, {64, 100, 128}, {64, 128, 192}, {1, 5, 6}, {0, 3, 4}};
    for (const Case& c : cases) {
        CMemStream stream(c.step);
        stream.Reserve(c.needed);
        EXPECT_EQ(stream.GetCapacity(), c.capacity) << c.step << " " << c.needed;
    }
    CMemStream stream(16);
    std::vector<char> bytes(40, 'a');
    stream.Write(bytes.data(), 40);
    const int capacity = stream.GetCapacity();
    // 40 / 16 is 2, so three steps of 16.
    EXPECT_EQ(capacity, 48);
    stream.Clear();
    EXPECT_EQ(stream.GetLength(), 0);
    EXPECT_EQ(stream.GetCapacity(), capacity);
    stream.WriteLong(7);
    EXPECT_EQ(stream.GetBuffer()[0], 7) << "the next write starts at offset 0";
}

// A damaged stream: each read fails, and a string read that fails takes no
// allocation of the length it found.
TEST(MemStream, DamagedContentsAreRefused)
{
    auto bytesOf = [](std::initializer_list<unsigned char> b) { return std::vector<unsigned char>(b); };
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        bool isString;
        // Tells what becomes of the caller's string on failure: emptied once a length was read and
        // found bad, left alone when the four length bytes were not there.
        bool textEmptied;
    };
    // Lengths are stored low byte first: 10 00 00 00 is 16 with two bytes left, ff ff ff 7f is
    // 2147483647, and fe ff ff ff is -2.
    const Case cases[] = {
        {"a length past the end", bytesOf({0x10, 0x00, 0x00, 0x00, 'a', 'b'}), true, true},
        {"a huge length", bytesOf({0xff, 0xff, 0xff, 0x7f, 'a'}), true, true},
        {"a negative length", bytesOf({0xfe, 0xff, 0xff, 0xff, 'a', 'b'}), true, true},
        {"an empty stream (string)", bytesOf({}), true, false},
        {"three bytes for a length", bytesOf({0x01, 0x00, 0x00}), true, false},
        {"an empty stream (integer)", bytesOf({}), false, false},
        {"two bytes for an integer", bytesOf({0x01, 0x02}), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMemStream stream(4);
        stream.Assign(c.bytes.data(), static_cast<int>(c.bytes.size()));
        if (c.isString) {
            CString text("kept");
            EXPECT_FALSE(stream.ReadString(text));
            EXPECT_EQ(std::string(text), c.textEmptied ? "" : "kept");
        } else {
            int value = 42;
            EXPECT_FALSE(stream.ReadLong(value));
            EXPECT_EQ(value, 42);
        }
        // A failed read uses up the rest, so a caller that goes on reading fails again and does
        // not pick up stray bytes as values.
        EXPECT_EQ(stream.GetBytesLeft(), 0) << "the read position is at the end";
        // No case holds more than six bytes, so 16 leaves room for growth steps but not for the
        // huge length.
        EXPECT_LE(stream.GetCapacity(), 16) << "nothing was allocated for the damaged length";
    }
}

} // namespace
