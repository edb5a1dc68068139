// The object reference holder of the repository object model: it owns its
// reference exactly as the interface's _var does. The counts are omniORB's
// own reference counts of a real object reference of the protocol.
#include <srvlink2/objref.h>

#include <idlorb/orb.h>

#include <IdlStubs.hh>
// The forward declarations once more after the complete header: both in one
// file compile, in either order (the library's reference operations include
// them the other way round).
#include <IdlStubsFwd.hh>

#include <gtest/gtest.h>

#include <type_traits>

// omniORB keeps a reference's count to itself and to the friends it names;
// a class of that name outside omniORB's Python binding (which this program
// does not link) lets the test read it.
class omniPy {
public:
    static int Count(CORBA::Object_ptr ref) { return ref->_PR_getobj()->pd_refCount; }
};

namespace {

using Property = srvlink2::ObjRef<IdlStubs::IReposProperty_ptr>;

// An X_var or a holder of another interface never slips into a holder: it
// would hand over a pointer without a reference of its own.
static_assert(!std::is_constructible_v<Property, IdlStubs::IReposProperty_var&>);
static_assert(!std::is_assignable_v<Property&, IdlStubs::IReposProperty_var&>);
static_assert(!std::is_assignable_v<Property&, srvlink2::ObjRef<IdlStubs::IReposBlob_ptr>&>);
static_assert(std::is_assignable_v<Property&, IdlStubs::IReposProperty_ptr>);

class ObjRefTest : public testing::Test {
protected:
    void SetUp() override
    {
        idlorb::OrbSettings settings;
        settings.callbackEndPoint = "giop:tcp:127.0.0.1:";
        idlorb::initOrb({"Srvlink2Tests"}, settings);
        // A reference to an object nothing serves; no test calls it.
        CORBA::Object_var object = idlorb::orb()->string_to_object("corbaloc::127.0.0.1:9/Property");
        m_ref = IdlStubs::IReposProperty::_unchecked_narrow(object.in());
        ASSERT_FALSE(CORBA::is_nil(m_ref.in()));
    }

    // The references to the object of m_ref, m_ref's own included.
    int Count() const { return omniPy::Count(m_ref.in()); }
    // A new reference for a holder to take over.
    IdlStubs::IReposProperty_ptr NewRef() const { return IdlStubs::IReposProperty::_duplicate(m_ref.in()); }

    IdlStubs::IReposProperty_var m_ref;
};

TEST_F(ObjRefTest, AnEmptyHolderIsTheInterfacesNilAndGivesNothingBack)
{
    const int before = Count();
    {
        Property empty;
        EXPECT_TRUE(empty.is_nil());
        EXPECT_EQ(empty.in(), IdlStubs::IReposProperty::_nil());
        Property copy(empty);
        EXPECT_TRUE(copy.is_nil());
        EXPECT_EQ(copy.in(), IdlStubs::IReposProperty::_nil());
    }
    EXPECT_EQ(Count(), before);
}

TEST_F(ObjRefTest, TakesOverAssignedReferencesAndCopiesWithReferencesOfTheirOwn)
{
    const int before = Count();
    {
        Property held(NewRef());
        EXPECT_EQ(Count(), before + 1);
        EXPECT_FALSE(held.is_nil());
        EXPECT_EQ(held.in(), m_ref.in());
        EXPECT_EQ(held.operator->(), m_ref.in());
        {
            Property copy(held);
            EXPECT_EQ(Count(), before + 2);
            Property assigned;
            assigned = held;
            EXPECT_EQ(Count(), before + 3);
            assigned = NewRef(); // the copy's reference is given back first
            EXPECT_EQ(Count(), before + 3);
        }
        EXPECT_EQ(Count(), before + 1);
        Property& same = held;
        held = same;
        EXPECT_EQ(Count(), before + 1);
        EXPECT_EQ(held.in(), m_ref.in());
        held = IdlStubs::IReposProperty::_nil();
        EXPECT_EQ(Count(), before);
        EXPECT_TRUE(held.is_nil());
        held = NewRef();
        EXPECT_EQ(Count(), before + 1);
    }
    EXPECT_EQ(Count(), before);
}

TEST_F(ObjRefTest, OutGivesTheReferenceBackAndRetnHandsItOver)
{
    const int before = Count();
    Property held(NewRef());
    IdlStubs::IReposProperty_ptr& slot = held.out();
    EXPECT_EQ(Count(), before);
    EXPECT_EQ(slot, IdlStubs::IReposProperty::_nil());
    slot = NewRef(); // what an operation's out parameter fills in
    EXPECT_EQ(Count(), before + 1);
    EXPECT_EQ(held.in(), m_ref.in());

    IdlStubs::IReposProperty_var taken = held._retn();
    EXPECT_EQ(Count(), before + 1);
    EXPECT_TRUE(held.is_nil());
    taken = IdlStubs::IReposProperty::_nil();
    EXPECT_EQ(Count(), before);
}

} // namespace
