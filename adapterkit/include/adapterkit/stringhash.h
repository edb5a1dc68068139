// StringHash: a name key (XOR hash of 32-bit little-endian words) and the
// name-keyed maps built on it. The maps own their entries and keys, never
// the values.
#pragma once

#include <adapterkit/countedstring.h>
#include <adapterkit/hashtable.h>

class ADAPTERKIT_EXPORT StringHash : public HashEntry {
public:
    StringHash() = default;
    explicit StringHash(const char* text) : m_text(text) {}
    explicit StringHash(const String& text) : m_text(text) {}
    std::uint32_t hash() const override;
    bool equals(const HashEntry& other) const override;
    const String& getString() const { return m_text; }
    static std::uint32_t hashOf(const char* text, int length);

private:
    String m_text;
};

class ADAPTERKIT_EXPORT StringHashMap {
public:
    explicit StringHashMap(unsigned capacity = 64);
    StringHashMap(const StringHashMap&) = delete;
    StringHashMap& operator=(const StringHashMap&) = delete;
    ~StringHashMap(); // destroys entries and keys, not values

    void setItem(const StringHash& key, void* value); // replaces or inserts
    void* getItem(const StringHash& key) const;
    void* removeItem(const StringHash& key); // the removed value or null
    bool contains(const StringHash& key) const;
    void* firstValue();
    void* nextValue();
    unsigned count() const { return m_table.count(); }
    void clear(); // removes every entry; values are untouched

private:
    HashTable m_table;
};
