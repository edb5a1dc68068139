#include <relkeepercore/crkppagesetup.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>

namespace relkeeper {

namespace {

constexpr int kRoom = 14;

void PutInt(unsigned char* p, int value)
{
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

int GetInt(const unsigned char* p)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return static_cast<int>(v);
}

void PutDouble(unsigned char* p, double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xFF);
}

double GetDouble(const unsigned char* p)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The record's ints by offset, in member order.
template <class Record> auto Ints(Record& r)
{
    return std::array<decltype(&r.bHeadingsEveryPage), 12>{
        &r.bHeadingsEveryPage, &r.nFitColumns,  &r.nReduceFont,   &r.bAskFinal, &r.nApplyWidths, &r.bPrintableArea,
        &r.bTitleEveryPage,    &r.bPageNumbers, &r.bPreviewAtTop, &r.bRowLines, &r.bColumnLines, &r.nUnused};
}
constexpr std::size_t kIntOffsets[12] = {0, 4, 8, 12, 16, 20, 56, 60, 64, 68, 72, 76};

} // namespace

std::array<unsigned char, CRkpPageSetup::kSize> CRkpPageSetup::ToBytes() const
{
    std::array<unsigned char, kSize> out{};
    const auto ints = Ints(*this);
    for (std::size_t i = 0; i < ints.size(); ++i)
        PutInt(out.data() + kIntOffsets[i], *ints[i]);
    PutDouble(out.data() + 24, dLeft);
    PutDouble(out.data() + 32, dRight);
    PutDouble(out.data() + 40, dTop);
    PutDouble(out.data() + 48, dBottom);
    return out;
}

bool CRkpPageSetup::FromBytes(const unsigned char* pBytes, std::size_t nBytes)
{
    if (pBytes == nullptr || nBytes != kSize)
        return false;
    const auto ints = Ints(*this);
    for (std::size_t i = 0; i < ints.size(); ++i)
        *ints[i] = GetInt(pBytes + kIntOffsets[i]);
    dLeft = GetDouble(pBytes + 24);
    dRight = GetDouble(pBytes + 32);
    dTop = GetDouble(pBytes + 40);
    dBottom = GetDouble(pBytes + 48);
    return true;
}

std::array<unsigned char, CRkpColumnWidths::kSize> CRkpColumnWidths::ToBytes() const
{
    std::array<unsigned char, kSize> out{};
    for (std::size_t i = 0; i < widths.size(); ++i)
        PutInt(out.data() + 4 * i, widths[i]);
    return out;
}

bool CRkpColumnWidths::FromBytes(const unsigned char* pBytes, std::size_t nBytes)
{
    if (pBytes == nullptr || nBytes != kSize)
        return false;
    for (std::size_t i = 0; i < widths.size(); ++i)
        widths[i] = GetInt(pBytes + 4 * i);
    if (widths[1] == 0)
        widths.fill(kDefault);
    return true;
}

CRkpPageLayout LayOutPages(const CRkpPageSetup& setup, int nTreeRows, int nPageHeight, int nTopMargin,
                           int nBottomMargin, int nRowHeight)
{
    CRkpPageLayout layout;
    layout.nPrintableRows = nTreeRows;
    int nReserved = 0;
    if (setup.bTitleEveryPage)
        nReserved += 3;
    else
        layout.nPrintableRows += 3;
    if (setup.bPageNumbers)
        nReserved += 3;
    if (setup.bHeadingsEveryPage)
        nReserved += 1;
    else
        layout.nPrintableRows += 1;
    if (nRowHeight <= 0)
        return layout;
    layout.nRowsPerPage = (nPageHeight - nReserved * nRowHeight - nTopMargin - nBottomMargin) / nRowHeight;
    // A page too small for one row still prints one row a page.
    layout.nRowsPerPage = std::max(1, layout.nRowsPerPage);
    layout.nPages = (layout.nPrintableRows + layout.nRowsPerPage - 1) / layout.nRowsPerPage;
    return layout;
}

bool ColumnsFit(const std::vector<int>& widths, int nPageWidth)
{
    return 1 + static_cast<int>(widths.size()) + std::accumulate(widths.begin(), widths.end(), 0) <= nPageWidth;
}

