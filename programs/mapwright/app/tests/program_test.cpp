// The program itself, started offscreen against the simulated server: the
// log-on from the command line with the password through --password-fd, the
// server pane, the trace lines, what closing writes to the registry store,
// and what a second start makes of it. The program is observed and closed
// through its test fixture (MAPWRIGHT_TEST_LOG, MAPWRIGHT_TEST_COMMAND_FD):
// it closes through its main window, as when a person closes it. The
// start-up test run: the map from the server, the input file in the test
// input view, the test tab active, and the run's results from the server
// in the test result view.
#include "mapwrightrun.h"
#include "simharness.h"

#include <idlorb/orb.h>
#include <idlorb/wire.h>
#include <win/registry.h>

#include <IdlStubs.hh>

#include "../../ui/tests/specfixture.h"

#include <gtest/gtest.h>
#include <testsupport/files.h>
#include <testsupport/registry.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using namespace mwtest;

using testsupport::ReadRegistryDword;

constexpr const char* kPreferences = "Software\\Orrisant\\Mapwright\\Preferences";
constexpr const char* kSettings = "Software\\Orrisant\\Mapwright\\Settings";

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        simharness::control()->reset();
        simharness::control()->setAccount(kUser, kPassword);
        // The program's ORB finds the test's Naming Service through the
        // suite's ORB settings; the program starts with no settings of its own.
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Orrisant\\Mapwright");
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, idlorb::kSettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        const std::string& ns = simharness::servers().nameService();
        RegSetValueExA(key, "NameService", 0, REG_SZ, reinterpret_cast<const BYTE*>(ns.c_str()),
                       static_cast<DWORD>(ns.size() + 1));
        RegFlushKey(key);
        RegCloseKey(key);
        m_logPath = std::string(std::getenv("TMPDIR")) + "/mapwright-run.log";
    }
    std::string m_logPath;
};

TEST_F(ProgramTest, LogsOnFromTheCommandLineAndKeepsItsStateAcrossARestart)
{
    {
        MapwrightRun run(m_logPath);
        ASSERT_TRUE(run.Start({}));
        ASSERT_TRUE(run.WaitForLine("ready\t", kStartLimit)) << run.Text() << run.Stdout();
        // Logged on: the server pane names the server once the idle update ran.
        std::string pane;
        ASSERT_TRUE(run.WaitForLine("pane\t", kStepLimit, &pane)) << run.Text();
        EXPECT_NE(pane.find(kServer), std::string::npos) << pane;
        EXPECT_EQ(simharness::callCount("IgetRepositorySession"), 1);
        // The hidden word turned the trace on: its lines begin "\t>>> ".
        const std::string text = run.Text();
        EXPECT_NE(text.find("output\t\t>>> Logging on to SRV as U."), std::string::npos) << text;
        for (const std::string& line : run.Lines()) {
            if (line.rfind("output\t\t", 0) == 0) {
                EXPECT_EQ(line.rfind("output\t\t>>> ", 0), 0u) << line;
            }
        }
        // The password is never written anywhere.
        EXPECT_EQ(text.find(kPassword), std::string::npos);
        EXPECT_EQ(run.Stdout().find(kPassword), std::string::npos);
        // Started maximised (no saved state), then: a normal window and Copy_Key
        // changed to Ctrl+Alt (item 3) in the options sheet.
        std::string window;
        ASSERT_TRUE(run.WaitForLine("window\t", kStepLimit, &window));
        EXPECT_EQ(window.substr(window.size() - 1), "1") << window;
        ASSERT_TRUE(run.Send("normal 40 50 600 400"));
        ASSERT_TRUE(run.WaitForLine("done\tnormal", kStepLimit));
        ASSERT_TRUE(run.Send("copykey 3"));
        std::string keys;
        ASSERT_TRUE(run.WaitForLine("keys\t", kStepLimit, &keys)) << run.Text();
        EXPECT_EQ(keys, "40");
        ASSERT_TRUE(run.Send("close"));
        EXPECT_EQ(run.WaitForExit(kStepLimit), 0) << run.Stdout();
    }
    // Closing wrote Preferences and Settings.
    EXPECT_EQ(ReadRegistryDword(kPreferences, "Copy_Key", 0), 40u);
    EXPECT_EQ(ReadRegistryDword(kPreferences, "Split_Key", 0), 32u);
    EXPECT_EQ(ReadRegistryDword(kPreferences, "OpenMapValidation", 7), 1u);
    EXPECT_EQ(ReadRegistryDword(kSettings, "mPos", 7), 0u);
    EXPECT_EQ(ReadRegistryDword(kSettings, "wPos", 0), 600u);
    EXPECT_EQ(ReadRegistryDword(kSettings, "hPos", 0), 400u);
    const DWORD x = ReadRegistryDword(kSettings, "xPos", 0);
    const DWORD y = ReadRegistryDword(kSettings, "yPos", 0);

    // The second start takes the saved window state and key map.
    {
        MapwrightRun run(m_logPath);
        ASSERT_TRUE(run.Start({}));
        std::string window;
        ASSERT_TRUE(run.WaitForLine("window\t", kStartLimit, &window)) << run.Text() << run.Stdout();
        EXPECT_EQ(window, std::to_string(x) + " " + std::to_string(y) + " 600 400 0");
        ASSERT_TRUE(run.Send("copykey"));
        std::string keys;
        ASSERT_TRUE(run.WaitForLine("keys\t", kStepLimit, &keys)) << run.Text();
        EXPECT_EQ(keys, "40");
        ASSERT_TRUE(run.Send("close"));
        EXPECT_EQ(run.WaitForExit(kStepLimit), 0) << run.Stdout();
    }
    EXPECT_EQ(ReadRegistryDword(kPreferences, "Copy_Key", 0), 40u);
}

