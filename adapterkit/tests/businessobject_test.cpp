// Business objects and containers: values, markers, verbs, copies,
// comparison, validation, defaults, event ids and the readable dump.
#include "aktestsupport.h"

#include <adapterkit/businessobject.h>
#include <adapterkit/busobjcontainer.h>
#include <adapterkit/busobjspecdirectory.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <regex>
#include <string>

namespace {
const char* S(void* value)
{
    return static_cast<const char*>(value);
}

class BusinessObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        aktest::makeSpec("Item", {{"Sku", 5, "String", true},
                                  {"Price", 3, "Float", false, "1", false, "9.99"},
                                  {"ObjectEventId", 5, "String"}});
        aktest::makeSpec("Person", {{"Id", 2, "Integer", true},
                                    {"Name", 5, "String", false, "1", true},
                                    {"Items", 0, "Item", false, "n"},
                                    {"Best", 0, "Item"},
                                    {"Nick", 5, "String", false, "1", true, "Bob"},
                                    {"ObjectEventId", 5, "String"}});
    }

    static BusinessObject* item(const char* sku, const char* price = nullptr)
    {
        auto* bo = new BusinessObject("Item");
        bo->setAttrValue("Sku", aktest::chars(sku), 5);
        if (price)
            bo->setAttrValue("Price", aktest::chars(price), 3);
        return bo;
    }
};
} // namespace

TEST_F(BusinessObjectTest, NewObjectHasIgnoredValuesAndTheDefaultLocale)
{
    BusinessObject bo("Person");
    ASSERT_NE(bo.getSpecFor(), nullptr);
    EXPECT_EQ(bo.getAttrCount(), 6);
    for (int i = 0; i < bo.getAttrCount(); ++i) {
        EXPECT_TRUE(bo.isIgnore(i));
        EXPECT_FALSE(bo.isBlank(i));
    }
    EXPECT_STREQ(bo.getLocale(), "en_US"); // the test environment's LANG
    EXPECT_FALSE(bo.isDelta());
    EXPECT_EQ(bo.getVerb(), nullptr);
    BusinessObject withLocale("Person", "");
    EXPECT_STREQ(withLocale.getLocale(), "en_US");
    EXPECT_STREQ(withLocale.setLocale("fr_FR"), "fr_FR");
    EXPECT_STREQ(withLocale.setLocale(""), "fr_FR");
}

TEST_F(BusinessObjectTest, UnknownSpecLogsMessage64)
{
    aktest::MessageRecorder messages;
    BusinessObject bo("NoSuchSpec", QvVersion(2, 0, 1));
    EXPECT_EQ(bo.getSpecFor(), nullptr);
    EXPECT_EQ(bo.getAttrCount(), 0);
    EXPECT_EQ(messages.paramsOf(64), "2.0.1, NoSuchSpec");
    EXPECT_EQ(messages.levelOf(64), 6);
    EXPECT_EQ(bo.getAttrValue(0), nullptr);
}

