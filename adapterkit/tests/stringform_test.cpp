// The string form: fields, records and the "BusObjAndSpec" record, checked
// byte for byte against fixtures written by hand from the record layouts.
#include "aktestsupport.h"

#include <adapterkit/busobjandspecserializer.h>
#include <adapterkit/busobjcontainer.h>
#include <adapterkit/businessobject.h>
#include <adapterkit/busobjspecdirectory.h>
#include <adapterkit/qvconversion.h>
#include <adapterkit/returnstatusdescriptor.h>
#include <adapterkit/stringmessage.h>
#include <adapterkit/transactionbusinessobject.h>

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using aktest::readFixture;

namespace {
std::unique_ptr<char[]> Owned(char* text)
{
    return std::unique_ptr<char[]>(text);
}

std::vector<std::string> Tokens(StringMessage& m)
{
    std::vector<std::string> out;
    while (const char* t = m.nextToken())
        out.emplace_back(t);
    return out;
}

class StringFormTest : public ::testing::Test {
protected:
    void SetUp() override { aktest::enterFixtureSpecs(); }
};
} // namespace

TEST(StringMessageTest, AppendFieldWritesLengthDelimiterAndText)
{
    StringMessage m;
    m.appendField("abc");
    m.appendField("");
    m.appendField(nullptr);
    EXPECT_EQ(std::u16string(m.toUTF16String()), u"3\x03"
                                                 u"abc4\x03null4\x03null");
    EXPECT_STREQ(m.toString(), "3\x03"
                               "abc4\x03null4\x03null");
    EXPECT_EQ(m.getCurrentSize(), 17);
    m.appendBooleanField(1);
    m.appendBooleanField(0);
    m.appendBooleanField(2); // neither: nothing
    EXPECT_EQ(Tokens(m), (std::vector<std::string>{"abc", "null", "null", "true", "false"}));
}

TEST(StringMessageTest, LengthsCountUtf16UnitsNotBytes)
{
    StringMessage m;
    m.appendField("\xC3\xA4\xF0\x9D\x84\x9E"); // a-umlaut and one character outside the BMP
    EXPECT_EQ(m.getCurrentUTF16Size(), 2 + 3);
    EXPECT_EQ(std::string(m.toString()), "3\x03\xC3\xA4\xF0\x9D\x84\x9E");
}

TEST(StringMessageTest, FieldTextMayHoldTheDelimiter)
{
    StringMessage m("3\x03"
                    "a\x03"
                    "b");
    EXPECT_EQ(Tokens(m), (std::vector<std::string>{"a\x03"
                                                   "b"}));
}

TEST(StringMessageTest, OtherDelimiterAndReparse)
{
    StringMessage m("3\x04"
                    "abc2\x04xy",
                    "\x04");
    EXPECT_EQ(Tokens(m), (std::vector<std::string>{"abc", "xy"}));
    m.initTokenizer();
    EXPECT_STREQ(m.nextToken(), "abc");
    m.setDelimiter("\x03"); // the same text read with another delimiter holds no field
    EXPECT_FALSE(m.hasMoreTokens());
}

// Damaged input: parsing stops before the first field that is not whole,
// keeping only the complete fields, and never reads past the text.
TEST(StringMessageTest, ParsingStopsAtTheFirstBadField)
{
    struct Case {
        const char16_t* text;
        std::vector<std::string> tokens;
        int kept;
    };
    const Case cases[] = {
        {u"3\x03"
         u"abc5\x03"
         u"de",
         {"abc"},
         5}, // truncated text
        {u"3\x03"
         u"abc",
         {"abc"},
         5},
        {u"3\x03"
         u"ab",
         {},
         0},
        {u"\x03"
         u"abc",
         {},
         0}, // no digits
        {u"0\x03"
         u"3\x03"
         u"abc",
         {},
         0}, // not positive
        {u"-3\x03"
         u"abc",
         {},
         0},
        {u"99999999999999999999\x03"
         u"abc",
         {},
         0}, // lying length
        {u"4294967299\x03"
         u"abc",
         {},
         0}, // wraps 32 bits
        {u"3x\x03"
         u"abc",
         {},
         0}, // junk in the length
        {u"  +3\x03"
         u"abc",
         {"abc"},
         8}, // blanks and sign are allowed
        {u"1\x03"
         u"a2",
         {"a"},
         3}, // no delimiter after the length
        {u"", {}, 0},
    };
    for (const Case& c : cases) {
        StringMessage m(c.text);
        EXPECT_EQ(Tokens(m), c.tokens)
            << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)).size();
        EXPECT_EQ(m.getCurrentUTF16Size(), c.kept);
    }
}

TEST(StringMessageTest, AppendStringKeepsCompleteFieldsOnly)
{
    StringMessage m;
    m.appendField("x");
    EXPECT_EQ(m.appendString(u"2\x03"
                             u"yz9\x03"
                             u"short"),
              4);
    EXPECT_EQ(std::u16string(m.toUTF16String()), u"1\x03x2\x03yz");
    EXPECT_EQ(Tokens(m), (std::vector<std::string>{"x", "yz"}));
}

TEST(StringMessageTest, LongMessagesGrowAndStayReadable)
{
    StringMessage m(8);
    std::string big(5000, 'q');
    for (int i = 0; i < 50; ++i)
        m.appendField(big.c_str());
    StringMessage copy(m.toUTF16String());
    int n = 0;
    while (const char* t = copy.nextToken()) {
        EXPECT_EQ(std::strlen(t), big.size());
        ++n;
    }
    EXPECT_EQ(n, 50);
}

