// CMapPtrToPtr: map from pointers to pointers (not serializable).
#pragma once

#include <afx/cmap.h>

class PLATFORM_EXPORT CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};
