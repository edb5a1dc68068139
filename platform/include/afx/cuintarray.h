// CUIntArray: array of unsigned int.
#pragma once

#include <afx/carray.h>

class PLATFORM_EXPORT CUIntArray : public CArray<UINT, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
public:
    CUIntArray() = default;
};
