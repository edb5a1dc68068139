// What the business object grids and the business object tree view share
// inside MapwrightUi: their resource library, its texts and boxes.
#pragma once

#include <afx/cstring.h>
#include <win/wintypes.h>

class CMenu;
class CWnd;

namespace mapwright {

// The handle of MapwrightUiRes (null when it could not be loaded).
HINSTANCE GetUiResourceModule();
// A text of MapwrightUiRes, else of the libraries the program loaded.
CString LoadUiString(UINT nId);
// The text with "%1" (else a printf "%s") replaced by the argument.
CString FormatUiString(UINT nId, const CString& strArg);
// A box with the text and the program title as caption; the button pressed.
int UiMessageBox(CWnd* pWnd, const CString& strText, UINT nStyle);
// Loads a menu of MapwrightUiRes.
bool LoadUiMenu(CMenu& menu, UINT nId);

} // namespace mapwright
