// Message boxes. Every box goes through one replaceable handler: headless
// by default (the text goes to stderr and the default button answers); the
// window layer installs one that shows real boxes, and tests script answers
// with CMessageBoxScript (afx/msgboxscript.h).
#pragma once

#include <afx/cstring.h>
#include <platform/platform_export.h>
#include <win/wintypes.h>

#include <functional>

// Buttons
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
// Icons
#define MB_ICONHAND 0x00000010u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONINFORMATION MB_ICONASTERISK
// Default button
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
// Modality and placement
#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TOPMOST 0x00040000u
// Masks
#define MB_TYPEMASK 0x0000000Fu
#define MB_ICONMASK 0x000000F0u
#define MB_DEFMASK 0x00000F00u

// Answers
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

struct MessageBoxRequest {
    HWND owner;
    CString text;
    CString caption;
    UINT type;   // MB_* flags
    UINT helpId; // help context, 0 when none
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Installs the handler every box goes through and returns the previous one;
// an empty handler restores the default. Thread-safe.
PLATFORM_EXPORT MessageBoxHandler AfxSetMessageBoxHandler(MessageBoxHandler handler);
// The default handler: writes "caption: text" to stderr and answers the default button.
PLATFORM_EXPORT int AfxDefaultMessageBoxHandler(const MessageBoxRequest& request);
// The answer of the default button of a box type: MB_DEFBUTTONn picks the
// n-th button (the first when there is no n-th), e.g. IDNO for MB_YESNO|MB_DEFBUTTON2.
PLATFORM_EXPORT int AfxGetDefaultMessageBoxAnswer(UINT type);

// Shows a box; a null caption reads "Error". Returns the button chosen (IDOK...).
PLATFORM_EXPORT int MessageBoxA(HWND hWnd, const char* pszText, const char* pszCaption, UINT uType);
inline int MessageBox(HWND hWnd, const char* pszText, const char* pszCaption, UINT uType)
{
    return MessageBoxA(hWnd, pszText, pszCaption, uType);
}

// A box captioned with the application's name. Without an icon flag it gets
// the usual one: exclamation for OK boxes, question for yes/no boxes.
PLATFORM_EXPORT int AfxMessageBox(const char* pszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The same with the text loaded through AfxLoadString; help id -1 means nIDPrompt.
PLATFORM_EXPORT int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

// The application's name: what AfxSetAppName set, else the program's file name.
PLATFORM_EXPORT const char* AfxGetAppName();
PLATFORM_EXPORT void AfxSetAppName(const char* pszAppName);
