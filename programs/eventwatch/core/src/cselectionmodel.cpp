/*
 * Offers the choices for the fields of a selection row and converts grid rows for the query and
 * for storage. The fields depend on each other from left to right: a field's choices come from the
 * server rows that agree with the fields before it. Cascade applies this along one row, and
 * QueryRows then turns the result into what is asked of the server. Comparisons ignore letter
 * case.
 */
#include <eventwatchcore/cselectionmodel.h>
#include <eventwatchcore/cmemstream.h>

namespace eventwatch {

CSelectionModel::CSelectionModel(const CString& strAny) : m_strAny(strAny) {}

bool CSelectionModel::IsAny(const CString& strValue) const
{
    return strValue.IsEmpty() || strValue.CompareNoCase(m_strAny) == 0;
}

// Compares just the first "fields" fields. DistinctValues passes its own field number, so field 2
// is narrowed by fields 0 and 1, and field 0 by nothing.
bool CSelectionModel::Matches(const Row& serverRow, const Row& row, int fields) const
{
    for (int i = 0; i < fields; ++i)
        if (!IsAny(row[i]) && row[i].CompareNoCase(serverRow[i]) != 0)
            return false;
    return true;
}

std::vector<CString> CSelectionModel::DistinctValues(int field, const Row& row) const
{
    std::vector<CString> values;
    if (field < 0 || field >= kFields)
        return values;
    for (const Row& serverRow : m_serverRows) {
        if (!Matches(serverRow, row, field))
            continue;
        const CString& value = serverRow[field];
        // ChoiceList puts the any text first itself, so a server value equal to it would appear
        // twice.
        if (value.CompareNoCase(m_strAny) == 0)
            continue;
        bool seen = false;
        // Of spellings that differ only in case, the first one in server order is kept.
        for (const CString& taken : values)
            seen = seen || taken.CompareNoCase(value) == 0;
        if (!seen)
            values.push_back(value);
    }
    return values;
}

CString CSelectionModel::ChoiceList(int field, const Row& row) const
{
    CString list = m_strAny;
    // A server value "ANY" is listed as an empty line when the any text is a different word; when
    // they are the same, DistinctValues has already dropped it.
    for (const CString& value : DistinctValues(field, row))
        list += "\n" + (value.CompareNoCase("ANY") == 0 ? CString() : value);
    return list;
}

void CSelectionModel::Cascade(Row& row, std::array<CString, kFields>& choices, bool bKeepValues) const
{
    choices[0] = FullChoiceList(0);
    // The order matters: a value reset here widens the choices of the fields to its right, which
    // are worked out afterwards from the changed row.
    for (int field = 1; field < kFields; ++field) {
        choices[field] = ChoiceList(field, row);
        // With bKeepValues the lists are refreshed but a value no longer on offer stays in the
        // row.
        if (bKeepValues || IsAny(row[field]))
            continue;
        bool offered = false;
        for (const CString& value : DistinctValues(field, row))
            offered = offered || value.CompareNoCase(row[field]) == 0;
        if (!offered)
            row[field] = m_strAny;
    }
}

std::vector<CString> CSelectionModel::SecondFieldValues() const
{
    // An empty row counts as "any" in its first field, so the values come from every server row.
    return DistinctValues(1, Row{});
}

std::vector<CSelectionModel::Row> CSelectionModel::QueryRows(const std::vector<Row>& gridRows) const
{
    std::vector<Row> rows;
    for (const Row& gridRow : gridRows) {
        // An empty first cell marks an unused grid row; "any" there has to be spelled out to make
        // the row count.
        if (gridRow[0].IsEmpty())
            continue;
        Row query;
        // In a query an empty string stands for "any".
        for (int i = 0; i < kFields; ++i)
            query[i] = gridRow[i].CompareNoCase(m_strAny) == 0 ? CString() : gridRow[i];
        rows.push_back(query);
    }
    return rows;
}

void CSelectionModel::Store(CMemStream& stream, const std::vector<Row>& gridRows, int nStatusIndex)
{
    stream.WriteLong(kVersion);
    stream.WriteLong(static_cast<int>(gridRows.size()));
    for (const Row& row : gridRows)
        for (const CString& value : row)
            stream.WriteString(value);
    stream.WriteLong(nStatusIndex);
}

bool CSelectionModel::Load(CMemStream& stream, std::vector<Row>& rows, int& nStatusIndex)
{
    rows.clear();
    int version = 0;
    int count = 0;
    if (!stream.ReadLong(version) || !stream.ReadLong(count))
        return false;
    // Every row takes at least its four lengths: a count the bytes left
    // cannot hold is damage, never a reason to make that many rows.
    constexpr int kLeastRowBytes = kFields * 4;
    // A row of four fields takes at least 16 bytes, so 40 bytes left allow a count of 2 at most. A
    // count of zero is refused as well.
    if (count <= 0 || count > stream.GetBytesLeft() / kLeastRowBytes)
        return false;
    // Rows are read aside, so a failure halfway leaves the caller's list empty and not half
    // filled.
    std::vector<Row> read(static_cast<size_t>(count));
    for (Row& row : read)
        for (CString& value : row)
            if (!stream.ReadString(value))
                return false;
    // Only versions after kStatusSince carry the status. Otherwise, or when it cannot be read, the
    // caller's value stays and the load still succeeds.
    if (version > kStatusSince) {
        int status = 0;
        if (stream.ReadLong(status))
            nStatusIndex = status;
    }
    rows = std::move(read);
    return true;
}

} // namespace eventwatch