// A failed log-on says why under the program's own words, in one box,
// and never shows the password: a password the server refuses, a server
// name the Naming Service does not know.
TEST_F(ProgramTest, AFailedLogOnSaysWhy)
{
    struct Case {
        const char* pszAccountPassword;
        std::vector<std::string> extraArgs;
        const char* pszServer;
        const char* pszReason;
    };
    const Case cases[] = {
        {"An0therPw", {}, kServer, "box\tThe server refused the log-on of user \"U\": login refused for user U."},
        {kPassword, {"-sNOSUCH"}, "NOSUCH", "box\tNo server named \"NOSUCH\" is registered with the Naming Service."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszServer);
        simharness::control()->setAccount(kUser, c.pszAccountPassword);
        MapwrightRun run(m_logPath);
        ASSERT_TRUE(run.Start(c.extraArgs));
        ASSERT_TRUE(run.WaitForLine("ready\t", kStartLimit)) << run.Text() << run.Stdout();
        const std::string text = run.Text();
        const std::string box = std::string("box\tUnable to log on to the server ") + c.pszServer + ".\n";
        const size_t nAt = text.find(box);
        ASSERT_NE(nAt, std::string::npos) << text;
        EXPECT_EQ(text.find(c.pszReason), nAt + box.size()) << text;
        // The log-on shows that one box and no other before it.
        const size_t nLogOn = text.find(std::string("\t>>> Logging on to ") + c.pszServer);
        ASSERT_NE(nLogOn, std::string::npos) << text;
        EXPECT_EQ(text.find("\nbox\t", nLogOn), nAt - 1) << text;
        EXPECT_EQ(text.find(kPassword), std::string::npos);
        EXPECT_EQ(run.Stdout().find(kPassword), std::string::npos);
        ASSERT_TRUE(run.Send("close"));
        EXPECT_EQ(run.WaitForExit(kStepLimit), 0) << run.Stdout();
    }
}

// The Java VM inside the program leaves SIGTERM to it: the program ends by
// the signal instead of the VM's exit() tearing the window layer down from
// another thread (a crash with a core dump).
TEST_F(ProgramTest, EndsCleanlyOnSigterm)
{
    MapwrightRun run(m_logPath);
    ASSERT_TRUE(run.Start({}));
    ASSERT_TRUE(run.WaitForLine("ready\t", kStartLimit)) << run.Text() << run.Stdout();
    ASSERT_TRUE(run.WaitForLine("pane\t", kStepLimit)) << run.Text();
    ASSERT_TRUE(run.Signal(SIGTERM));
    const int status = run.WaitForExit(kStepLimit);
    ASSERT_NE(status, -1);
    ASSERT_TRUE(WIFSIGNALED(status)) << status << run.Stdout();
    EXPECT_EQ(WTERMSIG(status), SIGTERM) << run.Stdout();
    EXPECT_EQ(run.Stdout().find("Timers cannot be stopped"), std::string::npos) << run.Stdout();
}

