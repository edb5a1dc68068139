// The archive against bytes built from the format by archivebytes::Builder
// (never by the writer under test): class tags on first and later use in an
// array of mixed classes, the long string forms, versionable schemas seen
// by element readers, and the limits of a load from untrusted data (the
// loadable classes, the depth of nested objects).
#include "archivebytes.h"

#include <afx/afx.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using archivebytes::Builder;
using archivebytes::Bytes;

class CContractLeaf : public CObject {
    DECLARE_SERIAL(CContractLeaf)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_n;
        else
            ar >> m_n;
    }
    LONG m_n = 0;
};
IMPLEMENT_SERIAL(CContractLeaf, CObject, 1)

// Schema 3; reads 1 to 3: a name, a level from schema 2, a child from 3.
class CContractNode : public CObject {
    DECLARE_SERIAL(CContractNode)
public:
    ~CContractNode() override { delete m_pChild; }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_name << m_nLevel << m_pChild;
            return;
        }
        m_nSchema = ar.GetObjectSchema();
        ar >> m_name;
        if (m_nSchema >= 2)
            ar >> m_nLevel;
        if (m_nSchema >= 3) {
            CObject* p = nullptr;
            ar >> p;
            m_pChild = p;
        }
    }
    CString m_name;
    LONG m_nLevel = -1;
    CObject* m_pChild = nullptr; // owned
    UINT m_nSchema = 0;
};
IMPLEMENT_SERIAL(CContractNode, CObject, VERSIONABLE_SCHEMA | 3)

// Owns the child it reads when the archive hands it over.
class CContractOwner : public CObject {
    DECLARE_SERIAL(CContractOwner)
public:
    ~CContractOwner() override { delete m_pOwned; }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            return;
        CObject* p = ar.ReadObject(nullptr);
        if (ar.HandOver(p))
            m_pOwned = p;
        else
            m_bRefused = true;
    }
    CObject* m_pOwned = nullptr;
    bool m_bRefused = false;
};
IMPLEMENT_SERIAL(CContractOwner, CObject, 1)

template <class F> Bytes StoreBytes(F write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

template <class F> void LoadBytes(const Bytes& bytes, F read)
{
    Bytes copy = bytes;
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
}

template <class F> int CauseOf(F f)
{
    try {
        f();
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

} // namespace

// An array of leaf, node, leaf, the first leaf again and null: each class
// writes its schema and name once, later objects of it its class index, and
// a repeated object its own index.
TEST(ArchiveContract, MixedArrayTagsOnBytes)
{
    CContractLeaf a;
    a.m_n = 7;
    CContractLeaf b;
    b.m_n = 9;
    CContractNode node;
    node.m_name = "n";
    node.m_nLevel = 2;
    CObArray array;
    array.Add(&a);
    array.Add(&node);
    array.Add(&b);
    array.Add(&a);
    array.Add(nullptr);

    Builder expected;
    expected.newObject("CObArray", 0).count(5);
    const unsigned aIndex = expected.nextIndex() + 1;
    expected.newObject("CContractLeaf", 1).i32(7);
    expected.newObject("CContractNode", 3).str("n").i32(2).null();
    expected.nextObject("CContractLeaf").i32(9);
    expected.objectRef(aIndex).null();
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar << &array; }), expected.bytes());

    LoadBytes(expected.bytes(), [&](CArchive& ar) {
        CObject* p = nullptr;
        ar >> p;
        std::unique_ptr<CObArray> back(DYNAMIC_DOWNCAST(CObArray, p));
        ASSERT_TRUE(back);
        ASSERT_EQ(back->GetSize(), 5);
        auto* pA = DYNAMIC_DOWNCAST(CContractLeaf, back->GetAt(0));
        auto* pNode = DYNAMIC_DOWNCAST(CContractNode, back->GetAt(1));
        auto* pB = DYNAMIC_DOWNCAST(CContractLeaf, back->GetAt(2));
        ASSERT_TRUE(pA && pNode && pB);
        EXPECT_EQ(pA->m_n, 7);
        EXPECT_EQ(pB->m_n, 9);
        EXPECT_EQ(pNode->m_name, "n");
        EXPECT_EQ(back->GetAt(3), pA);
        EXPECT_EQ(back->GetAt(4), nullptr);
        delete pA;
        delete pNode;
        delete pB;
    });
}

