#include <flowwrightdiagram/cflowwrightdiagramhost.h>

namespace flowwright {
namespace {

CFlowwrightDiagramHost* g_pHost = nullptr;

} // namespace

CFlowwrightDiagramHost::~CFlowwrightDiagramHost() = default;

CFlowwrightDiagramHost* GetFlowwrightDiagramHost()
{
    return g_pHost;
}

CFlowwrightDiagramHost* SetFlowwrightDiagramHost(CFlowwrightDiagramHost* pHost)
{
    CFlowwrightDiagramHost* pPrevious = g_pHost;
    g_pHost = pHost;
    return pPrevious;
}

} // namespace flowwright
