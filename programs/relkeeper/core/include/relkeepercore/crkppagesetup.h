// What Relkeeper keeps for printing its tree: the page-setup record (80
// bytes in the registry, the layout below), the tree's four column widths
// (16 bytes), and the arithmetic of a printout in hundredths of an inch:
// rows per page and pages, and fitting the columns to the page width.
#pragma once

#include <relkeepercore/relkeepercore_export.h>

#include <array>
#include <cstddef>
#include <vector>

namespace relkeeper {

// The page-setup record. Bytes, little-endian: eight 32-bit ints at 0..20
// and 56..76 and four doubles at 24..48, in the order of the members.
struct RELKEEPERCORE_EXPORT CRkpPageSetup {
    static constexpr std::size_t kSize = 80;

    int bHeadingsEveryPage = 1; // 0: on the first page only
    int nFitColumns = 2;        // widen and shrink to the contents: 0 no, 1 yes, 2 ask
    int nReduceFont = 2;        // when still too wide: 0 no, 1 yes, 2 ask
    int bAskFinal = 1;          // ask before a reduced font or data that does not fit
    int nApplyWidths = 2;       // give the tree the fitted widths afterwards: 0 no, 1 yes, 2 ask
    int bPrintableArea = 1;     // 0: the margins below
    double dLeft = 0.4;         // margins, inches
    double dRight = 0.4;
    double dTop = 0.4;
    double dBottom = 0.4;
    int bTitleEveryPage = 0;
    int bPageNumbers = 1;
    int bPreviewAtTop = 1;
    int bRowLines = 1;
    int bColumnLines = 1;
    int nUnused = 0;

    std::array<unsigned char, kSize> ToBytes() const;
    // A record of exactly kSize bytes; false (and the record as it was) otherwise.
    bool FromBytes(const unsigned char* pBytes, std::size_t nBytes);
};

// The tree's column widths: four 32-bit ints, little-endian. A first start
// (nothing read) or a width of column 1 read as 0 gives 140 for all four.
struct RELKEEPERCORE_EXPORT CRkpColumnWidths {
    static constexpr std::size_t kSize = 16;
    static constexpr int kDefault = 140;

    std::array<int, 4> widths{kDefault, kDefault, kDefault, kDefault};

    std::array<unsigned char, kSize> ToBytes() const;
    bool FromBytes(const unsigned char* pBytes, std::size_t nBytes);
};

// The rows of a printout: what the record reserves on each page (title 3
// rows, page number 3, headings 1) out of the page height less the margins.
struct RELKEEPERCORE_EXPORT CRkpPageLayout {
    int nPrintableRows = 0; // the tree's rows, plus the title and headings printed once
    int nRowsPerPage = 0;
    int nPages = 0;
};
RELKEEPERCORE_EXPORT CRkpPageLayout LayOutPages(const CRkpPageSetup& setup, int nTreeRows, int nPageHeight,
                                                int nTopMargin, int nBottomMargin, int nRowHeight);

// Fitting the print widths to the page width: room for a column is its
// required width + 14, and the columns fit when 1 + their count + the sum of
// the widths is at most the page width.
enum class ColumnFit {
    Fits,    // as they were
    Widened, // every column given its room, and they fit
    Shrunk,  // widened, then the overflow taken from columns with room to spare
    TooWide, // widened and shrunk as far as the contents allow: the font must shrink
};
RELKEEPERCORE_EXPORT bool ColumnsFit(const std::vector<int>& widths, int nPageWidth);
// Steps of the fitting after the question: widens, then shrinks (from the
// first column, each down to its room at most). The widths as they end.
RELKEEPERCORE_EXPORT ColumnFit FitColumns(std::vector<int>& widths, const std::vector<int>& required, int nPageWidth);

// The next smaller font when the columns still do not fit: 0.8 times the
// height, halves rounded up (12 gives 10, 8, 6).
RELKEEPERCORE_EXPORT int ReducedFontHeight(int nHeight);

// The tree's rows on page nPage (from 1) of a printout: [nFirst, nEnd).
// Page 1 gives up the rows of a title (3) and headings (1) printed on it
// alone; nothing lies past the tree's last row.
struct CRkpPageRows {
    int nFirst = 0;
    int nEnd = 0;
};
RELKEEPERCORE_EXPORT CRkpPageRows PageRows(const CRkpPageSetup& setup, int nPage, int nRowsPerPage, int nTreeRows);
// The page a preview opens at for the tree row shown at the top of the view,
// and the row the view shows when a preview closes at nPage.
RELKEEPERCORE_EXPORT int PreviewStartPage(const CRkpPageSetup& setup, int nTopRow, int nRowsPerPage);
RELKEEPERCORE_EXPORT int PreviewEndRow(const CRkpPageSetup& setup, int nPage, int nRowsPerPage);

// A row's connector glyph from its state: kGlyphFirstRow for the first row
// printed, kGlyphHasChildren, kGlyphExpanded, kGlyphLast of its siblings.
// Glyph 0 is blank and glyph 1 the vertical line of an ancestor level with a
// following sibling.
enum : int { kGlyphLast = 1, kGlyphExpanded = 2, kGlyphHasChildren = 4, kGlyphFirstRow = 8 };
RELKEEPERCORE_EXPORT int ConnectorGlyph(int nState);
// What a glyph draws: lines from its middle up, down and right, and a box
// with a plus (collapsed) or a minus (expanded).
enum : int { kStrokeUp = 1, kStrokeDown = 2, kStrokeRight = 4, kStrokeBoxPlus = 8, kStrokeBoxMinus = 16 };
RELKEEPERCORE_EXPORT int GlyphStrokes(int nGlyph);
// The printed icon of a tree image: 0 instance, 1 role and participant, 4
// key, 5 auxiliary attribute, 10 deactivated; others print as 0.
RELKEEPERCORE_EXPORT int PrintIcon(int nTreeImage);

} // namespace relkeeper
