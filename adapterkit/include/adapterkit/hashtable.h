// The kit's open-addressing hash table: entries hash and compare themselves;
// the table keeps at most half its slots filled, probes downward from a
// multiplicative home slot and removes without tombstones.
#pragma once

#include <adapterkit/adapterkit_export.h>

#include <cstdint>

class ADAPTERKIT_EXPORT HashEntry {
public:
    virtual ~HashEntry();
    virtual std::uint32_t hash() const = 0;
    virtual bool equals(const HashEntry& other) const = 0;
};

class ADAPTERKIT_EXPORT HashTable {
public:
    explicit HashTable(unsigned capacity = 64);
    HashTable(const HashTable& other); // shares the entries
    HashTable& operator=(const HashTable& other);
    ~HashTable(); // entries are not destroyed

    // The entry now in the table: an equal entry already present wins.
    HashEntry* insert(HashEntry* entry);
    HashEntry* remove(const HashEntry* entry); // the removed entry or null
    HashEntry* find(const HashEntry* entry) const;
    HashEntry* first();
    HashEntry* next();
    void clear();
    unsigned count() const { return m_count; }
    unsigned slotCount() const { return m_slotCount; }

private:
    unsigned homeSlot(const HashEntry* entry) const;
    unsigned probe(const HashEntry* entry) const; // slot of the equal entry or the empty slot
    void resize(unsigned capacity);

    unsigned m_count = 0;
    unsigned m_bits = 0;
    unsigned m_mask = 0;
    HashEntry** m_slots = nullptr;
    unsigned m_slotCount = 0;
    unsigned m_cursor = 0;
};
