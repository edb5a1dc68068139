// The documentation settings' check of maps and output file, the mode of
// the options, and the map lists asking the server once per filter.
#include <mapwrightclassicdocs/mapdocsettings.h>

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace mapwrightclassic;

// The temporary folder holds just Old.HTM, so "/Old" is the one case whose completed path is found
// to exist. Path and flag are compared where message 0 is expected, since a refused setting
// returns before either is set.
TEST(MapDocSettings, OutputFileAndNamesAreChecked)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "mapdoc-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer.
    const std::string dir = ::mkdtemp(pattern.data());
    // The unnamed stream closes at the end of this statement, so the file is on disk before the
    // first case looks for it.
    std::ofstream(dir + "/Old.HTM") << "x";
    struct Case {
        const char* map;
        const char* second;
        bool include;
        std::string output;
        UINT message;
        std::string written;
        bool exists;
    };
    const Case cases[] = {
        {"M", "", false, dir + "/Order", 0, dir + "/Order.HTM", false},
        {"M", "", false, dir + "/Order.htm", 0, dir + "/Order.htm", false},
        {"M", "", false, dir + "/Order.HTM", 0, dir + "/Order.HTM", false},
        {"M", "", false, dir + "/Order.html", 0, dir + "/Order.html.HTM", false},
        {"M", "", false, dir + "/  Order.htm", 0, dir + "/Order.htm", false},
        {"M", "", false, dir + "/Old", 0, dir + "/Old.HTM", true},
        {"M", "", false, "Order.htm", kIdsDocNoFolder, "", false},
        {"M", "", false, dir + "/gone/Order.htm", kIdsDocNoFolder, "", false},
        {"M", "", false, dir + "/   ", kIdsDocNoFileName, "", false},
        {"M", "", false, dir + "/   .htm", kIdsDocNoFileName, "", false},
        {"", "", false, dir + "/Order.htm", kIdsDocNamesMissing, "", false},
        {"M", "", true, dir + "/Order.htm", kIdsDocNamesMissing, "", false},
        {"M", "S", true, dir + "/Order.htm", 0, dir + "/Order.htm", false},
        {"M", "", false, "", kIdsDocNamesMissing, "", false},
    };
    for (const Case& c : cases) {
        const MapDocSettingsCheck check = CheckMapDocSettings(c.map, c.second, c.include, c.output.c_str());
        EXPECT_EQ(check.nMessage, c.message) << c.output;
        if (c.message == 0) {
            EXPECT_EQ(std::string(check.outputPath.GetString()), c.written) << c.output;
            EXPECT_EQ(check.bExists, c.exists) << c.output;
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(MapDocSettings, OptionsGiveTheMode)
{
    EXPECT_EQ(MapDocModeOf(true, false), 1);
    // With both options set the first one decides.
    EXPECT_EQ(MapDocModeOf(true, true), 1);
    EXPECT_EQ(MapDocModeOf(false, true), 2);
    EXPECT_EQ(MapDocModeOf(false, false), 3);
}

TEST(MapDocSettings, ListsAskTheServerOncePerFilter)
{
    std::vector<std::pair<std::string, int>> asked;
    // The callback logs every question by reference, so asked is declared before lists. An empty
    // filter yields three names, any other filter a single name built from it.
    MapDocNameLists lists([&](const CString& filter, int nRelation) {
        asked.emplace_back(filter.GetString(), nRelation);
        if (filter.IsEmpty())
            return std::vector<CString>{"OrderMap", "InvoiceMap", "GenericMap"};
        return std::vector<CString>{CString("RelatedTo") + filter};
    });
    // The reload flag makes this first fill ask, although an empty filter looks the same as an
    // empty key.
    EXPECT_TRUE(lists.FillFirst(""));
    EXPECT_FALSE(lists.FillFirst("")); // dropped down again: no second question
    EXPECT_EQ(lists.First().size(), 3u);
    // Case is ignored but the whole name must match: "invoicemap" finds index 1, while the mere
    // beginning "Invoice" finds nothing.
    EXPECT_EQ(lists.FindInFirst("invoicemap"), 1);
    EXPECT_EQ(lists.FindInFirst("Invoice"), -1);
    // A second map typed: only the maps related to it.
    EXPECT_TRUE(lists.FillFirst("GenericMap"));
    ASSERT_EQ(lists.First().size(), 1u);
    EXPECT_EQ(lists.First()[0], "RelatedToGenericMap");
    // The second list has its own key and flag and asks with relation 1, so the first list's
    // earlier fills do not count for it.
    EXPECT_TRUE(lists.FillSecond("OrderMap"));
    EXPECT_FALSE(lists.FillSecond("OrderMap"));
    lists.Refresh();
    EXPECT_TRUE(lists.First().empty());
    EXPECT_TRUE(lists.FillFirst("GenericMap")); // asked again after Refresh
    // Six fills led to four questions; the two repeats with an unchanged filter never reached the
    // callback.
    const std::vector<std::pair<std::string, int>> expected{
        {"", 0}, {"GenericMap", 0}, {"OrderMap", 1}, {"GenericMap", 0}};
    EXPECT_EQ(asked, expected);
}
