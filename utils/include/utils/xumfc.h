// XUMfc: small conveniences around the MFC-style classes. The text helpers
// live in UtilsCore, the menu helper in Utils (window layer).
#pragma once

#include <utils/utils_export.h>
#include <utilscore/utilscore_export.h>
#include <afx/afx.h>

class CMenu;
class CWnd;

class XUMfc {
public:
    // Runs the command-update handlers of pTarget for every item of pMenu
    // (and, recursively, of its submenus), so items are enabled, ticked or
    // renamed as the window says.
    UTILS_EXPORT static void UpdateCmdUI(CMenu* pMenu, CWnd* pTarget);
    // Empties arr and appends the tokens of strText separated by any character of
    // strDelimiters; runs of delimiters give no empty tokens (as strtok).
    UTILSCORE_EXPORT static void StringToArray(const CString& strText, CStringArray& arr, const CString& strDelimiters);
};
