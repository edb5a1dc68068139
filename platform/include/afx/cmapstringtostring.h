// CMapStringToString: map from text to text; serialized as a count and key-value string pairs.
#pragma once

#include <afx/cmap.h>

class PLATFORM_EXPORT CMapStringToString : public CMap<CString, const char*, CString, const CString&> {
    DECLARE_SERIAL(CMapStringToString)
public:
    explicit CMapStringToString(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};
