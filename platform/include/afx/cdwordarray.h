// CDWordArray: array of 32-bit unsigned numbers; serialized as a count and the little-endian values.
#pragma once

#include <afx/carray.h>

class PLATFORM_EXPORT CDWordArray : public CArray<DWORD, DWORD> {
    DECLARE_SERIAL(CDWordArray)
public:
    CDWordArray() = default;
};
