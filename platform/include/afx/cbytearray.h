// CByteArray: array of bytes; serialized as a count and the bytes.
#pragma once

#include <afx/carray.h>

class PLATFORM_EXPORT CByteArray : public CArray<BYTE, BYTE> {
    DECLARE_SERIAL(CByteArray)
public:
    CByteArray() = default;
};
