// Context help identifiers of windows, as Win32 keeps them: a program gives
// a window its identifier, help finds the window's topic by it.
#pragma once

#include <platformui/platformui_export.h>
#include <win/wintypes.h>

// FALSE for a stale handle.
PLATFORMUI_EXPORT BOOL SetWindowContextHelpId(HWND hWnd, DWORD dwContextHelpId);
// 0 for a window without one or a stale handle.
PLATFORMUI_EXPORT DWORD GetWindowContextHelpId(HWND hWnd);
