// The server configuration against the simulated server's configuration
// keys and flow trace levels: the keys a refresh asks for and what it makes
// of their values, the records a save sends in each case, business object
// trace levels, and failures that take nothing from a failed reply and are
// reported as failures.
#include "configtestutil.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzconfig.h>
#include <srvlink2/crzproperty.h>
#include <srvlink2/crzserver.h>

#include <afx/msgboxscript.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace srvlink2;
using configtest::CallsOf;
using configtest::control;

using Key = std::pair<std::string, std::string>;

// The business object names of the session's data manager (the process's
// default manager: no other manager is made here).
CStringList& BONames()
{
    return *CDataManager::InitInstance()->RefreshBONames(0);
}

IdlStubs::ConfigAttrValueArray Records(std::initializer_list<std::pair<Key, const char*>> values)
{
    IdlStubs::ConfigAttrValueArray records;
    for (const auto& [key, value] : values) {
        const CORBA::ULong n = records.length();
        records.length(n + 1);
        records[n].section = CORBA::string_dup(key.first.c_str());
        records[n].attributeName = CORBA::string_dup(key.second.c_str());
        records[n].value = CORBA::string_dup(value);
        records[n].isPassword = key.second == "PASSWORD";
    }
    return records;
}

// The records argument of every call of the operation, oldest first.
std::vector<IdlStubs::ConfigAttrValueArray> RecordsOf(const char* operation)
{
    std::vector<IdlStubs::ConfigAttrValueArray> out;
    for (const SimControl::Call& call : CallsOf(operation)) {
        const IdlStubs::ConfigAttrValueArray* records = nullptr;
        if (call.args.length() > 0 && (call.args[0] >>= records) && records)
            out.push_back(*records);
    }
    return out;
}

std::vector<Key> KeysOf(const IdlStubs::ConfigAttrValueArray& records)
{
    std::vector<Key> out;
    for (CORBA::ULong i = 0; i < records.length(); ++i)
        out.emplace_back(records[i].section.in(), records[i].attributeName.in());
    return out;
}

std::optional<std::string> ValueOf(const IdlStubs::ConfigAttrValueArray& records, const char* section, const char* name)
{
    for (CORBA::ULong i = 0; i < records.length(); ++i)
        if (std::string(records[i].section.in()) == section && std::string(records[i].attributeName.in()) == name)
            return std::string(records[i].value.in());
    return std::nullopt;
}

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_server = configtest::Connect();
        BONames().RemoveAll();
        BONames().AddTail("Order");
        BONames().AddTail("Customer");

        CORBA::Object_var obj = control()->makeObject("IDL:IdlStubs/IQvConfig:1.0", "config");
        IdlStubs::IQvConfig_var config = IdlStubs::IQvConfig::_narrow(obj.in());
        config->IsetAttrValue(Records({
            {{"TRACING", "EVENT_MANAGEMENT"}, "3"},
            {{"TRACING", "SECURITY.TRANSPORT_LAYER_SECURITY"}, "9"},
            {{"TRACING", "TRACE_FILE"}, "stdout"},
            {{"TRACING", "MIRROR_TRACE_TO_STDOUT"}, "FALSE"},
            {{"TRACING", "MAX_TRACE_FILE_SIZE"}, "5000"},
            {{"TRACING", "NUMBER_OF_ARCHIVE_TRACES"}, "0"},
            {{"LOGGING", "LOG_FILE"}, "server.log"},
            {{"LOGGING", "MIRROR_LOG_TO_STDOUT"}, "true"},
            {{"LOGGING", "MAX_LOG_FILE_SIZE"}, "10 MB"},
            {{"TRACING", "QUVEX_TRACE_FILE"}, "0"},
            {{"DB_CONNECTIVITY", "MAX_CONNECTIONS"}, "0"},
            {{"DB_CONNECTIVITY", "MAX_CONNECTION_POOLS"}, "20"},
            {{"DB_CONNECTIVITY", "IDLE_TIMEOUT"}, "300"},
            {{"EVENT_MANAGEMENT", "DATA_SOURCE_NAME"}, "jdbc:veltrane-orrisant:oracle://dbhost:1521;SID=EVENTS"},
            {{"EVENT_MANAGEMENT", "USER_NAME"}, "events"},
            {{"EVENT_MANAGEMENT", "PASSWORD"}, "ev-secret"},
            {{"TRANSACTIONS", "DATA_SOURCE_NAME"}, "not a URL"},
            {{"TRANSACTIONS", "USER_NAME"}, "tx"},
            {{"REPOSITORY", "DATA_SOURCE_NAME"}, "jdbc:veltrane-orrisant:oracle://repo:1521;SID=REPOS"},
            {{"REPOSITORY", "USER_NAME"}, "repos"},
            {{"REPOSITORY", "PASSWORD"}, "rp-secret"},
            {{"REPOSITORY", "MAX_CONNECTIONS"}, "0"},
        }));
        obj = control()->makeObject("IDL:IdlStubs/IQvFlowTracing:1.0", "flowtracing");
        IdlStubs::IQvFlowTracing_var tracing = IdlStubs::IQvFlowTracing::_narrow(obj.in());
        tracing->IsetBusObjFlowTraceLevel("Order", 7);
        tracing->IsetBusObjFlowTraceLevel("Customer", 2);
    }
    void TearDown() override
    {
        BONames().RemoveAll();
        m_server->disconnect();
    }

    CMessageBoxScript m_boxes;
    std::unique_ptr<CRZServer> m_server;
};

