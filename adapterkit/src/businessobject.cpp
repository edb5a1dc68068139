/*
 * Implements the business object as an array of slots in the order of its spec's attributes. A
 * null slot means ignore, the shared marker or an empty text means blank, and other slots hold a
 * text, a child object or a container of children. The attribute setters go through storeValue,
 * which copies texts but takes over child objects. Texts read from a message can lie in blocks
 * owned by the object, so a text is freed on its own only when it lies in no block. Copying,
 * comparing, filling defaults and dumping walk the slots and recurse into the children.
 */
#include <adapterkit/businessobject.h>
#include <adapterkit/bohandlercpp.h>
#include <adapterkit/busobjcontainer.h>
#include <adapterkit/busobjspecdirectory.h>
#include <adapterkit/jtocppveneer.h>
#include <adapterkit/qvmsgformat.h>
#include <adapterkit/returnstatusdescriptor.h>
#include <adapterkit/stringmessage.h>

#include "akinternal.h"
#include "objectarena.h"

#include <strings.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <string>

void* const BusinessObject::IgnoreValue = nullptr;
char* const BusinessObject::BlankValue = g_akBlankText;
const char* const BusinessObject::CREATE_VERB = "Create";
const char* const BusinessObject::UPDATE_VERB = "Update";
const char* const BusinessObject::DELETE_VERB = "Delete";

namespace {
bool SameText(const char* a, const char* b)
{
    // False as soon as one side is null, so two nulls are not the same text.
    return a && b && std::strcmp(a, b) == 0;
}

std::string RandomText()
{
    return std::to_string(std::rand());
}

// Copies n bytes, W <= n <= 2 * W, as two moves of W bytes that overlap.
template <size_t W> inline void CopyTwoMoves(char* to, const char* from, size_t n)
{
    // Both pieces are loaded before either is stored. With W = 8 and n = 11 the moves cover bytes
    // 0 to 7 and 3 to 10, so bytes 3 to 7 are written twice with the same content.
    char head[W];
    char tail[W];
    std::memcpy(head, from, W);
    std::memcpy(tail, from + n - W, W);
    std::memcpy(to, head, W);
    std::memcpy(to + n - W, tail, W);
}

// Copies n bytes; the texts of a record are mostly short, and a short copy
// as two overlapping moves of a fixed size is cheaper than a call that
// first finds out how long the copy is.
inline void CopyBytes(char* to, const char* from, size_t n)
{
    // Each range must keep W <= n <= 2 * W: 16 bytes still fit two moves of 8, while 17 bytes need
    // moves of 16. Lengths above 32 go to memcpy.
    if (n >= 8 && n <= 16) {
        CopyTwoMoves<8>(to, from, n);
    } else if (n > 16 && n <= 32) {
        CopyTwoMoves<16>(to, from, n);
    } else if (n >= 4 && n < 8) {
        CopyTwoMoves<4>(to, from, n);
    } else if (n < 4) {
        for (size_t i = 0; i < n; ++i)
            to[i] = from[i];
    } else {
        std::memcpy(to, from, n);
    }
}
} // namespace

bool BusinessObject::isBlankValue(const void* v)
{
    // Apart from the marker, the value is read as text, so a child object or container must not be
    // passed.
    return v && (v == BlankValue || *static_cast<const char*>(v) == '\0');
}

BusinessObject::BusinessObject() = default;

BusinessObject::BusinessObject(const char* specName)
{
    construct(specName, nullptr, "0.0.0");
}

BusinessObject::BusinessObject(const char* specName, const char* locale)
{
    // A null or empty locale becomes "en_US" here, whereas the constructors without a locale
    // argument take the user's default locale.
    construct(specName, locale && *locale ? locale : "en_US", "0.0.0");
}

BusinessObject::BusinessObject(const char* specName, const QvVersion& version)
{
    construct(specName, nullptr, version.toString());
}

BusinessObject::BusinessObject(StringMessage& message)
{
    // Stays open for the whole read, nested children included, so that they can share one arena.
    const ObjectArena::Scope arena;
    // A read that fails halfway drops its values and spec; callers recognise the failure by the
    // null spec.
    if (!readFrom(message, 0))
        clearObject();
}

// Objects get their memory from ObjectArena, so operator delete has to give it back there; the two
// must change together.
void* BusinessObject::operator new(size_t bytes)
{
    return ObjectArena::allocate(bytes);
}

void BusinessObject::operator delete(void* p) noexcept
{
    ObjectArena::release(p);
}

// A block's texts follow its header in the same allocation.
struct BusinessObject::TextBlock {
    // The blocks form a list with the newest first.
    TextBlock* next;
    // Counts the bytes after the header, slots and texts together, and is the range that inBlock
    // tests.
    size_t size;
    char* data() { return reinterpret_cast<char*>(this + 1); }
};

