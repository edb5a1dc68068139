// The business object record of the string form: writer and reader.
#include <adapterkit/businessobject.h>
#include <adapterkit/busobjcontainer.h>
#include <adapterkit/busobjspecdirectory.h>
#include <adapterkit/qvmsgformat.h>
#include <adapterkit/stringmessage.h>

#include "akinternal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {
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

// The type definitions one record's read found in the directory, by the
// names its objects gave: a record names the few types of its objects again
// and again (the first object of every container), and a lookup in the
// directory takes its lock and makes a key of the name on the heap. Names
// that found nothing are not kept, so each such object is looked up and
// logged as before.
class FoundTypes {
public:
    // While a scope of the outermost object lives, its thread's reads keep
    // what they find; a scope inside another keeps using the outer one's.
    class Scope;

    static bool active() { return t_current != nullptr; }

    static BusObjSpec* find(const AkFieldView& name)
    {
        FoundTypes* found = t_current;
        if (!found)
            return getTheBusObjSpecDirectory()->find(TextOf(name).c_str());
        for (const Entry& e : found->m_entries) {
            if (e.type && e.name.size() == name.bytes && std::memcmp(e.name.data(), name.text, name.bytes) == 0)
                return e.type;
        }
        std::string text = TextOf(name);
        BusObjSpec* type = getTheBusObjSpecDirectory()->find(text.c_str());
        if (type) {
            Entry& e = found->m_entries[found->m_next++ % found->m_entries.size()];
            e.name = std::move(text);
            e.type = type;
        }
        return type;
    }

private:
    struct Entry {
        std::string name;
        BusObjSpec* type = nullptr;
    };
    std::array<Entry, 8> m_entries{};
    size_t m_next = 0;
    // Initial-exec: reached without a call into the dynamic linker.
    __attribute__((tls_model("initial-exec"))) static thread_local FoundTypes* t_current;
};
__attribute__((tls_model("initial-exec"))) thread_local FoundTypes* FoundTypes::t_current = nullptr;

class FoundTypes::Scope {
public:
    Scope() : m_outer(t_current)
    {
        if (!m_outer)
            t_current = &m_found;
    }
    ~Scope()
    {
        if (!m_outer)
            t_current = nullptr;
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    FoundTypes* m_outer;
    FoundTypes m_found;
};
} // namespace

namespace {
template <typename Sink> void WriteHeader(const BusinessObject& object, Sink& out);

// Where a record is written: a message, or native text.
struct MessageSink {
    StringMessage& m;
    void header(const BusinessObject& object) { WriteHeader(object, *this); }
    void field(const char* text) { m.appendField(text); }
    void boolean(int value) { m.appendBooleanField(value); }
    // A count field, written without a temporary string.
    void count(int n)
    {
        char digits[16];
        *std::to_chars(digits, digits + sizeof digits - 1, n).ptr = '\0';
        m.appendField(digits);
    }
};

struct NativeSink {
    AkNativeWriter& out;
    // Most of a large record's fields are its objects' headers, alike for
    // the objects of one spec: the header fields last written for each of a
    // few specs are kept as written and copied again while the object's
    // spec, version, delta flag, verb and locale are those it was written for.
    struct Header {
        const BusObjSpec* spec = nullptr;
        int version[3] = {};
        bool delta = false;
        int count = 0;
        std::string verb;
        std::string locale;
        std::string bytes;
        size_t units = 0;
    };
    std::array<Header, 4> headers{};
    size_t nextHeader = 0;

