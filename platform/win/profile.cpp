// Private profile (INI) files. The file is read on every call, so changes
// by other programs are seen at once; writes edit only the lines concerned
// and replace the file atomically, keeping its mode and line-ending style.
#include <win/profile.h>
#include <win/winerror.h>

#include "errnomap.h"
#include "fileutil.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

using win_internal::FailWith;
using win_internal::UniqueFd;

namespace {

std::string_view Trim(std::string_view s)
{
    constexpr std::string_view blanks = " \t\r\v\f";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// One line of an INI file, classified.
struct IniLine {
    enum Kind { Blank, Comment, Section, Key } kind = Blank;
    std::string_view name;  // section or key name, trimmed
    std::string_view value; // key value, trimmed (empty without '=')
    bool hasValue = false;
};

IniLine Classify(std::string_view text)
{
    IniLine line;
    const std::string_view t = Trim(text);
    if (t.empty())
        return line;
    if (t.front() == ';' || t.front() == '#') {
        line.kind = IniLine::Comment;
    } else if (t.front() == '[') {
        line.kind = IniLine::Section;
        const size_t close = t.find(']');
        line.name = Trim(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    } else {
        line.kind = IniLine::Key;
        const size_t eq = t.find('=');
        line.name = Trim(t.substr(0, eq));
        if (eq != std::string_view::npos) {
            line.hasValue = true;
            line.value = Trim(t.substr(eq + 1));
        }
    }
    return line;
}

// The lines of one INI file, editable and savable in the file's own style.
class IniFile {
public:
    // Reads path; a missing file is an empty one. False (errno set) on other errors.
    bool Load(const std::string& path)
    {
        m_lines.clear();
        UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        if (!fd)
            return errno == ENOENT || errno == ENOTDIR;
        struct stat st {};
        if (::fstat(fd.get(), &st) == 0)
            m_mode = static_cast<int>(st.st_mode & 07777);
        m_exists = true;
        std::string text;
        if (!win_internal::ReadAll(fd.get(), text))
            return false;
        if (text.starts_with("\xEF\xBB\xBF")) {
            m_bom = true;
            text.erase(0, 3);
        }
        const size_t firstEol = text.find('\n');
        m_crlf = firstEol != std::string::npos && firstEol > 0 && text[firstEol - 1] == '\r';
        size_t pos = 0;
        while (pos < text.size()) {
            size_t eol = text.find('\n', pos);
            if (eol == std::string::npos)
                eol = text.size();
            std::string line = text.substr(pos, eol - pos);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            m_lines.push_back(std::move(line));
            pos = eol + 1;
        }
        return true;
    }

    // Writes the lines back atomically; 0 or an errno value.
    int Save(const std::string& path) const
    {
        std::string text = m_bom ? "\xEF\xBB\xBF" : "";
        const char* eol = m_crlf ? "\r\n" : "\n";
        for (const std::string& line : m_lines) {
            text += line;
            text += eol;
        }
        // Replace the target of a symbolic link, not the link itself.
        std::string target = path;
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
        return win_internal::WriteFileAtomically(target, text, m_exists ? m_mode : -1);
    }

    bool Exists() const { return m_exists; }
    std::vector<std::string>& Lines() { return m_lines; }
    IniLine At(size_t i) const { return Classify(m_lines[i]); }

    // Index of the first header of the section, or npos.
    size_t FindSection(std::string_view name) const
    {
        for (size_t i = 0; i < m_lines.size(); ++i) {
            const IniLine line = At(i);
            if (line.kind == IniLine::Section && EqualsNoCase(line.name, name))
                return i;
        }
        return std::string::npos;
    }

    // Index of the line after the section's last line.
    size_t SectionEnd(size_t header) const
    {
        size_t i = header + 1;
        while (i < m_lines.size() && At(i).kind != IniLine::Section)
            ++i;
        return i;
    }

    // Index of the key's line inside the section starting at header, or npos.
    size_t FindKey(size_t header, std::string_view key) const
    {
        for (size_t i = header + 1, end = SectionEnd(header); i < end; ++i) {
            const IniLine line = At(i);
            if (line.kind == IniLine::Key && EqualsNoCase(line.name, key))
                return i;
        }
        return std::string::npos;
    }

    // Where a new key of the section goes: after its last key line.
    size_t InsertionPoint(size_t header) const
    {
        size_t at = header + 1;
        for (size_t i = header + 1, end = SectionEnd(header); i < end; ++i) {
            if (At(i).kind == IniLine::Key)
                at = i + 1;
        }
        return at;
    }

    void AppendSection(std::string_view name)
    {
        if (!m_lines.empty() && !Trim(m_lines.back()).empty())
            m_lines.emplace_back();
        m_lines.push_back("[" + std::string(name) + "]");
    }

    // Removes every section with that name; true when one existed.
    bool RemoveSection(std::string_view name)
    {
        bool removed = false;
        for (size_t header = FindSection(name); header != std::string::npos; header = FindSection(name)) {
            m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(header),
                          m_lines.begin() + static_cast<std::ptrdiff_t>(SectionEnd(header)));
            removed = true;
        }
        return removed;
    }

private:
    std::vector<std::string> m_lines;
    bool m_exists = false;
    bool m_crlf = false;
    bool m_bom = false;
    int m_mode = 0644;
};

// Serialises read-modify-write cycles of this process.
std::mutex& WriteMutex()
{
    static std::mutex* m = new std::mutex;
    return *m;
}

// Copies one string, truncated to the buffer; returns the chars copied.
DWORD CopyString(std::string_view s, LPSTR buffer, DWORD nSize)
{
    const size_t n = std::min<size_t>(s.size(), nSize - 1);
    if (n > 0)
        std::memcpy(buffer, s.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

// Copies names as "a\0b\0\0"; a list that does not fit is cut so that it still
// ends with two NULs, and the result is nSize - 2 as Windows reports it.
DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD nSize)
{
    std::string all;
    for (const std::string& name : names) {
        all += name;
        all += '\0';
    }
    if (all.size() + 1 <= nSize) {
        std::memcpy(buffer, all.data(), all.size());
        buffer[all.size()] = '\0';
        if (all.empty() && nSize > 1)
            buffer[1] = '\0';
        return static_cast<DWORD>(all.size());
    }
    if (nSize < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, all.data(), nSize - 2);
    buffer[nSize - 2] = '\0';
    buffer[nSize - 1] = '\0';
    return nSize - 2;
}

std::string_view Unquote(std::string_view v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

BOOL SaveOrFail(const IniFile& ini, const std::string& path)
{
    const int err = ini.Save(path);
    if (err == 0) {
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    return FailWith(err == ENOENT ? static_cast<DWORD>(ERROR_PATH_NOT_FOUND) : win_internal::ErrorFromErrno(err));
}

// Distinct section names in file order.
std::vector<std::string> SectionNames(IniFile& ini)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < ini.Lines().size(); ++i) {
        const IniLine line = ini.At(i);
        if (line.kind != IniLine::Section)
            continue;
        if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return EqualsNoCase(n, line.name); }))
            names.emplace_back(line.name);
    }
    return names;
}

} // namespace

