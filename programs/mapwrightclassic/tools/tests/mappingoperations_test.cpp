// The split written into a destination attribute with its bounds, and the
// sub-map candidates sorted by a clicked column.
#include "../../model/tests/modelfixture.h"

#include <mapwrightclassictools/mappingoperations.h>

#include <mapwrightclassicmodel/metaop.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace mapwrightclassic;
using namespace mapwrightclassic::testing;

TEST(SplitDialog, WritesTheSplitWithinItsBounds)
{
    // Both fields must be filled in; the range of the position is left to WriteSplit.
    EXPECT_FALSE(CanSplit("", "1"));
    EXPECT_FALSE(CanSplit(",", ""));
    EXPECT_TRUE(CanSplit(",", "1"));
    auto in = std::make_unique<CObjMapBODef>("In", SlotSource, nullptr, 4);
    auto out = std::make_unique<CObjMapBODef>("Out", SlotDestination, nullptr, 4);
    CObjMapBODefAttr* full = AddSimple(*in, "Full");
    CObjMapBODefAttr* other = AddSimple(*in, "Other");
    CObjMapBODefAttr* part = AddSimple(*out, "Part");
    part->AddMetaAttr(other, "x", "y"); // an earlier mapping, replaced
    struct Case {
        int position;
        bool written;
        LONG index;
    };
    // Both bounds and their outer neighbours: 1 and 9999 are written as index 0 and 9998, while 0
    // and 10000 are refused.
    const Case cases[] = {{1, true, 0}, {9999, true, 9998}, {0, false, 0}, {10000, false, 0}};
    for (const Case& c : cases) {
        part->ClearOperation();
        // Each case starts from a copy operation, so a refused split can be told from a written
        // one by the kind that remains.
        part->SetOperation(OpCopy, nullptr, nullptr, nullptr, -1);
        EXPECT_EQ(WriteSplit(*part, full, ";", c.position), c.written) << c.position;
        if (!c.written) {
            EXPECT_EQ(part->m_op.m_nKind, OpCopy) << "nothing written for " << c.position;
            continue;
        }
        EXPECT_EQ(part->m_op.m_nKind, OpSplit);
        EXPECT_EQ(part->m_op.m_nSplitPos, c.index);
        // One input means that the split replaced what was there before and did not add to it.
        ASSERT_EQ(part->m_inputs.GetSize(), 1);
        const auto* input = static_cast<MetaAttr*>(part->m_inputs.GetAt(0));
        EXPECT_EQ(input->m_pSource, full);
        EXPECT_EQ(input->m_strDelim1, ";");
        // A split has just one delimiter, which goes in front; the text behind stays empty.
        EXPECT_EQ(input->m_strDelim2, "");
    }
}

TEST(SubmapDialog, SortsByTheClickedColumn)
{
    // The names differ in case and the types run against the name order, so each sort gives a
    // different sequence.
    SubmapCandidates list({{"beta", "T2"}, {"Alpha", "T3"}, {"alpha", "T1"}});
    auto names = [&] {
        std::string out;
        for (const SubmapCandidate& c : list.Rows())
            out += std::string(out.empty() ? "" : ",") + c.name.GetString();
        return out;
    };
    EXPECT_EQ(names(), "Alpha,alpha,beta"); // bytes: upper case first
    list.ClickColumn(0);
    // The list was already ascending by name, so the first click turns it round.
    EXPECT_EQ(names(), "beta,alpha,Alpha");
    list.ClickColumn(0);
    EXPECT_EQ(names(), "Alpha,alpha,beta");
    list.ClickColumn(1); // by type, descending after the first click
    // T3, T2, T1. The type column has its own direction, which the two clicks on the name column
    // did not touch.
    EXPECT_EQ(names(), "Alpha,beta,alpha");
    list.ClickColumn(5); // no such key: the order stays
    EXPECT_EQ(names(), "Alpha,beta,alpha");
    EXPECT_TRUE(SubmapCandidates({}).Rows().empty());
}
