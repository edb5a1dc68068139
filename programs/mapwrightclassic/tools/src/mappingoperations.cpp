/*
 * Writes a split into a destination attribute and keeps a sortable table of sub-map candidates.
 * WriteSplit checks the position before it touches the destination, so a refused split leaves the
 * old mapping in place. The candidates start sorted by name; a click on a column flips its stored
 * direction and then sorts again.
 */
#include <mapwrightclassictools/mappingoperations.h>

#include <mapwrightclassicmodel/cobjmapbodef.h>
#include <mapwrightclassicmodel/metaop.h>

#include <algorithm>
#include <cstring>

namespace mapwrightclassic {

bool CanSplit(const CString& delimiter, const CString& positionText)
{
    return !delimiter.IsEmpty() && !positionText.IsEmpty();
}

bool WriteSplit(CObjMapBODefAttr& dest, CObjMapBODefAttr* pSource, const CString& delimiter, int nPosition)
{
    if (nPosition < kSplitPositionMin || nPosition > kSplitPositionMax)
        return false;
    dest.ClearOperation();
    // The caller counts positions from 1, the operation from 0: 9999 is stored as 9998.
    dest.SetOperation(OpSplit, nullptr, nullptr, nullptr, nPosition - 1);
    dest.AddMetaAttr(pSource, delimiter, CString());
    return true;
}

SubmapCandidates::SubmapCandidates(std::vector<SubmapCandidate> rows) : m_rows(std::move(rows))
{
    SortBy(0);
}

void SubmapCandidates::ClickColumn(int nColumn)
{
    if (nColumn < 0 || nColumn >= 10)
        return;
    m_directions[nColumn] = -m_directions[nColumn];
    SortBy(nColumn);
}

void SubmapCandidates::SortBy(int nColumn)
{
    // Other columns have no sort key, so the rows keep their order.
    if (nColumn != 0 && nColumn != 1)
        return;
    const int nDirection = m_directions[nColumn];
    // Rows with equal keys keep their previous order.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const SubmapCandidate& a, const SubmapCandidate& b) {
        const CString& x = nColumn == 0 ? a.name : a.type;
        const CString& y = nColumn == 0 ? b.name : b.type;
        // strcmp compares as unsigned characters.
        return std::strcmp(x.GetString(), y.GetString()) * nDirection < 0;
    });
}

} // namespace mapwrightclassic
