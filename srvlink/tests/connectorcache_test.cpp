// The data manager's connector cache: the stand-in console's connectors
// listed with their locations (listings only add), documents made for new
// connectors and handed in, forgotten and released; connectors created in
// the simulated server's repository with their queues, supported business
// objects and properties, also as copies of a document that stays cached.
#include "propertymodeltestutil.h"
#include "simharness.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/consolelink.h>
#include <srvlink2/crzconnectorxml.h>
#include <srvlink2/crzserver.h>

#include <testsupport/consoletest.h>

#include <afx/msgboxscript.h>
#include <idlorb/wire.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace srvlink2;
using namespace testsupport;
using simharness::faultOf;

std::vector<std::string> namesOf(const CStringList* list)
{
    std::vector<std::string> out;
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos != nullptr;)
        out.emplace_back(list->GetNext(pos).GetString());
    return out;
}

// --- Against the stand-in console. ---

class ConnectorConsoleTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ASSERT_NE(s_console, nullptr);
        for (const char* project : {"Orders", "Billing"})
            RestoreProject(project);
        ASSERT_EQ(s_console->Command("forget"), "FORGOTTEN");
        m_previousProbe = CDataManager::SetConnectionProbe(nullptr);
        m_previousConsole = SetConsole(nullptr);
        m_manager.SetCurrentProjectName("Orders", false);
    }

    void TearDown() override
    {
        m_manager.ReleaseDefs();
        SetConsole(m_previousConsole);
        CDataManager::SetConnectionProbe(m_previousProbe);
    }

    static std::string connectorFile(const char* name) { return (s_root / "Orders/connectors" / name).string(); }

    CMultiDataManager m_manager;
    std::function<bool()> m_previousProbe;
    ConsoleLink* m_previousConsole = nullptr;
    CMessageBoxScript m_boxes;
};

