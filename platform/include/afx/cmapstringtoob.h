// CMapStringToOb: map from text to CObject pointers; serialized as a count and key-object pairs. It does not own the objects.
#pragma once

#include <afx/cmap.h>

class PLATFORM_EXPORT CMapStringToOb : public CMap<CString, const char*, CObject*, CObject*> {
    DECLARE_SERIAL(CMapStringToOb)
public:
    explicit CMapStringToOb(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};
