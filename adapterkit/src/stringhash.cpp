#include <adapterkit/stringhash.h>

#include <cstring>
#include <memory>

std::uint32_t StringHash::hashOf(const char* text, int length)
{
    std::uint32_t h = static_cast<std::uint32_t>(length);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    int i = 0;
    for (; i + 4 <= length; i += 4)
        h ^= bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16) | (static_cast<std::uint32_t>(bytes[i + 3]) << 24);
    std::uint32_t tail = 0;
    for (int shift = 0; i < length; ++i, shift += 8)
        tail |= static_cast<std::uint32_t>(bytes[i]) << shift;
    return h ^ tail;
}

std::uint32_t StringHash::hash() const
{
    return hashOf(m_text.c_str(), m_text.length());
}

bool StringHash::equals(const HashEntry& other) const
{
    return m_text == static_cast<const StringHash&>(other).m_text;
}

namespace {
// A map entry hashes and compares as its key.
class MapEntry final : public HashEntry {
public:
    MapEntry(const StringHash& k, void* v) : key(k), value(v) {}
    std::uint32_t hash() const override { return key.hash(); }
    bool equals(const HashEntry& other) const override { return key.equals(static_cast<const MapEntry&>(other).key); }
    StringHash key;
    void* value;
};
} // namespace

StringHashMap::StringHashMap(unsigned capacity) : m_table(capacity) {}

StringHashMap::~StringHashMap()
{
    clear();
}

void StringHashMap::clear()
{
    for (HashEntry* e = m_table.first(); e; e = m_table.next())
        delete e;
    m_table.clear();
}

void StringHashMap::setItem(const StringHash& key, void* value)
{
    auto entry = std::make_unique<MapEntry>(key, value);
    HashEntry* present = m_table.insert(entry.get());
    if (present == entry.get())
        entry.release();
    else
        static_cast<MapEntry*>(present)->value = value;
}

void* StringHashMap::getItem(const StringHash& key) const
{
    const MapEntry probe(key, nullptr);
    HashEntry* e = m_table.find(&probe);
    return e ? static_cast<MapEntry*>(e)->value : nullptr;
}

void* StringHashMap::removeItem(const StringHash& key)
{
    const MapEntry probe(key, nullptr);
    std::unique_ptr<HashEntry> removed(m_table.remove(&probe));
    return removed ? static_cast<MapEntry*>(removed.get())->value : nullptr;
}

bool StringHashMap::contains(const StringHash& key) const
{
    const MapEntry probe(key, nullptr);
    return m_table.find(&probe) != nullptr;
}

void* StringHashMap::firstValue()
{
    HashEntry* e = m_table.first();
    return e ? static_cast<MapEntry*>(e)->value : nullptr;
}

void* StringHashMap::nextValue()
{
    HashEntry* e = m_table.next();
    return e ? static_cast<MapEntry*>(e)->value : nullptr;
}
