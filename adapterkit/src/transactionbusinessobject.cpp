/*
 * Extends a business object with a second array of values, the reference values, one slot per
 * attribute of its spec. The constructor reads the plain object from a message and then an
 * optional transaction section; toStringMessage writes the same two parts in the same order. The
 * array stays null until a section is read or a setter needs it, so the other methods must cope
 * with its absence. The object owns the array and frees its values before the array itself.
 */
#include <adapterkit/transactionbusinessobject.h>
#include <adapterkit/bohandlercpp.h>
#include <adapterkit/busobjcontainer.h>
#include <adapterkit/busobjspecdirectory.h>
#include <adapterkit/qvmsgformat.h>
#include <adapterkit/stringmessage.h>

#include "akinternal.h"
#include "objectarena.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

TransactionBusinessObject::TransactionBusinessObject(StringMessage& message)
{
    const ObjectArena::Scope arena;
    if (!readFrom(message, 0)) {
        clearObject();
        return;
    }
    if (!readSection(message)) {
        // A failed read may have filled some slots already. The pointer is reset because the
        // destructor still runs for this object and would free the array a second time.
        freeValues(m_refValues);
        delete[] m_refValues;
        m_refValues = nullptr;
        clearObject();
    }
}

TransactionBusinessObject::~TransactionBusinessObject()
{
    freeValues(m_refValues);
    delete[] m_refValues;
}

// The transaction section: its spec replaces the object's (looked up by
// name), its verb replaces the object's, then the reference values follow.
bool TransactionBusinessObject::readSection(StringMessage& m)
{
    const char* first = m.nextToken();
    if (!first || std::strcmp(first, "TransactionBusinessObject") != 0)
        return true; // no section: the reference values stay unset
    // Each token is fetched only if the one before it was there, so testing countText alone covers
    // the whole chain. The record version is read just to step over it.
    const char* recordVersion = m.nextToken();
    const char* name = recordVersion ? m.nextToken() : nullptr;
    const char* versionText = name ? m.nextToken() : nullptr;
    const char* verb = versionText ? m.nextToken() : nullptr;
    const char* countText = verb ? m.nextToken() : nullptr;
    if (!countText)
        return false;
    BusObjSpec* spec = getTheBusObjSpecDirectory()->find(name);
    // The section must name the object's own spec: its values were stored
    // by that spec's attribute types.
    if (!spec || spec != m_spec || std::strtol(countText, nullptr, 10) != spec->getAttributeCount()) {
        akLog(64, QvMsgFormat::RZD_ERROR, {versionText, name});
        return false;
    }
    m_spec = spec;
    releaseText(m_verb);
    m_verb = akStrDup(verb);
    const int count = spec->getAttributeCount();
    // Zeroed slots let a read that stops halfway be cleaned up. With three attributes the array
    // has three slots and lengths has five places, attribute 0 using place 2.
    if (count > 0)
        m_refValues = new void*[static_cast<size_t>(count)]();
    // The bytes of each text read, after the two places of verb and locale.
    std::unique_ptr<size_t[]> lengths(new size_t[static_cast<size_t>(count) + 2]());
    const bool read = readValues(m, m_refValues, lengths.get() + 2, false, 0);
    keepReadTexts(m_refValues, lengths.get(), false, false);
    return read;
}

// Returns the stored pointer itself, not a copy. Null can mean an unset slot, which is not logged,
// or a bad index or absent array, which is.
void* TransactionBusinessObject::getRefAttrValue(int index) const
{
    if (index < 0 || index >= getAttrCount() || !m_refValues) {
        akLog(73, QvMsgFormat::RZD_FATAL, {std::to_string(index).c_str(), "Unknown"});
        return nullptr;
    }
    return m_refValues[index];
}

void* TransactionBusinessObject::getRefAttrValue(const char* name) const
{
    // Without a spec, -1 goes to the index overload, whose range check logs it and returns null.
    return getRefAttrValue(m_spec ? m_spec->getAttributeIndex(name) : -1);
}

bool TransactionBusinessObject::setRefAttrValue(int index, void* value, int typeNum)
{
    // The array is created on first use and must exist before storeValue runs. The range test
    // below comes first in its condition, so storeValue is reached only with a valid index.
    if (index >= 0 && index < getAttrCount() && !m_refValues)
        m_refValues = new void*[static_cast<size_t>(getAttrCount())]();
    if (index < 0 || index >= getAttrCount() || !storeValue(m_refValues, index, value, typeNum)) {
        akLog(73, QvMsgFormat::RZD_FATAL, {std::to_string(index).c_str(), std::to_string(typeNum).c_str()});
        return false;
    }
    return true;
}

bool TransactionBusinessObject::setRefAttrValue(const char* name, void* value, int typeNum)
{
    // Repeats the steps of the index overload rather than calling it, so that a failure is logged
    // with the attribute's name under message 72 instead of 73.
    const int index = m_spec ? m_spec->getAttributeIndex(name) : -1;
    if (index >= 0 && index < getAttrCount() && !m_refValues)
        m_refValues = new void*[static_cast<size_t>(getAttrCount())]();
    if (index < 0 || index >= getAttrCount() || !storeValue(m_refValues, index, value, typeNum)) {
        akLog(72, QvMsgFormat::RZD_FATAL, {name ? name : "null", std::to_string(typeNum).c_str()});
        return false;
    }
    return true;
}

// Compares these reference values with the other object's ordinary attribute values, not with
// reference values of its own. Returns 0 for equal and -1 otherwise; with no reference array, only
// two objects without attributes are equal.
int TransactionBusinessObject::equalsRefAttrs(const BusinessObject* object) const
{
    if (!object || object->getAttrCount() != getAttrCount())
        return -1;
    if (!m_refValues)
        return getAttrCount() == 0 ? 0 : -1;
    return equalValues(m_refValues, object->getAttrValues(), getAttrCount()) ? 0 : -1;
}

// Returns the handler's result, or -1 if there is no spec or the spec has no handler.
int TransactionBusinessObject::doVerbFor(ReturnStatusDescriptor* status)
{
    BOHandlerCPP* handler = m_spec ? m_spec->getMyBOHandler() : nullptr;
    return handler ? handler->doBestEffort(this, status) : -1;
}

StringMessage* TransactionBusinessObject::toBusinessObjectString() const
{
    return BusinessObject::toStringMessage();
}

StringMessage* TransactionBusinessObject::toStringMessage() const
{
    // Owned here until release, so an exception while appending does not leak the message;
    // afterwards it belongs to the caller.
    std::unique_ptr<StringMessage> message(BusinessObject::toStringMessage());
    StringMessage& m = *message;
    const QvVersion version = getVersion() ? *getVersion() : QvVersion(0, 0, 0);
    m.appendField("TransactionBusinessObject");
    m.appendField("4.2.0.0");
    m.appendField(getName());
    m.appendField(version.toString());
    m.appendField(m_verb);
    m.appendField(std::to_string(getAttrCount()).c_str());
    if (m_refValues) {
        writeValues(m, m_refValues, false);
    } else {
        // The count is already written, so a placeholder follows for each attribute: a simple one
        // and an object one give "QvIgnore" and "0".
        for (int i = 0; i < getAttrCount(); ++i)
            m.appendField(getAttrDesc(i)->isObjectType() ? "0" : "QvIgnore");
    }
    return message.release();
}
