// The user-interface thread and the check that holds the window layer to it.
#pragma once

#include <platformui/platformui_export.h>

// Window objects, their widgets and message boxes belong to the
// user-interface thread; a worker hands its outcome to that thread (posts,
// or sends by handle). AfxIsUiThread: the calling thread is that thread (or
// there is no application yet). AfxAssertUiThread(what), called where the
// layer uses a window or shows a box, names what was used on another thread
// on standard error and, while the check is on, ends the program there
// (abort). The check is on in builds with assertions (NDEBUG not defined);
// AfxSetUiThreadAssertion turns it on or off (for a test) and returns what
// it was.
PLATFORMUI_EXPORT bool AfxIsUiThread();
PLATFORMUI_EXPORT void AfxAssertUiThread(const char* pszWhat);
PLATFORMUI_EXPORT bool AfxSetUiThreadAssertion(bool bOn);
