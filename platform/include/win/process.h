// Starting programs and opening documents, always with an argument vector
// (never through a shell).
#pragma once

#include <platform/platform_export.h>
#include <win/winerror.h>
#include <win/wintypes.h>

#include <string>
#include <vector>

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

// Starts argv[0] (searched in PATH) with argv; returns its pid or -1. With wait, waits
// and stores the exit status (128 + signal number if killed); otherwise the child is reaped in the background.
PLATFORM_EXPORT int AfxSpawnProcess(const std::vector<std::string>& argv, bool wait, int* exitCode);
// Splits a Windows command line into arguments (double quotes group; 2n backslashes before a
// quote give n, 2n+1 give n and a literal quote; "" inside quotes is a quote).
PLATFORM_EXPORT std::vector<std::string> CommandLineToArgvA(LPCSTR lpCmdLine);
// Starts a command line without waiting; > 31 on success, else ERROR_FILE_NOT_FOUND and the like.
PLATFORM_EXPORT UINT WinExec(LPCSTR lpCmdLine, UINT uCmdShow);
// Opens an http(s):// or file:// address, or an existing file (as a file:// URL), with the desktop's
// opener ($SUITE_OPENER, else xdg-open). Returns a value > 32 on success, else an SE_ERR_* code.
PLATFORM_EXPORT HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                                        LPCSTR lpDirectory, int nShowCmd);

#define ShellExecute ShellExecuteA
