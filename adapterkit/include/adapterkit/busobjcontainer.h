// BusObjContainer: the ordered children of an attribute of cardinality "n".
// The container owns its objects.
#pragma once

#include <adapterkit/adapterkit_export.h>

#include <cstddef>
#include <vector>

class BusinessObject;
class BusObjSpec;

class ADAPTERKIT_EXPORT BusObjContainer {
public:
    explicit BusObjContainer(BusObjSpec* spec);
    BusObjContainer(const BusObjContainer&) = delete;
    BusObjContainer& operator=(const BusObjContainer&) = delete;
    ~BusObjContainer();
    // Made while a record is read: from the arena of its objects (see BusinessObject).
    static void* operator new(std::size_t bytes);
    static void operator delete(void* p) noexcept;

    int insertObject(BusinessObject* object);              // the new count; null is ignored (0)
    int insertObjectAt(int index, BusinessObject* object); // 0, or -1 for a bad index
    // Replaces (destroying the old object); the count grows to index + 1,
    // leaving empty places between. Null for a negative index.
    BusinessObject* setObject(int index, BusinessObject* object);
    int removeObjectAt(int index);
    BusinessObject* getObject(int index) const;
    int getObjectCount() const { return static_cast<int>(m_objects.size()); }
    int getCapacity() const { return m_capacity; }
    void removeAllObjects();
    int objectExists(const BusinessObject* object) const; // first with equal keys, or -1
    int equals(const BusObjContainer* other) const;       // 0 equal, -1 not
    void resetVerbs(const char* verb);
    bool isDelta() const { return m_delta; }
    void setDelta(bool delta) { m_delta = delta; }
    BusObjSpec* getTheSpec() const { return m_spec; }
    void setTheSpec(BusObjSpec* spec) { m_spec = spec; }

    void cmpToFigureOutDeletes(BusObjContainer* old, BusinessObject* parent, bool replace);
    void actualCmpDeltaAndAfterImage(BusObjContainer* delta, BusinessObject* parent);
    void makeDeltaIntoAfterImage(BusObjContainer* delta, BusinessObject* parent);

    // Replaces the object at `index` without destroying the old one; returns it.
    BusinessObject* exchangeObject(int index, BusinessObject* object);

private:
    void grow(int needed);

    // The room for the objects comes from the arena of the record being
    // read, like the container itself, and from the C heap otherwise.
    static void* allocateSlots(std::size_t bytes);
    static void releaseSlots(void* p) noexcept;
    template <typename T> struct SlotAllocator {
        using value_type = T;
        SlotAllocator() = default;
        template <typename U> SlotAllocator(const SlotAllocator<U>&) noexcept {}
        T* allocate(std::size_t n) { return static_cast<T*>(allocateSlots(n * sizeof(T))); }
        void deallocate(T* p, std::size_t) noexcept { releaseSlots(p); }
        friend bool operator==(const SlotAllocator&, const SlotAllocator&) { return true; }
        friend bool operator!=(const SlotAllocator&, const SlotAllocator&) { return false; }
    };

    // The reader sizes a container from the count its record announces.
    friend class BusinessObject;

    bool m_delta = false;
    int m_capacity = 25;
    std::vector<BusinessObject*, SlotAllocator<BusinessObject*>> m_objects;
    BusObjSpec* m_spec;
};