TEST_F(ConfigTest, RefreshAsksForItsKeysInOrderAndReadsTheSettings)
{
    CRZConfig config(m_server.get());
    ASSERT_EQ(config.m_bDead, 0);
    ASSERT_EQ(config.Refresh(0), 1);

    const std::vector<IdlStubs::ConfigAttrValueArray> requests = RecordsOf("IgetAttrValue");
    ASSERT_EQ(requests.size(), 2u);
    const std::vector<Key> levelKeys = {
        {"TRACING", "EVENT_MANAGEMENT"},
        {"TRACING", "MESSAGING"},
        {"TRACING", "REPOSITORY"},
        {"TRACING", "DB_CONNECTIVITY"},
        {"TRACING", "DOMAIN_STATE_SERVICE"},
        {"TRACING", "QUVEX_TRACE_LEVEL"},
        {"TRACING", "DATAHANDLERS"},
        {"TRACING", "USER_DB_CONNECTION"},
        {"TRACING", "SECURITY"},
        {"TRACING", "SECURITY.TRANSPORT_LAYER_SECURITY"},
    };
    EXPECT_EQ(KeysOf(requests[0]), levelKeys);
    std::vector<Key> settingKeys = {
        {"TRACING", "TRACE_FILE"},
        {"TRACING", "MIRROR_TRACE_TO_STDOUT"},
        {"TRACING", "MAX_TRACE_FILE_SIZE"},
        {"TRACING", "NUMBER_OF_ARCHIVE_TRACES"},
        {"LOGGING", "LOG_FILE"},
        {"LOGGING", "MIRROR_LOG_TO_STDOUT"},
        {"LOGGING", "MAX_LOG_FILE_SIZE"},
        {"LOGGING", "NUMBER_OF_ARCHIVE_LOGS"},
        {"TRACING", "QUVEX_TRACE_FILE"},
        {"DB_CONNECTIVITY", "DRIVER"},
        {"DB_CONNECTIVITY", "DBMS"},
        {"DB_CONNECTIVITY", "MAX_CONNECTIONS"},
        {"DB_CONNECTIVITY", "MAX_CONNECTION_POOLS"},
        {"DB_CONNECTIVITY", "IDLE_TIMEOUT"},
    };
    for (const char* section : {"EVENT_MANAGEMENT", "TRANSACTIONS", "REPOSITORY"})
        for (const char* key : {"DATA_SOURCE_NAME", "USER_NAME", "PASSWORD", "MAX_CONNECTIONS"})
            settingKeys.emplace_back(section, key);
    EXPECT_EQ(KeysOf(requests[1]), settingKeys);
    for (CORBA::ULong i = 0; i < requests[1].length(); ++i)
        EXPECT_EQ(static_cast<bool>(requests[1][i].isPassword), settingKeys[i].second == "PASSWORD") << i;

    // Levels as given (no clamping).
    EXPECT_EQ(config.GetUIValue(0), 3);
    EXPECT_EQ(config.GetUIValue(1), 0);
    EXPECT_EQ(config.GetUIValue(9), 9);
    // Tracing to the standard output only.
    EXPECT_EQ(config.m_bMirrorTrace, 1);
    EXPECT_EQ(config.m_bTraceToFile, 0);
    EXPECT_STREQ(config.m_strTraceFile, "");
    EXPECT_EQ(config.m_nMaxTraceFileSize, 5000);
    EXPECT_STREQ(config.m_strTraceSizeUnit, "Bytes");
    EXPECT_EQ(config.m_nArchivedTraces, 5);
    // Logging to a file and the standard output.
    EXPECT_STREQ(config.m_strLogFile, "server.log");
    EXPECT_EQ(config.m_bMirrorLog, 1);
    EXPECT_EQ(config.m_bLogToFile, 1);
    EXPECT_EQ(config.m_nMaxLogFileSize, 10);
    EXPECT_STREQ(config.m_strLogSizeUnit, "MB");
    EXPECT_EQ(config.m_bLogSizeUnlimited, 0);
    EXPECT_EQ(config.m_nArchivedLogs, 5);
    EXPECT_STREQ(config.m_strQuvexTraceFile, "\\quvex\\ZtQX.trc");
    EXPECT_STREQ(config.m_strDBMaxConnections, "UNLIMITED");
    EXPECT_STREQ(config.m_strDBMaxConnectionPools, "20");
    EXPECT_STREQ(config.GetDBIdleTimeOut(0), "300");
    // The databases; a data source that is no URL changes nothing.
    EXPECT_EQ(config.m_eDBType, DBTYPE_ORACLE);
    const CRZConfig::Database& events = config.m_databases[CRZConfig::DB_EVENT_MANAGEMENT];
    EXPECT_STREQ(events.m_strHost + "|" + events.m_strPort + "|" + events.m_strDatabase, "dbhost|1521|EVENTS");
    EXPECT_STREQ(events.m_strUser, "events");
    EXPECT_STREQ(events.m_strPassword, "ev-secret");
    EXPECT_STREQ(events.m_strMaxConnections, "");
    const CRZConfig::Database& transactions = config.m_databases[CRZConfig::DB_TRANSACTIONS];
    EXPECT_STREQ(transactions.m_strHost + transactions.m_strPort + transactions.m_strDatabase, "");
    EXPECT_STREQ(transactions.m_strUser, "tx");
    const CRZConfig::Database& repository = config.m_databases[CRZConfig::DB_REPOSITORY];
    EXPECT_STREQ(repository.m_strDatabase, "REPOS");
    EXPECT_STREQ(repository.m_strMaxConnections, "UNLIMITED");

    // One trace record per business object, in the manager's order; a
    // level outside 0 to 5 reads as 0.
    std::vector<std::string> asked;
    for (const SimControl::Call& call : CallsOf("IgetBusObjFlowTraceLevel")) {
        const char* name = nullptr;
        call.args[0] >>= name;
        asked.emplace_back(name);
    }
    EXPECT_EQ(asked, (std::vector<std::string>{"Order", "Customer"}));
    ASSERT_EQ(config.m_traces.GetSize(), 2);
    EXPECT_STREQ(config.m_traces[0]->m_strBOName, "Order");
    EXPECT_EQ(config.m_traces[0]->m_nLevel, 0);
    EXPECT_STREQ(config.m_traces[0]->m_strLevel, "0");
    EXPECT_EQ(config.m_traces[1]->m_nLevel, 2);

    // Loaded: nothing is asked again without force; a forced refresh
    // replaces the trace records.
    EXPECT_EQ(config.Refresh(0), 1);
    EXPECT_EQ(RecordsOf("IgetAttrValue").size(), 2u);
    EXPECT_EQ(config.Refresh(1), 1);
    EXPECT_EQ(RecordsOf("IgetAttrValue").size(), 4u);
    EXPECT_EQ(config.m_traces.GetSize(), 2);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(ConfigTest, SaveSendsTheRecordsOfEachCase)
{
    struct Case {
        int mirrorLog, logToFile, logUnlimited, mirrorTrace, traceToFile;
        CORBA::ULong count;
        const char* logFile;
        const char* mirrorLogValue;
        const char* logSize;   // nullptr: not sent
        const char* traceSize; // nullptr: not sent
    };
    const Case cases[] = {
        {1, 1, 0, 1, 1, 26, "server.log", "TRUE", "10 MB", "5000 "},
        {0, 0, 0, 0, 0, 22, "server.log", "FALSE", nullptr, nullptr},
        {1, 0, 0, 0, 1, 24, "STDOUT", "FALSE", nullptr, "5000 "},
        {0, 1, 1, 1, 0, 24, "server.log", "FALSE", "UNLIMITED", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        CRZConfig config(m_server.get());
        ASSERT_EQ(config.Refresh(1), 1);
        config.m_bMirrorLog = c.mirrorLog;
        config.m_bLogToFile = c.logToFile;
        config.m_bLogSizeUnlimited = c.logUnlimited;
        config.m_bMirrorTrace = c.mirrorTrace;
        config.m_bTraceToFile = c.traceToFile;
        // Earlier cases may have left STDOUT on the server: name the files.
        config.m_strLogFile = "server.log";
        config.m_strTraceFile = "server.trc";
        const size_t updatesBefore = CallsOf("Iupdate").size();
        ASSERT_EQ(config.Save(), 1);
        EXPECT_EQ(CallsOf("Iupdate").size(), updatesBefore + 1);

        const std::vector<IdlStubs::ConfigAttrValueArray> sent = RecordsOf("IsetAttrValue");
        ASSERT_GE(sent.size(), 2u);
        const IdlStubs::ConfigAttrValueArray& levels = sent[sent.size() - 2];
        ASSERT_EQ(levels.length(), 10u);
        EXPECT_EQ(ValueOf(levels, "TRACING", "EVENT_MANAGEMENT"), "3");
        EXPECT_EQ(ValueOf(levels, "TRACING", "MESSAGING"), "");
        const IdlStubs::ConfigAttrValueArray& settings = sent.back();
        EXPECT_EQ(settings.length(), c.count);
        EXPECT_EQ(ValueOf(settings, "LOGGING", "LOG_FILE"), c.logFile);
        EXPECT_EQ(ValueOf(settings, "LOGGING", "MIRROR_LOG_TO_STDOUT"), c.mirrorLogValue);
        EXPECT_EQ(ValueOf(settings, "LOGGING", "MAX_LOG_FILE_SIZE"),
                  c.logSize ? std::optional<std::string>(c.logSize) : std::nullopt);
        EXPECT_EQ(ValueOf(settings, "TRACING", "MAX_TRACE_FILE_SIZE"),
                  c.traceSize ? std::optional<std::string>(c.traceSize) : std::nullopt);
        EXPECT_EQ(ValueOf(settings, "LOGGING", "NUMBER_OF_ARCHIVE_LOGS"),
                  c.logToFile ? std::optional<std::string>("5") : std::nullopt);
        EXPECT_EQ(ValueOf(settings, "TRACING", "TRACE_FILE"),
                  c.mirrorTrace && !c.traceToFile ? "STDOUT" : "server.trc");
        EXPECT_EQ(ValueOf(settings, "DB_CONNECTIVITY", "DRIVER"), "com.veltrane.orrisant.jdbc.oracle.OracleDriver");
        EXPECT_EQ(ValueOf(settings, "DB_CONNECTIVITY", "DBMS"), "ORACLE");
        EXPECT_EQ(ValueOf(settings, "DB_CONNECTIVITY", "MAX_CONNECTIONS"), "UNLIMITED");
        EXPECT_EQ(ValueOf(settings, "REPOSITORY", "DATA_SOURCE_NAME"),
                  "jdbc:veltrane-orrisant:oracle://repo:1521;SID=REPOS");
        // The passwords travel marked; the journal keeps none of them.
        for (CORBA::ULong i = 0; i < settings.length(); ++i)
            if (std::string(settings[i].attributeName.in()) == "PASSWORD") {
                EXPECT_TRUE(settings[i].isPassword);
                EXPECT_STREQ(settings[i].value.in(), "");
            }
    }
    EXPECT_FALSE(configtest::JournalMentions("rp-secret"));
    EXPECT_FALSE(configtest::JournalMentions("ev-secret"));

    // What the server holds after the last save reads back the same.
    CRZConfig back(m_server.get());
    ASSERT_EQ(back.Refresh(0), 1);
    EXPECT_STREQ(back.m_databases[CRZConfig::DB_REPOSITORY].m_strPassword, "rp-secret");
    EXPECT_EQ(back.m_bLogSizeUnlimited, 1);
    EXPECT_EQ(back.m_bMirrorTrace, 1);
    EXPECT_EQ(back.m_bTraceToFile, 0);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(ConfigTest, FailedRequestsTakeNothingAndReportFailure)
{
    struct RefreshCase {
        CORBA::Long call; // of IgetAttrValue in this refresh
        const char* kind;
        CORBA::Long severity;
    };
    for (const RefreshCase& c : {RefreshCase{1, "IQvServerError", 0}, RefreshCase{2, "TRANSIENT", 0},
                                 RefreshCase{2, "IZtServerException", 1}}) {
        SCOPED_TRACE(std::string(c.kind) + " on call " + std::to_string(c.call));
        m_server = configtest::Connect();
        CMessageBoxScript boxes;
        CRZConfig config(m_server.get());
        config.SetUIValue(0, 4);
        config.m_strLogFile = "before";
        control()->setFault("IgetAttrValue", c.call, simharness::faultOf(c.kind, c.severity));
        EXPECT_EQ(config.Refresh(0), 0);
        EXPECT_EQ(config.m_bLoaded, 0);
        EXPECT_EQ(config.GetUIValue(0), 4);
        EXPECT_STREQ(config.m_strLogFile, "before");
        EXPECT_EQ(config.m_traces.GetSize(), 0);
        EXPECT_EQ(boxes.GetCount(), 1);
        // Never loaded: nothing is written over the server's settings.
        EXPECT_EQ(config.Save(), 0);
        EXPECT_TRUE(CallsOf("IsetAttrValue").empty());
    }

    struct SaveCase {
        const char* operation;
        CORBA::Long call; // counted in this save
        size_t sets;      // IsetAttrValue calls of this save
    };
    for (const SaveCase& c : {SaveCase{"IsetAttrValue", 1, 1}, SaveCase{"IsetAttrValue", 2, 2},
                              SaveCase{"IsetBusObjFlowTraceLevel", 1, 2}, SaveCase{"Iupdate", 1, 2}}) {
        SCOPED_TRACE(std::string(c.operation) + " on call " + std::to_string(c.call));
        CMessageBoxScript boxes;
        CRZConfig config(m_server.get());
        ASSERT_EQ(config.Refresh(1), 1);
        config.m_traces[1]->m_nLevel = 4;
        const size_t setsBefore = CallsOf("IsetAttrValue").size();
        const size_t updatesBefore = CallsOf("Iupdate").size();
        const auto done = static_cast<CORBA::Long>(CallsOf(c.operation).size());
        control()->setFault(c.operation, done + c.call, simharness::faultOf("IQvServerError"));
        EXPECT_EQ(config.Save(), 0);
        EXPECT_EQ(CallsOf("IsetAttrValue").size(), setsBefore + c.sets);
        const bool updateFailed = std::string(c.operation) == "Iupdate";
        EXPECT_EQ(CallsOf("Iupdate").size(), updatesBefore + (updateFailed ? 1 : 0));
        EXPECT_EQ(boxes.GetCount(), 1);
    }
}

TEST_F(ConfigTest, TraceLevelsIdleTimeOutAndComponentLevels)
{
    CRZConfig config(m_server.get());
    EXPECT_EQ(config.GetBOTraceLevel("Order"), 7);
    EXPECT_EQ(config.SetBOTraceLevel("Order", 3), 1);
    EXPECT_EQ(config.GetBOTraceLevel("Order"), 3);

    // The idle time-out is asked for alone, and only while it is unknown.
    EXPECT_STREQ(config.GetDBIdleTimeOut(0), "300");
    const std::vector<IdlStubs::ConfigAttrValueArray> asked = RecordsOf("IgetAttrValue");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(KeysOf(asked[0]), (std::vector<Key>{{"DB_CONNECTIVITY", "IDLE_TIMEOUT"}}));
    EXPECT_STREQ(config.GetDBIdleTimeOut(0), "300");
    EXPECT_EQ(RecordsOf("IgetAttrValue").size(), 1u);
    EXPECT_STREQ(config.GetDBIdleTimeOut(1), "300");
    EXPECT_EQ(RecordsOf("IgetAttrValue").size(), 2u);

    for (int index : {-1, 10})
        EXPECT_EQ(config.GetUIValue(index), 0);
    config.SetUIValue(10, 3);
    config.SetUIValue(2, 0);
    EXPECT_EQ(config.m_bModified, 0);
    config.SetUIValue(2, 4);
    EXPECT_EQ(config.m_bModified, 1);
    EXPECT_EQ(config.GetUIValue(2), 4);

    // Edited business object levels are saved; one outside 0 to 5 as 0.
    ASSERT_EQ(config.Refresh(1), 1);
    config.m_traces[0]->m_nLevel = 9; // Order: read as 3
    config.m_traces[1]->m_nLevel = 4; // Customer
    ASSERT_EQ(config.Save(), 1);
    EXPECT_EQ(config.GetBOTraceLevel("Customer"), 4);
    EXPECT_EQ(config.m_traces[1]->m_strLevel, CString("4"));
    EXPECT_EQ(config.m_traces[0]->m_nLevel, 0);
    EXPECT_EQ(config.GetBOTraceLevel("Order"), 0);

    // Without a server there are no interfaces and nothing is sent.
    CRZConfig alone(nullptr);
    EXPECT_EQ(alone.m_bDead, 1);
    EXPECT_EQ(alone.Refresh(1), 0);
    EXPECT_EQ(alone.GetBOTraceLevel("Order"), 0);
    EXPECT_EQ(alone.SetBOTraceLevel("Order", 1), 0);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

} // namespace

namespace {

// A definition carries its flow trace level as the property "flowTraceLevel":
// read once from the server, written back from the property's value.
TEST_F(ConfigTest, ADefinitionReadsAndWritesItsTraceLevelAsAProperty)
{
    CRZBusObjDef order("Order", m_server.get(), RZ_STATE_BOUND);
    ASSERT_EQ(order.RefreshProperties(), 1);
    ASSERT_EQ(order.GetProperties()->GetSize(), 1);
    CRZProperty* level = order.GetProperties()->GetAt(0);
    EXPECT_STREQ(level->m_strText1, "flowTraceLevel");
    EXPECT_STREQ(level->m_strText2, "7");
    const int asked = simharness::callCount("IgetBusObjFlowTraceLevel");
    EXPECT_EQ(order.RefreshProperties(), 1); // read once
    EXPECT_EQ(simharness::callCount("IgetBusObjFlowTraceLevel"), asked);

    level->m_strText2 = "2";
    ASSERT_EQ(order.UpdateProperties(), 1);
    EXPECT_EQ(CRZConfig(m_server.get()).GetBOTraceLevel("Order"), 2);

    // A level the server refuses fails the write-back.
    control()->setFault("IsetBusObjFlowTraceLevel", 0, simharness::faultOf("IQvServerError"));
    CMessageBoxScript boxes;
    EXPECT_EQ(order.UpdateProperties(), 0);

    CRZBusObjDef alone("Order", nullptr, RZ_STATE_NEW);
    EXPECT_EQ(alone.RefreshProperties(), 0);
    EXPECT_EQ(alone.UpdateProperties(), 0);
}

} // namespace
