// The Monitor's command line (a table of argument lists), its preferences
// (written only when changed) and its duration texts.
#include <monitorapp/cmonitorapp.h>
#include <monitorapp/cmonitordoc.h>

#include <win/registry.h>

#include <gtest/gtest.h>
#include <testsupport/registry.h>

#include <string>
#include <vector>

namespace {

using monitor::CCmdLineInfoMonitor;
using monitor::CUserPref;

struct Case {
    std::vector<const char*> args;
    const char* server;
    const char* user;
    const char* password;
    const char* name;
    const char* view;
};

TEST(MonitorCommandLine, SwitchesInEitherCaseKeepTheirValuesCase)
{
    const Case cases[] = {
        {{"-SSandbox", "-Uadmin", "-Psecret"}, "Sandbox", "admin", "secret", "", ""},
        {{"-ssandbox", "-uAdmin", "-pS", "-TCONNECTOR", "-NOrderFeed"},
         "sandbox",
         "Admin",
         "S",
         "OrderFeed",
         "CONNECTOR"},
        {{"/tserver", "/nOrders"}, "", "", "", "Orders", "server"},
        // A value written as its own argument is not the switch's.
        {{"-S", "Sandbox"}, "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        CCmdLineInfoMonitor cmdLine;
        std::vector<CString> args = {"monitor"};
        for (const char* arg : c.args)
            args.emplace_back(arg);
        cmdLine.ParseArgs(args);
        EXPECT_EQ(std::string(cmdLine.m_strServer.GetString()), c.server) << c.args.front();
        EXPECT_EQ(std::string(cmdLine.m_strUser.GetString()), c.user) << c.args.front();
        EXPECT_EQ(std::string(cmdLine.m_strPassword.GetString()), c.password) << c.args.front();
        EXPECT_EQ(std::string(cmdLine.m_strObjectName.GetString()), c.name) << c.args.front();
        EXPECT_EQ(std::string(cmdLine.m_strViewType.GetString()), c.view) << c.args.front();
    }
}

TEST(MonitorCommandLine, OnlyTheSuitesAndTheMonitorsSwitchesAreKnown)
{
    const auto& program = CCmdLineInfoMonitor::Program();
    const char* known[] = {"monitor", "-SSandbox", "-Uadmin", "-TSERVER", "-NOrders", "--password-fd", "3"};
    EXPECT_TRUE(CCmdLineInfoMonitor::UnknownSwitch(program, 7, known).IsEmpty());
    const char* unknown[] = {"monitor", "-SSandbox", "-x"};
    EXPECT_EQ(std::string(CCmdLineInfoMonitor::UnknownSwitch(program, 3, unknown).GetString()), "-x");
}

DWORD ReadPreference(const char* pszName, DWORD dwMissing)
{
    return testsupport::ReadRegistryDword("Software\\Orrisant\\Common\\Preferences", pszName, dwMissing);
}

void WritePreference(const char* pszName, DWORD value)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Orrisant\\Common\\Preferences", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, pszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

TEST(MonitorPreferences, DefaultsAreWrittenOnceAndUnchangedValuesAreNotWrittenAgain)
{
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Orrisant\\Common\\Preferences");
    {
        CUserPref prefs;
        prefs.LoadPreferences();
        EXPECT_EQ(prefs.Get("grdDDOn"), 1);
        EXPECT_EQ(prefs.Get("ColabSort"), 1);
        EXPECT_EQ(prefs.Get("tmFmt"), 0);
        EXPECT_TRUE(prefs.SavePreferences()) << "missing values are written";
    }
    EXPECT_EQ(ReadPreference("ColabSort", 7), 1u);
    {
        CUserPref prefs;
        prefs.LoadPreferences();
        // Another tool changes a value meanwhile; nothing changed here, so
        // nothing is written over it.
        WritePreference("tmFmt", 1);
        EXPECT_FALSE(prefs.SavePreferences());
        EXPECT_EQ(ReadPreference("tmFmt", 7), 1u);
    }
    {
        CUserPref prefs;
        prefs.LoadPreferences();
        EXPECT_EQ(prefs.Get("tmFmt"), 1);
        prefs.Set("ColabSort", 2);
        EXPECT_TRUE(prefs.SavePreferences());
        EXPECT_EQ(ReadPreference("ColabSort", 7), 2u);
    }
}

// Values another writer sets between the program's start and its exit
// stay as it left them: one present at start, and one missing at start
// (whose default the program would otherwise write); only what the program
// itself changed is written, and the defaults of values still missing.
TEST(MonitorPreferences, AnotherWritersValuesSurviveTheExit)
{
    struct Case {
        const char* pszName;
        bool bPresentAtStart;
        int nOwn;    // what this run sets; -1 nothing
        DWORD other; // what the other writer sets meanwhile
        DWORD after; // what the profile holds after the exit
    };
    const Case cases[] = {
        {"tmFmt", false, -1, 1, 1},    // missing at start, written by the other
        {"grdDDOn", true, -1, 0, 0},   // present at start, changed by the other
        {"ColabSort", true, 2, 0, 2},  // changed here as well: this run's
        {"DoDelMap", false, -1, 5, 5}, // missing, written by the other
    };
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Orrisant\\Common\\Preferences");
    for (const Case& c : cases)
        if (c.bPresentAtStart)
            WritePreference(c.pszName, 1);
    CUserPref prefs;
    prefs.LoadPreferences();
    for (const Case& c : cases) {
        if (c.nOwn >= 0)
            prefs.Set(c.pszName, c.nOwn);
        WritePreference(c.pszName, c.other);
    }
    EXPECT_TRUE(prefs.SavePreferences()) << "a value of its own and missing defaults are written";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(ReadPreference(c.pszName, 7), c.after);
    }
    // A value missing at start that nobody wrote gets its default.
    EXPECT_EQ(ReadPreference("DoDelRel", 7), 0u);
}

} // namespace
