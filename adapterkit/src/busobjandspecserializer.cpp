#include <adapterkit/busobjandspecserializer.h>
#include <adapterkit/businessobject.h>
#include <adapterkit/busobjspecdirectory.h>
#include <adapterkit/stringmessage.h>

#include "akinternal.h"

#include <win/codepage.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

const char* const BusObjAndSpecSerializer::BUSOBJANDSPEC = "BusObjAndSpec";
const char* const BusObjAndSpecSerializer::specialDelimiter = "\x04";
const int BusObjAndSpecSerializer::maxSpecFields = 10000;

namespace {
// A collecting list only refers to directory specs: empty it before it ends.
struct CollectingList {
    BusObjSpecList list;
    ~CollectingList()
    {
        std::vector<std::string> names;
        for (BusObjSpec* spec = list.firstValue(); spec; spec = list.nextValue())
            names.emplace_back(spec->getName());
        for (const std::string& name : names)
            list.removeItem(StringHash(name.c_str()));
    }
};

char* MessageTextCopy(StringMessage& message)
{
    const char* text = message.toString();
    return text ? akStrDup(text, message.getCurrentSize()) : nullptr;
}

// A field's text within the text that arrived (it holds no NUL).
struct FieldText {
    const char* text;
    size_t bytes;
};

// Reads every spec record first and enters them only when all are sound,
// so a damaged text leaves the directory as it was.
bool EnterSpecs(const std::vector<FieldText>& records)
{
    std::vector<std::unique_ptr<BusObjSpec>> specs;
    for (const FieldText& record : records) {
        StringMessage message(record.text, record.bytes, nullptr);
        auto spec = std::make_unique<BusObjSpec>(message);
        if (!spec->getName())
            return false;
        specs.push_back(std::move(spec));
    }
    BusObjSpecDirectory* directory = getTheBusObjSpecDirectory();
    for (auto& spec : specs) {
        if (!directory->find(spec->getName()))
            directory->insert(spec.release());
    }
    return true;
}

// With a UTF-8 native code page the record's fields are read in place, as
// views into the text, and each text is copied once, into its object.
// `inPlace`: a message already reading the record's fields, or null.
BusinessObject* BuildObject(const FieldText& record, bool utf8, StringMessage* inPlace)
{
    std::unique_ptr<BusinessObject> object;
    StringMessage fresh(nullptr, 0, nullptr);
    if (inPlace) {
        object = std::make_unique<BusinessObject>(*inPlace);
    } else if (utf8 && StringMessageAccess::readInPlace(fresh, record.text, record.bytes)) {
        object = std::make_unique<BusinessObject>(fresh);
    } else {
        StringMessage message(record.text, record.bytes, nullptr);
        object = std::make_unique<BusinessObject>(message);
    }
    return object->getSpecFor() ? object.release() : nullptr;
}

// The fields of the text as a message of it reads them.
BusinessObject* ReadFields(const std::vector<FieldText>& fields, bool utf8, StringMessage* inPlace = nullptr)
{
    constexpr size_t kMarkerBytes = sizeof "BusObjAndSpec" - 1;
    if (fields.size() < 2 || fields[0].bytes != kMarkerBytes ||
        std::memcmp(fields[0].text, BusObjAndSpecSerializer::BUSOBJANDSPEC, kMarkerBytes) != 0)
        return nullptr;
    if (fields.size() - 2 > static_cast<size_t>(BusObjAndSpecSerializer::maxSpecFields))
        return nullptr;
    if (!EnterSpecs(std::vector<FieldText>(fields.begin() + 2, fields.end())))
        return nullptr;
    return BuildObject(fields[1], utf8, inPlace);
}

// With a UTF-8 native code page and the default delimiter the fields are
// found in the text as it stands, so the large object record is read once,
// from the text itself, instead of being copied into the tokens of a message
// of the whole text first. False for text that a message reads through
// UTF-16 (ill-formed UTF-8): the general reading takes that.
bool ReadNative(const char* text, BusinessObject*& object)
{
    const size_t length = std::strlen(text);
    std::vector<FieldText> fields;
    // The object record, the second field, is read into `record` as it is found.
    StringMessage record(nullptr, 0, nullptr);
    bool recordRead = false;
    size_t pos = 0;
    for (;;) {
        size_t start = 0;
        size_t end = 0;
        if (fields.size() == 1 && StringMessageAccess::readRecordInPlace(record, text, length, pos, start, end)) {
            recordRead = true;
            fields.push_back({text + start, end - start});
            pos = end;
            continue;
        }
        const AkField read = akNextNativeField(text, length, pos, start, end);
        if (read == AkField::Other)
            return false;
        if (read == AkField::End)
            break;
        fields.push_back({text + start, end - start});
    }
    object = ReadFields(fields, true, recordRead ? &record : nullptr);
    return true;
}

BusinessObject* Read(const char* text, const char* delimiter)
{
    if (!text)
        return nullptr;
    BusinessObject* object = nullptr;
    const bool utf8 = QvConversion().getCodePage() == CP_UTF8;
    if (!delimiter && utf8 && ReadNative(text, object))
        return object;
    StringMessage message(text, delimiter);
    // Tokens stay valid while the message is not appended to.
    std::vector<FieldText> fields;
    while (const char* token = message.nextToken())
        fields.push_back({token, std::strlen(token)});
    return ReadFields(fields, utf8);
}
} // namespace

