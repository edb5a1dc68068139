// The data managers against the stand-in console through the console bridge:
// a project's definitions listed by the console, and the console's notices
// reaching a tool's window through the default data manager's update worker.
#include "recordingwnd.h"

#include "callbacktestutil.h"
#include "sysdesktestutil.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>

#include <afx/cwnd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using srvlink2test::CRecordingWnd;

using namespace srvlink2;
using namespace sysdesktest;

// A tool window that records the data manager's object messages.

// The tool starts the bridge and logs on through the data manager, which
// registers its own notice window and takes the console's notices.
class ConsoleDataManagerTest : public ConsoleTest {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(StartTestConsole(ConsoleProjects(), s_root, s_console));
        EXPECT_EQ(FailureOf([] { InitTestVm(); }), "");
        ASSERT_EQ(CDataManager::LogToSysdesk(), 1) << CDataManager::GetLastErrorMsg().GetString();
    }

    static void TearDownTestSuite()
    {
        CDataManager::InitInstance()->StopAllThreads();
        ConsoleTest::TearDownTestSuite();
    }
};

TEST_F(ConsoleDataManagerTest, AProjectListsTheConsolesDefinitionsWithTheirAttributesAndVerbs)
{
    EXPECT_TRUE(ztSysdesk::IsStarted());
    EXPECT_EQ(CDataManager::IsConnected(), 1);
    CDataManager* orders = CDataManager::InitInstance("Orders");
    ASSERT_NE(orders, nullptr);

    CStringList* names = orders->RefreshBONames(1);
    ASSERT_EQ(names->GetCount(), 1);
    EXPECT_EQ(std::string(names->GetHead()), "Customer");
    std::unique_ptr<CStringArray> retrieved(orders->RetrieveObjectNames(static_cast<_E_QvObjType>(17)));
    ASSERT_EQ(retrieved->GetSize(), 1);
    EXPECT_EQ(std::string((*retrieved)[0]), "Customer");

    CRZBusObjDef* customer = orders->GetBO("Customer", 0, 1);
    ASSERT_NE(customer, nullptr);
    CBODefAttrArray* attrs = customer->GetAttrs(0);
    ASSERT_EQ(attrs->GetSize(), 4);
    const CBODefAttr* id = (*attrs)[0];
    EXPECT_EQ(std::string(const_cast<CBODefAttr*>(id)->name(RZ_NAME_FORM)), "CustomerId");
    EXPECT_EQ(id->m_nPosition, 0);
    EXPECT_EQ(std::string(id->m_strType), "String");
    EXPECT_EQ(std::string(id->m_strMaxLength), "10");
    EXPECT_EQ(std::string(id->m_strAppInfo), "id=CUST_ID");
    EXPECT_EQ(std::string(id->m_strComments), "the key");
    EXPECT_TRUE(id->m_strDefault.IsEmpty()); // null in the console
    EXPECT_EQ(id->m_bKey + id->m_bRequired + id->m_bSimpleType, 3);
    EXPECT_EQ(id->m_bForeignKey, 0);
    const CBODefAttr* address = (*attrs)[2];
    EXPECT_EQ(address->m_nPosition, 2); // -1 in the console: its index
    EXPECT_EQ(std::string(address->m_strTypeVersion), "1.0.0");
    EXPECT_EQ(std::string(address->m_strCardinality), "n");
    EXPECT_EQ(std::string(address->m_strRelationship), "Containment");
    EXPECT_EQ(address->m_bSimpleType, 0);
    EXPECT_EQ((*attrs)[3]->m_bForeignKey, 1);
    EXPECT_EQ(std::string((*attrs)[3]->m_strDefault), "5");

    CBODefVerbArray* verbs = customer->GetVerbs(0);
    ASSERT_EQ(verbs->GetSize(), 2);
    EXPECT_EQ(std::string((*verbs)[0]->GetScenario()), "NewCustomer");
    EXPECT_EQ(std::string((*verbs)[1]->name(RZ_NAME_FORM)), "Delete");
    EXPECT_TRUE((*verbs)[1]->GetScenario().IsEmpty());
    EXPECT_EQ((*verbs)[1]->IsSubscribesEvents(), 1);
    EXPECT_EQ(std::string(customer->GetAppInfo()), "table=CUSTOMER");
}

TEST_F(ConsoleDataManagerTest, AConsoleNoticeReachesTheRegisteredWindowThroughTheWorker)
{
    CDataManager* manager = CDataManager::InitInstance();
    ASSERT_TRUE(manager->IsWorkerRunning());
    // The console knows the default data manager's notice window.
    EXPECT_TRUE(::IsWindow(manager->GetNoticeWindow()));
    CRecordingWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "tool", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr));
    manager->UniteObject(nullptr, &window);

    const std::string type = std::to_string(ztSysdesk::OBJECTTYPE_BO);
    ASSERT_EQ(s_console->Command("notify M Orders Customer " + type), "NOTIFIED 1");
    ASSERT_TRUE(cbtest::pumpUntil([&] { return !window.received.empty(); }));
    cbtest::pumpUntil([] { return false; }, 200);
    ASSERT_EQ(window.received.size(), 1u);
    EXPECT_EQ(window.received[0].message, WM_DM_UPDATEOBJECT);
    EXPECT_EQ(window.received[0].kind, 17u);
    EXPECT_EQ(window.received[0].name, "Customer");
    EXPECT_EQ(window.received[0].thread, std::this_thread::get_id()) << "handled on the windows' thread";

    manager->DisbandObject(nullptr, &window);
}

// Last: with the bridge started, the data managers' connection test is the
// console's.
TEST_F(ConsoleDataManagerTest, WithTheConsoleGoneTheDataManagersAreNotConnected)
{
    ASSERT_EQ(CDataManager::IsConnected(), 1);
    s_console->Stop();
    EXPECT_EQ(CDataManager::IsConnected(), 0);
}

} // namespace
