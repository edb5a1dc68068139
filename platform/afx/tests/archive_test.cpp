// Archives: the exact bytes of strings, counts and objects (checked against
// fixtures written by hand), round trips, and damaged input.
#include "archivebytes.h"

#include <afx/afx.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Bytes = std::vector<BYTE>;

// The fixtures below spell out this class byte by byte: a ten-letter name and two LONGs, eight
// bytes in all. Changing the name, the fields or the schema means changing them too.
class CTestPoint : public CObject {
    DECLARE_SERIAL(CTestPoint)
public:
    CTestPoint() = default;
    CTestPoint(LONG x, LONG y) : m_x(x), m_y(y) {}
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_x << m_y;
        else
            ar >> m_x >> m_y;
    }
    LONG m_x = 0;
    LONG m_y = 0;
};
IMPLEMENT_SERIAL(CTestPoint, CObject, 1)

// Schema 2, and able to read objects written with an older schema.
class CVersioned : public CObject {
    DECLARE_SERIAL(CVersioned)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_name << m_nLevel;
            return;
        }
        m_nSchemaSeen = ar.GetObjectSchema();
        ar >> m_name;
        // An object of schema 1 has no level bytes, so reading them would run into whatever
        // follows. m_nLevel then keeps its initial 5, which the test looks for.
        if (m_nSchemaSeen >= 2)
            ar >> m_nLevel;
    }
    CString m_name;
    LONG m_nLevel = 5;
    UINT m_nSchemaSeen = 0;
};
// VERSIONABLE_SCHEMA lets an object with an older schema number through to Serialize, which then
// has to branch on that number itself.
IMPLEMENT_SERIAL(CVersioned, CObject, VERSIONABLE_SCHEMA | 2)

// A node that refers to itself, to check that back-references made while
// the object is still being read resolve to it.
class CSelfRef : public CObject {
    DECLARE_SERIAL(CSelfRef)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_pSelf;
        } else {
            CObject* p = nullptr;
            // The reference is read as a plain CObject pointer. The cast holds because the test
            // stores nothing but a CSelfRef here.
            ar >> p;
            m_pSelf = static_cast<CSelfRef*>(p);
        }
    }
    CSelfRef* m_pSelf = nullptr;
};
IMPLEMENT_SERIAL(CSelfRef, CObject, 1)

// Counts its live instances, to see what a failed load leaves behind; holds
// (without owning) one other object.
class CCounted : public CObject {
    DECLARE_SERIAL(CCounted)
public:
    // Objects on the stack count as well, so the expected numbers below include the test's own
    // locals.
    CCounted() { ++s_nLive; }
    ~CCounted() override { --s_nLive; }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_pOther << m_nValue;
        else
            ar >> m_pOther >> m_nValue;
    }
    CObject* m_pOther = nullptr;
    LONG m_nValue = 0;
    static inline int s_nLive = 0;
};
IMPLEMENT_SERIAL(CCounted, CObject, 1)

// Bytes written by a storing archive on a memory file.
template <class F> Bytes Store(F write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        // The archive is buffered, so it has to be closed before the file's length is taken;
        // otherwise the last bytes would be missing.
        ar.Close();
    }
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// A loading archive over a copy of the bytes.
class Loader {
public:
    explicit Loader(const Bytes& bytes)
        : m_bytes(bytes),
          m_file(m_bytes.data(), static_cast<UINT>(m_bytes.size())),
          m_ar(&m_file, CArchive::load)
    {}
    CArchive& ar() { return m_ar; }

private:
    // The order of these members matters: the file points into the bytes and the archive points to
    // the file. They are built in this order and destroyed in reverse, so the archive goes first.
    // The private copy of the bytes lets callers pass a temporary.
    Bytes m_bytes;
    CMemFile m_file;
    CArchive m_ar;
};

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Gives the bare characters, without length or terminator; fixtures write the length in front
// themselves.
Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// The archive exception's cause thrown by f, or -1.
template <class F> int ArchiveCause(F f)
{
    try {
        f();
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        // MFC exceptions are thrown as pointers, and the handler that ends one has to call Delete.
        // Exceptions of other types pass through and fail the test.
        e->Delete();
        return cause;
    }
    return -1;
}

} // namespace

