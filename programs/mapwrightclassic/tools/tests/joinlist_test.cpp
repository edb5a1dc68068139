// The join list: leading and trailing texts of a table of lists, the
// written join with its action text in list order, and the buttons' moves.
#include "../../model/tests/modelfixture.h"

#include <mapwrightclassictools/joinlist.h>

#include <mapwrightclassicmodel/metaop.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace mapwrightclassic;
using namespace mapwrightclassic::testing;

namespace {

struct Slots {
    std::unique_ptr<CObjMapBODef> in = std::make_unique<CObjMapBODef>("In", SlotSource, nullptr, 4);
    std::unique_ptr<CObjMapBODef> out = std::make_unique<CObjMapBODef>("Out", SlotDestination, nullptr, 4);
    CObjMapBODefAttr* a = AddSimple(*in, "A");
    CObjMapBODefAttr* b = AddSimple(*in, "B");
    CObjMapBODefAttr* c = AddSimple(*in, "C");
    CObjMapBODefAttr* dest = AddSimple(*out, "Full");
};

// The sources as "name[leading|trailing]".
std::string Describe(const std::vector<JoinSource>& sources)
{
    std::string out;
    for (const JoinSource& src : sources)
        out += std::string(src.pAttr->GetName().GetString()) + "[" + src.leading.GetString() + "|" +
               src.trailing.GetString() + "]";
    return out;
}

} // namespace

TEST(JoinList, LeadingAndTrailingTexts)
{
    // Each list starts as A, B (the sources) and gets delimiters inserted by
    // the insert button at chosen places: {place, text}.
    struct Insert {
        int at; // the selected entry the delimiter goes before; Count() for "after the last"
        const char* text;
    };
    struct Table {
        std::vector<Insert> inserts;
        const char* expected;
    };
    const Table cases[] = {
        {{}, "A[|]B[|]"},
        // delimiter, A, delimiter, B, delimiter (the Part's case)
        {{{0, "<"}, {2, ","}, {4, ">"}}, "A[<|]B[,|>]"},
        // two delimiters before B add up; two after the last add up too
        {{{1, "-"}, {2, "+"}, {4, "!"}, {5, "?"}}, "A[|]B[-+|!?]"},
        // everything before the first attribute leads it
        {{{0, "x"}, {0, "y"}}, "A[yx|]B[|]"},
    };
    for (const Table& t : cases) {
        Slots s;
        JoinList list({s.a, s.b});
        for (const Insert& ins : t.inserts) {
            if (ins.at >= list.Count()) {
                // After the last entry: insert before it, then move it down.
                list.Select(list.Count() - 1);
                list.InsertDelimiter(ins.text);
                list.MoveDown();
            } else {
                list.Select(ins.at);
                list.InsertDelimiter(ins.text);
            }
        }
        EXPECT_EQ(Describe(list.Sources()), t.expected);
    }
}

TEST(JoinList, OnlyDelimitersGiveNoSource)
{
    Slots s;
    JoinList list({s.a});
    list.InsertDelimiter(",");
    list.Select(1);
    list.DeleteSelected(); // the attribute entry
    EXPECT_EQ(list.Selected(), 0);
    EXPECT_TRUE(list.Sources().empty());
    list.DeleteSelected();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Selected(), -1);
    list.WriteJoin(*s.dest);
    EXPECT_EQ(s.dest->m_op.m_nKind, OpJoin);
    EXPECT_EQ(s.dest->m_inputs.GetSize(), 0);
}

TEST(JoinList, WrittenJoinFollowsTheListsOrder)
{
    Slots s;
    s.dest->AddMetaAttr(s.c, "old", "old"); // replaced by the join
    JoinList list({s.a, s.b, s.c});
    list.Select(2);
    list.MoveUp(); // A, C, B
    list.MoveUp(); // C, A, B
    EXPECT_EQ(list.Selected(), 0);
    list.MoveUp(); // the first stays first
    list.Select(1);
    list.InsertDelimiter(" "); // C, " ", A, B
    list.WriteJoin(*s.dest);
    ASSERT_EQ(s.dest->m_inputs.GetSize(), 3);
    const auto* first = static_cast<MetaAttr*>(s.dest->m_inputs.GetAt(0));
    const auto* second = static_cast<MetaAttr*>(s.dest->m_inputs.GetAt(1));
    EXPECT_EQ(first->m_pSource, s.c);
    EXPECT_EQ(second->m_pSource, s.a);
    EXPECT_EQ(second->m_strDelim1, " ");
    EXPECT_EQ(s.dest->GetActionText(false), "=JOIN(ObjIn.C,ObjIn.A,ObjIn.B)");
}
