// The readers of counted server records use a length or count only within
// what actually arrived: a table of records whose count claims more (or
// less, or a negative amount) than the text or list holds.

#include <idlorb/counted.h>
#include <idlorb/wire.h>

#include <gtest/gtest.h>

#include <string>

namespace {

struct TextCase {
    const char16_t* text; // null: a nil wide string
    CORBA::Long length;
    std::u16string expected;
};

TEST(CountedText, TheLengthIsUsedOnlyWithinTheTextReceived)
{
    const TextCase cases[] = {
        {u"abcdef", 6, u"abcdef"},    // exact
        {u"abcdef", 3, u"abc"},       // shorter: the first characters only
        {u"abc", 4, u"abc"},          // one past the end
        {u"abc", 1000000, u"abc"},    // far past the end
        {u"abc", 0x7fffffff, u"abc"}, // the largest count
        {u"", 5, u""},                // nothing received
        {nullptr, 5, u""},            // a nil text
        {u"abc", 0, u""},
        {u"abc", -1, u""}, // negative: nothing
        {u"abc", -2147483647 - 1, u""},
        {u"a\U0001F600b", 4, u"a\U0001F600b"}, // a surrogate pair counts two units
        {u"a\U0001F600b", 10, u"a\U0001F600b"},
    };
    for (const TextCase& c : cases) {
        CORBA::WString_var wide = c.text ? idlorb::dupWide(c.text) : nullptr;
        EXPECT_EQ(idlorb::countedText(wide.in(), c.length), c.expected)
            << "length " << c.length << ", text of " << (c.text ? std::u16string(c.text).size() : 0) << " units";
    }
}

TEST(CountedText, AnEventsBusinessObjectIsReadWithinItsText)
{
    const struct {
        CORBA::Long length;
        std::u16string expected;
    } cases[] = {{8, u"3\x03"
                     u"abc4\x03n"},
                 {9, u"3\x03"
                     u"abc4\x03nu"},
                 {500, u"3\x03"
                       u"abc4\x03null"},
                 {-3, u""}};
    for (const auto& c : cases) {
        IdlStubs::ReturnBusObjOfEventDef record;
        record.length = c.length;
        record.busObj = idlorb::dupWide(u"3\x03"
                                        u"abc4\x03null");
        EXPECT_EQ(idlorb::busObjText(record), c.expected) << c.length;
    }
}

TEST(CountedText, KeyValuesAreShownOnlyAsFarAsTheyArrived)
{
    const struct {
        CORBA::ULong received;
        CORBA::Long count;
        size_t shown;
    } cases[] = {{3, 3, 3}, {3, 2, 2}, {3, 4, 3}, {0, 1, 0}, {2, 0x7fffffff, 2}, {3, -1, 0}, {0, 0, 0}};
    for (const auto& c : cases) {
        IdlStubs::FailedEventDef record;
        record.keyValues.length(c.received);
        for (CORBA::ULong i = 0; i < c.received; ++i) {
            record.keyValues[i].name = CORBA::string_dup(("key" + std::to_string(i)).c_str());
            record.keyValues[i].value = idlorb::dupWide(u"v");
        }
        record.keyValueCount = c.count;
        auto shown = idlorb::shownKeyValues(record);
        ASSERT_EQ(shown.size(), c.shown) << "received " << c.received << ", count " << c.count;
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i]->name.in(), "key" + std::to_string(i));
    }
}

} // namespace
