// XUMfc: small conveniences around the MFC-style classes.
#pragma once

#include <utils/utils_export.h>
#include <afx/afx.h>

class UTILS_EXPORT XUMfc {
public:
    // Empties arr and appends the tokens of strText separated by any character of
    // strDelimiters; runs of delimiters give no empty tokens (as strtok).
    static void StringToArray(const CString& strText, CStringArray& arr, const CString& strDelimiters);
};
