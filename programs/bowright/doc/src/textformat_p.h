// Puts values into a resource text: each "%s" and "%d" in turn takes the next
// value as it stands (the values are never read as formats themselves).
#pragma once

#include <afx/cstring.h>

#include <initializer_list>

namespace bowright {

inline CString FillIn(const CString& strFormat, std::initializer_list<CString> values)
{
    CString out;
    auto next = values.begin();
    for (int i = 0; i < strFormat.GetLength(); ++i) {
        const char c = strFormat[i];
        if (c == '%' && i + 1 < strFormat.GetLength() && (strFormat[i + 1] == 's' || strFormat[i + 1] == 'd')) {
            if (next != values.end())
                out += *next++;
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

inline CString Number(long long nValue)
{
    CString text;
    text.Format("%lld", nValue);
    return text;
}

} // namespace bowright