BusinessObject::~BusinessObject()
{
    // The children, containers and text blocks of a read object mostly
    // share its arena: their frees are counted together.
    const ObjectArena::ReleaseBatch batch;
    // The order matters: freeValues needs the spec and the blocks, and the releases after it ask
    // inBlock, so the blocks themselves go last.
    freeValues(m_values);
    releaseValues(m_values);
    releaseText(m_verb);
    releaseText(m_locale);
    releaseText(m_appVerb);
    while (TextBlock* block = m_textBlocks) {
        // The list moves on before the release, because next lies in the memory that is given
        // back.
        m_textBlocks = block->next;
        ObjectArena::release(block);
    }
}

bool BusinessObject::inBlock(const void* p) const
{
    // Compared as integers, since the order of pointers into separate allocations is not defined
    // by the language. The end of a block is exclusive.
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    for (TextBlock* block = m_textBlocks; block; block = block->next) {
        const auto start = reinterpret_cast<std::uintptr_t>(block->data());
        if (at >= start && at < start + block->size)
            return true;
    }
    return false;
}

void BusinessObject::releaseText(char* text) const
{
    // A text inside a block is given back with the block; delete[] on it would be handed an
    // address within another allocation.
    if (text && !inBlock(text))
        akFreeText(text);
}

void BusinessObject::releaseValues(void** values) const
{
    // The slot array lies in a block itself when keepReadTexts was called with withSlots.
    if (values && !inBlock(values))
        delete[] values;
}

// Copies the verb, locale and attribute texts into one new block and points the object at the
// copies, without freeing what the pointers referred to before. lengths[0] belongs to the verb,
// lengths[1] to the locale and lengths[i + 2] to attribute i. The sizing pass and the copying pass
// must select the same texts, or the copies would run past the block.
void** BusinessObject::keepReadTexts(void** values, const size_t* lengths, bool withVerbAndLocale, bool withSlots,
                                     const size_t* textBytes)
{
    const int count = values && m_spec ? m_spec->getAttributeCount() : 0;
    const BOAttrType* const attrs = count > 0 ? m_spec->getAttrList() : nullptr;
    // The slots come first in the block, aligned as its header leaves them.
    static_assert(sizeof(TextBlock) % alignof(void*) == 0);
    // With 8-byte pointers, three attributes whose texts have 5 and 2 bytes and one of which is
    // null need 24 bytes of slots and 6 + 3 = 9 bytes of text, 33 in all.
    const size_t slotBytes = withSlots ? static_cast<size_t>(count) * sizeof(void*) : 0;
    // Null slots, the marker and child objects take no room in the block and stay as they are.
    auto isRead = [&](int i) { return values[i] && values[i] != BlankValue && !attrs[i].isObjectType(); };
    size_t total = 0;
    if (withVerbAndLocale) {
        total += m_verb ? lengths[0] + 1 : 0;
        total += m_locale ? lengths[1] + 1 : 0;
    }
    // A caller that already knows the sum spares the first pass over the attributes. Its number
    // must include one NUL for each text, as the block is sized by it.
    if (textBytes) {
        total += count > 0 ? *textBytes : 0;
    } else {
        for (int i = 0; i < count; ++i) {
            if (isRead(i))
                total += lengths[i + 2] + 1;
        }
    }
    // No block is made for nothing. If slots were asked for, a total of zero means there are no
    // attributes, so null is the matching slot array.
    if (total + slotBytes == 0)
        return withSlots ? nullptr : values;
    auto* block =
        new (ObjectArena::allocate(sizeof(TextBlock) + slotBytes + total)) TextBlock{m_textBlocks, slotBytes + total};
    m_textBlocks = block;
    char* at = block->data() + slotBytes;
    auto keep = [&at](const char* text, size_t bytes) {
        char* copy = at;
        CopyBytes(copy, text, bytes);
        copy[bytes] = '\0';
        at += bytes + 1;
        return copy;
    };
    if (withVerbAndLocale) {
        if (m_verb)
            m_verb = keep(m_verb, lengths[0]);
        if (m_locale)
            m_locale = keep(m_locale, lengths[1]);
    }
    for (int i = 0; i < count; ++i) {
        if (isRead(i))
            values[i] = keep(static_cast<const char*>(values[i]), lengths[i + 2]);
    }
    if (!withSlots)
        return values;
    // Copied last, after the loop has pointed the values at their kept texts; an earlier copy
    // would preserve the old pointers. The caller's own array is not freed.
    return count > 0 ? static_cast<void**>(std::memcpy(block->data(), values, slotBytes)) : nullptr;
}

