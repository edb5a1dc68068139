// The template document: a whole template written, saved with the earlier
// document type, read back validating and equal to its golden files; the
// template section's rules.
#include "flowconvertwriterres.h"
#include "writertest_p.h"

#include <flowconvertwriter/czttemplatedom.h>

#include <afx/clock.h>
#include <afx/msgboxscript.h>

#include <gtest/gtest.h>
#include <xercesc/dom/DOM.hpp>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <cstdlib>
#include <string>

namespace {

using namespace flowconvert;
using namespace flowconvertwritertest;

// Builds the sample OrderFlow template under a pinned clock and compares what is saved with golden
// files, then checks single rules of the document: sections that stay unique, transaction levels,
// triggering events and repeated scenario names. The main test follows the full path of writing,
// renumbering, saving and reading back, and each step needs the result of the one before. Boxes
// are part of the expected result, so tests count them or compare their texts.
class WriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed time keeps output that depends on the clock the same on every run, which the
        // comparison with golden files needs.
        AfxSetCurrentTimeSource([] { return kPinnedTime; });
    }
    // Passing an empty source keeps the pinned time from reaching later tests in the same process.
    void TearDown() override { AfxSetCurrentTimeSource({}); }
};

TEST_F(WriterTest, TheTemplateIsSavedValidAndEqualsItsGoldenFiles)
{
    CMessageBoxScript boxes;
    CZTTemplateDOM dom;
    std::vector<StoredDiagram> diagrams = OrderFlowDiagrams();
    WriteOrderFlow(dom, diagrams);
    const std::string folder = MakeTempDir();
    // Renumbering has to come before the save, as the golden document holds the new identifiers;
    // it also writes the two side files compared at the end.
    dom.RenumberIds((folder + "/OrderFlow_ids.txt").c_str(), (folder + "/OrderFlow_cmt.txt").c_str());
    // The sub-diagram of node 5 uses 1 to 3 as its main diagram does: told once each.
    std::string expected;
    for (int nID : {1, 2, 3}) {
        char repeated[512];
        std::snprintf(repeated, sizeof repeated, WriterString(IDS_ID_REPEATED).c_str(), nID, "Create",
                      "Create.SubDiagram_5");
        // Messages are joined with a bar and none in front of the first, the form in which
        // BoxTexts returns them.
        expected += (expected.empty() ? "" : "|") + std::string(repeated);
    }
    EXPECT_EQ(BoxTexts(boxes), expected);

    const std::string xml = folder + "/OrderFlow.xml";
    ASSERT_TRUE(dom.SaveToFile(xml.c_str(), true));
    // When the variable is set, the output is copied to the folder it names before the
    // comparisons, so it is kept even if they fail. A failed save ends the test earlier.
    if (const char* pszKeep = std::getenv("FLOWCONVERT_KEEP_OUTPUT"))
        std::system((std::string("cp ") + folder + "/OrderFlow* " + pszKeep).c_str());
    EXPECT_TRUE(utilsprior::ZTDOMDocBase::GetDOMDocumentFromFile(xml.c_str(), true) != nullptr);
    // The count is still the three repeats from renumbering, so neither the save nor the validated
    // read-back raised a box.
    EXPECT_EQ(boxes.GetCount(), 3) << BoxTexts(boxes);
    EXPECT_EQ(ReadFile(xml), ReadFile(FixturePath("OrderFlow.xml")));

    // The read-back is a real check: the same document without its package is refused.
    std::string broken = ReadFile(xml);
    const size_t nAt = broken.find("<Package>orders</Package>");
    // The position must be valid before the erase, which throws when given npos.
    ASSERT_NE(nAt, std::string::npos);
    broken.erase(nAt, std::strlen("<Package>orders</Package>"));
    {
        // The inner block closes the stream, so the whole text is on disk before the parser opens
        // the file.
        std::ofstream out(folder + "/broken.xml", std::ios::binary);
        out << broken;
    }
    CMessageBoxScript brokenBoxes;
    const bool bRead =
        utilsprior::ZTDOMDocBase::GetDOMDocumentFromFile((folder + "/broken.xml").c_str(), true) != nullptr;
    // Refusal may show in either of two ways: no document is returned, or one is returned and a
    // box was raised.
    EXPECT_TRUE(!bRead || brokenBoxes.GetCount() > 0);
    EXPECT_EQ(ReadFile(folder + "/OrderFlow_ids.txt"), ReadFile(FixturePath("OrderFlow_ids.txt")));
    EXPECT_EQ(ReadFile(folder + "/OrderFlow_cmt.txt"), ReadFile(FixturePath("OrderFlow_cmt.txt")));
}

