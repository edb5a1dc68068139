/*
 * Makes CMapStringToString creatable by name and serializable, with schema 0.
 */
#include <afx/cmapstringtostring.h>

IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)