TEST(Archive, StringLengthPrefixes)
{
    struct Case {
        int nLength;
        Bytes prefix;
    };
    // Three forms, with their edges: one byte up to 254; 0xFF and a WORD up to 0xFFFD; 0xFF,
    // 0xFFFF and a DWORD from 0xFFFE. The length 300 is 0x012C, so its bytes are FF 2C 01. 255
    // already needs the second form because the byte 0xFF is the mark for it.
    const Case cases[] = {
        {0, {0x00}},
        {3, {0x03}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {300, {0xFF, 0x2C, 0x01}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        // 0xFFFE as a WORD would read as the wide-text marker: the DWORD form is used.
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        const CString text('q', c.nLength);
        const Bytes bytes = Store([&](CArchive& ar) { ar << text; });
        const Bytes expected = Concat({c.prefix, Bytes(static_cast<size_t>(c.nLength), 'q')});
        EXPECT_EQ(bytes, expected) << "length " << c.nLength;

        Loader in(bytes);
        CString back;
        in.ar() >> back;
        EXPECT_EQ(back.GetLength(), c.nLength);
        EXPECT_EQ(back, text);
    }
}

TEST(Archive, HandWrittenStringsRead)
{
    // FF FE FF marks wide text, and a length in the usual form follows. That length counts UTF-16
    // units, not bytes: 2 stands for the four bytes of "hi".
    Loader in(Concat({{0x03},
                      Text("abc"),
                      {0xFF, 0x2C, 0x01},
                      Bytes(300, 'z'),
                      {0xFF, 0xFE, 0xFF, 0x02, 'h', 0x00, 'i', 0x00}})); // wide text "hi"
    CString abc;
    CString longText;
    CString wide;
    in.ar() >> abc >> longText >> wide;
    EXPECT_EQ(abc, "abc");
    EXPECT_EQ(longText, CString('z', 300));
    EXPECT_EQ(wide, "hi");
}

TEST(Archive, NumbersAreLittleEndian)
{
    const Bytes bytes = Store([](CArchive& ar) {
        ar << BYTE(0x01) << WORD(0x0302) << DWORD(0x07060504) << LONG(-2) << LONGLONG(0x0F0E0D0C0B0A0908) << 1.0f
           << true;
    });
    // -2 is stored as FE FF FF FF, and 1.0f, whose bits are 0x3F800000, as 00 00 80 3F. The bool
    // takes one byte, for 1 + 2 + 4 + 4 + 8 + 4 + 1 = 24 bytes.
    const Bytes expected = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xFE, 0xFF, 0xFF, 0xFF, 0x08,
                            0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x00, 0x00, 0x80, 0x3F, 0x01};
    EXPECT_EQ(bytes, expected);

    Loader in(bytes);
    BYTE b = 0;
    WORD w = 0;
    DWORD dw = 0;
    LONG l = 0;
    LONGLONG ll = 0;
    float f = 0;
    bool flag = false;
    in.ar() >> b >> w >> dw >> l >> ll >> f >> flag;
    EXPECT_EQ(b, 0x01);
    EXPECT_EQ(w, 0x0302);
    EXPECT_EQ(dw, 0x07060504u);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(ll, 0x0F0E0D0C0B0A0908);
    EXPECT_EQ(f, 1.0f);
    EXPECT_TRUE(flag);
}

// Numbers and texts at every offset of a small buffer, each of them in turn
// split by its end: the bytes written are the format's (built by hand), and
// reading them back through the same small buffer gives every value again.
TEST(Archive, NumbersAndTextsAcrossEveryPlaceOfTheBufferEnd)
{
    struct Values {
        BYTE b;
        WORD w;
        DWORD dw;
        ULONGLONG qw;
        std::string text;
    };
    std::vector<Values> values;
    archivebytes::Builder expected;
    // The four numbers take 15 bytes and the text adds its length prefix and up to 22 characters.
    // Record sizes therefore vary, and the records start at shifting offsets relative to the
    // 16-byte buffer.
    for (unsigned i = 0; i < 70; ++i) {
        Values v{static_cast<BYTE>(i), static_cast<WORD>(0x0102 * i), 0x01020304u * i, 0x0102030405060708ull * i,
                 std::string(i % 23, static_cast<char>('a' + i % 26))};
        if (i % 9 == 0)
            v.text.assign(300, 'z'); // a WORD length after 0xFF
        // The expected bytes come from the builder and not from a CArchive, so an error made alike
        // in storing and loading would still show up.
        expected.u8(v.b).u16(v.w).u32(v.dw).u64(v.qw).str(v.text);
        values.push_back(v);
    }
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store, 16);
        for (const Values& v : values)
            ar << v.b << v.w << v.dw << v.qw << CString(v.text);
        ar.Close();
    }
    Bytes written(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(written.data(), static_cast<UINT>(written.size()));
    ASSERT_EQ(written, expected.bytes());

    Bytes bytes = expected.bytes();
    CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&in, CArchive::load, 16);
    for (size_t i = 0; i < values.size(); ++i) {
        Values back{};
        CString text;
        ar >> back.b >> back.w >> back.dw >> back.qw >> text;
        ASSERT_EQ(back.b, values[i].b) << i;
        ASSERT_EQ(back.w, values[i].w) << i;
        ASSERT_EQ(back.dw, values[i].dw) << i;
        ASSERT_EQ(back.qw, values[i].qw) << i;
        ASSERT_EQ(std::string(text.GetString()), values[i].text) << i;
    }
    // One more byte must not be there: this shows that the reads above used up the input exactly.
    BYTE past = 0;
    EXPECT_EQ(ArchiveCause([&] { ar >> past; }), CArchiveException::endOfFile);
}

