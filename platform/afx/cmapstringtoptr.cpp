/*
 * Defines the run-time class data of CMapStringToPtr, without serialization support.
 */
#include <afx/cmapstringtoptr.h>

IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
