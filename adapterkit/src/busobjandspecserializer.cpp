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

char* NativeOf(StringMessage& message)
{
    const char* text = message.toString();
    return text ? akStrDup(text, message.getCurrentSize()) : nullptr;
}

// Reads every spec record first and enters them only when all are sound,
// so a damaged text leaves the directory as it was.
bool EnterSpecs(const std::vector<const char*>& records)
{
    std::vector<std::unique_ptr<BusObjSpec>> specs;
    for (const char* record : records) {
        StringMessage message(record);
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

BusinessObject* BuildObject(const char* text)
{
    StringMessage message(text);
    auto object = std::make_unique<BusinessObject>(message);
    return object->getSpecFor() ? object.release() : nullptr;
}

BusinessObject* Read(const char* text, const char* delimiter)
{
    if (!text)
        return nullptr;
    StringMessage message(text, delimiter);
    const char* first = message.nextToken();
    const char* objectText = message.nextToken();
    if (!first || std::strcmp(first, BusObjAndSpecSerializer::BUSOBJANDSPEC) != 0 || !objectText)
        return nullptr;
    // Tokens stay valid while the message is not appended to.
    if (message.remainingTokens() > BusObjAndSpecSerializer::maxSpecFields)
        return nullptr;
    std::vector<const char*> records;
    while (const char* record = message.nextToken())
        records.push_back(record);
    if (!EnterSpecs(records))
        return nullptr;
    return BuildObject(objectText);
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
} // namespace

char* BusObjAndSpecSerializer::serialize(const BusinessObject* object)
{
    if (!object)
        return nullptr;
    std::vector<std::unique_ptr<StringMessage>> records;
    records.emplace_back(object->toStringMessage());
    CollectingList collected;
    getAllSpecsForBO(object, collected.list);
    for (BusObjSpec* spec = collected.list.firstValue(); spec; spec = collected.list.nextValue())
        records.emplace_back(spec->toStringMessage());
    if (QvConversion().getCodePage() == CP_UTF8)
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
    return NativeOf(message);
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
    return NativeOf(message);
}

BusinessObject* BusObjAndSpecSerializer::deSerializeParentSpecAndKeys(const char* text)
{
    return Read(text, specialDelimiter);
}