TEST(Archive, CountForms)
{
    struct Case {
        DWORD_PTR nCount;
        Bytes bytes;
    };
    // Counts below 0xFFFF are a plain WORD. 0xFFFF itself is the mark for the long form, so it has
    // to be written as the mark followed by a DWORD; 0x12345 becomes FF FF 45 23 01 00.
    const Case cases[] = {
        {0, {0x00, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x12345, {0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteCount(c.nCount); }), c.bytes) << c.nCount;
        Loader in(c.bytes);
        EXPECT_EQ(in.ar().ReadCount(), c.nCount);
    }
}

// Two points of the same class, the first written again, then a null:
// new class tag, schema 1, name; the second point names class index 1;
// the repeat refers to object index 2 (the class took index 1).
const Bytes kPointsFixture = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00},
                                     Text("CTestPoint"),
                                     {0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00},
                                     {0x01, 0x80, 0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00},
                                     {0x02, 0x00},
                                     {0x00, 0x00}});

TEST(Archive, ObjectsWriteClassTagsAndBackReferences)
{
    CTestPoint first(1, 2);
    CTestPoint second(3, 4);
    const Bytes bytes =
        Store([&](CArchive& ar) { ar << &first << &second << &first << static_cast<CObject*>(nullptr); });
    EXPECT_EQ(bytes, kPointsFixture);
}

// WriteNewObject writes what WriteObject writes of an object met for the
// first time and takes the index it would take, so the objects after it
// keep theirs (the second point's repeat refers to index 3); the object
// itself is not entered, so a later WriteObject writes it whole again.
TEST(Archive, NewObjectIsWrittenAsAFirstWriteObjectWithoutAnEntry)
{
    CTestPoint first(1, 2);
    CTestPoint second(3, 4);
    const Bytes bytes = Store([&](CArchive& ar) {
        // The class takes index 1 and this object index 2, although its address is not remembered.
        // The second point then gets 3, which is what its repeat refers to.
        ar.WriteNewObject(&first);
        ar << &second << &second << &first;
    });
    const Bytes fixture = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00},
                                  Text("CTestPoint"),
                                  {0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00},
                                  {0x01, 0x80, 0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00},
                                  {0x03, 0x00},
                                  {0x01, 0x80, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00}});
    EXPECT_EQ(bytes, fixture);

    Loader in(fixture);
    CObject* p[4] = {};
    for (CObject*& q : p)
        in.ar() >> q;
    // p[2] is left out because it is the same object as p[1]; a second owner would delete it
    // twice.
    std::unique_ptr<CObject> own[] = {std::unique_ptr<CObject>(p[0]), std::unique_ptr<CObject>(p[1]),
                                      std::unique_ptr<CObject>(p[3])};
    EXPECT_EQ(p[2], p[1]);
    EXPECT_EQ(static_cast<CTestPoint*>(p[3])->m_x, 1);
}

