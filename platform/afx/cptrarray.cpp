/*
 * Defines the run-time class data of CPtrArray, without serialization support.
 */
#include <afx/cptrarray.h>

IMPLEMENT_DYNAMIC(CPtrArray, CObject)
