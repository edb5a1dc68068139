// The template's properties through Flowconvert's server connection on the
// simulated server: a save tells the server only the difference, and a
// call refused midway leaves the server's properties as they were.
#include "simharness.h"

#include <flowconvertmodel/templateproperties.h>
#include <flowconvertserver/cyqserver.h>

#include <srvlink/crzserver.h>
#include <srvlink/crztemplate.h>

#include <IdlStubs.hh>
#include <SimControl.hh>
#include <afx/msgboxscript.h>

#include <idlorb/orb.h>
#include <win/registry.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace flowconvert;
using simharness::control;

using Held = std::map<std::string, std::string>;

// Each test gets a new fixture, with OrderFlow stored afresh and m_server connected and loaded
// before the test body runs.
class FlowconvertServerProperties : public ::testing::Test {
protected:
    // The order counts: the account and the name service setting must be in place before the first
    // connection, and the template must be stored before m_server loads it. A failed ASSERT here
    // ends the setup, and the test body is then not run.
    void SetUp() override
    {
        control()->reset();
        control()->setAccount("admin", "right-pw");
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, idlorb::kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        const std::string ns = simharness::servers().nameService();
        // A REG_SZ value is stored with its terminating null, hence size() + 1.
        ASSERT_EQ(RegSetValueExA(key, "NameService", 0, REG_SZ, reinterpret_cast<const BYTE*>(ns.c_str()),
                                 static_cast<DWORD>(ns.size() + 1)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
        // OrderFlow with its class name and two properties, stored as the editor stores them.
        srvlink::CRZServer server(simharness::servers().serverName().c_str());
        // The template is stored over a connection of its own, separate from the one m_server
        // opens further down.
        ASSERT_EQ(server.connect("admin", "right-pw"), 1);
        srvlink::CRZTemplate stored("OrderFlow", &server,
                                    server.GetISession()->IcreateCollaborationTemplate("OrderFlow"));
        ASSERT_NE(stored.add_scenario("Create", "1.0.0", "The scenario Create"), nullptr);
        for (const TemplateProperty& p : m_stored) {
            srvlink::ValueDesc value(p.strValue, p.strDescription);
            ASSERT_EQ(stored.update_property(p.strName, value, 1), 1);
        }
        ASSERT_TRUE(m_server.Connect(simharness::servers().serverName().c_str(), "admin", "right-pw"));
        ASSERT_TRUE(m_server.LoadTemplate("OrderFlow"));
    }
    void TearDown() override { m_server.Disconnect(); }

    // Reads the properties through m_server into a sorted map, so comparisons do not depend on the
    // order they arrive in. {"Limit", "10", "l"} becomes the entry Limit with "10|l". It uses
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    Held ServerHolds()
    {
        std::vector<TemplateProperty> read;
        EXPECT_TRUE(m_server.ReadProperties(read));
        Held held;
        for (const TemplateProperty& p : read)
            held[std::string(p.strName)] = std::string(p.strValue) + "|" + std::string(p.strDescription);
        return held;
    }

    // How many calls of operation the journal holds.
    static int Calls(const char* pszOperation)
    {
        int n = 0;
        SimControl::CallSeq_var calls = control()->journal();
        for (CORBA::ULong i = 0; i < calls->length(); ++i)
            n += std::string(calls[i].operation.in()) == pszOperation ? 1 : 0;
        return n;
    }

    // Name, value and description of each property. The description "kept" marks the stored
    // ClassName: NewClassName would bring the resource text instead, so a rewritten one would show
    // up in the comparison.
    const std::vector<TemplateProperty> m_stored{
        {"ClassName", "UserCollaborations.OrderFlow", "kept"}, {"Region", "north", "r"}, {"Limit", "10", "l"}};
    // Declared before m_server and so destroyed after it, which keeps it in place while the
    // connection's destructor runs.
    CMessageBoxScript m_boxes;
    CYQServer m_server;
};

TEST_F(FlowconvertServerProperties, ASaveWritesOnlyTheDifferenceAndKeepsTheClassName)
{
    std::vector<TemplateProperty> stored;
    ASSERT_TRUE(m_server.ReadProperties(stored));
    ASSERT_EQ(stored.size(), 3U);
    // The grid without the class name: Limit changed, Region removed, Owner added.
    const std::vector<TemplateProperty> rows{{"Limit", "20", "l"}, {"Owner", "ops", "o"}};
    // Calls counts over the whole journal, so the count from before the save is taken off
    // afterwards.
    const int nDeletesBefore = Calls("IdeleteAttribute");
    EXPECT_EQ(ApplyPropertyDifference(DiffProperties(stored, rows, m_server.NewClassName()), stored, m_server),
              PropertySave::saved);
    // One removal only: the rows kept were never deleted and written again.
    EXPECT_EQ(Calls("IdeleteAttribute") - nDeletesBefore, 1);
    EXPECT_EQ(ServerHolds(),
              (Held{{"ClassName", "UserCollaborations.OrderFlow|kept"}, {"Limit", "20|l"}, {"Owner", "ops|o"}}));
}

TEST_F(FlowconvertServerProperties, ARemovalTheServerRefusesLeavesThePropertiesAsTheyWere)
{
    std::vector<TemplateProperty> stored;
    ASSERT_TRUE(m_server.ReadProperties(stored));
    const Held before = ServerHolds();
    SimControl::Fault fault;
    // The fault's string members take over the memory assigned to them and free it, which is why
    // they are given duplicates.
    fault.kind = CORBA::string_dup("IZtServerException");
    fault.message = CORBA::wstring_dup(L"refused");
    fault.errorCode = 1;
    fault.severity = 1;
    fault.detailCode = 0;
    control()->setFault("IdeleteAttribute", 0, fault);
    const std::vector<TemplateProperty> rows{{"Limit", "20", "l"}, {"Owner", "ops", "o"}};
    // The removal of Region is what gets refused. Whether or not Limit and Owner had been written
    // by then, the end state must be Limit at "10|l", Region at "north|r" and no Owner.
    EXPECT_EQ(ApplyPropertyDifference(DiffProperties(stored, rows, m_server.NewClassName()), stored, m_server),
              PropertySave::failedRestored);
    EXPECT_EQ(ServerHolds(), before);
}

} // namespace
