// CMiscUtils: Mapwright's small static helpers: message boxes with the
// program title as caption, string resources, the program folder, the
// attribute path helpers and the Adapterkit spec of a business object
// definition; PollCancel, the cancel check of long commands.
#pragma once

#include <mapwrightdoc/mapwrightdoc_export.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

class CStatusWindow;
class CWnd;

namespace srvlink2 {
class CRZBusObjDef;
}

namespace mapwright {

class MAPWRIGHTDOC_EXPORT CMiscUtils {
public:
    CMiscUtils() = delete;

    // The string with the program title (string 57344) as caption; the
    // button pressed (IDYES 6 ...), -1 without a window.
    static int MessageBox(CWnd* pWnd, UINT nId, UINT nStyle);
    // The same over the main window.
    static int MessageBox(UINT nId, UINT nStyle);
    // The string formatted with one text argument (%1 or %s).
    static int MessageBoxF(CWnd* pWnd, UINT nId, const CString& strArg, UINT nStyle);
    // A text the caller formatted.
    static int MessageBoxText(CWnd* pWnd, const CString& strText, UINT nStyle);

    // The string resource (Mapwright's resource library, then the others loaded).
    static CString LoadResString(UINT nId);
    // The string with the argument as insert %1.
    static CString FormatResString(UINT nId, const CString& strArg);
    static CString IntToString(int nValue);
    // The running program's folder with its trailing separator; empty when unknown.
    static CString GetProgramFolder();

    // The path with every part from a "[" to the next "]" removed; an
    // unclosed "[" drops the rest of the text.
    static CString StripIndexes(const CString& strPath);
    // False for an empty path and for a path whose last attribute is
    // "ObjectEventId" (any case); true otherwise.
    static bool IsObjectEventIdAttr(const CString& strPath);
    // Splits a text at the separators: a call with a non-empty text starts
    // over and gives the first token, calls with an empty text the next
    // ones. True while a further token follows the one returned.
    static bool Tokenize(const CString& strText, const CString& strSeparators, CString& strToken);

    // Builds an Adapterkit spec from the definition (its name; the version
    // of the text, or the kit's latest; its verbs; its attributes) and
    // enters it into the process's spec directory, unless a spec of that
    // name is there already (that one stays). Failures enter nothing.
    static void AddBOSpecToDirectory(srvlink2::CRZBusObjDef* pDef, const char* pszVersion);
};

// The cancel check between the steps of a long command: handles the
// thread's window messages for one second; then, when the status window's
// Cancel was pressed, asks message 61547 (Yes/No): Yes writes output line
// 932 and answers true (stop), No clears the window's cancel flag and
// answers false. False when Cancel was not pressed (also for a status
// object whose window could not be made); true without a status window.
MAPWRIGHTDOC_EXPORT bool PollCancel(CStatusWindow* pStatus);

} // namespace mapwright