TEST(Archive, ObjectsReadFromHandWrittenBytes)
{
    Loader in(kPointsFixture);
    CTestPoint* pFirst = nullptr;
    CTestPoint* pSecond = nullptr;
    CTestPoint* pRepeat = nullptr;
    CTestPoint placeholder;
    CObject* pNull = &placeholder; // must be overwritten with null
    in.ar() >> pFirst >> pSecond >> pRepeat >> pNull;
    // Only the first two pointers get owners: pRepeat refers to the first point again, and pNull
    // must end up null.
    std::unique_ptr<CTestPoint> own1(pFirst);
    std::unique_ptr<CTestPoint> own2(pSecond);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(pFirst->m_x, 1);
    EXPECT_EQ(pFirst->m_y, 2);
    EXPECT_EQ(pSecond->m_x, 3);
    EXPECT_EQ(pSecond->m_y, 4);
    EXPECT_EQ(pRepeat, pFirst);
    EXPECT_EQ(pNull, nullptr);
}

TEST(Archive, ObjectArrayRoundTripKeepsSharedAndNullElements)
{
    // The same point is added at positions 0 and 2. The archive has to store it once and refer
    // back to it, or the loaded array would hold two separate copies.
    CTestPoint shared(7, 8);
    CObArray arr;
    arr.Add(&shared);
    arr.Add(nullptr);
    arr.Add(&shared);
    const Bytes bytes = Store([&](CArchive& ar) { ar << &arr; });
    // The array itself is an object of class "CObArray" (schema 0), count 3.
    const Bytes head = Concat({{0xFF, 0xFF, 0x00, 0x00, 0x08, 0x00}, Text("CObArray"), {0x03, 0x00}});
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(head.size())), head);

    Loader in(bytes);
    CObArray* pArr = nullptr;
    in.ar() >> pArr;
    std::unique_ptr<CObArray> own(pArr);
    ASSERT_NE(pArr, nullptr);
    ASSERT_EQ(pArr->GetSize(), 3);
    EXPECT_EQ(pArr->GetAt(1), nullptr);
    EXPECT_EQ(pArr->GetAt(0), pArr->GetAt(2));
    // The array does not delete its elements, so the point needs an owner of its own. One is
    // enough, since positions 0 and 2 hold the same pointer.
    std::unique_ptr<CObject> ownPoint(pArr->GetAt(0));
    EXPECT_EQ(static_cast<CTestPoint*>(pArr->GetAt(0))->m_y, 8);
}

TEST(Archive, ObjectMayReferToItselfWhileBeingRead)
{
    CSelfRef node;
    node.m_pSelf = &node;
    const Bytes bytes = Store([&](CArchive& ar) { ar << &node; });
    Loader in(bytes);
    CSelfRef* pNode = nullptr;
    // While the node's data is being read, its own index already turns up in it. This works only
    // if the loader enters the new object in its table before calling Serialize.
    in.ar() >> pNode;
    std::unique_ptr<CSelfRef> own(pNode);
    ASSERT_NE(pNode, nullptr);
    EXPECT_EQ(pNode->m_pSelf, pNode);
}

