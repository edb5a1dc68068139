// CObArray: array of CObject pointers; serialized as a count and the objects. It does not own the objects.
#pragma once

#include <afx/carray.h>

class PLATFORM_EXPORT CObArray : public CArray<CObject*, CObject*> {
    DECLARE_SERIAL(CObArray)
public:
    CObArray() = default;
    void Serialize(CArchive& ar) override;
};
