// The process's host of the template model.
#include <flowwrightmodel/cflowwrighthost.h>

namespace flowwright {
namespace {

CFlowwrightHost* g_pHost = nullptr;

} // namespace

CFlowwrightHost::~CFlowwrightHost()
{
    if (g_pHost == this)
        g_pHost = nullptr;
}

bool CFlowwrightHost::GetOption(const CString& /*strName*/)
{
    return false;
}

CFlowwrightHost* GetFlowwrightHost()
{
    return g_pHost;
}

CFlowwrightHost* SetFlowwrightHost(CFlowwrightHost* pHost)
{
    CFlowwrightHost* pPrevious = g_pHost;
    g_pHost = pHost;
    return pPrevious;
}

} // namespace flowwright
