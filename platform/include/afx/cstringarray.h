// CStringArray: array of CString; serialized as a count and the strings.
#pragma once

#include <afx/carray.h>

class PLATFORM_EXPORT CStringArray : public CArray<CString, const CString&> {
    DECLARE_SERIAL(CStringArray)
public:
    CStringArray() = default;
};
