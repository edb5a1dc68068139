// Flowwright's settings on this test's own registry store: a fresh profile
// reads the defaults, a stored version other than 1 wipes the settings,
// black-and-white saving keeps the stored colours, and a short geometry
// text leaves the caller's values.
#include <flowwrightserver/cflowwrightregistry.h>

#include <flowwrightmodel/cdiagramcolors.h>

#include <gtest/gtest.h>

namespace {

using flowwright::CDiagramColors;
using flowwright::CFlowwrightRegistry;

// Cleans the store on both sides of a test: before, so that leftovers of an aborted run cannot
// pass for results, and after, so that nothing stays behind. Temporary objects will do because the
// settings live in the store, not in the object.
class FlowwrightRegistry : public testing::Test {
protected:
    void SetUp() override { CFlowwrightRegistry().CleanUp(); }
    void TearDown() override { CFlowwrightRegistry().CleanUp(); }
};

TEST_F(FlowwrightRegistry, AFreshProfileGivesTheDefaults)
{
    CFlowwrightRegistry registry;
    EXPECT_EQ(registry.GetRegistryVersion(), 0);
    // The starting values differ from the defaults, so the checks pass only if the default text
    // was really parsed into them.
    bool bMaximized = true;
    int nLeft = -1, nTop = -1, nRight = -1, nBottom = -1;
    registry.GetMainFrameGeometry(bMaximized, nLeft, nTop, nRight, nBottom);
    EXPECT_FALSE(bMaximized);
    EXPECT_EQ(nLeft, 0);
    EXPECT_EQ(nTop, 0);
    EXPECT_EQ(nRight, 600);
    EXPECT_EQ(nBottom, 500);

    // Ties each getter to its expected default, so that one loop checks them all. The name serves
    // only to tell in a failure message which flag was wrong.
    struct Flag {
        const char* pszName;
        bool (CFlowwrightRegistry::*get)();
        bool bDefault;
    };
    const Flag flags[] = {
        {"Child Frame Maximized", &CFlowwrightRegistry::GetChildFrameMaximized, false},
        {"Show Subdiagram ID", &CFlowwrightRegistry::GetShowSubdiagramID, true},
        {"WorkBook MDI", &CFlowwrightRegistry::GetWorkBookMDI, true},
        {"Show Symbol Ports", &CFlowwrightRegistry::GetShowSymbolPorts, false},
        {"Auto Start Node", &CFlowwrightRegistry::GetAutoStartNode, true},
        {"Inplace Edit Empty Code", &CFlowwrightRegistry::GetInplaceEditEmptyCode, false},
        {"Inplace Edit Always", &CFlowwrightRegistry::GetInplaceEditAlways, false},
        {"Show Unused Decision Branch Port", &CFlowwrightRegistry::GetShowUnusedDecisionBranchPort, false},
        {"Hide Standard Imports Section", &CFlowwrightRegistry::GetHideStandardImportsSection, false},
        {"Hide Ports And Triggers Section", &CFlowwrightRegistry::GetHidePortsAndTriggersSection, false},
    };
    for (const Flag& flag : flags)
        EXPECT_EQ((registry.*flag.get)(), flag.bDefault) << flag.pszName;
    EXPECT_TRUE(registry.GetLastVisitedDir().IsEmpty());

    // Colours loaded over a scheme whose user set was changed give the
    // stored defaults back.
    CDiagramColors colors;
    // One sample from each table is changed, along with the switch and a style whose default is
    // not 0. A value that LoadColors skipped would still show its altered state below.
    colors.SetLineColor(flowwright::kColorServiceCall, 0x123456);
    colors.SetFillColor(flowwright::kColorAction, 0x123456);
    colors.SetBackgroundColor(0x123456);
    colors.SetPortsSectionColor(0x123456);
    colors.m_bBlackAndWhite = true;
    colors.m_nServiceLinkStyle = 0;
    registry.LoadColors(colors);
    EXPECT_FALSE(colors.m_bBlackAndWhite);
    // No set is named here: with black and white switched off by the load, the plain getters give
    // the loaded colours.
    EXPECT_EQ(colors.GetLineColor(flowwright::kColorServiceCall), 0x800000u);
    EXPECT_EQ(colors.GetLineColor(flowwright::kColorLinkTransition), 0xFF0000u);
    EXPECT_EQ(colors.GetFillColor(flowwright::kColorAction), 0xC0DCC0u);
    EXPECT_EQ(colors.GetFillColor(flowwright::kColorEndFailure), 0x007FFFu);
    EXPECT_EQ(colors.GetFillColor(flowwright::kColorProbeMarker), 0x0000FFu);
    EXPECT_EQ(colors.GetDisconnectedLinkColor(), 0x0000FFu);
    EXPECT_EQ(colors.GetNotUsedBranchColor(), 0xFFFF00u);
    EXPECT_EQ(colors.GetBackgroundColor(), 0xFFFFFFu);
    EXPECT_EQ(colors.GetPortsSectionColor(), 0xC0C0C0u);
    EXPECT_EQ(colors.m_nTransitionLinkStyle, 0);
    EXPECT_EQ(colors.m_nServiceLinkStyle, 2);
}

TEST_F(FlowwrightRegistry, AnotherVersionWipesTheSettingsAndWritesTheCurrentOne)
{
    // 0 stands for no stored version, 2 for a version above the expected one and 1 for the match.
    // Only the last round may keep its settings.
    for (int nStored : {0, 2, 1}) {
        SCOPED_TRACE(nStored);
        {
            // This object is gone before the version check runs, and a third one does the reading,
            // so the results can only come from the store.
            CFlowwrightRegistry registry;
            // Needed in each round, because the round before ends with version 1 in the store.
            registry.CleanUp();
            if (nStored != 0) {
                ASSERT_TRUE(registry.WriteProfileInt("Settings", "Registry Version", nStored));
            }
            // The opposite of the default, so that a kept value and a wiped one can be told apart.
            registry.SetAutoStartNode(false);
            registry.SetLastVisitedDir("/home/designer/templates");
            registry.SetMainFrameGeometry(true, 10, 20, 810, 620);
        }
        CFlowwrightRegistry().CheckRegistryVersion(1);
        CFlowwrightRegistry registry;
        EXPECT_EQ(registry.GetRegistryVersion(), 1);
        const bool bKept = nStored == 1;
        // A kept setting is the stored false, a wiped one the default true, hence the negation.
        EXPECT_EQ(registry.GetAutoStartNode(), !bKept);
        EXPECT_EQ(registry.GetLastVisitedDir(), bKept ? "/home/designer/templates" : "");
        bool bMaximized = false;
        int nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
        registry.GetMainFrameGeometry(bMaximized, nLeft, nTop, nRight, nBottom);
        EXPECT_EQ(bMaximized, bKept);
        // 810 is the stored right edge, 600 the one in the default text.
        EXPECT_EQ(nRight, bKept ? 810 : 600);
    }
}

// Runs through three saves: in colour, in black and white with changed colours, and in colour
// again. The colours of the first save must survive the other two.
TEST_F(FlowwrightRegistry, BlackAndWhiteSavingKeepsTheStoredColours)
{
    CDiagramColors colors;
    CFlowwrightRegistry().LoadColors(colors);
    colors.SetLineColor(flowwright::kColorAction, 0x112233);
    colors.SetFillColor(flowwright::kColorDecision, 0x445566);
    colors.SetNormalBranchColor(0x778899);
    colors.SetTabImportsSectionColor(0x0A0B0C);
    CFlowwrightRegistry().SaveDiagramColors(colors);
    CFlowwrightRegistry().SaveVariableEditorColors(&colors);
    // Must leave the editor colours just stored as they are; the check of 0x0A0B0C further down
    // would show a change.
    CFlowwrightRegistry().SaveVariableEditorColors(nullptr);

    // In black and white: the switch and the styles are stored, the
    // colours are not, though the scheme's user set changed meanwhile.
    colors.m_bBlackAndWhite = true;
    colors.m_nTransitionLinkStyle = 1;
    // 0x999999 must not turn up in any later read, since this save may not write colours.
    colors.SetLineColor(flowwright::kColorAction, 0x999999);
    colors.SetFillColor(flowwright::kColorDecision, 0x999999);
    CFlowwrightRegistry().SaveDiagramColors(colors);

    // A new scheme, so that what it holds after loading comes from the store and not from the
    // changes made above.
    CDiagramColors read;
    CFlowwrightRegistry().LoadColors(read);
    EXPECT_TRUE(read.m_bBlackAndWhite);
    EXPECT_EQ(read.m_nTransitionLinkStyle, 1);
    // The user set is named because black and white is on in this scheme and the stored colours
    // are what is being checked.
    EXPECT_EQ(read.GetLineColor(flowwright::kColorAction, flowwright::kSetUser), 0x112233u);
    EXPECT_EQ(read.GetFillColor(flowwright::kColorDecision, flowwright::kSetUser), 0x445566u);
    EXPECT_EQ(read.GetNormalBranchColor(flowwright::kSetUser), 0x778899u);
    EXPECT_EQ(read.GetTabImportsSectionColor(flowwright::kSetUser), 0x0A0B0Cu);

    // Back to colour: the stored colours come back.
    read.m_bBlackAndWhite = false;
    // Writes back the colours that were loaded while black and white was on, which shows that
    // loading filled the user set in that state too.
    CFlowwrightRegistry().SaveDiagramColors(read);
    CDiagramColors again;
    CFlowwrightRegistry().LoadColors(again);
    EXPECT_FALSE(again.m_bBlackAndWhite);
    EXPECT_EQ(again.GetLineColor(flowwright::kColorAction), 0x112233u);
}

TEST_F(FlowwrightRegistry, AShortGeometryTextLeavesTheCallersValues)
{
    // Written past SetMainFrameGeometry, which always stores five numbers and so cannot produce a
    // short text.
    ASSERT_TRUE(CFlowwrightRegistry().WriteProfileStringA("Settings", "Main Frame Geometry", "1, 30, 40"));
    bool bMaximized = false;
    // 777 and 888 differ from the default 600 and 500. Finding them unchanged shows that missing
    // numbers are not filled in from the default text.
    int nLeft = 0, nTop = 0, nRight = 777, nBottom = 888;
    CFlowwrightRegistry().GetMainFrameGeometry(bMaximized, nLeft, nTop, nRight, nBottom);
    EXPECT_TRUE(bMaximized);
    EXPECT_EQ(nLeft, 30);
    EXPECT_EQ(nTop, 40);
    EXPECT_EQ(nRight, 777);
    EXPECT_EQ(nBottom, 888);
}

} // namespace