// Native text is read without a UTF-16 copy when it is well formed; the
// result must be what reading its UTF-16 form gives, field for field, for
// every text (ill-formed bytes, lengths ending inside a surrogate pair, ...).
TEST(StringMessageTest, NativeTextReadsAsItsUtf16Form)
{
    const char* const cases[] = {
        "3\x03"
        "abc2\x03"
        "de",
        "2\x03\xC3\xA4\xC3\xB6", // two units in four bytes
        "4\x03\xC3\xA4\xC3\xB6", // a length in bytes runs past the end
        "2\x03\xF0\x9F\x98\x80", // one code point, two units
        "1\x03\xF0\x9F\x98\x80", // the length ends inside the pair
        "3\x03"
        "a\xFF"
        "b", // an ill-formed byte in a field
        "1\x03"
        "a3\x03\xC3(x", // a cut sequence in the second field
        "1\x03"
        "a2\x03\xE0\x80", // an overlong form
        "1\x03"
        "a\xC3", // ill-formed bytes after the last field
        "1\x03"
        "a\xC3\x03"
        "1\x03"
        "b", // ... and before a delimiter
        "  +3\x03"
        "abc 2\x03xy", // blanks and sign; a blank after a field
        "-1\x03"
        "a",
        "99999999999999999999999\x03"
        "abc",
        "3\x03\xED\xA0\x80", // an encoded surrogate is ill-formed
        "\x03"
        "abc",
        "003\x03"
        "abc", // leading zeros
        "3 \x03"
        "abc1\x03x", // a blank after the digits
        "4\x03"
        "ab\xC3\xA4", // ASCII, then a sequence in the same field
        "3\x03"
        "ab\xC3\xA4", // ... whose length ends inside it
    };
    // A long ASCII field and one with a sequence at its end.
    const std::string longAscii = "70\x03" + std::string(70, 'x') + "1\x03y";
    const std::string longMixed = "70\x03" + std::string(69, 'x') + "\xC3\xA4";
    std::vector<const char*> all(std::begin(cases), std::end(cases));
    all.push_back(longAscii.c_str());
    all.push_back(longMixed.c_str());
    for (const char* text : all) {
        std::u16string wide;
        QvConversion::appendUTF8AsUTF16(text, std::strlen(text), wide);
        StringMessage native(text);
        StringMessage reference(wide.c_str(), static_cast<int>(wide.size()), nullptr);
        const std::string shown(text);
        EXPECT_EQ(std::u16string(native.toUTF16String()), std::u16string(reference.toUTF16String())) << shown;
        EXPECT_EQ(native.getCurrentUTF16Size(), reference.getCurrentUTF16Size()) << shown;
        EXPECT_EQ(std::string(native.toString()), std::string(reference.toString())) << shown;
        EXPECT_EQ(native.remainingTokens(), reference.remainingTokens()) << shown;
        EXPECT_EQ(Tokens(native), Tokens(reference)) << shown;
    }
}

// Appended fields give the same message whichever form holds it, and a
// message that changes form on the way (an ill-formed field, a UTF-16
// append) keeps every field and token.
TEST(StringMessageTest, AppendedFieldsSurviveAChangeOfForm)
{
    auto field = [](const std::string& text) {
        std::u16string units;
        QvConversion::appendUTF8AsUTF16(text.data(), text.size(), units);
        const std::string length = std::to_string(units.size());
        return std::u16string(length.begin(), length.end()) + u'\x03' + units;
    };
    StringMessage record;
    record.appendField("K\xC3\xB6ln");
    record.appendField("\xF0\x9F\x98\x80");
    const std::u16string recordText = field("K\xC3\xB6ln") + field("\xF0\x9F\x98\x80");
    const std::u16string recordField = u"10\x03" + recordText;
    ASSERT_EQ(std::u16string(record.toUTF16String()), recordText);
    StringMessage m;
    m.appendField("abc");
    m.appendField("\xC3\xA4");
    ASSERT_TRUE(m.appendField(record));
    EXPECT_EQ(std::u16string(m.toUTF16String()), field("abc") + field("\xC3\xA4") + recordField);
    m.appendField("x\xFFy"); // ill-formed: its text carries U+FFFD, its token the bytes
    m.appendField("z");
    EXPECT_EQ(m.appendString(u"1\x03w"), 3);
    const std::u16string expected =
        field("abc") + field("\xC3\xA4") + recordField + u"3\x03x\xFFFDy" + field("z") + u"1\x03w";
    EXPECT_EQ(std::u16string(m.toUTF16String()), expected);
    EXPECT_EQ(m.getCurrentUTF16Size(), static_cast<int>(expected.size()));
    std::string native;
    QvConversion::appendUTF16AsUTF8(expected.data(), expected.size(), native);
    EXPECT_EQ(std::string(m.toString()), native);
    EXPECT_EQ(Tokens(m), (std::vector<std::string>{"abc", "\xC3\xA4", record.toString(), "x\xFFy", "z", "w"}));
}

TEST(ReturnStatusTest, RecordRoundTrip)
{
    ReturnStatusDescriptor status(-3, "it failed");
    std::unique_ptr<StringMessage> m(status.toStringMessage());
    EXPECT_STREQ(m->toString(), "22\x03ReturnStatusDescriptor2\x03-39\x03it failed");
    ReturnStatusDescriptor back(m.get());
    EXPECT_EQ(back.getStatus(), -3);
    EXPECT_STREQ(back.getErrorMsg(), "it failed");

    ReturnStatusDescriptor none;
    std::unique_ptr<StringMessage> n(none.toStringMessage());
    ReturnStatusDescriptor noneBack(n.get());
    EXPECT_EQ(noneBack.getErrorMsg(), nullptr);
}

TEST_F(StringFormTest, SpecRecordIsByteExactBothWays)
{
    const std::string bytes = readFixture("order_spec.bin");
    StringMessage in(bytes.c_str());
    BusObjSpec spec(in);
    ASSERT_STREQ(spec.getName(), "Order");
    EXPECT_STREQ(spec.getAppText(), ""); // 0x05
    ASSERT_EQ(spec.getAttributeCount(), 6);
    const BOAttrType* lines = spec.getAttribute("Lines");
    ASSERT_NE(lines, nullptr);
    EXPECT_TRUE(lines->isObjectType());
    EXPECT_STREQ(lines->getTypeName(), "OrderLine");
    EXPECT_TRUE(lines->isMultipleCard());
    EXPECT_EQ(lines->getBOVersion().compareTo("1.0.0"), 0);
    const BOAttrType* id = spec.getAttribute(0);
    EXPECT_TRUE(id->isKey());
    EXPECT_TRUE(id->isRequired());
    EXPECT_EQ(id->getTypeNum(), BOAttrType::STRING);
    EXPECT_EQ(id->getDefault(), BusinessObject::BlankValue);
    EXPECT_STREQ(spec.getAttribute(1)->getDefault(), "Anon");
    EXPECT_STREQ(spec.getVerbAppText("Create"), "create_app");
    EXPECT_STREQ(spec.getVerbAppText("Update"), "");
    EXPECT_FALSE(spec.isVerbSupported("Retrieve"));

    std::unique_ptr<StringMessage> out(spec.toStringMessage());
    EXPECT_EQ(std::string(out->toString(), out->getCurrentSize()), bytes);
}

TEST_F(StringFormTest, SerialiseGivesTheFixtureBytes)
{
    const std::string bytes = readFixture("busobjandspec.bin");
    std::unique_ptr<BusinessObject> bo(BusObjAndSpecSerializer::deSerialize(bytes.c_str()));
    ASSERT_NE(bo, nullptr);
    auto text = Owned(BusObjAndSpecSerializer::serialize(bo.get()));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text.get()), bytes);
}

