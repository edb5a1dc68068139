/*
 * Supplies the CObject-based serialization support of CDWordArray, with schema number 0.
 */
#include <afx/cdwordarray.h>

IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
