#include <adapterkit/busobjcontainer.h>
#include <adapterkit/businessobject.h>

#include "objectarena.h"

#include <cstddef>
using std::size_t;

// The first insert reserves room for 25 objects; the reader reserves the count its record announces.
BusObjContainer::BusObjContainer(BusObjSpec* spec) : m_spec(spec) {}

void* BusObjContainer::operator new(size_t bytes)
{
    return ObjectArena::allocate(bytes);
}

void BusObjContainer::operator delete(void* p) noexcept
{
    ObjectArena::release(p);
}

void* BusObjContainer::allocateSlots(size_t bytes)
{
    return ObjectArena::allocate(bytes);
}

void BusObjContainer::releaseSlots(void* p) noexcept
{
    ObjectArena::release(p);
}

BusObjContainer::~BusObjContainer()
{
    const ObjectArena::ReleaseBatch batch;
    for (BusinessObject* object : m_objects)
        delete object;
}

// The capacity grows in steps of 25 until `needed` objects fit.
void BusObjContainer::grow(int needed)
{
    while (m_capacity < needed)
        m_capacity += 25;
    m_objects.reserve(static_cast<size_t>(m_capacity));
}

int BusObjContainer::insertObject(BusinessObject* object)
{
    if (!object)
        return 0;
    grow(getObjectCount() + 1);
    m_objects.push_back(object);
    return getObjectCount();
}

int BusObjContainer::insertObjectAt(int index, BusinessObject* object)
{
    if (index < 0 || index > getObjectCount())
        return -1;
    grow(getObjectCount() + 1);
    m_objects.insert(m_objects.begin() + index, object);
    return 0;
}

BusinessObject* BusObjContainer::setObject(int index, BusinessObject* object)
{
    if (index < 0)
        return nullptr;
    if (index >= getObjectCount()) {
        grow(index + 1);
        m_objects.resize(static_cast<size_t>(index) + 1, nullptr);
    }
    if (m_objects[static_cast<size_t>(index)] != object)
        delete m_objects[static_cast<size_t>(index)];
    m_objects[static_cast<size_t>(index)] = object;
    return object;
}

BusinessObject* BusObjContainer::exchangeObject(int index, BusinessObject* object)
{
    if (index < 0 || index >= getObjectCount())
        return nullptr;
    BusinessObject* old = m_objects[static_cast<size_t>(index)];
    m_objects[static_cast<size_t>(index)] = object;
    return old;
}

int BusObjContainer::removeObjectAt(int index)
{
    if (index < 0 || index >= getObjectCount())
        return -1;
    delete m_objects[static_cast<size_t>(index)];
    m_objects.erase(m_objects.begin() + index);
    return 0;
}

BusinessObject* BusObjContainer::getObject(int index) const
{
    if (index < 0 || index >= getObjectCount())
        return nullptr;
    return m_objects[static_cast<size_t>(index)];
}

void BusObjContainer::removeAllObjects()
{
    for (BusinessObject* object : m_objects)
        delete object;
    m_objects.clear();
    m_objects.shrink_to_fit();
    m_capacity = 25;
    m_objects.reserve(25);
}

int BusObjContainer::objectExists(const BusinessObject* object) const
{
    if (!object)
        return -1;
    for (int i = 0; i < getObjectCount(); ++i) {
        if (m_objects[static_cast<size_t>(i)] && m_objects[static_cast<size_t>(i)]->equalPKeys(object))
            return i;
    }
    return -1;
}

int BusObjContainer::equals(const BusObjContainer* other) const
{
    if (!other || other->getObjectCount() != getObjectCount())
        return -1;
    for (int i = 0; i < getObjectCount(); ++i) {
        const BusinessObject* a = m_objects[static_cast<size_t>(i)];
        const BusinessObject* b = other->m_objects[static_cast<size_t>(i)];
        if (a != b && (!a || a->equalsContent(b) != 0))
            return -1;
    }
    return 0;
}

void BusObjContainer::resetVerbs(const char* verb)
{
    for (BusinessObject* object : m_objects) {
        if (object)
            object->resetVerb(verb);
    }
}
