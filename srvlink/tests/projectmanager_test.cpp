// The project managers' registry and their arrow operator, with the
// project list coming from the stand-in console (sysdesktestutil.h).
#include "sysdesktestutil.h"

#include <srvlink2/cprojectmanager.h>

#include <gtest/gtest.h>

using namespace srvlink2;
using namespace sysdesktest;

namespace {

using ProjectManagerTest = SysdeskBridgeTest;

TEST_F(ProjectManagerTest, OneManagerPerExactNameLoadedWhenMade)
{
    CProjectManager& orders = CProjectManager::InitInstance("Orders");
    EXPECT_EQ(&CProjectManager::InitInstance("Orders"), &orders);
    EXPECT_EQ(orders.GetRefreshCount(), 1);
    EXPECT_EQ(std::string(orders.GetCurrentProjectName()), "Orders");

    // Names are compared exactly; a name the console does not list still gets one.
    CProjectManager& lower = CProjectManager::InitInstance("orders");
    EXPECT_NE(&lower, &orders);
    CProjectManager& unlisted = CProjectManager::InitInstance("NotAtTheConsole");
    EXPECT_NE(&unlisted, &CProjectManager::Null);
    delete &lower;
    delete &unlisted;
    delete &orders;
}

TEST_F(ProjectManagerTest, ADeletedManagerLeavesTheRegistry)
{
    CProjectManager* first = &CProjectManager::InitInstance("Billing");
    first->Refresh(); // a second load tells it from a new manager
    ASSERT_EQ(first->GetRefreshCount(), 2);
    delete first;
    void* entry = nullptr;
    EXPECT_FALSE(CProjectManager::m_mapDMs.Lookup("Billing", entry));
    CProjectManager& second = CProjectManager::InitInstance("Billing");
    EXPECT_EQ(second.GetRefreshCount(), 1);
    delete &second;
}

TEST_F(ProjectManagerTest, TheArrowOperatorSwitchesTheDefaultManagersProject)
{
    CProjectManager& orders = CProjectManager::InitInstance("Orders");
    CProjectManager& billing = CProjectManager::InitInstance("Billing");
    CDataManager* defaultManager = CDataManager::InitInstance();
    const int defaultRefreshes = defaultManager->GetRefreshCount();

    EXPECT_EQ(orders.operator->(), &orders);
    EXPECT_EQ(std::string(defaultManager->GetCurrentProjectName()), "Orders");
    EXPECT_EQ(billing.operator->(), &billing);
    EXPECT_EQ(std::string(defaultManager->GetCurrentProjectName()), "Billing");
    EXPECT_EQ(orders->GetCurrentProjectName(), CString("Orders"));
    EXPECT_EQ(std::string(defaultManager->GetCurrentProjectName()), "Orders");
    EXPECT_EQ(defaultManager->GetRefreshCount(), defaultRefreshes); // switching never reloads

    // Assignment redirects the target.
    EXPECT_EQ(orders = billing, &billing);
    EXPECT_EQ(orders.operator->(), &billing);
    delete &orders;
    delete &billing;
}

} // namespace
