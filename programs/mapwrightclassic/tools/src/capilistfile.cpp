/*
 * Loads a text file of bracketed sections into memory and picks the entries of one section on
 * request. The constructor stores the lines without their line ends. ReadCategory finds the header
 * and appends to two parallel arrays, a short name and a display line per entry; if the file did
 * not open, it appends nothing.
 */
#include <mapwrightclassictools/capilistfile.h>

#include <win/fileapi.h>

#include <fstream>

namespace mapwrightclassic {

namespace {

CString TrimRight(CString text)
{
    text.TrimRight();
    return text;
}

} // namespace

CApiListFile::CApiListFile(const CString& path)
{
    std::ifstream in(path.GetString(), std::ios::binary);
    if (!in)
        return;
    m_bOpen = true;
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode leaves the carriage return of a CRLF line in place.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        m_lines.emplace_back(line.c_str());
    }
}

CString CApiListFile::DefaultPath()
{
    char path[4096] = {};
    ::GetModuleFileName(nullptr, path, sizeof path);
    CString folder(path);
    // Without a slash ReverseFind gives -1, and Left(0) leaves plain "api.txt".
    return folder.Left(folder.ReverseFind('/') + 1) + "api.txt";
}

void CApiListFile::ReadCategory(const CString& category, CStringArray& names, CStringArray& lines) const
{
    if (!m_bOpen)
        return;
    size_t i = 0;
    for (; i < m_lines.size(); ++i) {
        const CString header = TrimRight(m_lines[i]);
        if (header.GetLength() >= 2 && header[0] == '[' && header.Mid(1, header.GetLength() - 2) == category)
            break;
    }
    // Steps over the header; if none matched, i passes the end and nothing is read.
    for (++i; i < m_lines.size(); ++i) {
        if (!m_lines[i].IsEmpty() && m_lines[i][0] == '[')
            break;
        CString line = TrimRight(m_lines[i]);
        const int nEquals = line.Find('=');
        if (nEquals < 0)
            continue;
        CString name = line.Left(nEquals);
        const int nNameBlank = name.Find(' ');
        const int nNameParen = name.Find('(');
        // "int size()" becomes "size()", while the blank in "size(int n)" lies behind the
        // parenthesis and stays.
        if (nNameBlank >= 0 && nNameParen >= 0 && nNameBlank < nNameParen)
            name = name.Mid(nNameBlank + 1); // the return type in front of the method
        const int nBlank = line.Find(' ');
        const int nDot = nBlank >= 0 ? line.Find('.', nBlank) : -1;
        const int nParen = line.Find('(');
        // "String busobj.trim(s)" becomes "String trim(s)"; a dot behind the parenthesis is left
        // alone.
        if (nBlank >= 0 && nDot > nBlank && nParen > nDot)
            line = line.Left(nBlank + 1) + line.Mid(nDot + 1); // the object qualifier
        names.Add(name);
        lines.Add(line);
    }
}

} // namespace mapwrightclassic
