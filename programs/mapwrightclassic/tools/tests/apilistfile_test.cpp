// The expression builder's "api.txt": sections by their exact header,
// entry names without the return type, lines without the object qualifier.
#include <mapwrightclassictools/apicategories.h>
#include <mapwrightclassictools/capilistfile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace mapwrightclassic;

namespace {

std::vector<std::string> Texts(const CStringArray& a)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        out.emplace_back(a.GetAt(i).GetString());
    return out;
}

} // namespace

TEST(ApiListFile, ReadsACategorysEntries)
{
    const CApiListFile file(TOOLS_FIXTURE_DIR "api.txt");
    ASSERT_TRUE(file.IsOpen());
    struct Case {
        const char* category;
        std::vector<std::string> names;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // A header with trailing blanks is found; a line without "=" is
        // skipped; an entry before the first header is never read.
        {"BusinessObject",
         {"busobj.getString(<1:String attr>)", "busobj.setVerb(<1:String verb>)", "size()", "isNull"},
         {"String getString(<1:String attr>)=Reads a text attribute", "void setVerb(<1:String verb>)=Sets the verb",
          "int size()=Counts", "isNull=Without a call"}},
        // "[Map ]" is not the header of "Map".
        {"Map", {"map.run(<1:String name>)"}, {"String run(<1:String name>)=Runs a map"}},
        {"Map ", {"wrong()"}, {"void wrong()=under a header with a blank"}},
        {"String", {"trim(<1:String s>) "}, {"String trim(<1:String s>) = Trims"}},
        {"string", {}, {}}, // case counts
        {"Relationship", {}, {}},
    };
    for (const Case& c : cases) {
        CStringArray names;
        CStringArray lines;
        file.ReadCategory(c.category, names, lines);
        EXPECT_EQ(Texts(names), c.names) << c.category;
        EXPECT_EQ(Texts(lines), c.lines) << c.category;
    }
}

TEST(ApiListFile, AMissingFileReadsNothing)
{
    const CApiListFile file(TOOLS_FIXTURE_DIR "no-such-api.txt");
    EXPECT_FALSE(file.IsOpen());
    CStringArray names;
    CStringArray lines;
    file.ReadCategory("BusinessObject", names, lines);
    EXPECT_EQ(names.GetSize(), 0);
    EXPECT_EQ(lines.GetSize(), 0);
    EXPECT_TRUE(CApiListFile::DefaultPath().Right(8) == "/api.txt");
}

TEST(ApiListFile, TheShippedFileHoldsEveryCategory)
{
    const CApiListFile file(TOOLS_SHIPPED_API);
    ASSERT_TRUE(file.IsOpen());
    // Each category's section, found by the caption the dialog reads it by.
    for (const ApiCategory& category : kApiCategories) {
        CStringArray names;
        CStringArray lines;
        file.ReadCategory(category.pszCaption, names, lines);
        EXPECT_EQ(names.GetSize() > 0, category.bHasSection) << category.pszCaption;
        EXPECT_EQ(names.GetSize(), lines.GetSize()) << category.pszCaption;
    }
    EXPECT_STREQ(ApiCategoryCaption(322), "Business Object");
    EXPECT_STREQ(ApiCategoryCaption(373), "Zuv");
    EXPECT_EQ(ApiCategoryCaption(327), nullptr) << "a message, no category";
    // The expression builder's set-verb insertion looks for this entry.
    CStringArray names;
    CStringArray lines;
    file.ReadCategory(ApiCategoryCaption(322), names, lines);
    const std::vector<std::string> all = Texts(names);
    EXPECT_NE(std::find(all.begin(), all.end(), "busobj.setVerb(<1:String verb>)"), all.end());
}