void BusinessObject::construct(const char* specName, const char* locale, const char* versionText)
{
    // Set before the spec is looked up, so an object whose spec is unknown still has a locale.
    m_locale = akStrDup(locale ? locale : akDefaultLocale());
    m_spec = getTheBusObjSpecDirectory()->find(specName);
    // An unknown name is logged and not thrown: the object exists without spec or slots, and
    // callers have to test getSpecFor.
    if (!m_spec) {
        akLog(64, QvMsgFormat::RZD_ERROR, {versionText, specName ? specName : "null"});
        return;
    }
    const int count = m_spec->getAttributeCount();
    // The trailing parentheses zero the slots, so a new object starts with its attributes ignored.
    if (count > 0)
        m_values = new void*[static_cast<size_t>(count)]();
}

void BusinessObject::clearObject()
{
    // Must come before the spec is cleared, because the spec gives the slot count and tells texts
    // from children. Verb, locale and text blocks stay until the destructor.
    freeValues(m_values);
    releaseValues(m_values);
    m_values = nullptr;
    m_spec = nullptr;
}

const char* BusinessObject::getName() const
{
    return m_spec ? m_spec->getName() : nullptr;
}

const QvVersion* BusinessObject::getVersion() const
{
    return m_spec ? m_spec->getVersion() : nullptr;
}

void BusinessObject::setAppVerb(const char* verb)
{
    // Null leaves the current text in place, unlike setVerb, where null clears the verb.
    if (verb) {
        releaseText(m_appVerb);
        m_appVerb = akStrDup(verb);
    }
}

const char* BusinessObject::setLocale(const char* locale)
{
    // Null or empty keeps a locale that is already set; "en_US" is filled in only when there is
    // none.
    if (locale && *locale) {
        releaseText(m_locale);
        m_locale = akStrDup(locale);
    } else if (!m_locale) {
        m_locale = akStrDup("en_US");
    }
    return m_locale;
}

int BusinessObject::getAttrCount() const
{
    // Zero without a spec or without slots, which lets loops bounded by this count use m_spec and
    // m_values unchecked.
    return m_spec && m_values ? m_spec->getAttributeCount() : 0;
}

void BusinessObject::setValues(void** values)
{
    // Setting the current array again would free it and then keep the freed pointer.
    if (values == m_values)
        return;
    // The object takes over the new array, which must have one slot for each attribute of its
    // spec.
    freeValues(m_values);
    releaseValues(m_values);
    m_values = values;
}

BOAttrType* BusinessObject::getAttrDesc(int index) const
{
    return m_spec ? m_spec->getAttribute(index) : nullptr;
}

BOAttrType* BusinessObject::getAttrDesc(const char* name) const
{
    return m_spec ? m_spec->getAttribute(name) : nullptr;
}

const char* BusinessObject::getAttrName(int index) const
{
    const BOAttrType* a = getAttrDesc(index);
    return a ? a->getName() : nullptr;
}

int BusinessObject::getAttrType(int index) const
{
    const BOAttrType* a = getAttrDesc(index);
    // 0 is the type number of object attributes, so an unknown attribute has to be reported as -1.
    return a ? a->getTypeNum() : -1;
}

int BusinessObject::getAttrType(const char* name) const
{
    return m_spec ? getAttrType(m_spec->getAttributeIndex(name)) : -1;
}

void* BusinessObject::getAttrValue(int index) const
{
    if (index < 0 || index >= getAttrCount()) {
        akLog(73, QvMsgFormat::RZD_FATAL, {std::to_string(index).c_str(), "Unknown"});
        return nullptr;
    }
    // Null here means an ignored attribute; an index out of range returns null too, and only the
    // log entry tells them apart. The value stays owned by the object.
    return m_values[index];
}

void* BusinessObject::getAttrValue(const char* name) const
{
    return getAttrValue(m_spec ? m_spec->getAttributeIndex(name) : -1);
}

// Stores one value under rules that depend on its type: a text is copied and remains the caller's,
// while a child object is taken over. On false the slot is unchanged and the caller keeps the
// value. The index is not checked here, so callers must do it first.
bool BusinessObject::storeValue(void** values, int index, void* value, int typeNum)
{
    const BOAttrType* attr = m_spec->getAttribute(index);
    void*& slot = values[index];
    // The attribute's declared type decides how the slot is freed. The marker is shared and is
    // left alone.
    auto freeSlot = [&] {
        if (!slot || slot == BlankValue)
            return;
        if (attr->isObjectType()) {
            if (attr->isMultipleCard())
                delete static_cast<BusObjContainer*>(slot);
            else
                delete static_cast<BusinessObject*>(slot);
        } else {
            releaseText(static_cast<char*>(slot));
        }
        slot = nullptr;
    };
    // Handled before the type check, so a slot can be set to ignore or blank with any type number.
    if (!value || value == BlankValue) {
        freeSlot();
        slot = value;
        return true;
    }
    // The number must match exactly: an INTEGER attribute (2) refuses a STRING value (5), though
    // both are kept as text.
    if (attr->getTypeNum() != typeNum)
        return false;
    if (typeNum == 0) {
        auto* child = static_cast<BusinessObject*>(value);
        child->m_parent = this;
        // A child for a multiple attribute goes into the container, which is made on first use;
        // children already there are not freed.
        if (attr->isMultipleCard()) {
            if (!slot || slot == BlankValue)
                slot = new BusObjContainer(child->m_spec);
            static_cast<BusObjContainer*>(slot)->insertObject(child);
        } else if (slot != value) {
            // Reached only for a different child, as storing the same one again must not delete
            // it.
            freeSlot();
            slot = child;
        }
        return true;
    }
    if (typeNum >= 1 && typeNum <= 7) {
        // Copied before the old text is freed, because the value may be the text already in the
        // slot.
        char* copy = akStrDup(static_cast<const char*>(value));
        freeSlot();
        slot = copy;
        return true;
    }
    return false;
}

