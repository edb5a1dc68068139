/*
 * Defines the run-time class data of CMapPtrToPtr, without serialization support.
 */
#include <afx/cmapptrtoptr.h>

IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
