// Splits a text into tokens at any of a set of delimiter characters. Each
// split keeps its own state, so splits may nest and run side by side.
#pragma once

#include <blockwright/blockwright_export.h>

#include <afx/cstring.h>

#include <string>

namespace blockwright {

class BLOCKWRIGHT_EXPORT CTokenizer {
public:
    // Called with a non-empty text, starts a new split and gives its first
    // token; called with an empty text, gives the next token of the split
    // under way. Runs of delimiters count as one, and delimiters at either
    // end are passed over. True when another token follows the one given;
    // false for the last token (or when there was none, token empty).
    bool NextToken(const char* pszText, const char* pszDelimiters, CString& strToken);

private:
    bool Take(const char* pszDelimiters, CString& strToken);

    std::string m_strWork;
    std::size_t m_nPos = 0;
    CString m_strPending;
};

} // namespace blockwright
