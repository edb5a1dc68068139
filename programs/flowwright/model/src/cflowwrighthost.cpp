// The process's host of the template model.
#include <flowwrightmodel/cflowwrighthost.h>

#include <afx/msgbox.h>
#include <utils/afxmessageboxf.h>

namespace flowwright {
namespace {

// Not owned: setting or replacing the host deletes nothing.
CFlowwrightHost* g_pHost = nullptr;

} // namespace

CFlowwrightHost::~CFlowwrightHost()
{
    // Only the installed host clears the pointer, so destroying one that was already replaced
    // leaves its successor in place.
    if (g_pHost == this)
        g_pHost = nullptr;
}

bool CFlowwrightHost::GetOption(const CString& /*strName*/)
{
    return false;
}

void CFlowwrightHost::RemoveDiagram(const CString& /*strPath*/) {}

void CFlowwrightHost::ShowTextOutput(const CString& strTitle, const CString& strText)
{
    AfxMessageBoxF(MB_OK, "%s\r\n\r\n%s", strTitle.GetString(), strText.GetString());
}

CFlowwrightHost* GetFlowwrightHost()
{
    return g_pHost;
}

CFlowwrightHost* SetFlowwrightHost(CFlowwrightHost* pHost)
{
    // The previous host is returned so that a caller can put it back later. Null is accepted and
    // leaves the process without a host, which users of GetFlowwrightHost must check for.
    CFlowwrightHost* pPrevious = g_pHost;
    g_pHost = pHost;
    return pPrevious;
}

} // namespace flowwright
