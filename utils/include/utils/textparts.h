// A text as a list of parts (names, words, lines) with a separator between
// them: the parts of a text typed or read as one, and parts joined into one.
#pragma once

#include <afx/cstring.h>
#include <afx/cstringarray.h>

#include <vector>

// The parts of strText between cSeparator, each with the blanks around it
// trimmed, the empty ones left out, in their order.
inline std::vector<CString> SplitTrimmed(const CString& strText, char cSeparator)
{
    std::vector<CString> parts;
    int nStart = 0;
    while (nStart <= strText.GetLength()) {
        int nEnd = strText.Find(cSeparator, nStart);
        if (nEnd < 0)
            nEnd = strText.GetLength();
        CString strPart = strText.Mid(nStart, nEnd - nStart);
        strPart.Trim();
        if (!strPart.IsEmpty())
            parts.push_back(strPart);
        nStart = nEnd + 1;
    }
    return parts;
}

// The parts in their order with pszSeparator between each two (none after
// the last).
inline CString JoinParts(const CStringArray& parts, const char* pszSeparator)
{
    CString strText;
    for (INT_PTR i = 0; i < parts.GetSize(); ++i) {
        if (i > 0)
            strText += pszSeparator;
        strText += parts[i];
    }
    return strText;
}
