/*
 * Implements a byte string on top of one std::string member, m_str, with int positions and
 * tolerance for null pointers. Positions and counts from callers are clamped or range-checked
 * before the cast to size_t, because a negative int would turn into a huge unsigned value. Wide
 * text comes in through wideToNative and goes out through AllocSysString, both converting with
 * CP_ACP. Format and AppendFormat run through FormatV, while FormatMessageV has its own two-pass
 * expansion of numbered inserts. Code that writes through GetBuffer must call ReleaseBuffer
 * afterwards, so that the length matches the text again.
 */
#include <afx/cstring.h>

#include <win/codepage.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

namespace {

// The cast matters for bytes from 0x80 up: as a signed char they would be negative, which
// std::isspace does not accept.
bool isSpace(char ch)
{
    return std::isspace(static_cast<unsigned char>(ch)) != 0;
}

// Converts in two calls, the first only to learn the size. Null, empty or unconvertible input
// gives an empty string.
std::string wideToNative(const WCHAR* pwsz)
{
    if (!pwsz || !*pwsz)
        return {};
    int need = WideCharToMultiByte(CP_ACP, 0, pwsz, -1, nullptr, 0, nullptr, nullptr);
    if (need <= 0)
        return {};
    std::string out(static_cast<size_t>(need), '\0');
    WideCharToMultiByte(CP_ACP, 0, pwsz, -1, out.data(), need, nullptr, nullptr);
    // With a length of -1 the size includes the terminator, so L"hi" gives need == 3 and a
    // three-byte string; this cuts it back to 2.
    out.resize(std::strlen(out.c_str()));
    return out;
}

// Brings a caller's int into 0..size. With size 5, -3 gives 0, 2 stays 2 and 9 gives 5, so the
// result can be passed to substr, insert or erase, which throw on a start past the end.
size_t clampIndex(int n, size_t size)
{
    if (n < 0)
        return 0;
    return std::min(static_cast<size_t>(n), size);
}

} // namespace

CString::CString(const char* psz) : m_str(psz ? psz : "") {}

// Takes exactly nLength bytes, so pch needs no terminator and NUL bytes inside the range are kept.
// A null pointer or a length of zero or less leaves the string empty.
CString::CString(const char* pch, int nLength)
{
    if (pch && nLength > 0)
        m_str.assign(pch, static_cast<size_t>(nLength));
}

CString::CString(char ch, int nRepeat)
{
    if (nRepeat > 0)
        m_str.assign(static_cast<size_t>(nRepeat), ch);
}

// The bytes are taken over unchanged; a null pointer ends up as an empty string through the const
// char* constructor.
CString::CString(const unsigned char* psz) : CString(reinterpret_cast<const char*>(psz)) {}

CString::CString(const WCHAR* pwsz) : m_str(wideToNative(pwsz)) {}

CString::CString(std::string_view sv) : m_str(sv) {}

CString::CString(const std::string& s) : m_str(s) {}

CString& CString::operator=(const char* psz)
{
    // psz may point into our own buffer; assign copes with that.
    if (psz)
        m_str.assign(psz);
    else
        m_str.clear();
    return *this;
}

CString& CString::operator=(char ch)
{
    m_str.assign(1, ch);
    return *this;
}

CString& CString::operator=(const WCHAR* pwsz)
{
    m_str = wideToNative(pwsz);
    return *this;
}

// Out-of-range positions, including the one just past the last character, read as '\0' instead of
// failing.
char CString::GetAt(int nIndex) const
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_str.size())
        return '\0';
    return m_str[static_cast<size_t>(nIndex)];
}

// Writes only over an existing character: a position at or past the length is ignored, so this
// cannot lengthen the string.
void CString::SetAt(int nIndex, char ch)
{
    if (nIndex >= 0 && static_cast<size_t>(nIndex) < m_str.size())
        m_str[static_cast<size_t>(nIndex)] = ch;
}

CString& CString::operator+=(const CString& s)
{
    m_str += s.m_str;
    return *this;
}

CString& CString::operator+=(const char* psz)
{
    if (psz)
        m_str.append(psz);
    return *this;
}

CString& CString::operator+=(char ch)
{
    m_str.push_back(ch);
    return *this;
}

void CString::Append(const char* psz)
{
    if (psz)
        m_str.append(psz);
}

// Appends a counted run that may hold NUL bytes, unlike the one-argument form, which stops at the
// first NUL.
void CString::Append(const char* pch, int nLength)
{
    if (pch && nLength > 0)
        m_str.append(pch, static_cast<size_t>(nLength));
}

