// The business object value helpers over real objects of the kit: paths into
// single and listed children, indexes of several digits, values set through
// children that are created on the way, and refusals that change nothing
// (an index past the next child, a head that holds no objects).
#include <relkeepercore/crkputils.h>

#include <adapterkit/boattrtype.h>
#include <adapterkit/busobjcontainer.h>
#include <adapterkit/businessobject.h>
#include <adapterkit/busobjspec.h>
#include <adapterkit/busobjspecdirectory.h>
#include <adapterkit/qvversion.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using relkeeper::CRKPUtils;
using Result = CRKPUtils::SetResult;

// One attribute of a definition passed to EnterSpec. Type 0 marks an attribute that holds objects,
// with typeName naming their definition; cardinality "n" makes it a list, and leaving it out gives
// "1".
struct Attr {
    const char* name;
    int type;
    const char* typeName;
    const char* cardinality = "1";
};

// The copy is made with new[] and has room for the terminating zero. Nothing in these tests frees
// it once setName has it.
char* Dup(const char* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    return copy;
}

void EnterSpec(const char* name, const std::vector<Attr>& attrs)
{
    // The directory outlives a single test, so a name already entered is left alone. The
    // attributes are not compared: a second call with the same name and another list has no
    // effect.
    if (getTheBusObjSpecDirectory()->find(name))
        return;
    auto* spec = new BusObjSpec();
    spec->setName(Dup(name));
    spec->setMyVer(new QvVersion(1, 0, 0));
    auto* list = new BOAttrType[attrs.size()];
    // The first attribute in the list becomes the key, so its position matters. Only type 0 gets
    // the containment relation; plain values pass null there.
    for (size_t i = 0; i < attrs.size(); ++i)
        list[i].setAttrib(attrs[i].name, attrs[i].type, attrs[i].typeName, i == 0, false, false, nullptr, 40, nullptr,
                          "1.0.0", attrs[i].cardinality, attrs[i].type == 0 ? BOAttrType::REL_CONTAIN : nullptr);
    spec->setAttrList(list);
    spec->setAttrCount(static_cast<int>(attrs.size()));
    spec->addVerbsList(new charStr("Create", nullptr));
    getTheBusObjSpecDirectory()->insert(spec);
}

class RkpUtils : public testing::Test {
protected:
    // The child definitions go in before RkCustomer, so both names it refers to are known by then.
    // Address and Home share RkStreet, once as a list and once as a single child, which lets the
    // same paths be tried on both.
    static void SetUpTestSuite()
    {
        EnterSpec("RkStreet", {{"Street", 5, "String"}, {"City", 5, "String"}});
        EnterSpec("RkItem", {{"Code", 5, "String"}, {"Qty", 2, "Integer"}});
        EnterSpec("RkCustomer", {{"Id", 5, "String"},
                                 {"Name", 5, "String"},
                                 {"Since", 6, "Date"},
                                 {"Address", 0, "RkStreet", "n"},
                                 {"Home", 0, "RkStreet"},
                                 {"Items", 0, "RkItem", "n"}});
    }
    // Each test starts from a new customer with Name "abc" and one Address, which the second set
    // creates itself. Home and Items stay without children, and the tests count on that.
    void SetUp() override
    {
        m_customer = std::make_unique<BusinessObject>("RkCustomer");
        ASSERT_NE(m_customer->getTheSpec(), nullptr);
        ASSERT_EQ(m_utils.SetAttrValue("Name", "abc", 5, m_customer.get()), Result::Set);
        ASSERT_EQ(m_utils.SetAttrValue("Address[0].Street", "Main St", 5, m_customer.get()), Result::Set);
    }
    // The cast is unchecked, so attr has to be an attribute that holds objects. A null value means
    // no container exists yet and counts as 0.
    int Children(const char* attr) const
    {
        void* v = m_customer->getAttrValue(attr);
        return v ? static_cast<BusObjContainer*>(v)->getObjectCount() : 0;
    }
    CRKPUtils m_utils;
    std::unique_ptr<BusinessObject> m_customer;
};

