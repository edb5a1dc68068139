/*
 * Keeps a set of raw pointers in a hash table by wrapping each one in a small entry. The set owns
 * the wrappers and never the objects pointed to. Lookups build a temporary wrapper on the stack as
 * the key, and first and next share the table's single walk position.
 */
#include <adapterkit/ptrset.h>

#include <cstdint>
#include <memory>

namespace {
class PtrEntry final : public HashEntry {
public:
    explicit PtrEntry(void* p) : pointer(p) {}
    std::uint32_t hash() const override
    {
        // Drops the two low bits, which are zero in pointers aligned to four: 0x1004 gives 0x401.
        // Collisions do no harm, since equals compares the whole pointer.
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer) >> 2);
    }
    bool equals(const HashEntry& other) const override
    {
        return pointer == static_cast<const PtrEntry&>(other).pointer;
    }
    void* pointer;
};
} // namespace

PtrSetBase::PtrSetBase(unsigned capacity) : m_table(capacity) {}

PtrSetBase::PtrSetBase(const PtrSetBase& other) : m_table(other.m_table.slotCount() / 2)
{
    copyFrom(other);
}

PtrSetBase& PtrSetBase::operator=(const PtrSetBase& other)
{
    if (this != &other) {
        destroyEntries();
        copyFrom(other);
    }
    return *this;
}

PtrSetBase::~PtrSetBase()
{
    destroyEntries();
}

// Entries are the set's own wrappers, so a copy wraps the same pointers anew.
void PtrSetBase::copyFrom(const PtrSetBase& other)
{
    // Walks a copy of the table, so the walk position of the const source stays put.
    HashTable walk(other.m_table);
    for (HashEntry* e = walk.first(); e; e = walk.next())
        add(static_cast<PtrEntry*>(e)->pointer);
}

void PtrSetBase::destroyEntries()
{
    for (HashEntry* e = m_table.first(); e; e = m_table.next())
        delete e;
    m_table.clear();
}

int PtrSetBase::add(void* pointer)
{
    auto entry = std::make_unique<PtrEntry>(pointer);
    // For a duplicate, insert gives back another entry; the unique_ptr then deletes the new
    // wrapper.
    if (m_table.insert(entry.get()) != entry.get())
        return -1;
    entry.release();
    return 0;
}

void* PtrSetBase::remove(void* pointer)
{
    const PtrEntry key(pointer);
    HashEntry* removed = m_table.remove(&key);
    if (!removed)
        return nullptr;
    delete removed;
    return pointer;
}

bool PtrSetBase::contains(void* pointer) const
{
    const PtrEntry key(pointer);
    return m_table.find(&key) != nullptr;
}

void* PtrSetBase::first()
{
    HashEntry* e = m_table.first();
    return e ? static_cast<PtrEntry*>(e)->pointer : nullptr;
}

void* PtrSetBase::next()
{
    HashEntry* e = m_table.next();
    return e ? static_cast<PtrEntry*>(e)->pointer : nullptr;
}
