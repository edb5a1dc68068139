// CPtrArray: array of untyped pointers (not serializable).
#pragma once

#include <afx/carray.h>

class PLATFORM_EXPORT CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
public:
    CPtrArray() = default;
};
