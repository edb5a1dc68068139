// The business object record of the string form: writer and reader.
#include <adapterkit/businessobject.h>
#include <adapterkit/busobjcontainer.h>
#include <adapterkit/busobjspecdirectory.h>
#include <adapterkit/qvmsgformat.h>
#include <adapterkit/stringmessage.h>

#include "akinternal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {
constexpr int kMaxDepth = 200;
// The fewest fields a record has: one without delta fields and without
// attributes ("BusinessObject", format, name, version, verb, locale, count).
constexpr long kMinRecordFields = 7;

// Compared in place: the marker words are short, and most fields differ
// from them in their first byte.
inline bool Is(const char* token, const char* text)
{
    if (!token)
        return false;
    while (*text && *token == *text) {
        ++token;
        ++text;
    }
    return *token == *text;
}

// A count field: decimal as atoi reads it.
long CountOf(const char* token)
{
    return std::strtol(token, nullptr, 10);
}
} // namespace

StringMessage* BusinessObject::toStringMessage() const
{
    auto message = std::make_unique<StringMessage>();
    writeTo(*message);
    return message.release();
}

void BusinessObject::writeTo(StringMessage& m) const
{
    const QvVersion version = getVersion() ? *getVersion() : QvVersion(0, 0, 0);
    m.appendField("BusinessObject");
    m.appendField("4.2.0.0");
    m.appendField(getName());
    m.appendField(version.toString());
    m.appendBooleanField(m_delta ? 1 : 0);
    m.appendField(m_verb);
    m.appendField(m_locale);
    m.appendField(std::to_string(getAttrCount()).c_str());
    writeValues(m, m_values, true);
}

void BusinessObject::writeValues(StringMessage& m, void** values, bool withContainerDelta) const
{
    const int count = getAttrCount();
    for (int i = 0; i < count; ++i) {
        const BOAttrType* a = m_spec->getAttribute(i);
        void* v = values[i];
        if (!a->isObjectType()) {
            m.appendField(!v ? "QvIgnore" : isBlankValue(v) ? "QvBlank" : static_cast<const char*>(v));
            continue;
        }
        if (!v || v == BlankValue) {
            m.appendField("0");
            continue;
        }
        if (a->isMultipleCard()) {
            const auto* c = static_cast<const BusObjContainer*>(v);
            // Empty places of a container are not written: the count is that of its objects.
            int present = 0;
            for (int j = 0; j < c->getObjectCount(); ++j)
                present += c->getObject(j) ? 1 : 0;
            m.appendField(std::to_string(present).c_str());
            if (present != 0 && withContainerDelta)
                m.appendBooleanField(c->isDelta() ? 1 : 0);
            for (int j = 0; j < c->getObjectCount(); ++j) {
                if (const BusinessObject* child = c->getObject(j))
                    child->writeTo(m);
            }
        } else {
            m.appendField("1");
            static_cast<const BusinessObject*>(v)->writeTo(m);
        }
    }
}

StringMessage* BusinessObject::toStringMessageParentAndKeys() const
{
    auto message = std::make_unique<StringMessage>();
    StringMessage& m = *message;
    const QvVersion version = getVersion() ? *getVersion() : QvVersion(0, 0, 0);
    m.appendField("BusinessObject");
    m.appendField("4.2.0.0");
    m.appendField(getName());
    m.appendField(version.toString());
    m.appendField(m_verb);
    m.appendField(m_locale);
    const int count = getAttrCount();
    m.appendField(std::to_string(count).c_str());
    for (int i = 0; i < count; ++i) {
        const BOAttrType* a = m_spec->getAttribute(i);
        const void* v = m_values[i];
        if (a->isObjectType())
            m.appendField("0");
        else if (!v)
            m.appendField("QvIgnore");
        else if (isBlankValue(v))
            m.appendField("QvBlank");
        else if (!a->isKey())
            m.appendField("QvIgnore");
        else
            m.appendField(static_cast<const char*>(v));
    }
    return message.release();
}