void BusObjAndSpecSerializer::populateAllSpecs(BusObjSpec* spec, BusObjSpecList& list)
{
    // Depth-first, each spec once; an explicit stack keeps deep chains of
    // contained specs off the call stack.
    std::vector<BusObjSpec*> pending{spec};
    BusObjSpecDirectory* directory = getTheBusObjSpecDirectory();
    while (!pending.empty()) {
        BusObjSpec* next = pending.back();
        pending.pop_back();
        if (!next || !next->getName() || list.find(next->getName()))
            continue;
        list.insert(next);
        for (int i = next->getAttributeCount() - 1; i >= 0; --i) {
            const BOAttrType* a = next->getAttribute(i);
            if (a && a->isObjectType() && a->getTypeName()) {
                if (BusObjSpec* contained = directory->find(a->getTypeName()))
                    pending.push_back(contained);
            }
        }
    }
}

void BusObjAndSpecSerializer::getAllSpecsForBO(const BusinessObject* object, BusObjSpecList& list)
{
    if (object && object->getSpecFor())
        populateAllSpecs(object->getSpecFor(), list);
}

namespace {
// With a UTF-8 native code page the result is the native text of each field
// written one after the other: a record's field is its UTF-16 length, the
// delimiter, then its native text. Written straight into the returned
// buffer, so the large object record is copied once.
char* JoinNative(const std::vector<std::unique_ptr<StringMessage>>& records)
{
    constexpr size_t kMarkerUnits = 13; // BusObjAndSpec
    static_assert(sizeof "BusObjAndSpec" - 1 == kMarkerUnits);
    struct Field {
        const char* text;
        size_t bytes;
        size_t units;
    };
    std::vector<Field> fields;
    fields.reserve(records.size() + 1);
    fields.push_back({BusObjAndSpecSerializer::BUSOBJANDSPEC, kMarkerUnits, kMarkerUnits});
    size_t total = 0;
    for (const auto& record : records) {
        const char* text = record->toString();
        if (!text)
            return nullptr;
        const auto units = static_cast<size_t>(record->getCurrentUTF16Size());
        if (units == 0)
            fields.push_back({"null", 4, 4});
        else
            fields.push_back({text, static_cast<size_t>(record->getCurrentSize()), units});
    }
    for (const Field& f : fields)
        total += f.bytes + 22;
    auto result = std::make_unique<char[]>(total + 1);
    char* at = result.get();
    for (const Field& f : fields) {
        at = std::to_chars(at, at + 21, f.units).ptr;
        *at++ = '\x03';
        std::memcpy(at, f.text, f.bytes);
        at += f.bytes;
    }
    *at = '\0';
    return result.release();
}

// With a UTF-8 native code page the object record is written straight into
// the returned text: its length field goes before it, in a place sized from
// the previous record this thread wrote (the record moves only when the
// length takes another number of digits), and the text starts with room for
// a record of that size. Null when a text of the object is not well-formed
// UTF-8 or a spec record cannot be written: the general writing takes those.
char* WriteNative(const BusinessObject& object, BusObjSpecList& specs)
{
    thread_local size_t t_lastBytes = 0;
    thread_local size_t t_lastUnits = 0;
    static constexpr char kMarkerField[] = "13\x03"
                                           "BusObjAndSpec";
    AkNativeWriter out(t_lastBytes + t_lastBytes / 8 + 4096);
    out.raw(kMarkerField, sizeof kMarkerField - 1);
    char digits[24];
    const auto placeDigits = static_cast<size_t>(
        std::to_chars(digits, digits + sizeof digits, std::max<size_t>(t_lastUnits, 1)).ptr - digits);
    const size_t place = out.size();
    out.ensure(placeDigits + 1);
    out.resize(place + placeDigits + 1);
    const size_t start = out.size();
    if (!akWriteNativeRecord(object, out))
        return nullptr;
    const size_t bytes = out.size() - start;
    const size_t units = out.units();
    const auto lengthDigits = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, units).ptr - digits);
    if (lengthDigits != placeDigits) {
        if (lengthDigits > placeDigits)
            out.ensure(lengthDigits - placeDigits);
        std::memmove(out.data() + place + lengthDigits + 1, out.data() + start, bytes);
        out.resize(place + lengthDigits + 1 + bytes);
    }
    std::memcpy(out.data() + place, digits, lengthDigits);
    out.data()[place + lengthDigits] = '\x03';
    t_lastBytes = bytes;
    t_lastUnits = units;
    for (BusObjSpec* spec = specs.firstValue(); spec; spec = specs.nextValue()) {
        std::unique_ptr<StringMessage> record(spec->toStringMessage());
        const char* text = record->toString();
        if (!text)
            return nullptr;
        const auto recordUnits = static_cast<size_t>(record->getCurrentUTF16Size());
        if (recordUnits == 0)
            out.field("null", 4, 4);
        else
            out.field(text, static_cast<size_t>(record->getCurrentSize()), recordUnits);
    }
    return out.release();
}
} // namespace

