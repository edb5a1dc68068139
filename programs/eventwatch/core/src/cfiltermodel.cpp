/*
 * Decides which failed events the console shows, from a search text and a list of condition rows.
 * An event passes when its message contains the text and at least one complete row matches; an
 * empty text, or a list without complete rows, sets no limit. NeedsBusinessObjects answers
 * beforehand whether the rows require the event's object at all. Store and Load move the same
 * state through a CMemStream.
 */
#include <eventwatchcore/cfiltermodel.h>
#include <eventwatchcore/cmemstream.h>

#include <algorithm>

namespace eventwatch {

namespace {

CString Lower(CString text)
{
    text.MakeLower();
    return text;
}

} // namespace

CFilterModel::CFilterModel(const CString& strAny, const std::array<CString, 4>& operators)
    : m_strAny(strAny),
      m_operators(operators)
{}

// The index found here is used directly as the operator constant in Compare, so the texts given to
// the constructor must stand in the order of those constants. The comparison is exact, including
// letter case.
int CFilterModel::OperatorOf(const CString& strText) const
{
    for (int i = 0; i < 4; ++i)
        if (strText == m_operators[static_cast<size_t>(i)])
            return i;
    return kNoOperator;
}

// Both sides are lowered first, so "Berlin" begins with "BER". An unknown operator matches
// nothing.
bool CFilterModel::Compare(int nOperator, const CString& strValue, const CString& strCondition)
{
    const CString value = Lower(strValue);
    const CString condition = Lower(strCondition);
    switch (nOperator) {
    case kContains: return value.Find(condition) >= 0;
    case kEquals: return value == condition;
    case kBeginsWith:
        return value.GetLength() >= condition.GetLength() && value.Left(condition.GetLength()) == condition;
    case kEndsWith:
        return value.GetLength() >= condition.GetLength() && value.Right(condition.GetLength()) == condition;
    default: return false;
    }
}

// The cells are object, attribute, operator and value. The value may stay empty, as in a test for
// an empty attribute.
bool CFilterModel::IsComplete(const Row& row)
{
    return !row[0].IsEmpty() && !row[1].IsEmpty() && !row[2].IsEmpty();
}

// Recognises a row that cannot reject anything: any object, any attribute and an empty value to
// contain, begin or end with. Equality is left out because "equals nothing" does reject filled
// attributes.
bool CFilterModel::PassesAll(const Row& row) const
{
    const int op = OperatorOf(row[2]);
    return IsComplete(row) && row[0] == m_strAny && row[1] == m_strAny && row[3].IsEmpty() &&
           (op == kContains || op == kBeginsWith || op == kEndsWith);
}

bool CFilterModel::RowMatches(const Row& row, const Event& event) const
{
    if (!IsComplete(row))
        return false;
    if (PassesAll(row))
        return true;
    // From here on the row needs attributes to look at, so an event without its object fails. The
    // test must follow PassesAll, which lets such events through.
    if (!event.bHasObject)
        return false;
    if (row[0] != m_strAny && row[0].CompareNoCase(event.strObject) != 0)
        return false;
    const int op = OperatorOf(row[2]);
    for (const auto& [name, value] : event.attributes) {
        if (row[1] != m_strAny && row[1].CompareNoCase(name) != 0)
            continue;
        // One matching attribute is enough; an event whose attribute list is empty falls through
        // to false.
        if (Compare(op, value, row[3]))
            return true;
    }
    return false;
}

bool CFilterModel::TextPasses(const Event& event) const
{
    return m_strText.IsEmpty() || Lower(event.strMessage).Find(Lower(m_strText)) >= 0;
}

bool CFilterModel::NeedsBusinessObjects() const
{
    bool any = false;
    for (const Row& row : m_rows) {
        // Rows are alternatives, so a single row that passes everything settles the result and the
        // others need no object.
        if (PassesAll(row))
            return false;
        any = any || IsComplete(row);
    }
    return any;
}

bool CFilterModel::Passes(const Event& event) const
{
    if (!TextPasses(event))
        return false;
    if (std::none_of(m_rows.begin(), m_rows.end(), [](const Row& row) { return IsComplete(row); }))
        return true;
    return std::any_of(m_rows.begin(), m_rows.end(), [&](const Row& row) { return RowMatches(row, event); });
}

CString CFilterModel::GetDescription(const CString& strTextFormat, const CString& strAnd) const
{
    CString text;
    if (!m_strText.IsEmpty())
        text.Format(strTextFormat.GetString(), m_strText.GetString());
    CString rows;
    for (const Row& row : m_rows) {
        if (!rows.IsEmpty())
            rows += " " + strAnd + " ";
        // A row of Order, Id, = and 7 reads: Order.Id = "7".
        rows += row[0] + "." + row[1] + " " + row[2] + " \"" + row[3] + "\"";
    }
    if (!text.IsEmpty() && !rows.IsEmpty())
        return text + " " + strAnd + " " + rows;
    return text.IsEmpty() ? rows : text;
}

// Layout: version, search text, row count, then four strings per row. Load reads in exactly this
// order.
void CFilterModel::Store(CMemStream& stream) const
{
    stream.WriteLong(kVersion);
    stream.WriteString(m_strText);
    stream.WriteLong(static_cast<int>(m_rows.size()));
    for (const Row& row : m_rows)
        for (const CString& cell : row)
            stream.WriteString(cell);
}

bool CFilterModel::Load(CMemStream& stream)
{
    int version = 0;
    CString text;
    if (!stream.ReadLong(version) || !stream.ReadString(text))
        return false;
    // Once version and text are read the model is replaced, and later damage keeps the complete
    // rows read so far and still returns true. Before this point a failure leaves the model as it
    // was.
    m_strText = text;
    m_rows.clear();
    // A record of a lower version ends after the text and has no rows.
    if (version < kVersion)
        return true;
    int count = 0;
    if (!stream.ReadLong(count))
        return true;
    for (int i = 0; i < count; ++i) {
        Row row;
        for (CString& cell : row)
            if (!stream.ReadString(cell))
                return true;
        m_rows.push_back(row);
    }
    return true;
}

} // namespace eventwatch