TEST(Archive, CollectionsRoundTrip)
{
    CStringArray strings;
    strings.Add("alpha");
    strings.Add("");
    CDWordArray numbers;
    numbers.Add(0x01020304);
    CMapStringToString pairs;
    pairs.SetAt("k1", "v1");
    pairs.SetAt("k2", "v2");
    CStringList list;
    list.AddTail("x");
    list.AddTail("y");
    // Serialize is called directly, so no class tags are written and the collections simply follow
    // one another. Loading has to use the same order.
    const Bytes bytes = Store([&](CArchive& ar) {
        strings.Serialize(ar);
        numbers.Serialize(ar);
        pairs.Serialize(ar);
        list.Serialize(ar);
    });
    // Strings: count 2, "alpha", "". Numbers: count 1, little-endian value.
    const Bytes head = Concat({{0x02, 0x00, 0x05}, Text("alpha"), {0x00}, {0x01, 0x00, 0x04, 0x03, 0x02, 0x01}});
    // Only the strings and the numbers are compared byte for byte; the map and the list are
    // checked after loading, so the test does not depend on the order of the map's entries.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(head.size())), head);

    Loader in(bytes);
    CStringArray strings2;
    CDWordArray numbers2;
    CMapStringToString pairs2;
    CStringList list2;
    strings2.Serialize(in.ar());
    numbers2.Serialize(in.ar());
    pairs2.Serialize(in.ar());
    list2.Serialize(in.ar());
    ASSERT_EQ(strings2.GetSize(), 2);
    EXPECT_EQ(strings2[0], "alpha");
    ASSERT_EQ(numbers2.GetSize(), 1);
    EXPECT_EQ(numbers2[0], 0x01020304u);
    CString value;
    EXPECT_TRUE(pairs2.Lookup("k2", value));
    EXPECT_EQ(value, "v2");
    EXPECT_EQ(pairs2.GetCount(), 2);
    EXPECT_EQ(list2.GetTail(), "y");
}

TEST(Archive, VersionableSchemaReadsOlderObjects)
{
    // Written by schema 1 of CVersioned: the name only.
    const Bytes older = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00}, Text("CVersioned"), {0x02}, Text("ok")});
    Loader in(older);
    CVersioned* p = nullptr;
    in.ar() >> p;
    std::unique_ptr<CVersioned> own(p);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_nSchemaSeen, 1u);
    EXPECT_EQ(p->m_name, "ok");
    EXPECT_EQ(p->m_nLevel, 5);
}

TEST(Archive, DamagedInputThrowsArchiveExceptions)
{
    const Bytes pointHeader = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00}, Text("CTestPoint")});
    struct Case {
        const char* name;
        Bytes bytes;
        bool bString; // read a string instead of an object
        int cause;
    };
    // The truncated point has two of its eight data bytes. The long string claims 0x7FFFFFFE
    // characters but holds one. The wide string claims 0x8000000000000001 units: doubled to bytes
    // in 64 bits, that wraps round to 2, which is exactly what follows. A loader using the wrapped
    // number would accept it, so the test insists on endOfFile.
    const Case cases[] = {
        {"truncated object data", Concat({pointHeader, {0x01, 0x00}}), false, CArchiveException::endOfFile},
        {"unknown class", Concat({{0xFF, 0xFF, 0x01, 0x00, 0x04, 0x00}, Text("CNix")}), false,
         CArchiveException::badClass},
        {"schema not versionable", Concat({{0xFF, 0xFF, 0x07, 0x00, 0x0A, 0x00}, Text("CTestPoint")}), false,
         CArchiveException::badSchema},
        {"object index never given", {0x05, 0x00}, false, CArchiveException::badIndex},
        {"class index never given", {0x01, 0x80}, false, CArchiveException::badIndex},
        {"string longer than the file",
         {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0x7F, 'a'},
         true,
         CArchiveException::endOfFile},
        {"UTF-16 string whose byte count overflows",
         {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0, 0, 0, 0, 0, 0, 0x80, 'A', 0},
         true,
         CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        // Every case gets a fresh archive, so no object or class index from an earlier case can be
        // valid in it.
        Loader in(c.bytes);
        const int cause = ArchiveCause([&] {
            if (c.bString) {
                CString s;
                in.ar() >> s;
            } else {
                CObject* p = nullptr;
                in.ar() >> p;
                // Reached only if the load does not throw; it then frees the object, and the -1
                // from ArchiveCause makes the comparison fail.
                delete p;
            }
        });
        EXPECT_EQ(cause, c.cause) << c.name;
    }
}

