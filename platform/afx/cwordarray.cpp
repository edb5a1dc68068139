/*
 * Implements the serialization support of CWordArray, with schema number 0.
 */
#include <afx/cwordarray.h>

IMPLEMENT_SERIAL(CWordArray, CObject, 0)
