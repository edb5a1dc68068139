// The hash table engine, pointer sets, name keys and counted strings.
#include <adapterkit/countedstring.h>
#include <adapterkit/hashtable.h>
#include <adapterkit/ptrset.h>
#include <adapterkit/stringhash.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// An entry with a chosen hash, so that probe runs can be built on purpose.
class Fixed final : public HashEntry {
public:
    Fixed(std::uint32_t h, int id) : m_hash(h), m_id(id) {}
    std::uint32_t hash() const override { return m_hash; }
    // Only the id is compared, so entries with equal hashes and other ids stay distinct. The cast
    // is unchecked: a table holding these must hold nothing but Fixed entries.
    bool equals(const HashEntry& other) const override { return m_id == static_cast<const Fixed&>(other).m_id; }

private:
    std::uint32_t m_hash;
    int m_id;
};
} // namespace

TEST(HashTableTest, SizingAndGrowth)
{
    struct Case {
        unsigned capacity;
        unsigned slots;
    };
    // The slot count is the smallest power of two that is at least twice the capacity, and never
    // below 2: 100 asks for 200 and gets 256, 3 asks for 6 and gets 8.
    for (const Case c : {Case{0, 2}, Case{1, 2}, Case{64, 128}, Case{100, 256}, Case{3, 8}}) {
        HashTable t(c.capacity);
        EXPECT_EQ(t.slotCount(), c.slots) << c.capacity;
    }
    HashTable t(64);
    // The table keeps plain pointers, so each entry has its own allocation and its address
    // survives the growth of the vector.
    std::vector<std::unique_ptr<Fixed>> entries;
    for (int i = 0; i < 65; ++i) {
        entries.push_back(std::make_unique<Fixed>(static_cast<std::uint32_t>(i * 7919), i));
        t.insert(entries.back().get());
        // 64 entries fill half of the 128 slots and still fit; the 65th insert (i == 64) doubles
        // the table.
        EXPECT_EQ(t.slotCount(), i < 64 ? 128u : 256u) << i;
    }
    // Growing moves entries to new slots, so those inserted before it are looked up again.
    for (auto& e : entries)
        EXPECT_EQ(t.find(e.get()), e.get());
}

TEST(HashTableTest, EqualEntryAlreadyPresentWins)
{
    HashTable t(64);
    Fixed a(5, 1), sameAsA(5, 1);
    EXPECT_EQ(t.insert(&a), &a);
    // insert returns the entry the table holds, so a result other than the argument tells the
    // caller that its own entry was not taken.
    EXPECT_EQ(t.insert(&sameAsA), &a);
    EXPECT_EQ(t.count(), 1u);
}

TEST(HashTableTest, RemovalKeepsEveryOtherEntryOfTheRunReachable)
{
    // Equal hashes share a home slot and form one downward run; entries of
    // another home slot interleave with it after wrapping.
    HashTable t(64);
    std::vector<std::unique_ptr<Fixed>> entries;
    for (int i = 0; i < 6; ++i)
        entries.push_back(std::make_unique<Fixed>(42, i));
    for (int i = 6; i < 9; ++i)
        entries.push_back(std::make_unique<Fixed>(0, i)); // home slot 0: the run wraps to the top
    for (auto& e : entries)
        t.insert(e.get());
    // Entries leave from inside a run as well as from its start. A slot simply emptied there would
    // end the search for the entries placed beyond it.
    for (int removed : {2, 0, 7}) {
        EXPECT_EQ(t.remove(entries[static_cast<size_t>(removed)].get()), entries[static_cast<size_t>(removed)].get());
        // The entry is the search key of its own removal, so it is freed only afterwards. The null
        // pointer then marks it as gone for the loop below.
        entries[static_cast<size_t>(removed)].reset();
        for (auto& e : entries) {
            if (e) {
                EXPECT_EQ(t.find(e.get()), e.get());
            }
        }
    }
    EXPECT_EQ(t.count(), 6u);
    // It shares hash 42 with the run but has an unused id, so the search must pass the whole run
    // and still end.
    Fixed absent(42, 100);
    EXPECT_EQ(t.remove(&absent), nullptr);
    int seen = 0;
    // next takes no position, so the table itself holds the cursor and supports one walk at a
    // time.
    for (HashEntry* e = t.first(); e; e = t.next())
        ++seen;
    EXPECT_EQ(seen, 6);
}

TEST(PtrSetTest, AddRemoveAndDuplicates)
{
    int a = 0, b = 0;
    PtrSet<int> set(64);
    EXPECT_EQ(set.add(&a), 0);
    EXPECT_EQ(set.add(&a), -1);
    EXPECT_EQ(set.add(&b), 0);
    EXPECT_EQ(set.count(), 2u);
    PtrSet<int> copy(set);
    EXPECT_EQ(set.remove(&a), &a);
    EXPECT_EQ(set.remove(&a), nullptr);
    EXPECT_TRUE(copy.contains(&a));
    EXPECT_EQ(copy.count(), 2u);
}

TEST(StringHashTest, HashOfWordsAndLength)
{
    EXPECT_EQ(StringHash("").hash(), 0u);
    // "abcd": 4 ^ 0x64636261; "abcde": 5 ^ 0x64636261 ^ 0x65.
    EXPECT_EQ(StringHash("abcd").hash(), 4u ^ 0x64636261u);
    // The hash starts from the length and XORs in four-byte words, lowest byte first; the
    // left-over "e" goes in as 0x65.
    EXPECT_EQ(StringHash("abcde").hash(), 5u ^ 0x64636261u ^ 0x65u);
    EXPECT_NE(StringHash("abcd").hash(), StringHash("abcde").hash());
    EXPECT_TRUE(StringHash("Order").equals(StringHash("Order")));
    EXPECT_FALSE(StringHash("Order").equals(StringHash("order")));
}

TEST(StringHashMapTest, SetGetRemove)
{
    StringHashMap map(64);
    int one = 1, two = 2;
    map.setItem(StringHash("a"), &one);
    // A second key object with the same text reaches the same item, whose value is replaced.
    map.setItem(StringHash("a"), &two);
    EXPECT_EQ(map.count(), 1u);
    EXPECT_EQ(map.getItem(StringHash("a")), &two);
    EXPECT_EQ(map.removeItem(StringHash("a")), &two);
    EXPECT_FALSE(map.contains(StringHash("a")));
}

TEST(CountedStringTest, CopiesShareAndAppendSeparates)
{
    String a("hello");
    String b(a);
    EXPECT_TRUE(a.sharesWith(b));
    EXPECT_EQ(a.refCount(), 2);
    // b must leave the shared text before it is written to, or a would change too.
    b.append(" world", 6);
    b.append('!');
    EXPECT_FALSE(a.sharesWith(b));
    EXPECT_STREQ(a.c_str(), "hello");
    EXPECT_STREQ(b.c_str(), "hello world!");
    // Null and empty text share one representation, so appending to e1 must not show in e2.
    String e1(""), e2(nullptr);
    EXPECT_TRUE(e1.sharesWith(e2));
    e1.append("x", 1);
    EXPECT_STREQ(e1.c_str(), "x");
    EXPECT_STREQ(e2.c_str(), "");
    a = b;
    EXPECT_TRUE(a.sharesWith(b));
}
