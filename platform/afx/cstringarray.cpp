/*
 * Implements the serialization support of CStringArray, with schema number 0.
 */
#include <afx/cstringarray.h>

IMPLEMENT_SERIAL(CStringArray, CObject, 0)
