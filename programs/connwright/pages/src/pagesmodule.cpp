// What the connector pages share: results lines, beeps and the project's
// business object names.
#include "pages_p.h"

#include <connwrightcore/cztserver.h>
#include <connwrightdoc/cconnwrightdoc.h>
#include <connwrightdoc/cconnwrighthost.h>

#include <srvlink2/crzconnectorxml.h>
#include <srvlink2/qvproperty.h>

#include <afx/cstringarray.h>
#include <afx/cwnd.h>

#include <QApplication>

namespace connwright {

void AppendPageResult(const CString& strLine)
{
    // Without a host the line is dropped silently, so pages may report at any time.
    if (CConnwrightHost* pHost = GetConnwrightHost())
        pHost->AppendResult(strLine);
}

void AppendPageResult(UINT nId)
{
    AppendPageResult(PageString(nId));
}

// Returns a reference to the one counter of the process, so a test can set it to 0 before the
// keystrokes it counts.
int& PageBeepCount()
{
    static int nCount = 0;
    return nCount;
}

void PageBeep(unsigned /*nFrequency*/, unsigned /*nDuration*/)
{
    // The tone's pitch and length are the desktop's here.
    ++PageBeepCount();
    QApplication::beep();
}

void EnablePageItem(CWnd& page, int nId, bool bEnable)
{
    // An id without a control on this page is skipped.
    if (CWnd* pItem = page.GetDlgItem(nId))
        pItem->EnableWindow(bEnable ? TRUE : FALSE);
}

CString StdPropertyValue(CConnwrightDoc* pDoc, const char* pszName)
{
    // Document, connector and property may each be absent. All three cases give the same empty
    // text as a property whose value is empty.
    srvlink2::CRZConnectorXML* pConnector = pDoc != nullptr ? pDoc->GetConnector() : nullptr;
    srvlink2::QvProperty* pProperty = pConnector != nullptr ? pConnector->FindStdProperty(pszName) : nullptr;
    return pProperty != nullptr ? CString(pProperty->GetValue()) : CString();
}

bool UnusedProjectBONames(srvlink2::CRZConnectorXML* pConnector, unsigned nRows,
                          const std::function<CString(unsigned)>& rowName, CString& strList)
{
    CConnwrightHost* pHost = GetConnwrightHost();
    if (pConnector == nullptr || pHost == nullptr || pConnector->GetConnProjectName().IsEmpty())
        return false;
    CStringArray names;
    // Up to here strList is untouched, so a false result leaves the caller's text as it was.
    if (!pHost->GetServer().GetBONames(names, pConnector->GetConnProjectName(), true) || names.GetSize() == 0)
        return false;
    strList.Empty();
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        bool bUsed = false;
        // Rows count from 1, as in the grids, and names match without regard to case: a row
        // "order" uses up "Order". The loop stops at the first match.
        for (unsigned nRow = 1; nRow <= nRows && !bUsed; ++nRow)
            bUsed = rowName(nRow).CompareNoCase(names[i]) == 0;
        if (!bUsed)
            strList += names[i] + "\n";
    }
    // True says that the console gave names, not that one is left over: when the rows name them
    // all, strList is empty.
    return true;
}

} // namespace connwright
