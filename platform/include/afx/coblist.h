// CObList: list of CObject pointers; serialized as a count and the objects. It does not own the objects.
#pragma once

#include <afx/clist.h>

class PLATFORM_EXPORT CObList : public CList<CObject*, CObject*> {
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
    void Serialize(CArchive& ar) override;
};