// Strings of lengths at each boundary of the length prefix.
TEST(ArchiveContract, StringLengthFormsOnBytes)
{
    for (size_t n : {size_t{0}, size_t{254}, size_t{255}, size_t{0xFFFD}, size_t{0xFFFE}, size_t{70000}}) {
        const std::string text(n, 'x');
        Builder expected;
        expected.str(text);
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar << CString(text); }), expected.bytes()) << n;
        LoadBytes(expected.bytes(), [&](CArchive& ar) {
            CString back;
            ar >> back;
            EXPECT_EQ(back.GetLength(), static_cast<int>(n));
        });
    }
}

// Objects of schemas 1, 2 and 3 in one stream: the element reader sees each
// object's own schema; a later object of a class met before takes the schema
// its first object announced.
TEST(ArchiveContract, VersionableSchemasReachTheElementReader)
{
    Builder older;
    older.newObject("CContractNode", 1).str("one").nextObject("CContractNode").str("again");
    LoadBytes(older.bytes(), [&](CArchive& ar) {
        CContractNode* p1 = nullptr;
        CContractNode* p2 = nullptr;
        ar >> p1 >> p2;
        std::unique_ptr<CContractNode> own1(p1), own2(p2);
        ASSERT_TRUE(p1 && p2);
        EXPECT_EQ(p1->m_nSchema, 1u);
        EXPECT_EQ(p1->m_nLevel, -1);
        EXPECT_EQ(p2->m_nSchema, 1u);
        EXPECT_EQ(p2->m_name, "again");
    });
    Builder two;
    two.newObject("CContractNode", 2).str("two").i32(5);
    LoadBytes(two.bytes(), [&](CArchive& ar) {
        CContractNode* p = nullptr;
        ar >> p;
        std::unique_ptr<CContractNode> own(p);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->m_nSchema, 2u);
        EXPECT_EQ(p->m_nLevel, 5);
        EXPECT_EQ(p->m_pChild, nullptr);
    });
    // A newer schema reaches the reader too: refusing it is the reader's part.
    Builder future;
    future.newObject("CContractNode", 4).str("x").i32(1).null();
    LoadBytes(future.bytes(), [&](CArchive& ar) {
        CContractNode* p = nullptr;
        ar >> p;
        std::unique_ptr<CContractNode> own(p);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->m_nSchema, 4u);
    });
}

// A registered class outside the loadable list is refused before any object
// of it is made; listed classes load.
TEST(ArchiveContract, OnlyLoadableClassesAreCreated)
{
    Builder node;
    node.newObject("CContractNode", 3).str("n").i32(1).newObject("CContractLeaf", 1).i32(3);
    EXPECT_EQ(CauseOf([&] {
                  LoadBytes(node.bytes(), [&](CArchive& ar) {
                      ar.SetLoadableClasses({RUNTIME_CLASS(CContractNode)});
                      CObject* p = nullptr;
                      ar >> p;
                      delete p;
                  });
              }),
              CArchiveException::badClass);
    LoadBytes(node.bytes(), [&](CArchive& ar) {
        ar.SetLoadableClasses({RUNTIME_CLASS(CContractNode), RUNTIME_CLASS(CContractLeaf)});
        CContractNode* p = nullptr;
        ar >> p;
        std::unique_ptr<CContractNode> own(p);
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->m_pChild && p->m_pChild->IsKindOf(RUNTIME_CLASS(CContractLeaf)));
    });
}

