// CMapPtrToWord: map from pointers to 16-bit numbers (not serializable).
#pragma once

#include <afx/cmap.h>

class PLATFORM_EXPORT CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {
    DECLARE_DYNAMIC(CMapPtrToWord)
public:
    explicit CMapPtrToWord(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};
