// Maps: lookup and update, and the iteration order, which callers depend on
// (arrays are rebuilt in a string map's order). The orders below are worked
// out by hand from the string hash h = h * 33 + byte (bytes as signed char)
// and the bucket h % 17.
#include <afx/afx.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

template <class MAP> std::vector<std::string> Keys(const MAP& map)
{
    std::vector<std::string> keys;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        CString key;
        typename MAP::BASE_VALUE value{};
        map.GetNextAssoc(pos, key, value);
        keys.emplace_back(key.GetString());
    }
    return keys;
}

} // namespace

TEST(Map, StringMapIteratesInBucketOrderNewestFirstWithinABucket)
{
    // Buckets: "a" 97 -> 12, "b" 13, "c" 14, "f" 102 -> 0, "g" 1,
    // "r" 114 -> 12 (after "a", so before it), "ab" 97*33+98 = 3299 -> 1,
    // UTF-8 "e acute" C3 A9: -61*33-87 = -2100 -> 2^32-2100 -> 9.
    CMapStringToPtr map;
    for (const char* key : {"a", "b", "c", "f", "g", "r", "ab", "\xC3\xA9"})
        map.SetAt(key, nullptr);
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"f", "ab", "g", "\xC3\xA9", "r", "a", "b", "c"}));
}

TEST(Map, HashTableSizeChangesTheOrder)
{
    // With 7 buckets: "a" 97 -> 6, "b" 98 -> 0, "c" 99 -> 1.
    CMapStringToString map;
    map.InitHashTable(7);
    map.SetAt("a", "1");
    map.SetAt("b", "2");
    map.SetAt("c", "3");
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(map.GetHashTableSize(), 7u);
}

TEST(Map, NumberKeysHashByValueShiftedRightByFour)
{
    // Buckets (key >> 4) % 17: 0x10 -> 1, 0x20 -> 2, 0x11 -> 1 (newer, first), 0x120 -> 18 % 17 = 1.
    CMapWordToPtr map;
    for (WORD key : {WORD(0x10), WORD(0x20), WORD(0x11), WORD(0x120)})
        map.SetAt(key, nullptr);
    std::vector<WORD> keys;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
        WORD key = 0;
        void* value = nullptr;
        map.GetNextAssoc(pos, key, value);
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<WORD>{0x120, 0x11, 0x10, 0x20}));
}

TEST(Map, LookupSetAtAndCaseSensitiveKeys)
{
    CMap<CString, const char*, int, int> map;
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    map.SetAt("Port", 1);
    map["port"] = 2;
    map["Port"] += 10;
    int value = -1;
    ASSERT_TRUE(map.Lookup("Port", value));
    EXPECT_EQ(value, 11);
    ASSERT_TRUE(map.Lookup(CString("port"), value));
    EXPECT_EQ(value, 2);
    value = -1;
    EXPECT_FALSE(map.Lookup("PORT", value));
    EXPECT_EQ(value, -1);     // untouched when missing
    EXPECT_EQ(map["new"], 0); // operator[] adds a zero value
    EXPECT_EQ(map.GetCount(), 3);
}

TEST(Map, RemovingTheKeyJustReturnedKeepsTheWalkGoing)
{
    CMapStringToString map;
    for (const char* key : {"a", "r", "b", "c", "f"})
        map.SetAt(key, key);
    int visited = 0;
    for (POSITION pos = map.GetStartPosition(); pos != nullptr && visited < 10; ++visited) {
        CString key;
        CString value;
        map.GetNextAssoc(pos, key, value);
        EXPECT_EQ(key, value);
        EXPECT_TRUE(map.RemoveKey(key));
    }
    EXPECT_EQ(visited, 5);
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_FALSE(map.RemoveKey("a"));
}

TEST(Map, RemoveAllKeepsTheTableSizeAndTheMapUsable)
{
    CMapStringToPtr map;
    map.InitHashTable(7);
    map.SetAt("a", &map);
    map.RemoveAll();
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_EQ(map.GetHashTableSize(), 7u);
    map.SetAt("a", nullptr);
    map.SetAt("b", nullptr);
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"b", "a"}));
}

TEST(Map, DeleteValuesAndRemoveAllDeletesEachValueOnceAndEmptiesTheMap)
{
    struct Counted {
        explicit Counted(int& nDeleted) : m_nDeleted(nDeleted) {}
        ~Counted() { ++m_nDeleted; }
        int& m_nDeleted;
    };
    for (int nValues : {0, 1, 20}) {
        SCOPED_TRACE(nValues);
        int nDeleted = 0;
        CMapStringToPtr map;
        for (int i = 0; i < nValues; ++i)
            map.SetAt(CString(std::to_string(i).c_str()), new Counted(nDeleted));
        map.SetAt("null", nullptr);
        DeleteValuesAndRemoveAll<Counted>(map);
        EXPECT_EQ(nDeleted, nValues);
        EXPECT_EQ(map.GetCount(), 0);
        map.SetAt("again", nullptr);
        EXPECT_EQ(map.GetCount(), 1);
    }
}

TEST(Map, TypedPointerMapReadsAndWritesTypedValues)
{
    CStringArray names;
    CStringArray other;
    CTypedPtrMap<CMapStringToOb, CString, CStringArray*> map;
    map["names"] = &names;
    map.SetAt("other", &other);
    CStringArray* p = nullptr;
    ASSERT_TRUE(map.Lookup("names", p));
    EXPECT_EQ(p, &names);
    EXPECT_FALSE(map.Lookup("missing", p));
    EXPECT_EQ(p, &names); // untouched when missing
    map["names"] = map["other"];
    ASSERT_TRUE(map.Lookup("names", p));
    EXPECT_EQ(p, &other);
}
