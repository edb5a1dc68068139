// The printing settings as the registry keeps them (the page-setup record's
// 80 bytes by offset, the four column widths in 16), and the printout's
// arithmetic: rows per page and pages by what the record reserves, and the
// columns widened and shrunk to the page width.
#include <relkeepercore/crkppagesetup.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace relkeeper;

std::int32_t IntAt(const unsigned char* p, std::size_t offset)
{
    return static_cast<std::int32_t>(p[offset] | p[offset + 1] << 8 | p[offset + 2] << 16 |
                                     static_cast<std::uint32_t>(p[offset + 3]) << 24);
}

double DoubleAt(const unsigned char* p, std::size_t offset)
{
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = bits << 8 | p[offset + static_cast<std::size_t>(i)];
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

TEST(RelkeeperPageSetup, TheRecordIsEightyBytesByOffsetAndRoundTrips)
{
    const CRkpPageSetup defaults;
    const auto bytes = defaults.ToBytes();
    ASSERT_EQ(bytes.size(), 80u);
    struct Field {
        std::size_t offset;
        int value;
    };
    for (const Field f : {Field{0, 1}, Field{4, 2}, Field{8, 2}, Field{12, 1}, Field{16, 2}, Field{20, 1}, Field{56, 0},
                          Field{60, 1}, Field{64, 1}, Field{68, 1}, Field{72, 1}})
        EXPECT_EQ(IntAt(bytes.data(), f.offset), f.value) << f.offset;
    for (std::size_t offset : {24u, 32u, 40u, 48u})
        EXPECT_DOUBLE_EQ(DoubleAt(bytes.data(), offset), 0.4) << offset;

    CRkpPageSetup changed;
    changed.bHeadingsEveryPage = 0;
    changed.nFitColumns = 1;
    changed.bPrintableArea = 0;
    changed.dLeft = 1.25;
    changed.dBottom = 0.75;
    changed.bTitleEveryPage = 1;
    changed.bColumnLines = 0;
    const auto written = changed.ToBytes();
    EXPECT_EQ(IntAt(written.data(), 20), 0);
    EXPECT_DOUBLE_EQ(DoubleAt(written.data(), 24), 1.25);
    EXPECT_EQ(IntAt(written.data(), 56), 1);
    CRkpPageSetup read;
    ASSERT_TRUE(read.FromBytes(written.data(), written.size()));
    EXPECT_EQ(read.ToBytes(), written);

    // Another size is no record: the defaults stay.
    CRkpPageSetup kept;
    EXPECT_FALSE(kept.FromBytes(written.data(), 79));
    EXPECT_FALSE(kept.FromBytes(nullptr, 80));
    EXPECT_EQ(kept.ToBytes(), bytes);
}

TEST(RelkeeperPageSetup, ColumnWidthsAreSixteenBytesAndAFirstStartGives140)
{
    CRkpColumnWidths widths;
    EXPECT_EQ(widths.widths, (std::array<int, 4>{140, 140, 140, 140}));
    widths.widths = {200, 90, 310, 120};
    const auto bytes = widths.ToBytes();
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(IntAt(bytes.data(), 8), 310);
    CRkpColumnWidths read;
    ASSERT_TRUE(read.FromBytes(bytes.data(), bytes.size()));
    EXPECT_EQ(read.widths, widths.widths);
    const unsigned char zeroSecond[16] = {200, 0, 0, 0, 0, 0, 0, 0, 54, 1, 0, 0, 120, 0, 0, 0};
    ASSERT_TRUE(read.FromBytes(zeroSecond, 16));
    EXPECT_EQ(read.widths, (std::array<int, 4>{140, 140, 140, 140})) << "column 1 read as 0";
    EXPECT_FALSE(read.FromBytes(bytes.data(), 12));
}

TEST(RelkeeperPageSetup, RowsPerPageAndPagesFollowWhatTheRecordReserves)
{
    // A letter page of 1100 hundredths of an inch, margins 40, rows 16.
    struct Case {
        int titleEveryPage, pageNumbers, headingsEveryPage;
        int treeRows;
        int printable, perPage, pages;
    };
    const Case cases[] = {
        // reserved 0+3+1 rows: (1100 - 64 - 80) / 16 = 59; rows 100 + 3 (title once)
        {0, 1, 1, 100, 103, 59, 2},
        // reserved 3+3+1: (1100 - 112 - 80) / 16 = 56
        {1, 1, 1, 100, 100, 56, 2},
        // reserved 0: (1100 - 80) / 16 = 63; rows 100 + 3 + 1
        {0, 0, 0, 100, 104, 63, 2},
        {0, 1, 1, 56, 59, 59, 1},
        {0, 1, 1, 57, 60, 59, 2},
        {1, 1, 1, 0, 0, 56, 0},
    };
    for (const Case& c : cases) {
        CRkpPageSetup setup;
        setup.bTitleEveryPage = c.titleEveryPage;
        setup.bPageNumbers = c.pageNumbers;
        setup.bHeadingsEveryPage = c.headingsEveryPage;
        const CRkpPageLayout layout = LayOutPages(setup, c.treeRows, 1100, 40, 40, 16);
        EXPECT_EQ(layout.nPrintableRows, c.printable) << c.treeRows;
        EXPECT_EQ(layout.nRowsPerPage, c.perPage) << c.treeRows;
        EXPECT_EQ(layout.nPages, c.pages) << c.treeRows;
    }
}

TEST(RelkeeperPageSetup, ColumnsAreWidenedToTheirContentsThenShrunkToThePage)
{
    struct Case {
        const char* name;
        std::vector<int> widths, required;
        int page;
        ColumnFit fit;
        std::vector<int> after;
    };
    const Case cases[] = {
        {"roomy and narrow enough",
         {140, 140, 140, 140},
         {100, 60, 80, 90},
         800,
         ColumnFit::Fits,
         {140, 140, 140, 140}},
        {"a cut text: widened", {140, 140, 140, 140}, {200, 60, 80, 90}, 800, ColumnFit::Widened, {214, 140, 140, 140}},
        // widened to 414 140 140 144 (838 + 5) on a page of 750: 93 over, taken
        // from the columns with room to spare in order: the second (66), the third (27)
        {"shrunk", {140, 140, 140, 140}, {400, 60, 80, 130}, 750, ColumnFit::Shrunk, {414, 74, 113, 144}},
        {"too wide for any width",
         {140, 140, 140, 140},
         {400, 300, 300, 300},
         750,
         ColumnFit::TooWide,
         {414, 314, 314, 314}},
    };
    for (const Case& c : cases) {
        std::vector<int> widths = c.widths;
        EXPECT_EQ(FitColumns(widths, c.required, c.page), c.fit) << c.name;
        EXPECT_EQ(widths, c.after) << c.name;
        EXPECT_EQ(ColumnsFit(widths, c.page), c.fit != ColumnFit::TooWide) << c.name;
    }
}

// Every tree row is printed on exactly one page, in order, and the pages
// the layout counts are the pages that hold rows: page 1 gives up the rows
// of a title and headings printed on it alone.
TEST(RelkeeperPageSetup, EveryTreeRowLiesOnExactlyOnePage)
{
    struct Case {
        int titleEveryPage, headingsEveryPage, treeRows, rowsPerPage;
        int firstPageEnd; // the tree rows on page 1
        int pages;
    };
    const Case cases[] = {
        {0, 0, 40, 30, 26, 2},                                             // 44 rows with the title and headings once
        {1, 1, 40, 30, 30, 2}, {0, 1, 60, 30, 27, 3},                      // 63: the third page holds the last 3
        {1, 0, 29, 30, 29, 1}, {0, 0, 26, 30, 26, 1}, {0, 0, 0, 30, 0, 1}, // the title and headings alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.titleEveryPage << c.headingsEveryPage << " " << c.treeRows);
        CRkpPageSetup setup;
        setup.bTitleEveryPage = c.titleEveryPage;
        setup.bHeadingsEveryPage = c.headingsEveryPage;
        setup.bPageNumbers = 0;
        // rows per page c.rowsPerPage: the page height that gives it
        const int reserved = (c.titleEveryPage ? 3 : 0) + (c.headingsEveryPage ? 1 : 0);
        const CRkpPageLayout layout = LayOutPages(setup, c.treeRows, (c.rowsPerPage + reserved) * 16, 0, 0, 16);
        ASSERT_EQ(layout.nRowsPerPage, c.rowsPerPage);
        EXPECT_EQ(layout.nPages, c.pages);
        EXPECT_EQ(PageRows(setup, 1, layout.nRowsPerPage, c.treeRows).nEnd, c.firstPageEnd);
        int next = 0;
        for (int page = 1; page <= layout.nPages; ++page) {
            const CRkpPageRows rows = PageRows(setup, page, layout.nRowsPerPage, c.treeRows);
            EXPECT_EQ(rows.nFirst, next) << "page " << page;
            EXPECT_GE(rows.nEnd, rows.nFirst);
            next = rows.nEnd;
            if (rows.nEnd > rows.nFirst) {
                // A preview opened at a row opens at its page, and closing it
                // there shows the page's first row.
                EXPECT_EQ(PreviewStartPage(setup, rows.nFirst, layout.nRowsPerPage), page);
                EXPECT_EQ(PreviewStartPage(setup, rows.nEnd - 1, layout.nRowsPerPage), page);
                EXPECT_EQ(PreviewEndRow(setup, page, layout.nRowsPerPage), rows.nFirst);
            }
        }
        EXPECT_EQ(next, c.treeRows) << "every row printed";
        EXPECT_EQ(PageRows(setup, layout.nPages + 1, layout.nRowsPerPage, c.treeRows).nEnd -
                      PageRows(setup, layout.nPages + 1, layout.nRowsPerPage, c.treeRows).nFirst,
                  0);
    }
}

TEST(RelkeeperPageSetup, FontReductionsAndConnectorGlyphs)
{
    EXPECT_EQ(ReducedFontHeight(12), 10);
    EXPECT_EQ(ReducedFontHeight(10), 8);
    EXPECT_EQ(ReducedFontHeight(8), 6);
    EXPECT_EQ(ReducedFontHeight(14), 11); // 11.2
    EXPECT_EQ(ReducedFontHeight(15), 12); // 12.0
    EXPECT_EQ(ReducedFontHeight(13), 10); // 10.4
    // state: first row 8, children 4, expanded 2, last 1
    const int glyphs[16] = {2, 3, 0, 0, 12, 11, 7, 8, 4, 0, 0, 0, 10, 9, 6, 5};
    for (int state = 0; state < 16; ++state) {
        SCOPED_TRACE(state);
        const int glyph = ConnectorGlyph(state);
        EXPECT_EQ(glyph, glyphs[state]);
        const int strokes = GlyphStrokes(glyph);
        const bool possible = (state & kGlyphExpanded) == 0 || (state & kGlyphHasChildren) != 0;
        if (!possible || state == (kGlyphFirstRow | kGlyphLast))
            continue;
        // What the glyph draws follows from the row: a line up unless it is
        // the first row, down unless it is the last, a box for children.
        EXPECT_EQ((strokes & kStrokeUp) != 0, (state & kGlyphFirstRow) == 0);
        EXPECT_EQ((strokes & kStrokeDown) != 0, (state & kGlyphLast) == 0);
        EXPECT_NE(strokes & kStrokeRight, 0);
        EXPECT_EQ((strokes & kStrokeBoxPlus) != 0, (state & kGlyphHasChildren) && !(state & kGlyphExpanded));
        EXPECT_EQ((strokes & kStrokeBoxMinus) != 0, (state & kGlyphHasChildren) && (state & kGlyphExpanded));
    }
    EXPECT_EQ(GlyphStrokes(1), kStrokeUp | kStrokeDown);
    EXPECT_EQ(GlyphStrokes(0), 0);
    const int icons[][2] = {{0, 0}, {1, 1}, {4, 2}, {5, 3}, {10, 4}, {2, 0}, {7, 0}};
    for (const auto& icon : icons)
        EXPECT_EQ(PrintIcon(icon[0]), icon[1]) << icon[0];
}

} // namespace