TEST_F(StringFormTest, DeserialiseGivesTheObjectOfTheRecord)
{
    const std::string bytes = readFixture("busobjandspec.bin");
    const unsigned specsBefore = getTheBusObjSpecDirectory()->count();
    std::unique_ptr<BusinessObject> bo(BusObjAndSpecSerializer::deSerialize(bytes.c_str()));
    ASSERT_NE(bo, nullptr);
    EXPECT_EQ(getTheBusObjSpecDirectory()->count(), specsBefore);
    EXPECT_STREQ(bo->getName(), "Order");
    EXPECT_STREQ(bo->getVerb(), "Create");
    EXPECT_STREQ(bo->getLocale(), "de_DE");
    EXPECT_FALSE(bo->isDelta());
    EXPECT_STREQ(static_cast<const char*>(bo->getAttrValue("OrderId")), "A-1");
    EXPECT_TRUE(bo->isBlank("Customer"));
    EXPECT_EQ(bo->getAttrValue("Customer"), BusinessObject::BlankValue);
    EXPECT_STREQ(static_cast<const char*>(bo->getAttrValue("Note")), "Gr\xC3\xBC\xC3\x9F"
                                                                     "e \xE2\x82\xAC \xF0\x9D\x84\x9E");
    EXPECT_TRUE(bo->isIgnore("ObjectEventId"));

    auto* lines = static_cast<BusObjContainer*>(bo->getAttrValue("Lines"));
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->getObjectCount(), 2);
    EXPECT_FALSE(lines->isDelta());
    EXPECT_STREQ(lines->getTheSpec()->getName(), "OrderLine");
    BusinessObject* second = lines->getObject(1);
    EXPECT_EQ(second->getParent(), bo.get());
    EXPECT_TRUE(second->isIgnore("Qty"));
    EXPECT_STREQ(static_cast<const char*>(second->getAttrValue("Item")), "Nut\x03Washer");

    auto* shipTo = static_cast<BusinessObject*>(bo->getAttrValue("ShipTo"));
    ASSERT_NE(shipTo, nullptr);
    EXPECT_STREQ(shipTo->getVerb(), "null"); // the text is kept as it stands
    EXPECT_STREQ(static_cast<const char*>(shipTo->getAttrValue("City")), "K\xC3\xB6ln");

    // The same object built through the interface is equal in content.
    BusinessObject built("Order", "de_DE");
    built.setVerb("Create");
    built.setAttrValue("OrderId", const_cast<char*>("A-1"), BOAttrType::STRING);
    built.setAttrValue("Note",
                       const_cast<char*>("Gr\xC3\xBC\xC3\x9F"
                                         "e \xE2\x82\xAC \xF0\x9D\x84\x9E"),
                       BOAttrType::LONGTEXT);
    for (auto [id, item] : {std::pair{"1", "Bolt"}, std::pair{"2", "Nut\x03Washer"}}) {
        auto* l = new BusinessObject("OrderLine", "de_DE");
        l->setVerb("Create");
        l->setAttrValue("LineId", const_cast<char*>(id), BOAttrType::INTEGER);
        l->setAttrValue("Item", const_cast<char*>(item), BOAttrType::STRING);
        if (std::strcmp(id, "1") == 0)
            l->setAttrValue("Qty", const_cast<char*>("2"), BOAttrType::INTEGER);
        ASSERT_TRUE(built.setAttrValue("Lines", l, BOAttrType::OBJECT));
    }
    auto* address = new BusinessObject("Address", "de_DE");
    address->setAttrValue("Street",
                          const_cast<char*>("Hauptstra\xC3\x9F"
                                            "e 1"),
                          BOAttrType::STRING);
    address->setAttrValue("City", const_cast<char*>("K\xC3\xB6ln"), BOAttrType::STRING);
    ASSERT_TRUE(built.setAttrValue("ShipTo", address, BOAttrType::OBJECT));
    EXPECT_EQ(built.equalsContent(bo.get()), 0);
    // Its business object record is the fixture's, apart from the texts the
    // reader keeps as they stand (the child verb "null") and the blank value.
    built.setAttrValue("Customer", BusinessObject::BlankValue, BOAttrType::STRING);
    std::unique_ptr<StringMessage> record(built.toStringMessage());
    EXPECT_EQ(std::string(record->toString()), readFixture("order_bo.bin"));
}

// A read object keeps its texts in blocks of its own: replacing or clearing
// them, copying the object, and a child that outlives its parent all leave
// every text readable and free each one once.
TEST_F(StringFormTest, ReadTextsCanBeReplacedAndOutliveTheirParent)
{
    const std::string bytes = readFixture("busobjandspec.bin");
    std::unique_ptr<BusinessObject> bo(BusObjAndSpecSerializer::deSerialize(bytes.c_str()));
    ASSERT_NE(bo, nullptr);
    auto* lines = static_cast<BusObjContainer*>(bo->getAttrValue("Lines"));
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->getObjectCount(), 2);
    std::unique_ptr<BusinessObject> copy(bo->clone());
    std::unique_ptr<BusinessObject> line(lines->exchangeObject(1, nullptr));

    ASSERT_TRUE(bo->setAttrValue("OrderId", const_cast<char*>("B-2"), BOAttrType::STRING));
    ASSERT_TRUE(bo->setAttrValue("Note", nullptr, BOAttrType::LONGTEXT));
    ASSERT_TRUE(bo->setVerb("Delete"));
    bo->setLocale("fr_FR");
    bo->setAttrValues(copy->getAttrValues());
    EXPECT_STREQ(static_cast<const char*>(bo->getAttrValue("OrderId")), "A-1");
    EXPECT_STREQ(bo->getVerb(), "Delete");
    EXPECT_STREQ(bo->getLocale(), "fr_FR");
    auto** values = new void*[static_cast<size_t>(bo->getAttrCount())]();
    bo->setValues(values);
    EXPECT_TRUE(bo->isIgnore("OrderId"));
    bo.reset();

    EXPECT_STREQ(static_cast<const char*>(line->getAttrValue("Item")), "Nut\x03Washer");
    EXPECT_STREQ(line->getLocale(), "de_DE");
    ASSERT_TRUE(line->setAttrValue("Item", const_cast<char*>("Bolt"), BOAttrType::STRING));
    EXPECT_STREQ(static_cast<const char*>(line->getAttrValue("Item")), "Bolt");
    EXPECT_STREQ(static_cast<const char*>(copy->getAttrValue("Note")), "Gr\xC3\xBC\xC3\x9F"
                                                                       "e \xE2\x82\xAC \xF0\x9D\x84\x9E");
    std::unique_ptr<char[]> again(BusObjAndSpecSerializer::serialize(copy.get()));
    EXPECT_EQ(std::string(again.get()), bytes);
}

TEST_F(StringFormTest, RecordWithoutDeltaFieldsIsRead)
{
    const std::string bytes = readFixture("order_nodelta_bo.bin");
    StringMessage m(bytes.c_str());
    BusinessObject bo(m);
    ASSERT_NE(bo.getSpecFor(), nullptr);
    EXPECT_FALSE(bo.isDelta());
    EXPECT_STREQ(bo.getVerb(), "Update");
    EXPECT_STREQ(bo.getLocale(), "en_US");
    auto* lines = static_cast<BusObjContainer*>(bo.getAttrValue("Lines"));
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->getObjectCount(), 1);
    EXPECT_STREQ(static_cast<const char*>(lines->getObject(0)->getAttrValue("Item")), "Gear");
    EXPECT_EQ(bo.getAttrValue("ShipTo"), nullptr);
    EXPECT_TRUE(bo.isBlank("ObjectEventId"));
}

