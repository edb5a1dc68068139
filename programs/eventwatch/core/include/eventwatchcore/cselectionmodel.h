// CSelectionModel: what the event selection page knows without its window.
// The server's rows of collaborations and their triggers (four fields each:
// point of failure, business object, verb, connector), the choice lists of
// the page's four columns, the cascade that narrows a row's later columns
// to the combinations the server knows, the query rows a grid's rows give,
// and the page's part of a stored query. The "any" text stands for no
// restriction; it reaches the server as an empty field.
#pragma once

#include <eventwatchcore/eventwatchcore_export.h>

#include <afx/cstring.h>

#include <array>
#include <vector>

namespace eventwatch {

class CMemStream;

class EVENTWATCHCORE_EXPORT CSelectionModel {
public:
    static constexpr int kFields = 4;
    using Row = std::array<CString, kFields>;
    // The version the page writes its stored part with; the status index
    // is read from versions above kStatusSince only.
    static constexpr int kVersion = 301;
    static constexpr int kStatusSince = 300;

    explicit CSelectionModel(const CString& strAny);

    const CString& GetAnyText() const { return m_strAny; }
    void SetServerRows(std::vector<Row> rows) { m_serverRows = std::move(rows); }
    const std::vector<Row>& GetServerRows() const { return m_serverRows; }

    // Whether a value stands for no restriction: empty, or the "any" text
    // (letter case ignored).
    bool IsAny(const CString& strValue) const;
    // The distinct values of field (0..3) over the server rows matching the
    // given earlier fields (those of fields before field; an "any" or empty
    // one matches every row), in row order, compared without letter case;
    // the "any" text itself left out.
    std::vector<CString> DistinctValues(int field, const Row& row) const;
    // A column's choice list: the "any" text, then the distinct values one
    // a line (a value "ANY", in any letter case, shows as an empty line).
    CString ChoiceList(int field, const Row& row) const;
    CString FullChoiceList(int field) const { return ChoiceList(field, Row{}); }
    // Narrows columns 2 to 4 of a row to its earlier fields, in turn: a
    // value no longer among its column's choices becomes "any" (unless
    // bKeepValues: a stored row keeps what it holds), so that the next
    // column is narrowed by the corrected value. The choice lists of the
    // four columns come back in choices (column 1's is the full list).
    void Cascade(Row& row, std::array<CString, kFields>& choices, bool bKeepValues = false) const;
    // The distinct business object names (second field) of all server rows.
    std::vector<CString> SecondFieldValues() const;

    // The query rows of a grid's rows: a row without a first value is
    // left out; "any" values become empty.
    std::vector<Row> QueryRows(const std::vector<Row>& gridRows) const;

    // The page's stored part: version, row count, each row's four values,
    // the status index.
    static void Store(CMemStream& stream, const std::vector<Row>& gridRows, int nStatusIndex);
    // Reads a stored part. False when it is damaged: a short version or
    // row count, no rows, a row count beyond what the bytes left can hold,
    // or a row cut short (rows then holds nothing). A status index missing
    // after the rows, or a version that has none, leaves nStatusIndex.
    static bool Load(CMemStream& stream, std::vector<Row>& rows, int& nStatusIndex);

private:
    bool Matches(const Row& serverRow, const Row& row, int fields) const;
    CString m_strAny;
    std::vector<Row> m_serverRows;
};

} // namespace eventwatch