TEST_F(ConnectorConsoleTest, TheConsolesConnectorsAreListedWithTheirLocationsAndListingsOnlyAdd)
{
    EXPECT_EQ(namesOf(m_manager.RefreshConnectors(0)), std::vector<std::string>{"Ledger"});
    CRZConnectorXML* ledger = m_manager.GetConnectorXML("Ledger");
    ASSERT_NE(ledger, nullptr);
    EXPECT_EQ(std::string(ledger->GetLocation()), connectorFile("Ledger.cfg"));
    EXPECT_EQ(ledger->GetConnectorName(), "Ledger");
    EXPECT_TRUE(ledger->GetAppTemplatePath().IsEmpty());
    EXPECT_EQ(ledger->GetBrokerType(), HBX_BROKER);
    EXPECT_NE(ledger->GetState() & RZ_STATE_BOUND, 0u);
    EXPECT_STREQ(ledger->GetParentProject(), ""); // GetConnectorXML sets nothing
    EXPECT_EQ(m_manager.GetConnectors(0)->GetCount(), 1);
    EXPECT_EQ(m_manager.GetConnectorXML("ledger"), nullptr); // names are compared exactly
    EXPECT_EQ(consoleCalls("listConnectors Orders"), 1);

    // A new connector appears and the listed one goes: a forced listing adds
    // the new name and keeps the cached document.
    std::ofstream(connectorFile("Shipping.cfg")) << "[connector]\n";
    fs::remove(connectorFile("Ledger.cfg"));
    EXPECT_EQ(namesOf(m_manager.RefreshConnectors(0)), std::vector<std::string>{"Ledger"});
    EXPECT_EQ(consoleCalls("listConnectors Orders"), 1);
    EXPECT_EQ(namesOf(m_manager.RefreshConnectors(1)), (std::vector<std::string>{"Ledger", "Shipping"}));
    EXPECT_EQ(m_manager.GetConnectorXML("Ledger"), ledger);
    EXPECT_EQ(std::string(m_manager.GetConnectorXML("Shipping")->GetLocation()), connectorFile("Shipping.cfg"));

    // Clearing the flag lists again and loses no document.
    m_manager.clear_cache_connectors();
    EXPECT_EQ(m_manager.GetConnectorXML("Ledger"), ledger);
    EXPECT_EQ(consoleCalls("listConnectors Orders"), 3);

    // GetConnector names the document after its project and key every time;
    // the lookup by kind reaches it.
    ledger->name("Renamed");
    EXPECT_EQ(m_manager.GetConnector("Ledger"), ledger);
    EXPECT_STREQ(ledger->GetParentProject(), "Orders");
    EXPECT_EQ(ledger->name(RZ_NAME_FORM), "Ledger");
    EXPECT_EQ(m_manager.GetObjectA(static_cast<_E_QvObjType>(20), "Shipping", 0),
              m_manager.GetConnectorXML("Shipping"));

    // A connector the console gives no location has none.
    CMultiDataManager billing;
    billing.SetCurrentProjectName("Billing", false);
    ASSERT_NE(billing.GetConnectorXML("Archive"), nullptr);
    EXPECT_TRUE(billing.GetConnectorXML("Archive")->GetLocation().IsEmpty());
    billing.ReleaseDefs();
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(ConnectorConsoleTest, NewHandedInAndForgottenDocuments)
{
    CRZConnectorXML* fresh = m_manager.NewRZConnectorXML("Fresh", "FreshTemplate");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(std::string(fresh->GetLocation()), connectorFile("Fresh.xml"));
    EXPECT_EQ(fresh->GetAppTemplatePath(), "FreshTemplate");
    EXPECT_FALSE(fs::exists(connectorFile("Fresh.xml"))); // the caller saves it
    EXPECT_EQ(consoleCalls("objectNew"), 0);
    // A cached name gives the cached document, its template untouched.
    EXPECT_EQ(m_manager.NewRZConnectorXML("Fresh", "Other"), fresh);
    EXPECT_EQ(fresh->GetAppTemplatePath(), "FreshTemplate");

    // Handing in: null and a cached name are refused and the document stays
    // the caller's; a new name is taken with its location and state bit 2.
    EXPECT_FALSE(m_manager.SetRZConnectorXML(nullptr));
    auto twin = std::make_unique<CRZConnectorXML>("Fresh", "", HBX_BROKER, 0);
    EXPECT_FALSE(m_manager.SetRZConnectorXML(twin.get()));
    EXPECT_TRUE(twin->GetLocation().IsEmpty());
    EXPECT_EQ(m_manager.GetConnectorXML("Fresh"), fresh);
    auto handed = std::make_unique<CRZConnectorXML>("Handed", "", HBX_BROKER, RZ_STATE_NEW);
    ASSERT_TRUE(m_manager.SetRZConnectorXML(handed.get()));
    CRZConnectorXML* cached = handed.release();
    EXPECT_EQ(cached->GetState() & (RZ_STATE_NEW | RZ_STATE_BOUND), RZ_STATE_NEW | RZ_STATE_BOUND);
    EXPECT_EQ(std::string(cached->GetLocation()), connectorFile("Handed.xml"));
    // (The look-up of Fresh above made the first listing.)
    EXPECT_EQ(namesOf(m_manager.RefreshConnectors(0)), (std::vector<std::string>{"Fresh", "Ledger", "Handed"}));

    // Forgetting without deleting leaves the document to the caller; an
    // unknown name is done already.
    EXPECT_EQ(m_manager.DeleteConnectorXML("Handed", false), TRUE);
    std::unique_ptr<CRZConnectorXML> kept(cached);
    EXPECT_EQ(kept->GetConnectorName(), "Handed");
    EXPECT_EQ(m_manager.GetConnectorXML("Handed"), nullptr);
    EXPECT_EQ(m_manager.DeleteConnectorXML("Ghost", true), TRUE);
    EXPECT_EQ(m_manager.DeleteConnector("Fresh", 1), TRUE);
    EXPECT_EQ(namesOf(m_manager.RefreshConnectors(0)), std::vector<std::string>{"Ledger"});

    // Released: the next look-up lists again, from an empty cache.
    m_manager.ReleaseDefs();
    EXPECT_EQ(m_manager.GetConnectors(0)->GetCount(), 1);
    EXPECT_EQ(consoleCalls("listConnectors Orders"), 2);
}

TEST_F(ConnectorConsoleTest, WithoutTheConsoleNothingIsListedOrMade)
{
    m_manager.RefreshConnectors(0);
    CDataManager::SetConnectionProbe([] { return false; });
    EXPECT_EQ(namesOf(m_manager.RefreshConnectors(1)), std::vector<std::string>{"Ledger"});
    EXPECT_EQ(m_manager.NewRZConnectorXML("Fresh", ""), nullptr);
    EXPECT_EQ(m_manager.GetConnectorXML("Fresh"), nullptr);
    // A copy needs the console too.
    EXPECT_EQ(m_manager.AddConnector("Copy", m_manager.GetConnectorXML("Ledger"), nullptr), nullptr);
    CDataManager::SetConnectionProbe(nullptr);
    EXPECT_EQ(consoleCalls("listConnectors Orders"), 1);

    CMultiDataManager none; // no project: nothing is asked
    EXPECT_TRUE(none.RefreshConnectors(1)->IsEmpty());
    EXPECT_EQ(consoleCalls("listConnectors"), 1);
}

// --- Against the simulated server. ---

constexpr const char* kUser = "designer";
constexpr const char* kPassword = "c0nnect";

using simharness::control;

std::string text(const CORBA::Any& a)
{
    const char* s = nullptr;
    if ((a >>= s) && s)
        return s;
    const CORBA::WChar* w = nullptr;
    if ((a >>= w) && w)
        return idlorb::toUtf8(w);
    CORBA::Long n = 0;
    if (a >>= n)
        return std::to_string(n);
    CORBA::Boolean b = false;
    if (a >>= CORBA::Any::to_boolean(b))
        return b ? "true" : "false";
    return {};
}

// Every call of the journal as "operation(arg,arg...)", but for the session's
// listener registration, which its own thread makes at any time.
std::vector<std::string> calls()
{
    std::vector<std::string> out;
    SimControl::CallSeq_var j = control()->journal();
    for (CORBA::ULong i = 0; i < j->length(); ++i) {
        if (std::string(j[i].operation.in()).find("Listener") != std::string::npos)
            continue;
        std::string call = std::string(j[i].operation.in()) + "(";
        for (CORBA::ULong a = 0; a < j[i].args.length(); ++a)
            call += (a ? "," : "") + text(j[i].args[a]);
        out.push_back(call + ")");
    }
    return out;
}

// The calls from the first of operation on.
std::vector<std::string> callsFrom(const std::string& operation)
{
    std::vector<std::string> all = calls();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].rfind(operation + "(", 0) == 0)
            return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(i), all.end());
    return {};
}