TEST_F(BusinessObjectTest, StoringValuesAndMarkers)
{
    aktest::MessageRecorder messages;
    BusinessObject bo("Person");
    EXPECT_TRUE(bo.setAttrValue("Name", aktest::chars("Ann"), 5));
    EXPECT_STREQ(S(bo.getAttrValue("Name")), "Ann");
    EXPECT_TRUE(bo.setAttrValue("Name", BusinessObject::BlankValue, 5));
    EXPECT_TRUE(bo.isBlank("Name"));
    EXPECT_EQ(bo.getAttrValue("Name"), BusinessObject::BlankValue);
    EXPECT_TRUE(bo.setAttrValue("Name", aktest::chars(""), 5));
    EXPECT_TRUE(bo.isBlank("Name"));
    EXPECT_TRUE(bo.setAttrValue("Name", nullptr, 5));
    EXPECT_TRUE(bo.isIgnore("Name"));

    // Type number mismatch is refused; a text on an Integer attribute is copied.
    char five[] = "5";
    EXPECT_FALSE(bo.setAttrValue(1, five, 2));
    EXPECT_TRUE(messages.saw(73));
    EXPECT_EQ(messages.paramsOf(73), "1, 2");
    EXPECT_TRUE(bo.setAttrValue(0, five, 2));
    EXPECT_NE(bo.getAttrValue(0), static_cast<void*>(five));
    EXPECT_STREQ(S(bo.getAttrValue(0)), "5");
    EXPECT_FALSE(bo.setAttrValue("Nope", five, 5));
    EXPECT_EQ(messages.paramsOf(72), "Nope, 5");

    messages.clear();
    EXPECT_EQ(bo.getAttrValue(17), nullptr);
    EXPECT_EQ(messages.paramsOf(73), "17, Unknown");
    EXPECT_EQ(bo.getAttrType("Items"), 0);
    EXPECT_EQ(bo.getAttrType("Nope"), -1);
    EXPECT_STREQ(bo.getDefaultAttrValue("Nick"), "Bob");
    EXPECT_EQ(bo.getDefaultAttrValue("Nope"), nullptr);
}

TEST_F(BusinessObjectTest, ChildrenGoIntoContainersOrSingleSlots)
{
    BusinessObject bo("Person");
    EXPECT_TRUE(bo.setAttrValue("Items", item("a"), 0));
    EXPECT_TRUE(bo.setAttrValue("Items", item("b"), 0));
    auto* items = static_cast<BusObjContainer*>(bo.getAttrValue("Items"));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->getObjectCount(), 2);
    EXPECT_EQ(items->getObject(1)->getParent(), &bo);
    EXPECT_TRUE(bo.setAttrValue("Best", item("x"), 0));
    EXPECT_TRUE(bo.setAttrValue("Best", item("y"), 0)); // replaces (and frees) x
    EXPECT_STREQ(S(static_cast<BusinessObject*>(bo.getAttrValue("Best"))->getAttrValue("Sku")), "y");
    std::unique_ptr<void, void (*)(void*)> made(bo.makeNewAttrObject("Best"),
                                                [](void* p) { delete static_cast<BusinessObject*>(p); });
    EXPECT_STREQ(static_cast<BusinessObject*>(made.get())->getName(), "Item");
    std::unique_ptr<char[]> buffer(static_cast<char*>(bo.makeNewAttrObject("Name")));
    EXPECT_NE(buffer, nullptr);
    EXPECT_EQ(bo.makeNewAttrObject("Nope"), nullptr);
}

TEST_F(BusinessObjectTest, VerbsMustBeSupported)
{
    aktest::makeSpec("NoRetrieve", {{"K", 5, "String", true}}, {"Create"});
    aktest::MessageRecorder messages;
    BusinessObject bo("NoRetrieve");
    EXPECT_TRUE(bo.setVerb("Create"));
    EXPECT_FALSE(bo.setVerb("Retrieve"));
    EXPECT_STREQ(bo.getVerb(), "Create");
    EXPECT_EQ(messages.paramsOf(62), "Retrieve, NoRetrieve");
    EXPECT_TRUE(bo.setVerb(nullptr));
    EXPECT_EQ(bo.getVerb(), nullptr);
}

