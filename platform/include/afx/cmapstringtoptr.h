// CMapStringToPtr: map from text to untyped pointers (not serializable).
#pragma once

#include <afx/cmap.h>

class PLATFORM_EXPORT CMapStringToPtr : public CMap<CString, const char*, void*, void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};
