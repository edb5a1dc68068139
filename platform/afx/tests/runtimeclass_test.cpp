// Run-time classes: IsKindOf along a derivation chain, dynamic creation by
// class and by name, downcasts, and classes declared inside a namespace.
#include <afx/afx.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

class CShape : public CObject {
    // Gives the class run-time information but no way to create it by that information.
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
    DECLARE_DYNCREATE(CCircle)
public:
    // A value other than zero, so a test can tell that the constructor ran.
    int m_nRadius = 7;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

class CRing : public CCircle {
    // Includes what DECLARE_DYNCREATE offers, so CRing can be created by name as well as
    // serialized.
    DECLARE_SERIAL(CRing)
};
// The 3 is the schema number, read back below as m_wSchema.
IMPLEMENT_SERIAL(CRing, CCircle, 3)

class CSquare : public CShape {
    DECLARE_DYNCREATE(CSquare)
};
IMPLEMENT_DYNCREATE(CSquare, CShape)

} // namespace

namespace toolkit {
class CWidgetRecord : public CObject {
    DECLARE_DYNCREATE(CWidgetRecord)
};
// The macro stands inside the namespace and is given the unqualified name, which is the name
// registered.
IMPLEMENT_DYNCREATE(CWidgetRecord, CObject)
} // namespace toolkit

TEST(RuntimeClass, IsKindOfFollowsTheWholeChainAndNothingElse)
{
    CRing ring;
    EXPECT_TRUE(ring.IsKindOf(RUNTIME_CLASS(CRing)));
    EXPECT_TRUE(ring.IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_TRUE(ring.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(ring.IsKindOf(RUNTIME_CLASS(CObject)));
    // CSquare shares the base CShape, but it is a sibling branch and not on the chain from CRing
    // to CObject.
    EXPECT_FALSE(ring.IsKindOf(RUNTIME_CLASS(CSquare)));

    CCircle circle;
    EXPECT_FALSE(circle.IsKindOf(RUNTIME_CLASS(CRing))); // a base is not its derived class
    EXPECT_EQ(RUNTIME_CLASS(CShape)->GetBaseClass(), RUNTIME_CLASS(CObject));
    // CObject is the root, and its null base ends the walk up the chain.
    EXPECT_EQ(RUNTIME_CLASS(CObject)->GetBaseClass(), nullptr);
}

TEST(RuntimeClass, GetRuntimeClassIsTheMostDerivedThroughABasePointer)
{
    // The pointer's static type is CObject, so the name, size and schema below must come from a
    // virtual call.
    std::unique_ptr<CObject> pOb(new CRing);
    EXPECT_STREQ(pOb->GetRuntimeClass()->m_lpszClassName, "CRing");
    EXPECT_EQ(pOb->GetRuntimeClass()->m_nObjectSize, static_cast<int>(sizeof(CRing)));
    EXPECT_EQ(pOb->GetRuntimeClass()->m_wSchema, 3u);
    EXPECT_TRUE(pOb->IsSerializable());
    // CCircle can be created dynamically but has no schema, and serializability is not passed down
    // from or up to its derived CRing.
    EXPECT_FALSE(CCircle().IsSerializable());
}

TEST(RuntimeClass, CreatesObjectsByClassAndByName)
{
    // CreateObject returns a new heap object that the caller owns, so a smart pointer takes it.
    std::unique_ptr<CObject> pOb(RUNTIME_CLASS(CCircle)->CreateObject());
    ASSERT_NE(pOb, nullptr);
    EXPECT_EQ(pOb->GetRuntimeClass(), RUNTIME_CLASS(CCircle));
    EXPECT_EQ(static_cast<CCircle*>(pOb.get())->m_nRadius, 7); // constructed, not just allocated

    std::unique_ptr<CObject> pByName(CRuntimeClass::CreateObject("CRing"));
    ASSERT_NE(pByName, nullptr);
    EXPECT_TRUE(pByName->IsKindOf(RUNTIME_CLASS(CRing)));

    EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr); // dynamic only: not creatable
    // CShape has run-time information, yet creation by name gives null just as creation by class
    // does.
    EXPECT_EQ(CRuntimeClass::CreateObject("CShape"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("NoSuchClass"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CObArray"), RUNTIME_CLASS(CObArray)); // library classes are registered too
}

TEST(RuntimeClass, NamespacedClassKeepsItsPlainName)
{
    EXPECT_STREQ(RUNTIME_CLASS(toolkit::CWidgetRecord)->m_lpszClassName, "CWidgetRecord");
    // Lookup uses the name without its namespace, so two classes with the same plain name could
    // not be told apart by it.
    EXPECT_EQ(CRuntimeClass::FromName("CWidgetRecord"), RUNTIME_CLASS(toolkit::CWidgetRecord));
}

TEST(RuntimeClass, DynamicDowncastChecksTheClass)
{
    CRing ring;
    CSquare square;
    CObject* pRing = &ring;
    CObject* pSquare = &square;
    // The cast succeeds for a class derived from the target: CRing is a CCircle. An unrelated
    // class or a null pointer gives null, with no exception.
    EXPECT_EQ(DYNAMIC_DOWNCAST(CCircle, pRing), &ring);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CCircle, pSquare), nullptr);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CCircle, static_cast<CObject*>(nullptr)), nullptr);
    EXPECT_EQ(STATIC_DOWNCAST(CShape, pSquare), &square);
}