TEST_F(BusinessObjectTest, CloneIsEqualAndIndependent)
{
    BusinessObject bo("Person", "de_DE");
    bo.setVerb("Update");
    bo.setDelta(true);
    bo.setAttrValue("Id", aktest::chars("7"), 2);
    bo.setAttrValue("Name", BusinessObject::BlankValue, 5);
    bo.setAttrValue("Items", item("a", "1.5"), 0);
    bo.setAttrValue("Best", item("z"), 0);
    std::unique_ptr<BusinessObject> c(bo.clone());
    EXPECT_EQ(c->equalsContent(&bo), 0);
    EXPECT_STREQ(c->getVerb(), "Update");
    EXPECT_TRUE(c->isDelta());
    EXPECT_STREQ(c->getLocale(), "de_DE");
    EXPECT_EQ(c->getAttrValue("Name"), BusinessObject::BlankValue);
    auto* items = static_cast<BusObjContainer*>(c->getAttrValue("Items"));
    EXPECT_NE(items, bo.getAttrValue("Items"));
    EXPECT_EQ(items->getObject(0)->getParent(), c.get());
    items->getObject(0)->setAttrValue("Price", aktest::chars("2.5"), 3);
    EXPECT_EQ(c->equalsContent(&bo), -1);

    BusinessObject target("Person");
    EXPECT_EQ(bo.copy(&target), 1);
    EXPECT_EQ(target.equalsContent(&bo), 0);
    EXPECT_TRUE(target.isDelta());
}

TEST_F(BusinessObjectTest, EqualsContentRules)
{
    BusinessObject a("Person"), b("Person");
    a.setAttrValue("Id", aktest::chars("1"), 2);
    b.setAttrValue("Id", aktest::chars("1"), 2);
    a.setAttrValue("Name", aktest::chars("x"), 5); // null on the other side counts as equal
    EXPECT_EQ(a.equalsContent(&b), 0);
    a.setAttrValue("ObjectEventId", aktest::chars("e1"), 5); // the last attribute takes no part
    b.setAttrValue("ObjectEventId", aktest::chars("e2"), 5);
    EXPECT_EQ(a.equalsContent(&b), 0);
    b.setAttrValue("Name", aktest::chars("y"), 5);
    EXPECT_EQ(a.equalsContent(&b), -1);
    EXPECT_EQ(a.equalsContent(nullptr), -1);

    // Containers with the same objects in another order differ.
    BusinessObject c("Person"), d("Person");
    c.setAttrValue("Items", item("a"), 0);
    c.setAttrValue("Items", item("b"), 0);
    d.setAttrValue("Items", item("b"), 0);
    d.setAttrValue("Items", item("a"), 0);
    EXPECT_EQ(c.equalsContent(&d), -1);
    EXPECT_FALSE(c.equalPKeys(&d)); // keys must be set on both sides
    c.setAttrValue("Id", aktest::chars("4"), 2);
    d.setAttrValue("Id", aktest::chars("4"), 2);
    EXPECT_TRUE(c.equalPKeys(&d));
}

TEST_F(BusinessObjectTest, ValidationTakesDefaultsOrFails)
{
    aktest::MessageRecorder messages;
    BusinessObject bo("Person");
    bo.setAttrValue("Name", aktest::chars("n"), 5);
    EXPECT_TRUE(bo.initAndValidateAttributes()); // Nick takes its default
    EXPECT_STREQ(S(bo.getAttrValue("Nick")), "Bob");
    BusinessObject missing("Person");
    EXPECT_FALSE(missing.initAndValidateAttributes()); // Name is required and has no default
    EXPECT_EQ(messages.paramsOf(17206), "Person, Name");
}

TEST_F(BusinessObjectTest, DefaultsAndRandomKeys)
{
    BusinessObject bo("Person");
    bo.setAttrValue("Nick", aktest::chars("Al"), 5);
    bo.setDefaultAttrValues();
    EXPECT_STREQ(S(bo.getAttrValue("Nick")), "Bob");
    auto* items = static_cast<BusObjContainer*>(bo.getAttrValue("Items"));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->getObjectCount(), 0);

    BusinessObject create("Person");
    create.setVerb("Create");
    create.setDefaultAttrValues(3, false);
    items = static_cast<BusObjContainer*>(create.getAttrValue("Items"));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->getObjectCount(), 3);
    EXPECT_STREQ(items->getObject(2)->getVerb(), "Create");
    EXPECT_STREQ(S(items->getObject(2)->getAttrValue("Price")), "9.99");
    ASSERT_NE(create.getAttrValue("Id"), nullptr);
    EXPECT_TRUE(std::regex_match(S(create.getAttrValue("Id")), std::regex("[0-9]+")));
}

