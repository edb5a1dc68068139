// What the test screen tests share: the log-on to the simulated server
// with the business object definitions they use, waiting for the server's
// answers, and reading a context menu's item states.
#pragma once

#include "simharness.h"
#include "specfixture.h"

#include <mapwrightdoc/czthbxserver.h>

#include <tarnlink/cserverdm.h>

#include <srvlink2/cdatamanager.h>
#include <srvlink2/chbxdatamanager.h>
#include <srvlink2/crzserver.h>

#include <afx/cmenu.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>

namespace testscreens {

inline constexpr const char* kUser = "designer";
inline constexpr const char* kPassword = "s3cret-Pw";

// The simulated server reset with the test user, the console taken for
// absent, a native log-on, and the definitions Order (Id, Name) and
// Invoice (Number, Note) saved in the server; Stop logs off and gives the
// console's probe back.
class CServerSession {
public:
    // Fatal failures are the calling test's (ASSERT_NO_FATAL_FAILURE).
    void Start(mapwright::CZTHBXServer& server)
    {
        simharness::control()->reset();
        simharness::control()->setAccount(kUser, kPassword);
        m_previousProbe = srvlink2::CDataManager::SetConnectionProbe([] { return false; });
        server.SetNativeMode(true);
        ASSERT_TRUE(server.LogToServer(simharness::servers().serverName().c_str(), kUser, kPassword));
        IdlStubs::IReposSession_ptr session = srvlink2::CHbxDataManager::dataManager->GetServer()->GetISession();
        mapwrighttest::SaveStringSpec(session, "Order", {"Id", "Name"});
        mapwrighttest::SaveStringSpec(session, "Invoice", {"Number", "Note"});
    }
    void Stop()
    {
        tarnlink::CServerDM::GetServerDM()->Disconnect();
        srvlink2::CDataManager::SetConnectionProbe(m_previousProbe);
    }

private:
    std::function<bool()> m_previousProbe;
};

// Runs the event loop until done says so (true) or the time is up (false).
inline bool PumpUntil(const std::function<bool()>& done, int nTimeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > nTimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A menu item's state by command: enabled, greyed, or not there.
enum class MenuItem { Enabled, Greyed, Absent };
inline MenuItem MenuItemState(CMenu* pPopup, UINT nID)
{
    for (int i = 0; i < pPopup->GetMenuItemCount(); ++i)
        if (pPopup->GetMenuItemID(i) == nID)
            return (pPopup->GetMenuState(nID, MF_BYCOMMAND) & MF_GRAYED) != 0 ? MenuItem::Greyed : MenuItem::Enabled;
    return MenuItem::Absent;
}

} // namespace testscreens
