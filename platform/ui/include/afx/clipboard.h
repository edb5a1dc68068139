// The clipboard: formats registered by name, and the Open/Empty/Set/Get/
// Close calls with global memory handles. The data is the system's
// clipboard (QClipboard), so it reaches other programs of the suite; a
// registered format travels under a MIME type named after the format
// ("application/x-suite-format." and the name in lower case), so two
// programs that register the same name read each other's data. Calls belong
// to the user-interface thread.
#pragma once

#include <platformui/platformui_export.h>
#include <win/wintypes.h>

using CLIPFORMAT = WORD;

// Text in the native code page, ending with a NUL.
#define CF_TEXT 1

// The format of a name: the same number for the same name (letter case
// aside) for the life of the process, from 0xC000 up; 0 for a null or empty
// name.
PLATFORMUI_EXPORT UINT RegisterClipboardFormat(LPCTSTR lpszFormat);
// Copies the registered format's name (cut to cchMaxCount - 1 characters)
// and gives its length; 0 for formats that are not registered.
PLATFORMUI_EXPORT int GetClipboardFormatName(UINT format, LPTSTR lpszFormatName, int cchMaxCount);

// Opens the clipboard for this program; FALSE while another window has it open.
PLATFORMUI_EXPORT BOOL OpenClipboard(HWND hWndNewOwner);
// Takes everything off the clipboard (the open clipboard only); what is set
// afterwards replaces the clipboard's contents when it is closed.
PLATFORMUI_EXPORT BOOL EmptyClipboard();
// Puts a global memory block under a format (the open clipboard only). The
// block belongs to the clipboard from then on: the caller neither frees it
// nor writes to it. Gives the block, or null (a null block, no clipboard
// open, an unknown format); the caller keeps a block that was refused.
PLATFORMUI_EXPORT HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
// The clipboard's data in a format as a global memory block that belongs to
// the clipboard (never freed by the caller; it stays valid until the
// clipboard is next opened or emptied); null when the format is not there
// or the clipboard is not open.
PLATFORMUI_EXPORT HANDLE GetClipboardData(UINT uFormat);
// Whether the clipboard holds the format; needs no OpenClipboard.
PLATFORMUI_EXPORT BOOL IsClipboardFormatAvailable(UINT format);
// Closes the clipboard, publishing what was set since it was opened;
// FALSE when it was not open.
PLATFORMUI_EXPORT BOOL CloseClipboard();