TEST_F(BusinessObjectTest, ObjectEventIdsFromConnectorAndParent)
{
    BusinessObject bo("Person");
    for (const char* sku : {"a", "b", "c"})
        bo.setAttrValue("Items", item(sku), 0);
    bo.setObjectEventIds();
    const std::string root = S(bo.getAttrValue("ObjectEventId"));
    // Connector name (empty here), seconds, index and address, joined by "_".
    EXPECT_TRUE(std::regex_match(root, std::regex("_[0-9]+_0_[0-9a-f]+"))) << root;
    auto* items = static_cast<BusObjContainer*>(bo.getAttrValue("Items"));
    for (int i = 0; i < 3; ++i) {
        const std::string id = S(items->getObject(i)->getAttrValue("ObjectEventId"));
        EXPECT_TRUE(std::regex_match(id, std::regex(std::regex_replace(root, std::regex("[.]"), "\\.") + "_" +
                                                    std::to_string(i) + "_[0-9]+_[0-9a-f]+")))
            << id;
    }
    bo.setObjectEventIds(); // an id that is set stays
    EXPECT_EQ(S(bo.getAttrValue("ObjectEventId")), root);
}

TEST_F(BusinessObjectTest, DumpFitsOrFails)
{
    BusinessObject bo("Item");
    bo.setVerb("Create");
    bo.setAttrValue("Sku", aktest::chars("k1"), 5);
    bo.setAttrValue("Price", BusinessObject::BlankValue, 3);
    char small[10];
    EXPECT_EQ(bo.dump(small, sizeof small), -1);
    EXPECT_EQ(bo.dump(nullptr, 10), 0);
    char big[1024];
    const int n = bo.dump(big, sizeof big);
    const std::string expected =
        "\nBusiness Object Dump\nName: Item\nVerb: Create\nLocale: en_US\nType: AfterImage\n"
        "\nAttr 0: Sku = k1\nAttr 1: Price = -- Blank --\nAttr 2: ObjectEventId = -- QvIgnore --";
    EXPECT_EQ(std::string(big), expected);
    EXPECT_EQ(n, static_cast<int>(expected.size()));
}

TEST_F(BusinessObjectTest, ContainerOperations)
{
    BusObjContainer c(getTheBusObjSpecDirectory()->find("Item"));
    EXPECT_EQ(c.insertObject(nullptr), 0);
    for (int i = 0; i < 30; ++i)
        c.insertObject(item(std::to_string(i).c_str()));
    EXPECT_EQ(c.getCapacity(), 50);
    std::unique_ptr<BusinessObject> refused(item("x"));
    EXPECT_EQ(c.insertObjectAt(31, refused.get()), -1); // not taken over
    EXPECT_EQ(c.insertObjectAt(0, item("first")), 0);
    EXPECT_STREQ(S(c.getObject(0)->getAttrValue("Sku")), "first");
    EXPECT_EQ(c.removeObjectAt(31), -1);
    EXPECT_EQ(c.removeObjectAt(0), 0);
    EXPECT_EQ(c.getObjectCount(), 30);
    std::unique_ptr<BusinessObject> probe(item("12"));
    EXPECT_EQ(c.objectExists(probe.get()), 12);
    EXPECT_EQ(c.objectExists(nullptr), -1);
    EXPECT_EQ(c.setObject(60, item("far"))->getAttrValue("Sku") != nullptr, true);
    EXPECT_EQ(c.getObjectCount(), 61);
    EXPECT_EQ(c.getCapacity(), 75);
    EXPECT_EQ(c.getObject(45), nullptr);
    EXPECT_EQ(c.setObject(-1, nullptr), nullptr);
    c.removeAllObjects();
    EXPECT_EQ(c.getObjectCount(), 0);
    EXPECT_EQ(c.getCapacity(), 25);
}