TEST(Archive, FailedLoadFreesEveryObjectCreatedForIt)
{
    // An array of two objects, the second holding the first, and a node
    // holding a fresh object: cut short, each load fails after some objects
    // were created inside it. Objects loaded before it stay the caller's.
    auto* pFirst = new CCounted;
    auto* pSecond = new CCounted;
    pSecond->m_pOther = pFirst;
    auto* pArray = new CObArray;
    pArray->Add(pFirst);
    pArray->Add(pSecond);
    auto* pHolder = new CCounted;
    pHolder->m_pOther = new CCounted;
    const Bytes arrayBytes = Store([&](CArchive& ar) { ar << pArray; });
    const Bytes holderBytes = Store([&](CArchive& ar) { ar << pHolder; });
    // The pointers in the braces are collected before the loop starts, so the calls on pArray come
    // before it is deleted. The array does not free its elements, which is why they are listed one
    // by one.
    for (CObject* p : {pHolder->m_pOther, static_cast<CObject*>(pHolder), pArray->GetAt(0), pArray->GetAt(1),
                       static_cast<CObject*>(pArray)})
        delete p;
    // The loads below need a starting count of zero, or an object left over from the setup would
    // look like a leak.
    ASSERT_EQ(CCounted::s_nLive, 0);

    for (const Bytes* pBytes : {&arrayBytes, &holderBytes}) {
        // Both streams end with the four bytes of an m_nValue. Cutting 1 leaves part of that
        // number and cutting 4 removes it whole; in both cases the objects before it have already
        // been created.
        for (size_t nCut : {1u, 4u}) {
            Loader in(Bytes(pBytes->begin(), pBytes->end() - static_cast<std::ptrdiff_t>(nCut)));
            CObject* p = nullptr;
            EXPECT_EQ(ArchiveCause([&] { in.ar() >> p; }), CArchiveException::endOfFile);
            // The caller's pointer must not receive the half-read object, which has been freed by
            // now.
            EXPECT_EQ(p, nullptr);
            EXPECT_EQ(CCounted::s_nLive, 0) << "cut " << nCut;
        }
    }

    // A finished object referred to from inside the failed load survives it.
    CCounted kept;
    kept.m_nValue = 42;
    auto* pRefers = new CCounted;
    pRefers->m_pOther = &kept;
    const Bytes bytes = Store([&](CArchive& ar) { ar << &kept << pRefers << pRefers; });
    delete pRefers;
    // The last two bytes are the repeated reference to pRefers and the four before them its
    // m_nValue. The cut therefore leaves its m_pOther readable, and the load fails after that
    // pointer has been resolved.
    Loader in(Bytes(bytes.begin(), bytes.end() - 6)); // cuts into the second object
    CCounted* pKept = nullptr;
    in.ar() >> pKept;
    std::unique_ptr<CCounted> own(pKept);
    // The two are the local kept and the loaded pKept; pRefers was deleted above.
    EXPECT_EQ(CCounted::s_nLive, 2);
    CObject* p = nullptr;
    EXPECT_EQ(ArchiveCause([&] { in.ar() >> p; }), CArchiveException::endOfFile);
    // The half-read object is gone, but the finished one it pointed to is still alive. Cleanup
    // must not follow m_pOther.
    EXPECT_EQ(CCounted::s_nLive, 2);
    EXPECT_EQ(pKept->m_nValue, 42);
}

TEST(Archive, MapWithARepeatedKeyIsDamaged)
{
    // Two objects under two keys; then the second key is changed into the
    // first. Reading the second entry would drop the first object unfreed.
    CCounted first, second;
    CMapStringToOb names;
    names.SetAt("a", &first);
    names.SetAt("b", &second);
    CMapWordToOb words;
    words.SetAt(0x1234, &first);
    words.SetAt(0x5678, &second);
    const struct {
        Bytes bytes;
        Bytes second, first; // the key bytes to replace, and their replacement
    } cases[] = {
        {Store([&](CArchive& ar) { ar << &names; }), {0x01, 'b'}, {0x01, 'a'}},
        {Store([&](CArchive& ar) { ar << &words; }), {0x78, 0x56}, {0x34, 0x12}},
    };
    for (const auto& c : cases) {
        Bytes bytes = c.bytes;
        auto at = std::search(bytes.begin(), bytes.end(), c.second.begin(), c.second.end());
        // Makes sure the key was found before it is overwritten; copying to end() would write past
        // the bytes.
        ASSERT_NE(at, bytes.end());
        std::copy(c.first.begin(), c.first.end(), at);
        Loader in(bytes);
        CObject* p = nullptr;
        EXPECT_EQ(ArchiveCause([&] { in.ar() >> p; }), CArchiveException::genericException);
        // Only the two locals may remain: whatever the failed load created has to be freed,
        // including the object already filed under the first key.
        EXPECT_EQ(CCounted::s_nLive, 2);
    }
}