// A console that gives no location and is connected.
class PlainConsole : public ConsoleLink {
public:
    bool isConnected() override { return true; }
    std::vector<ZTObject> listConnectors(const CString&) override { return {}; }
    CString getObjectLocation(const CString&, const CString&, long) override { return CString(); }
};

class ConnectorServerTest : public testing::Test {
protected:
    void SetUp() override
    {
        propertymodeltest::UseFixtureInstallation();
        control()->reset();
        control()->setAccount(kUser, kPassword);
        m_previousConsole = SetConsole(&m_console);
        m_previousProbe = CDataManager::SetConnectionProbe(nullptr);
        m_manager = std::make_unique<CMultiDataManager>();
        m_server =
            static_cast<CRZServer*>(m_manager->GetObjectA(QVOBJ_SERVER, simharness::servers().serverName().c_str(), 0));
        ASSERT_NE(m_server, nullptr);
        ASSERT_EQ(m_server->connect(kUser, kPassword), 1);
        m_manager->SetCurrentProjectName("Sales", false);
    }

    void TearDown() override
    {
        m_manager->ReleaseDefs();
        if (m_server != nullptr)
            m_server->disconnect();
        m_manager.reset();
        CDataManager::SetConnectionProbe(m_previousProbe);
        SetConsole(m_previousConsole);
    }