CString operator+(const CString& a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, const char* b)
{
    CString r(a);
    r += b;
    return r;
}

// A null left operand becomes an empty string in the constructor, so the result is then just b.
CString operator+(const char* a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, char b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(char a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

// Compares as C strings: null counts as "", and characters after an embedded NUL take no part.
int CString::Compare(const char* psz) const
{
    return std::strcmp(m_str.c_str(), psz ? psz : "");
}

int CString::CompareNoCase(const char* psz) const
{
    return strcasecmp(m_str.c_str(), psz ? psz : "");
}

// The order follows the LC_COLLATE category of the current C locale, so it can differ from that of
// Compare.
int CString::Collate(const char* psz) const
{
    return std::strcoll(m_str.c_str(), psz ? psz : "");
}

// Lowers two copies and collates those, which leaves this string unchanged. A null psz becomes an
// empty copy.
int CString::CollateNoCase(const char* psz) const
{
    CString a(*this), b(psz);
    a.MakeLower();
    b.MakeLower();
    return a.Collate(b);
}

// The start is clamped first because substr throws when it lies past the end; "abc".Mid(5)
// therefore gives an empty string.
CString CString::Mid(int nFirst) const
{
    size_t first = clampIndex(nFirst, m_str.size());
    return CString(std::string_view(m_str).substr(first));
}

// A count of zero or less must leave before the cast, since -1 as size_t would select the whole
// rest. A count that is too large is cut by substr.
CString CString::Mid(int nFirst, int nCount) const
{
    size_t first = clampIndex(nFirst, m_str.size());
    if (nCount <= 0)
        return CString();
    return CString(std::string_view(m_str).substr(first, static_cast<size_t>(nCount)));
}

CString CString::Left(int nCount) const
{
    return CString(std::string_view(m_str).substr(0, clampIndex(nCount, m_str.size())));
}

// For "hello" and 2, n is 2 and the copy starts at 5 - 2 = 3, giving "lo". A count above the
// length gives the whole string.
CString CString::Right(int nCount) const
{
    size_t n = clampIndex(nCount, m_str.size());
    return CString(std::string_view(m_str).substr(m_str.size() - n));
}

// Returns the leading run made only of characters from the set. A null or empty set matches
// nothing, so the result is empty.
CString CString::SpanIncluding(const char* pszCharSet) const
{
    size_t n = std::strspn(m_str.c_str(), pszCharSet ? pszCharSet : "");
    return Left(static_cast<int>(n));
}

// The counterpart of SpanIncluding: the leading run up to the first character in the set. A null
// or empty set stops nothing, so the text up to its first NUL comes back.
CString CString::SpanExcluding(const char* pszCharSet) const
{
    size_t n = std::strcspn(m_str.c_str(), pszCharSet ? pszCharSet : "");
    return Left(static_cast<int>(n));
}

// iStart is the caller's cursor and carries the state between calls; -1 reports that no token was
// found. For "a,b" split at ",", the calls return "a" with iStart 2, then "b" with iStart 4, then
// an empty string with iStart -1.
CString CString::Tokenize(const char* pszTokens, int& iStart) const
{
    if (iStart < 0 || static_cast<size_t>(iStart) > m_str.size()) {
        iStart = -1;
        return CString();
    }
    const char* tokens = pszTokens ? pszTokens : "";
    if (!*tokens) {
        CString r = Mid(iStart);
        iStart = GetLength();
        return r;
    }
    // Leading delimiters are skipped, so "a,,b" yields "a" and "b" with no empty token between
    // them.
    size_t pos = m_str.find_first_not_of(tokens, static_cast<size_t>(iStart));
    if (pos == std::string::npos) {
        iStart = -1;
        return CString();
    }
    size_t end = m_str.find_first_of(tokens, pos);
    if (end == std::string::npos)
        end = m_str.size();
    // Steps past the delimiter that ended the token. If the token ran to the end, the cursor
    // becomes length + 1, which the range check at the top turns into -1 on the next call.
    iStart = static_cast<int>(std::min(end + 1, m_str.size() + 1));
    return CString(std::string_view(m_str).substr(pos, end - pos));
}

// Works byte by byte; the cast to unsigned char keeps bytes from 0x80 up in the range std::toupper
// accepts.
CString& CString::MakeUpper()
{
    for (char& c : m_str)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::MakeLower()
{
    for (char& c : m_str)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

// Trimming the right end first leaves fewer characters for TrimLeft to move down.
CString& CString::Trim()
{
    return TrimRight().TrimLeft();
}

CString& CString::Trim(char chTarget)
{
    return TrimRight(chTarget).TrimLeft(chTarget);
}

CString& CString::Trim(const char* pszTargets)
{
    return TrimRight(pszTargets).TrimLeft(pszTargets);
}

// If every character is white space, the search ends at end() and the whole string is erased.
CString& CString::TrimLeft()
{
    auto it = std::find_if_not(m_str.begin(), m_str.end(), isSpace);
    m_str.erase(m_str.begin(), it);
    return *this;
}

CString& CString::TrimLeft(char chTarget)
{
    size_t pos = m_str.find_first_not_of(chTarget);
    m_str.erase(0, pos == std::string::npos ? m_str.size() : pos);
    return *this;
}

// A null or empty set means there is nothing to trim, not that white space is trimmed.
CString& CString::TrimLeft(const char* pszTargets)
{
    if (!pszTargets || !*pszTargets)
        return *this;
    size_t pos = m_str.find_first_not_of(pszTargets);
    m_str.erase(0, pos == std::string::npos ? m_str.size() : pos);
    return *this;
}

// base() of the reverse iterator is the position just after the character it refers to: for "ab  "
// that is index 2. For a string of blanks it is begin(), so everything goes.
CString& CString::TrimRight()
{
    auto it = std::find_if_not(m_str.rbegin(), m_str.rend(), isSpace);
    m_str.erase(it.base(), m_str.end());
    return *this;
}

// Erases from the character after the last one to keep. If there is none, npos is mapped to 0 and
// the string becomes empty.
CString& CString::TrimRight(char chTarget)
{
    size_t pos = m_str.find_last_not_of(chTarget);
    m_str.erase(pos == std::string::npos ? 0 : pos + 1);
    return *this;
}

CString& CString::TrimRight(const char* pszTargets)
{
    if (!pszTargets || !*pszTargets)
        return *this;
    size_t pos = m_str.find_last_not_of(pszTargets);
    m_str.erase(pos == std::string::npos ? 0 : pos + 1);
    return *this;
}

int CString::Replace(char chOld, char chNew)
{
    int n = 0;
    for (char& c : m_str) {
        if (c == chOld) {
            c = chNew;
            ++n;
        }
    }
    return n;
}

// Replaces matches from left to right without overlap and returns their number. With "X" to "yy",
// "aXbX" builds "ayy", then "ayybyy", and returns 2. The search runs over the old text, so
// inserted text is never matched again. A null pszNew deletes the matches.
int CString::Replace(const char* pszOld, const char* pszNew)
{
    if (!pszOld || !*pszOld)
        return 0;
    const std::string from(pszOld);
    const std::string to(pszNew ? pszNew : "");
    std::string out;
    int n = 0;
    size_t pos = 0;
    for (;;) {
        size_t hit = m_str.find(from, pos);
        if (hit == std::string::npos)
            break;
        out.append(m_str, pos, hit - pos);
        out += to;
        pos = hit + from.size();
        ++n;
    }
    // Without a hit m_str is left as it was; otherwise the tail after the last match still has to
    // be copied before the swap.
    if (n) {
        out.append(m_str, pos, std::string::npos);
        m_str.swap(out);
    }
    return n;
}

int CString::Remove(char ch)
{
    auto before = m_str.size();
    m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
    return static_cast<int>(before - m_str.size());
}

// A negative position inserts at the front and one past the end appends. The result is the new
// length.
int CString::Insert(int nIndex, char ch)
{
    m_str.insert(clampIndex(nIndex, m_str.size()), 1, ch);
    return GetLength();
}

int CString::Insert(int nIndex, const char* psz)
{
    if (psz)
        m_str.insert(clampIndex(nIndex, m_str.size()), psz);
    return GetLength();
}

// A negative position counts as 0 without shortening nCount, so "hello".Delete(-2, 3) leaves "lo".
// A count reaching past the end is cut by erase.
int CString::Delete(int nIndex, int nCount)
{
    size_t pos = clampIndex(nIndex, m_str.size());
    if (nCount > 0)
        m_str.erase(pos, static_cast<size_t>(nCount));
    return GetLength();
}

// Can only shorten: a negative length or one not below the current length changes nothing.
void CString::Truncate(int nNewLength)
{
    if (nNewLength >= 0 && static_cast<size_t>(nNewLength) < m_str.size())
        m_str.resize(static_cast<size_t>(nNewLength));
}

int CString::Find(char ch, int nStart) const
{
    if (nStart < 0 || static_cast<size_t>(nStart) >= m_str.size())
        return -1;
    size_t pos = m_str.find(ch, static_cast<size_t>(nStart));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

// Unlike the single-character form, a start equal to the length is allowed, so an empty pszSub is
// found there: "abc".Find("", 3) gives 3.
int CString::Find(const char* pszSub, int nStart) const
{
    if (!pszSub || nStart < 0 || static_cast<size_t>(nStart) > m_str.size())
        return -1;
    size_t pos = m_str.find(pszSub, static_cast<size_t>(nStart));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const
{
    size_t pos = m_str.rfind(ch);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const char* pszCharSet) const
{
    if (!pszCharSet || !*pszCharSet)
        return -1;
    size_t pos = m_str.find_first_of(pszCharSet);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

// Measures with one vsnprintf call and writes with a second. The result is built apart from m_str
// and swapped in last, so string arguments may point into this string's own text. A null format or
// a formatting error leaves the string empty.
void CString::FormatV(const char* pszFormat, va_list args)
{
    if (!pszFormat) {
        m_str.clear();
        return;
    }
    va_list copy;
    // vsnprintf uses up the va_list it is given, so the measuring call works on a copy and args
    // stays fresh for the real one.
    va_copy(copy, args);
    int need = std::vsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    if (need < 0) {
        m_str.clear();
        return;
    }
    // need leaves out the terminator, but vsnprintf writes one: the buffer gets one byte more and
    // is cut back afterwards.
    std::string out(static_cast<size_t>(need) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), pszFormat, args);
    out.resize(static_cast<size_t>(need));
    m_str.swap(out);
}

void CString::Format(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

// Formats into a separate string first, so the existing text survives a formatting error and may
// itself be an argument.
void CString::AppendFormat(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    CString tail;
    tail.FormatV(pszFormat, args);
    va_end(args);
    m_str += tail.m_str;
}

namespace {

// One %n insert of a message format: its argument number and printf spec.
struct InsertSpec {
    // The default also serves numbers the format skips: their argument is still taken from the
    // list, as a string pointer.
    std::string spec = "s"; // conversion without the leading '%'
};

// Kind of argument a printf conversion consumes from a va_list.
enum class ArgKind { Pointer, Int, Long, LongLong, Double };

// The last character of the spec is the conversion and the part before it gives the width. "ll"
// must be tested before 'l', since "lld" contains both: "lld" gives LongLong, "ld" gives Long,
// "5d" gives Int. A 'c' is read as Int because char is promoted to int in variable arguments.
ArgKind argKind(const std::string& spec)
{
    char conv = spec.empty() ? 's' : spec.back();
    switch (conv) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o':
    case 'c':
        if (spec.find("ll") != std::string::npos || spec.find("I64") != std::string::npos)
            return ArgKind::LongLong;
        if (spec.find('l') != std::string::npos || spec.find('z') != std::string::npos)
            return ArgKind::Long;
        return ArgKind::Int;
    case 'e':
    case 'E':
    case 'f':
    case 'g':
    case 'G':
    case 'a':
    case 'A': return ArgKind::Double;
    default: return ArgKind::Pointer;
    }
}

// Parses "%<n>[!spec!]" at text[i] (text[i] == '%'); returns the insert
// number (1..99) or 0 when the '%' does not start an insert.
int parseInsert(const char* text, size_t& i, std::string& spec)
{
    // At most two digits are read, so "%123" is insert 12 followed by the text "3". A leading zero
    // is refused, which leaves "%0" to the caller.
    size_t j = i + 1;
    if (!std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '0')
        return 0;
    int n = text[j++] - '0';
    if (std::isdigit(static_cast<unsigned char>(text[j])))
        n = n * 10 + (text[j++] - '0');
    spec = "s";
    // If the closing '!' is missing, the spec stays "s" and the '!' remains in the text.
    if (text[j] == '!') {
        const char* end = std::strchr(text + j + 1, '!');
        if (end) {
            spec.assign(text + j + 1, end);
            j = static_cast<size_t>(end - text) + 1;
        }
    }
    // The position moves only on success; after a 0 the caller still stands on the '%'.
    i = j;
    return n;
}

} // namespace

// Clears the string before reading anything, so neither the format nor the string arguments may
// point into this string's own buffer.
void CString::FormatMessageV(const char* pszFormat, va_list args)
{
    m_str.clear();
    if (!pszFormat)
        return;

    // First pass: which inserts appear, and with what conversion, so the
    // va_list can be walked in argument order with the right types.
    std::vector<InsertSpec> inserts;
    for (size_t i = 0; pszFormat[i];) {
        if (pszFormat[i] != '%') {
            ++i;
            continue;
        }
        std::string spec;
        int n = parseInsert(pszFormat, i, spec);
        if (n == 0) {
            // Skips the escaped character together with the '%', so the second '%' of "%%1" is not
            // taken for the start of insert 1.
            i += pszFormat[i + 1] ? 2 : 1;
            continue;
        }
        if (inserts.size() < static_cast<size_t>(n))
            inserts.resize(static_cast<size_t>(n));
        // When a number appears more than once, the last spec counts for all its places: in "%1!x!
        // %1!d!" both are printed with "d".
        inserts[static_cast<size_t>(n) - 1].spec = spec;
    }

    std::vector<std::string> values(inserts.size());
    // Takes one argument per number in ascending order, whatever order the text uses. For "%2!d!
    // %1" the list is "s", "d", so a const char* is read first and then an int.
    for (size_t k = 0; k < inserts.size(); ++k) {
        const std::string fmt = "%" + inserts[k].spec;
        char buf[512];
        switch (argKind(inserts[k].spec)) {
        case ArgKind::Int:
            std::snprintf(buf, sizeof buf, fmt.c_str(), va_arg(args, int));
            values[k] = buf;
            break;
        case ArgKind::Long:
            std::snprintf(buf, sizeof buf, fmt.c_str(), va_arg(args, long));
            values[k] = buf;
            break;
        case ArgKind::LongLong:
            std::snprintf(buf, sizeof buf, fmt.c_str(), va_arg(args, long long));
            values[k] = buf;
            break;
        case ArgKind::Double:
            std::snprintf(buf, sizeof buf, fmt.c_str(), va_arg(args, double));
            values[k] = buf;
            break;
        case ArgKind::Pointer: {
            const char* s = va_arg(args, const char*);
            // Plain "s" is copied directly and has no length limit; specs such as "-10s" go
            // through Format. A null pointer prints as empty text.
            if (inserts[k].spec == "s") {
                values[k] = s ? s : "";
            } else {
                CString tmp;
                tmp.Format(fmt.c_str(), s ? s : "");
                values[k] = tmp.m_str;
            }
            break;
        }
        }
    }

    // Second pass: expand. %0 ends the text, %n is a line break, %% a
    // percent sign; any other escaped character stands for itself.
    for (size_t i = 0; pszFormat[i];) {
        char c = pszFormat[i];
        if (c != '%') {
            m_str.push_back(c);
            ++i;
            continue;
        }
        std::string spec;
        size_t at = i;
        int n = parseInsert(pszFormat, at, spec);
        if (n > 0) {
            // The index is in range because the first pass ran the same parser over the whole
            // format, including text after a %0.
            m_str += values[static_cast<size_t>(n) - 1];
            i = at;
            continue;
        }
        char next = pszFormat[i + 1];
        if (next == '\0') {
            ++i;
        } else if (next == '0') {
            return;
        } else if (next == 'n') {
            m_str += "\r\n";
            i += 2;
        } else {
            m_str.push_back(next);
            i += 2;
        }
    }
}

void CString::FormatMessage(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatMessageV(pszFormat, args);
    va_end(args);
}

// Grows the string with NULs up to the requested length but never shrinks it. After GetBuffer(260)
// on "abc" the length is 260 until ReleaseBuffer corrects it. The pointer stays valid only until
// an operation reallocates the text.
char* CString::GetBuffer(int nMinBufLength)
{
    size_t want = nMinBufLength > 0 ? static_cast<size_t>(nMinBufLength) : 0;
    if (want > m_str.size())
        m_str.resize(want, '\0');
    return m_str.data();
}

// A negative length means the text ends at its first NUL. An explicit length is capped at the
// current size, so it cannot extend the string.
void CString::ReleaseBuffer(int nNewLength)
{
    if (nNewLength < 0)
        m_str.resize(std::strlen(m_str.c_str()));
    else
        m_str.resize(std::min(static_cast<size_t>(nNewLength), m_str.size()));
}

char* CString::GetBufferSetLength(int nNewLength)
{
    m_str.resize(nNewLength > 0 ? static_cast<size_t>(nNewLength) : 0, '\0');
    return m_str.data();
}

// Returns a new[] array that the caller owns. It is filled with zeros, and its size is at least 1,
// so an empty string or a failed conversion still gives a terminated result.
WCHAR* CString::AllocSysString() const
{
    int need = MultiByteToWideChar(CP_ACP, 0, m_str.c_str(), -1, nullptr, 0);
    if (need <= 0)
        need = 1;
    auto* out = new WCHAR[static_cast<size_t>(need)]();
    if (!m_str.empty())
        MultiByteToWideChar(CP_ACP, 0, m_str.c_str(), -1, out, need);
    return out;
}