// The main window is painted before the start-up connects: the console
// bridge's VM, the log-on (whose trace lines the log shows) and the rest of
// the start-up come after its first paint.
TEST_F(ProgramTest, PaintsItsWindowBeforeItConnects)
{
    MapwrightRun run(m_logPath);
    ASSERT_TRUE(run.Start({}));
    ASSERT_TRUE(run.WaitForLine("ready\t", kStartLimit)) << run.Text() << run.Stdout();
    const std::vector<std::string> lines = run.Lines();
    const auto firstLine = [&lines](const std::string& prefix) {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind(prefix, 0) == 0)
                return i;
        }
        return lines.size();
    };
    const size_t nPainted = firstLine("painted\t");
    const size_t nLogOn = firstLine("output\t\t>>> Logging on to SRV as U.");
    ASSERT_LT(nPainted, lines.size()) << run.Text();
    ASSERT_LT(nLogOn, lines.size()) << run.Text();
    EXPECT_LT(nPainted, nLogOn) << run.Text();
    EXPECT_EQ(simharness::callCount("IgetRepositorySession"), 1);
    ASSERT_TRUE(run.Send("close"));
    EXPECT_EQ(run.WaitForExit(kStepLimit), 0) << run.Stdout();
}

// The files of the start-up test run: the map "Orders" as the server keeps
// it (Order -> Invoice, a custom operation writing Invoice.Number), an
// Order test-data file, and an Invoice as a test run returns it.
std::string ReadProgramFixture(const char* pszName)
{
    return testsupport::ReadFile(std::string(MAPWRIGHT_APP_TEST_FIXTURES) + "/" + pszName);
}

