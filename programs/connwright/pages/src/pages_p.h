// Shared by the connector pages: their resource library, their texts, the
// results bar and the beep of a refused keystroke.
#pragma once

#include <connwrightpages/connwrightpages_export.h>

#include <utils/resmodule.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

#include <functional>

class CWnd;

namespace srvlink2 {
class CRZConnectorXML;
}

namespace connwright {

class CConnwrightDoc;

// The pages' resource library.
inline constexpr CResModule kPagesResources("ConnwrightPagesRes.dll");

// Makes the pages' resource library the current one while it lives (the
// forms are looked up there).
using CPagesResources = CResScopeOf<kPagesResources>;

// A text of the pages' resource library, else of the others loaded (empty
// when none has it).
inline constexpr auto PageString = ResString<kPagesResources>;
// A text of the pages' resource library with strArg as insert %1; the
// argument is text, never a format.
inline CString PageStringWith(UINT nId, const CString& strArg)
{
    return kPagesResources.Format(nId, {strArg});
}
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