TEST_F(RkpUtils, APathSplitsIntoHeadWholeIndexAndTail)
{
    struct Case {
        const char* path;
        const char* head;
        int index;
        const char* tail;
    };
    // Only the first step is split off: "Address[1].Home[0].City" gives Address, 1 and
    // "Home[0].City", which can be split again. A plain name and an index that is no number both
    // give 0, so it is the empty head that tells a plain attribute.
    const Case cases[] = {
        {"Name", "", 0, "Name"},
        {"Address[0].Street", "Address", 0, "Street"},
        {"Items[12].Code", "Items", 12, "Code"},
        {"Address[1].Home[0].City", "Address", 1, "Home[0].City"},
        {"Items[x].Code", "Items", 0, "Code"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(CRKPUtils::GetPathHead(c.path), c.head) << c.path;
        EXPECT_EQ(CRKPUtils::GetPathIndex(c.path), c.index) << c.path;
        EXPECT_STREQ(CRKPUtils::GetPathTail(c.path), c.tail) << c.path;
    }
    // 0 and 7 have names, while the numbers just outside, -1 and 8, give an empty text.
    EXPECT_STREQ(CRKPUtils::GetTypeName(7), "LongText");
    EXPECT_STREQ(CRKPUtils::GetTypeName(0), "Object");
    EXPECT_STREQ(CRKPUtils::GetTypeName(8), "");
    EXPECT_STREQ(CRKPUtils::GetTypeName(-1), "");
}

TEST_F(RkpUtils, ValuesAreReadThroughChildrenAndMissingOnesReadEmpty)
{
    struct Case {
        const char* path;
        const char* text;
        int type;
    };
    // The type comes from the definition and the text from the object, so "Address[1].Street" has
    // type 5 without a second address. An unknown attribute, or a head holding no objects, gives
    // -1.
    const Case cases[] = {
        {"Name", "abc", 5},           {"Nickname", "", -1}, {"Address[0].Street", "Main St", 5},
        {"Address[1].Street", "", 5}, // one child only: the type is still known
        {"Home[0].City", "", 5},      // no single child yet
        {"Items[3].Qty", "", 2},      // an empty list
        {"Name[0].Street", "", -1},   // Name holds no objects
        {"Address", "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(m_utils.GetAttrText(c.path, m_customer.get()), c.text) << c.path;
        EXPECT_EQ(m_utils.GetAttrType(c.path, m_customer.get()), c.type) << c.path;
    }
    EXPECT_STREQ(m_utils.GetAttrText("Name", nullptr), "");
    // Without an object the type is 0, the same number as for an attribute that holds objects, so
    // a caller cannot tell the two apart by it.
    EXPECT_EQ(m_utils.GetAttrType("Name", nullptr), 0);
}

TEST_F(RkpUtils, SettingCreatesTheNextChildOrSaysWhyAndChangesNothing)
{
    struct Case {
        const char* path;
        const char* value;
        int type;
        Result result;
        int addresses; // children of Address afterwards
        int items;
    };
    // In order, each on what the ones before left.
    const Case cases[] = {
        {"Address[1].Street", "Side St", 5, Result::Set, 2, 0},
        {"Address[0].City", "Köln", 5, Result::Set, 2, 0},
        {"Address[5].Street", "Far Away", 5, Result::IndexPastEnd, 2, 0},
        {"Items[0].Code", "X-0", 5, Result::Set, 2, 1},
        {"Items[12].Code", "X-12", 5, Result::IndexPastEnd, 2, 1}, // read whole: index 1 would be the next
        {"Home[0].City", "Bonn", 5, Result::Set, 2, 1},
        {"Name[0].Street", "x", 5, Result::NotAnObject, 2, 1},
        {"Nickname", "x", 5, Result::NoAttribute, 2, 1},
        {"Address[2].Planet", "x", 5, Result::NoAttribute, 2, 1},
        {"Name", "abd", 2, Result::ValueRefused, 2, 1}, // a type the attribute is not
    };
    // The counts are checked after refusals too, which shows a child created too early.
    // "Address[2].Planet" names the next free index, yet the count must stay 2 because the child
    // has no such attribute.
    for (const Case& c : cases) {
        EXPECT_EQ(m_utils.SetAttrValue(c.path, c.value, c.type, m_customer.get()), c.result) << c.path;
        EXPECT_EQ(Children("Address"), c.addresses) << c.path;
        EXPECT_EQ(Children("Items"), c.items) << c.path;
        if (c.result == Result::Set) {
            EXPECT_STREQ(m_utils.GetAttrText(c.path, m_customer.get()), c.value) << c.path;
        }
    }
    // Setting City on the first address must leave its Street alone, and the refused "abd" must
    // leave Name at "abc".
    EXPECT_STREQ(m_utils.GetAttrText("Address[0].Street", m_customer.get()), "Main St") << "the first child kept";
    EXPECT_STREQ(m_utils.GetAttrText("Name", m_customer.get()), "abc");
    EXPECT_EQ(m_utils.SetAttrValue("Name", "x", 5, nullptr), Result::NoObject);
}

} // namespace
