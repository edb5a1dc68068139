// CBowrightHost: what the document library asks of the program around it:
// the editor windows (find and open one by definition), the results bar and
// the status line. The application is the host; tests put one of their own
// in its place. Without a host nothing is shown and no window opens.
#pragma once

#include <bowrightdoc/bowrightdoc_export.h>

#include <afx/cstring.h>

class CWnd;

namespace srvlink2 {
class CRZBusObjDef;
}

namespace bowright {

class CBowrightDoc;

// Modes of CBowrightHost::AddResultLine: the first line of an operation
// (mode 0) and the lines after it (mode 2).
inline constexpr int BR_RESULT_FIRST = 0;
inline constexpr int BR_RESULT_NEXT = 2;

class BOWRIGHTDOC_EXPORT CBowrightHost {
public:
    virtual ~CBowrightHost();

    // The editor document showing that definition, or null.
    virtual CBowrightDoc* FindDocument(srvlink2::CRZBusObjDef* pDef) = 0;
    // Opens the definition's editor window, or activates it.
    virtual CBowrightDoc* OpenDefinition(srvlink2::CRZBusObjDef* pDef) = 0;
    virtual void AddResultLine(const CString& strLine, int nMode) = 0;
    virtual void ShowResultsBar() = 0;
    virtual void SetStatusText(const CString& strText) = 0;
    virtual CWnd* GetMainWnd() = 0;
};

// The host in place, never null (a silent one until the program sets its own).
BOWRIGHTDOC_EXPORT CBowrightHost& GetBowrightHost();
// Puts a host in place (null: the silent one again); returns the one before.
BOWRIGHTDOC_EXPORT CBowrightHost* SetBowrightHost(CBowrightHost* pHost);

} // namespace bowright