bool BusinessObject::setAttrValue(int index, void* value, int typeNum)
{
    if (index < 0 || index >= getAttrCount() || !storeValue(m_values, index, value, typeNum)) {
        akLog(73, QvMsgFormat::RZD_FATAL, {std::to_string(index).c_str(), std::to_string(typeNum).c_str()});
        return false;
    }
    return true;
}

bool BusinessObject::setAttrValue(const char* name, void* value, int typeNum)
{
    const int index = m_spec ? m_spec->getAttributeIndex(name) : -1;
    if (index < 0 || index >= getAttrCount() || !storeValue(m_values, index, value, typeNum)) {
        akLog(72, QvMsgFormat::RZD_FATAL, {name ? name : "null", std::to_string(typeNum).c_str()});
        return false;
    }
    return true;
}

bool BusinessObject::setVerb(const char* verb)
{
    // Null passes and clears the verb. An object without a spec refuses every other verb, and a
    // refusal keeps the old one.
    if (verb && !(m_spec && m_spec->isVerbSupported(verb))) {
        akLog(62, QvMsgFormat::RZD_ERROR, {verb, getName() ? getName() : "null"});
        return false;
    }
    if (verb != m_verb) {
        char* copy = akStrDup(verb);
        releaseText(m_verb);
        m_verb = copy;
    }
    return true;
}

bool BusinessObject::isBlank(int index) const
{
    const BOAttrType* a = getAttrDesc(index);
    // The spec may know the attribute while the object has no slots; the count is then 0 and this
    // test keeps m_values from being read.
    if (!a || a->isObjectType() || index >= getAttrCount())
        return false;
    return isBlankValue(m_values[index]);
}

bool BusinessObject::isBlank(const char* name) const
{
    return m_spec && isBlank(m_spec->getAttributeIndex(name));
}

bool BusinessObject::isIgnore(int index) const
{
    // An index out of range, and so an unknown name, reads as ignored and is not logged.
    return index < 0 || index >= getAttrCount() || m_values[index] == nullptr;
}

bool BusinessObject::isIgnore(const char* name) const
{
    return !m_spec || isIgnore(m_spec->getAttributeIndex(name));
}

const char* BusinessObject::getDefaultAttrValue(int index) const
{
    const BOAttrType* a = getAttrDesc(index);
    return a ? a->getDefault() : nullptr;
}

const char* BusinessObject::getDefaultAttrValue(const char* name) const
{
    return m_spec ? getDefaultAttrValue(m_spec->getAttributeIndex(name)) : nullptr;
}

void* BusinessObject::makeNewAttrObject(int index) const
{
    const BOAttrType* a = getAttrDesc(index);
    if (!a)
        return nullptr;
    // The caller owns the result and must free it by its kind: delete for an object, delete[] for
    // a text buffer.
    if (a->isObjectType())
        return new BusinessObject(a->getTypeName(), a->getBOVersion());
    // A maximum length of 10 gives 11 zeroed bytes; zero or less gives one byte, an empty text.
    const int size = a->getMaxLength() > 0 ? a->getMaxLength() + 1 : 1;
    return new char[static_cast<size_t>(size)]();
}

void* BusinessObject::makeNewAttrObject(const char* name) const
{
    return m_spec ? makeNewAttrObject(m_spec->getAttributeIndex(name)) : nullptr;
}

// Frees what the slots hold and sets them to null, but leaves the array to releaseValues. Without
// a spec the kinds of the values are unknown, so nothing is freed.
void BusinessObject::freeValues(void** values) const
{
    if (!values || !m_spec)
        return;
    const int count = m_spec->getAttributeCount();
    const BOAttrType* const attrs = m_spec->getAttrList();
    // The texts of a read object lie in its newest block: those are passed
    // over without a walk of the blocks.
    const auto first = m_textBlocks ? reinterpret_cast<std::uintptr_t>(m_textBlocks->data()) : 0;
    const size_t firstSize = m_textBlocks ? m_textBlocks->size : 0;
    for (int i = 0; i < count; ++i) {
        void* v = values[i];
        values[i] = nullptr;
        if (!v || v == BlankValue)
            continue;
        const BOAttrType* a = attrs ? &attrs[i] : m_spec->getAttribute(i);
        if (!a->isObjectType()) {
            // The unsigned subtraction tests both bounds at once, since an address below the block
            // wraps to a huge number. Without a block the size is 0 and each text goes to
            // releaseText.
            if (reinterpret_cast<std::uintptr_t>(v) - first >= firstSize)
                releaseText(static_cast<char*>(v));
        } else if (a->isMultipleCard())
            delete static_cast<BusObjContainer*>(v);
        else
            delete static_cast<BusinessObject*>(v);
    }
}

