// A template's declaration and import blocks and its property values, as
// stored in the named property objects of its server object: how a block
// is split into lines (the line limit and the line it cut), that "Count"
// is written last and a write that fails half way leaves the stored block,
// reading back, and the property values with their failures.
#include "templatetestutil.h"

#include <srvlink2/crzboref.h>

#include <IdlStubs.hh>

#include <string>
#include <vector>

namespace {

using namespace templatetest;

// The stored attributes of a template's property object; empty when it
// has none of that name.
std::vector<std::string> Stored(IdlStubs::IReposCollaborationTemplate_ptr t, const char* pszProperty)
{
    try {
        IdlStubs::IReposProperty_var p = t->IgetProperty(pszProperty);
        return attributesOf(p.in());
    } catch (const IdlStubs::IQvServerError&) {
        return {};
    }
}

struct SplitCase {
    const char* label;
    std::string text;
    std::vector<std::string> lines;
    int cutLine;
};

TEST_F(TemplateTest, BlocksAreStoredLineByLineWithTheCountLastAndTheCutLineReported)
{
    const std::string a255(255, 'a');
    const std::string utf8Tail = std::string(254, 'b') + "\xC3\xA9"; // 256 bytes; "é" does not fit
    const SplitCase cases[] = {
        {"CR LF between lines", "int a;\r\nString b;", {"int a;", "String b;"}, 0},
        {"LF at the end stores no empty line", "a\nb\n", {"a", "b"}, 0},
        {"LF at the start and LF LF store empty lines", "\nx\n\ny", {"", "x", "", "y"}, 0},
        {"CRs anywhere are dropped", "a\rb\r\n\rc", {"ab", "c"}, 0},
        {"empty text", "", {}, 0},
        {"a line of exactly the limit", a255, {a255}, 0},
        {"a longer line is cut", std::string(300, 'a'), {a255}, 1},
        {"the first cut line is reported",
         "ok\n" + std::string(300, 'a') + "\n" + std::string(256, 'c'),
         {"ok", a255, std::string(255, 'c')},
         2},
        {"a cut never splits a character", utf8Tail, {std::string(254, 'b')}, 1},
    };
    std::unique_ptr<CRZTemplate> t = NewTemplate("Blocks");
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(t->update_declaration(CString(c.text.data(), static_cast<int>(c.text.size()))), 1);
        EXPECT_EQ(t->GetLastCutLine(), c.cutLine);
        std::vector<std::string> expected;
        std::string readBack;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            expected.push_back("Entry" + std::to_string(i + 1) + "=" + c.lines[i] + "|");
            readBack += c.lines[i] + "\r\n";
        }
        expected.push_back("Count=" + std::to_string(c.lines.size()) + "|");
        EXPECT_EQ(Stored(t->get_ptr(), "Declaration"), expected);
        // The cache keeps the text as given; the server's lines come back with CR LF.
        EXPECT_EQ(std::string(t->get_declaration(0)), c.text);
        EXPECT_EQ(t->refresh_declaration(1), 1);
        EXPECT_EQ(std::string(t->get_declaration(0)), readBack);
    }
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(TemplateTest, ImportBlockLivesInItsOwnPropertyObject)
{
    std::unique_ptr<CRZTemplate> t = NewTemplate("Imports");
    EXPECT_EQ(t->update_import("import java.util.*;\nimport x.Y;"), 1);
    EXPECT_EQ(Stored(t->get_ptr(), "Import"),
              (std::vector<std::string>{"Entry1=import java.util.*;|", "Entry2=import x.Y;|", "Count=2|"}));
    EXPECT_TRUE(Stored(t->get_ptr(), "Declaration").empty());
    std::unique_ptr<CRZTemplate> other = StoredTemplate("Imports");
    EXPECT_STREQ(other->get_import(0), "import java.util.*;\r\nimport x.Y;\r\n");
    // No declaration stored: an empty block, loaded, silently.
    EXPECT_EQ(other->refresh_declaration(0), 1);
    EXPECT_STREQ(other->get_declaration(0), "");
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

struct FaultPoint {
    const char* label;
    const char* operation;
    int callAfter; // the fault hits this call of the operation, counted from the write's start
};

TEST_F(TemplateTest, AWriteThatFailsHalfWayLeavesTheStoredBlock)
{
    const FaultPoint points[] = {
        {"making the new property object", "IcreateEmptyProperty", 1},
        {"an entry", "IaddAttribute", 2},
        {"the count", "IaddAttribute", 4},
        {"putting the new block in place", "IaddProperty", 1},
    };
    std::unique_ptr<CRZTemplate> t = NewTemplate("HalfWay");
    ASSERT_EQ(t->update_declaration("old1\nold2"), 1);
    const std::vector<std::string> old = Stored(t->get_ptr(), "Declaration");
    for (const FaultPoint& p : points) {
        SCOPED_TRACE(p.label);
        const int boxes = m_boxes.GetCount();
        control()->setFault(p.operation, simharness::callCount(p.operation) + p.callAfter,
                            simharness::faultOf("IQvServerError"));
        EXPECT_EQ(t->update_declaration("new1\nnew2\nnew3"), 0);
        EXPECT_EQ(m_boxes.GetCount(), boxes + 1);
        EXPECT_EQ(Stored(t->get_ptr(), "Declaration"), old);
        std::unique_ptr<CRZTemplate> reader = StoredTemplate("HalfWay");
        EXPECT_STREQ(reader->get_declaration(1), "old1\r\nold2\r\n");
    }
}

TEST_F(TemplateTest, AReadTheServerDoesNotAnswerKeepsTheCachedBlock)
{
    std::unique_ptr<CRZTemplate> t = NewTemplate("Unanswered");
    ASSERT_EQ(t->update_declaration("keep"), 1);
    control()->setFault("IgetProperty", 0, simharness::faultOf("TRANSIENT"));
    EXPECT_EQ(t->refresh_declaration(1), 0);
    EXPECT_STREQ(t->get_declaration(0), "keep");
    EXPECT_EQ(m_boxes.GetCount(), 1);
}

TEST_F(TemplateTest, PropertyValuesAreAddedReplacedAndDeleted)
{
    std::unique_ptr<CRZTemplate> t = NewTemplate("Props");
    // No "PropertyValues" yet: an empty map, loaded, silently.
    EXPECT_EQ(t->get_properties(0)->GetCount(), 0);
    const int reads = simharness::callCount("IgetProperty");
    EXPECT_EQ(t->get_properties(0)->GetCount(), 0);
    EXPECT_EQ(simharness::callCount("IgetProperty"), reads);

    ValueDesc timeout("30", "Sekunden Ω");
    EXPECT_EQ(t->update_property("Timeout", timeout), 1);
    EXPECT_EQ(simharness::callCount("IsaveTemplate"), 1);
    ValueDesc colour("Grün", "");
    EXPECT_EQ(t->update_property("Farbe", colour, 0), 1);
    EXPECT_EQ(simharness::callCount("IsaveTemplate"), 1); // not saved, yet the cache is stale
    ValueDesc replaced("45", "neu");
    EXPECT_EQ(t->update_property("Timeout", replaced, 0), 1);
    EXPECT_EQ(Stored(t->get_ptr(), "PropertyValues"), (std::vector<std::string>{"Timeout=45|neu", "Farbe=Grün|"}));
    const CRZTemplate::PropertyMap* pMap = t->get_properties(0);
    ValueDesc v;
    ASSERT_TRUE(pMap->Lookup("Farbe", v));
    EXPECT_STREQ(v.m_strValue, "Grün");
    ASSERT_TRUE(pMap->Lookup("Timeout", v));
    EXPECT_STREQ(v.m_strDescription, "neu");

    EXPECT_EQ(t->delete_property("Farbe"), 1);
    EXPECT_EQ(Stored(t->get_ptr(), "PropertyValues"), (std::vector<std::string>{"Timeout=45|neu"}));
    EXPECT_EQ(t->get_properties(0)->GetCount(), 1);
    EXPECT_EQ(m_boxes.GetCount(), 0);

    // Without "PropertyValues" a deletion has nothing to do and saves nothing.
    std::unique_ptr<CRZTemplate> bare = NewTemplate("Bare");
    const int saves = simharness::callCount("IsaveTemplate");
    EXPECT_EQ(bare->delete_property("Timeout"), 1);
    EXPECT_EQ(simharness::callCount("IsaveTemplate"), saves);
}

TEST_F(TemplateTest, CompensationIsMissingOnlyForTheExactMark)
{
    struct Case {
        const char* name;
        const char* value;
        int missing;
    } cases[] = {
        {"IsCompensationMissing", "true", 1},
        {"IsCompensationMissing", "True", 0},
        {"isCompensationMissing", "true", 0},
        {"Other", "true", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        const std::string name = "Comp" + std::to_string(++n);
        std::unique_ptr<CRZTemplate> t = NewTemplate(name.c_str());
        IdlStubs::IReposProperty_var p = t->get_ptr()->IcreateEmptyProperty("SystemProperties");
        p->IaddAttribute(c.name, 0, idlorb::InWide::fromUtf8(c.value));
        t->get_ptr()->IaddProperty(p.in());
        EXPECT_EQ(t->IsCompensationMissing(), c.missing);
    }
    // No "SystemProperties": 0, silently; a project-mode template never asks.
    EXPECT_EQ(NewTemplate("NoSystem")->IsCompensationMissing(), 0);
    CRZTemplate project("Local", "/projects/p/Local.xml");
    EXPECT_EQ(project.IsCompensationMissing(), 0);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

} // namespace
