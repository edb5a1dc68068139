// Versions, attribute descriptors, specs and the object spec directory.
#include "aktestsupport.h"

#include <adapterkit/businessobject.h>
#include <adapterkit/busobjspecdirectory.h>
#include <adapterkit/qvversion.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <thread>
#include <memory>
#include <string>
#include <vector>

namespace {
// Gives a new[] copy that the receiver has to free with delete[]. The text must not be null, as
// strlen reads it at once.
char* strdupNew(const char* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    return copy;
}
} // namespace

TEST(QvVersionTest, TextForms)
{
    struct Case {
        const char* text;
        int major, minor, point;
    };
    // Missing parts count as 0, and so does text without digits. A leading blank and a sign are
    // accepted. An empty part ends the reading, so "1..2" gives 1.0.0 and not 1.0.2. A number too
    // large for an int becomes INT_MAX, and the parts after it are still read.
    for (const Case c : {Case{"3", 3, 0, 0}, Case{"4.2", 4, 2, 0}, Case{"4.1.7", 4, 1, 7}, Case{"abc", 0, 0, 0},
                         Case{nullptr, 0, 0, 0}, Case{" -1.2.3", -1, 2, 3}, Case{"1..2", 1, 0, 0},
                         Case{"99999999999.1.1", INT_MAX, 1, 1}}) {
        const QvVersion v(c.text);
        EXPECT_EQ(v.getMajorVer(), c.major) << (c.text ? c.text : "null");
        EXPECT_EQ(v.getMinorVer(), c.minor);
        EXPECT_EQ(v.getPointVer(), c.point);
    }
}

TEST(QvVersionTest, ToStringSharesOneBufferPerThread)
{
    const QvVersion a(1, 2, 3), b(4, 5, 6);
    const char* first = a.toString();
    const char* second = b.toString();
    // Both calls return the same address, so the first text has become "4.5.6" as well. A caller
    // that needs a text beyond the next call on its thread must copy it.
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "4.5.6");
    EXPECT_STREQ(QvVersion::toString(7, 8, 9), "7.8.9");

    // Another thread's text never overwrites this thread's.
    const char* mine = a.toString();
    std::thread other([] {
        for (int i = 0; i < 1000; ++i)
            QvVersion(9, 9, i).toString();
    });
    // Joining first makes sure that all 1000 writes of the other thread have happened before the
    // text is checked.
    other.join();
    EXPECT_STREQ(mine, "1.2.3");
}

TEST(QvVersionTest, Comparisons)
{
    const QvVersion v(4, 1, 0);
    EXPECT_EQ(v.compareTo(QvVersion(4, 1, 0)), 0);
    // The first part that differs decides, and the result is the difference itself, not just its
    // sign. Against "3.9.9" it is 4 - 3 = 1 whatever follows; against "4.3.0" it is 1 - 3 = -2;
    // against "4.1.5" it is 0 - 5 = -5.
    EXPECT_EQ(v.compareTo("3.9.9"), 1);
    EXPECT_EQ(v.compareTo("4.3.0"), -2);
    EXPECT_EQ(v.compareTo("4.1.5"), -5);
    EXPECT_EQ(v.compareMinor(3), -2);
    // INT_MIN - 1 does not fit an int; wrapping round would turn the smaller version into the
    // larger one.
    EXPECT_EQ(QvVersion(INT_MIN, 0, 0).compareMajor(1), INT_MIN); // kept in range
    EXPECT_EQ(v.hashCode(), -1);
    EXPECT_EQ(QvVersion::getLATESTVERSION().compareTo(QvVersion(0, 0, 0)), 0);
}

