// Load-time frame of the connector pages: their resource library, texts,
// results lines and beeps.
#include "pages_p.h"

#include <connwrightcore/cztserver.h>
#include <connwrightdoc/cconnwrightdoc.h>
#include <connwrightdoc/cconnwrighthost.h>

#include <srvlink2/crzconnectorxml.h>
#include <srvlink2/qvproperty.h>
#include <utils/resourcedll.h>

#include <afx/afxres.h>
#include <afx/cstringarray.h>
#include <afx/cwnd.h>

#include <QApplication>

namespace connwright {
namespace {

HINSTANCE g_hConnwrightPagesResources = nullptr;

class CConnwrightPagesModule {
public:
    CConnwrightPagesModule()
    {
        // Looked up through its own handle: the program's current resource
        // handle stays as it was.
        HINSTANCE previous = AfxGetResourceHandle();
        if (GetResourceDll("ConnwrightPagesRes.dll"))
            g_hConnwrightPagesResources = AfxGetResourceHandle();
        AfxSetResourceHandle(previous);
    }
};

CConnwrightPagesModule g_connwrightPagesModule;

} // namespace

CPagesResources::CPagesResources() : m_hPrevious(AfxGetResourceHandle())
{
    if (g_hConnwrightPagesResources != nullptr)
        AfxSetResourceHandle(g_hConnwrightPagesResources);
}

CPagesResources::~CPagesResources()
{
    AfxSetResourceHandle(m_hPrevious);
}

CString PageString(UINT nId)
{
    CString strText;
    if (g_hConnwrightPagesResources == nullptr || !strText.LoadString(g_hConnwrightPagesResources, nId)) {
        if (!AfxLoadString(nId, strText))
            strText.Empty();
    }
    return strText;
}

CString PageStringWith(UINT nId, const CString& strArg)
{
    const CString strText = PageString(nId);
    int nAt = strText.Find("%1");
    if (nAt < 0)
        nAt = strText.Find("%s");
    if (nAt < 0)
        return strText;
    // Only the first insert is replaced, and what is put in is not looked at again.
    return strText.Left(nAt) + strArg + strText.Mid(nAt + 2);
}

void AppendPageResult(const CString& strLine)
{
    if (CConnwrightHost* pHost = GetConnwrightHost())
        pHost->AppendResult(strLine);
}

void AppendPageResult(UINT nId)
{
    AppendPageResult(PageString(nId));
}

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
    if (CWnd* pItem = page.GetDlgItem(nId))
        pItem->EnableWindow(bEnable ? TRUE : FALSE);
}

CString StdPropertyValue(CConnwrightDoc* pDoc, const char* pszName)
{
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
    if (!pHost->GetServer().GetBONames(names, pConnector->GetConnProjectName(), true) || names.GetSize() == 0)
        return false;
    strList.Empty();
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        bool bUsed = false;
        for (unsigned nRow = 1; nRow <= nRows && !bUsed; ++nRow)
            bUsed = rowName(nRow).CompareNoCase(names[i]) == 0;
        if (!bUsed)
            strList += names[i] + "\n";
    }
    return true;
}

} // namespace connwright
