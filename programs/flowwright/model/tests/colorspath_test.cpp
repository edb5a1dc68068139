// The diagram colours (sets, black and white, the variable editor's
// sections) and the diagram paths.
#include <flowwrightmodel/cdiagramcolors.h>
#include <flowwrightmodel/cdiagrampath.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace flowwright;

// Colours carry red in the lowest byte, so 0x0000FF is red, 0xFF0000 is blue and 0x007FFF, with
// red 255 and green 127, is orange.
TEST(DiagramColors, DefaultsFillBothSetsAndTheUserSetChangesAlone)
{
    CDiagramColors colors;
    EXPECT_EQ(colors.GetFillColor(kColorStart), 0x008000u);
    EXPECT_EQ(colors.GetFillColor(kColorAction), 0xC0DCC0u);
    EXPECT_EQ(colors.GetLineColor(kColorServiceCall), 0x800000u);
    EXPECT_EQ(colors.GetFillColor(kColorEndFailure), 0x007FFFu);
    EXPECT_EQ(colors.GetLineColor(kColorLinkTransition), 0xFF0000u);
    EXPECT_EQ(colors.GetFillColor(kColorProbeMarker), 0x0000FFu);
    EXPECT_EQ(colors.GetNotUsedBranchColor(), 0xFFFF00u);
    EXPECT_EQ(colors.GetNormalBranchColor(), 0xFF0000u);
    EXPECT_EQ(colors.GetPortsSectionColor(), 0xC0C0C0u);
    EXPECT_EQ(colors.m_nTransitionLinkStyle, 0);
    EXPECT_EQ(colors.m_nServiceLinkStyle, 2);

    // A setter must reach the user set, which kSetCurrent also reads while black and white is off,
    // and must leave the default set alone. The action fill therefore reads 0x123456 from two sets
    // and still 0xC0DCC0 from the default one.
    colors.SetFillColor(kColorAction, 0x123456);
    colors.SetBackgroundColor(0x010203);
    colors.SetFillColor(14, 0x111111); // outside the index: ignored
    EXPECT_EQ(colors.GetFillColor(kColorAction, kSetCurrent), 0x123456u);
    EXPECT_EQ(colors.GetFillColor(kColorAction, kSetUser), 0x123456u);
    EXPECT_EQ(colors.GetFillColor(kColorAction, kSetDefault), 0xC0DCC0u);
    EXPECT_EQ(colors.GetBackgroundColor(kSetDefault), 0xFFFFFFu);
    EXPECT_EQ(colors.GetBackgroundColor(), 0x010203u);
}

// Black and white: every symbol black on white, disconnected links red, the
// background white, the branches black; the sections keep their colours.
TEST(DiagramColors, BlackAndWhiteModeAndSet)
{
    CDiagramColors colors;
    // The line colour moves away from its default 0x800000, so the user column below cannot be met
    // by reading the default set by mistake.
    colors.SetLineColor(kColorServiceCall, 0x00AA00);
    colors.SetDisconnectedLinkColor(0x00BB00);
    colors.SetTabVariablesSectionColor(0x0000CC);
    // Lambdas without captures convert to plain function pointers, which lets one table cover
    // getters with and without a colour index.
    struct Case {
        const char* pszWhat;
        DWORD (*get)(const CDiagramColors&, int nSet);
        DWORD nUser;
        DWORD nBlackAndWhite;
    };
    // Rows with equal columns cannot tell the two modes apart. For "section" that is the point:
    // 0x0000CC has to survive black and white.
    const Case cases[] = {
        {"line", [](const CDiagramColors& c, int s) { return c.GetLineColor(kColorServiceCall, s); }, 0x00AA00, 0},
        {"fill", [](const CDiagramColors& c, int s) { return c.GetFillColor(kColorStart, s); }, 0x008000, 0xFFFFFF},
        {"disconnected", [](const CDiagramColors& c, int s) { return c.GetDisconnectedLinkColor(s); }, 0x00BB00,
         0x0000FF},
        {"break inner", [](const CDiagramColors& c, int s) { return c.GetBreakInnerFillColor(s); }, 0, 0},
        {"not used", [](const CDiagramColors& c, int s) { return c.GetNotUsedBranchColor(s); }, 0xFFFF00, 0},
        {"normal", [](const CDiagramColors& c, int s) { return c.GetNormalBranchColor(s); }, 0xFF0000, 0},
        {"exception", [](const CDiagramColors& c, int s) { return c.GetExceptionBranchColor(s); }, 0x0000FF, 0},
        {"default", [](const CDiagramColors& c, int s) { return c.GetDefaultBranchColor(s); }, 0, 0},
        {"background", [](const CDiagramColors& c, int s) { return c.GetBackgroundColor(s); }, 0xFFFFFF, 0xFFFFFF},
        {"section", [](const CDiagramColors& c, int s) { return c.GetTabVariablesSectionColor(s); }, 0x0000CC,
         0x0000CC},
    };
    // The flag may steer kSetCurrent only; a set asked for by name ignores it. For "line", current
    // reads 0x00AA00 with the flag off and 0 with it on, while the user set reads 0x00AA00 even
    // with it on.
    for (const Case& c : cases) {
        colors.m_bBlackAndWhite = false;
        EXPECT_EQ(c.get(colors, kSetCurrent), c.nUser) << c.pszWhat;
        EXPECT_EQ(c.get(colors, kSetBlackAndWhite), c.nBlackAndWhite) << c.pszWhat;
        EXPECT_EQ(c.get(colors, 7), c.nBlackAndWhite) << c.pszWhat; // any other set
        colors.m_bBlackAndWhite = true;
        EXPECT_EQ(c.get(colors, kSetCurrent), c.nBlackAndWhite) << c.pszWhat;
        EXPECT_EQ(c.get(colors, kSetUser), c.nUser) << c.pszWhat;
    }
    // An index outside the table reads as black and white.
    colors.m_bBlackAndWhite = false;
    // The two indexes lie just outside either end of the table. With the flag off and the user set
    // requested, black for a line and white for a fill can come only from the handling of the
    // index.
    EXPECT_EQ(colors.GetLineColor(-1, kSetUser), 0u);
    EXPECT_EQ(colors.GetFillColor(kColorIndexCount, kSetUser), 0xFFFFFFu);
}

