// CFilterModel: what the filter page holds and how it narrows the events the
// server returned: a text the error message must contain (letter case
// ignored), and condition rows (business object, attribute, operator,
// value), of which one matching an attribute of the event's business object
// lets the event pass. A row that lets every event pass (any object, any
// attribute, an empty value under contains, begins or ends) needs no
// business object: whether the events' business objects are loaded then
// does not change which events pass.
#pragma once

#include <eventwatchcore/eventwatchcore_export.h>

#include <afx/cstring.h>

#include <array>
#include <utility>
#include <vector>

namespace eventwatch {

class CMemStream;

class EVENTWATCHCORE_EXPORT CFilterModel {
public:
    enum Operator { kContains = 0, kEquals = 1, kBeginsWith = 2, kEndsWith = 3, kNoOperator = -1 };
    static constexpr int kVersion = 400;
    // Business object, attribute, operator (its text), value.
    using Row = std::array<CString, 4>;
    // An event as the filter reads it: its error message and, when loaded,
    // its business object's name and top-level attributes (name, value).
    struct Event {
        CString strMessage;
        bool bHasObject = false;
        CString strObject;
        std::vector<std::pair<CString, CString>> attributes;
    };

    // strAny: the "any" text; the four operators' texts in the order above.
    CFilterModel(const CString& strAny, const std::array<CString, 4>& operators);

    CString m_strText;
    // The condition rows (the grid's last, empty row is not one).
    std::vector<Row> m_rows;

    int OperatorOf(const CString& strText) const;
    static bool Compare(int nOperator, const CString& strValue, const CString& strCondition);
    // Whether a row can be judged at all (object, attribute and operator set).
    static bool IsComplete(const Row& row);
    // Whether a row lets every event pass, with or without its object.
    bool PassesAll(const Row& row) const;
    bool RowMatches(const Row& row, const Event& event) const;
    // The text passes: the error message contains it, letter case ignored.
    bool TextPasses(const Event& event) const;
    // Whether the rows can only be judged with the business objects loaded.
    bool NeedsBusinessObjects() const;
    // Whether an event passes text and rows. Its business object must be
    // loaded when NeedsBusinessObjects says so.
    bool Passes(const Event& event) const;

    // The page's conditions in words: strTextFormat (one %s, the text),
    // the rows "B.A O \"V\"" joined by " <and> ".
    CString GetDescription(const CString& strTextFormat, const CString& strAnd) const;

    // The stored query's part: 400, the text, the row count, four strings
    // a row.
    void Store(CMemStream& stream) const;
    // Reads it back: without version and text the model stays as it was
    // (false); a part before 400 holds the text alone; the rows read before
    // a short read are kept.
    bool Load(CMemStream& stream);

private:
    CString m_strAny;
    std::array<CString, 4> m_operators;
};

} // namespace eventwatch
