// Resource libraries: compiled resource scripts (<Name>Res.res, built by
// rccheck) loaded at run time. Loaded libraries form a process-wide chain in
// load order; strings and other resources are looked up in the current
// resource handle first, then along the chain.
#pragma once

#include <afx/cstring.h>
#include <platform/platform_export.h>
#include <win/winerror.h>
#include <win/wintypes.h>

#ifndef ERROR_MOD_NOT_FOUND
#define ERROR_MOD_NOT_FOUND 126
#endif
#ifndef ERROR_BAD_EXE_FORMAT
#define ERROR_BAD_EXE_FORMAT 193
#endif
#ifndef ERROR_RESOURCE_NAME_NOT_FOUND
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814
#endif

// Resource types, numbered as in the Windows resource format.
enum ResourceType : UINT {
    RT_MENU = 4,
    RT_DIALOG = 5,
    RT_STRING = 6,
    RT_ACCELERATOR = 9,
};

// One resource of a loaded library. The bytes stay valid until the library
// is freed. RT_STRING data is the string's UTF-8 text without terminator.
struct ResourceEntry {
    ResourceType type;
    UINT id;
    const BYTE* data;
    DWORD size;
};

// Loads a resource library. "X.dll" is read as "X.res"; a relative path is
// taken from the program's folder. Loading a loaded file again returns the
// same handle and counts a reference. Null, with GetLastError set
// (ERROR_MOD_NOT_FOUND, ERROR_BAD_EXE_FORMAT...), when missing or malformed.
PLATFORM_EXPORT HINSTANCE AfxLoadResourceLibrary(const char* pszPath);
// Drops one reference; the last one unloads the library and takes it out of
// the chain (and resets the current resource handle if it was that library).
PLATFORM_EXPORT BOOL AfxFreeResourceLibrary(HINSTANCE hInst);

// The Windows names for resource libraries: a name ending in ".dll" or ".res"
// (or with no extension) goes to AfxLoadResourceLibrary; anything else fails.
PLATFORM_EXPORT HMODULE LoadLibraryA(const char* pszPath);
PLATFORM_EXPORT BOOL FreeLibrary(HMODULE hModule);
inline HMODULE LoadLibrary(const char* pszPath)
{
    return LoadLibraryA(pszPath);
}

// The library searched first for resources; null at start.
PLATFORM_EXPORT HINSTANCE AfxGetResourceHandle();
PLATFORM_EXPORT void AfxSetResourceHandle(HINSTANCE hInst);
// The running program's own module. It holds no resources, so lookups through
// it (or through null) search the current resource handle, then the chain.
PLATFORM_EXPORT HINSTANCE AfxGetInstanceHandle();

// Finds a resource in library hInst, or through the chain when hInst is null
// or the instance handle. Null when not found.
PLATFORM_EXPORT const ResourceEntry* AfxFindResource(HINSTANCE hInst, ResourceType type, UINT nID);
// The library the chain search finds (type, nID) in, or null.
PLATFORM_EXPORT HINSTANCE AfxFindResourceHandle(ResourceType type, UINT nID);

// Copies string nID into buf: at most cchMax-1 bytes, never splitting a
// UTF-8 character, always terminated. Returns the bytes copied; 0 if missing.
PLATFORM_EXPORT int LoadStringA(HINSTANCE hInst, UINT nID, char* buf, int cchMax);
inline int LoadString(HINSTANCE hInst, UINT nID, char* buf, int cchMax)
{
    return LoadStringA(hInst, nID, buf, cchMax);
}

// String nID from the current resource handle, then each library of the chain
// in load order. FALSE and an empty string when none has it.
PLATFORM_EXPORT BOOL AfxLoadString(UINT nID, CString& rString);
// The same into a buffer of nMaxBuf bytes; returns the bytes copied.
PLATFORM_EXPORT int AfxLoadString(UINT nID, char* pszBuf, UINT nMaxBuf = 256);