namespace {
// A new object of the child's spec with its verb and values deep-copied.
BusinessObject* DeepCopy(const BusinessObject* child, BusinessObject* parent, bool withDelta);
} // namespace

// Deep-copies the source slots into the target, freeing what the target held. Both arrays must
// follow this object's spec, and this object becomes the parent of the copied children, so it has
// to be the owner of the target.
void BusinessObject::copyValuesFrom(void** target, void* const* source) const
{
    const int count = getAttrCount();
    for (int i = 0; i < count; ++i) {
        const BOAttrType* a = m_spec->getAttribute(i);
        void* v = source[i];
        if (!a->isObjectType()) {
            const_cast<BusinessObject*>(this)->storeValue(target, i, v, a->getTypeNum());
            continue;
        }
        // Empties the slot first, so that an old child or container is freed and does not mix with
        // the copied children.
        const_cast<BusinessObject*>(this)->storeValue(target, i, nullptr, 0);
        if (!v || v == BlankValue) {
            target[i] = v;
            continue;
        }
        auto* self = const_cast<BusinessObject*>(this);
        if (a->isMultipleCard()) {
            const auto* from = static_cast<const BusObjContainer*>(v);
            auto to = std::make_unique<BusObjContainer>(from->getTheSpec());
            to->setDelta(from->isDelta());
            for (int j = 0; j < from->getObjectCount(); ++j) {
                if (const BusinessObject* child = from->getObject(j))
                    to->insertObject(DeepCopy(child, self, true));
            }
            target[i] = to.release();
        } else {
            target[i] = DeepCopy(static_cast<const BusinessObject*>(v), self, true);
        }
    }
}

namespace {
BusinessObject* DeepCopy(const BusinessObject* child, BusinessObject* parent, bool withDelta)
{
    // clone sets no parent, so the caller's object is entered as parent below.
    BusinessObject* copy = child->clone();
    if (!withDelta)
        copy->setDelta(false);
    copy->setParent(parent);
    return copy;
}
} // namespace

void BusinessObject::setAttrValues(void** values)
{
    // The caller keeps its array. The object's own array is skipped because copying it onto itself
    // would delete each child just before cloning it.
    if (values && m_values && values != m_values)
        copyValuesFrom(m_values, values);
}

int BusinessObject::copy(BusinessObject* target) const
{
    if (!target || target == this)
        return 1;
    // Values are copied only between objects that share the same spec pointer; with different
    // specs just the delta flag changes, and the result is still 1. The target keeps its verb and
    // locale.
    if (target->m_spec == m_spec && target->m_values && m_values)
        target->copyValuesFrom(target->m_values, m_values);
    target->m_delta = m_delta;
    return 1;
}

BusinessObject* BusinessObject::clone() const
{
    auto* c = new BusinessObject();
    c->m_spec = m_spec;
    c->m_locale = akStrDup(m_locale ? m_locale : akDefaultLocale());
    // The record form writes a missing text as "null", so a verb with that text becomes no verb in
    // the clone.
    if (m_verb && std::strcmp(m_verb, "null") != 0)
        c->m_verb = akStrDup(m_verb);
    c->m_appVerb = akStrDup(m_appVerb);
    c->m_delta = m_delta;
    const int count = getAttrCount();
    if (count > 0) {
        // The slots must be in place before the copy: copyValuesFrom takes its count from
        // getAttrCount, which is 0 without them.
        c->m_values = new void*[static_cast<size_t>(count)]();
        c->copyValuesFrom(c->m_values, m_values);
    }
    return c;
}

bool BusinessObject::equalValues(void* const* a, void* const* b, int last) const
{
    for (int i = 0; i < last; ++i) {
        const BOAttrType* attr = m_spec->getAttribute(i);
        void* x = a[i];
        void* y = b[i];
        // An ignored value on either side matches anything, so null equals both "5" and "7"
        // although these two differ.
        if (!x || !y)
            continue;
        if (!attr->isObjectType()) {
            // The marker is an empty text, so it equals any other empty text here.
            if (std::strcmp(static_cast<const char*>(x), static_cast<const char*>(y)) != 0)
                return false;
            continue;
        }
        // For object attributes blank matches only blank; the marker must not be cast to a child
        // or container.
        if (x == BlankValue || y == BlankValue) {
            if (x != y)
                return false;
            continue;
        }
        if (attr->isMultipleCard()) {
            if (static_cast<BusObjContainer*>(x)->equals(static_cast<BusObjContainer*>(y)) != 0)
                return false;
        } else if (static_cast<BusinessObject*>(x)->equalsContent(static_cast<BusinessObject*>(y)) != 0) {
            return false;
        }
    }
    return true;
}

