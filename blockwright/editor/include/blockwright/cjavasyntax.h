// CJavaSyntax: the Java view's colouring rules without a window. It cuts a
// range of text into runs of one style each (comments, numbers, strings,
// keywords, the constant words false, true and null, and plain text) and
// tells whether a point of the text lies inside a block comment. Offsets are
// byte offsets into the text handed in; line breaks may be "\r", "\n" or both.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <afx/cstring.h>
#include <afx/wingdi.h>
#include <win/wintypes.h>

#include <vector>

namespace blockwright {

class BLOCKWRIGHTEDITOR_EXPORT CJavaSyntax {
public:
    enum Style { STYLE_PLAIN, STYLE_COMMENT, STYLE_NUMBER, STYLE_STRING, STYLE_KEYWORD, STYLE_CONSTANT };

    // One run of text in one style: bytes [m_nStart, m_nEnd) of the text.
    struct Span {
        int m_nStart;
        int m_nEnd;
        Style m_style;
        bool operator==(const Span&) const = default;
    };

    // The colour (RGB) and weight of a style.
    static COLORREF GetColour(Style style);
    static bool IsBold(Style style);

    // Words framed by spaces: a word is a keyword when " word " occurs in the list.
    static const char* GetKeywordList();
    static const char* GetConstantWordList();
    static bool IsKeyword(const CString& strWord);
    static bool IsConstantWord(const CString& strWord);

    // Cuts text[0, nLength) into runs, in order and without gaps, appended to
    // spans (plain runs included; plain words belong to the plain run around
    // them). bStartsInComment: the text begins inside a block comment. True
    // when the text ends outside a block comment.
    static bool Colour(const char* pszText, int nLength, bool bStartsInComment, std::vector<Span>& spans);

    // Whether the end of text[0, nLength) lies outside every block comment,
    // judged by scanning backwards: "*/" met first means outside, "/*" met
    // first means inside unless a "//" before it on its line makes it part of a
    // line comment; the start of the text means outside.
    static bool IsOutsideComment(const char* pszText, int nLength);

    // The length of the decimal number at pszText (digits, a fraction, an
    // exponent), as the C library's strtod reads one without hexadecimal
    // forms; 0 when the text does not begin with a digit.
    static int NumberLength(const char* pszText, int nLength);
};

} // namespace blockwright
