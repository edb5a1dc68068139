#include <mapwrightclassicapp/cserverwait.h>

#include "mapwrightclassicres.h"

#include <mapwrightclassicdebug/testbusobj.h>

#include <srvlink/crzbusobjdef.h>

#include <srvlink/reporter.h>
#include <utilsprior/resourcedll.h>

#include <afx/msgbox.h>

#include <atomic>
#include <memory>
#include <utility>

namespace mapwrightclassic {

namespace {

std::atomic<int> g_running{0};

} // namespace

CServerWait::CServerWait(const CString& strPeer) : m_strPeer(strPeer) {}

int CServerWait::Running()
{
    return g_running.load();
}

bool CServerWait::Run(std::function<void()> call)
{
    if (m_bGivenUp)
        return false;
    ++g_running;
    // The count falls when the call ends, on whichever thread it ends.
    struct Done {
        ~Done() { --g_running; }
    };
    // An exception of the call reaches the caller (its count has fallen).
    const srvlink::CallWait end = srvlink::RunCallWaiting(
        [call = std::move(call)] {
            Done done;
            call();
        },
        kLimitMs, m_strPeer.GetString(), DllLoadString(IDS_APP_TITLE).GetString());
    if (end == srvlink::CallWait::Ended)
        return true;
    if (end == srvlink::CallWait::Refused)
        --g_running; // the call never started
    m_bGivenUp = true;
    if (end == srvlink::CallWait::TimedOut)
        ShowSilentBox();
    return false;
}

void CServerWait::TellSilent()
{
    if (m_bGivenUp)
        return;
    m_bGivenUp = true;
    ShowSilentBox();
}

void CServerWait::ShowSilentBox() const
{
    CString text;
    text.Format(DllLoadString(IDS_SERVER_SILENT), m_strPeer.GetString(), kLimitMs / 1000);
    AfxMessageBox(text, MB_OK | MB_ICONSTOP);
}

ServerCallRunner CServerWait::Runner()
{
    return [this](std::function<void()> call) { return Run(std::move(call)); };
}

bool RegisterTestObjectSpec(srvlink::CRZBusObjDef& def, CServerWait& wait, std::vector<CString>* pVerbs)
{
    if (pVerbs == nullptr && IsBusObjSpecRegistered(def.name(srvlink::RZ_NAME_FORM)))
        return true;
    auto pRead = std::make_shared<SpecRead>();
    if (std::function<void()> call = ReadSpecSource(def, pRead, CServerWait::kCallLimitMs))
        if (!wait.Run(std::move(call)))
            return false;
    if (pRead->bSilent) {
        wait.TellSilent();
        return false;
    }
    // A server that refused (no definition of the name) leaves the parts
    // it should have given empty, as the definition's own reading does.
    if (pVerbs != nullptr)
        *pVerbs = pRead->source.verbs;
    RegisterBusObjSpec(pRead->source);
    return true;
}

} // namespace mapwrightclassic
