// The session's time zones: the table against a hand-written copy, the
// lookups between short ids, zone ids and display texts, the tool
// computer's zone at pinned offsets, and the server's zone as the
// simulated server's submission manager names it.
#include "simharness.h"

#include <srvlink2/crzserver.h>

#include <afx/msgboxscript.h>
#include <idlorb/wire.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace srvlink2;

struct Row {
    std::string gmtName, shortId, zoneId, hours, displayName;
};

std::vector<Row> FixtureRows()
{
    std::ifstream in(std::string(SRVLINK2_TEST_FIXTURES) + "/timezones.txt");
    std::vector<Row> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Row r;
        std::getline(fields, r.gmtName, '\t');
        std::getline(fields, r.shortId, '\t');
        std::getline(fields, r.zoneId, '\t');
        std::getline(fields, r.hours, '\t');
        std::getline(fields, r.displayName, '\t');
        rows.push_back(r);
    }
    return rows;
}

std::string Hours(double h)
{
    std::ostringstream s;
    s << h;
    return s.str();
}

TEST(TimeZoneTable, HoldsTheThirtyTwoZonesInOrderWithTheirDisplayNames)
{
    const std::vector<Row> rows = FixtureRows();
    ASSERT_EQ(rows.size(), static_cast<size_t>(CRZServer::kTimeZoneCount));
    const _S_TZDesc* table = CRZServer::GetTimeZoneTable();
    for (int i = 0; i < CRZServer::kTimeZoneCount; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(table[i].gmtName, rows[i].gmtName);
        EXPECT_EQ(table[i].shortId, rows[i].shortId);
        EXPECT_EQ(table[i].zoneId, rows[i].zoneId);
        EXPECT_EQ(Hours(table[i].hours), rows[i].hours);
        ASSERT_NE(table[i].displayName, nullptr);
        EXPECT_EQ(table[i].displayName, rows[i].displayName);
    }
}

TEST(TimeZoneTable, LookupsTakeTheFirstMatchIgnoringCase)
{
    struct LongName {
        const char* shortId;
        int detailed;
        const char* expected;
    };
    const LongName longNames[] = {
        {"GMT", 0, "Greenwich Mean Time"},
        {"utc", 1, "Coordinated Universal Time (UTC - GMT+0)"},
        {"IST", 1, "India Time (IST - GMT+0530)"},
        {"cnt", 1, "Newfoundland Time (CNT - GMT-0330)"},
        {"MST", 0, "Mountain Time"},
        {"XYZ", 1, "XYZ"},
        {"XYZ", 0, "XYZ"},
        {"", 1, ""},
    };
    for (const LongName& c : longNames) {
        SCOPED_TRACE(std::string(c.shortId) + " " + std::to_string(c.detailed));
        EXPECT_STREQ(CRZServer::GetTimeZoneLongName(c.shortId, c.detailed), c.expected);
    }

    struct ShortName {
        const char* zoneId;
        const char* expected;
    };
    const ShortName shortNames[] = {
        {"Africa/Casablanca", "GMT"}, // entry 0 before entry 1
        {"asia/calcutta", "IST"},     {"America/Indianapolis", "IET"},
        {"AMERICA/PHOENIX", "PNT"},   {"Europe/London", "Europe/London"},
    };
    for (const ShortName& c : shortNames) {
        SCOPED_TRACE(c.zoneId);
        EXPECT_STREQ(CRZServer::GetTimeZoneShortName(c.zoneId), c.expected);
    }
}

TEST(TimeZoneTable, ParseTimeZoneReadsTheDisplayNameBeforeTheParenthesis)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"Central European Time (ECT - GMT+1)", "Europe/Paris"},
        {"greenwich mean time (anything)", "Africa/Casablanca"},
        {"India Time (IST - GMT+0530)", "Asia/Calcutta"},
        {"Central European Time", ""}, // no parenthesis: nothing is left
        {"(ECT - GMT+1)", ""},         // nothing before it
        {"Someplace Time (XYZ)", "Someplace Time"},
        {"Eastern Time(EST - GMT-5)", "Eastern Tim"}, // one character before "(" always goes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(CRZServer::ParseTimeZone(c.text), c.expected);
    }

    // Every entry's display text leads back to its zone id.
    const _S_TZDesc* table = CRZServer::GetTimeZoneTable();
    for (int i = 0; i < CRZServer::kTimeZoneCount; ++i) {
        CString text = CRZServer::GetTimeZoneLongName(table[i].shortId, 1);
        EXPECT_STREQ(CRZServer::ParseTimeZone(text), table[i].zoneId) << static_cast<const char*>(text);
    }
}

