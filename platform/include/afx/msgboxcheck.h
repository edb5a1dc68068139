// The check every message box passes before its handler (afx/msgbox.h).
#pragma once

#include <platform/platform_export.h>

// A check every box passes before its handler (null: none): the window
// layer installs one that holds boxes to its user-interface thread.
PLATFORM_EXPORT void AfxSetMessageBoxCheck(void (*pfnCheck)(const char* pszWhat));
