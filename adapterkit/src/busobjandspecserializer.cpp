#include <adapterkit/busobjandspecserializer.h>
#include <adapterkit/businessobject.h>
#include <adapterkit/busobjspecdirectory.h>
#include <adapterkit/stringmessage.h>

#include "akinternal.h"

#include <algorithm>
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

char* BusObjAndSpecSerializer::serialize(const BusinessObject* object)
{
    if (!object)
        return nullptr;
    std::unique_ptr<StringMessage> objectRecord(object->toStringMessage());
    // Room for the object record and its specs, so the large text is not copied to grow.
    const int recordBytes = objectRecord->getCurrentSize();
    StringMessage message(recordBytes < INT_MAX / 2 ? recordBytes + recordBytes / 4 + StringMessage::defaultSize
                                                    : recordBytes);
    message.appendField(BUSOBJANDSPEC);
    if (!message.appendField(*objectRecord))
        return nullptr;
    objectRecord.reset();
    CollectingList collected;
    getAllSpecsForBO(object, collected.list);
    for (BusObjSpec* spec = collected.list.firstValue(); spec; spec = collected.list.nextValue()) {
        std::unique_ptr<StringMessage> record(spec->toStringMessage());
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
