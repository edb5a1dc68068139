// XUMfc: small conveniences around the MFC-style classes.
#pragma once

#include <utils/utils_export.h>
#include <afx/afx.h>

class CMenu;
class CWnd;

class UTILS_EXPORT XUMfc {
public:
    // Runs the command-update handlers of pTarget for every item of pMenu
    // (and, recursively, of its submenus), so items are enabled, ticked or
    // renamed as the window says.
    static void UpdateCmdUI(CMenu* pMenu, CWnd* pTarget);
    // Empties arr and appends the tokens of strText separated by any character of
    // strDelimiters; runs of delimiters give no empty tokens (as strtok).
    static void StringToArray(const CString& strText, CStringArray& arr, const CString& strDelimiters);
};
