// Code translation of mapping operations through the simulated server's
// translator: copy, join, split, submap and constants with their paths and
// delimiters; conversion levels 2 (refused, the operation reset) and 1
// (asked); a translator failure shown as one message.
#include "modelfixture.h"
#include "simharness.h"

#include <mapwrightclassicmodel/ctranslationrequest.h>
#include <mapwrightclassicmodel/modelstrings.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzserver.h>

#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

using namespace mapwrightclassic;
using namespace mapwrightclassic::testing;
using simharness::control;

namespace {

constexpr const char* kTranslationUser = "classic";
constexpr const char* kTranslationPassword = "classic-pw";

// Records every message and answers the questions from a queue.
class ScriptedPrompt : public TranslationPrompt {
public:
    void Show(UINT nId, const CString&) override { m_shown.push_back(nId); }
    bool AskYesNo(UINT nId, const CString&) override
    {
        m_shown.push_back(nId);
        const bool yes = !m_answers.empty() && m_answers.front();
        if (!m_answers.empty())
            m_answers.pop_front();
        return yes;
    }
    std::vector<UINT> m_shown;
    std::deque<bool> m_answers;
};

class TranslationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control()->reset();
        control()->setAccount(kTranslationUser, kTranslationPassword);
        m_dm = srvlink::CDataManager::InitInstance();
        ASSERT_EQ(m_dm->LogToServer(simharness::servers().serverName().c_str(), kTranslationUser, kTranslationPassword),
                  1);
        m_in = std::make_unique<CObjMapBODef>("In", SlotSource, nullptr, 4);
        m_out = std::make_unique<CObjMapBODef>("Out", SlotDestination, nullptr, 4);
    }
    void TearDown() override { m_dm->Disconnect(false); }
    srvlink::CRZServer* server() { return m_dm->GetServer(); }

    srvlink::CDataManager* m_dm = nullptr;
    std::unique_ptr<CObjMapBODef> m_in;
    std::unique_ptr<CObjMapBODef> m_out;
    ScriptedPrompt m_prompt;
    CMessageBoxScript m_boxes;
};

} // namespace

TEST_F(TranslationTest, OperationsGiveTheTranslatorsText)
{
    CObjMapBODefAttr* first = AddSimple(*m_in, "First");
    CObjMapBODefAttr* last = AddSimple(*m_in, "Last");
    CObjMapBODef* items = AddChild(*m_in, "Items", "Item", "n");
    CObjMapBODefAttr* sku = AddSimple(*items, "Sku");
    CObjMapBODefAttr* copy = AddSimple(*m_out, "Copy");
    CObjMapBODefAttr* full = AddSimple(*m_out, "Full");
    CObjMapBODefAttr* part = AddSimple(*m_out, "Part");
    CObjMapBODefAttr* lines = AddSimple(*m_out, "Lines", "Line", "n");
    struct Case {
        const char* name;
        CObjMapBODefAttr* dest;
        LONG kind;
        std::vector<std::pair<CObjMapBODefAttr*, const char*>> inputs; // source, leading text
        LONG splitPos;
        const char* code;
    };
    const Case cases[] = {
        {"copy, with index marks",
         copy,
         OpCopy,
         {{sku, ""}},
         -1,
         "ObjOut.set(\"Copy\", ObjIn.getString(\"Items[0].Sku\"));"},
        {"join with a blank before the second",
         full,
         OpJoin,
         {{first, ""}, {last, ", "}},
         -1,
         "ObjOut.set(\"Full\", ObjIn.getString(\"First\") + \", \" + ObjIn.getString(\"Last\"));"},
        {"split at 2",
         part,
         OpSplit,
         {{first, ""}},
         2,
         "ObjOut.set(\"Part\", ZuvString.split(ObjIn.getString(\"First\"), \"\", 2));"},
        {"submap, without index marks",
         lines,
         OpSubmap,
         {{sku, ""}},
         -1,
         "ZuvMapService.runMap(\"Sub\", \"Native\", ObjIn.get(\"Items.Sku\"), ObjOut, \"Lines\");"},
    };
    for (const Case& c : cases) {
        c.dest->SetOperation(c.kind, c.kind == OpSubmap ? "Sub" : nullptr, c.kind == OpSubmap ? "Native" : nullptr,
                             nullptr, c.splitPos);
        for (auto [source, leading] : c.inputs)
            c.dest->AddMetaAttr(source, leading, "");
        EXPECT_TRUE(GenerateCode(*c.dest, server(), m_prompt)) << c.name;
        EXPECT_EQ(c.dest->GetCode(), c.code) << c.name;
        EXPECT_EQ(c.dest->m_bGenerated, 1) << c.name;
    }
    EXPECT_TRUE(m_prompt.m_shown.empty());
    EXPECT_EQ(simharness::callCount("IconversionLevel"), 4)
        << "one per pair of copy, join and split; none for a submap";

    CObjMapBODefAttr* constant = AddSimple(*m_out, "Constant");
    EXPECT_TRUE(SetConstant(*constant, "42", server(), m_prompt));
    EXPECT_EQ(constant->GetCode(), "ObjOut.set(\"Constant\", \"42\");");
    EXPECT_EQ(constant->GetActionText(true), "=42");
    // An attribute that holds a business object takes no constant.
    EXPECT_FALSE(SetConstant(*m_in->GetAttr(2), "1", server(), m_prompt));
    EXPECT_EQ(m_prompt.m_shown, std::vector<UINT>{kIdsNotSimpleValue});
}

