// The connector framework bridge: veneer, handler base, first fatal
// message, subscriptions, performance counters and the version check.
#include "aktestsupport.h"

#include <adapterkit/bohandlercpp.h>
#include <adapterkit/businessobject.h>
#include <adapterkit/busobjspecdirectory.h>
#include <adapterkit/connectorframeworkversion.h>
#include <adapterkit/genglobals.h>
#include <adapterkit/jtocppveneer.h>
#include <adapterkit/qvmsgformat.h>
#include <adapterkit/qvperfutil.h>
#include <adapterkit/returnstatusdescriptor.h>
#include <adapterkit/stringmessage.h>
#include <adapterkit/subscriptionhandlercpp.h>
#include <adapterkit/transactionbusinessobject.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {
// A handler that records the verbs it saw and plays a retrieved state.
class RecordingHandler final : public BOHandlerCPP {
public:
    int doVerbFor(BusinessObject* object, ReturnStatusDescriptor*) override
    {
        verbs.emplace_back(object->getVerb() ? object->getVerb() : "null");
        if (object->getVerb() && std::strcmp(object->getVerb(), "Retrieve") == 0) {
            object->setAttrValue("Name", aktest::chars(retrievedName), 5);
            object->setAttrValue("Tag", aktest::chars("stored"), 5);
            return retrieveResult;
        }
        if (failWith) {
            logMsg(failWith, QvMsgFormat::RZD_FATAL);
            return -1;
        }
        object->setAttrValue("Tag", aktest::chars("done"), 5);
        return 1;
    }
    std::vector<std::string> verbs;
    const char* retrievedName = "old";
    int retrieveResult = 1;
    const char* failWith = nullptr;
};

class Globals final : public GenGlobals {
public:
    BOHandlerCPP* handlerFor(const char*) override { return &handler; }
    int init(const char*) override { return 5; }
    int poll() override { return 2; }
    int terminate() override { return 0; }
    const char* getVersion() override { return "g1"; }
    RecordingHandler handler;
};

std::string SpecRecord()
{
    BusObjSpec* spec = aktest::makeSpec(
        "BridgeThing",
        {{"Id", 5, "String", true}, {"Name", 5, "String"}, {"Tag", 5, "String"}, {"ObjectEventId", 5, "String"}});
    std::unique_ptr<StringMessage> m(spec->toStringMessage());
    return m->toString();
}
} // namespace

TEST(FirstFatalMessageTest, KeepsTheFirstUntilDeleted)
{
    JToCPPVeneer::deletefatalErrorFirstMessage();
    EXPECT_EQ(JToCPPVeneer::getfatalErrorFirstMessage(), nullptr);
    JToCPPVeneer::setfatalErrorFirstMessage("first");
    JToCPPVeneer::setfatalErrorFirstMessage("second");
    const std::string text = JToCPPVeneer::getfatalErrorFirstMessage();
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\.xxx: first)"))) << text;
    JToCPPVeneer::deletefatalErrorFirstMessage();
    JToCPPVeneer::setfatalErrorFirstMessage("third");
    EXPECT_NE(std::string(JToCPPVeneer::getfatalErrorFirstMessage()).find("third"), std::string::npos);
    JToCPPVeneer::deletefatalErrorFirstMessage();
}

TEST(FirstFatalMessageTest, ManyThreadsRecordExactlyOne)
{
    JToCPPVeneer::deletefatalErrorFirstMessage();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) {
                JToCPPVeneer::setfatalErrorFirstMessage(("thread " + std::to_string(t)).c_str());
                const char* seen = JToCPPVeneer::getfatalErrorFirstMessage();
                EXPECT_NE(seen, nullptr);
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_TRUE(std::regex_search(JToCPPVeneer::getfatalErrorFirstMessage(), std::regex(": thread [0-7]$")));
    JToCPPVeneer::deletefatalErrorFirstMessage();
}

