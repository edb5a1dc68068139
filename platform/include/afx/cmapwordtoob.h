// CMapWordToOb: map from 16-bit numbers to CObject pointers; serialized as a count and key-object pairs. It does not own the objects.
#pragma once

#include <afx/cmap.h>

class PLATFORM_EXPORT CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {
    DECLARE_SERIAL(CMapWordToOb)
public:
    explicit CMapWordToOb(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};