TEST(BOAttrTypeTest, SetAttribAndPredicates)
{
    BOAttrType a;
    EXPECT_EQ(a.setAttrib("Qty", 2, "Integer", true, false, true, BusinessObject::BlankValue, 10, "1", "2.1", "N",
                          "Containment"),
              0);
    EXPECT_TRUE(a.isKey());
    EXPECT_TRUE(a.isType(BOAttrType::INTEGER));
    EXPECT_TRUE(a.isMultipleCard());
    // Cardinality is compared without regard to case, while names (below) are case-sensitive.
    EXPECT_TRUE(a.hasCardinality("n"));
    // The last argument was left out above and counts as true; the "S" attribute below passes
    // false explicitly.
    EXPECT_TRUE(a.getIsRequiredServerBound());
    // The marker is recognised by its address, so setAttrib must keep the pointer and not a copy
    // of the text.
    EXPECT_EQ(a.getAppText(), BusinessObject::BlankValue); // the marker itself
    EXPECT_EQ(a.getBOVersion().compareTo("2.1.0"), 0);
    EXPECT_TRUE(a.hasName("Qty"));
    EXPECT_FALSE(a.hasName("qty"));

    BOAttrType single;
    single.setAttrib("S", 5, "String", false, false, false, nullptr, 1, nullptr, nullptr, "1", nullptr, nullptr, false);
    EXPECT_FALSE(single.isMultipleCard());
    EXPECT_FALSE(single.getIsRequiredServerBound());
    BOAttrType none;
    // Without a cardinality the attribute is single and matches only a null query here; without a
    // version it reads as 0.0.0.
    none.setAttrib("X", 5, "String", false, false, false, nullptr, 1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(none.isMultipleCard());
    EXPECT_TRUE(none.hasCardinality(nullptr));
    EXPECT_TRUE(none.hasTypeName("String"));
    EXPECT_EQ(none.getBOVersion().compareTo("0.0.0"), 0);

    BOAttrType copy(a);
    EXPECT_STREQ(copy.getDefault(), "1");
    // Equal text at another address: the copy has its own string, so either object can go first.
    EXPECT_NE(copy.getDefault(), a.getDefault());
}

TEST(BOAttrTypeTest, BadTypeNumberIsRefused)
{
    // The recorder has to exist before the refused call to catch its message.
    aktest::MessageRecorder messages;
    BOAttrType a;
    a.setAttrib("Keep", 5, "String", false, false, false, nullptr, 1, nullptr, nullptr, "1", nullptr);
    // Type number 8 is refused before anything is stored, so the attribute keeps the name it was
    // given by the good call above.
    EXPECT_EQ(a.setAttrib("Bad", 8, "What", false, false, false, nullptr, 1, nullptr, nullptr, "1", nullptr), -1);
    EXPECT_STREQ(a.getName(), "Keep");
    EXPECT_TRUE(messages.saw(61));
    EXPECT_EQ(messages.paramsOf(61), "8");
    EXPECT_EQ(messages.levelOf(61), 7);
}

TEST(BusObjSpecTest, LookupsVerbsAndRefusedSetters)
{
    aktest::MessageRecorder messages;
    // The directory holds this spec, so the test does not free it.
    BusObjSpec* spec = aktest::makeSpec("SpecLookups", {{"A", 5, "String", true}, {"B", 2, "Integer"}}, {"Create"});
    EXPECT_EQ(spec->getAttributeIndex("B"), 1);
    EXPECT_EQ(spec->getAttributeIndex("C"), -1);
    EXPECT_EQ(spec->getAttribute("C"), nullptr);
    // Valid indexes here are 0 and 1. Positions on either side of that range give null, as an
    // unknown name does.
    EXPECT_EQ(spec->getAttribute(2), nullptr);
    EXPECT_EQ(spec->getAttribute(-1), nullptr);
    // A null verb counts as supported although it has no text of its own, so a true result does
    // not mean that getVerbAppText returns something.
    EXPECT_TRUE(spec->isVerbSupported(nullptr));
    EXPECT_EQ(spec->getVerbAppText(nullptr), nullptr);
    EXPECT_TRUE(spec->isVerbSupported("Create"));
    EXPECT_FALSE(spec->isVerbSupported("create"));
    // equals is false even for the very same object, so it cannot serve as an identity check.
    EXPECT_FALSE(spec->equals(spec));

    EXPECT_EQ(spec->setAttribute(nullptr, 0), nullptr);
    EXPECT_EQ(messages.paramsOf(54), "BusObjSpec::setAttribute");
    // The refused setter reports its own name in message 54 and returns the count still in force,
    // 2, not the 9 asked for.
    EXPECT_EQ(spec->setAttributeCount(9), 2);
    EXPECT_EQ(messages.paramsOf(54), "BusObjSpec::setAttributeCount");
    EXPECT_EQ(spec->getAttributeCount(), 2);

    BusObjSpec copy(*spec);
    EXPECT_STREQ(copy.getName(), "SpecLookups");
    EXPECT_TRUE(copy.isVerbSupported("Create"));
    // The copy has attribute descriptors of its own, so destroying it leaves those of the
    // directory's spec alone.
    EXPECT_NE(copy.getAttribute(0), spec->getAttribute(0));
}

TEST(BusObjSpecDirectoryTest, OneSpecPerNameWhateverTheVersion)
{
    BusObjSpecDirectory* directory = getTheBusObjSpecDirectory();
    BusObjSpec* first = aktest::makeSpec("DirSpec", {{"A", 5, "String"}});
    // The version plays no part in the lookup: 9.9.9 and 0.0.1 both find the one spec entered
    // under the name.
    EXPECT_EQ(directory->find("DirSpec", QvVersion(9, 9, 9)), first);
    EXPECT_EQ(directory->find("DirSpec", "0.0.1"), first);
    BusObjSpec* second = aktest::makeSpec("DirSpec", {{"A", 5, "String"}, {"B", 5, "String"}});
    EXPECT_EQ(directory->find("DirSpec"), second);
    // The replaced spec is still a valid object (objects may refer to it).
    EXPECT_STREQ(first->getName(), "DirSpec");
    EXPECT_EQ(first->getAttributeCount(), 1);
    // Deleting only takes the entry out of the directory. The spec object lives on, which is why
    // second can be read and inserted again below.
    directory->deleteBusObj("DirSpec", "1.0.0");
    EXPECT_EQ(directory->find("DirSpec"), nullptr);
    EXPECT_EQ(second->getAttributeCount(), 2);
    directory->insert(second);
    EXPECT_EQ(directory->find("DirSpec"), second);
}

TEST(BusObjSpecDirectoryTest, ConcurrentInsertAndFind)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) {
                // Each thread works through five names of its own, entering each one ten times.
                // Replacing specs thus runs alongside lookups, yet no other thread touches a name
                // between its insert and its find.
                const std::string name = "Conc" + std::to_string(t) + "_" + std::to_string(i % 5);
                aktest::makeSpec(name.c_str(), {{"A", 5, "String"}});
                EXPECT_NE(getTheBusObjSpecDirectory()->find(name.c_str()), nullptr);
            }
        });
    }
    for (auto& th : threads)
        th.join();
}

TEST(BusObjSpecDirectoryTest, MovingAnotherDirectoryIn)
{
    auto other = std::make_unique<BusObjSpecDirectory>();
    auto* spec = new BusObjSpec();
    // The name is handed over as a new[] array and is not freed here.
    spec->setName(strdupNew("MovedIn"));
    other->insert(spec);
    // The entries move and the source is left empty. The test still owns the emptied directory,
    // and freeing it at the end does not take the spec along.
    setTheBusObjSpecDirectory(other.get());
    EXPECT_EQ(other->count(), 0u);
    // The same pointer comes back, so the spec was moved and not copied.
    EXPECT_EQ(getTheBusObjSpecDirectory()->find("MovedIn"), spec);
}