TEST(VeneerTest, InertServices)
{
    JToCPPVeneer* veneer = JToCPPVeneer::getTheHandlerStuff();
    ASSERT_NE(veneer, nullptr); // created when the library loaded
    ASSERT_NE(veneer->getTheSubHandler(), nullptr);
    EXPECT_EQ(veneer->getTheSubHandler()->getTheJavaVeneer(), veneer);
    EXPECT_EQ(veneer->getTheDirectory(), getTheBusObjSpecDirectory());
    char buffer[8] = "garbage";
    EXPECT_EQ(veneer->getConfigProp("UseDefaults", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_FALSE(veneer->getDeltaSupport("Any"));
    EXPECT_EQ(veneer->generateQvMsg(1, 6, nullptr, 1, "x"), nullptr);
    EXPECT_EQ(veneer->gotEvent(nullptr), 0);
    EXPECT_EQ(veneer->getCollabNames(), nullptr);
}

TEST(VeneerTest, InitWithoutGlobalsCreatesNothing)
{
    ASSERT_EQ(JToCPPVeneer::getTheAppGlob(), nullptr);
    JToCPPVeneer veneer(nullptr, nullptr, nullptr);
    EXPECT_EQ(veneer.init("4.1.0"), -1);
    EXPECT_EQ(veneer.getTheSubHandler(), nullptr);
    EXPECT_EQ(veneer.poll(), -1);
}

TEST(VeneerTest, SpecsFromTheFrameworkReachObjectsAndHandlers)
{
    Globals globals;
    JToCPPVeneer* veneer = JToCPPVeneer::getTheHandlerStuff();
    EXPECT_EQ(veneer->init("4.1.0"), 5);
    BusObjSpec* spec = veneer->newBusObjSpec(SpecRecord().c_str());
    ASSERT_NE(spec, nullptr);
    EXPECT_EQ(spec->getMyBOHandler(), &globals.handler);
    EXPECT_EQ(globals.handler.getTheSubHandler(), veneer->getTheSubHandler());
    // The spec went to the one directory objects look in: a verb call works.
    BusinessObject bo("BridgeThing");
    ASSERT_EQ(bo.getSpecFor(), spec);
    bo.setVerb("Create");
    ReturnStatusDescriptor status;
    EXPECT_EQ(veneer->doVerbFor(&bo, &status), 1);
    EXPECT_STREQ(static_cast<const char*>(bo.getAttrValue("Tag")), "done");
    EXPECT_EQ(veneer->poll(), 2);
    EXPECT_STREQ(veneer->getVersion(), "g1");

    // A fatal message logged during the call becomes the status message.
    globals.handler.failWith = "it broke";
    ReturnStatusDescriptor failed;
    EXPECT_EQ(bo.doVerbFor(&failed), -1);
    ASSERT_NE(failed.getErrorMsg(), nullptr);
    EXPECT_NE(std::string(failed.getErrorMsg()).find(".xxx: it broke"), std::string::npos);
    EXPECT_EQ(JToCPPVeneer::getfatalErrorFirstMessage(), nullptr);
    EXPECT_EQ(veneer->newBusObjSpec("garbage"), nullptr);
}

TEST(VeneerTest, DeltaUpdateBuildsTheAfterImage)
{
    Globals globals;
    JToCPPVeneer::getTheHandlerStuff()->newBusObjSpec(SpecRecord().c_str());
    BusinessObject delta("BridgeThing");
    delta.setVerb("Update");
    delta.setDelta(true);
    delta.setAttrValue("Id", aktest::chars("1"), 5);
    delta.setAttrValue("Name", aktest::chars("new"), 5);
    ReturnStatusDescriptor status;
    EXPECT_EQ(delta.doVerbFor(&status), 1);
    EXPECT_EQ(globals.handler.verbs, (std::vector<std::string>{"Retrieve", "Update"}));
    EXPECT_FALSE(delta.isDelta()); // the object is the after image now
    EXPECT_STREQ(static_cast<const char*>(delta.getAttrValue("Name")), "new");
    EXPECT_STREQ(static_cast<const char*>(delta.getAttrValue("Tag")), "done");
}

TEST(VeneerTest, BestEffortComparesTheReferenceValues)
{
    Globals globals;
    JToCPPVeneer::getTheHandlerStuff()->newBusObjSpec(SpecRecord().c_str());
    auto transaction = [](const char* refName) {
        StringMessage m;
        for (const char* f : {"BusinessObject",
                              "4.2.0.0",
                              "BridgeThing",
                              "1.0.0",
                              "false",
                              "Update",
                              "en_US",
                              "4",
                              "1",
                              "new",
                              "QvIgnore",
                              "QvIgnore",
                              "TransactionBusinessObject",
                              "4.2.0.0",
                              "BridgeThing",
                              "1.0.0",
                              "Update",
                              "4",
                              "1",
                              refName,
                              "QvIgnore",
                              "QvIgnore"})
            m.appendField(f);
        return std::make_unique<TransactionBusinessObject>(m);
    };
    aktest::MessageRecorder messages;
    auto good = transaction("old");
    ASSERT_NE(good->getSpecFor(), nullptr);
    ReturnStatusDescriptor status;
    EXPECT_EQ(good->doVerbFor(&status), 1);
    EXPECT_EQ(globals.handler.verbs, (std::vector<std::string>{"Retrieve", "Update"}));
    EXPECT_STREQ(static_cast<const char*>(good->getAttrValue("Tag")), "done");

    auto stale = transaction("someone else");
    EXPECT_EQ(stale->doVerbFor(&status), -1);
    EXPECT_TRUE(messages.saw(17116));

    globals.handler.retrieveResult = -3;
    EXPECT_EQ(transaction("old")->doVerbFor(&status), -3);
    EXPECT_TRUE(messages.saw(17118));
}

TEST(SubscriptionTest, SubscribeAskAndCancel)
{
    SubscriptionHandlerCPP subs;
    EXPECT_EQ(subs.isSubscribed("Never", "Create"), 0);
    subs.subscribeTo("All", nullptr, 0);
    EXPECT_EQ(subs.isSubscribed("All", "Whatever"), 1);
    subs.subscribeTo("Order", "Create", 4);
    subs.subscribeTo("Order", "Create", 9);
    PtrSet<SubscribedVerb>* set = subs.getSubList(StringHash("Order"));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->count(), 1u);
    EXPECT_EQ(subs.getPerf("Order"), 4);
    EXPECT_EQ(subs.updateSub("Order", nullptr, "Create", 6), 0);
    EXPECT_EQ(subs.getPerf("Order"), 6);
    EXPECT_EQ(subs.getPerf(""), -1);
    EXPECT_EQ(subs.getPerf("Never"), -1);
    EXPECT_EQ(subs.cancelSub("Order", nullptr, "Delete"), -1);
    EXPECT_EQ(subs.cancelSub("Never", nullptr, "Create"), -1);
    EXPECT_EQ(subs.cancelSub("Order", nullptr, "Create"), 0);
    EXPECT_EQ(subs.isSubscribed("Order", "Create"), 0);
    EXPECT_EQ(subs.isSubscribed(nullptr, "Create"), 0);
}

TEST(PerfTest, UpdatesAndTheMonitorText)
{
    int count = 0;
    delete[] QvPerfUtil::getAllFlows(count); // start from an empty table
    std::unique_ptr<QvPerfFlow> flow(QvPerfUtil::createPerfFlow("Orders", "Create"));
    EXPECT_EQ(QvPerfUtil::update(flow.get()), QvPerfUtil::RESULT_UPDATE_FAIL);
    flow->m_start = 100;
    flow->m_stop = 130;
    EXPECT_EQ(QvPerfUtil::update(flow.get()), QvPerfUtil::RESULT_UPDATE_NEW);
    flow->m_stop = 150;
    EXPECT_EQ(QvPerfUtil::update(flow.get()), QvPerfUtil::RESULT_UPDATE_SUCCESS);
    EXPECT_EQ(flow->m_count, 2);
    EXPECT_EQ(flow->m_total, 80);
    char text[64];
    flow->toString(text, sizeof text);
    EXPECT_STREQ(text, "Orders~Create~40~");
    EXPECT_EQ(QvPerfUtil::perfMonitorText(), "#~Orders~Create~40~#");
    EXPECT_EQ(QvPerfUtil::perfMonitorText(), "#~");
    std::unique_ptr<QvPerfFlow*[]> none(QvPerfUtil::getAllFlows(count));
    EXPECT_EQ(count, 0);
    QvPerfFlow a, b;
    EXPECT_NE(a.getID(), b.getID());
}

TEST(FrameworkVersionTest, CompatibleVersions)
{
    struct Case {
        const char* text;
        int result;
    };
    for (const Case c : {Case{nullptr, -1}, Case{"2.9.9", -1}, Case{"3.0.0", -1}, Case{"3", -1}, Case{"3.0.1", 0},
                         Case{"3.1.0", 0}, Case{"4.1.0", 0}, Case{"5.0", 0}}) {
        EXPECT_EQ(ConnectorFrameworkVersion::compatibleVersion(c.text), c.result) << (c.text ? c.text : "null");
    }
    EXPECT_EQ(ConnectorFrameworkVersion::getVersion().compareTo("4.1.0"), 0);
}

TEST(FrameworkVersionTest, LibraryValueIsTheLibrarysOwn)
{
    const std::string bin = SUITE_BIN;
    std::string value;
    EXPECT_TRUE(ConnectorFrameworkVersion::readLibraryVersion((bin + "/libAdapterkit.so").c_str(), value));
    EXPECT_EQ(value, "4.1.0");
    EXPECT_TRUE(ConnectorFrameworkVersion::readLibraryVersion((bin + "/libAkOldConnector.so").c_str(), value));
    EXPECT_EQ(value, "3.0.0");
    EXPECT_FALSE(ConnectorFrameworkVersion::readLibraryVersion((bin + "/libAkNoVersionConnector.so").c_str(), value));
    EXPECT_FALSE(ConnectorFrameworkVersion::readLibraryVersion((bin + "/libNoSuchLibrary.so").c_str(), value));
    EXPECT_FALSE(ConnectorFrameworkVersion::readLibraryVersion(nullptr, value));
}
