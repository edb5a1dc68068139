// CMapWordToPtr: map from 16-bit numbers to pointers (not serializable).
#pragma once

#include <afx/cmap.h>

class PLATFORM_EXPORT CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    explicit CMapWordToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};