TEST_F(StringFormTest, ParentAndKeysRecordIsByteExact)
{
    std::unique_ptr<BusinessObject> bo(BusObjAndSpecSerializer::deSerialize(readFixture("busobjandspec.bin").c_str()));
    ASSERT_NE(bo, nullptr);
    auto text = Owned(BusObjAndSpecSerializer::serializeParentSpecAndKeys(bo.get()));
    const std::string expected = readFixture("order_parentandkeys.bin");
    EXPECT_EQ(std::string(text.get()), expected);
    std::unique_ptr<BusinessObject> keys(BusObjAndSpecSerializer::deSerializeParentSpecAndKeys(expected.c_str()));
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(bo->equalPKeys(keys.get()));
    EXPECT_TRUE(keys->isIgnore("Note"));
    EXPECT_EQ(keys->getAttrValue("Lines"), nullptr);
}

TEST_F(StringFormTest, TransactionRecordRoundTrip)
{
    std::unique_ptr<BusinessObject> bo(BusObjAndSpecSerializer::deSerialize(readFixture("busobjandspec.bin").c_str()));
    ASSERT_NE(bo, nullptr);
    std::unique_ptr<StringMessage> record(bo->toStringMessage());
    // The transaction section: the old customer as reference value.
    record->appendField("TransactionBusinessObject");
    record->appendField("4.2.0.0");
    record->appendField("Order");
    record->appendField("1.2.0");
    record->appendField("Update");
    record->appendField("6");
    for (const char* v : {"A-1", "Old Co", "QvIgnore", "1"})
        record->appendField(v);
    std::unique_ptr<BusinessObject> line(
        static_cast<BusObjContainer*>(bo->getAttrValue("Lines"))->getObject(0)->clone());
    line->writeTo(*record);
    record->appendField("0");
    record->appendField("QvBlank");
    TransactionBusinessObject tx(*record);
    ASSERT_NE(tx.getSpecFor(), nullptr);
    EXPECT_STREQ(tx.getVerb(), "Update"); // the section's verb
    EXPECT_STREQ(static_cast<const char*>(tx.getRefAttrValue("Customer")), "Old Co");
    EXPECT_TRUE(tx.isBlank("Customer"));
    auto* refLines = static_cast<BusObjContainer*>(tx.getRefAttrValue("Lines"));
    ASSERT_NE(refLines, nullptr);
    EXPECT_EQ(refLines->getObjectCount(), 1);
    EXPECT_EQ(tx.getRefAttrValue("ShipTo"), nullptr);
    EXPECT_EQ(tx.equalsRefAttrs(bo.get()), -1); // the customer differs

    // Written and read again, the record stays the same.
    std::unique_ptr<StringMessage> again(tx.toStringMessage());
    TransactionBusinessObject tx2(*again);
    std::unique_ptr<StringMessage> third(tx2.toStringMessage());
    EXPECT_EQ(std::u16string(third->toUTF16String()), std::u16string(again->toUTF16String()));
}

TEST_F(StringFormTest, CountMismatchGivesAnObjectWithoutSpec)
{
    aktest::MessageRecorder messages;
    StringMessage m;
    for (const char* f :
         {"BusinessObject", "4.2.0.0", "Address", "1.0.0", "false", "Create", "en_US", "3", "a", "b", "c"})
        m.appendField(f);
    BusinessObject bo(m);
    EXPECT_EQ(bo.getSpecFor(), nullptr);
    EXPECT_TRUE(messages.saw(64));
    EXPECT_EQ(messages.paramsOf(64), "1.0.0, Address");
}

// Every truncation of the record, and a table of corruptions, fail cleanly:
// null, no crash, no read past the text, the directory unchanged.
TEST_F(StringFormTest, TruncatedRecordsFailCleanly)
{
    const std::string bytes = readFixture("busobjandspec.bin");
    const unsigned specsBefore = getTheBusObjSpecDirectory()->count();
    // The end of the object record: the start of the first spec field's length.
    size_t objectEnd = bytes.find("10\x03"
                                  "BusObjSpec") -
                       1;
    while (objectEnd > 0 && bytes[objectEnd - 1] >= '0' && bytes[objectEnd - 1] <= '9')
        --objectEnd;
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        // The cut text lives in its own exact-size buffer so that ASan sees any overrun.
        std::unique_ptr<char[]> text(new char[cut + 1]);
        std::memcpy(text.get(), bytes.data(), cut);
        text[cut] = '\0';
        std::unique_ptr<BusinessObject> bo(BusObjAndSpecSerializer::deSerialize(text.get()));
        // Only a cut after the whole object record may still give an object
        // (its specs are already in the directory).
        if (bo) {
            EXPECT_GE(cut, objectEnd);
        }
    }
    EXPECT_EQ(getTheBusObjSpecDirectory()->count(), specsBefore);
}

TEST_F(StringFormTest, CorruptedRecordsFail)
{
    const std::string good = readFixture("busobjandspec.bin");
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    const std::string cases[] = {
        "",
        "5\x03Other",
        replaced("13\x03"
                 "BusObjAndSpec",
                 "13\x03"
                 "BusObjAndSpeX"),
        replaced("378\x03", "9999\x03"), // outer length beyond the text
        replaced("378\x03", "37\x03"),   // inner record cut short
        replaced("5\x03Order5\x03"
                 "1.2.0",
                 "5\x03Odder5\x03"
                 "1.2.0"), // unknown spec
        replaced("1\x03"
                 "63\x03"
                 "A-1",
                 "1\x03"
                 "53\x03"
                 "A-1"), // attribute count
        replaced("1\x03"
                 "25\x03"
                 "false",
                 "3\x03"
                 "9995\x03"
                 "false"), // lying child count
        replaced("14\x03"
                 "BusinessObject7\x03"
                 "4.2.0.09\x03OrderLine",
                 "14\x03"
                 "BusinessObjecX7\x03"
                 "4.2.0.09\x03OrderLine"),
    };
    for (const std::string& text : cases) {
        std::unique_ptr<BusinessObject> bo(BusObjAndSpecSerializer::deSerialize(text.c_str()));
        EXPECT_EQ(bo, nullptr) << text.substr(0, 60);
    }
}