int BusinessObject::equalsContent(const BusinessObject* other) const
{
    if (!other)
        return -1;
    if (other == this)
        return 0;
    // Two different specs are still comparable when their names are the same.
    if (other->m_spec != m_spec) {
        if (!m_spec || !other->m_spec || !SameText(getName(), other->getName()))
            return -1;
    }
    // With 4 and 6 attributes the count is 4 and indexes 0 to 2 are compared. With none, the limit
    // is -1, the loop does not run and the objects count as equal.
    const int count = std::min(getAttrCount(), other->getAttrCount());
    // The spec's last attribute takes no part in the comparison.
    return equalValues(m_values, other->m_values, count - 1) ? 0 : -1;
}

bool BusinessObject::equalPKeys(const BusinessObject* other) const
{
    if (!other)
        return false;
    const int count = std::min(getAttrCount(), other->getAttrCount());
    for (int i = 0; i < count; ++i) {
        const BOAttrType* a = m_spec->getAttribute(i);
        // Only simple key attributes are compared, so two objects without any are reported as
        // equal.
        if (!a->isKey() || a->isObjectType())
            continue;
        const auto* x = static_cast<const char*>(m_values[i]);
        const auto* y = static_cast<const char*>(other->m_values[i]);
        // Stricter than equalValues: a null key matches nothing, not even another null.
        if (!x || !y || std::strcmp(x, y) != 0)
            return false;
    }
    return true;
}

bool BusinessObject::initAndValidateAttributes()
{
    char useDefaults[32] = {0};
    if (JToCPPVeneer* veneer = JToCPPVeneer::getTheHandlerStuff())
        veneer->getConfigProp("UseDefaults", useDefaults, sizeof useDefaults);
    // Without a veneer the text stays empty, so defaults are allowed; only "false", in any case,
    // forbids them.
    const bool defaultsForbidden = strcasecmp(useDefaults, "false") == 0;
    const int count = getAttrCount();
    // Stops before the spec's last attribute, which equalsContent leaves out as well.
    for (int i = 0; i + 1 < count; ++i) {
        const BOAttrType* a = m_spec->getAttribute(i);
        void* v = m_values[i];
        if (!a->isObjectType()) {
            if (!a->isRequired() || v)
                continue;
            const char* def = a->getDefault();
            // Number 17205 reports that defaults are forbidden, 17206 that the attribute has no
            // usable default, and 0 lets the default be stored. The first failure ends the walk,
            // and defaults stored before it remain.
            const int number = defaultsForbidden ? 17205 : (!def || isBlankValue(def) ? 17206 : 0);
            if (number) {
                akLog(number, QvMsgFormat::RZD_ERROR, {getName(), a->getName()});
                return false;
            }
            storeValue(m_values, i, const_cast<char*>(def), a->getTypeNum());
            continue;
        }
        if (!v || v == BlankValue)
            continue;
        if (a->isMultipleCard()) {
            auto* c = static_cast<BusObjContainer*>(v);
            for (int j = 0; j < c->getObjectCount(); ++j) {
                if (BusinessObject* child = c->getObject(j); child && !child->initAndValidateAttributes())
                    return false;
            }
        } else if (!static_cast<BusinessObject*>(v)->initAndValidateAttributes()) {
            return false;
        }
    }
    return true;
}

void BusinessObject::setDefaultAttrValues()
{
    const int count = getAttrCount();
    for (int i = 0; i < count; ++i) {
        const BOAttrType* a = m_spec->getAttribute(i);
        void* v = m_values[i];
        if (a->isObjectType()) {
            if (v == BlankValue)
                continue;
            if (a->isMultipleCard()) {
                // A multiple attribute that was ignored gets an empty container, while a missing
                // single child stays missing.
                if (!v)
                    m_values[i] = new BusObjContainer(getTheBusObjSpecDirectory()->find(a->getTypeName()));
                auto* c = static_cast<BusObjContainer*>(m_values[i]);
                for (int j = 0; j < c->getObjectCount(); ++j) {
                    if (BusinessObject* child = c->getObject(j))
                        child->setDefaultAttrValues();
                }
            } else if (v) {
                static_cast<BusinessObject*>(v)->setDefaultAttrValues();
            }
        } else if (const char* def = a->getDefault(); def && *def) {
            // Replaces a value that is already set, unlike initAndValidateAttributes, which fills
            // only null slots.
            storeValue(m_values, i, const_cast<char*>(def), a->getTypeNum());
        }
    }
}

