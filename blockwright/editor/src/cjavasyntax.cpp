/*
 * Splits Java text into coloured runs and answers small questions about words, numbers and block
 * comments, keeping no state between calls. Colour makes one forward pass and hands out spans as
 * byte offsets, using the two word lists and NumberLength to pick each style; GetColour and IsBold
 * turn a style into its look. A caller that works line by line feeds the result of one Colour call
 * into the next as bStartsInComment, or asks IsOutsideComment about all the text before the line.
 */
#include <blockwright/cjavasyntax.h>

#include <cstring>

namespace blockwright {

namespace {

// Framed by spaces so that " word " finds whole words only. The double spaces
// are part of the list as the editor has always had it.
constexpr char kKeywords[] = " int short long double float char void new this try catch throw throws return  switch "
                             "case break default const import package include  class public private protected static  "
                             "if else for while do ";
constexpr char kConstantWords[] = " false true null ";

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Case-sensitive. The empty word must be turned away first: framed it would be two spaces, which
// the double spaces in kKeywords would match. A list has to begin and end with a space, or its
// first and last words are never found.
bool InList(const char* pszList, const CString& strWord)
{
    if (strWord.IsEmpty())
        return false;
    const CString framed = " " + strWord + " ";
    return std::strstr(pszList, framed.GetString()) != nullptr;
}

// The first i >= nFrom with text[i, i+2) == "*/", or -1.
int FindCommentEnd(const char* pszText, int nLength, int nFrom)
{
    for (int i = nFrom; i + 1 < nLength; ++i)
        if (pszText[i] == '*' && pszText[i + 1] == '/')
            return i;
    return -1;
}

int LineEnd(const char* pszText, int nLength, int nFrom)
{
    int i = nFrom;
    while (i < nLength && !IsLineEnd(pszText[i]))
        ++i;
    return i;
}

} // namespace

COLORREF CJavaSyntax::GetColour(Style style)
{
    switch (style) {
    case STYLE_COMMENT: return RGB(0, 128, 0);
    case STYLE_NUMBER:
    case STYLE_STRING: return RGB(255, 0, 255);
    case STYLE_KEYWORD: return RGB(0, 0, 255);
    case STYLE_CONSTANT:
    case STYLE_PLAIN: break;
    }
    return RGB(0, 0, 0);
}

bool CJavaSyntax::IsBold(Style style)
{
    return style == STYLE_CONSTANT;
}

const char* CJavaSyntax::GetKeywordList()
{
    return kKeywords;
}

const char* CJavaSyntax::GetConstantWordList()
{
    return kConstantWords;
}

bool CJavaSyntax::IsKeyword(const CString& strWord)
{
    return InList(kKeywords, strWord);
}

bool CJavaSyntax::IsConstantWord(const CString& strWord)
{
    return InList(kConstantWords, strWord);
}

// Returns 0 unless the text starts with a digit. "12.5e+x" gives 4, since the exponent has no
// digit and i stays before the 'e'; "3." gives 2. "0x1F" gives 1, and Colour then reads "x1F" as a
// plain word.
int CJavaSyntax::NumberLength(const char* pszText, int nLength)
{
    int i = 0;
    if (nLength <= 0 || !IsDigit(pszText[0]))
        return 0;
    while (i < nLength && IsDigit(pszText[i]))
        ++i;
    if (i < nLength && pszText[i] == '.') {
        ++i;
        while (i < nLength && IsDigit(pszText[i]))
            ++i;
    }
    // An exponent counts only with at least one digit after its sign.
    if (i < nLength && (pszText[i] == 'e' || pszText[i] == 'E')) {
        int j = i + 1;
        if (j < nLength && (pszText[j] == '+' || pszText[j] == '-'))
            ++j;
        if (j < nLength && IsDigit(pszText[j])) {
            while (j < nLength && IsDigit(pszText[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

// The spans come out in order and cover the text without gaps. "int a=1;" gives keyword 0-3, plain
// 3-6, number 6-7 and plain 7-8. The result is false only when a block comment is still open at
// the end of the text.
bool CJavaSyntax::Colour(const char* pszText, int nLength, bool bStartsInComment, std::vector<Span>& spans)
{
    if (!pszText || nLength <= 0)
        return true;
    bool outside = true;
    int plainStart = 0;
    int i = 0;
    // Call it while i is still at the token's first byte: it first closes the plain run from
    // plainStart to i, then moves both past the token.
    const auto token = [&](int nEnd, Style style) {
        if (plainStart < i)
            spans.push_back(Span{plainStart, i, STYLE_PLAIN});
        spans.push_back(Span{i, nEnd, style});
        i = nEnd;
        plainStart = nEnd;
    };
    while (i < nLength) {
        const char c = pszText[i];
        const bool opensComment = c == '/' && i + 1 < nLength && pszText[i + 1] == '*';
        // Text that starts inside a comment is searched from its first byte, so a closing at
        // offset 0 is found.
        if ((i == 0 && bStartsInComment) || opensComment) {
            // The opening's asterisk may be the closing's: "/*/" is a whole comment.
            const int close = FindCommentEnd(pszText, nLength, opensComment ? i + 1 : i);
            if (close < 0) {
                outside = false;
                token(nLength, STYLE_COMMENT);
            } else {
                token(close + 2, STYLE_COMMENT);
            }
        } else if (c == '/' && i + 1 < nLength && pszText[i + 1] == '/') {
            token(LineEnd(pszText, nLength, i), STYLE_COMMENT);
        } else if (c == '"') {
            // No escapes: a backslash before a quote does not keep the string open.
            int end = i + 1;
            while (end < nLength && !IsLineEnd(pszText[end]) && pszText[end] != '"')
                ++end;
            token(end < nLength && pszText[end] == '"' ? end + 1 : end, STYLE_STRING);
        } else if (IsDigit(c)) {
            token(i + NumberLength(pszText + i, nLength - i), STYLE_NUMBER);
        } else if (IsLetter(c)) {
            int end = i + 1;
            while (end < nLength && (IsLetter(pszText[end]) || IsDigit(pszText[end])))
                ++end;
            const CString word(pszText + i, end - i);
            if (IsKeyword(word))
                token(end, STYLE_KEYWORD);
            else if (IsConstantWord(word))
                token(end, STYLE_CONSTANT);
            else
                i = end; // a plain word goes on with the plain run
        } else {
            // Bytes above 127 are neither letters nor digits here, so they stay in the plain run
            // and no span boundary falls inside a multi-byte character.
            ++i;
        }
    }
    if (plainStart < nLength)
        spans.push_back(Span{plainStart, nLength, STYLE_PLAIN});
    return outside;
}

bool CJavaSyntax::IsOutsideComment(const char* pszText, int nLength)
{
    if (!pszText)
        return true;
    for (int i = nLength - 2; i >= 0; --i) {
        if (pszText[i] == '*' && pszText[i + 1] == '/')
            return true;
        if (pszText[i] == '/' && pszText[i + 1] == '*') {
            // A "//" earlier on the same line (the opening's slash may be its
            // second slash) makes this "/*" part of a line comment.
            int lineStart = i;
            while (lineStart > 0 && !IsLineEnd(pszText[lineStart - 1]))
                --lineStart;
            bool inLineComment = false;
            // j stays below i, so reading j + 1 reaches the opening's slash at most.
            for (int j = lineStart; j < i && !inLineComment; ++j)
                inLineComment = pszText[j] == '/' && pszText[j + 1] == '/';
            if (!inLineComment)
                return false;
        }
    }
    return true;
}

} // namespace blockwright