// Nodes nested deeper than the limit stop with badIndex (and free what was
// made); exactly at the limit they load.
TEST(ArchiveContract, NestingIsBounded)
{
    const auto chain = [](int depth) {
        Builder b;
        b.newObject("CContractNode", 3).str("0").i32(0);
        for (int i = 1; i < depth; ++i)
            b.nextObject("CContractNode").str(std::to_string(i)).i32(i);
        b.null();
        return b.bytes();
    };
    LoadBytes(chain(8), [&](CArchive& ar) {
        ar.SetMaxObjectDepth(8);
        CContractNode* p = nullptr;
        ar >> p;
        std::unique_ptr<CContractNode> own(p);
        int depth = 0;
        for (CObject* q = p; q != nullptr; q = static_cast<CContractNode*>(q)->m_pChild)
            ++depth;
        EXPECT_EQ(depth, 8);
    });
    EXPECT_EQ(CauseOf([&] {
                  LoadBytes(chain(9), [&](CArchive& ar) {
                      ar.SetMaxObjectDepth(8);
                      CObject* p = nullptr;
                      ar >> p;
                      delete p;
                  });
              }),
              CArchiveException::badIndex);
    // The default limit holds against a chain far deeper than any document.
    EXPECT_EQ(CauseOf([&] {
                  LoadBytes(chain(20000), [&](CArchive& ar) {
                      CObject* p = nullptr;
                      ar >> p;
                      delete p;
                  });
              }),
              CArchiveException::badIndex);
}

// An object handed over to its reader is freed by that reader, not by the
// failed load; one read twice cannot be handed over twice; one forgotten
// cannot be referred to again.
TEST(ArchiveContract, HandOverSettlesOwnership)
{
    Builder b;
    b.newObject("CContractLeaf", 1).i32(1);
    const unsigned leafIndex = 2;
    b.objectRef(leafIndex).u8(0); // a truncated LONG follows: the load fails
    LoadBytes(b.bytes(), [&](CArchive& ar) {
        CObject* p = ar.ReadObject(nullptr);
        EXPECT_TRUE(ar.HandOver(p));
        EXPECT_FALSE(ar.HandOver(p)) << "a second owner";
        CObject* again = ar.ReadObject(nullptr);
        EXPECT_EQ(again, p);
        delete p;
    });
    Builder c;
    c.newObject("CContractLeaf", 1).i32(1).objectRef(leafIndex);
    EXPECT_EQ(CauseOf([&] {
                  LoadBytes(c.bytes(), [&](CArchive& ar) {
                      CObject* p = ar.ReadObject(nullptr);
                      ASSERT_TRUE(ar.HandOver(p, true));
                      delete p;
                      ar.ReadObject(nullptr);
                  });
              }),
              CArchiveException::badIndex);
}

// Objects of the data that no reader took are freed by FreeUnclaimed, and
// only those.
TEST(ArchiveContract, FreeUnclaimedFreesWhatNoReaderTook)
{
    Builder b;
    b.newObject("CObArray", 0).count(1).newObject("CContractLeaf", 1).i32(5);
    b.nextObject("CContractLeaf").i32(6);
    LoadBytes(b.bytes(), [&](CArchive& ar) {
        CObject* pArray = ar.ReadObject(nullptr);
        CObject* pKept = ar.ReadObject(nullptr);
        ASSERT_TRUE(ar.HandOver(pKept));
        // The array and its leaf were never taken: freed here (the sanitizer
        // build reports what is not).
        ar.FreeUnclaimed();
        EXPECT_NE(pArray, nullptr);
        EXPECT_EQ(static_cast<CContractLeaf*>(pKept)->m_n, 6);
        delete pKept;
    });
}

