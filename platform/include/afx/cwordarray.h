// CWordArray: array of 16-bit unsigned numbers; serialized as a count and the little-endian values.
#pragma once

#include <afx/carray.h>

class PLATFORM_EXPORT CWordArray : public CArray<WORD, WORD> {
    DECLARE_SERIAL(CWordArray)
public:
    CWordArray() = default;
};
