// PtrSet: a set of pointers on the kit's hash table (keyed on the address).
#pragma once

#include <adapterkit/hashtable.h>

class ADAPTERKIT_EXPORT PtrSetBase {
public:
    explicit PtrSetBase(unsigned capacity = 64);
    PtrSetBase(const PtrSetBase& other); // a set of the same entries
    PtrSetBase& operator=(const PtrSetBase& other);
    ~PtrSetBase();

    int add(void* pointer);      // 0, or -1 when already present
    void* remove(void* pointer); // the pointer, or null when absent
    bool contains(void* pointer) const;
    void* first();
    void* next();
    unsigned count() const { return m_table.count(); }

private:
    void copyFrom(const PtrSetBase& other);
    void destroyEntries();
    HashTable m_table;
};

// Typed view of a pointer set; the set never owns what it points to.
template <class T> class PtrSet : public PtrSetBase {
public:
    using PtrSetBase::PtrSetBase;
    int add(T* p) { return PtrSetBase::add(p); }
    T* remove(T* p) { return static_cast<T*>(PtrSetBase::remove(p)); }
    bool contains(T* p) const { return PtrSetBase::contains(p); }
    T* first() { return static_cast<T*>(PtrSetBase::first()); }
    T* next() { return static_cast<T*>(PtrSetBase::next()); }
};