    // A document whose settings differ from a new document's: version,
    // transaction level, two supported business objects, a user property,
    // a transport that hides a dependant's own dependants, and a password.
    static std::unique_ptr<CRZConnectorXML> sourceDocument(const char* name)
    {
        auto doc = std::make_unique<CRZConnectorXML>(name, "", HBX_BROKER, RZ_STATE_BOUND);
        doc->version("5.1.0");
        doc->SetMaxTranLevel(3);
        doc->AddBO("Customer", 0);
        doc->AddBO("Order", 1);
        doc->SetStdProperty("DeliveryTransport", "IDL", true);
        auto* user = new QvProperty("UserQueue", "QUEUE.IN", QV_TYPE_STRING, "agent restart");
        EXPECT_TRUE(doc->AddUserProperty(user, nullptr, false));
        auto* secret = new QvProperty("UserSecret", "broker-secret", QV_TYPE_PASSWORD, "agent restart");
        EXPECT_TRUE(doc->AddUserProperty(secret, nullptr, false));
        return doc;
    }

    PlainConsole m_console;
    ConsoleLink* m_previousConsole = nullptr;
    std::function<bool()> m_previousProbe;
    std::unique_ptr<CMultiDataManager> m_manager;
    CRZServer* m_server = nullptr; // owned by m_manager
    CMessageBoxScript m_boxes;
};

TEST_F(ConnectorServerTest, AConnectorIsCreatedWithItsQueuesObjectsAndStoredProperties)
{
    std::unique_ptr<CRZConnectorXML> source = sourceDocument("Template");
    ASSERT_FALSE(source->GetStdProperty("PollQuantity")->IsVisible());
    CRZConnectorXML* created = m_manager->AddConnector("SAPConnector", "5.1.0", 3, source->GetSupportedBOs(),
                                                       source->GetStandardProperties(), source->GetAppProperties());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(m_boxes.GetCount(), 0);
    EXPECT_EQ(m_manager->GetConnectorXML("SAPConnector"), created);
    EXPECT_TRUE(created->GetLocation().IsEmpty());
    EXPECT_NE(created->GetState() & RZ_STATE_BOUND, 0u);

    const std::string server = simharness::servers().serverName();
    const std::vector<std::string> made = callsFrom("IcreateConnector");
    ASSERT_GE(made.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(made.begin(), made.begin() + 8),
              (std::vector<std::string>{
                  "IcreateConnector(SAPConnector)",
                  "_set_Iversion(5.1.0)",
                  "_set_ImaxTranLevelSupported(3)",
                  "_set_IlistenQueue(IC/" + server + "/SAPConnector)",
                  "_set_IsendQueue(AP/SAPConnector/" + server + ")",
                  "IaddSupportedSpec(Customer,true)",
                  "IaddSupportedSpec(Order,false)",
                  "IcreateEmptyProperty(AppEndConfInfo)",
              }));
    // The application properties first, then the standard ones stored.
    std::vector<std::string> attributes;
    for (const std::string& call : made)
        if (call.rfind("IaddAttribute(", 0) == 0)
            attributes.push_back(call);
    ASSERT_FALSE(attributes.empty());
    EXPECT_EQ(attributes.front(), "IaddAttribute(UserQueue,0,QUEUE.IN)");
    auto added = [&](const std::string& prefix) {
        for (const std::string& a : attributes)
            if (a.rfind(prefix, 0) == 0)
                return true;
        return false;
    };
    EXPECT_TRUE(added("IaddAttribute(DeliveryTransport,0,IDL)"));
    EXPECT_TRUE(added("IaddAttribute(DeliveryTransport,0,IDL)"));
    EXPECT_FALSE(added("IaddAttribute(PollQuantity,"));
    // A password goes as one, and the journal never holds its value.
    EXPECT_TRUE(added("IaddAttribute(UserSecret,8,)"));
    for (const std::string& call : made)
        EXPECT_EQ(call.find("broker-secret"), std::string::npos) << call;
    EXPECT_EQ(made.end()[-2], "IaddProperty()");
    EXPECT_EQ(made.back(), "Isave()");
}