namespace {
void FillDefaults(BusinessObject* bo, int count, bool flag, int depth);
}

void BusinessObject::setDefaultAttrValues(int count, bool flag)
{
    FillDefaults(this, count, flag, 0);
}

namespace {
// Fills a new "Create" object: children for object attributes, random keys,
// defaults elsewhere. A spec that contains itself stops at kAkMaxNesting levels.
void FillDefaults(BusinessObject* bo, int count, bool flag, int depth)
{
    // The verb is tested at each level, so a child without "Create" is left unfilled.
    if (!SameText(bo->getVerb(), "Create") || bo->getAttrCount() == 0 || depth > kAkMaxNesting)
        return;
    BusObjSpec* spec = bo->getSpecFor();
    for (int i = 0; i < bo->getAttrCount(); ++i) {
        const BOAttrType* a = spec->getAttribute(i);
        if (a->isObjectType()) {
            // With a count of 2 and two nested multiple levels, the object gets 2 children and
            // each of those 2 more, 6 in all.
            const int children = a->isMultipleCard() ? count : 1;
            // An object at depth 200 still gets its keys and defaults but no children, which ends
            // the recursion.
            for (int j = 0; j < children && depth < kAkMaxNesting; ++j) {
                auto child = std::make_unique<BusinessObject>(a->getTypeName(), a->getBOVersion());
                if (!child->getSpecFor())
                    break;
                // Has to precede the recursive call, which returns at once without the verb. If
                // the child's spec refuses it, the child is still stored, but unfilled.
                child->setVerb(bo->getVerb());
                FillDefaults(child.get(), count, flag, depth + 1);
                // Ownership passes to the parent only when the child was accepted; otherwise the
                // unique_ptr deletes it.
                if (bo->setAttrValue(i, child.get(), 0))
                    child.release();
            }
        } else if (a->isKey()) {
            const std::string random = RandomText();
            bo->setAttrValue(i, const_cast<char*>(random.c_str()), a->getTypeNum());
        } else if (const char* def = a->getDefault(); def && *def) {
            bo->setAttrValue(i, const_cast<char*>(def), a->getTypeNum());
        }
    }
}
} // namespace

void BusinessObject::updateRandomizedKeyValues()
{
    // An object with another verb ends the walk at this point, and its children are not visited
    // either.
    if (!SameText(m_verb, "Create"))
        return;
    const int count = getAttrCount();
    for (int i = 0; i < count; ++i) {
        const BOAttrType* a = m_spec->getAttribute(i);
        void* v = m_values[i];
        if (!a->isObjectType()) {
            if (a->isKey()) {
                const std::string random = RandomText();
                storeValue(m_values, i, const_cast<char*>(random.c_str()), a->getTypeNum());
            }
        } else if (v && v != BlankValue) {
            if (a->isMultipleCard()) {
                auto* c = static_cast<BusObjContainer*>(v);
                for (int j = 0; j < c->getObjectCount(); ++j) {
                    if (BusinessObject* child = c->getObject(j))
                        child->updateRandomizedKeyValues();
                }
            } else {
                static_cast<BusinessObject*>(v)->updateRandomizedKeyValues();
            }
        }
    }
}

void BusinessObject::setObjectEventIdValues(int index)
{
    const void* current = getAttrValue("ObjectEventId");
    // An id that is already set is kept, but the children are still visited below.
    if (!current || isBlankValue(current)) {
        char id[1024];
        const long seconds = static_cast<long>(std::time(nullptr));
        const auto address = reinterpret_cast<std::uintptr_t>(this);
        const char* parentId = nullptr;
        if (m_parent && m_parent->m_spec) {
            const int pi = m_parent->m_spec->getAttributeIndex("ObjectEventId");
            if (pi >= 0 && pi < m_parent->getAttrCount() && m_parent->m_values[pi] &&
                !isBlankValue(m_parent->m_values[pi]))
                parentId = static_cast<const char*>(m_parent->m_values[pi]);
        }
        if (parentId) {
            // With parent id "C_100_0_a0", index 2, second 100 and address b0 this gives
            // "C_100_0_a0_2_100_b0". The parent's part is cut to 900 bytes to leave room in the
            // buffer for the numbers.
            std::snprintf(id, sizeof id, "%.900s_%d_%ld_%" PRIxPTR, parentId, index, seconds, address);
        } else {
            char connector[256] = {0};
            if (JToCPPVeneer* veneer = JToCPPVeneer::getTheHandlerStuff())
                veneer->getConfigProp("ConnectorName", connector, sizeof connector);
            // Without a parent id the connector name leads and the time comes before the index:
            // connector "C", second 100, index 0 and address a0 give "C_100_0_a0".
            std::snprintf(id, sizeof id, "%s_%ld_%d_%" PRIxPTR, connector, seconds, index, address);
        }
        // Set before the children are visited, because they build their own ids from this one
        // through m_parent.
        setAttrValue("ObjectEventId", id, BOAttrType::STRING);
    }
    const int count = getAttrCount();
    for (int i = 0; i < count; ++i) {
        const BOAttrType* a = m_spec->getAttribute(i);
        void* v = m_values[i];
        if (!a->isObjectType() || !v || v == BlankValue)
            continue;
        if (a->isMultipleCard()) {
            auto* c = static_cast<BusObjContainer*>(v);
            for (int j = 0; j < c->getObjectCount(); ++j) {
                if (BusinessObject* child = c->getObject(j))
                    child->setObjectEventIdValues(j);
            }
        } else {
            static_cast<BusinessObject*>(v)->setObjectEventIdValues(0);
        }
    }
}

