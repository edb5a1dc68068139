// The identifier generator: the range, refusals, sequential and random new
// UIDs, gaps reused, and a generator with no UID left.
#include "testenv_p.h"

#include <flowwrightmodel/cztuniqid.h>

#include <gtest/gtest.h>

#include <set>

namespace {

using flowwright::CZTUniqID;
using flowwrighttest::BoxTexts;

TEST(UniqID, RegisterRefusesUIDsOutsideTheRangeAndUIDsInUse)
{
    struct Case {
        long nUID;
        bool bResult;
        const char* pszBox; // "" when no box is shown
    };
    const Case cases[] = {
        {0, false, "The identifier 0 is not between 1 and 32767."},
        {-3, false, "The identifier -3 is not between 1 and 32767."},
        {40000, false, "The identifier 40000 is not between 1 and 32767."},
        {32768, false, "The identifier 32768 is not between 1 and 32767."},
        {1, true, ""},
        {32767, true, ""},
        {1, false, "The identifier 1 is already in use."},
        {32767, false, "The identifier 32767 is already in use."},
    };
    CZTUniqID ids;
    for (const Case& c : cases) {
        CMessageBoxScript script;
        EXPECT_EQ(ids.Register(c.nUID), c.bResult) << c.nUID;
        EXPECT_EQ(BoxTexts(script), c.pszBox) << c.nUID;
    }
    EXPECT_EQ(ids.GetCount(), 2);
    EXPECT_EQ(ids.GetHighest(), 32767);
    EXPECT_TRUE(ids.IsUsed(1));
    EXPECT_FALSE(ids.IsUsed(2));
    EXPECT_FALSE(ids.IsUsed(0));
    EXPECT_FALSE(ids.IsUsed(40000));
}

TEST(UniqID, SmallAndDenseTemplatesNumberOnFromTheHighest)
{
    CMessageBoxScript script;
    CZTUniqID ids;
    ids.Register(7); // a template read with one component
    ids.Reset();
    for (long n = 1; n <= 150; ++n)
        ASSERT_EQ(ids.NextID(), n);
    EXPECT_EQ(ids.GetCount(), 150);
    // Dense above 100: 150 of 150 used, still sequential.
    ids.Register(300);
    // 151 of 300 used is above half but not above 60 %: the random step.
    const long nDrawn = ids.NextID();
    EXPECT_GT(nDrawn, 150);
    EXPECT_LT(nDrawn, 300);
    EXPECT_EQ(script.GetCount(), 0) << BoxTexts(script);
}

TEST(UniqID, SparseTemplatesReuseFreeUIDsBelowTheHighest)
{
    CMessageBoxScript script;
    CZTUniqID ids;
    ids.Seed(11);
    for (long n = 2; n <= 200; n += 2) // 100 of 200 used
        ASSERT_TRUE(ids.Register(n));
    std::set<long> drawn;
    // Every new UID is a free odd one below 200, until 60 % are used.
    while (static_cast<double>(ids.GetCount()) / ids.GetHighest() <= 0.6) {
        const long nUID = ids.NextID();
        ASSERT_GE(nUID, 1);
        ASSERT_LE(nUID, 199);
        ASSERT_EQ(nUID % 2, 1) << nUID;
        ASSERT_TRUE(drawn.insert(nUID).second) << nUID;
        ASSERT_TRUE(ids.IsUsed(nUID));
    }
    EXPECT_EQ(drawn.size(), 21u);
    // Then sequential again.
    EXPECT_EQ(ids.NextID(), 201);
    EXPECT_EQ(script.GetCount(), 0) << BoxTexts(script);
}

TEST(UniqID, TheSameSeedDrawsTheSameUIDs)
{
    CZTUniqID first;
    CZTUniqID second;
    first.Seed(5);
    second.Seed(5);
    for (long n = 1; n <= 1000; n += 3) {
        first.Register(n);
        second.Register(n);
    }
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(first.NextID(), second.NextID());
}

TEST(UniqID, AtTheTopOfTheRangeNewUIDsAreFreeOnesBelowItAndNoneWhenAllAreUsed)
{
    CMessageBoxScript script;
    CZTUniqID ids;
    // The highest is 32767 and 70 % are used: the sequential step has no room.
    for (long n = 1; n <= 23000; ++n)
        ids.Register(n);
    ids.Register(CZTUniqID::kMaxUID);
    for (int i = 0; i < 100; ++i) {
        const long nUID = ids.NextID();
        ASSERT_GT(nUID, 23000);
        ASSERT_LT(nUID, CZTUniqID::kMaxUID);
    }
    // Fill every UID but one: the last free one is found, then none is left.
    for (long n = 23001; n < CZTUniqID::kMaxUID; ++n)
        if (n != 31000 && !ids.IsUsed(n))
            ids.Register(n);
    EXPECT_EQ(ids.GetCount(), CZTUniqID::kMaxUID - 1);
    EXPECT_EQ(ids.NextID(), 31000);
    EXPECT_EQ(ids.NextID(), 0);
    EXPECT_EQ(ids.NextID(), 0);
    EXPECT_EQ(ids.GetCount(), CZTUniqID::kMaxUID);
    EXPECT_EQ(script.GetCount(), 0) << BoxTexts(script);
    // A reset gives every UID back.
    ids.Reset();
    EXPECT_EQ(ids.GetCount(), 0);
    EXPECT_FALSE(ids.IsUsed(31000));
    EXPECT_EQ(ids.NextID(), 1);
}

} // namespace