DWORD GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                               DWORD nSize, LPCSTR lpFileName)
{
    if (!lpReturnedString || nSize == 0 || !lpFileName)
        return 0;
    IniFile ini;
    ini.Load(lpFileName);
    if (!lpAppName)
        return CopyList(SectionNames(ini), lpReturnedString, nSize);

    // Trailing blanks of the default are dropped, as Windows does.
    std::string_view fallback = lpDefault ? lpDefault : "";
    fallback = fallback.substr(0, fallback.find_last_not_of(" \t") + 1);

    const size_t header = ini.FindSection(lpAppName);
    if (!lpKeyName) {
        std::vector<std::string> keys;
        if (header != std::string::npos) {
            for (size_t i = header + 1, end = ini.SectionEnd(header); i < end; ++i) {
                const IniLine line = ini.At(i);
                if (line.kind == IniLine::Key)
                    keys.emplace_back(line.name);
            }
        }
        if (keys.empty() && !fallback.empty())
            return CopyString(fallback, lpReturnedString, nSize);
        return CopyList(keys, lpReturnedString, nSize);
    }
    if (header != std::string::npos && lpKeyName[0] != '\0') {
        const size_t at = ini.FindKey(header, lpKeyName);
        if (at != std::string::npos) {
            const IniLine line = ini.At(at);
            if (line.hasValue) {
                SetLastError(ERROR_SUCCESS);
                return CopyString(Unquote(line.value), lpReturnedString, nSize);
            }
        }
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return CopyString(fallback, lpReturnedString, nSize);
}

UINT GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, int nDefault, LPCSTR lpFileName)
{
    char buf[64];
    if (!lpAppName || !lpKeyName ||
        GetPrivateProfileStringA(lpAppName, lpKeyName, "", buf, sizeof buf, lpFileName) == 0)
        return static_cast<UINT>(nDefault);
    // Leading decimal digits count; anything else reads as 0.
    const long value = std::strtol(buf, nullptr, 10);
    return static_cast<UINT>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName)
{
    if (!lpFileName)
        return FailWith(ERROR_INVALID_PARAMETER);
    if (!lpAppName) // all null: a cache flush, nothing to do here
        return (!lpKeyName && !lpString) ? TRUE : FailWith(ERROR_INVALID_PARAMETER);

    std::lock_guard guard(WriteMutex());
    IniFile ini;
    if (!ini.Load(lpFileName))
        return win_internal::FailWithErrno(errno);
    auto& lines = ini.Lines();
    const size_t header = ini.FindSection(lpAppName);

    if (!lpKeyName) {
        if (!ini.RemoveSection(lpAppName))
            return TRUE;
        return SaveOrFail(ini, lpFileName);
    }
    const size_t at = header == std::string::npos ? std::string::npos : ini.FindKey(header, lpKeyName);
    if (!lpString) {
        if (at == std::string::npos)
            return TRUE;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
        return SaveOrFail(ini, lpFileName);
    }
    if (at != std::string::npos) {
        // Keep the key as the file spells it.
        const std::string key(ini.At(at).name);
        lines[at] = key + "=" + lpString;
    } else if (header != std::string::npos) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(ini.InsertionPoint(header)),
                     std::string(lpKeyName) + "=" + lpString);
    } else {
        ini.AppendSection(lpAppName);
        lines.push_back(std::string(lpKeyName) + "=" + lpString);
    }
    return SaveOrFail(ini, lpFileName);
}