TEST(Archive, WrongRequestedClassIsRefused)
{
    Loader in(kPointsFixture);
    CVersioned* p = nullptr;
    // The stream is valid but holds a CTestPoint. The class asked for follows from the pointer's
    // type, and a mismatch has to throw instead of handing out a wrongly typed pointer.
    EXPECT_EQ(ArchiveCause([&] { in.ar() >> p; }), CArchiveException::badClass);
    EXPECT_EQ(p, nullptr);
}

TEST(Archive, DamagedCountFailsAtTheEndOfTheFileWithoutHugeAllocation)
{
    // FF FF announces the long count, FE FF FF FF is the count itself, and a single string "a"
    // follows. The load has to fail on the missing second string.
    Loader in({0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x01, 'a'}); // claims 4294967294 strings
    CStringArray arr;
    EXPECT_EQ(ArchiveCause([&] { arr.Serialize(in.ar()); }), CArchiveException::endOfFile);
}

TEST(Archive, LinesAndLoadingCloseLeavesTheFileAfterWhatWasRead)
{
    CMemFile file;
    {
        // The archive is not closed explicitly here; it is destroyed at the end of the block, and
        // its buffered bytes must have reached the file before the rewind below.
        CArchive ar(&file, CArchive::store);
        ar.WriteString("first\r\nsecond\nthird");
        ar << DWORD(42);
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    CString line;
    ASSERT_TRUE(ar.ReadString(line));
    EXPECT_EQ(line, "first");
    ASSERT_TRUE(ar.ReadString(line));
    EXPECT_EQ(line, "second");
    // Room for three characters and the terminator, so ReadString has to stop within "third" and
    // return "thi".
    char sz[4];
    ASSERT_NE(ar.ReadString(sz, sizeof sz), nullptr);
    EXPECT_STREQ(sz, "thi");
    ar.Close(); // the archive read ahead; closing gives the unread bytes back
    // "first\r\n" and "second\n" take 7 bytes each and "thi" takes 3: 7 + 7 + 3 = 17. The rest of
    // the line and the DWORD count as unread.
    EXPECT_EQ(file.GetPosition(), 17u);
}

TEST(Archive, LargeDataCrossesTheBufferOnARealFile)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/afxarchiveXXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    // mkdtemp writes the generated name over the X characters, so it needs a writable, terminated
    // buffer and not the std::string's c_str().
    buf.push_back('\0');
    ASSERT_NE(mkdtemp(buf.data()), nullptr);
    const std::string path = std::string(buf.data()) + "/big.bin";

    CStringArray arr;
    // Lengths run from 0 to 499, about 125,000 characters in all against a buffer of 512 bytes.
    // From 255 on, the longer length prefix is used too.
    for (int i = 0; i < 500; ++i)
        arr.Add(CString('a' + static_cast<char>(i % 26), i));
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        // Declared after the file, so it is destroyed before it and can still write out its buffer
        // while the file is open. The block ends before the file is opened again for reading.
        CArchive ar(&file, CArchive::store, 512);
        arr.Serialize(ar);
    }
    {
        CFile file(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load, 512);
        CStringArray back;
        back.Serialize(ar);
        ASSERT_EQ(back.GetSize(), 500);
        for (INT_PTR i = 0; i < back.GetSize(); ++i)
            ASSERT_EQ(back[i], arr[i]) << i;
    }
    // The file has to go first, because rmdir removes only an empty directory.
    CFile::Remove(path.c_str());
    rmdir(buf.data());
}