// Started with a map and a test-data file: the map opens from the server,
// the input is in the input view's first row and the test tab is active;
// the test run (the test toolbar's command) shows the server's values in
// the result view.
TEST_F(ProgramTest, TheStartupTestRunShowsTheServersResults)
{
    {
        IdlStubs::IEngine_var engine = idlorb::bindEngine(kServer);
        IdlStubs::IReposSession_var session = engine->IgetRepositorySession(kUser, kPassword);
        mapwrighttest::SaveStringSpec(session.in(), "Order", {"Id", "Name"});
        mapwrighttest::SaveStringSpec(session.in(), "Invoice", {"Number", "Note"});
        const std::string map = ReadProgramFixture("orders-map.xml");
        ASSERT_FALSE(map.empty());
        IdlStubs::IReposNativeMapDefinition_var definition =
            session->IcreateEmptyNativeMapDefinition("Orders", "1.0.0");
        definition->IsetXMLDoc(idlorb::InWide::fromUtf8(map), false);
        IdlStubs::NativeMapName id;
        id.name = CORBA::string_dup("Orders");
        id.version = CORBA::string_dup("1.0.0");
        id.structureVersion = CORBA::string_dup("");
        definition->IloadMap(id);
    }
    // The run's results: the Invoice at the destination variable's index (0).
    std::string invoice = ReadProgramFixture("invoice-result.txt");
    while (!invoice.empty() && (invoice.back() == '\n' || invoice.back() == '\r'))
        invoice.pop_back();
    ASSERT_FALSE(invoice.empty());
    IdlStubs::WStringArray results;
    results.length(1);
    results[0] = idlorb::dupWideUtf8(invoice);
    simharness::control()->setResult("", "IrunSpecificMap", simharness::anyOf(results), SimControl::AnySeq());

    const std::string input = std::string(std::getenv("TMPDIR")) + "/startup-order.bo";
    {
        std::ofstream out(input, std::ios::binary);
        out << ReadProgramFixture("startup-order.bo");
    }
    MapwrightRun run(m_logPath);
    ASSERT_TRUE(run.Start({"-mOrders", "-b" + input}));
    ASSERT_TRUE(run.WaitForLine("ready\t", kStartLimit)) << run.Text() << run.Stdout();
    ASSERT_TRUE(run.Send("testscreens"));
    ASSERT_TRUE(run.WaitForLine("done\ttestscreens", kStepLimit)) << run.Text();
    const std::string shown = run.Text();
    EXPECT_NE(shown.find("tab\t3\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("input\tOrder.Id\tS-1\n"), std::string::npos) << shown;
    EXPECT_EQ(simharness::callCount("IrunSpecificMap"), 0);

    ASSERT_TRUE(run.Send("command 32867"));
    ASSERT_TRUE(run.WaitForLine("done\tcommand", kStepLimit)) << run.Text();
    // Asked again (bounded) until the run's end reached the result view.
    bool bShown = false;
    for (int nTry = 0; nTry < 30 && !bShown; ++nTry) {
        ASSERT_TRUE(run.Send("testscreens"));
        bShown = run.WaitForLine("result\tInvoice.Number\tfrom the server", std::chrono::seconds(1));
    }
    EXPECT_TRUE(bShown) << run.Text() << run.Stdout();
    EXPECT_EQ(simharness::callCount("IrunSpecificMap"), 1);
    EXPECT_EQ(run.Text().find(kPassword), std::string::npos);
    ASSERT_TRUE(run.Send("close"));
    EXPECT_EQ(run.WaitForExit(kStepLimit), 0) << run.Stdout();
}

// A map file named on the command line (an absolute path, which is no
// switch written with "/") opens as File Open opens one: into the current
// project, whose types (there is no console here) it does not find.
TEST_F(ProgramTest, OpensTheMapFileNamedOnItsCommandLine)
{
    // A copy: the program may write the map it opened back when it closes.
    const std::string file = std::string(std::getenv("TMPDIR")) + "/orders-map.xml";
    std::ofstream(file, std::ios::binary) << ReadProgramFixture("orders-map.xml");
    MapwrightRun run(m_logPath);
    ASSERT_TRUE(run.Start({file}));
    ASSERT_TRUE(run.WaitForLine("ready\t", kStartLimit)) << run.Text() << run.Stdout();
    ASSERT_TRUE(run.Send("map"));
    std::string map;
    ASSERT_TRUE(run.WaitForLine("map\t", kStepLimit, &map)) << run.Text();
    EXPECT_EQ(map.rfind("\tOrders\t", 0), 0u) << map;
    EXPECT_NE(run.Text().find("box\tThe map Orders uses business object types that do not exist:"), std::string::npos)
        << run.Text();
    ASSERT_TRUE(run.Send("close"));
    EXPECT_EQ(run.WaitForExit(kStepLimit), 0) << run.Stdout();
}

// A file named on the command line that cannot be opened is refused with
// the reason, and the program goes on without a map; a second file ends the
// program before it starts.
TEST_F(ProgramTest, RefusesAMapFileItCannotOpenAndSaysWhy)
{
    const std::string tmp = std::getenv("TMPDIR");
    std::ofstream(tmp + "/note.xml") << "<note>no map</note>\n";
    struct Case {
        std::string file;
        std::string box;
    };
    const Case cases[] = {
        {"no-such-map.xml", "/no-such-map.xml cannot be opened: there is no such file.\n"},
        {tmp, "The map file " + tmp + " cannot be opened: it is a folder.\n"},
        {tmp + "/note.xml", "The map file " + tmp + "/note.xml cannot be opened: it holds no map.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MapwrightRun run(m_logPath);
        ASSERT_TRUE(run.Start({c.file}));
        ASSERT_TRUE(run.WaitForLine("ready\t", kStartLimit)) << run.Text() << run.Stdout();
        EXPECT_NE(run.Text().find(c.box), std::string::npos) << run.Text();
        ASSERT_TRUE(run.Send("map"));
        EXPECT_TRUE(run.WaitForLine("map\tnone", kStepLimit)) << run.Text();
        ASSERT_TRUE(run.Send("close"));
        EXPECT_EQ(run.WaitForExit(kStepLimit), 0) << run.Stdout();
    }
    MapwrightRun run(m_logPath);
    ASSERT_TRUE(run.Start({tmp + "/a.xml", tmp + "/b.xml"}));
    const int status = run.WaitForExit(kStepLimit);
    ASSERT_NE(status, -1);
    EXPECT_NE(run.Text().find("box\tOnly one map file can be opened at a time: " + tmp + "/b.xml"), std::string::npos)
        << run.Text();
    EXPECT_EQ(run.Text().find("ready\t"), std::string::npos) << run.Text();
}

} // namespace

int main(int argc, char** argv)
{
    return simharness::runTestsWithServer(argc, argv, kServer);
}
