// The log-on of the tests of Mapwright's windows to the simulated server:
// the server reset with the test user, the console taken for absent while
// the log-on lasts, and a native log-on; LogOff logs off and gives the
// console's probe back.
#pragma once

#include "simharness.h"

#include <mapwrightdoc/czthbxserver.h>

#include <tarnlink/cserverdm.h>

#include <srvlink2/cdatamanager.h>
#include <srvlink2/chbxdatamanager.h>
#include <srvlink2/crzserver.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <functional>

namespace mapwrighttest {

inline constexpr const char* kSimUser = "designer";
inline constexpr const char* kSimPassword = "s3cret-Pw";

class CSimLogOn {
public:
    // Fatal failures are the calling test's (ASSERT_NO_FATAL_FAILURE).
    void LogOn(mapwright::CZTHBXServer& server)
    {
        simharness::control()->reset();
        simharness::control()->setAccount(kSimUser, kSimPassword);
        m_previousProbe = srvlink2::CDataManager::SetConnectionProbe([] { return false; });
        server.SetNativeMode(true);
        ASSERT_TRUE(server.LogToServer(simharness::servers().serverName().c_str(), kSimUser, kSimPassword));
    }
    void LogOff()
    {
        tarnlink::CServerDM::GetServerDM()->Disconnect();
        srvlink2::CDataManager::SetConnectionProbe(m_previousProbe);
    }
    // The repository session of the log-on.
    static IdlStubs::IReposSession_ptr Session()
    {
        return srvlink2::CHbxDataManager::dataManager->GetServer()->GetISession();
    }

private:
    std::function<bool()> m_previousProbe;
};

} // namespace mapwrighttest
