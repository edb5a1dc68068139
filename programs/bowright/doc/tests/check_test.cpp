// The check before a definition is stored: its edge cases, each with the
// lines it must add, the errors it must count and whether it passes.
#include "doctesthost.h"
#include "testdefs.h"

#include <bowrightdoc/definitionstore.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using bowrighttest::AttrSpec;
using bowrighttest::CTestHost;
using srvlink2::CRZBusObjDef;

TEST(DefinitionCheck, TheEdgeCases)
{
    struct Case {
        const char* what;
        std::function<CRZBusObjDef*()> make;
        bool passes;
        int errors;
        std::vector<std::pair<std::string, int>> lines; // a part of a line, how many lines hold it
        std::function<void(CRZBusObjDef*)> after;
    };
    const auto make = [](std::initializer_list<AttrSpec> attrs, std::initializer_list<const char*> verbs) {
        return [attrs = std::vector<AttrSpec>(attrs), verbs = std::vector<const char*>(verbs)] {
            CRZBusObjDef* def = bowrighttest::MakeDefinition("Checked", {}, {});
            int position = 0;
            for (const AttrSpec& a : attrs) {
                CRZBusObjDef* one = bowrighttest::MakeDefinition("One", {a}, {});
                srvlink2::CBODefAttr* attr = one->GetAttrs(0)->GetAt(0);
                one->GetAttrs(0)->RemoveAll();
                attr->m_nPosition = ++position;
                def->GetAttrs(0)->Add(attr);
                delete one;
            }
            for (const char* v : verbs)
                def->AddVerb(v, "");
            return def;
        };
    };
    const AttrSpec eventId{"ObjectEventId", "String"};
    const Case cases[] = {
        {"Id, ID and id",
         make({{"Id", "String", true}, {"ID", "String"}, {"id", "String"}, eventId}, {"Create"}),
         false,
         3,
         {{"more than one attribute is named", 1}},
         nullptr},
        {"verbs with neither name nor information go",
         make({{"Id", "String", true}, eventId}, {"", ""}),
         false,
         1,
         {{"has no verbs", 1}},
         [](CRZBusObjDef* def) { EXPECT_EQ(def->GetVerbs(0)->GetSize(), 0); }},
        {"ObjectEventId is no key",
         make({{"ObjectEventId", "String", true}}, {"Create"}),
         false,
         1,
         {{"has no key attribute", 1}},
         nullptr},
        {"a default longer than the maximum length",
         make({{"Id", "String", true, "5", "abcdefgh"}, eventId}, {"Create"}),
         true,
         0,
         {{"was raised", 1}},
         [](CRZBusObjDef* def) { EXPECT_EQ(def->GetAttrs(0)->GetAt(0)->m_strMaxLength, CString("9")); }},
        {"a Boolean default is trimmed",
         make({{"Id", "String", true}, {"Flag", "Boolean", false, "255", " true "}, eventId}, {"Create"}),
         true,
         0,
         {{"should be true or false", 0}},
         nullptr},
        {"TRUE is only noticed",
         make({{"Id", "String", true}, {"Flag", "Boolean", false, "255", "TRUE"}, eventId}, {"Create"}),
         true,
         0,
         {{"should be true or false", 1}},
         nullptr},
        {"numbers by their type",
         make({{"Id", "Integer", true, "9", " -12\t"}, {"Rate", "Double", false, "9", "1.5x"}, eventId}, {"Create"}),
         true,
         0,
         {{"is not a number", 1}, {"Rate", 1}},
         nullptr},
        {"two verbs of one name",
         make({{"Id", "String", true}, eventId}, {"Create", "create"}),
         false,
         1,
         {{"same name", 1}},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTestHost host;
        std::unique_ptr<CRZBusObjDef> def(c.make());
        bowright::ResetCheckRun();
        EXPECT_EQ(bowright::ValidateDefinition(def.get(), nullptr, 0), c.passes);
        EXPECT_EQ(bowright::GetCheckErrorCount(), c.errors);
        for (const auto& [part, n] : c.lines)
            EXPECT_EQ(host.Count(part), n) << part;
        if (c.after)
            c.after(def.get());
        EXPECT_NE(def->GetState() & bowright::BR_STATE_IN_RUN, 0u) << "marked during the run";
    }
}

TEST(DefinitionCheck, TwoDefinitionsThatContainEachOtherAreCheckedOnceEach)
{
    CTestHost host;
    CRZBusObjDef* a = bowrighttest::MakeDefinition("CheckA", {{"Id", "String", true}, {"B", "CheckB"}}, {"Create"});
    CRZBusObjDef* b = bowrighttest::MakeDefinition("CheckB", {{"Id", "String", true}, {"A", "CheckA"}}, {"Create"});
    bowrighttest::Register(a);
    bowrighttest::Register(b);
    bowright::ResetCheckRun();
    EXPECT_TRUE(bowright::ValidateDefinition(a, nullptr, 0));
    EXPECT_EQ(host.Count("Checking the business object definition CheckA"), 1);
    EXPECT_EQ(host.Count("Checking the business object definition CheckB"), 1);
    srvlink2::CPointerArray both;
    both.Add(a);
    bowright::SetDependentFlags(both, bowright::BR_STATE_IN_RUN, bowright::BR_FLAGS_CLEAR);
    EXPECT_EQ(a->GetState() & bowright::BR_STATE_IN_RUN, 0u);
    EXPECT_EQ(b->GetState() & bowright::BR_STATE_IN_RUN, 0u) << "the contained one too";
}

TEST(DefinitionCheck, SavingThroughTheRepositoryIsNotOfferedInProjectMode)
{
    CTestHost host;
    std::unique_ptr<CRZBusObjDef> def(bowrighttest::MakeDefinition("Repo", {{"Id", "String", true}}, {"Create"}));
    EXPECT_EQ(bowright::SaveDefinition(def.get()), 0);
    EXPECT_TRUE(host.m_lines.empty());
}

} // namespace
