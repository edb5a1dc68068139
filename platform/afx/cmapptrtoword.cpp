/*
 * Defines the run-time class data of CMapPtrToWord, without serialization support.
 */
#include <afx/cmapptrtoword.h>

IMPLEMENT_DYNAMIC(CMapPtrToWord, CObject)
