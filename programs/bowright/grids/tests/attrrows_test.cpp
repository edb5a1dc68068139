// The attribute grid's tables and text rules, and its cell editors' geometry.
#include <bowrightgrids/attrrows.h>
#include <bowrightgrids/bocellcontrols.h>

#include <gridkit/cgridcore.h>

#include <gtest/gtest.h>

using namespace bowright;

namespace {

TEST(AttrRows, RowNumberPaths)
{
    struct Case {
        const char* path;
        const char* next;
        int last;
        const char* parent;
        int depth;
    };
    const Case cases[] = {
        {"", "1", 0, "", 0},        {"3", "4", 3, "3", 0}, {"2.5", "2.6", 5, "3", 1}, {"1.2.3", "1.2.4", 3, "1.3", 2},
        {"2.9", "2.10", 9, "3", 1},
    };
    // In "2.9" the last part counts as the whole number 9, so the next row is "2.10"; the row
    // after its parent is "3". A path without a dot has no parent, and NextParentNumber returns it
    // unchanged.
    for (const Case& c : cases) {
        EXPECT_EQ(NextRowNumber(c.path), c.next) << c.path;
        EXPECT_EQ(LastNumberComponent(c.path), c.last) << c.path;
        EXPECT_EQ(NextParentNumber(c.path), c.parent) << c.path;
        EXPECT_EQ(NumberDepth(c.path), c.depth) << c.path;
    }
    // Leading blanks are skipped, a minus sign counts and reading ends at the first character that
    // is not a digit; no number gives 0.
    EXPECT_EQ(LeadingNumber("  -12x"), -12);
    EXPECT_EQ(LeadingNumber("abc"), 0);
}

TEST(AttrRows, TablesColoursAndComparison)
{
    BuildColumnTable();
    ASSERT_NE(GetColumn(11), nullptr);
    EXPECT_EQ(GetColumn(0)->m_nWidth, 25);
    EXPECT_EQ(GetColumn(2)->m_strTitle, "Name");
    EXPECT_GT(GetColumn(2)->m_nWidth, 0);
    EXPECT_EQ(ColumnIndex(7), 7);
    EXPECT_EQ(DepthColor(0), RGB(255, 255, 255));
    EXPECT_EQ(DepthColor(1), RGB(240, 255, 255));
    // Red drops by 15 from depth 0 to 1. At that rate depth 20 would reach 255 - 300 = -45, so it
    // has to stop at 0.
    EXPECT_EQ(DepthColor(20), RGB(0, 255, 255));
    EXPECT_TRUE(IsBasicType("longtext"));
    EXPECT_FALSE(IsBasicType("Object"));
    EXPECT_FALSE(IsBasicType(""));

    srvlink2::CBODefAttr a(1, "a", "String");
    srvlink2::CBODefAttr b(2, "B", "String");
    a.m_strMaxLength = "60";
    b.m_strMaxLength = "255";
    // By byte value 'B' (66) precedes 'a' (97), so this order needs a comparison that ignores
    // case.
    EXPECT_LT(CompareAttributes(&a, &b, kColName, false), 0);
    EXPECT_GT(CompareAttributes(&a, &b, kColName, true), 0);
    EXPECT_GT(CompareAttributes(&a, &b, kColMaxLength, false), 0); // "60" after "255"
    EXPECT_LT(CompareAttributes(&a, &b, kColPosition, false), 0);
    EXPECT_EQ(CompareAttributes(&a, &b, 0, false), 0);
}

TEST(CellEditors, TextAndButtonPlaces)
{
    CGridCore grid;
    const CRect cell(100, 40, 300, 60);
    CIndentEdit flat(&grid, 1, 0);
    CIndentEdit nested(&grid, 2, 20);
    EXPECT_EQ(flat.GetCellRect(1, 1, cell, nullptr), cell);
    EXPECT_EQ(nested.GetCellRect(1, 1, cell, nullptr).left, 134);
    bowright::CBitmapBtnEdit button(&grid, 3, true, 10);
    EXPECT_EQ(button.GetCellRect(1, 1, cell, nullptr).left, 127);
    // Indent 10 and a gap of 3 put the button at 113; being 14 wide it ends at 127, where the text
    // starts. In height (20 - 14) / 2 = 3 centres it.
    const CRect place = button.ButtonRect(cell);
    EXPECT_EQ(place, CRect(113, 43, 127, 57));
    // A low cell: the button starts at the top and is cut to the cell.
    EXPECT_EQ(button.ButtonRect(CRect(100, 40, 300, 50)), CRect(113, 40, 127, 50));
}

} // namespace