TEST_F(StringFormTest, DamagedSpecRecordsAreRefused)
{
    const std::string spec = readFixture("order_spec.bin");
    const std::string cases[] = {
        spec.substr(0, spec.size() / 2),
        [&] {
            std::string s = spec;
            return s.replace(s.find("1\x03"
                                    "6"),
                             2,
                             "1\x03"
                             "9");
        }(), // more attributes than fields
        "10\x03"
        "BusObjSpec7\x03"
        "4.2.0.01\x03X5\x03"
        "1.0.01\x03"
        "\x05"
        "2\x03-11\x03"
        "0",
    };
    for (const std::string& text : cases) {
        StringMessage m(text.c_str());
        BusObjSpec s(m);
        EXPECT_EQ(s.getName(), nullptr);
        EXPECT_EQ(s.getAttributeCount(), 0);
    }
}

TEST_F(StringFormTest, DeepNestingIsRefused)
{
    // A spec that contains itself, and a record nested far deeper than any real object.
    aktest::makeSpec("Chain", {{"Id", BOAttrType::STRING, "String", true}, {"Next", BOAttrType::OBJECT, "Chain"}});
    StringMessage m;
    const int depth = 5000;
    for (int i = 0; i < depth; ++i) {
        for (const char* f : {"BusinessObject", "4.2.0.0", "Chain", "1.0.0", "false", "Create", "en_US", "2", "x", "1"})
            m.appendField(f);
    }
    BusinessObject bo(m);
    EXPECT_EQ(bo.getSpecFor(), nullptr);
}

// A record without delta fields for a spec without attributes has only seven
// fields; such a child at the very end of the text must still be read.
TEST_F(StringFormTest, ShortestChildRecordsAtTheEndAreRead)
{
    static bool made = false;
    if (!made) {
        aktest::makeSpec("EEmpty", {});
        aktest::makeSpec("EHolder", {{"Id", 5, "String", true}, {"Child", 0, "EEmpty", false, "1"}});
        aktest::makeSpec("EBag", {{"Id", 5, "String", true}, {"Kids", 0, "EEmpty", false, "N"}});
        made = true;
    }
    const std::vector<const char*> empty = {"BusinessObject", "4.2.0.0", "EEmpty", "1.0.0", "Create", "en_US", "0"};
    struct Case {
        const char* spec;
        const char* childCount;
        int children;
    };
    for (const Case& c : {Case{"EHolder", "1", 1}, Case{"EBag", "1", 1}, Case{"EBag", "3", 3}}) {
        SCOPED_TRACE(std::string(c.spec) + " with " + c.childCount);
        StringMessage m;
        for (const char* f : {"BusinessObject", "4.2.0.0", c.spec, "1.0.0", "Create", "en_US", "2", "k", c.childCount})
            m.appendField(f);
        for (int i = 0; i < c.children; ++i)
            for (const char* f : empty)
                m.appendField(f);
        BusinessObject bo(m);
        ASSERT_NE(bo.getSpecFor(), nullptr);
        EXPECT_STREQ(static_cast<const char*>(bo.getAttrValue("Id")), "k");
        if (std::strcmp(c.spec, "EHolder") == 0) {
            auto* child = static_cast<BusinessObject*>(bo.getAttrValue("Child"));
            ASSERT_NE(child, nullptr);
            EXPECT_STREQ(child->getName(), "EEmpty");
        } else {
            auto* kids = static_cast<BusObjContainer*>(bo.getAttrValue("Kids"));
            ASSERT_NE(kids, nullptr);
            EXPECT_EQ(kids->getObjectCount(), c.children);
        }
    }
}

namespace {
// The combined record as a message of the whole text reads it: the marker,
// the object record, then spec records that must each be sound.
std::unique_ptr<BusinessObject> ReadAsWholeMessage(const std::string& text)
{
    StringMessage whole(text.c_str());
    const std::vector<std::string> fields = Tokens(whole);
    if (fields.size() < 2 || fields[0] != BusObjAndSpecSerializer::BUSOBJANDSPEC)
        return nullptr;
    for (size_t i = 2; i < fields.size(); ++i) {
        StringMessage record(fields[i].c_str());
        if (!BusObjSpec(record).getName())
            return nullptr;
    }
    StringMessage record(fields[1].c_str());
    auto bo = std::make_unique<BusinessObject>(record);
    return bo->getSpecFor() ? std::move(bo) : nullptr;
}
} // namespace

// The combined record is read from the text as it stands; whatever the text
// holds (ill-formed UTF-8 here or there, lengths with a sign, trailing bytes),
// the result is the one a message of the whole text gives.
TEST_F(StringFormTest, CombinedRecordReadsAsAMessageOfTheWholeText)
{
    const std::string good = readFixture("busobjandspec.bin");
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    const std::string cases[] = {
        good,
        good + "xyz",
        good + "4\x03"
               "ab",
        replaced("create_app", "create\xFF"
                               "app"),   // ill-formed in a spec record
        replaced("Washer", "Wa\xFFher"), // ill-formed in the object record
        replaced("378\x03", "+378\x03"),
        replaced("378\x03", " 378\x03"),
        replaced("13\x03"
                 "BusObjAndSpec",
                 "+13\x03"
                 "BusObjAndSpec"),
        good.substr(0, good.size() - 3),
        replaced("378\x03", "377\x03"), // the object record's fields run one unit past its length
        replaced("378\x03", "379\x03"), // its length runs one unit into the next field
        replaced("378\x03", "0378\x03"),
        replaced("Washer", "Wa\xF0\x9F\x98\x80"
                           "er"), // a surrogate pair: two units in four bytes
        replaced("Washer", "W\xC3\xA4sher"),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        std::unique_ptr<BusinessObject> expected = ReadAsWholeMessage(text);
        std::unique_ptr<BusinessObject> read(BusObjAndSpecSerializer::deSerialize(text.c_str()));
        ASSERT_EQ(read == nullptr, expected == nullptr);
        if (read) {
            std::unique_ptr<StringMessage> a(read->toStringMessage());
            std::unique_ptr<StringMessage> b(expected->toStringMessage());
            EXPECT_STREQ(a->toString(), b->toString());
        }
    }
}

namespace {
// A field written by hand: its length in UTF-16 units as counted for the
// table below, the delimiter, then its bytes.
struct HandField {
    std::string text;
    size_t units;
    std::string bytes() const { return std::to_string(units) + "\x03" + text; }
    size_t allUnits() const { return std::to_string(units).size() + 1 + units; }
};
} // namespace