char* BusObjAndSpecSerializer::serialize(const BusinessObject* object)
{
    if (!object)
        return nullptr;
    CollectingList collected;
    getAllSpecsForBO(object, collected.list);
    const bool utf8 = QvConversion().getCodePage() == CP_UTF8;
    if (utf8) {
        if (char* text = WriteNative(*object, collected.list))
            return text;
    }
    std::vector<std::unique_ptr<StringMessage>> records;
    records.emplace_back(object->toStringMessage());
    for (BusObjSpec* spec = collected.list.firstValue(); spec; spec = collected.list.nextValue())
        records.emplace_back(spec->toStringMessage());
    if (utf8)
        return JoinNative(records);
    // Room for the object record and its specs, so the large text is not copied to grow.
    const int recordBytes = records.front()->getCurrentSize();
    StringMessage message(recordBytes < INT_MAX / 2 ? recordBytes + recordBytes / 4 + StringMessage::defaultSize
                                                    : recordBytes);
    message.appendField(BUSOBJANDSPEC);
    for (const auto& record : records) {
        if (!message.appendField(*record))
            return nullptr;
    }
    return MessageTextCopy(message);
}

BusinessObject* BusObjAndSpecSerializer::deSerialize(const char* text)
{
    return Read(text, nullptr);
}

char* BusObjAndSpecSerializer::serializeParentSpecAndKeys(const BusinessObject* object)
{
    if (!object || !object->getSpecFor())
        return nullptr;
    StringMessage message(StringMessage::defaultSize);
    message.setDelimiter(specialDelimiter);
    message.appendField(BUSOBJANDSPEC);
    std::unique_ptr<StringMessage> keys(object->toStringMessageParentAndKeys());
    std::unique_ptr<StringMessage> spec(object->getSpecFor()->toStringMessage());
    if (!message.appendField(*keys) || !message.appendField(*spec))
        return nullptr;
    return MessageTextCopy(message);
}

BusinessObject* BusObjAndSpecSerializer::deSerializeParentSpecAndKeys(const char* text)
{
    return Read(text, specialDelimiter);
}
