// CPtrList: list of untyped pointers (not serializable).
#pragma once

#include <afx/clist.h>

class PLATFORM_EXPORT CPtrList : public CList<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};