// A chain of objects each holding the next, written by hand: every level's
// fields are read from the one object record, whatever their texts (two-,
// three- and four-byte sequences, ASCII runs ending just before or after a
// word's end, texts past 32 and 64 bytes, the delimiter inside a text).
TEST_F(StringFormTest, DeeplyNestedRecordWrittenByHandIsRead)
{
    static BusObjSpec* const spec = aktest::makeSpec("HandNest", {{"Id", BOAttrType::STRING, "String", true},
                                                                  {"Note", BOAttrType::STRING, "String"},
                                                                  {"Next", BOAttrType::OBJECT, "HandNest"}});
    const HandField notes[] = {
        {"a", 1},
        {"K\xC3\xB6ln", 4},
        {"\xE2\x82\xAC", 1},
        {"\xF0\x9D\x84\x9E", 2},
        {"abcdefg", 7},
        {"abcdefgh", 8},
        {"abcdefghi", 9},
        {"0123456789012345678901234567890123\xC3\xA4", 35},
        {std::string(70, 'x'), 70},
        {std::string(40, 'y') + "\xE2\x82\xAC" + std::string(30, 'z'), 71},
        {"Nut\x03Washer", 10},
        {"x\xF0\x9F\x98\x80y", 4},
        {"\xC3\xA4\xC3\xB6\xC3\xBC", 3},
        // About sixteen bytes, and texts whose last unit is a sequence that
        // starts at the last byte an ASCII text of as many units would have.
        {"abcdefghijklmno", 15},
        {"abcdefghijklmnop", 16},
        {"abcdefghijklmnopq", 17},
        {"abcdef\xC3\xA4", 7},
        {"abcdefghi\xC3\xA4", 10},
        {"abcdefghijklmn\xC3\xA4", 15},
        {"abcdefghijklmno\xC3\xA4", 16},
    };
    std::unique_ptr<StringMessage> specRecord(spec->toStringMessage());
    const std::string specText = std::to_string(specRecord->getCurrentUTF16Size()) + "\x03" +
                                 std::string(specRecord->toString(), specRecord->getCurrentSize());
    for (const int depth : {1, 2, 13, 40, 150}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        std::string record;
        size_t recordUnits = 0;
        for (int level = 0; level < depth; ++level) {
            const std::string id = "L" + std::to_string(level); // ASCII: one unit a byte
            const std::vector<HandField> fields = {
                {"BusinessObject", 14},
                {"4.2.0.0", 7},
                {"HandNest", 8},
                {"1.0.0", 5},
                {"false", 5},
                {"Create", 6},
                {"en_US", 5},
                {"3", 1},
                {id, id.size()},
                notes[level % std::size(notes)],
                {level + 1 < depth ? "1" : "0", 1},
            };
            for (const HandField& f : fields) {
                record += f.bytes();
                recordUnits += f.allUnits();
            }
        }
        const std::string text =
            HandField{"BusObjAndSpec", 13}.bytes() + HandField{record, recordUnits}.bytes() + specText;
        std::unique_ptr<BusinessObject> read(BusObjAndSpecSerializer::deSerialize(text.c_str()));
        ASSERT_NE(read, nullptr);
        const BusinessObject* at = read.get();
        for (int level = 0; level < depth; ++level) {
            SCOPED_TRACE("level " + std::to_string(level));
            ASSERT_NE(at, nullptr);
            EXPECT_STREQ(static_cast<const char*>(at->getAttrValue("Id")), ("L" + std::to_string(level)).c_str());
            EXPECT_EQ(std::string(static_cast<const char*>(at->getAttrValue("Note"))),
                      notes[level % std::size(notes)].text);
            at = static_cast<const BusinessObject*>(at->getAttrValue("Next"));
        }
        EXPECT_EQ(at, nullptr);
        // The same as a message of the whole text reads it.
        std::unique_ptr<BusinessObject> expected = ReadAsWholeMessage(text);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(read->equalsContent(expected.get()), 0);
        // One unit short, the record's last field runs past it: refused.
        const std::string shorter =
            HandField{"BusObjAndSpec", 13}.bytes() + HandField{record, recordUnits - 1}.bytes() + specText;
        EXPECT_EQ(std::unique_ptr<BusinessObject>(BusObjAndSpecSerializer::deSerialize(shorter.c_str())), nullptr);
    }
}

// The combined record is written straight into its text: for any text of
// the object (other forms of UTF-8, ill-formed bytes, the delimiter, long
// texts whose record length takes more or fewer digits than the record
// written before) it is the marker, the object record as a message holds it,
// then the records of its business object types.
TEST_F(StringFormTest, SerialiseWritesTheRecordAsAMessageHoldsIt)
{
    const std::string bytes = readFixture("busobjandspec.bin");
    // The spec records start with the length of the first of them.
    size_t specsStart = bytes.find("10\x03"
                                   "BusObjSpec") -
                        1;
    while (specsStart > 0 && bytes[specsStart - 1] >= '0' && bytes[specsStart - 1] <= '9')
        --specsStart;
    const std::string specs = bytes.substr(specsStart);
    std::unique_ptr<BusinessObject> bo(BusObjAndSpecSerializer::deSerialize(bytes.c_str()));
    ASSERT_NE(bo, nullptr);
    const std::string texts[] = {
        "plain",
        "W\xC3\xA4sher",
        "\xF0\x9F\x98\x80 pair",
        "bad\xFFtext",
        "with\x03the delimiter",
        std::string(15, 'a'),
        std::string(16, 'b'),
        std::string(31, 'c'),
        std::string(32, 'd'),
        std::string(30, 'e') + "\xC3\xA4", // 32 bytes, 31 units
        std::string(33, 'f'),
        std::string(40, 'g'),
        std::string(150, 'x'),
        std::string(20000, 'y'), // the record length grows from three digits to five
        "short again",
        std::string(20000, 'z') + "\xC3\xA4",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 24));
        ASSERT_TRUE(bo->setAttrValue(1, const_cast<char*>(text.c_str()), BOAttrType::STRING));
        std::unique_ptr<StringMessage> record(bo->toStringMessage());
        const std::string expected = "13\x03"
                                     "BusObjAndSpec" +
                                     std::to_string(record->getCurrentUTF16Size()) + "\x03" +
                                     std::string(record->toString(), record->getCurrentSize()) + specs;
        auto written = Owned(BusObjAndSpecSerializer::serialize(bo.get()));
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(std::string(written.get()), expected);
    }
}

