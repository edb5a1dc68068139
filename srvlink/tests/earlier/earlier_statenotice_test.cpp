// The earlier generation's domain-state notices beside the current
// generation's, against the simulated server: a state the server pushes for a
// collaboration the earlier data manager has not cached makes it refresh its
// collaborations once and reaches its registered window as a state change
// with the new state; the current generation's session takes no action on it.
#include "simharness.h"

#include <srvlink/cdatamanager.h>
#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzobj.h>
#include <srvlink/crzserver.h>
#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzserver.h>

#include <afx/cwnd.h>
#include <afx/msgboxscript.h>
#include <idlorb/orb.h>

#include <IdlStubs.hh>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr const char* kStateUser = "operator";
constexpr const char* kStatePassword = "state-pw";

using simharness::control;

static_assert(srvlink::WM_DM_STATECHANGE == srvlink2::WM_DM_STATECHANGE);

bool pumpStateUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A tool window that records the state changes it is told of: the kind, the
// object's name and the state it has when the message is handled.
class CStateWnd : public CWnd {
public:
    struct Change {
        WPARAM kind;
        std::string name;
        int state;
    };
    std::vector<Change> m_changes;

protected:
    afx_msg LRESULT OnEarlierState(WPARAM wParam, LPARAM lParam)
    {
        auto* object = reinterpret_cast<srvlink::CRZObj*>(lParam);
        m_changes.push_back(
            {wParam, std::string(object->name(srvlink::RZ_NAME_FORM)), static_cast<int>(object->GetObjectState())});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CStateWnd, CWnd)
    ON_MESSAGE(srvlink::WM_DM_STATECHANGE, OnEarlierState)
END_MESSAGE_MAP()

TEST(EarlierGeneration, APushedStateForAnUncachedCollaborationReachesTheWindowAfterOneRefresh)
{
    CMessageBoxScript boxes;
    control()->reset();
    control()->setAccount(kStateUser, kStatePassword);
    const std::string server = simharness::servers().serverName();

    // The earlier generation's one data manager, the server-only one
    // (srvlink2's CHbxDataManager under the name CDataManager).
    srvlink::CDataManager& earlier = *srvlink::CDataManager::InitInstance();
    ASSERT_EQ(earlier.LogToServer(server.c_str(), kStateUser, kStatePassword), 1);
    ASSERT_TRUE(earlier.GetServer()->WaitListenerRegistered(10000));
    srvlink2::CMultiDataManager current;
    ASSERT_EQ(current.LogToServer(server.c_str(), kStateUser, kStatePassword), 1);
    ASSERT_TRUE(current.srvlink2::CDataManager::GetServer()->WaitListenerRegistered(10000));
    // (The log-on's listing of templates the server does not answer shows its box.)
    const int boxesAtLogOn = boxes.GetCount();
    CStateWnd earlierWnd;
    ASSERT_TRUE(earlierWnd.CreateEx(0, nullptr, "earlier", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr));
    CStateWnd currentWnd;
    ASSERT_TRUE(currentWnd.CreateEx(0, nullptr, "current", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr));
    earlier.UniteObject(nullptr, &earlierWnd);
    current.UniteObject(nullptr, &currentWnd);

    // The earlier manager has listed the collaborations before another
    // client made this one.
    EXPECT_EQ(earlier.GetColObj("OrderSync"), nullptr);
    IdlStubs::IEngine_var engine = idlorb::bindEngine(server);
    IdlStubs::IReposSession_var session = engine->IgetRepositorySession(kStateUser, kStatePassword);
    IdlStubs::IReposCollaboration_var made = session->IcreateCollaboration("OrderSync", "OrderTemplate");
    const int listed = simharness::callCount("IgetAllCollaborationNames");

    control()->notifyDomainState("OrderSync", "1.0.0", 1, IdlStubs::STATUS_ACTIVE, L"running", "");
    ASSERT_TRUE(pumpStateUntil([&] { return !earlierWnd.m_changes.empty(); }));
    pumpStateUntil([] { return false; }, 300);
    ASSERT_EQ(earlierWnd.m_changes.size(), 1u);
    EXPECT_EQ(earlierWnd.m_changes[0].kind, static_cast<WPARAM>(QVOBJ_COLLABORATION));
    EXPECT_EQ(earlierWnd.m_changes[0].name, "OrderSync");
    EXPECT_EQ(earlierWnd.m_changes[0].state,
              static_cast<int>(srvlink::UpdateObject::getQvState(IdlStubs::STATUS_ACTIVE)));
    EXPECT_EQ(simharness::callCount("IgetAllCollaborationNames"), listed + 1) << "the kind refreshed once";
    EXPECT_TRUE(currentWnd.m_changes.empty()) << "the current generation acted on a state notice";

    // Cached now: the next state needs no refresh; a state for a name the
    // server does not have is dropped after the one refresh.
    control()->notifyDomainState("OrderSync", "1.0.0", 1, IdlStubs::STATUS_INACTIVE, L"stopped", "");
    ASSERT_TRUE(pumpStateUntil([&] { return earlierWnd.m_changes.size() == 2; }));
    EXPECT_EQ(earlierWnd.m_changes[1].state,
              static_cast<int>(srvlink::UpdateObject::getQvState(IdlStubs::STATUS_INACTIVE)));
    EXPECT_EQ(simharness::callCount("IgetAllCollaborationNames"), listed + 1);
    control()->notifyDomainState("Nowhere", "1.0.0", 1, IdlStubs::STATUS_ACTIVE, L"running", "");
    ASSERT_TRUE(pumpStateUntil([&] { return simharness::callCount("IgetAllCollaborationNames") == listed + 2; }));
    pumpStateUntil([] { return false; }, 300);
    EXPECT_EQ(earlierWnd.m_changes.size(), 2u);
    EXPECT_EQ(boxes.GetCount(), boxesAtLogOn) << "a notice showed a box";

    current.StopAllThreads();
    earlier.Disconnect(false);
}

} // namespace