TEST_F(WriterTest, ConvertingTwiceKeepsOneOfEachSection)
{
    CMessageBoxScript boxes;
    CZTTemplateDOM dom;
    for (int i = 0; i < 2; ++i) {
        std::vector<StoredDiagram> diagrams = OrderFlowDiagrams();
        WriteOrderFlow(dom, diagrams);
    }
    int nLength = 0;
    char* pszText = dom.PrintDOMToString(nLength);
    const std::string text(pszText, static_cast<size_t>(nLength));
    free(pszText);
    // Each tag must be found once and not again after its first position.
    for (const char* pszTag :
         {"<TemplateDefinition>", "<Scenarios>", "<Messages>", "<Scenario DiagramRef=\"Create\""}) {
        const size_t nFirst = text.find(pszTag);
        ASSERT_NE(nFirst, std::string::npos) << pszTag;
        EXPECT_EQ(text.find(pszTag, nFirst + 1), std::string::npos) << pszTag;
    }
    // The root's own header and the four diagrams' and two scenarios' ones.
    size_t nHeaders = 0;
    // Had the second pass added its sections beside the first ones, the count would be 1 + 4 + 8 =
    // 13 instead of 7.
    for (size_t at = text.find("<Header>"); at != std::string::npos; at = text.find("<Header>", at + 1))
        ++nHeaders;
    EXPECT_EQ(nHeaders, 1u + 2u + 4u);
}

TEST_F(WriterTest, TransactionLevels)
{
    struct Case {
        const char* pszLevel;
        const char* pszXML;
        bool bBox;
    };
    // Names are matched with their case: "minimal effort" falls back to None. The box tells this
    // fallback from a real "None", which gives the same value silently.
    const Case cases[] = {{"None", "None", false},          {"Minimal Effort", "Minimum", false},
                          {"Best Effort", "Best", false},   {"Stringent", "Stringent", false},
                          {"minimal effort", "None", true}, {"", "None", true}};
    for (const Case& c : cases) {
        CMessageBoxScript boxes;
        CZTTemplateDOM dom;
        EXPECT_EQ(std::string(dom.ConvertTransactionLevel(c.pszLevel)), c.pszXML) << c.pszLevel;
        EXPECT_EQ(boxes.GetCount(), c.bBox ? 1 : 0) << c.pszLevel;
    }
}

TEST_F(WriterTest, TriggeringEventsMatchTheWholePortAndVerb)
{
    const TemplateData data = OrderFlowData();
    struct Case {
        const char* pszPort;
        const char* pszVerb;
        const char* pszScenario;
    };
    // OrderLine.Create must give Update, and Order.Create must not be caught by that trigger
    // although it stands first in the list. Shortened names such as Orde or Creat match nothing
    // and give an empty name.
    const Case cases[] = {{"Order", "Create", "Create"}, {"OrderLine", "Create", "Update"},
                          {"Order", "Update", "Update"}, {"OrderLine", "Update", ""},
                          {"Orde", "Create", ""},        {"Order", "Creat", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(std::string(CZTTemplateDOM::FindTriggeredScenario(data, c.pszPort, c.pszVerb)), c.pszScenario)
            << c.pszPort << "." << c.pszVerb;
}

TEST_F(WriterTest, ASecondScenarioOfTheSameNameChangesNothing)
{
    CMessageBoxScript boxes;
    CZTTemplateDOM dom;
    dom.CreateTemplateDocument(OrderFlowData());
    EXPECT_TRUE(dom.AddScenario("Create", "first", ""));
    EXPECT_FALSE(dom.AddScenario("Create", "second", ""));
    char expected[512];
    std::snprintf(expected, sizeof expected, WriterString(IDS_SCENARIO_EXISTS).c_str(), "Create");
    EXPECT_EQ(BoxTexts(boxes), expected);
    // The description still reads "first", so the refused call did not overwrite the existing
    // scenario.
    EXPECT_EQ(
        std::string(dom.GetElementValueString(dom.LocateElement(dom.LocateScenario("Create", true), "Desc", true))),
        "first");
}

} // namespace