// Objects of a few types side by side, each type's objects with other
// verbs, locales and delta flags between them (and more types than the
// writer keeps headers for): the object record is written as a message of
// the object holds it.
TEST_F(StringFormTest, SiblingsWithOtherHeadersAreWrittenAsAMessageHoldsThem)
{
    static const char* const kTypes[] = {"HeadA", "HeadB", "HeadC", "HeadD", "HeadE", "HeadF"};
    static bool made = false;
    if (!made) {
        for (const char* type : kTypes)
            aktest::makeSpec(type,
                             {{"Id", BOAttrType::STRING, "String", true}, {"Note", BOAttrType::STRING, "String"}});
        std::vector<aktest::AttrDef> kids = {{"Id", BOAttrType::STRING, "String", true}};
        for (const char* type : kTypes)
            kids.push_back({type, BOAttrType::OBJECT, type, false, "N"});
        aktest::makeSpec("HeadRoot", kids);
        made = true;
    }
    struct Head {
        const char* verb;
        const char* locale;
        bool delta;
    };
    const Head heads[] = {
        {"Create", "en_US", false},  {"Create", "en_US", false}, {"Update", "en_US", false}, {"Create", "de_DE", false},
        {"Create", "en_US", true},   {"Create", "en_US", false}, {"Delete", "en_US", false}, {"Create", "en_U", false},
        {"Create", "en_USA", false}, {nullptr, "en_US", false},  {nullptr, "en_US", false},  {"Create", "en_US", false},
    };
    BusinessObject root("HeadRoot", "en_US");
    ASSERT_TRUE(root.setVerb("Create"));
    ASSERT_TRUE(root.setAttrValue(0, aktest::chars("root"), BOAttrType::STRING));
    // Round the types: HeadA's objects alternate with five other types'.
    for (int n = 0; n < 40; ++n) {
        const char* type = kTypes[n % 2 == 0 ? 0 : 1 + (n / 2) % 5];
        const Head& head = heads[n % std::size(heads)];
        auto* kid = new BusinessObject(type, head.locale);
        if (head.verb) {
            ASSERT_TRUE(kid->setVerb(head.verb));
        }
        kid->setDelta(head.delta);
        const std::string id = "k" + std::to_string(n);
        ASSERT_TRUE(kid->setAttrValue(0, aktest::chars(id.c_str()), BOAttrType::STRING));
        ASSERT_TRUE(kid->setAttrValue(1, aktest::chars(n % 3 ? "note" : "n\xC3\xB6te"), BOAttrType::STRING));
        ASSERT_TRUE(root.setAttrValue(type, kid, BOAttrType::OBJECT));
    }
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<StringMessage> record(root.toStringMessage());
        const std::string expected = "13\x03"
                                     "BusObjAndSpec" +
                                     std::to_string(record->getCurrentUTF16Size()) + "\x03" +
                                     std::string(record->toString(), record->getCurrentSize());
        auto written = Owned(BusObjAndSpecSerializer::serialize(&root));
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(std::string(written.get()).substr(0, expected.size()), expected);
        std::unique_ptr<BusinessObject> back(BusObjAndSpecSerializer::deSerialize(written.get()));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->equalsContent(&root), 0);
        // The writer keeps nothing of one object graph for the next.
        if (round == 0) {
            root.setLocale("fr_FR");
            ASSERT_STREQ(root.getLocale(), "fr_FR");
        }
    }
}

// A text written after a much larger one holds no more memory than its own
// length asks for (it starts with room for a record of the last one's size).
TEST_F(StringFormTest, SmallTextAfterALargeOneHoldsOnlyItsOwnRoom)
{
    std::unique_ptr<BusinessObject> bo(BusObjAndSpecSerializer::deSerialize(readFixture("busobjandspec.bin").c_str()));
    ASSERT_NE(bo, nullptr);
    const std::string large(4 * 1024 * 1024, 'L');
    ASSERT_TRUE(bo->setAttrValue(1, const_cast<char*>(large.c_str()), BOAttrType::STRING));
    auto big = Owned(BusObjAndSpecSerializer::serialize(bo.get()));
    ASSERT_NE(big, nullptr);
    ASSERT_TRUE(bo->setAttrValue(1, const_cast<char*>("small"), BOAttrType::STRING));
    auto small = Owned(BusObjAndSpecSerializer::serialize(bo.get()));
    ASSERT_NE(small, nullptr);
    const size_t length = std::strlen(small.get());
    EXPECT_LT(malloc_usable_size(small.get()), length + length / 2 + 64 * 1024 + 64);
}

// Finished large messages hand their buffers on to the next messages: one
// that takes them starts empty, for writing and for reading.
TEST_F(StringFormTest, MessagesAfterALargeOneStartEmpty)
{
    const std::string bytes = readFixture("busobjandspec.bin");
    std::string large;
    {
        StringMessage big;
        for (int i = 0; i < 20000; ++i)
            big.appendField("filler text of a large message");
        large.assign(big.toString(), static_cast<size_t>(big.getCurrentSize()));
    }
    {
        StringMessage read(large.c_str());
        EXPECT_EQ(read.remainingTokens(), 20000);
    }
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<BusinessObject> bo(BusObjAndSpecSerializer::deSerialize(bytes.c_str()));
        ASSERT_NE(bo, nullptr);
        auto text = Owned(BusObjAndSpecSerializer::serialize(bo.get()));
        EXPECT_EQ(std::string(text.get()), bytes);
        StringMessage small("3\x03"
                            "abc");
        EXPECT_EQ(Tokens(small), std::vector<std::string>{"abc"});
        EXPECT_STREQ(small.toString(), "3\x03"
                                       "abc");
    }
}

// The objects of one record share their memory until the last of them is
// freed, on whichever thread: a child taken out lives on after its parent
// went on another thread, and the next record reuses the memory.
TEST_F(StringFormTest, ObjectsOfARecordMayBeFreedApartAndOnAnyThread)
{
    const std::string bytes = readFixture("busobjandspec.bin");
    for (int round = 0; round < 3; ++round) {
        std::unique_ptr<BusinessObject> bo(BusObjAndSpecSerializer::deSerialize(bytes.c_str()));
        ASSERT_NE(bo, nullptr);
        auto* lines = static_cast<BusObjContainer*>(bo->getAttrValue("Lines"));
        ASSERT_NE(lines, nullptr);
        std::unique_ptr<BusinessObject> line(lines->exchangeObject(0, nullptr));
        ASSERT_NE(line, nullptr);
        std::thread([parent = bo.release()] { delete parent; }).join();
        EXPECT_STREQ(line->getLocale(), "de_DE");
        EXPECT_STREQ(line->getName(), "OrderLine");
        std::unique_ptr<StringMessage> again(line->toStringMessage());
        EXPECT_NE(std::string(again->toString()).find("OrderLine"), std::string::npos);
    }
}

// A graph freed in one go may hold objects of other records: each record's
// memory stays while an object of it lives.
TEST_F(StringFormTest, GraphHoldingObjectsOfAnotherRecordIsFreedWithoutTheirRecord)
{
    const std::string bytes = readFixture("busobjandspec.bin");
    std::unique_ptr<BusinessObject> first(BusObjAndSpecSerializer::deSerialize(bytes.c_str()));
    std::unique_ptr<BusinessObject> second(BusObjAndSpecSerializer::deSerialize(bytes.c_str()));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    auto* firstLines = static_cast<BusObjContainer*>(first->getAttrValue("Lines"));
    auto* secondLines = static_cast<BusObjContainer*>(second->getAttrValue("Lines"));
    ASSERT_NE(firstLines, nullptr);
    ASSERT_NE(secondLines, nullptr);
    // The first record's graph takes a line of the second, then goes on another thread.
    firstLines->insertObject(secondLines->exchangeObject(0, nullptr));
    secondLines->removeObjectAt(0);
    std::thread([graph = first.release()] { delete graph; }).join();
    // The rest of the second record is whole: written back, it lacks only the line.
    std::unique_ptr<StringMessage> again(second->toStringMessage());
    EXPECT_NE(std::string(again->toString()).find("OrderLine"), std::string::npos);
    EXPECT_STREQ(second->getLocale(), "de_DE");
}