// An object cannot take one that encloses it (it would own its own owner).
TEST(ArchiveContract, NoObjectOwnsItsOwnOwner)
{
    Builder b;
    const unsigned ownerIndex = b.nextIndex() + 1;
    b.newObject("CContractOwner", 1).objectRef(ownerIndex);
    LoadBytes(b.bytes(), [&](CArchive& ar) {
        CObject* p = ar.ReadObject(nullptr);
        std::unique_ptr<CContractOwner> owner(static_cast<CContractOwner*>(p));
        ASSERT_TRUE(owner);
        EXPECT_TRUE(owner->m_bRefused);
        EXPECT_EQ(owner->m_pOwned, nullptr);
    });
}

// Reserving room in the tables of objects is a hint only: whatever the
// hint (none, short of the objects, more than them, more than the cap), the
// bytes written are the same, and a load after the hint reads every
// back-reference to the object it names.
TEST(ArchiveContract, ReservedTablesChangeNoBytes)
{
    constexpr int kLeaves = 3000; // past the tables' first size
    std::vector<std::unique_ptr<CContractLeaf>> leaves;
    for (int i = 0; i < kLeaves; ++i) {
        leaves.push_back(std::make_unique<CContractLeaf>());
        leaves.back()->m_n = i;
    }
    auto write = [&](size_t nReserve, bool bReserve) {
        CMemFile file(4096);
        {
            CArchive ar(&file, CArchive::store);
            if (bReserve)
                ar.ReserveObjects(nReserve);
            for (const auto& leaf : leaves)
                ar << leaf.get();
            for (int i = kLeaves; i-- > 0;) // every one again, as a reference
                ar << leaves[static_cast<size_t>(i)].get();
            ar.Close();
        }
        Bytes bytes(static_cast<size_t>(file.GetLength()));
        file.SeekToBegin();
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        return bytes;
    };
    const Bytes plain = write(0, false);
    for (size_t nReserve : {size_t{0}, size_t{10}, size_t{2 * kLeaves + 1}, ~size_t{0}}) {
        SCOPED_TRACE(nReserve);
        ASSERT_EQ(write(nReserve, true), plain);
        LoadBytes(plain, [&](CArchive& ar) {
            ar.ReserveObjects(nReserve);
            std::vector<CObject*> read;
            for (int i = 0; i < kLeaves; ++i) {
                read.push_back(ar.ReadObject(RUNTIME_CLASS(CContractLeaf)));
                ASSERT_TRUE(ar.HandOver(read.back()));
            }
            for (int i = kLeaves; i-- > 0;)
                EXPECT_EQ(ar.ReadObject(nullptr), read[static_cast<size_t>(i)]);
            for (int i = 0; i < kLeaves; ++i) {
                EXPECT_EQ(static_cast<CContractLeaf*>(read[static_cast<size_t>(i)])->m_n, i);
                delete read[static_cast<size_t>(i)];
            }
        });
    }
}

// The object read last cannot be handed over once the load has freed it
// (FreeUnclaimed) or once it was handed over to be forgotten, and an object
// read before it still can.
TEST(ArchiveContract, ObjectReadLastIsHandedOverOnlyWhileItLives)
{
    Builder b;
    b.newObject("CContractLeaf", 1).i32(1);
    b.nextObject("CContractLeaf").i32(2);
    LoadBytes(b.bytes(), [&](CArchive& ar) {
        CObject* pFirst = ar.ReadObject(nullptr);
        CObject* pLast = ar.ReadObject(nullptr);
        ASSERT_TRUE(ar.HandOver(pFirst));
        ar.FreeUnclaimed(); // frees pLast, the one read last
        EXPECT_FALSE(ar.HandOver(pLast));
        delete pFirst;
    });
    LoadBytes(b.bytes(), [&](CArchive& ar) {
        CObject* pFirst = ar.ReadObject(nullptr);
        CObject* pLast = ar.ReadObject(nullptr);
        ASSERT_TRUE(ar.HandOver(pLast, true));
        EXPECT_FALSE(ar.HandOver(pLast)) << "forgotten: handed over already";
        EXPECT_TRUE(ar.HandOver(pFirst));
        delete pLast;
        delete pFirst;
    });
}