// Pins the C library's zone for one test and puts the previous one back.
class PinnedZone {
public:
    explicit PinnedZone(const char* tz)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~PinnedZone()
    {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    PinnedZone(const PinnedZone&) = delete;
    PinnedZone& operator=(const PinnedZone&) = delete;

private:
    std::optional<std::string> m_old;
};

TEST(TimeZoneOfComputer, IsTheFirstEntryOfTheStandardOffset)
{
    struct Case {
        const char* tz; // POSIX form: the offset is hours west of GMT
        const char* expected;
    };
    const Case cases[] = {
        {"GMT0", "Greenwich Mean Time (GMT - GMT+0)"}, // entry 0, never UTC
        {"EST5", "Eastern Time (EST - GMT-5)"},        // not IET
        {"XXX-5:45", "Unknown"},
        {"XXX-5:30", "India Time (IST - GMT+0530)"},
        {"XXX3:30", "Newfoundland Time (CNT - GMT-0330)"},
        {"XXX-1", "Central European Time (ECT - GMT+1)"},
        {"EST5EDT,M3.2.0,M11.1.0", "Eastern Time (EST - GMT-5)"}, // daylight saving left out
    };
    CRZServer server("TimeZones");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        PinnedZone zone(c.tz);
        EXPECT_STREQ(server.GetTimeZone(1), c.expected);
    }
    for (int which : {0, 3, -1})
        EXPECT_STREQ(server.GetTimeZone(which), "Unknown") << which;
    // Not connected: no submission manager to ask.
    EXPECT_STREQ(server.GetTimeZone(2), "Unknown");
}

// The table is the process's: a session that ends leaves it to the others.
TEST(TimeZoneTable, OutlivesTheSessionsThatUseIt)
{
    const _S_TZDesc* table = CRZServer::GetTimeZoneTable();
    const char* name = table[2].displayName;
    {
        CRZServer first("First");
        CRZServer second("Second");
    }
    CRZServer third("Third");
    EXPECT_EQ(CRZServer::GetTimeZoneTable()[2].displayName, name);
    EXPECT_STREQ(name, "Central European Time");
    EXPECT_STREQ(CRZServer::GetTimeZoneLongName("ECT", 1), "Central European Time (ECT - GMT+1)");
}

// --- The server's zone, through a connected session. ---

constexpr char kUser[] = "admin";
constexpr char kPassword[] = "secret";

using simharness::control;

class ServerTimeZoneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control()->reset();
        control()->setAccount(kUser, kPassword);
        m_server = std::make_unique<CRZServer>(simharness::servers().serverName().c_str());
        ASSERT_TRUE(m_server->connect(kUser, kPassword));
    }
    void TearDown() override
    {
        if (m_server)
            m_server->disconnect();
        m_server.reset();
    }
    std::unique_ptr<CRZServer> m_server;
};

TEST_F(ServerTimeZoneTest, ZoneIdIsLookedUpIgnoringCaseOrGivenBackAsItIs)
{
    // The simulated server's own answer first.
    EXPECT_STREQ(m_server->GetTimeZone(2), "Central European Time (ECT - GMT+1)");

    struct Case {
        const char* zoneId;
        const char* expected;
    };
    const Case cases[] = {
        {"asia/calcutta", "India Time (IST - GMT+0530)"},
        {"Africa/Casablanca", "Greenwich Mean Time (GMT - GMT+0)"},
        {"America/Indianapolis", "Indiana Eastern Time (IET - GMT-5)"},
        {"Europe/London", "Europe/London"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoneId);
        control()->setResult("", "IgetTimeZone", simharness::anyOf(c.zoneId), SimControl::AnySeq());
        EXPECT_STREQ(m_server->GetTimeZone(2), c.expected);
    }
}

// Every failure gives "Unknown", an information from the server too: it
// carries no zone, so nothing is looked up (an empty zone id would come
// back empty).
TEST_F(ServerTimeZoneTest, FailedQueryGivesUnknown)
{
    struct Case {
        const char* kind;
        CORBA::Long severity;
        const char* caption; // the box the report shows
    };
    const Case cases[] = {
        {"IZtServerException", 1, "HBX Info"},  {"IZtServerException", 3, "HBX Error"},
        {"IZtServerException", 2, "HBX Error"}, {"IQvServerError", 0, "HBX Error"},
        {"TRANSIENT", 0, "CORBA Error"},
    };
    // The n-th query meets the n-th fault; the server would answer "".
    control()->setResult("", "IgetTimeZone", simharness::anyOf(""), SimControl::AnySeq());
    CORBA::Long call = 0;
    for (const Case& c : cases)
        control()->setFault("IgetTimeZone", ++call, simharness::faultOf(c.kind, c.severity));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.severity));
        CMessageBoxScript boxes;
        EXPECT_STREQ(m_server->GetTimeZone(2), "Unknown");
        ASSERT_EQ(boxes.GetCount(), 1);
        EXPECT_STREQ(boxes.GetBoxes()[0].caption, c.caption);
        // The failure is named once ("failed", not "failed failed").
        const std::string text = boxes.GetBoxes()[0].text.GetString();
        if (c.severity != 1) {
            EXPECT_EQ(
                text.rfind("The command IgetTimeZone failed on the server " + simharness::servers().serverName() + ".",
                           0),
                0u)
                << text;
        }
    }
    // And the answer after them is looked up as usual.
    EXPECT_STREQ(m_server->GetTimeZone(2), "");
}

} // namespace
