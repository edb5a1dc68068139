// The Java view's delimiter check.
#include <blockwright/javadelimiters.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace blockwright {

// Moves the caller's cursor past the line feed, so repeated calls walk the text. "a\n\nb" gives
// "a", an empty line and "b", while a final line feed adds no further line. Carriage returns are
// dropped wherever they stand.
bool ReadTextLine(const char*& pszCursor, CString& strLine)
{
    if (pszCursor == nullptr || *pszCursor == '\0')
        return false;
    std::string line;
    while (*pszCursor != '\0' && *pszCursor != '\n') {
        if (*pszCursor != '\r')
            line.push_back(*pszCursor);
        ++pszCursor;
    }
    if (*pszCursor == '\n')
        ++pszCursor;
    strLine = CString(line.data(), static_cast<int>(line.size()));
    return true;
}

namespace {

struct ReportEntry {
    int nLine;
    char token;
};

// The records, in the order their entries are collected.
enum Record {
    OpenDoubleQuote,
    OpenSingleQuote,
    OpenBracket,
    LoneBracket,
    OpenBrace,
    LoneBrace,
    OpenParen,
    LoneParen,
    kRecords
};

// Indexed by Record, so both orders must stay the same.
const char kRecordTokens[kRecords] = {'"', '\'', '[', ']', '{', '}', '(', ')'};

// The end of the literal that opens at nOpen (the position of its closing
// quote), backslash escapes skipped; npos when the line does not close it.
std::size_t LiteralEnd(std::string_view line, std::size_t nOpen)
{
    const char quote = line[nOpen];
    // An escape skips two characters, so in "a\"b" the inner quote does not end the literal. A
    // backslash at the end of the line moves i past it, and the answer is npos.
    for (std::size_t i = nOpen + 1; i < line.size(); ++i) {
        if (line[i] == '\\')
            ++i;
        else if (line[i] == quote)
            return i;
    }
    return std::string_view::npos;
}

// Lines must be fed in order, because an open block comment and the unmatched brackets carry over
// from one to the next. Each bracket kind has its own stack of line numbers, so "([)]" leaves
// nothing to report.
class CJavaScanner {
public:
    void ScanLine(std::string_view line, int nLine)
    {
        std::size_t i = 0;
        while (i < line.size()) {
            if (m_bInBlockComment) {
                const std::size_t nClose = line.find("*/", i);
                if (nClose == std::string_view::npos)
                    return;
                m_bInBlockComment = false;
                i = nClose + 2;
                continue;
            }
            const char c = line[i];
            // A zero stands in for the character after the last one, so a slash that ends the line
            // starts no comment.
            const char next = i + 1 < line.size() ? line[i + 1] : '\0';
            switch (c) {
            case '/':
                if (next == '/')
                    return;
                if (next == '*') {
                    m_bInBlockComment = true;
                    i += 2;
                    // Here continue restarts the while loop, as i is already past the two
                    // characters; break would reach the ++i below and skip one more.
                    continue;
                }
                break;
            case '"':
            case '\'': {
                const std::size_t nEnd = LiteralEnd(line, i);
                if (nEnd == std::string_view::npos) {
                    // A literal runs to the end of its line at most.
                    m_records[c == '"' ? OpenDoubleQuote : OpenSingleQuote].push_back(nLine);
                    return;
                }
                i = nEnd + 1;
                continue;
            }
            case '\\':
                ++i; // the escaped character is passed over
                break;
            case '(': m_records[OpenParen].push_back(nLine); break;
            case '[': m_records[OpenBracket].push_back(nLine); break;
            case '{': m_records[OpenBrace].push_back(nLine); break;
            case ')': Close(OpenParen, LoneParen, nLine); break;
            case ']': Close(OpenBracket, LoneBracket, nLine); break;
            case '}': Close(OpenBrace, LoneBrace, nLine); break;
            default: break;
            }
            ++i;
        }
    }

    std::vector<ReportEntry> Report() const
    {
        std::vector<ReportEntry> entries;
        for (int r = 0; r < kRecords; ++r) {
            for (auto it = m_records[r].rbegin(); it != m_records[r].rend(); ++it)
                entries.push_back({*it, kRecordTokens[r]});
        }
        std::stable_sort(entries.begin(), entries.end(),
                         [](const ReportEntry& a, const ReportEntry& b) { return a.nLine < b.nLine; });
        return entries;
    }

private:
    void Close(Record open, Record lone, int nLine)
    {
        if (m_records[open].empty())
            m_records[lone].push_back(nLine);
        else
            m_records[open].pop_back();
    }

    bool m_bInBlockComment = false;
    std::vector<int> m_records[kRecords];
};

} // namespace

// The result looks at the whole array, so pass it empty: messages already in it would make
// balanced text answer false.
bool CheckJavaDelimiters(const CString& strText, CStringArray& messages)
{
    CJavaScanner scanner;
    const char* pszCursor = strText.GetString();
    CString strLine;
    int nLine = 0;
    // Blank lines are counted too, so the numbers match the text as shown, starting at 1.
    while (ReadTextLine(pszCursor, strLine))
        scanner.ScanLine(std::string_view(strLine.GetString(), strLine.GetLength()), ++nLine);
    for (const ReportEntry& entry : scanner.Report()) {
        CString strMessage;
        strMessage.Format("line : %d - Unbalanced token %c", entry.nLine, entry.token);
        messages.Add(strMessage);
    }
    return messages.GetSize() == 0;
}

} // namespace blockwright
