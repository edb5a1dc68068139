#include <adapterkit/hashtable.h>

#include <algorithm>

HashEntry::~HashEntry() = default;

namespace {
// b = binary digits of n, plus one when n is not a power of two (n 0 counts as 1).
unsigned BitsFor(unsigned n)
{
    if (n == 0)
        n = 1;
    unsigned bits = 0;
    for (unsigned v = n; v; v >>= 1)
        ++bits;
    if ((n & (n - 1)) != 0)
        ++bits;
    return bits;
}
} // namespace

HashTable::HashTable(unsigned capacity)
{
    m_bits = BitsFor(capacity);
    m_slotCount = 1u << m_bits;
    m_mask = m_slotCount - 1;
    m_slots = new HashEntry*[m_slotCount]();
}

HashTable::HashTable(const HashTable& other)
    : m_count(other.m_count),
      m_bits(other.m_bits),
      m_mask(other.m_mask),
      m_slots(new HashEntry*[other.m_slotCount]),
      m_slotCount(other.m_slotCount),
      m_cursor(other.m_cursor)
{
    std::copy(other.m_slots, other.m_slots + m_slotCount, m_slots);
}

HashTable& HashTable::operator=(const HashTable& other)
{
    if (this != &other) {
        HashEntry** slots = new HashEntry*[other.m_slotCount];
        std::copy(other.m_slots, other.m_slots + other.m_slotCount, slots);
        delete[] m_slots;
        m_slots = slots;
        m_count = other.m_count;
        m_bits = other.m_bits;
        m_mask = other.m_mask;
        m_slotCount = other.m_slotCount;
        m_cursor = other.m_cursor;
    }
    return *this;
}

HashTable::~HashTable()
{
    delete[] m_slots;
}

unsigned HashTable::homeSlot(const HashEntry* entry) const
{
    const std::uint32_t product = entry->hash() * 0x9E3779B9u;
    return static_cast<unsigned>(product >> (32 - m_bits)) & m_mask;
}

unsigned HashTable::probe(const HashEntry* entry) const
{
    unsigned slot = homeSlot(entry);
    while (m_slots[slot] && !m_slots[slot]->equals(*entry))
        slot = (slot - 1) & m_mask;
    return slot;
}

void HashTable::resize(unsigned capacity)
{
    HashEntry** old = m_slots;
    const unsigned oldCount = m_slotCount;
    m_bits = BitsFor(capacity);
    m_slotCount = 1u << m_bits;
    m_mask = m_slotCount - 1;
    m_slots = new HashEntry*[m_slotCount]();
    for (unsigned i = 0; i < oldCount; ++i) {
        if (old[i])
            m_slots[probe(old[i])] = old[i];
    }
    delete[] old;
}

HashEntry* HashTable::insert(HashEntry* entry)
{
    if (!entry)
        return nullptr;
    const unsigned slot = probe(entry);
    if (m_slots[slot])
        return m_slots[slot];
    m_slots[slot] = entry;
    ++m_count;
    if (m_count > m_slotCount / 2)
        resize(m_slotCount);
    return entry;
}

HashEntry* HashTable::find(const HashEntry* entry) const
{
    if (!entry)
        return nullptr;
    return m_slots[probe(entry)];
}

HashEntry* HashTable::remove(const HashEntry* entry)
{
    if (!entry)
        return nullptr;
    unsigned empty = probe(entry);
    HashEntry* removed = m_slots[empty];
    if (!removed)
        return nullptr;
    m_slots[empty] = nullptr;
    // Close the gap: an entry further down the run moves up unless its home
    // slot lies cyclically within the downward run from the gap to it.
    for (unsigned j = (empty - 1) & m_mask; m_slots[j]; j = (j - 1) & m_mask) {
        const unsigned home = homeSlot(m_slots[j]);
        const bool stays = (j < empty) ? (home < empty && home >= j) : (home < empty || home >= j);
        if (!stays) {
            m_slots[empty] = m_slots[j];
            m_slots[j] = nullptr;
            empty = j;
        }
    }
    --m_count;
    return removed;
}

HashEntry* HashTable::first()
{
    m_cursor = 0;
    for (; m_cursor < m_slotCount; ++m_cursor) {
        if (m_slots[m_cursor])
            return m_slots[m_cursor];
    }
    return nullptr;
}

HashEntry* HashTable::next()
{
    while (m_cursor < m_slotCount) {
        ++m_cursor;
        if (m_cursor < m_slotCount && m_slots[m_cursor])
            return m_slots[m_cursor];
    }
    return nullptr;
}

void HashTable::clear()
{
    std::fill(m_slots, m_slots + m_slotCount, nullptr);
    m_count = 0;
}
