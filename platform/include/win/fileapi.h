// Files, folders, temporary files and module paths with the Win32 names.
// Paths use "/" as the separator.
#pragma once

#include <platform/platform_export.h>
#include <win/winerror.h>
#include <win/wintypes.h>

#include <string>
#include <string_view>

#define INVALID_FILE_ATTRIBUTES (static_cast<DWORD>(-1))
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080

#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_COPY_ALLOWED 0x00000002
#define MOVEFILE_WRITE_THROUGH 0x00000008

#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004

// The temporary folder ($TMPDIR or /tmp) with a trailing "/"; the required size if the buffer is small.
PLATFORM_EXPORT DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer);
// "<path>/<prefix up to 3 chars><hex>.tmp" into a MAX_PATH buffer; uUnique 0 creates a new empty
// file (mode 0600). Returns the number used, 0 on failure.
PLATFORM_EXPORT UINT GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName);

// The file of a module: null = the running program, else a handle from GetModuleHandle(Ex)A.
PLATFORM_EXPORT DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
// The handle of the running program (null name) or of a loaded library by file name.
PLATFORM_EXPORT HMODULE GetModuleHandleA(LPCSTR lpModuleName);
// With GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS: the module containing the address lpModuleName.
PLATFORM_EXPORT BOOL GetModuleHandleExA(DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule);
// The folder of the running program, without a trailing "/".
PLATFORM_EXPORT std::string AfxGetProgramFolder();

// Current directory; the required size (with terminator) if the buffer is small.
PLATFORM_EXPORT DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);
PLATFORM_EXPORT BOOL SetCurrentDirectoryA(LPCSTR lpPathName);

// FILE_ATTRIBUTE_* of a path, or INVALID_FILE_ATTRIBUTES.
PLATFORM_EXPORT DWORD GetFileAttributesA(LPCSTR lpFileName);
// Only FILE_ATTRIBUTE_READONLY has an effect (the owner's write permission).
PLATFORM_EXPORT BOOL SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes);
PLATFORM_EXPORT BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
PLATFORM_EXPORT BOOL DeleteFileA(LPCSTR lpFileName);
// Removes an empty directory.
PLATFORM_EXPORT BOOL RemoveDirectoryA(LPCSTR lpPathName);
// Renames; fails with ERROR_ALREADY_EXISTS if the target exists; copies across file systems.
PLATFORM_EXPORT BOOL MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName);
// Renames; MOVEFILE_REPLACE_EXISTING replaces a file, MOVEFILE_COPY_ALLOWED copies across file systems.
PLATFORM_EXPORT BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags);
// Copies contents and permissions; bFailIfExists refuses an existing target (ERROR_FILE_EXISTS).
PLATFORM_EXPORT BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists);
// The absolute, normalised path ("." and ".." resolved lexically); *lpFilePart points at the name.
PLATFORM_EXPORT DWORD GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart);

// Replaces the file at path with data in one step: a temporary file in the
// same folder is written, synced and renamed over path, so a failure leaves
// the old file as it was. The new file keeps the old one's permissions (a
// new file gets 0666 less the umask). Returns 0 or an errno value.
PLATFORM_EXPORT int AfxReplaceFile(const char* path, std::string_view data);

#define GetTempPath GetTempPathA
#define GetTempFileName GetTempFileNameA
#define GetModuleFileName GetModuleFileNameA
#define GetModuleHandle GetModuleHandleA
#define GetModuleHandleEx GetModuleHandleExA
#define GetCurrentDirectory GetCurrentDirectoryA
#define SetCurrentDirectory SetCurrentDirectoryA
#define GetFileAttributes GetFileAttributesA
#define SetFileAttributes SetFileAttributesA
#define CreateDirectory CreateDirectoryA
#define DeleteFile DeleteFileA
#define RemoveDirectory RemoveDirectoryA
#define MoveFile MoveFileA
#define MoveFileEx MoveFileExA
#define CopyFile CopyFileA
#define GetFullPathName GetFullPathNameA
