/*
 * Implements the serialization support of CStringList, with schema number 0.
 */
#include <afx/cstringlist.h>

IMPLEMENT_SERIAL(CStringList, CObject, 0)
