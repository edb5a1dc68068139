// Character conversions of the string form, and the kit used from several threads.
#include "aktestsupport.h"

#include <adapterkit/busobjandspecserializer.h>
#include <adapterkit/businessobject.h>
#include <adapterkit/qvconversion.h>
#include <adapterkit/stringmessage.h>
#include <adapterkit/subscriptionhandlercpp.h>

#include <win/codepage.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

TEST(QvConversionTest, EightBitForms)
{
    struct Case {
        const char* eightBit;
        const char* utf8;
    };
    // Each byte stands for the code point of the same value: 0xE4 is U+00E4, which UTF-8 writes as
    // C3 A4. Every row is checked in both directions.
    for (const Case c : {Case{"abc", "abc"}, Case{"\xE4", "\xC3\xA4"}, Case{"x\xFFy", "x\xC3\xBFy"}, Case{"", ""}}) {
        // The result is a new[] array that the caller must free, hence the array form of
        // unique_ptr.
        std::unique_ptr<char[]> up(QvConversion::fromEightBitCharToUTF8(c.eightBit));
        EXPECT_STREQ(up.get(), c.utf8);
        std::unique_ptr<char[]> down(QvConversion::fromUTF8ToEightBitChar(c.utf8));
        EXPECT_STREQ(down.get(), c.eightBit);
    }
    // With no continuation byte to join, the lead byte is copied as it is, and the reader must not
    // step over the terminator.
    std::unique_ptr<char[]> dangling(QvConversion::fromUTF8ToEightBitChar("a\xC3")); // a lead byte at the end
    EXPECT_STREQ(dangling.get(), "a\xC3");
    EXPECT_EQ(QvConversion::fromEightBitCharToUTF8(nullptr), nullptr);
}

TEST(QvConversionTest, LengthsInAndOut)
{
    QvConversion conv;
    // The length goes both ways: -1 on entry means the whole text, and on return it holds the
    // units produced. Here five bytes give four UTF-16 units.
    int length = -1;
    std::unique_ptr<char16_t[]> wide(conv.fromNativeToUTF16(nullptr, "K\xC3\xB6ln", length));
    EXPECT_EQ(length, 4);
    EXPECT_EQ(std::u16string(wide.get()), u"K\u00f6ln");
    length = 2; // only the first two bytes
    wide.reset(conv.fromNativeToUTF16(nullptr, "abcdef", length));
    EXPECT_EQ(std::u16string(wide.get()), u"ab");
    length = 100; // a length beyond the text stops at its end
    std::unique_ptr<char[]> native(conv.fromUTF16ToNative(nullptr, u"\u00e4x", length));
    // Two units went in, three bytes came out: two for the umlaut and one for "x".
    EXPECT_EQ(length, 3);
    EXPECT_STREQ(native.get(), "\xC3\xA4x");
    length = -1;
    // Empty text gives a null pointer instead of an empty array, so callers must check before
    // reading.
    EXPECT_EQ(conv.fromNativeToUTF16(nullptr, "", length), nullptr);
    EXPECT_EQ(length, 0);
    // A lone surrogate cannot be native text: it becomes U+FFFD.
    length = -1;
    native.reset(conv.fromUTF16ToNative(nullptr, u"a\xD800z", length));
    EXPECT_STREQ(native.get(), "a\xEF\xBF\xBDz");
    std::unique_ptr<char[]> utf8(conv.fromNativeToUTF8(nullptr, "\xC3\xA4"));
    EXPECT_STREQ(utf8.get(), "\xC3\xA4");
}

TEST(QvConversionTest, OtherNativeCodePage)
{
    ASSERT_TRUE(AfxSetNativeCodePage("ISO-8859-1"));
    {
        // The block ends the life of both messages before the code page is set back.
        StringMessage m;
        m.appendField("K\xF6ln"); // Latin-1 native text
        EXPECT_EQ(std::u16string(m.toUTF16String()), u"4\x03K\u00f6ln");
        EXPECT_STREQ(m.toString(), "4\x03K\xF6ln");
        StringMessage back(u"4\x03K\u00f6ln");
        EXPECT_STREQ(back.nextToken(), "K\xF6ln");
    }
    // Later tests expect UTF-8 as native text. The checks above use EXPECT, which carries on after
    // a failure, so this reset is still reached.
    AfxSetNativeCodePage(nullptr);
}

// Objects, the string form and subscriptions used from several threads at once.
TEST(ConcurrencyTest, ThreadsShareTheDirectoryAndHandler)
{
    aktest::enterFixtureSpecs();
    const std::string bytes = aktest::readFixture("busobjandspec.bin");
    SubscriptionHandlerCPP subs;
    std::vector<std::thread> threads;
    // One counter per thread: each thread writes only its own element, so no lock is needed.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the thread runs. The rest is
        // captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                std::unique_ptr<BusinessObject> bo(BusObjAndSpecSerializer::deSerialize(bytes.c_str()));
                // A failed read gives a null text, which the next line counts as a failure without
                // comparing it.
                std::unique_ptr<char[]> text(bo ? BusObjAndSpecSerializer::serialize(bo.get()) : nullptr);
                if (!text || bytes != text.get())
                    ++failures[static_cast<size_t>(t)];
                // Each thread has its own name, so a subscription made by another thread cannot
                // satisfy the check below.
                const std::string name = "T" + std::to_string(t);
                subs.subscribeTo(name.c_str(), "Create", i);
                if (subs.isSubscribed(name.c_str(), "Create") != 1)
                    ++failures[static_cast<size_t>(t)];
            }
        });
    }
    // The counters may be read only after every thread has ended.
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}
