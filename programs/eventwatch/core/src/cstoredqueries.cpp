/*
 * Packs a named query into one byte record and back, keeps the list of query names as
 * newline-separated text, and checks new names against that list. CheckName has to accept a name
 * before it goes into the list, because a newline inside it would split it in two. A separate
 * function formats event lines as quoted, tab-separated text.
 */
#include <eventwatchcore/cmemstream.h>
#include <eventwatchcore/cstoredqueries.h>

namespace eventwatch {

std::string StoredQuery::Record() const
{
    CMemStream stream(512);
    stream.WriteLong(kVersion);
    stream.WriteString(strName);
    for (const std::string& part : parts) {
        // Parts are raw bytes with their length in front, so a zero byte inside a part survives.
        stream.WriteLong(static_cast<int>(part.size()));
        stream.Write(part.data(), static_cast<int>(part.size()));
    }
    return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), static_cast<size_t>(stream.GetLength()));
}

bool StoredQuery::Parse(const std::string& record, StoredQuery& query)
{
    CMemStream stream(512);
    stream.Assign(record.data(), static_cast<int>(record.size()));
    int version = 0;
    // Filled aside and moved out at the end, so the caller's query changes only when the whole
    // record was read.
    StoredQuery read;
    if (!stream.ReadLong(version) || !stream.ReadString(read.strName))
        return false;
    for (std::string& part : read.parts) {
        int length = 0;
        // The length is checked against the bytes left before resize, so a damaged one causes no
        // huge allocation.
        if (!stream.ReadLong(length) || length < 0 || length > stream.GetBytesLeft())
            return false;
        part.resize(static_cast<size_t>(length));
        if (stream.Read(part.data(), length) != length)
            return false;
    }
    query = std::move(read);
    return true;
}

// A final newline adds no empty name, but one in the middle does: "a\nb\n" gives a and b, while
// "a\n\nb" gives a, an empty name and b.
std::vector<CString> StoredQuery::SplitNames(const CString& strNames)
{
    std::vector<CString> names;
    int start = 0;
    while (start < strNames.GetLength()) {
        const int end = strNames.Find('\n', start);
        if (end < 0) {
            names.push_back(strNames.Mid(start));
            break;
        }
        names.push_back(strNames.Mid(start, end - start));
        start = end + 1;
    }
    return names;
}

// Each name is closed by a newline, the form SplitNames takes apart again.
CString StoredQuery::JoinNames(const std::vector<CString>& names)
{
    CString text;
    for (const CString& name : names)
        text += name + "\n";
    return text;
}

StoredQuery::NameProblem StoredQuery::CheckName(const CString& strName, const std::vector<CString>& existing)
{
    if (strName.IsEmpty())
        return NameProblem::Empty;
    if (strName.Find('\n') >= 0 || strName.Find('\r') >= 0)
        return NameProblem::Separator;
    // Neither the name nor the value name derived from it for the length may equal the one that
    // holds the list of names.
    if (strName.CompareNoCase(kNamesValue) == 0 || LengthValue(strName).CompareNoCase(kNamesValue) == 0)
        return NameProblem::Reserved;
    for (const CString& other : existing) {
        if (other.CompareNoCase(strName) == 0)
            continue; // the same query stored again
        // Checked in both directions, since either query's length value could coincide with the
        // other query's name.
        if (LengthValue(other).CompareNoCase(strName) == 0 || LengthValue(strName).CompareNoCase(other) == 0)
            return NameProblem::Clash;
    }
    return NameProblem::None;
}

std::string FormatEventList(const std::vector<std::array<CString, 7>>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        for (size_t c = 0; c < 7; ++c) {
            if (c > 0)
                text += '\t';
            CString cell = lines[i][c];
            // Quotes inside a cell are doubled, so say "hi" becomes "say ""hi""" and a tab or line
            // break stays within its cell.
            cell.Replace("\"", "\"\"");
            text += '"';
            text += cell.GetString();
            text += '"';
        }
    }
    return text;
}

} // namespace eventwatch
