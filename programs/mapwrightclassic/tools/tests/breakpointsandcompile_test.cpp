// The breakpoint list's rows, the compile-all data from the server's map
// list and the confirmation of its OK.
#include "../../model/tests/modelfixture.h"

#include <mapwrightclassictools/breakpointsandcompile.h>

#include <mapwrightclassicmodel/cnativemapmodel.h>

#include <gtest/gtest.h>

using namespace mapwrightclassic;
using namespace mapwrightclassic::testing;

TEST(BreakpointList, ListsEveryAttributeWithABreakpointState)
{
    CNativeMapModel map;
    CObjMapBODef& in = *map.AddWindow("In", SlotSource, 0, 0, nullptr)->m_pDef;
    CObjMapBODef& out = *map.AddWindow("Out", SlotDestination, 0, 0, nullptr)->m_pDef;
    AddSimple(in, "A");
    CObjMapBODefAttr* b = AddSimple(out, "B");
    CObjMapBODef* lines = AddChild(out, "Lines", "Line", "n");
    CObjMapBODefAttr* text = AddSimple(*lines, "Text");
    EXPECT_TRUE(BreakpointAttributes(map).empty());
    b->m_nBreakpoint = 1;
    text->m_nBreakpoint = 2; // halted here counts too
    EXPECT_EQ(BreakpointAttributes(map), (std::vector<CObjMapBODefAttr*>{b, text}));
    EXPECT_EQ(text->GetPath(false, false), "ObjOut.Lines.Text");
    b->m_nBreakpoint = 0; // removed from the list: the attribute stays
    EXPECT_EQ(BreakpointAttributes(map), (std::vector<CObjMapBODefAttr*>{text}));
    EXPECT_EQ(out.GetAttrCount(), 2);
}

TEST(CompileAll, DataFromTheMapList)
{
    const CompileAllData data = MakeCompileAllData({{"Old", "1.0.0"}, {"New", "2.0.0"}, {"Older", "1.0.0"}});
    EXPECT_EQ(data.names, (std::vector<CString>{"Old", "New", "Older"}));
    EXPECT_EQ(data.compile, (std::vector<WORD>{1, 1, 1}));
    EXPECT_EQ(data.second, (std::vector<WORD>{1, 0, 1}));
    EXPECT_TRUE(MakeCompileAllData({}).names.empty());
}

TEST(CompileAll, ConfirmationOfOk)
{
    struct Case {
        int second, compile;
        UINT message, question, part;
    };
    const Case cases[] = {
        {0, 0, kIdsNothingChosen, 0, 0},
        {0, 1, 0, kIdsCompileQuestionOne, 0},
        {1, 0, 0, kIdsCompileQuestionOne, kIdsSecondPartOne},
        {1, 2, 0, kIdsCompileQuestionMany, kIdsSecondPartOne},
        {3, 5, 0, kIdsCompileQuestionMany, kIdsSecondPartMany},
    };
    for (const Case& c : cases) {
        const CompileAllConfirmation answer = ConfirmCompileAll(c.second, c.compile);
        EXPECT_EQ(answer.nMessage, c.message) << c.second << " " << c.compile;
        EXPECT_EQ(answer.nQuestion, c.question) << c.second << " " << c.compile;
        EXPECT_EQ(answer.nPart, c.part) << c.second << " " << c.compile;
    }
}
