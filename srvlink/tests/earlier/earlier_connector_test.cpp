// The earlier generation's connector properties against the simulated
// server: the standard properties come from the one standard file beside the
// data files (read validating, a property a condition names moved to the
// dependant list), a value the earlier rules refuse is not taken, what was
// edited is saved on the server and read back by another connector object,
// and a second save of the same connector keeps each property once.
#include "simharness.h"

#include <srvlink/crzconnector.h>
#include <srvlink/crzserver.h>
#include <srvlink/qvproperty.h>
#include <srvlink/srvlink2.h>

#include <afx/msgboxscript.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kUser = "designer";
constexpr const char* kPassword = "conn-pw";

using simharness::callCount;
using simharness::control;

// An installation under TMPDIR with the earlier fixture as its one standard
// file, where the earlier generation looks for it.
fs::path EarlierHome()
{
    const char* tmp = std::getenv("TMPDIR");
    return fs::path(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") / "srvlink-connector-home";
}

void UseEarlierInstallation()
{
    const fs::path home = EarlierHome();
    fs::create_directories(home / "bin" / "Data");
    fs::copy_file(fs::path(SRVLINK2_TEST_FIXTURES) / "connector/earlier/StdConnProps.xml",
                  home / "bin" / "Data" / "StdConnProps.xml", fs::copy_options::overwrite_existing);
    srvlink::HomeDirectory() = home.string().c_str();
    srvlink::QvProperty::LoadStandard();
}

srvlink::QvProperty* Find(srvlink::QvPropertyList& list, const char* name)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        if (srvlink::QvProperty* p = list.GetNext(pos); std::string(p->GetName()) == name)
            return p;
    return nullptr;
}

std::string Text(const CORBA::Any& a)
{
    const char* s = nullptr;
    if ((a >>= s) && s)
        return s;
    const CORBA::WChar* w = nullptr;
    if ((a >>= w) && w)
        return idlorb::toUtf8(w);
    return {};
}

// How often each name was given as the first argument of operation since the
// journal's index from.
std::map<std::string, int> FirstArguments(const char* operation, CORBA::ULong from)
{
    std::map<std::string, int> out;
    SimControl::CallSeq_var j = control()->journal();
    for (CORBA::ULong i = from; i < j->length(); ++i)
        if (std::string(j[i].operation.in()) == operation && j[i].args.length() > 0)
            ++out[Text(j[i].args[0])];
    return out;
}

CORBA::ULong JournalLength()
{
    return SimControl::CallSeq_var(control()->journal())->length();
}

class EarlierConnector : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseEarlierInstallation(); }
    static void TearDownTestSuite()
    {
        std::error_code ignored;
        fs::remove_all(EarlierHome(), ignored);
    }
    void SetUp() override
    {
        ASSERT_FALSE(srvlink::QvProperty::m_stdProperties.IsEmpty()) << "the standard file was not read";
        control()->reset();
        control()->setAccount(kUser, kPassword);
        m_server = std::make_unique<srvlink::CRZServer>(simharness::servers().serverName().c_str());
        ASSERT_EQ(m_server->connect(kUser, kPassword), 1);
    }
    void TearDown() override { m_server->disconnect(); }

    CMessageBoxScript m_boxes;
    std::unique_ptr<srvlink::CRZServer> m_server;
};