void BusinessObject::resetVerb(const char* verb)
{
    // A refused verb does not stop the walk: this object keeps its old verb and the children are
    // still tried.
    setVerb(verb);
    const int count = getAttrCount();
    for (int i = 0; i < count; ++i) {
        const BOAttrType* a = m_spec->getAttribute(i);
        void* v = m_values[i];
        if (!a->isObjectType() || !v || v == BlankValue)
            continue;
        if (a->isMultipleCard())
            static_cast<BusObjContainer*>(v)->resetVerbs(verb);
        else
            static_cast<BusinessObject*>(v)->resetVerb(verb);
    }
}

// Returns the number of characters written without the NUL, 0 for a null buffer, or -1 when the
// text does not fit. After -1 the buffer holds only part of the dump.
int BusinessObject::dump(char* buffer, int size) const
{
    if (!buffer)
        return 0;
    if (size <= 0)
        return -1;
    int used = std::snprintf(buffer, static_cast<size_t>(size),
                             "\nBusiness Object Dump\nName: %s\nVerb: %s\nLocale: %s\nType: %s\n",
                             getName() ? getName() : "NULL", m_verb ? m_verb : "NULL", m_locale ? m_locale : "unknown",
                             m_delta ? "Delta" : "AfterImage");
    // snprintf returns the length it needed, so a value equal to the size already means the text
    // was cut: 100 characters need 101 bytes.
    if (used < 0 || used >= size)
        return -1;
    const int count = getAttrCount();
    for (int i = 0; i < count; ++i) {
        const BOAttrType* a = m_spec->getAttribute(i);
        if (a->isObjectType())
            continue;
        const void* v = m_values[i];
        const char* text = !v ? "-- QvIgnore --" : isBlankValue(v) ? "-- Blank --" : static_cast<const char*>(v);
        const int n =
            std::snprintf(buffer + used, static_cast<size_t>(size - used), "\nAttr %d: %s = %s", i, a->getName(), text);
        if (n < 0 || n >= size - used)
            return -1;
        used += n;
    }
    auto dumpChild = [&](const BusinessObject* child) {
        // The child writes over the NUL that ended the text so far and sees only the space that is
        // left.
        const int space = size - used;
        const int n = child->dump(buffer + used, space);
        if (n <= 0 || n >= space)
            return false;
        used += n;
        return true;
    };
    // A second pass, so that the object's own texts stand together before the dumps of its
    // children.
    for (int i = 0; i < count; ++i) {
        const BOAttrType* a = m_spec->getAttribute(i);
        void* v = m_values[i];
        if (!a->isObjectType() || !v || v == BlankValue)
            continue;
        if (a->isMultipleCard()) {
            const auto* c = static_cast<const BusObjContainer*>(v);
            for (int j = 0; j < c->getObjectCount(); ++j) {
                if (const BusinessObject* child = c->getObject(j); child && !dumpChild(child))
                    return -1;
            }
        } else if (!dumpChild(static_cast<const BusinessObject*>(v))) {
            return -1;
        }
    }
    return used;
}

int BusinessObject::doVerbFor(ReturnStatusDescriptor* status)
{
    BOHandlerCPP* handler = m_spec ? m_spec->getMyBOHandler() : nullptr;
    if (!handler)
        return -1;
    // Drops a message left from earlier, so that the one taken after the run arose during it.
    JToCPPVeneer::deletefatalErrorFirstMessage();
    int result;
    // Only an Update on a delta object whose handler has no delta support takes the detour through
    // doDeltaWork.
    if (SameText(m_verb, UPDATE_VERB) && m_delta && !handler->doDeltaCheck(this))
        result = handler->doDeltaWork(this, status);
    else
        result = handler->doVerbFor(this, status);
    const std::string first = JToCPPVeneer::takefatalErrorFirstMessage();
    // An error text already in the status is kept, and the first fatal message only fills an empty
    // one.
    if (!first.empty() && status && !status->getErrorMsg())
        status->seterrMsg(first.c_str());
    return result;
}
