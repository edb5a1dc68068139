/*
 * Defines the run-time class data of CMapWordToPtr, without serialization support.
 */
#include <afx/cmapwordtoptr.h>

IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