TEST_F(EarlierConnector, PropertiesAreReadEditedSavedAndReadBack)
{
    srvlink::CRZConnector c("OrderAdapter", m_server.get(), srvlink::RZ_STATE_NEW);
    srvlink::QvPropertyList& std = c.GetStandardProperties(0);
    ASSERT_NE(Find(std, "DeliveryTransport"), nullptr);
    EXPECT_EQ(std::string(Find(std, "DeliveryTransport")->GetValue()), "JMS") << "the standard file's default";

    // The earlier rules refuse a path in a text.
    srvlink::QvProperty* broker = Find(std, "jms.MessageBrokerName");
    ASSERT_NE(broker, nullptr);
    EXPECT_EQ(std::string(broker->GetValue()), "broker.main");
    EXPECT_EQ(broker->ValidateValue("brokers/main"), 0);
    EXPECT_EQ(broker->ValidateValue("broker.orders"), 1);
    c.SetStdProperty("jms.MessageBrokerName", "broker.orders");
    EXPECT_EQ(c.ValidateStdProperty("jms.MessageBrokerName", "broker.orders"), 1);
    auto* user = new srvlink::QvProperty("OrderQueue", "ORDERS.IN", srvlink::QV_TYPE_STRING, "agent restart");
    user->SetState(srvlink::QV_STATE_NEW);
    c.AddProperty(user);
    ASSERT_EQ(c.Save(), 1);
    EXPECT_EQ(m_boxes.GetCount(), 0);

    srvlink::CRZConnector back("OrderAdapter", m_server.get(), srvlink::RZ_STATE_BOUND);
    srvlink::QvPropertyList& stored = back.GetStandardProperties(0);
    ASSERT_NE(Find(stored, "jms.MessageBrokerName"), nullptr);
    EXPECT_EQ(std::string(Find(stored, "jms.MessageBrokerName")->GetValue()), "broker.orders");
    EXPECT_EQ(std::string(Find(stored, "DeliveryTransport")->GetValue()), "JMS");
    ASSERT_NE(back.GetAppProperty("OrderQueue"), nullptr);
    EXPECT_EQ(std::string(back.GetAppProperty("OrderQueue")->GetValue()), "ORDERS.IN");

    // Edited on the object that read it, and saved again.
    EXPECT_EQ(back.SetAppProperty("OrderQueue", "ORDERS.RETRY"), 1);
    ASSERT_EQ(back.Save(), 1);
    srvlink::CRZConnector again("OrderAdapter", m_server.get(), srvlink::RZ_STATE_BOUND);
    again.GetAppProperties(0);
    ASSERT_NE(again.GetAppProperty("OrderQueue"), nullptr);
    EXPECT_EQ(std::string(again.GetAppProperty("OrderQueue")->GetValue()), "ORDERS.RETRY");
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// The earlier file's dependants, grouped by condition, are shown and hidden
// by their controller's value.
TEST_F(EarlierConnector, DependantsGroupedByConditionFollowTheirController)
{
    srvlink::CRZConnector c("TransportAdapter", m_server.get(), srvlink::RZ_STATE_NEW);
    srvlink::QvPropertyList& std = c.GetStandardProperties(0);
    ASSERT_NE(Find(std, "jms.MessageBrokerName"), nullptr);
    ASSERT_NE(Find(std, "jms.NumConcurrentRequests"), nullptr);
    ASSERT_NE(Find(std, "PollFrequency"), nullptr);
    EXPECT_TRUE(Find(std, "jms.MessageBrokerName")->IsVisible());
    EXPECT_TRUE(Find(std, "jms.NumConcurrentRequests")->IsVisible());
    c.SetStdProperty("DeliveryTransport", "IDL");
    EXPECT_FALSE(Find(std, "jms.MessageBrokerName")->IsVisible());
    EXPECT_FALSE(Find(std, "jms.NumConcurrentRequests")->IsVisible());
    EXPECT_TRUE(Find(std, "PollFrequency")->IsVisible()) << "no condition names it";
    c.SetStdProperty("DeliveryTransport", "JMS");
    EXPECT_TRUE(Find(std, "jms.MessageBrokerName")->IsVisible());
    EXPECT_TRUE(Find(std, "jms.NumConcurrentRequests")->IsVisible());
}

// The standard file's properties: a property some condition names is a
// dependant, reached through the dependant list (also one the file listed
// before the condition named it), with the settings of its own element.
TEST_F(EarlierConnector, TheStandardFileSeparatesTheDependants)
{
    using srvlink::QvProperty;
    std::vector<std::string> standard;
    for (POSITION pos = QvProperty::m_stdProperties.GetHeadPosition(); pos != nullptr;)
        standard.emplace_back(QvProperty::m_stdProperties.GetNext(pos)->GetName());
    EXPECT_EQ(standard, (std::vector<std::string>{"DeliveryTransport", "PollFrequency", "TraceEnabled"}));
    for (const char* name : {"ConnectorTraceLevel", "jms.MessageBrokerName", "jms.NumConcurrentRequests"}) {
        SCOPED_TRACE(name);
        QvProperty* dependant = QvProperty::FindDependantProperty(name);
        ASSERT_NE(dependant, nullptr);
        EXPECT_EQ(QvProperty::FindStdProperty(name), dependant);
        EXPECT_EQ(dependant->IsDependant(), 1);
        EXPECT_EQ(QvProperty::m_stdProperties.Find(dependant), nullptr);
    }
    QvProperty* level = QvProperty::FindDependantProperty("ConnectorTraceLevel");
    EXPECT_EQ(level->GetType(), srvlink::QV_TYPE_INTEGER);
    EXPECT_EQ(level->GetValidValues().GetSize(), 6);
    EXPECT_EQ(level->IsChildOf("TraceEnabled"), QvProperty::FindStdProperty("TraceEnabled"));
    QvProperty* requests = QvProperty::FindDependantProperty("jms.NumConcurrentRequests");
    EXPECT_EQ(requests->GetType(), srvlink::QV_TYPE_INTEGER);
    EXPECT_EQ(std::string(requests->GetUpdateMethod()), "component restart");
    EXPECT_EQ(std::string(requests->GetValue()), "4") << "its own element's default comes after the condition's";
    QvProperty* transport = QvProperty::FindStdProperty("DeliveryTransport");
    EXPECT_EQ(std::string(transport->GetValueLabel()), "Transport");
    EXPECT_EQ(transport->IsRequired(), 1);
    EXPECT_EQ(transport->GetDependencies().GetCount(), 1);
    // A property built by name takes the standard one's description.
    QvProperty built("jms.MessageBrokerName", "", srvlink::QV_TYPE_STRING, "", 1);
    EXPECT_EQ(std::string(built.GetDescription()), "Name of the message broker");
    EXPECT_EQ(QvProperty::IsStandard(&built), 1);
}

// A dependant the standard file listed before its controller is shown and
// hidden on the connector by the controller's value, and saved while shown.
TEST_F(EarlierConnector, ADependantListedFirstFollowsItsController)
{
    srvlink::CRZConnector c("TraceAdapter", m_server.get(), srvlink::RZ_STATE_NEW);
    srvlink::QvPropertyList& std = c.GetStandardProperties(0);
    srvlink::QvProperty* level = Find(std, "ConnectorTraceLevel");
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->IsVisible()) << "tracing is off by default";
    EXPECT_EQ(level->IsChildOf("TraceEnabled"), Find(std, "TraceEnabled"));
    EXPECT_EQ(c.SetStdProperty("TraceEnabled", "true"), 1);
    EXPECT_TRUE(level->IsVisible());
    c.SetStdProperty("ConnectorTraceLevel", "4");
    EXPECT_EQ(c.ValidateStdProperty("ConnectorTraceLevel", "x"), 0) << "an Integer";
    ASSERT_EQ(c.Save(), 1);
    srvlink::CRZConnector back("TraceAdapter", m_server.get(), srvlink::RZ_STATE_BOUND);
    srvlink::QvPropertyList& stored = back.GetStandardProperties(0);
    ASSERT_NE(Find(stored, "ConnectorTraceLevel"), nullptr);
    EXPECT_EQ(std::string(Find(stored, "ConnectorTraceLevel")->GetValue()), "4");
    EXPECT_TRUE(Find(stored, "ConnectorTraceLevel")->IsVisible());
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(EarlierConnector, ASecondSaveKeepsEachPropertyOnce)
{
    srvlink::CRZConnector c("InvoiceAdapter", m_server.get(), srvlink::RZ_STATE_NEW);
    auto* user = new srvlink::QvProperty("InvoiceQueue", "INV.IN", srvlink::QV_TYPE_STRING, "agent restart");
    user->SetState(srvlink::QV_STATE_NEW);
    c.AddProperty(user);
    const CORBA::ULong first = JournalLength();
    ASSERT_EQ(c.Save(), 1);
    const std::map<std::string, int> added = FirstArguments("IaddAttribute", first);
    ASSERT_EQ(added.count("InvoiceQueue"), 1u);
    for (const auto& [name, times] : added)
        EXPECT_EQ(times, 1) << name;

    // Nothing new: the second save adds no property a second time.
    const CORBA::ULong second = JournalLength();
    ASSERT_EQ(c.Save(), 1);
    for (const auto& [name, times] : FirstArguments("IaddAttribute", second))
        EXPECT_EQ(times, 1) << name;
    EXPECT_EQ(FirstArguments("IaddAttribute", second).count("InvoiceQueue"), 0u);

    // And the server holds each once.
    srvlink::CRZConnector back("InvoiceAdapter", m_server.get(), srvlink::RZ_STATE_BOUND);
    int queues = 0;
    srvlink::QvPropertyList& apps = back.GetAppProperties(0);
    for (POSITION pos = apps.GetHeadPosition(); pos != nullptr;)
        if (std::string(apps.GetNext(pos)->GetName()) == "InvoiceQueue")
            ++queues;
    EXPECT_EQ(queues, 1);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

} // namespace
