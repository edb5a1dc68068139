#include <mapwrightclassicmodel/codecheck.h>

#include <mapwrightclassicmodel/modelstrings.h>

#include <algorithm>
#include <array>

namespace mapwrightclassic {

namespace {

// The lines of a text: every line end ("\r\n", "\n" or "\r") ends one line,
// so blank lines count and a text that starts with a line end has an empty
// first line.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    lines.push_back(line);
    return lines;
}

int OpenerOf(char c)
{
    switch (c) {
    case ']': return '[';
    case ')': return '(';
    case '}': return '{';
    default: return 0;
    }
}

} // namespace

void FindUnbalanced(const CString& code, std::vector<CodeFinding>& out)
{
    const std::string text(code.GetString(), static_cast<size_t>(code.GetLength()));
    if (text.empty())
        return;
    std::vector<CodeFinding> open;  // quotes and opening brackets still open
    std::vector<CodeFinding> stray; // closing brackets with nothing open
    bool bBlock = false;
    const std::vector<std::string> lines = SplitLines(text);
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const int lineNo = static_cast<int>(n) + 1;
        bool bString = false, bChar = false;
        const auto closeNewest = [&](char opener) {
            for (size_t k = open.size(); k-- > 0;) {
                if (open[k].ch == opener) {
                    open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
                    return true;
                }
            }
            return false;
        };
        for (size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            const char next = i + 1 < line.size() ? line[i + 1] : '\0';
            if (bBlock) {
                if (c == '*' && next == '/') {
                    bBlock = false;
                    ++i;
                }
                continue;
            }
            if (c == '\\') { // the next character is ordinary
                ++i;
                continue;
            }
            if (bString) {
                if (c == '"') {
                    closeNewest('"');
                    bString = false;
                }
                continue;
            }
            if (bChar) {
                if (c == '\'') {
                    closeNewest('\'');
                    bChar = false;
                }
                continue;
            }
            if (c == ' ' || c == '\t')
                continue;
            if (c == '/' && next == '/')
                break;
            if (c == '/' && next == '*') {
                bBlock = true;
                ++i;
                continue;
            }
            switch (c) {
            case '[':
            case '(':
            case '{': open.push_back({lineNo, c}); break;
            case ']':
            case ')':
            case '}':
                if (!closeNewest(static_cast<char>(OpenerOf(c))))
                    stray.push_back({lineNo, c});
                break;
            case '"':
                open.push_back({lineNo, c});
                bString = true;
                break;
            case '\'':
                open.push_back({lineNo, c});
                bChar = true;
                break;
            default: break;
            }
        }
    }
    out = open;
    out.insert(out.end(), stray.begin(), stray.end());
    std::stable_sort(out.begin(), out.end(),
                     [](const CodeFinding& a, const CodeFinding& b) { return a.line < b.line; });
}

bool CheckCodeBalance(const CString& code, CStringArray& findings)
{
    std::vector<CodeFinding> found;
    FindUnbalanced(code, found);
    for (const CodeFinding& f : found) {
        CString message;
        message.Format(MessageText(kIdsUnbalanced), f.line, f.ch);
        findings.Add(message);
    }
    return findings.GetSize() == 0;
}

// --- CSubmapScanner ---

CSubmapScanner::CSubmapScanner(const CString& code) : m_rest(code.GetString(), static_cast<size_t>(code.GetLength())) {}

CString& CSubmapScanner::GetNextSubmap(CString& name)
{
    name.Empty();
    if (!m_pending.empty()) {
        const std::string line = std::move(m_pending);
        m_pending.clear();
        if (ScanLine(line, name))
            return name;
    }
    while (!m_rest.empty()) {
        const size_t end = m_rest.find('\n');
        std::string line = end == std::string::npos ? m_rest : m_rest.substr(0, end);
        m_rest = end == std::string::npos ? std::string() : m_rest.substr(end + 1);
        if (ScanLine(line, name))
            return name;
    }
    return name;
}

bool CSubmapScanner::ScanLine(const std::string& line, CString& name)
{
    static const std::array<std::string, 6> kTokens = {"ZuvMapService", ".", "runMap", "(", "\"", "\""};
    size_t pos = 0;
    size_t nameStart = 0;
    while (pos <= line.size()) {
        if (m_bInComment) {
            const size_t close = line.find("*/", pos);
            if (close == std::string::npos)
                return false;
            m_bInComment = false;
            pos = close + 2;
        }
        size_t limit = line.size();
        const size_t lineComment = line.find("//", pos);
        const size_t blockComment = line.find("/*", pos);
        bool bBlockAhead = false;
        if (lineComment != std::string::npos)
            limit = lineComment;
        if (blockComment != std::string::npos && blockComment < limit) {
            limit = blockComment;
            bBlockAhead = true;
        }
        const std::string& token = kTokens[static_cast<size_t>(m_nState)];
        const size_t found = line.find(token, pos);
        if (found != std::string::npos && found + token.size() <= limit) {
            if (m_nState < 5) {
                pos = found + token.size();
                if (m_nState == 4)
                    nameStart = pos;
                ++m_nState;
                continue;
            }
            name = CString(line.substr(nameStart, found - nameStart).c_str());
            m_pending = line.substr(found + 1);
            m_nState = 0;
            return true;
        }
        if (!bBlockAhead)
            return false;
        m_bInComment = true;
        pos = limit + 2;
    }
    return false;
}

} // namespace mapwrightclassic
