// The output bar: the lines it shows, and a line that reaches the program
// only when it names a place (the lines' fields: Flowwright's output bar
// tests).
#include <resultsview/coutputbar.h>

#include <afx/cedit.h>
#include <afx/winstyles.h>
#include <toolkit/secframewnd.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A bar whose program shows places by noting them (or has no one to show them).
class CNotingBar : public COutputBar {
public:
    CNotingBar() : COutputBar(m_edit) {}
    CEdit m_edit;
    std::vector<COutputPlace> m_shown;
    bool m_bCanShow = true;

protected:
    bool ShowOutputPlace(const COutputPlace& place) override
    {
        if (m_bCanShow)
            m_shown.push_back(place);
        return m_bCanShow;
    }
};

TEST(OutputBar, ShowsEndedLinesAndHandsOnlyPlacesToTheProgram)
{
    auto* pFrame = new SECFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Output"));
    pFrame->EnableDocking(CBRS_ALIGN_ANY);
    CNotingBar bar;
    ASSERT_TRUE(bar.Create(pFrame, "Output", WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | 0x8214, 0xF31, 59472));
    pFrame->DockControlBarEx(&bar, AFX_IDW_DOCKBAR_BOTTOM, 0, 0, 0.75f, 130);
    EXPECT_NE(bar.m_edit.GetStyle() & ES_READONLY, 0u);

    bar.AppendText("Compiling Order");
    bar.AppendText("Action Node:1:Order:Main Diagram:Label_11\r");
    bar.AppendText("");
    EXPECT_EQ(bar.GetText(), "Compiling Order\r\nAction Node:1:Order:Main Diagram:Label_11\r\n\r\n");

    EXPECT_EQ(bar.OnOutputLine("Compiling Order"), 0);
    EXPECT_TRUE(bar.m_shown.empty());
    EXPECT_EQ(bar.OnOutputLine("Action Node:1:Order:Main Diagram:Label_11"), 1);
    ASSERT_EQ(bar.m_shown.size(), 1u);
    EXPECT_EQ(bar.m_shown[0].strNode, "Label_11");
    // A scenario's line names its main diagram.
    EXPECT_EQ(bar.OnOutputLine("Scenario Error:7:Billing:Sub.Check"), 1);
    ASSERT_EQ(bar.m_shown.size(), 2u);
    EXPECT_EQ(bar.m_shown[1].strScenario, "Billing");
    EXPECT_EQ(bar.m_shown[1].strDiagram, "Main Diagram");
    bar.m_bCanShow = false;
    EXPECT_EQ(bar.OnOutputLine("Scenario Error:7:Billing"), 0) << "no one to show it";

    bar.ClearText();
    EXPECT_TRUE(bar.GetText().IsEmpty());
    pFrame->DestroyWindow();
}

} // namespace
