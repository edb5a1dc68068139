// The breakpoint list's rows, the compile-all data from the server's map
// list and the confirmation of its OK.
#include "../../model/tests/modelfixture.h"

#include <mapwrightclassictools/breakpointsandcompile.h>

#include <mapwrightclassicmodel/cnativemapmodel.h>

#include <gtest/gtest.h>

using namespace mapwrightclassic;
using namespace mapwrightclassic::testing;

// Walks the list through its states: no breakpoint, two of different kinds, then one taken away.
TEST(BreakpointList, ListsEveryAttributeWithABreakpointState)
{
    CNativeMapModel map;
    CObjMapBODef& in = *map.AddWindow("In", SlotSource, 0, 0, nullptr)->m_pDef;
    CObjMapBODef& out = *map.AddWindow("Out", SlotDestination, 0, 0, nullptr)->m_pDef;
    AddSimple(in, "A");
    CObjMapBODefAttr* b = AddSimple(out, "B");
    // The child definition puts an attribute one level below the window, so the list has to reach
    // nested attributes as well.
    CObjMapBODef* lines = AddChild(out, "Lines", "Line", "n");
    CObjMapBODefAttr* text = AddSimple(*lines, "Text");
    EXPECT_TRUE(BreakpointAttributes(map).empty());
    b->m_nBreakpoint = 1;
    text->m_nBreakpoint = 2; // halted here counts too
    // The order is that of collection: B stands directly in the window's definition and comes
    // before the nested Text.
    EXPECT_EQ(BreakpointAttributes(map), (std::vector<CObjMapBODefAttr*>{b, text}));
    EXPECT_EQ(text->GetPath(false, false), "ObjOut.Lines.Text");
    b->m_nBreakpoint = 0; // removed from the list: the attribute stays
    EXPECT_EQ(BreakpointAttributes(map), (std::vector<CObjMapBODefAttr*>{text}));
    // Two are counted here, B and Lines; clearing the state took nothing out of the definition.
    EXPECT_EQ(out.GetAttrCount(), 2);
}

TEST(CompileAll, DataFromTheMapList)
{
    // Structure version 1.0.0 counts as pre-XML and 2.0.0 does not, which gives the second flags
    // 1, 0, 1.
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
    // The columns are second, compile, message, question and part. The question depends on the
    // compile count alone, so 1 second with 0 compile still asks in the singular.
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

TEST(CompileAll, GridBoxesReadBack)
{
    // Rows 0 and 2 have a second box and row 1 has none, so each rule of the grid meets both kinds
    // of row.
    CompileAllData data = MakeCompileAllData({{"Old", "1.0.0"}, {"New", "2.0.0"}, {"Older", "1.0.0"}});
    CompileAllChecks checks(data);
    EXPECT_TRUE(checks.HasSecondColumn());
    EXPECT_FALSE(checks.HasSecondBox(1));
    checks.ClearAll();
    EXPECT_TRUE(checks.Second(0)) << "clear all leaves the second column";
    checks.CheckAll();
    EXPECT_TRUE(checks.Compile(1));
    EXPECT_FALSE(checks.Second(1)) << "no box, nothing checked";
    // A compile box checked with its second box cleared takes the second again.
    checks.SetSecond(0, false);
    // Row 2 has both boxes cleared, in contrast to row 0, where compile stays checked and pulls
    // the second box back.
    checks.SetCompile(2, false);
    checks.SetSecond(2, false);
    // The counts start at -1 to show that ReadBack sets them itself and does not add to what it is
    // given.
    int nSecond = -1;
    int nCompile = -1;
    checks.ReadBack(data, nSecond, nCompile);
    EXPECT_EQ(data.compile, (std::vector<WORD>{1, 1, 0}));
    EXPECT_EQ(data.second, (std::vector<WORD>{1, 0, 0}));
    // The box in the grid changed too, not just the data.
    EXPECT_TRUE(checks.Second(0));
    EXPECT_EQ(nSecond, 1);
    EXPECT_EQ(nCompile, 2);
    // Without any pre-XML map: no second column.
    CompileAllData fresh = MakeCompileAllData({{"New", "2.0.0"}});
    CompileAllChecks plain(fresh);
    EXPECT_FALSE(plain.HasSecondColumn());
    // The same counters are passed again, still holding 1 and 2 from the first grid; the results 0
    // and 1 show that they are reset.
    plain.ReadBack(fresh, nSecond, nCompile);
    EXPECT_EQ(nSecond, 0);
    EXPECT_EQ(nCompile, 1);
    CompileAllData none;
    // Empty data is valid and gives a grid without rows.
    CompileAllChecks empty(none);
    EXPECT_EQ(empty.RowCount(), 0u);
}
