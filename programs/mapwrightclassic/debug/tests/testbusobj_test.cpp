// Test business objects: the BusObjSpec a definition registers (type numbers
// by exact text, a BusObjSpec already there kept), the recognition of a string form
// by its type field, the instances of the test run, and ".bo" files saved
// and read back byte for byte through a renamed temporary file.
#include "../../model/tests/modelfixture.h"

#include <mapwrightclassicdebug/testbusobj.h>

#include <adapterkit/boattrtype.h>
#include <adapterkit/businessobject.h>
#include <adapterkit/busobjspec.h>
#include <adapterkit/busobjspecdirectory.h>

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace mapwrightclassic;
using namespace mapwrightclassic::testing;

namespace {

std::unique_ptr<CObjMapBODef> Def(const char* type)
{
    auto def = std::make_unique<CObjMapBODef>(type, SlotSource, nullptr, srvlink::RZ_STATE_NEW);
    AddSimple(*def, "Id", "Integer");
    AddSimple(*def, "Name", "String");
    AddSimple(*def, "Lower", "string");
    def->AddVerb("Create", "");
    def->AddVerb("Update", "");
    return def;
}

} // namespace

TEST(TestBusObj, TypeNumbersByExactText)
{
    const std::pair<const char*, int> cases[] = {{"Boolean", 1}, {"Integer", 2}, {"Float", 3},    {"Double", 4},
                                                 {"String", 5},  {"Date", 6},    {"LongText", 7}, {"string", 0},
                                                 {"Order", 0},   {"", 0}};
    for (const auto& [type, number] : cases)
        EXPECT_EQ(BusObjTypeNumber(type), number) << type;
}

TEST(TestBusObj, SpecRegisteredOnceByName)
{
    auto def = Def("ClassicSpecOnce");
    ASSERT_TRUE(RegisterBusObjSpec(*def));
    BusObjSpec* pSpec = getTheBusObjSpecDirectory()->find("ClassicSpecOnce");
    ASSERT_NE(pSpec, nullptr);
    ASSERT_EQ(pSpec->getAttributeCount(), 3);
    EXPECT_EQ(pSpec->getAttribute(0)->getTypeNum(), 2);
    EXPECT_EQ(pSpec->getAttribute(1)->getTypeNum(), 5);
    EXPECT_EQ(pSpec->getAttribute(2)->getTypeNum(), 0); // "string" is no simple type
    // Another definition of the same name leaves the first spec in force.
    CObjMapBODef other("ClassicSpecOnce", SlotSource, nullptr, srvlink::RZ_STATE_NEW);
    AddSimple(other, "Only");
    EXPECT_TRUE(RegisterBusObjSpec(other));
    EXPECT_EQ(getTheBusObjSpecDirectory()->find("ClassicSpecOnce"), pSpec);
    EXPECT_EQ(pSpec->getAttributeCount(), 3);
    // A definition without attributes gives a spec without attributes.
    CObjMapBODef empty("ClassicSpecEmpty", SlotSource, nullptr, srvlink::RZ_STATE_NEW);
    EXPECT_TRUE(RegisterBusObjSpec(empty));
    EXPECT_EQ(getTheBusObjSpecDirectory()->find("ClassicSpecEmpty")->getAttributeCount(), 0);
}

TEST(TestBusObj, StringFormRecognisedByItsTypeField)
{
    auto def = Def("ClassicOrder");
    CTestObjects objects;
    BusinessObject* pObject = objects.Get(*def, true);
    ASSERT_NE(pObject, nullptr);
    const CString form = StringFormOf(*pObject);
    ASSERT_FALSE(form.IsEmpty());
    EXPECT_TRUE(IsBusinessObjectText(form, "ClassicOrder"));
    EXPECT_FALSE(IsBusinessObjectText(form, "classicorder"));
    EXPECT_FALSE(IsBusinessObjectText(form, "4.2.0.0")); // the form's version is not the type
    EXPECT_FALSE(IsBusinessObjectText("BusinessObject ClassicOrder", "ClassicOrder"));
    EXPECT_FALSE(IsBusinessObjectText("", "ClassicOrder"));
    CString other = form;
    other.Replace("BusinessObject", "BusinessObjekt");
    EXPECT_FALSE(IsBusinessObjectText(other, "ClassicOrder"));
}

TEST(TestBusObj, TestObjectsMadeAndReplaced)
{
    auto def = Def("ClassicInvoice");
    auto wrong = Def("ClassicWrong");
    CTestObjects objects;
    EXPECT_EQ(objects.Get(*def, false), nullptr);
    BusinessObject* pMade = objects.Get(*def, true);
    ASSERT_NE(pMade, nullptr);
    EXPECT_STREQ(pMade->getVerb(), "Create"); // the BusObjSpec's first verb
    EXPECT_EQ(objects.Get(*def, false), pMade);
    pMade->setVerb("Update");
    const CString form = StringFormOf(*pMade);
    // Text of another type: refused, the old object stays.
    BusinessObject* pWrong = objects.Get(*wrong, true);
    ASSERT_NE(pWrong, nullptr);
    EXPECT_EQ(objects.Replace(*def, StringFormOf(*pWrong)), nullptr);
    EXPECT_EQ(objects.Get(*def, false), pMade);
    BusinessObject* pLoaded = objects.Replace(*def, form);
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_STREQ(pLoaded->getVerb(), "Update");
    EXPECT_EQ(StringFormOf(*pLoaded), form);
}

TEST(TestBusObj, BoFilesSavedWholeAndReadBackByteForByte)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "classicbo-XXXXXX").string();
    const std::filesystem::path dir = ::mkdtemp(pattern.data());
    auto def = Def("ClassicFile");
    CTestObjects objects;
    const CString form = StringFormOf(*objects.Get(*def, true));
    const CString path = (dir / "input.bo").string().c_str();
    std::ofstream(path.GetString()) << "an older, longer file that must not leave a tail behind it";
    ASSERT_EQ(SaveStringFormFile(path, form), 0);
    CString read;
    ASSERT_TRUE(ReadWholeFile(path, read));
    EXPECT_EQ(read, form);
    EXPECT_EQ(std::filesystem::file_size(path.GetString()), static_cast<uintmax_t>(form.GetLength()));
    BusinessObject* pBack = objects.Replace(*def, read);
    ASSERT_NE(pBack, nullptr);
    EXPECT_EQ(StringFormOf(*pBack), form);
    // A folder that is not there: an error, nothing written.
    EXPECT_NE(SaveStringFormFile((dir / "gone" / "x.bo").string().c_str(), form), 0);
    EXPECT_FALSE(ReadWholeFile((dir / "gone" / "x.bo").string().c_str(), read));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 1); // no temporary file left
    std::filesystem::remove_all(dir);
}