ColumnFit FitColumns(std::vector<int>& widths, const std::vector<int>& required, int nPageWidth)
{
    widths.resize(required.size(), 0);
    bool bRoomy = true;
    for (std::size_t i = 0; i < widths.size(); ++i)
        bRoomy = bRoomy && widths[i] >= required[i] + kRoom;
    if (bRoomy && ColumnsFit(widths, nPageWidth))
        return ColumnFit::Fits;
    for (std::size_t i = 0; i < widths.size(); ++i)
        widths[i] = std::max(widths[i], required[i] + kRoom);
    if (ColumnsFit(widths, nPageWidth))
        return ColumnFit::Widened;
    int nOverflow = 1 + static_cast<int>(widths.size()) + std::accumulate(widths.begin(), widths.end(), 0) - nPageWidth;
    for (std::size_t i = 0; i < widths.size() && nOverflow > 0; ++i) {
        const int nTake = std::min(widths[i] - (required[i] + kRoom), nOverflow);
        widths[i] -= nTake;
        nOverflow -= nTake;
    }
    return nOverflow <= 0 ? ColumnFit::Shrunk : ColumnFit::TooWide;
}

int ReducedFontHeight(int nHeight)
{
    // 0.8 h rounded half up, in whole numbers: (8 h + 5) / 10.
    return (8 * nHeight + 5) / 10;
}

namespace {

// The rows a page 1 gives up to what is printed on it alone.
int FirstPageRows(const CRkpPageSetup& setup)
{
    return (setup.bHeadingsEveryPage ? 0 : 1) + (setup.bTitleEveryPage ? 0 : 3);
}

} // namespace

CRkpPageRows PageRows(const CRkpPageSetup& setup, int nPage, int nRowsPerPage, int nTreeRows)
{
    CRkpPageRows rows;
    if (nPage < 1 || nRowsPerPage < 1)
        return rows;
    const int nOnce = FirstPageRows(setup);
    rows.nFirst = std::max(0, (nPage - 1) * nRowsPerPage - nOnce);
    rows.nEnd = std::clamp(nPage * nRowsPerPage - nOnce, 0, std::max(0, nTreeRows));
    rows.nFirst = std::min(rows.nFirst, rows.nEnd);
    return rows;
}

int PreviewStartPage(const CRkpPageSetup& setup, int nTopRow, int nRowsPerPage)
{
    return nRowsPerPage < 1 ? 1 : (std::max(0, nTopRow) + FirstPageRows(setup)) / nRowsPerPage + 1;
}

int PreviewEndRow(const CRkpPageSetup& setup, int nPage, int nRowsPerPage)
{
    return std::max(0, (nPage - 1) * nRowsPerPage - FirstPageRows(setup));
}

int ConnectorGlyph(int nState)
{
    // By state 0..15; the states 2, 3, 10 and 11 (expanded without
    // children) cannot occur.
    static constexpr int kGlyphs[16] = {2, 3, 0, 0, 12, 11, 7, 8, 4, 0, 0, 0, 10, 9, 6, 5};
    return nState >= 0 && nState < 16 ? kGlyphs[nState] : 0;
}

int GlyphStrokes(int nGlyph)
{
    static constexpr int kStrokes[13] = {
        0,
        kStrokeUp | kStrokeDown,
        kStrokeUp | kStrokeDown | kStrokeRight,
        kStrokeUp | kStrokeRight,
        kStrokeDown | kStrokeRight,
        kStrokeBoxMinus | kStrokeRight,
        kStrokeDown | kStrokeRight | kStrokeBoxMinus,
        kStrokeUp | kStrokeDown | kStrokeRight | kStrokeBoxMinus,
        kStrokeUp | kStrokeRight | kStrokeBoxMinus,
        kStrokeBoxPlus | kStrokeRight,
        kStrokeDown | kStrokeRight | kStrokeBoxPlus,
        kStrokeUp | kStrokeRight | kStrokeBoxPlus,
        kStrokeUp | kStrokeDown | kStrokeRight | kStrokeBoxPlus,
    };
    return nGlyph >= 0 && nGlyph < 13 ? kStrokes[nGlyph] : 0;
}

int PrintIcon(int nTreeImage)
{
    switch (nTreeImage) {
    case 0: return 0;
    case 1: return 1;
    case 4: return 2;
    case 5: return 3;
    case 10: return 4;
    default: return 0;
    }
}

} // namespace relkeeper
