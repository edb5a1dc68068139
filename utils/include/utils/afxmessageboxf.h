// AfxMessageBoxF: a message box with a printf-formatted text.
#pragma once

#include <utilscore/utilscore_export.h>
#include <win/wintypes.h>

// Formats the text (at most 2047 characters; longer texts are cut) and shows it
// with AfxMessageBox of type nType. Returns the box's result.
UTILSCORE_EXPORT int AfxMessageBoxF(UINT nType, const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