// The parent is everything before the last dot, so "Order.SubDiagram_3.Iterator_7" has the parent
// "Order.SubDiagram_3". A path without a dot, the empty one included, is top level and has an
// empty parent.
TEST(DiagramPath, NamesParentsAndDisplayNames)
{
    struct Case {
        const char* pszPath;
        const char* pszFirst;
        const char* pszLast;
        const char* pszParent;
        bool bTopLevel;
        const char* pszDisplay;
    };
    // The display name is a short prefix plus what follows the first underscore: "Split_1_2" keeps
    // "1_2" and becomes "Sub1_2". Without an underscore the whole name stays, as in "ItrOdd". The
    // lower-case "subdiagram_9" checks that case does not matter for the prefix.
    const Case cases[] = {
        {"", "", "", "", true, "?"},
        {"Order", "Order", "Order", "", true, "Order"},
        {"Order.SubDiagram_3", "Order", "SubDiagram_3", "Order", false, "Sub3"},
        {"Order.Iterator_2", "Order", "Iterator_2", "Order", false, "Itr2"},
        {"Order.SubDiagram_3.Iterator_7", "Order", "Iterator_7", "Order.SubDiagram_3", false, "Itr7"},
        {"Order.subdiagram_9", "Order", "subdiagram_9", "Order", false, "Sub9"},
        {"Order.Odd", "Order", "Odd", "Order", false, "ItrOdd"},
        {"Order.Split_1_2", "Order", "Split_1_2", "Order", false, "Sub1_2"},
    };
    for (const Case& c : cases) {
        const CDiagramPath path(c.pszPath);
        // The std::string makes the comparison one of characters, not of pointers, and the path
        // printed on failure tells which row broke.
        EXPECT_EQ(std::string(path.GetFirstName()), c.pszFirst) << c.pszPath;
        EXPECT_EQ(std::string(path.GetLastName()), c.pszLast) << c.pszPath;
        EXPECT_EQ(std::string(path.GetParent()), c.pszParent) << c.pszPath;
        EXPECT_EQ(path.IsTopLevel(), c.bTopLevel) << c.pszPath;
        // Both queries are checked against the same column, so they have to agree for each path in
        // the table.
        EXPECT_EQ(path.IsMainDiagram(), c.bTopLevel) << c.pszPath;
        EXPECT_EQ(std::string(path.GetDisplayName()), c.pszDisplay) << c.pszPath;
    }
}

TEST(DiagramPath, AppendChangesThePathAndReplaceRootKeepsTheRest)
{
    CDiagramPath path("Order");
    // Append works on the object itself and also returns the result. Since copy is an object of
    // its own and not a reference, the second Append must not show up in it.
    const CDiagramPath copy = path.Append("SubDiagram_1");
    EXPECT_EQ(std::string(path), "Order.SubDiagram_1");
    EXPECT_EQ(std::string(copy), "Order.SubDiagram_1");
    path.Append("Iterator_4");
    EXPECT_EQ(std::string(copy), "Order.SubDiagram_1"); // the copy stays
    // Only the first name changes; the two appended names have to stay in their order.
    path.ReplaceRoot("Billing");
    EXPECT_EQ(std::string(path), "Billing.SubDiagram_1.Iterator_4");
    // With a single name the root is the whole path, so nothing of "Order" may remain and no dot
    // may be added.
    CDiagramPath top("Order");
    top.ReplaceRoot("Billing");
    EXPECT_EQ(std::string(top), "Billing");
}

} // namespace
