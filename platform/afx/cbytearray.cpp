/*
 * Supplies the CObject-based serialization support of CByteArray, with schema number 0.
 */
#include <afx/cbytearray.h>

IMPLEMENT_SERIAL(CByteArray, CObject, 0)
