// The console bridge against the stand-in console (sysdesktestutil.h).
#include "sysdesktestutil.h"

#include <gtest/gtest.h>

using namespace srvlink2;
using namespace sysdesktest;

namespace {

TEST_F(SysdeskBridgeTest, StartUpTakesTheConsolesTypeCodesAndNamesTheTool)
{
    EXPECT_EQ(ztSysdesk::OBJECTTYPE_MAP, 1);
    EXPECT_EQ(ztSysdesk::OBJECTTYPE_COLLAB_TEMPLATE, 2);
    EXPECT_EQ(ztSysdesk::OBJECTTYPE_BO, 3);
    EXPECT_EQ(ztSysdesk::OBJECTTYPE_CONNECTOR, 4);
    EXPECT_EQ(ztSysdesk::OBJECTTYPE_GLOBALRELATIONSHIP, 8);
    EXPECT_EQ(std::string(ztSysdesk::getName()), "Bridgetest_" + Pid());
    EXPECT_TRUE(ztSysdesk::isConnected());

    // A second start keeps the VM and renames the tool.
    JavaVM* vm = ztSysdesk::GetJavaVM();
    EXPECT_EQ(FailureOf([] { ztSysdesk::init("Boshaper"); }), "");
    EXPECT_EQ(ztSysdesk::GetJavaVM(), vm);
    EXPECT_EQ(std::string(ztSysdesk::getName()), "Boshaper_" + Pid());

    // An option over the limit fails loudly instead of being cut.
    const CString longPath(std::string(600, 'x').c_str());
    const std::string failure = FailureOf([&] { ztSysdesk::init("Bridgetest", "policy", longPath, "."); });
    EXPECT_EQ(failure.rfind("Creating JVM Failed! Option longer than 511 characters", 0), 0u) << failure;
    EXPECT_EQ(FailureOf([] { ztSysdesk::init("Bridgetest"); }), "");
}

TEST_F(SysdeskBridgeTest, ListsTheConsolesProjectsAndTheirObjects)
{
    int count = -1;
    CString* projects = ztSysdesk::listProjects(&count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(std::string(projects[0]), "Billing");
    EXPECT_EQ(std::string(projects[1]), "Orders");
    ztSysdesk::free(projects, count);

    ZTObject* maps = ztSysdesk::listMaps("Orders", &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(std::string(maps[0].getName()), "OrderToInvoice");
    EXPECT_EQ(std::string(maps[0].getLocation()), (s_root / "Orders/maps/OrderToInvoice.xml").string());
    EXPECT_EQ(std::string(maps[1].getName()), "Refund");
    delete[] maps;

    // A project without maps lists none; an object without a file has no location.
    delete[] ztSysdesk::listMaps("Billing", &count);
    EXPECT_EQ(count, 0);
    ZTObject* connectors = ztSysdesk::listConnectors("Billing", &count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(std::string(connectors[0].getName()), "Archive");
    EXPECT_TRUE(connectors[0].getLocation().IsEmpty());
    delete[] connectors;

    CString* names = ztSysdesk::listBONames("Orders", &count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(std::string(names[0]), "Customer");
    ztSysdesk::free(names, count);
    EXPECT_EQ(std::string(ztSysdesk::getObjectLocation("Orders", "Ledger", ztSysdesk::OBJECTTYPE_CONNECTOR)),
              (s_root / "Orders/connectors/Ledger.cfg").string());
}

TEST_F(SysdeskBridgeTest, ReadsADefinitionsAttributesAndVerbs)
{
    int count = -1;
    std::unique_ptr<ZTBusObjAttrData[]> attrs(ztSysdesk::listAttrs("Orders", "Customer", &count));
    ASSERT_EQ(count, 4);
    const ZTBusObjAttrData& id = attrs[0];
    EXPECT_EQ(id.nPos, 0);
    EXPECT_EQ(std::string(*id.strName), "CustomerId");
    EXPECT_EQ(std::string(*id.strType), "String");
    EXPECT_EQ(std::string(*id.strMaxLength), "10");
    EXPECT_EQ(std::string(*id.strAppInfo), "id=CUST_ID");
    EXPECT_EQ(std::string(*id.strComments), "the key");
    EXPECT_FALSE(id.strDefaultValue.has_value());
    EXPECT_TRUE(id.bKey && id.bRequired && id.bSimpleType);
    EXPECT_FALSE(id.bForeignKey);
    // Positions the console leaves at -1 take the index in the list.
    const ZTBusObjAttrData& address = attrs[2];
    EXPECT_EQ(address.nPos, 2);
    EXPECT_EQ(std::string(*address.strTypeVersion), "1.0.0");
    EXPECT_EQ(std::string(*address.strCardinality), "n");
    EXPECT_EQ(std::string(*address.strRelationship), "Containment");
    EXPECT_FALSE(address.bSimpleType);
    EXPECT_EQ(attrs[3].nPos, 3);
    EXPECT_TRUE(attrs[3].bForeignKey);
    EXPECT_EQ(std::string(*attrs[3].strDefaultValue), "5");

    std::unique_ptr<ZTBusObjVerbData[]> verbs(ztSysdesk::listVerbs("Orders", "Customer", &count));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(std::string(*verbs[0].strScenario), "NewCustomer");
    EXPECT_EQ(std::string(*verbs[1].strName), "Delete");
    EXPECT_FALSE(verbs[1].strScenario.has_value());
    EXPECT_FALSE(verbs[1].strAppInfo.has_value());
    EXPECT_TRUE(verbs[1].bSubscribedEvents);
    EXPECT_EQ(std::string(ztSysdesk::getAppSpecificInfo("Orders", "Customer")), "table=CUSTOMER");
}

TEST_F(SysdeskBridgeTest, AJavaExceptionArrivesWithItsTextAndLeavesNothingPending)
{
    EXPECT_EQ(FailureOf([] {
                  int count = 0;
                  delete[] ztSysdesk::listMaps("Nowhere", &count);
              }),
              "java.lang.IllegalArgumentException: no project named 'Nowhere'");
    int count = 0;
    EXPECT_EQ(FailureOf([&] { delete[] ztSysdesk::listAttrs("Orders", "Ghost", &count); }),
              "java.lang.IllegalArgumentException: no business object named 'Ghost'");
    EXPECT_EQ(count, 0);
    ztSysdesk::free(ztSysdesk::listProjects(&count), count);
    EXPECT_EQ(count, 2);
}

TEST_F(SysdeskBridgeTest, PassesArgumentsAsTheConsoleExpectsThem)
{
    struct Case {
        int kind;
        const char* expected;
    } cases[] = {{7, "// The console could not read this activity as a code unit (collaboration template code).\n"},
                 {3, "// The console could not read this activity as a code unit (map code).\n"},
                 {0, "// The console could not read this activity as a code unit (map code).\n"}};
    for (const Case& c : cases)
        EXPECT_EQ(std::string(ztSysdesk::translateToJava("code", c.kind)), c.expected) << c.kind;

    // Two empty lists arrive as two empty arrays: the project's maps without
    // variables match them; a source type none of them has matches nothing.
    int count = -1;
    CStringArray none;
    CString* signature = ztSysdesk::getMapsWithSignature("Orders", none, none, &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(std::string(signature[0]), "OrderToInvoice");
    EXPECT_EQ(std::string(signature[1]), "Refund");
    ztSysdesk::free(signature, count);
    CStringArray customer;
    customer.Add("Customer");
    signature = ztSysdesk::getMapsWithSignature("Orders", customer, none, &count);
    EXPECT_EQ(count, 0);
    ztSysdesk::free(signature, count);
    EXPECT_EQ(ztSysdesk::getAssociatedMaps("Orders", "Customer", none), nullptr);
    CStringArray bos;
    bos.Add("Customer");
    std::unique_ptr<CStringArray> maps(ztSysdesk::getAssociatedMaps("Orders", "Customer", bos));
    ASSERT_NE(maps, nullptr);
    EXPECT_EQ(std::string((*maps)[0]), "Customer");

    ztSysdesk::objectModified("Orders", "Refund", ztSysdesk::OBJECTTYPE_MAP);
    const std::string journal = s_console->Command("journal");
    EXPECT_NE(journal.find("objectModified Bridgetest_" + Pid() + " Orders Refund 1"), std::string::npos) << journal;
}

TEST_F(SysdeskBridgeTest, ANoticeFromTheConsoleReachesTheNoticeHandler)
{
    std::size_t before = 0;
    {
        std::lock_guard<std::mutex> lock(s_notices.mutex);
        before = s_notices.notices.size();
    }
    EXPECT_EQ(s_console->Command("notify M Orders Refund 1"), "NOTIFIED 1");
    ASSERT_TRUE(s_notices.WaitFor(before + 1));
    std::lock_guard<std::mutex> lock(s_notices.mutex);
    EXPECT_EQ(s_notices.notices[before].first, TestWindow());
    EXPECT_EQ(s_notices.notices[before].second, ":M -jOrders -oRefund -t1");
}

TEST_F(SysdeskBridgeTest, SettingsLiveUnderTheConnectionKey)
{
    EXPECT_TRUE(ztSysdesk::GetSysdeskSetting("NoSuchValue").IsEmpty());
    ASSERT_TRUE(ztSysdesk::SetSysdeskSetting("Probe", "42"));
    EXPECT_EQ(std::string(ztSysdesk::GetSysdeskSetting("Probe")), "42");
}

// A window registration exports this tool's designer to the console; ending
// the link takes it back (while exported, the VM's remote-call threads keep
// DestroyJavaVM waiting at the program's end), and a new registration
// exports it again.
TEST_F(SysdeskBridgeTest, EndingTheLinkTakesBackTheDesignerTheWindowRegistrationExported)
{
    EXPECT_EQ(s_console->Command("notify M Orders Refund 1"), "NOTIFIED 1");
    ztSysdesk::disconnect();
    EXPECT_EQ(s_console->Command("notify M Orders Refund 1"), "NOTIFIED 0");

    std::size_t before = 0;
    {
        std::lock_guard<std::mutex> lock(s_notices.mutex);
        before = s_notices.notices.size();
    }
    EXPECT_EQ(FailureOf([] { ztSysdesk::registerCallback(); }), "");
    EXPECT_EQ(s_console->Command("notify A Orders Refund 1"), "NOTIFIED 1");
    ASSERT_TRUE(s_notices.WaitFor(before + 1));
    std::lock_guard<std::mutex> lock(s_notices.mutex);
    EXPECT_EQ(s_notices.notices.back().second, ":A -jOrders -oRefund -t1");
}

// Last: stops the console and starts it again on the same port.
TEST_F(SysdeskBridgeTest, WithTheConsoleDownCallsFailAfterOneReconnectWhichRegistersTheWindowAgain)
{
    const int port = s_console->port();
    s_console->Stop();
    EXPECT_FALSE(ztSysdesk::isConnected());

    ztSysdesk::setDebug(true);
    testing::internal::CaptureStdout();
    const std::string failure = FailureOf([] {
        int count = 0;
        ztSysdesk::listProjects(&count);
    });
    const std::string trace = testing::internal::GetCapturedStdout();
    ztSysdesk::setDebug(false);
    EXPECT_EQ(failure, "Connection to Sysdesk failed.. please check if Sysdesk is up & running");
    std::size_t reconnects = 0;
    for (std::size_t at = trace.find("[ztSysdesk.connect()]"); at != std::string::npos;
         at = trace.find("[ztSysdesk.connect()]", at + 1))
        ++reconnects;
    EXPECT_EQ(reconnects, 1u) << trace;

    ASSERT_TRUE(s_console->Start(s_root, port));
    EXPECT_EQ(s_console->Command("registrations").rfind("REGISTERED 0 ", 0), 0u);
    int count = 0;
    EXPECT_EQ(FailureOf([&] { ztSysdesk::free(ztSysdesk::listProjects(&count), count); }), "");
    EXPECT_EQ(count, 2);
    const std::string registrations = s_console->Command("registrations");
    EXPECT_EQ(registrations.rfind("REGISTERED 1 ", 0), 0u) << registrations;
    EXPECT_NE(registrations.find("Bridgetest_" + Pid()), std::string::npos) << registrations;
    EXPECT_TRUE(ztSysdesk::isConnected());
}

} // namespace