TEST_F(ConnectorServerTest, ACopyCarriesTheSourcesSettingsAndLeavesTheCachedSource)
{
    auto owned = sourceDocument("Ledger");
    CRZConnectorXML* source = owned.get();
    ASSERT_TRUE(m_manager->SetRZConnectorXML(owned.release()));

    CMultiDataManager target;
    CRZServer* targetServer =
        static_cast<CRZServer*>(target.GetObjectA(QVOBJ_SERVER, simharness::servers().serverName().c_str(), 0));
    ASSERT_EQ(targetServer->connect(kUser, kPassword), 1);
    for (CDataManager* into : {static_cast<CDataManager*>(nullptr), static_cast<CDataManager*>(&target)}) {
        SCOPED_TRACE(into ? "into another manager" : "into this manager");
        const char* name = into ? "LedgerElsewhere" : "LedgerCopy";
        CRZConnectorXML* copy = m_manager->AddConnector(name, source, into);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, source);
        CDataManager& holder = into ? *into : *m_manager;
        EXPECT_EQ(holder.GetConnectorXML(name), copy);
        // The source is still cached, whole.
        EXPECT_EQ(m_manager->GetConnectorXML("Ledger"), source);
        EXPECT_EQ(source->GetSupportedBOs()->GetCount(), 2);
        EXPECT_EQ(source->GetAppProperties()->GetCount(), 2);

        const std::vector<std::string> made = callsFrom("IcreateConnector");
        ASSERT_GE(made.size(), 7u);
        EXPECT_EQ(made[0], std::string("IcreateConnector(") + name + ")");
        EXPECT_EQ(made[1], "_set_Iversion(5.1.0)");
        EXPECT_EQ(made[2], "_set_ImaxTranLevelSupported(3)");
        EXPECT_EQ(made[5], "IaddSupportedSpec(Customer,true)");
        EXPECT_EQ(made[6], "IaddSupportedSpec(Order,false)");
        EXPECT_NE(std::find(made.begin(), made.end(), "IaddAttribute(UserQueue,0,QUEUE.IN)"), made.end());
        control()->reset();
        control()->setAccount(kUser, kPassword);
    }
    EXPECT_EQ(m_manager->AddConnector("Nothing", nullptr, nullptr), nullptr);
    target.ReleaseDefs();
    targetServer->disconnect();
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// The standard template of the transport fixture installation in place of
// the suite's for one test: documents made meanwhile must go before it does.
class TransportTemplate {
public:
    TransportTemplate() : m_home(HomeDirectory())
    {
        m_saved.AddTail(&QvProperty::m_stdProperties);
        QvProperty::m_stdProperties.RemoveAll();
        HomeDirectory() = propertymodeltest::Fixture("transport_home").c_str();
        QvProperty::LoadStandard();
    }
    ~TransportTemplate()
    {
        QvProperty::DeleteProperties(QvProperty::m_stdProperties);
        QvProperty::m_stdProperties.AddTail(&m_saved);
        HomeDirectory() = m_home;
    }
    TransportTemplate(const TransportTemplate&) = delete;
    TransportTemplate& operator=(const TransportTemplate&) = delete;

private:
    CString m_home;
    QvPropertyList m_saved;
};

