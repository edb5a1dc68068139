/*
 * Implements the runtime class information of CUIntArray, without a schema number.
 */
#include <afx/cuintarray.h>

IMPLEMENT_DYNAMIC(CUIntArray, CObject)
