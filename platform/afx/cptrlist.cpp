/*
 * Defines the run-time class data of CPtrList, without serialization support.
 */
#include <afx/cptrlist.h>

IMPLEMENT_DYNAMIC(CPtrList, CObject)