    void header(const BusinessObject& object)
    {
        const BusObjSpec* spec = object.getSpecFor();
        // A null verb or locale is written as an empty one is ("null").
        const char* verb = object.getVerb() ? object.getVerb() : "";
        const char* locale = object.getLocale() ? object.getLocale() : "";
        const QvVersion* v = object.getVersion();
        const int version[3] = {v ? v->getMajorVer() : 0, v ? v->getMinorVer() : 0, v ? v->getPointVer() : 0};
        const bool keep = spec != nullptr;
        if (keep) {
            for (const Header& h : headers) {
                if (h.spec == spec && h.version[0] == version[0] && h.version[1] == version[1] &&
                    h.version[2] == version[2] && h.delta == object.isDelta() && h.count == object.getAttrCount() &&
                    std::strcmp(h.verb.c_str(), verb) == 0 && std::strcmp(h.locale.c_str(), locale) == 0) {
                    out.encoded(h.bytes.data(), h.bytes.size(), h.units);
                    return;
                }
            }
        }
        const size_t start = out.size();
        const size_t units = out.units();
        WriteHeader(object, *this);
        if (!keep || !out.ok())
            return;
        Header& h = headers[nextHeader++ % headers.size()];
        h.spec = spec;
        std::copy(version, version + 3, h.version);
        h.delta = object.isDelta();
        h.count = object.getAttrCount();
        h.verb = verb;
        h.locale = locale;
        h.bytes.assign(out.data() + start, out.size() - start);
        h.units = out.units() - units;
    }
    void field(const char* text) { out.field(text); }
    void boolean(int value) { out.boolean(value); }
    void count(int n)
    {
        char digits[16];
        const size_t bytes = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
        out.field(digits, bytes, bytes);
    }
};

template <typename Sink> void WriteRecord(const BusinessObject& object, Sink& out);

template <typename Sink>
void WriteValues(const BusinessObject& object, void** values, bool withContainerDelta, Sink& out)
{
    const int count = object.getAttrCount();
    const BOAttrType* const attrs = count > 0 ? object.getSpecFor()->getAttrList() : nullptr;
    for (int i = 0; i < count; ++i) {
        const BOAttrType& a = attrs[i];
        void* v = values[i];
        if (!a.isObjectType()) {
            out.field(!v ? "QvIgnore" : BusinessObject::isBlankValue(v) ? "QvBlank" : static_cast<const char*>(v));
            continue;
        }
        if (!v || v == BusinessObject::BlankValue) {
            out.field("0");
            continue;
        }
        if (a.isMultipleCard()) {
            const auto* c = static_cast<const BusObjContainer*>(v);
            // Empty places of a container are not written: the count is that of its objects.
            const int places = c->getObjectCount();
            int present = 0;
            for (int j = 0; j < places; ++j)
                present += c->getObject(j) ? 1 : 0;
            out.count(present);
            if (present != 0 && withContainerDelta)
                out.boolean(c->isDelta() ? 1 : 0);
            for (int j = 0; j < places; ++j) {
                if (const BusinessObject* child = c->getObject(j))
                    WriteRecord(*child, out);
            }
        } else {
            out.field("1");
            WriteRecord(*static_cast<const BusinessObject*>(v), out);
        }
    }
}

// The fields of a record before its values.
template <typename Sink> void WriteHeader(const BusinessObject& object, Sink& out)
{
    const QvVersion* version = object.getVersion();
    out.field("BusinessObject");
    out.field("4.2.0.0");
    out.field(object.getName());
    out.field(version ? version->toString() : QvVersion::toString(0, 0, 0));
    out.boolean(object.isDelta() ? 1 : 0);
    out.field(object.getVerb());
    out.field(object.getLocale());
    out.count(object.getAttrCount());
}

template <typename Sink> void WriteRecord(const BusinessObject& object, Sink& out)
{
    out.header(object);
    WriteValues(object, object.getValues(), true, out);
}
} // namespace

bool akWriteNativeRecord(const BusinessObject& object, AkNativeWriter& out)
{
    NativeSink sink{out, {}};
    WriteRecord(object, sink);
    return out.ok();
}

StringMessage* BusinessObject::toStringMessage() const
{
    auto message = std::make_unique<StringMessage>();
    writeTo(*message);
    return message.release();
}

void BusinessObject::writeTo(StringMessage& m) const
{
    MessageSink sink{m};
    WriteRecord(*this, sink);
}

void BusinessObject::writeValues(StringMessage& m, void** values, bool withContainerDelta) const
{
    MessageSink sink{m};
    WriteValues(*this, values, withContainerDelta, sink);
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
    if (depth == 0 && !FoundTypes::active()) {
        const FoundTypes::Scope found;
        return readFrom(m, depth, sibling);
    }
    AkFieldView marker{};
    AkFieldView format{};
    AkFieldView name{};
    AkFieldView versionText{};
    AkFieldView fifth{};
    if (depth > kAkMaxNesting || !StringMessageAccess::nextField(m, marker) || !Is(marker, "BusinessObject") ||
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
    m_spec = SameName(sibling ? sibling->getName() : nullptr, name) ? sibling : FoundTypes::find(name);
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
    size_t textBytes = 0;
    const bool read = readValues(m, slots, lengths + 2, withDelta, depth, &textBytes);
    m_values = keepReadTexts(slots, lengths, true, true, &textBytes);
    return read;
}

// Reads one value per attribute into `values` (empty before), the bytes of
// each text into `lengths`; texts are left pointing into the message for
// keepReadTexts. Child counts are checked against the fields left in the
// message, so a lying count ends the read instead of looping, and they size
// the container before its objects are read.
bool BusinessObject::readValues(StringMessage& m, void** values, size_t* lengths, bool withDeltaFields, int depth,
                                size_t* textBytes)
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
            if (textBytes)
                *textBytes += field.bytes + 1;
        }
    }
    return true;
}
