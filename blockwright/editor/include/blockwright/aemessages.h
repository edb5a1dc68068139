// The editor's private window messages. All are sent and answered at once;
// a text passed in wParam or lParam is a pointer to its characters, valid
// during the call only (host messages carry their text in process only).
#pragma once

#include <win/wintypes.h>

namespace blockwright {

// Between the canvas and its controls.
constexpr UINT WM_AE_LINKDROP = 0x4402;
constexpr UINT WM_AE_LINKDRAGOVER = 0x4403;
constexpr UINT WM_AE_CTRLMOVED = 0x4404;
constexpr UINT WM_AE_MOVELINKS = 0x4405;
constexpr UINT WM_AE_CTRLFOCUSED = 0x4406;
constexpr UINT WM_AE_REDRAWCTRL = 0x4407;
constexpr UINT WM_AE_CTRLZOOMED = 0x4408;
constexpr UINT WM_AE_CTRLDBLCLK = 0x4409;
constexpr UINT WM_AE_SETMODIFIED = 0x440A;
// wParam the zoom percentage, lParam the sending window (or 0).
constexpr UINT WM_AE_SETZOOM = 0x440B;
constexpr UINT WM_AE_NEWOBJECTAT = 0x440C;
constexpr UINT WM_AE_LINKSOURCETYPE = 0x440D;
constexpr UINT WM_AE_OBJECTREMOVED = 0x440E;
constexpr UINT WM_AE_CTRLDESTROYED = 0x440F;
// Tab window to the frame: wParam the current tab, lParam the new one; a
// nonzero answer vetoes the change.
constexpr UINT WM_AE_TABCHANGING = 0x4410;
constexpr UINT WM_AE_LIBSELCHANGED = 0x4411;
constexpr UINT WM_AE_CONTENTSELCHANGED = 0x4412;
constexpr UINT WM_AE_PANEINIT = 0x4413;
// Session to every window of every fragment frame (wParam the variable name).
constexpr UINT WM_AE_GLOBALVARADDED = 0x441F;
constexpr UINT WM_AE_GLOBALVARDELETED = 0x4420;
constexpr UINT WM_AE_GLOBALVARSRESET = 0x4421;
constexpr UINT WM_AE_EDITKEYDOWN = 0x4429;
// Fragment to its host window; wParam the fragment name.
constexpr UINT WM_AE_QUERYCLOSE = 0x4447; // the answer 1 refuses the close
constexpr UINT WM_AE_CLOSED = 0x4448;
constexpr UINT WM_AE_SAVEXML = 0x4449;    // lParam the code-unit XML; 0 answers saved
constexpr UINT WM_AE_SAVEJAVA = 0x444A;   // lParam the Java text; 0 answers saved
constexpr UINT WM_AE_OUTPUTTEXT = 0x444B; // lParam one line of output
// The debug console's "Save Data" (wParam a file path), collections added
// and deleted (relayed to the Library and Content panes).
constexpr UINT WM_AE_SAVEDATA = 0xA04B;
constexpr UINT WM_AE_COLLECTIONADDED = 0xA04D;
constexpr UINT WM_AE_COLLECTIONDELETED = 0xA04E;

} // namespace blockwright
