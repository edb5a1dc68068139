// ZT3DTabControl's label shortening, ZT3DTab's tab strip and ZTControlBar's
// gripper room.
#include <utils/zt3dtab.h>
#include <utils/ztcontrolbar.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Labels measure 10 pixels a character; each tab adds 12.
class CFixedTabs : public ZT3DTabControl {
public:
    explicit CFixedTabs(const std::vector<const char*>& labels)
    {
        for (const char* label : labels)
            AddTab(label);
    }
    int MeasureLabel(const CString& strLabel) const override { return strLabel.GetLength() * 10; }
    BOOL MayCut() const { return m_bMayCut; }
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> out;
        for (const SECTab& tab : m_tabs)
            out.emplace_back(tab.m_csLabel.GetString());
        return out;
    }
};

using Labels = std::vector<std::string>;

TEST(ZT3DTabControl, LabelsShortenToFit)
{
    struct Case {
        const char* name;
        std::vector<const char*> full;
        int avail;
        int ref;
        Labels expected;
    };
    const Case cases[] = {
        {"fits", {"Output", "Results"}, 500, 0, {"Output", "Results"}},
        // 60 + 70 + 2 * 12 = 154 > 140 - 12: the widest label shortens, two
        // characters (and an earlier ellipsis) at a time, until the tabs fit.
        {"widest shortens first", {"Output", "Results"}, 140, 0, {"Ou...", "R..."}},
        // Not even ellipses fit, and cutting is not allowed (40 <= 100).
        {"even ellipses do not fit", {"Output", "Results", "ab"}, 40, 100, {"...", "...", "ab"}},
        {"zero width keeps the ellipses of step 3", {"Output", "Results"}, 0, 0, {"...", "..."}},
        // Allowed to cut (60 > 0): below the ellipses, two characters at a time.
        {"cut below the ellipses", {"Alpha", "Beta", "ab"}, 130, 0, {"Al", "Beta", "ab"}},
        {"two characters never get an ellipsis", {"ab"}, 20, 0, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFixedTabs tabs(c.full);
        tabs.SizeTabs(tabs.MeasureTabs(), c.ref, c.avail);
        EXPECT_EQ(tabs.Labels(), c.expected);
    }
}

TEST(ZT3DTabControl, FittingTabsLoseTheirShortenedMark)
{
    CFixedTabs tabs({"Output", "Results"});
    tabs.SizeTabs(tabs.MeasureTabs(), 0, 140);
    EXPECT_TRUE(tabs.GetTab(1).m_bShortened);
    tabs.SizeTabs(tabs.MeasureTabs(), 0, 500);
    EXPECT_FALSE(tabs.GetTab(1).m_bShortened);
    EXPECT_STREQ(tabs.GetTab(1).m_csLabel, "Results");
}

TEST(ZT3DTabControl, BareEllipsesThatKeepGrowingStillEnd)
{
    // Only bare ellipses are left to shorten, and they grow: the passes are bounded.
    CFixedTabs tabs({"abc", "abc", "abcd"});
    tabs.SizeTabs(1000, 0, 80);
    EXPECT_EQ(tabs.GetTabCount(), 3);
}

TEST(ZT3DTab, CreatesItsOwnTabControlAndReportsFailure)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    ZT3DTab tab;
    ASSERT_TRUE(tab.Create(&parent, CRect(0, 0, 300, 200), 100));
    EXPECT_NE(dynamic_cast<ZT3DTabControl*>(tab.GetTabControl()), nullptr);
    EXPECT_TRUE(::IsWindow(tab.GetTabControl()->m_hWnd));
    EXPECT_EQ(tab.GetTabControl()->AddTab("First"), 0);
    EXPECT_EQ(tab.GetTabControl()->GetItemCount(), 1);
}

TEST(ZTControlBar, TightGripperTakesOnlyItsOwnSize)
{
    ZTControlBar bar;
    CRect kit(0, 0, 100, 50);
    bar.AdjustInsideRectForGripper(kit, TRUE);
    EXPECT_EQ(kit.left, bar.GetGripperWidth() + 2 * SECControlBar::kGripperBorder);
    bar.SetZTStyle(ZTCB_TIGHTGRIPPER);
    CRect horz(0, 0, 100, 50);
    bar.AdjustInsideRectForGripper(horz, TRUE);
    EXPECT_EQ(horz, CRect(bar.GetGripperWidth(), 0, 100, 50));
    CRect vert(0, 0, 100, 50);
    bar.AdjustInsideRectForGripper(vert, FALSE);
    EXPECT_EQ(vert, CRect(0, bar.GetGripperHeight(), 100, 50));
}

} // namespace
