// Token splitting with a state of its own per split.
#include <blockwright/ctokenizer.h>

#include <cstring>

namespace blockwright {

// Leading delimiters are skipped, so "a..b" split at "." gives "a" and "b" with no empty token
// between. A null delimiter set leaves the rest as one token.
bool CTokenizer::Take(const char* pszDelimiters, CString& strToken)
{
    const char* pszDelims = pszDelimiters != nullptr ? pszDelimiters : "";
    const std::size_t nStart = m_strWork.find_first_not_of(pszDelims, m_nPos);
    if (nStart == std::string::npos) {
        m_nPos = m_strWork.size();
        strToken.Empty();
        return false;
    }
    std::size_t nEnd = m_strWork.find_first_of(pszDelims, nStart);
    if (nEnd == std::string::npos)
        nEnd = m_strWork.size();
    strToken = CString(m_strWork.data() + nStart, static_cast<int>(nEnd - nStart));
    m_nPos = nEnd;
    return true;
}

// Reads one token ahead, so the result tells whether another token follows, not whether this one
// was found. For "a.b" the first call gives "a" and true, the next, with null or empty text, "b"
// and false.
bool CTokenizer::NextToken(const char* pszText, const char* pszDelimiters, CString& strToken)
{
    if (pszText != nullptr && *pszText != '\0') {
        m_strWork = pszText;
        m_nPos = 0;
        Take(pszDelimiters, strToken);
    } else {
        strToken = m_strPending;
    }
    Take(pszDelimiters, m_strPending);
    return !m_strPending.IsEmpty();
}

} // namespace blockwright
