// The business object record of the string form: writer and reader.
#include <adapterkit/businessobject.h>
#include <adapterkit/busobjcontainer.h>
#include <adapterkit/busobjspecdirectory.h>
#include <adapterkit/qvmsgformat.h>
#include <adapterkit/stringmessage.h>

#include "akinternal.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {
constexpr int kMaxDepth = 200;
// The fewest fields a record has: one without delta fields and without
// attributes ("BusinessObject", format, name, version, verb, locale, count).
constexpr long kMinRecordFields = 7;

// A field compared with a marker word: most fields differ in length or in
// their first byte.
template <size_t N> inline bool Is(const AkFieldView& field, const char (&text)[N])
{
    return field.bytes == N - 1 && std::memcmp(field.text, text, N - 1) == 0;
}

// A count field: decimal as strtol reads it (blanks, a sign, digits; the
// nearest end of the range when it overflows), within the field's bytes.
long CountOf(const AkFieldView& field)
{
    const char* p = field.text;
    const char* const end = p + field.bytes;
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // The magnitude is limited to one past LONG_MAX, the size of LONG_MIN.
    const unsigned long limit = static_cast<unsigned long>(LONG_MAX) + 1;
    unsigned long value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + static_cast<unsigned long>(*p - '0');
        if (value > limit) {
            value = limit;
            for (; p < end && *p >= '0' && *p <= '9'; ++p) {}
            break;
        }
    }
    if (negative)
        return value >= limit ? LONG_MIN : -static_cast<long>(value);
    return value >= limit ? LONG_MAX : static_cast<long>(value);
}

// A field's text as a string of its own, for the directory and the log.
std::string TextOf(const AkFieldView& field)
{
    return std::string(field.text, field.bytes);
}

bool SameName(const char* name, const AkFieldView& field)
{
    return name && std::strncmp(name, field.text, field.bytes) == 0 && name[field.bytes] == '\0';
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
    AkFieldView marker{};
    AkFieldView format{};
    AkFieldView name{};
    AkFieldView versionText{};
    AkFieldView fifth{};
    if (depth > kMaxDepth || !StringMessageAccess::nextField(m, marker) || !Is(marker, "BusinessObject") ||
        !StringMessageAccess::nextField(m, format) || !StringMessageAccess::nextField(m, name) ||
        !StringMessageAccess::nextField(m, versionText) || !StringMessageAccess::nextField(m, fifth))
        return false;
    const bool withDelta = Is(fifth, "true") || Is(fifth, "false");
    AkFieldView verb = fifth;
    if (withDelta) {
        m_delta = Is(fifth, "true");
        if (!StringMessageAccess::nextField(m, verb))
            return false;
    }
    AkFieldView locale{};
    if (!StringMessageAccess::nextField(m, locale))
        return false;
    // A locale that converts to an empty text is taken as "en_US".
    if (locale.bytes == 0)
        locale = {"en_US", 5};
    // The scratch lengths: verb, locale, then one per attribute.
    constexpr int kStackSlots = 32;
    size_t stackLengths[kStackSlots + 2];
    std::unique_ptr<size_t[]> heapLengths;
    size_t* lengths = stackLengths;
    // Verb, locale and values point into the message's fields (which stay
    // put while it is read) until keepReadTexts copies them into one block.
    m_verb = const_cast<char*>(verb.text);
    m_locale = const_cast<char*>(locale.text);
    lengths[0] = verb.bytes;
    lengths[1] = locale.bytes;
    m_spec = SameName(sibling ? sibling->getName() : nullptr, name)
                 ? sibling
                 : getTheBusObjSpecDirectory()->find(TextOf(name).c_str());
    AkFieldView countText{};
    const bool counted = StringMessageAccess::nextField(m, countText);
    if (!m_spec || !counted || CountOf(countText) != m_spec->getAttributeCount()) {
        akLog(64, QvMsgFormat::RZD_ERROR, {TextOf(versionText).c_str(), TextOf(name).c_str()});
        m_spec = nullptr;
        keepReadTexts(nullptr, lengths, true, false);
        return false;
    }
    // The values are read into scratch slots, then kept with the texts in
    // one block.
    const int count = m_spec->getAttributeCount();
    void* stackSlots[kStackSlots];
    std::unique_ptr<void*[]> heapSlots;
    void** slots = stackSlots;
    if (count > kStackSlots) {
        heapSlots.reset(new void*[static_cast<size_t>(count)]());
        heapLengths.reset(new size_t[static_cast<size_t>(count) + 2]);
        heapLengths[0] = lengths[0];
        heapLengths[1] = lengths[1];
        lengths = heapLengths.get();
        slots = heapSlots.get();
    } else {
        std::fill_n(slots, count, nullptr);
    }
    const bool read = readValues(m, slots, lengths + 2, withDelta, depth);
    m_values = keepReadTexts(slots, lengths, true, true);
    return read;
}

// Reads one value per attribute into `values` (empty before), the bytes of
// each text into `lengths`; texts are left pointing into the message for
// keepReadTexts. Child counts are checked against the fields left in the
// message, so a lying count ends the read instead of looping, and they size
// the container before its objects are read.
bool BusinessObject::readValues(StringMessage& m, void** values, size_t* lengths, bool withDeltaFields, int depth)
{
    const int count = m_spec->getAttributeCount();
    const BOAttrType* const attrs = m_spec->getAttrList();
    AkFieldView field{};
    for (int i = 0; i < count; ++i) {
        if (!StringMessageAccess::nextField(m, field))
            return false;
        const BOAttrType& a = attrs[i];
        if (Is(field, "QvIgnore"))
            continue;
        if (Is(field, "QvBlank")) {
            values[i] = BlankValue;
            continue;
        }
        if (a.isObjectType()) {
            const long n = CountOf(field);
            if (n <= 0)
                continue;
            if (n > StringMessageAccess::remainingFields(m) / kMinRecordFields)
                return false;
            const bool multiple = a.isMultipleCard();
            const int children = multiple ? static_cast<int>(n) : 1;
            bool containerDelta = false;
            if (multiple && withDeltaFields) {
                AkFieldView flag{};
                if (!StringMessageAccess::nextField(m, flag))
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
                if (!multiple) {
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
            if (multiple && values[i])
                static_cast<BusObjContainer*>(values[i])->setDelta(containerDelta);
            continue;
        }
        if (a.getTypeNum() >= 1 && a.getTypeNum() <= 7) {
            values[i] = const_cast<char*>(field.text);
            lengths[i] = field.bytes;
        }
    }
    return true;
}