TEST_F(ConnectorServerTest, ACopyStoresTheHiddenDependantsOfItsTransport)
{
    TransportTemplate transportTemplate;
    ASSERT_NE(QvProperty::FindStdProperty("mq.QueueManager"), nullptr);
    struct Case {
        const char* transport;
        std::vector<std::string> stored;
        std::vector<std::string> left; // hidden and not stored
    } cases[] = {
        // The other transport's queue manager is hidden and not stored, nor
        // its channel, whose controller is the queue manager, not the
        // transport; the agent URL's hidden port is stored.
        {"TORNIX-JMS",
         {"DeliveryTransport,0,TORNIX-JMS", "jms.InputQueue,0,JMS.IN", "AgentPort,0,8080", "PollFrequency,0,10000"},
         {"mq.QueueManager,", "mq.Channel,"}},
        // Under any other transport the transport's hidden dependants are
        // stored too, with their values.
        {"MQ",
         {"DeliveryTransport,0,MQ", "mq.QueueManager,0,QM.MAIN", "mq.Channel,0,CHANNEL.1", "jms.InputQueue,0,JMS.IN",
          "AgentPort,0,8080"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transport);
        auto source = std::make_unique<CRZConnectorXML>("Queues", "", HBX_BROKER, RZ_STATE_BOUND);
        source->SetStdProperty("DeliveryTransport", c.transport, true);
        for (const char* name : {"jms.InputQueue", "mq.QueueManager"}) {
            QvProperty* p = source->GetStdProperty(name);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->IsChildOf("DeliveryTransport"), source->GetStdProperty("DeliveryTransport")) << name;
        }
        ASSERT_FALSE(source->GetStdProperty("AgentPort")->IsVisible());

        const CString name = CString("Queues_") + c.transport;
        ASSERT_NE(m_manager->AddConnector(name, source.get(), nullptr), nullptr);
        std::vector<std::string> attributes;
        for (const std::string& call : callsFrom("IcreateConnector"))
            if (call.rfind("IaddAttribute(", 0) == 0)
                attributes.push_back(call.substr(14, call.size() - 15));
        for (const std::string& stored : c.stored)
            EXPECT_NE(std::find(attributes.begin(), attributes.end(), stored), attributes.end()) << stored;
        for (const std::string& left : c.left)
            for (const std::string& a : attributes)
                EXPECT_NE(a.rfind(left, 0), 0u) << a;
        control()->reset();
        control()->setAccount(kUser, kPassword);
    }
    EXPECT_EQ(m_boxes.GetCount(), 0);
    // The cached documents are tied to this template.
    m_manager->ReleaseConnectors();
}

TEST_F(ConnectorServerTest, AFailedCreationIsReportedAndCachesNothing)
{
    struct Case {
        const char* operation;
        const char* fault;
        bool created; // an information only: the connector is cached
    } cases[] = {
        {"IcreateConnector", "IQvServerError", false},  {"_set_IlistenQueue", "COMM_FAILURE", false},
        {"IaddSupportedSpec", "IQvServerError", false}, {"Isave", "IZtServerException", false},
        {"IaddAttribute", "IZtServerInfo", true},
    };
    std::unique_ptr<CRZConnectorXML> source = sourceDocument("Template");
    int boxes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        const CString name = CString("Conn_") + c.operation;
        control()->setFault(c.operation, 0,
                            std::string(c.fault) == "IZtServerInfo" ? faultOf("IZtServerException", 1)
                                                                    : faultOf(c.fault));
        CRZConnectorXML* created = m_manager->AddConnector(name, "4.2.0", 2, source->GetSupportedBOs(),
                                                           source->GetStandardProperties(), source->GetAppProperties());
        control()->reset();
        control()->setAccount(kUser, kPassword);
        EXPECT_EQ(created != nullptr, c.created);
        EXPECT_EQ(m_manager->GetConnectorXML(name) != nullptr, c.created);
        ASSERT_EQ(m_boxes.GetCount(), ++boxes);
        if (!c.created) { // an information box names no command
            EXPECT_NE(std::string(m_boxes.GetBoxes().back().text).find("AddConnector"), std::string::npos)
                << m_boxes.GetBoxes().back().text;
        }
    }

    // A dead session creates nothing and shows nothing.
    m_server->disconnect();
    EXPECT_EQ(m_manager->AddConnector("Late", "4.2.0", 2, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(m_boxes.GetCount(), boxes);
}

} // namespace
