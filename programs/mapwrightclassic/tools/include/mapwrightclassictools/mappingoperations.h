// What the split and sub-map dialogs decide without their windows: the
// split written into a destination attribute, and the sub-map candidates
// sorted by a column.
#pragma once

#include <mapwrightclassictools/mapwrightclassictools_export.h>

#include <afx/cstring.h>

#include <vector>

namespace mapwrightclassic {

class CObjMapBODefAttr;

// Positions the split dialog accepts (one-based).
inline constexpr int kSplitPositionMin = 1;
inline constexpr int kSplitPositionMax = 9999;

// The split dialog's OK can be pressed: both edits hold text.
MAPWRIGHTCLASSICTOOLS_EXPORT bool CanSplit(const CString& delimiter, const CString& positionText);

// Writes the split of source at the position-th piece (split index
// position - 1) with the delimiter as the source's leading text; false,
// with nothing written, for a position outside 1 to 9999. The caller then
// has the code generated.
MAPWRIGHTCLASSICTOOLS_EXPORT bool WriteSplit(CObjMapBODefAttr& dest, CObjMapBODefAttr* pSource,
                                             const CString& delimiter, int nPosition);

struct SubmapCandidate {
    CString name;
    CString type;
};

// The sub-map dialog's rows: sorted by the name ascending at start; a
// click on a column's header turns that column's direction and sorts by
// it. Names (column 0) and types (column 1) compare byte by byte, case
// counts; other columns leave the order.
class MAPWRIGHTCLASSICTOOLS_EXPORT SubmapCandidates {
public:
    explicit SubmapCandidates(std::vector<SubmapCandidate> rows);
    void ClickColumn(int nColumn);
    const std::vector<SubmapCandidate>& Rows() const { return m_rows; }

private:
    void SortBy(int nColumn);

    std::vector<SubmapCandidate> m_rows;
    int m_directions[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};

} // namespace mapwrightclassic
