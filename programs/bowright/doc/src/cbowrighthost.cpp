#include <bowrightdoc/cbowrighthost.h>

namespace bowright {

namespace {

// Shows nothing and opens no window: the host until the program sets its own.
class CSilentHost final : public CBowrightHost {
public:
    CBowrightDoc* FindDocument(srvlink2::CRZBusObjDef* /*pDef*/) override { return nullptr; }
    CBowrightDoc* OpenDefinition(srvlink2::CRZBusObjDef* /*pDef*/) override { return nullptr; }
    void AddResultLine(const CString& /*strLine*/, int /*nMode*/) override {}
    void ShowResultsBar() override {}
    void SetStatusText(const CString& /*strText*/) override {}
    CWnd* GetMainWnd() override { return nullptr; }
};

CSilentHost g_silentHost;
CBowrightHost* g_pHost = nullptr;

} // namespace

CBowrightHost::~CBowrightHost() = default;

CBowrightHost& GetBowrightHost()
{
    return g_pHost != nullptr ? *g_pHost : g_silentHost;
}

CBowrightHost* SetBowrightHost(CBowrightHost* pHost)
{
    CBowrightHost* pBefore = g_pHost;
    g_pHost = pHost;
    return pBefore;
}

} // namespace bowright