bool BusinessObject::readFrom(StringMessage& m, int depth, BusObjSpec* sibling)
{
    if (depth > kMaxDepth || !Is(m.nextToken(), "BusinessObject") || !m.nextToken())
        return false;
    const char* name = m.nextToken();
    const char* versionText = m.nextToken();
    const char* fifth = m.nextToken();
    if (!name || !versionText || !fifth)
        return false;
    const bool withDelta = Is(fifth, "true") || Is(fifth, "false");
    const char* verb = fifth;
    if (withDelta) {
        m_delta = Is(fifth, "true");
        verb = m.nextToken();
    }
    const char* locale = verb ? m.nextToken() : nullptr;
    if (!verb || !locale)
        return false;
    // Verb, locale and values point into the message's tokens (which stay
    // put while it is read) until keepReadTexts copies them into one block.
    // A locale that converts to an empty text is taken as "en_US".
    m_verb = const_cast<char*>(verb);
    m_locale = const_cast<char*>(*locale ? locale : "en_US");
    m_spec = sibling && sibling->getName() && std::strcmp(sibling->getName(), name) == 0
                 ? sibling
                 : getTheBusObjSpecDirectory()->find(name);
    const char* countText = m.nextToken();
    if (!m_spec || !countText || CountOf(countText) != m_spec->getAttributeCount()) {
        akLog(64, QvMsgFormat::RZD_ERROR, {versionText, name});
        m_spec = nullptr;
        keepReadTexts(nullptr, true, false);
        return false;
    }
    // The values are read into scratch slots, then kept with the texts in
    // one block.
    const int count = m_spec->getAttributeCount();
    constexpr int kStackSlots = 32;
    void* stackSlots[kStackSlots];
    std::unique_ptr<void*[]> heapSlots;
    void** slots = stackSlots;
    if (count > kStackSlots) {
        heapSlots.reset(new void*[static_cast<size_t>(count)]());
        slots = heapSlots.get();
    } else {
        std::fill_n(slots, count, nullptr);
    }
    const bool read = readValues(m, slots, withDelta, depth);
    m_values = keepReadTexts(slots, true, true);
    return read;
}

// Reads one value per attribute into `values` (empty before); texts are left
// pointing into the message for keepReadTexts. Child counts are checked
// against the fields left in the message, so a lying count ends the read
// instead of looping, and they size the container before its objects are read.
bool BusinessObject::readValues(StringMessage& m, void** values, bool withDeltaFields, int depth)
{
    const int count = m_spec->getAttributeCount();
    for (int i = 0; i < count; ++i) {
        const char* token = m.nextToken();
        if (!token)
            return false;
        const BOAttrType* a = m_spec->getAttribute(i);
        if (Is(token, "QvIgnore"))
            continue;
        if (Is(token, "QvBlank")) {
            values[i] = BlankValue;
            continue;
        }
        if (a->isObjectType()) {
            const long n = CountOf(token);
            if (n <= 0)
                continue;
            if (n > m.remainingTokens() / kMinRecordFields)
                return false;
            const int children = a->isMultipleCard() ? static_cast<int>(n) : 1;
            bool containerDelta = false;
            if (a->isMultipleCard() && withDeltaFields) {
                const char* flag = m.nextToken();
                if (!flag)
                    return false;
                containerDelta = Is(flag, "true");
            }
            BusObjSpec* sibling = nullptr;
            for (int j = 0; j < children; ++j) {
                std::unique_ptr<BusinessObject> child(new BusinessObject());
                child->m_parent = this;
                if (!child->readFrom(m, depth + 1, sibling)) {
                    child->clearObject();
                    return false;
                }
                sibling = child->m_spec;
                if (!a->isMultipleCard()) {
                    storeValue(values, i, nullptr, 0);
                    values[i] = child.release();
                    break;
                }
                if (!values[i]) {
                    auto* container = new BusObjContainer(child->m_spec);
                    container->grow(children);
                    values[i] = container;
                }
                static_cast<BusObjContainer*>(values[i])->insertObject(child.release());
            }
            if (a->isMultipleCard() && values[i])
                static_cast<BusObjContainer*>(values[i])->setDelta(containerDelta);
            continue;
        }
        if (a->getTypeNum() >= 1 && a->getTypeNum() <= 7)
            values[i] = const_cast<char*>(token);
    }
    return true;
}
