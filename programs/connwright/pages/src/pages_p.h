// Shared by the connector pages: their resource library, their texts, the
// results bar and the beep of a refused keystroke.
#pragma once

#include <connwrightpages/connwrightpages_export.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

#include <functional>

class CWnd;

namespace srvlink2 {
class CRZConnectorXML;
}

namespace connwright {

class CConnwrightDoc;

// Makes the pages' resource library the current one while it lives (the
// forms are looked up there).
class CPagesResources {
public:
    CPagesResources();
    ~CPagesResources();
    CPagesResources(const CPagesResources&) = delete;
    CPagesResources& operator=(const CPagesResources&) = delete;

private:
    HINSTANCE m_hPrevious;
};

// A text of the pages' resource library (empty when missing).
CONNWRIGHTPAGES_EXPORT CString PageString(UINT nId);
// A text of the pages' resource library with strArg put in for its one
// insert ("%1" or "%s"); the argument is text, never a format.
CONNWRIGHTPAGES_EXPORT CString PageStringWith(UINT nId, const CString& strArg);
// A line in the results bar of the program.
void AppendPageResult(const CString& strLine);
void AppendPageResult(UINT nId);
// The beep of a refused character; tests count them.
void PageBeep(unsigned nFrequency, unsigned nDuration);
CONNWRIGHTPAGES_EXPORT int& PageBeepCount();
// Enables or disables a control of the page when it exists.
void EnablePageItem(CWnd& page, int nId, bool bEnable);
// The standard property's value; empty when the connector lacks it.
CString StdPropertyValue(CConnwrightDoc* pDoc, const char* pszName);

// The console's business objects of the connector's project that none of
// the first nRows rows names yet (rowName gives a row's name), one per line;
// false without a project, a console or any name.
bool UnusedProjectBONames(srvlink2::CRZConnectorXML* pConnector, unsigned nRows,
                          const std::function<CString(unsigned)>& rowName, CString& strList);

} // namespace connwright