DWORD GetPrivateProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName)
{
    if (!lpAppName || !lpReturnedString || nSize == 0 || !lpFileName)
        return 0;
    IniFile ini;
    ini.Load(lpFileName);
    std::vector<std::string> entries;
    const size_t header = ini.FindSection(lpAppName);
    if (header != std::string::npos) {
        for (size_t i = header + 1, end = ini.SectionEnd(header); i < end; ++i) {
            const IniLine line = ini.At(i);
            if (line.kind != IniLine::Key)
                continue;
            std::string entry(line.name);
            if (line.hasValue) {
                entry += '=';
                entry += line.value;
            }
            entries.push_back(std::move(entry));
        }
    }
    return CopyList(entries, lpReturnedString, nSize);
}

DWORD GetPrivateProfileSectionNamesA(LPSTR lpszReturnBuffer, DWORD nSize, LPCSTR lpFileName)
{
    return GetPrivateProfileStringA(nullptr, nullptr, nullptr, lpszReturnBuffer, nSize, lpFileName);
}

BOOL WritePrivateProfileSectionA(LPCSTR lpAppName, LPCSTR lpString, LPCSTR lpFileName)
{
    if (!lpAppName || !lpFileName)
        return FailWith(ERROR_INVALID_PARAMETER);
    if (!lpString)
        return WritePrivateProfileStringA(lpAppName, nullptr, nullptr, lpFileName);

    std::vector<std::string> entries;
    for (const char* p = lpString; *p; p += std::strlen(p) + 1)
        entries.emplace_back(p);

    std::lock_guard guard(WriteMutex());
    IniFile ini;
    if (!ini.Load(lpFileName))
        return win_internal::FailWithErrno(errno);
    auto& lines = ini.Lines();
    const size_t header = ini.FindSection(lpAppName);
    if (header == std::string::npos) {
        ini.AppendSection(lpAppName);
        lines.insert(lines.end(), entries.begin(), entries.end());
        return SaveOrFail(ini, lpFileName);
    }
    // Drop the old key lines (comments and blanks stay) and put the new ones
    // where the first old one was.
    size_t insertAt = std::string::npos;
    for (size_t i = ini.SectionEnd(header); i-- > header + 1;) {
        if (ini.At(i).kind == IniLine::Key) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
            insertAt = i;
        }
    }
    if (insertAt == std::string::npos)
        insertAt = header + 1;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entries.begin(), entries.end());
    return SaveOrFail(ini, lpFileName);
}