// A text is written with its own length wherever it lies in memory, whatever
// bytes stand before it and after its end, and wherever its non-ASCII bytes are.
TEST_F(StringFormTest, TextsAreMeasuredWhereverTheyLie)
{
    std::unique_ptr<BusinessObject> bo(BusObjAndSpecSerializer::deSerialize(readFixture("busobjandspec.bin").c_str()));
    ASSERT_NE(bo, nullptr);
    const std::string texts[] = {
        "a",
        "fifteen bytes..",
        "sixteen bytes...",
        "seventeen bytes..",
        "\xC3\xA4 first",
        "last \xC3\xA4",
        std::string(31, 'm') + "\xC3\xA4" + std::string(14, 'n'),
        std::string(64, 'w'),
        // ASCII runs after the first non-ASCII byte, ending before, at and
        // after a word's end, between sequences of every length.
        "\xC3\xA4\xC3\xB6\xC3\xBC 12345",
        "\xC3\xA4" + std::string(7, 'a'),
        "\xC3\xA4" + std::string(8, 'b'),
        "\xC3\xA4" + std::string(9, 'c'),
        "\xE2\x82\xAC"
        "abc\xF0\x9F\x98\x80"
        "xy\xC3\xA4" +
            std::string(17, 'd'),
    };
    void** values = bo->getValues();
    void* const kept = values[1];
    for (const std::string& text : texts) {
        for (size_t offset = 0; offset < 16; ++offset) {
            SCOPED_TRACE(text.substr(0, 12) + " at " + std::to_string(offset));
            // High bytes fill the buffer around the text.
            alignas(16) char buffer[128];
            std::memset(buffer, 0xFF, sizeof buffer);
            std::memcpy(buffer + offset, text.c_str(), text.size() + 1);
            values[1] = buffer + offset;
            std::unique_ptr<StringMessage> record(bo->toStringMessage());
            const std::string expected = std::to_string(record->getCurrentUTF16Size()) + "\x03" +
                                         std::string(record->toString(), record->getCurrentSize());
            auto written = Owned(BusObjAndSpecSerializer::serialize(bo.get()));
            values[1] = kept;
            ASSERT_NE(written, nullptr);
            EXPECT_EQ(std::string(written.get()).substr(16, expected.size()), expected);
        }
    }
}

// A text whose NUL is the last byte before a page that cannot be read: its
// units are counted without reading into that page, whatever its ASCII tail.
TEST_F(StringFormTest, TextsEndingAtAnUnreadablePageAreWritten)
{
    std::unique_ptr<BusinessObject> bo(BusObjAndSpecSerializer::deSerialize(readFixture("busobjandspec.bin").c_str()));
    ASSERT_NE(bo, nullptr);
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* pages = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(mprotect(static_cast<char*>(pages) + page, page, PROT_NONE), 0);
    void** values = bo->getValues();
    void* const kept = values[1];
    for (size_t tail = 0; tail <= 9; ++tail) {
        const std::string text = "x\xC3\xA4" + std::string(tail, 't');
        SCOPED_TRACE(tail);
        char* at = static_cast<char*>(pages) + page - text.size() - 1;
        std::memcpy(at, text.c_str(), text.size() + 1);
        values[1] = at;
        std::unique_ptr<StringMessage> record(bo->toStringMessage());
        const std::string expected = std::to_string(record->getCurrentUTF16Size()) + "\x03" +
                                     std::string(record->toString(), record->getCurrentSize());
        auto written = Owned(BusObjAndSpecSerializer::serialize(bo.get()));
        values[1] = kept;
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(std::string(written.get()).substr(16, expected.size()), expected);
    }
    munmap(pages, 2 * page);
}

// A record naming more types than the read keeps found, round and round
// (every item holds one object of each): each object still gets the type
// its record names.
TEST_F(StringFormTest, RecordNamingManyTypesInTurnIsRead)
{
    constexpr int kTypes = 12;
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int t = 0; t < kTypes; ++t)
            n.push_back("Turn" + std::to_string(t));
        return n;
    }();
    static bool made = false;
    if (!made) {
        std::vector<aktest::AttrDef> item = {{"Id", BOAttrType::STRING, "String", true}};
        for (const std::string& name : names) {
            aktest::makeSpec(name.c_str(), {{"Id", BOAttrType::STRING, "String", true}});
            item.push_back({name.c_str(), BOAttrType::OBJECT, name.c_str(), false, "N"});
        }
        aktest::makeSpec("TurnItem", item);
        aktest::makeSpec("TurnRoot", {{"Id", BOAttrType::STRING, "String", true},
                                      {"Items", BOAttrType::OBJECT, "TurnItem", false, "N"}});
        made = true;
    }
    BusinessObject root("TurnRoot", "en_US");
    ASSERT_TRUE(root.setAttrValue(0, aktest::chars("root"), BOAttrType::STRING));
    for (int i = 0; i < 5; ++i) {
        auto* item = new BusinessObject("TurnItem", "en_US");
        ASSERT_TRUE(item->setAttrValue(0, aktest::chars(("i" + std::to_string(i)).c_str()), BOAttrType::STRING));
        for (int t = 0; t < kTypes; ++t) {
            const std::string& type = names[static_cast<size_t>(t)];
            auto* kid = new BusinessObject(type.c_str(), "en_US");
            ASSERT_TRUE(kid->setAttrValue(0, aktest::chars(type.c_str()), BOAttrType::STRING));
            ASSERT_TRUE(item->setAttrValue(1 + t, kid, BOAttrType::OBJECT));
        }
        ASSERT_TRUE(root.setAttrValue(1, item, BOAttrType::OBJECT));
    }
    auto written = Owned(BusObjAndSpecSerializer::serialize(&root));
    ASSERT_NE(written, nullptr);
    std::unique_ptr<BusinessObject> back(BusObjAndSpecSerializer::deSerialize(written.get()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->equalsContent(&root), 0);
    const auto* items = static_cast<const BusObjContainer*>(back->getAttrValue(1));
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->getObjectCount(), 5);
    for (int i = 0; i < 5; ++i) {
        for (int t = 0; t < kTypes; ++t) {
            const auto* kids = static_cast<const BusObjContainer*>(items->getObject(i)->getAttrValue(1 + t));
            ASSERT_NE(kids, nullptr);
            ASSERT_EQ(kids->getObjectCount(), 1);
            const std::string& type = names[static_cast<size_t>(t)];
            EXPECT_STREQ(kids->getObject(0)->getName(), type.c_str());
            EXPECT_STREQ(static_cast<const char*>(kids->getObject(0)->getAttrValue(0)), type.c_str());
        }
    }
}
