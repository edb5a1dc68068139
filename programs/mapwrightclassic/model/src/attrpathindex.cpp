#include <mapwrightclassicmodel/attrpathindex.h>

#include <afx/cstring.h>

#include <cstring>

namespace mapwrightclassic {

namespace {

// A path as the archive's texts end: at the first NUL byte.
std::string_view Plain(std::string_view path)
{
    const void* pNul = path.empty() ? nullptr : std::memchr(path.data(), '\0', path.size());
    return pNul ? path.substr(0, static_cast<size_t>(static_cast<const char*>(pNul) - path.data())) : path;
}

std::string_view ViewOf(const CString& text)
{
    return {text.GetString(), static_cast<size_t>(text.GetLength())};
}

// The hash of a path up to its first NUL byte, and the path cut there.
// Eight bytes a step: the paths of one slot share their first bytes and
// differ late, so every byte counts, but a path of some twenty bytes is
// three steps rather than twenty. The last step takes the last eight bytes,
// overlapping the step before (the length is in the hash), so that every
// load is one whole word; a path under eight bytes is taken in two halves
// the same way, or byte by byte under four. The words show whether the path
// holds a NUL byte, so that no path needs a search of its own for one.
uint32_t PlainHash(std::string_view& path)
{
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    constexpr uint64_t kMix = 0xFF51AFD7ED558CCDull;
    const char* p = path.data();
    const size_t n = path.size();
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    uint64_t zeros = 0;
    uint64_t w = 0;
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8) {
            std::memcpy(&w, p + i, 8);
            zeros |= (w - kOnes) & ~w;
            h = (h ^ w) * kMix;
            h ^= h >> 32;
        }
        std::memcpy(&w, p + n - 8, 8);
        zeros |= (w - kOnes) & ~w;
    } else if (n >= 4) {
        uint32_t lo = 0;
        uint32_t hi = 0;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + n - 4, 4);
        w = lo | static_cast<uint64_t>(hi) << 32;
        zeros |= (w - kOnes) & ~w;
    } else {
        for (size_t i = 0; i < n; ++i)
            w |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
        const uint64_t filled = w | ~uint64_t{0} << (8 * n); // bytes past the path are not NUL bytes of it
        zeros |= (filled - kOnes) & ~filled;
    }
    if ((zeros & kHighs) != 0) {
        path = Plain(path);
        return PlainHash(path);
    }
    h = (h ^ w) * kMix;
    h ^= h >> 32;
    h *= 0xC4CEB9FE1A85EC53ull;
    return static_cast<uint32_t>(h ^ (h >> 29));
}

// Whether n bytes at a and b are the same: a word at a time (the first
// and last words overlapping), where a call of memcmp cost more than the
// comparison of a path of some twenty bytes.
bool SameBytes(const char* a, const char* b, size_t n)
{
    if (n < 8)
        return std::memcmp(a, b, n) == 0;
    uint64_t x = 0;
    uint64_t y = 0;
    for (size_t i = 0; i + 8 < n; i += 8) {
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y)
            return false;
    }
    std::memcpy(&x, a + n - 8, 8);
    std::memcpy(&y, b + n - 8, 8);
    return x == y;
}

} // namespace

void AttrPathIndex::Reserve(size_t nPaths, size_t nBytes)
{
    m_keys.reserve(m_keys.size() + nBytes);
    m_entries.reserve(m_entries.size() + nPaths);
    size_t nSlots = 16;
    while (nSlots < 2 * (m_entries.size() + nPaths))
        nSlots *= 2;
    if (nSlots > m_slots.size())
        Rehash(nSlots);
}

size_t AttrPathIndex::SlotOf(std::string_view path, uint32_t hash) const
{
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.entry == 0)
            return i;
        if (slot.hash != hash)
            continue;
        const Entry& e = m_entries[slot.entry - 1];
        if (e.length == path.size() && SameBytes(m_keys.data() + e.offset, path.data(), path.size()))
            return i;
    }
}

void AttrPathIndex::Rehash(size_t nSlots)
{
    m_slots.assign(nSlots, Slot{0, 0});
    const size_t mask = nSlots - 1;
    for (size_t n = 0; n < m_entries.size(); ++n) {
        size_t i = m_entries[n].hash & mask;
        while (m_slots[i].entry != 0)
            i = (i + 1) & mask;
        m_slots[i] = {m_entries[n].hash, static_cast<uint32_t>(n + 1)};
    }
}

void AttrPathIndex::Add(std::string_view path, CObjMapBODefAttr* pAttr)
{
    const uint32_t hash = PlainHash(path);
    // At most half the slots taken, so that a probe ends soon.
    if (2 * (m_entries.size() + 1) > m_slots.size())
        Rehash(m_slots.empty() ? 16 : 2 * m_slots.size());
    const size_t i = SlotOf(path, hash);
    if (m_slots[i].entry != 0) {
        m_entries[m_slots[i].entry - 1].pAttr = pAttr;
        return;
    }
    m_entries.push_back({m_keys.size(), path.size(), hash, pAttr});
    m_keys.append(path.data(), path.size());
    m_slots[i] = {hash, static_cast<uint32_t>(m_entries.size())};
}

void AttrPathIndex::Add(const CString& path, CObjMapBODefAttr* pAttr)
{
    Add(ViewOf(path), pAttr);
}

CObjMapBODefAttr* AttrPathIndex::Find(std::string_view path) const
{
    if (m_slots.empty())
        return nullptr;
    const uint32_t hash = PlainHash(path);
    const uint32_t n = m_slots[SlotOf(path, hash)].entry;
    return n != 0 ? m_entries[n - 1].pAttr : nullptr;
}

CObjMapBODefAttr* AttrPathIndex::Find(const CString& path) const
{
    return Find(ViewOf(path));
}

} // namespace mapwrightclassic