TEST_F(TranslationTest, ConversionLevels)
{
    CObjMapBODefAttr* text = AddSimple(*m_in, "Text", "String");
    CObjMapBODefAttr* number = AddSimple(*m_in, "Number", "Integer");
    CObjMapBODefAttr* ratio = AddSimple(*m_in, "Ratio", "Float");
    CObjMapBODefAttr* dest = AddSimple(*m_out, "Count", "Integer");
    CObjMapBODefAttr* label = AddSimple(*m_out, "Label", "String");
    dest->SetCode("kept");

    // A string cannot become an integer: 352, the operation reset, the code kept.
    dest->SetOperation(OpCopy, nullptr, nullptr, nullptr, -1);
    dest->AddMetaAttr(text, "", "");
    EXPECT_FALSE(GenerateCode(*dest, server(), m_prompt));
    EXPECT_EQ(m_prompt.m_shown, std::vector<UINT>{kIdsCannotConvert});
    EXPECT_EQ(dest->m_op.m_nKind, OpNone);
    EXPECT_EQ(dest->m_inputs.GetSize(), 0);
    EXPECT_EQ(dest->GetCode(), "kept");

    // Level 2 for one source and level 1 for the other: 352, not 351.
    m_prompt.m_shown.clear();
    dest->SetOperation(OpJoin, nullptr, nullptr, nullptr, -1);
    dest->AddMetaAttr(text, "", "");
    dest->AddMetaAttr(ratio, "", "");
    EXPECT_FALSE(GenerateCode(*dest, server(), m_prompt));
    EXPECT_EQ(m_prompt.m_shown, std::vector<UINT>{kIdsCannotConvert});

    // An integer into a string may lose nothing but is asked: No refuses, Yes maps.
    for (bool yes : {false, true}) {
        m_prompt.m_shown.clear();
        m_prompt.m_answers = {yes};
        label->ClearOperation(OpCopy);
        label->AddMetaAttr(number, "", "");
        EXPECT_EQ(GenerateCode(*label, server(), m_prompt), yes);
        EXPECT_EQ(m_prompt.m_shown, std::vector<UINT>{kIdsMayLoseData});
        EXPECT_EQ(label->m_op.m_nKind, yes ? OpCopy : OpNone);
    }
}

TEST_F(TranslationTest, AFailureIsOneMessage)
{
    CObjMapBODefAttr* source = AddSimple(*m_in, "Id");
    CObjMapBODefAttr* dest = AddSimple(*m_out, "Id");
    dest->SetCode("kept");
    for (const char* kind : {"IQvServerError", "IZtServerException", "BAD_PARAM"}) {
        m_prompt.m_shown.clear();
        const int boxesBefore = m_boxes.GetCount();
        control()->setFault("Icopy", simharness::callCount("Icopy") + 1, simharness::faultOf(kind));
        dest->ClearOperation(OpCopy);
        dest->AddMetaAttr(source, "", "");
        EXPECT_FALSE(GenerateCode(*dest, server(), m_prompt)) << kind;
        EXPECT_EQ(m_prompt.m_shown.size() + static_cast<size_t>(m_boxes.GetCount() - boxesBefore), 1u) << kind;
        EXPECT_EQ(dest->GetCode(), "kept") << kind;
    }
    // An input whose source is gone asks nothing of the translator.
    dest->ClearOperation(OpCopy);
    dest->AddMetaAttr(nullptr, "", "");
    const int calls = simharness::callCount("Icopy");
    EXPECT_FALSE(GenerateCode(*dest, server(), m_prompt));
    EXPECT_EQ(simharness::callCount("Icopy"), calls);
}
