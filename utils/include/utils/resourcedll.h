// Locale-specific resource libraries: finding and loading a module's resource
// library, loading strings, and swapping the current resource handle.
#pragma once

#include <utilscore/utilscore_export.h>
#include <afx/cstring.h>
#include <win/wintypes.h>

// Loads the resource library strDllName from the user's locale folder, falling
// back to "ENU_USA/", and makes it the current resource handle. Returns 1; when
// both fail shows a "Warning" box naming the library and returns 0.
UTILSCORE_EXPORT int GetResourceDll(const CString& strDllName);

// Loads the resource library strDllName from the user's locale folder, falling
// back to "ENU_USA/"; shows nothing and leaves the current resource handle as it
// is. Null when both fail.
UTILSCORE_EXPORT HINSTANCE LoadResourceDll(const CString& strDllName);

// The locale folder followed by strDllName ("ENU_USA/UtilsRes.dll" for US English);
// loads nothing.
UTILSCORE_EXPORT CString GetResourceDllPath(const CString& strDllName);

// The string nID from the current resource handle, then the chain of loaded
// resource libraries; empty when none has it.
UTILSCORE_EXPORT CString DllLoadString(UINT nID);

// Always a null handle: the library's own resource handle is not exposed.
UTILSCORE_EXPORT HINSTANCE GetResHandle();

// Scope guard: makes a module the current resource handle and restores the
// previous one when destroyed (on the same thread). Nested guards restore in reverse.
class UTILSCORE_EXPORT CResSwap {
public:
    explicit CResSwap(HINSTANCE hInstance);
    CResSwap(const CResSwap&) = default;
    CResSwap& operator=(const CResSwap&) = default;
    virtual ~CResSwap();

protected:
    HINSTANCE m_hPrevious;
};
