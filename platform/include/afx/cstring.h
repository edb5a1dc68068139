// CString: a byte string in the native code page with the familiar MFC
// interface. Indexes and lengths count bytes (chars), as the ANSI build does.
#pragma once

#include <platform/platform_export.h>
#include <win/wintypes.h>

#include <cstdarg>
#include <string>
#include <string_view>

class PLATFORM_EXPORT CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(const char* psz); // null gives an empty string
    CString(const char* pch, int nLength);
    CString(char ch, int nRepeat = 1);
    CString(const unsigned char* psz);
    // Wide text (UTF-16) converted to the native code page.
    CString(const WCHAR* pwsz);
    explicit CString(std::string_view sv);
    explicit CString(const std::string& s);
    ~CString() = default;

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* psz);
    CString& operator=(char ch);
    CString& operator=(const WCHAR* pwsz);

    // Access
    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    char GetAt(int nIndex) const;
    void SetAt(int nIndex, char ch);
    char operator[](int nIndex) const { return GetAt(nIndex); }
    operator const char*() const { return m_str.c_str(); }
    const char* GetString() const { return m_str.c_str(); }
    const std::string& str() const { return m_str; }

    // Concatenation
    CString& operator+=(const CString& s);
    CString& operator+=(const char* psz);
    CString& operator+=(char ch);
    void Append(const char* psz);
    void Append(const char* pch, int nLength);
    void AppendChar(char ch) { m_str.push_back(ch); }
    PLATFORM_EXPORT friend CString operator+(const CString& a, const CString& b);
    PLATFORM_EXPORT friend CString operator+(const CString& a, const char* b);
    PLATFORM_EXPORT friend CString operator+(const char* a, const CString& b);
    PLATFORM_EXPORT friend CString operator+(const CString& a, char b);
    PLATFORM_EXPORT friend CString operator+(char a, const CString& b);

    // Comparison
    int Compare(const char* psz) const;       // strcmp
    int CompareNoCase(const char* psz) const; // stricmp
    int Collate(const char* psz) const;       // strcoll
    int CollateNoCase(const char* psz) const;
    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
    friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }
    friend bool operator<=(const CString& a, const CString& b) { return a.m_str <= b.m_str; }
    friend bool operator>(const CString& a, const CString& b) { return a.m_str > b.m_str; }
    friend bool operator>=(const CString& a, const CString& b) { return a.m_str >= b.m_str; }

    // Extraction
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(const char* pszCharSet) const;
    CString SpanExcluding(const char* pszCharSet) const;
    CString Tokenize(const char* pszTokens, int& iStart) const;

    // Case, trimming, editing
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    CString& Trim();
    CString& Trim(char chTarget);
    CString& Trim(const char* pszTargets);
    CString& TrimLeft();
    CString& TrimLeft(char chTarget);
    CString& TrimLeft(const char* pszTargets);
    CString& TrimRight();
    CString& TrimRight(char chTarget);
    CString& TrimRight(const char* pszTargets);
    int Replace(char chOld, char chNew);
    int Replace(const char* pszOld, const char* pszNew);
    int Remove(char ch);
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, const char* psz);
    int Delete(int nIndex, int nCount = 1);
    void Truncate(int nNewLength);

    // Searching; -1 when not found
    int Find(char ch, int nStart = 0) const;
    int Find(const char* pszSub, int nStart = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* pszCharSet) const;

    // Formatting: printf-style, and %1..%99 inserts (with optional !fmt!).
    void Format(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* pszFormat, va_list args);
    void AppendFormat(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    void FormatMessage(const char* pszFormat, ...);
    void FormatMessageV(const char* pszFormat, va_list args);
    // Same with a resource string identifier as the format.
    void Format(UINT nFormatID, ...);
    void FormatMessage(UINT nFormatID, ...);

    // Direct buffer access
    char* GetBuffer(int nMinBufLength);
    char* GetBuffer() { return GetBuffer(0); }
    void ReleaseBuffer(int nNewLength = -1);
    char* GetBufferSetLength(int nNewLength);
    void FreeExtra() { m_str.shrink_to_fit(); }
    char* LockBuffer() { return GetBuffer(0); }
    void UnlockBuffer() {}
    void Preallocate(int nLength) { m_str.reserve(static_cast<size_t>(nLength > 0 ? nLength : 0)); }

    // Loads a string resource: the current resource handle first, then the
    // chain of loaded resource libraries. FALSE and an empty string when none has it.
    BOOL LoadString(UINT nID);
    BOOL LoadString(HINSTANCE hInstance, UINT nID);

    // Wide (UTF-16) form of the string through the native code page; the
    // caller frees the result with delete[].
    WCHAR* AllocSysString() const;

private:
    std::string m_str;
};

struct CStringHash {
    size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
